/*
 * Keeps the table from drive letters to Linux folders or disk image files, and turns option texts
 * such as "D=/mnt/cd:cdrom" into entries of it. MapFromOption splits off the letter and the type,
 * MapPath decides between image and folder, and Map stores the entry under the upper-case letter.
 * The look-ups read that same table; only Ready touches the disk, and it does so afresh at each
 * call.
 */
#include "platform/base/DriveMap.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace platform {
namespace {

struct TypeName {
    std::string_view name;
    win::UINT type;
};
// The names must stay in lower case, because TypeFromName lowers only the word it is given.
constexpr std::array<TypeName, 5> kTypeNames = {{{"fixed", win::DRIVE_FIXED},
                                                 {"removable", win::DRIVE_REMOVABLE},
                                                 {"cdrom", win::DRIVE_CDROM},
                                                 {"remote", win::DRIVE_REMOTE},
                                                 {"ramdisk", win::DRIVE_RAMDISK}}};

std::optional<win::UINT> TypeFromName(std::string_view word) {
    for (const auto& entry : kTypeNames) {
        // Equal lengths keep the index below inside both texts, and keep a beginning such as "fix"
        // from passing for "fixed".
        if (word.size() != entry.name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(word[i])) == entry.name[i];
        if (same) return entry.type;
    }
    return std::nullopt;
}

// Letters only, and at least one: the "1" of "/data/a:1" is no word, so MapFromOption keeps it as
// part of the path instead of reporting an unknown type.
bool IsWord(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Problem(std::string_view option, std::string_view what) {
    return "Bad drive \"" + std::string(option) + "\": " + std::string(what);
}

}  // namespace

DriveMap::DriveMap() { Map('Z', "/"); }

void DriveMap::Map(char letter, std::filesystem::path root, win::UINT type) {
    // What is no letter is dropped without a report; MapFromOption has checked its letter before
    // it gets here.
    const auto upper = DriveLetter(letter);
    if (!upper) return;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(root, error);
    // Without an absolute form the path is kept as given, so the letter is mapped all the same.
    if (error) absolute = std::move(root);
    // Works on the text alone, so it also serves a folder that does not exist: "/mnt/./c/../d"
    // becomes "/mnt/d".
    absolute = absolute.lexically_normal();
    // "/mnt/c/" and "/mnt/c" are the same drive folder.
    if (absolute.has_relative_path() && !absolute.has_filename()) absolute = absolute.parent_path();
    // Replaces the whole entry, so image and partition fall back to their defaults and a letter
    // that stood for an image becomes a folder drive again.
    drives_[*upper] = Drive{*upper, absolute, type};
}

void DriveMap::MapImage(char letter, std::filesystem::path file, int partition, win::UINT type) {
    // Map comes first because it resets the image fields that are set below. The partition is
    // stored unchecked; MapPath passes only 0 to 4.
    Map(letter, std::move(file), type);
    if (const auto upper = DriveLetter(letter)) {
        drives_[*upper].image = true;
        drives_[*upper].partition = partition;
    }
}

void DriveMap::Unmap(char letter) {
    if (const auto upper = DriveLetter(letter)) drives_.erase(*upper);
}

// A folder may itself hold ':' in its name, so a trailing ":word" counts as
// a type only when the whole text does not name an existing folder.
std::optional<std::string> DriveMap::MapFromOption(std::string_view option) {
    const auto letter = option.size() >= 2 && option[1] == '=' ? DriveLetter(option[0]) : std::nullopt;
    if (!letter) return Problem(option, "write L=PATH, the drive letter L one of A to Z.");
    std::string_view path = option.substr(2);
    win::UINT type = win::DRIVE_FIXED;
    if (const auto colon = path.rfind(':'); colon != std::string_view::npos) {
        const std::string_view word = path.substr(colon + 1);
        std::error_code error;
        const bool wholeIsFolder = std::filesystem::is_directory(std::filesystem::path(path), error);
        if (const auto known = TypeFromName(word)) {
            type = *known;
            path = path.substr(0, colon);
        } else if (IsWord(word) && !wholeIsFolder) {
            // A misspelt type is refused here, since Map accepts folders that do not exist and
            // "D=/mnt/x:cdrm" would otherwise become a drive that is never ready.
            return Problem(option, "unknown drive type \"" + std::string(word) +
                                       "\"; use fixed, removable, cdrom, remote or ramdisk.");
        }
    }
    if (path.empty()) return Problem(option, "the folder is missing; write L=PATH.");
    return MapPath(*letter, path, type, option);
}

// "FILE@N" is partition N of the image FILE, unless the whole text names
// something itself.
std::optional<std::string> DriveMap::MapPath(char letter, std::string_view path, win::UINT type,
                                             std::string_view option) {
    std::error_code error;
    const std::filesystem::path whole(path);
    // The whole text is tried first, so an image whose own name ends in "@2" is taken as that
    // file, with partition 0.
    if (std::filesystem::is_regular_file(whole, error)) {
        MapImage(letter, whole, 0, type);
        return std::nullopt;
    }
    const auto at = path.rfind('@');
    if (at != std::string_view::npos && !std::filesystem::exists(whole, error)) {
        // For "/vm/disk.img@2" the number is "2" and the file "/vm/disk.img". If no regular file
        // has that name, the text is mapped as a folder below, "@2" included.
        const std::string_view number = path.substr(at + 1);
        const std::filesystem::path file(path.substr(0, at));
        if (std::filesystem::is_regular_file(file, error)) {
            // Exactly one digit: "@12", "@0" and a bare "@" are all refused.
            if (number.size() != 1 || number[0] < '1' || number[0] > '4')
                return Problem(option, "the partition after @ is one of 1 to 4.");
            MapImage(letter, file, number[0] - '0', type);
            return std::nullopt;
        }
    }
    Map(letter, whole, type);
    return std::nullopt;
}

std::optional<DriveMap::Drive> DriveMap::Find(char letter) const {
    const auto upper = DriveLetter(letter);
    if (!upper) return std::nullopt;
    const auto found = drives_.find(*upper);
    if (found == drives_.end()) return std::nullopt;
    return found->second;
}

std::vector<DriveMap::Drive> DriveMap::Drives() const {
    std::vector<Drive> all;
    for (const auto& [letter, drive] : drives_) all.push_back(drive);
    return all;
}

bool DriveMap::IsImage(char letter) const {
    const auto found = drives_.find(letter);
    return found != drives_.end() && found->second.image;
}

bool DriveMap::Ready(char letter) const {
    const auto drive = Find(letter);
    if (!drive) return false;
    if (drive->image) {
        // Opening the file is the test itself. O_NONBLOCK keeps the open from waiting for a writer
        // should the path now be a FIFO.
        const int fd = ::open(drive->root.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    DIR* folder = opendir(drive->root.c_str());
    if (folder == nullptr) return false;
    closedir(folder);
    return true;
}

std::optional<char> DriveLetter(char letter) {
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 0x7F may have.
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    return upper;
}

std::optional<char> DriveLetter(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // What follows the letter is not looked at: "cab" gives C just as "c:\" does.
    return DriveLetter(text.front());
}

}  // namespace platform
