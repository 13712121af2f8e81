#pragma once
#include <optional>
#include <string>

#include "platform/base/DriveMap.h"

namespace platform {

// What a boot drive stands for on Linux, for the program's own record of it:
// a disk image is its file (the canonical path, and the device and inode
// that still know it after a rename) with its partition; a folder is its
// canonical folder. The letter is no part of it.
struct DriveIdentity {
    // A folder name for the drive in the program's own folder: a plain,
    // short name, the same for every run that maps the same image or folder.
    std::string name;
    // Of an image, the line of `description` that still matches after the
    // image was renamed; empty for a folder.
    std::string alias;
    // Lines for a person, each "What: value" and ended by a line feed: the
    // letter used, the Linux path, the partition.
    std::string description;
    // "C: (disk image /home/u/vm.img, partition 1)", for messages.
    std::string summary;
};

// None when the letter is not mapped or its folder or image cannot be found.
std::optional<DriveIdentity> IdentifyDrive(const DriveMap& drives, char letter);

}  // namespace platform
