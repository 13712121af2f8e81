// Which boot drives a restart of this computer starts anew: a folder at the
// root of a partition of this computer's own disks, and nothing else.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/OwnDisks.h"
#include "platform/system/Platform.h"
#include "support/MachineTables.h"
#include "support/TempDrive.h"

namespace {

using testsupport::MountSource;

// The folder asked about and the folder that carries the mount are separate fields, so that a row
// can place the one inside the other or keep them apart.
struct Case {
    const char* name;
    const char* folder;   // under the test's folder
    const char* mounted;  // the folder the mount is on
    MountSource source;
    bool ownPartition;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OwnDisks : public ::testing::TestWithParam<Case> {};

// The folder is a real one, but what is mounted on it stands only in the tables handed to the
// function. No row needs a true mount or the rights to make one.
TEST_P(OwnDisks, OnlyTheRootOfALocalPartitionCounts) {
    const Case& c = GetParam();
    testsupport::TempDrive temp;
    testsupport::MachineTables machine(temp.Root() / "other-machine");
    std::filesystem::create_directories(temp.Root() / c.folder);
    machine.Mount(temp.Root() / c.mounted, c.source);
    EXPECT_EQ(c.ownPartition, platform::IsOwnDiskPartitionRoot(temp.Root() / c.folder, machine.Tables()));
}

// Beyond the kind of source, the rows test the match of paths. The kernel's mount table writes a
// blank as \040, so "old pc/c drive" must be matched through that spelling, and "win95/../win95/."
// must be reduced to "win95" first. "mnt/win95" lies on a local partition but is not its root, so
// it does not count.
INSTANTIATE_TEST_SUITE_P(
    Mounts, OwnDisks,
    ::testing::Values(Case{"LocalPartition", "win95", "win95", MountSource::LocalPartition, true},
                      Case{"LocalPartitionAtAPathWithBlanks", "old pc/c drive", "old pc/c drive",
                           MountSource::LocalPartition, true},
                      Case{"SpelledWithDots", "win95/../win95/.", "win95", MountSource::LocalPartition, true},
                      Case{"WholeDiskWithoutPartitions", "win95", "win95", MountSource::WholeDisk, false},
                      Case{"LoopDevice", "win95", "win95", MountSource::LoopDevice, false},
                      Case{"PartitionOfALoopDevice", "win95", "win95", MountSource::LoopPartition, false},
                      Case{"Fuse", "win95", "win95", MountSource::Fuse, false},
                      Case{"Nfs", "win95", "win95", MountSource::Nfs, false},
                      Case{"FolderInsideAMount", "mnt/win95", "mnt", MountSource::LocalPartition, false},
                      Case{"BindMountOfASubfolder", "win95", "win95", MountSource::BindOfSubfolder, false},
                      Case{"NoMountAtAll", "win95", "elsewhere", MountSource::LocalPartition, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OwnDisksCover, TheLastMountOnAFolderIsTheOneThatShows) {
    testsupport::TempDrive temp;
    testsupport::MachineTables machine(temp.Root() / "other-machine");
    const auto folder = temp.Root() / "win95";
    std::filesystem::create_directories(folder);
    // The order of these calls is the point. A local partition over a loop device answers true;
    // the network mount then put on top turns the same folder to false, though the partition is
    // still listed beneath it.
    machine.Mount(folder, MountSource::LoopDevice);
    machine.Mount(folder, MountSource::LocalPartition);
    EXPECT_TRUE(platform::IsOwnDiskPartitionRoot(folder, machine.Tables()));
    machine.Mount(folder, MountSource::Nfs);
    EXPECT_FALSE(platform::IsOwnDiskPartitionRoot(folder, machine.Tables()));
    EXPECT_FALSE(platform::IsOwnDiskPartitionRoot(temp.Root() / "missing", machine.Tables()));
    // Tables that cannot be read give false, so in doubt a folder is not taken for a partition of
    // this computer.
    EXPECT_FALSE(platform::IsOwnDiskPartitionRoot(folder, {temp.Root() / "no-mountinfo", temp.Root() / "no-sys"}));
}

// The platform answers for a drive letter; a disk image never boots this
// computer, wherever its file lies.
TEST(OwnDisksCover, DrivesOfThePlatform) {
    testsupport::TempDrive temp;
    temp.WriteFile(temp.Root() / "disk.img", std::string(512, '\0'));
    platform::PlatformConfig config = temp.Config();
    config.drives.MapImage('D', temp.Root() / "disk.img");
    platform::Platform platform(config);
    EXPECT_TRUE(platform.DriveBootsThisComputer('C'));
    EXPECT_FALSE(platform.DriveBootsThisComputer('D'));
    // A letter with no drive behind it is answered with false, like the image.
    EXPECT_FALSE(platform.DriveBootsThisComputer('Q'));
}

}  // namespace
