#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

namespace platform {

// One reading of an INI-form file, for many keys: each answer is the one
// GetPrivateProfileStringA gives for the file as it was when read (the call
// itself answers through a snapshot of its own). Made by
// Platform::ReadProfileSnapshot.
class ProfileSnapshot {
public:
    // As a file that is not there: every key gives its default.
    ProfileSnapshot();
    explicit ProfileSnapshot(std::optional<std::string> text);
    ~ProfileSnapshot();
    ProfileSnapshot(ProfileSnapshot&&) noexcept;
    ProfileSnapshot& operator=(ProfileSnapshot&&) noexcept;

    // Whether the file could be read; the bytes as read.
    bool FileRead() const;
    const std::string* Text() const;

    // GetPrivateProfileStringA without the file name: the value, the default
    // or (section or key null) the list of names, cut to the buffer.
    win::DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                        win::DWORD size) const;

private:
    struct Read;
    std::unique_ptr<Read> read_;  // none when the file was not read
};

}  // namespace platform
