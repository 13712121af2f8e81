#include "platform/base/Attributes.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::attributes {
namespace {

constexpr const char* kXattrName = "user.DOSATTRIB";
constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;

bool OnFat(const std::filesystem::path& file) {
    struct statfs info {};
    return statfs(file.c_str(), &info) == 0 && info.f_type == MSDOS_SUPER_MAGIC;
}

std::optional<win::BYTE> FatGet(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::uint32_t value = 0;
    const int result = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &value);
    close(fd);
    if (result != 0) return std::nullopt;
    return static_cast<win::BYTE>(value);
}

bool FatSet(int fd, win::BYTE attributes, bool directory) {
    std::uint32_t value = attributes & kSettable;
    if (directory) value |= kDirectory;
    return ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &value) == 0;
}

std::optional<std::string> ReadXattr(const std::filesystem::path& file) {
    std::array<char, 256> value{};
    const ssize_t length = getxattr(file.c_str(), kXattrName, value.data(), value.size());
    if (length < 0) return std::nullopt;
    return std::string(value.data(), static_cast<std::size_t>(length));
}

// False only for a real failure; a file system without user attributes
// simply keeps no hidden, system or archive bit.
bool WriteXattr(int fd, win::BYTE stored) {
    int result = 0;
    if (stored == 0) {
        result = fremovexattr(fd, kXattrName);
        if (result != 0 && errno == ENODATA) result = 0;
    } else {
        std::array<char, 8> text{};
        std::snprintf(text.data(), text.size(), "0x%x", static_cast<unsigned>(stored));
        result = fsetxattr(fd, kXattrName, text.data(), std::string_view(text.data()).size(), 0);
    }
    return result == 0 || errno == ENOTSUP;
}

std::optional<unsigned> ParseHex(std::string_view text) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || text.size() > 10)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text.substr(2)) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The binary form: after the (empty) text and its NUL, aligned to two bytes,
// a 16-bit version and the same number again, then, aligned to four bytes,
// the record of that version. Versions 1 and 0xFFFF start with the
// attributes; 2 to 5 hold them in their second 32-bit field, which 3 to 5
// mark valid through bit 0 of their first.
std::optional<win::BYTE> ParseBinary(std::string_view value, std::size_t textEnd) {
    std::size_t at = (textEnd + 1 + 1) & ~std::size_t{1};
    if (at + 4 > value.size()) return std::nullopt;
    const std::uint32_t version = Little(value, at, 2);
    if (Little(value, at + 2, 2) != version) return std::nullopt;
    at = (at + 4 + 3) & ~std::size_t{3};
    std::size_t field = at;
    if (version >= 2 && version <= 5) field = at + 4;
    else if (version != 1 && version != 0xFFFF) return std::nullopt;
    if (field + 4 > value.size()) return std::nullopt;
    if (version >= 3 && version <= 5 && (Little(value, at, 4) & 1) == 0) return std::nullopt;
    return static_cast<win::BYTE>(Little(value, field, 4));
}

}  // namespace

std::optional<win::BYTE> ParseDosAttrib(std::string_view value) {
    const std::size_t nul = value.find('\0');
    const std::string_view text = value.substr(0, nul);
    if (!text.empty()) {
        const auto parsed = ParseHex(text);
        if (!parsed) return std::nullopt;
        return static_cast<win::BYTE>(*parsed);
    }
    if (nul == std::string_view::npos) return std::nullopt;
    return ParseBinary(value, nul);
}

std::optional<win::BYTE> Get(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return std::nullopt;
    const bool directory = S_ISDIR(info.st_mode);
    if (OnFat(file)) return FatGet(file);
    win::BYTE attributes = 0;
    if (const auto stored = ReadXattr(file))
        if (const auto parsed = ParseDosAttrib(*stored)) attributes = *parsed & kSettable;
    // The permission bits decide read-only, whatever the attribute says.
    attributes &= static_cast<win::BYTE>(~win::ATTR_READONLY);
    if ((info.st_mode & kAllWrite) == 0) attributes |= win::ATTR_READONLY;
    if (directory) attributes |= kDirectory;
    return attributes;
}

// Linux lets only a process that may write a file change its user
// attributes, so the owner lends itself write permission first and the
// read-only bit goes back last. All on the descriptor: a name swapped for a
// link meanwhile changes nothing outside.
bool SetOn(int fd, win::BYTE attributes) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    const bool directory = S_ISDIR(info.st_mode);
    struct statfs volume {};
    if (fstatfs(fd, &volume) == 0 && volume.f_type == MSDOS_SUPER_MAGIC) return FatSet(fd, attributes, directory);
    const win::BYTE stored = attributes & kSettable;
    const mode_t before = info.st_mode & 07777;
    mode_t after = before;
    if (stored & win::ATTR_READONLY) after &= ~kAllWrite;
    else if ((after & kAllWrite) == 0) after |= S_IWUSR;
    const mode_t lent = before | S_IWUSR;
    const bool lend = before != lent;
    if (lend && fchmod(fd, lent) != 0) return false;
    if (!WriteXattr(fd, stored)) {
        const int error = errno;
        if (lend) fchmod(fd, before);
        errno = error;
        return false;
    }
    const mode_t now = lend ? lent : before;
    return after == now || fchmod(fd, after) == 0;
}

// The name itself is opened, never a link there, and only a file or a
// folder (opening a device could set it going); the change is flushed.
bool Set(const std::filesystem::path& file, win::BYTE attributes) {
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool done = fstat(fd, &info) == 0;
    if (done && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        errno = EPERM;
        done = false;
    }
    done = done && SetOn(fd, attributes) && (fsync(fd) == 0 || errno == EINVAL);
    const int error = errno;
    close(fd);
    errno = error;
    return done;
}

bool IsReadOnly(const std::filesystem::path& file) {
    const auto attributes = Get(file);
    return attributes && (*attributes & win::ATTR_READONLY);
}

}  // namespace platform::attributes
