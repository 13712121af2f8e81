#pragma once
#include <filesystem>

namespace platform {

// Where the machine's mount table and block devices are read; tests give
// folders and files of their own in the same forms.
struct SystemTables {
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path blockDevices = "/sys/class/block";
};

// Whether the folder is the root of a mount of a partition of one of this
// computer's own disks: the topmost mount on the folder shows the whole file
// system of a block device that has a "partition" entry, is no loop or other
// virtual device, and is not mounted through FUSE. A folder inside a mount,
// a bind mount of a subfolder, a network file system, or anything that
// cannot be read is not.
[[nodiscard]] bool IsOwnDiskPartitionRoot(const std::filesystem::path& folder, const SystemTables& tables);

}  // namespace platform
