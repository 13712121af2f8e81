#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/base/WinTypes.h"

// The DOS attribute byte of a Linux file. On a FAT mount it is the FAT
// attribute byte itself; elsewhere read-only is the absence of write
// permission bits and the whole byte is kept in user.DOSATTRIB as "0x" and
// hex. Where the file system keeps no user extended attributes, only the
// read-only bit survives (in the permission bits).
namespace platform::attributes {

constexpr win::BYTE kDirectory = 0x10;
// The bits that can be set: read-only, hidden, system, archive.
constexpr win::BYTE kSettable = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM | win::ATTR_ARCHIVE;

std::optional<win::BYTE> Get(const std::filesystem::path& file);
// Set opens the name without following a link there and flushes the
// change; SetOn works on a file the caller has open and leaves the flush
// to it.
bool Set(const std::filesystem::path& file, win::BYTE attributes);
bool SetOn(int fd, win::BYTE attributes);
bool IsReadOnly(const std::filesystem::path& file);

// The attribute byte from a user.DOSATTRIB value: the text form ("0x27"),
// or the versioned binary form whose text part is empty. None when the
// value makes no sense.
std::optional<win::BYTE> ParseDosAttrib(std::string_view value);

}  // namespace platform::attributes
