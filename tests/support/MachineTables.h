#pragma once
// A made-up machine's mount table and block devices, in the forms of
// /proc/self/mountinfo and /sys/class/block, under a folder of the test: a
// local disk sda with its partition sda1, and a loop device loop0 with its
// partition loop0p1.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/OwnDisks.h"

namespace testsupport {

enum class MountSource {
    LocalPartition,   // sda1, vfat
    WholeDisk,        // sda, without a partition table
    LoopDevice,       // loop0
    LoopPartition,    // loop0p1
    Fuse,             // fuseblk over sda1, as a FUSE driver mounts a partition
    Nfs,              // a network share
    BindOfSubfolder,  // a folder of sda1's file system, bound elsewhere
};

class MachineTables {
public:
    explicit MachineTables(std::filesystem::path folder);

    // One more line in the mount table; a later mount on the same folder
    // covers an earlier one.
    void Mount(const std::filesystem::path& mountPoint, MountSource source);
    // Every mount on the folder taken away.
    void Unmount(const std::filesystem::path& mountPoint);

    platform::SystemTables Tables() const;

private:
    void WriteMountInfo() const;

    std::filesystem::path folder_;
    struct Line {
        std::filesystem::path mountPoint;
        std::string text;
    };
    std::vector<Line> lines_;
};

}  // namespace testsupport
