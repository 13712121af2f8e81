/*
 * Checks the table that maps drive letters to Linux folders and drive types. A new map already
 * holds Z for the root folder; the tests add to it with Map or with the text of a drive option,
 * then read it back through Find, Drives and Ready. Letters count the same in either case.
 * MapFromOption returns nothing on success and an error text on failure, so an empty result is the
 * good one.
 */
#include <gtest/gtest.h>

#include "platform/base/DriveMap.h"
#include "support/TempDrive.h"

namespace {

using platform::DriveMap;

TEST(DriveMap, ZIsTheRootUnlessMappedOtherwise) {
    DriveMap drives;
    ASSERT_EQ(drives.Drives().size(), 1u);
    EXPECT_EQ(drives.Find('z')->root, "/");
    EXPECT_EQ(drives.Find('Z')->type, win::DRIVE_FIXED);
    // Mapping a letter again replaces its entry, and the slash at the end is dropped: "/srv/" is
    // kept as "/srv".
    drives.Map('z', "/srv/");
    EXPECT_EQ(drives.Find('Z')->root, "/srv");
    drives.Unmap('Z');
    // Once unmapped, Z does not fall back to the root folder it had at first.
    EXPECT_FALSE(drives.Find('Z'));
    EXPECT_FALSE(drives.Find('?'));
}

TEST(DriveMap, ReadsTheDriveOption) {
    struct Case {
        const char* option;
        char letter;
        const char* root;
        win::UINT type;
    };
    // Only the text after the last colon can be a type, in either case. "G=/mnt/a:b/c:cdrom"
    // therefore loses ":cdrom" and keeps "a:b", and without a type the drive is fixed.
    const std::vector<Case> cases = {
        {"C=/mnt/win95", 'C', "/mnt/win95", win::DRIVE_FIXED},
        {"c=/mnt/win95/", 'C', "/mnt/win95", win::DRIVE_FIXED},
        {"A=/media/floppy:removable", 'A', "/media/floppy", win::DRIVE_REMOVABLE},
        {"D=/media/cd:cdrom", 'D', "/media/cd", win::DRIVE_CDROM},
        {"N=/net/share:remote", 'N', "/net/share", win::DRIVE_REMOTE},
        {"R=/dev/shm/r:ramdisk", 'R', "/dev/shm/r", win::DRIVE_RAMDISK},
        {"E=/mnt/e:fixed", 'E', "/mnt/e", win::DRIVE_FIXED},
        {"E=/mnt/e:CDROM", 'E', "/mnt/e", win::DRIVE_CDROM},
        // A ':' inside the path is part of it unless a known type follows.
        {"F=/mnt/disk:2/win", 'F', "/mnt/disk:2/win", win::DRIVE_FIXED},
        {"G=/mnt/a:b/c:cdrom", 'G', "/mnt/a:b/c", win::DRIVE_CDROM},
        {"H=/mnt/win:95", 'H', "/mnt/win:95", win::DRIVE_FIXED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // A new map for each case keeps an earlier E or C from answering for an option that mapped
        // nothing.
        DriveMap drives;
        ASSERT_EQ(drives.MapFromOption(c.option), std::nullopt);
        const auto drive = drives.Find(c.letter);
        // This must stop the test on failure, as the lines below dereference the result.
        ASSERT_TRUE(drive);
        EXPECT_EQ(drive->root, c.root);
        EXPECT_EQ(drive->type, c.type);
    }
}

TEST(DriveMap, SaysWhatIsWrongWithABadOption) {
    struct Case {
        const char* option;
        const char* mentions;
    };
    // "C=:cdrom" fails for its folder, not its type: with the type taken off, nothing is left of
    // the path.
    const std::vector<Case> cases = {
        {"1=/mnt", "A to Z"}, {"=/mnt", "A to Z"},    {"CC=/mnt", "A to Z"},       {"/mnt/win95", "A to Z"},
        {"C=", "folder"},     {"C=:cdrom", "folder"}, {"C=/mnt:floppy", "floppy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        DriveMap drives;
        const auto error = drives.MapFromOption(c.option);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
        EXPECT_NE(error->find(c.option), std::string::npos) << *error;
        // A bad option leaves the map as it was, with Z alone.
        EXPECT_EQ(drives.Drives().size(), 1u);
    }
}

TEST(DriveMap, AnExistingFolderWithAColonInItsNameIsAFolder) {
    testsupport::TempDrive temp;
    const auto folder = temp.Root() / "disk:old";
    // The folder must exist before the option is read. By its text alone ":old" could be taken for
    // an unknown type, as ":floppy" is above.
    std::filesystem::create_directory(folder);
    DriveMap drives;
    EXPECT_EQ(drives.MapFromOption("D=" + folder.string()), std::nullopt);
    EXPECT_EQ(drives.Find('D')->root, folder);
}

TEST(DriveMap, ListsTheDrivesInOrderAndTellsWhichAreReady) {
    testsupport::TempDrive temp;
    DriveMap drives;
    // D is mapped before C to show that the list goes by letter, not by order of mapping. A drive
    // whose folder is missing is still listed.
    drives.Map('D', temp.Root() / "missing", win::DRIVE_CDROM);
    drives.Map('c', temp.DriveFolder());
    const auto all = drives.Drives();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].letter, 'C');
    EXPECT_EQ(all[1].letter, 'D');
    EXPECT_EQ(all[2].letter, 'Z');
    EXPECT_TRUE(drives.Ready('c'));
    EXPECT_FALSE(drives.Ready('D'));
    EXPECT_FALSE(drives.Ready('Q'));
}

}  // namespace
