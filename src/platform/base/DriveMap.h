#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

// Which Linux folder stands for which drive letter, and of what type the
// drive is. Z: is "/" unless mapped otherwise. A mapped folder that is
// missing or unreadable is a drive that is not ready. A drive may instead be
// a disk image file, whose FAT file system stands for the drive.
class DriveMap {
public:
    struct Drive {
        char letter;                 // upper case
        std::filesystem::path root;  // absolute: the folder, or the image file
        win::UINT type;              // DRIVE_FIXED, DRIVE_REMOVABLE, ...
        bool image = false;
        int partition = 0;  // of an image: 1 to 4, or 0 for the active one
    };

    DriveMap();  // Z: = "/" only

    // Maps or remaps a letter (either case). The folder is made absolute but
    // need not exist.
    void Map(char letter, std::filesystem::path root, win::UINT type = win::DRIVE_FIXED);
    void MapImage(char letter, std::filesystem::path file, int partition = 0, win::UINT type = win::DRIVE_FIXED);
    void Unmap(char letter);

    // Parses "L=PATH[:TYPE]" with TYPE one of fixed, removable, cdrom,
    // remote, ramdisk. A PATH that names a regular file is a disk image,
    // "FILE@N" its partition N (1 to 4). On a bad text, returns an error
    // message.
    [[nodiscard]] std::optional<std::string> MapFromOption(std::string_view option);

    [[nodiscard]] std::optional<Drive> Find(char letter) const;
    // Mapped drives in alphabetical order.
    std::vector<Drive> Drives() const;
    [[nodiscard]] bool Ready(char letter) const;  // mapped and its folder (or image) can be read
    [[nodiscard]] bool IsImage(char letter) const;

private:
    [[nodiscard]] std::optional<std::string> MapPath(char letter, std::string_view path, win::UINT type,
                                                     std::string_view option);

    std::map<char, Drive> drives_;
};

// A drive letter in upper case, the one place letters are folded; none for
// what is no letter. The text form looks at the first character ("c:\").
[[nodiscard]] std::optional<char> DriveLetter(char letter);
[[nodiscard]] std::optional<char> DriveLetter(std::string_view text);

}  // namespace platform
