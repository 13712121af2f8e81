// Drives that are disk image files: which files are taken, and the file
// operations on real images made with mtools.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/files/DosFiles.h"
#include "platform/images/ImageDrive.h"
#include "support/DiskImages.h"
#include "support/OrdinaryUser.h"

namespace {

namespace fs = std::filesystem;
using testsupport::DiskImage;
using testsupport::ImageKind;

// The read-only bit in here is what makes Delete and a plain ReplaceFile refuse a file below;
// hidden and system have to survive the writes along with it.
constexpr win::BYTE kSystem = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// Gives a copy of the drive entry, since the map it is looked up in ends with this call. Partition
// 0 names no partition and leaves the choice to the active one.
platform::DriveMap::Drive ImageAsC(const fs::path& file, int partition = 0) {
    platform::DriveMap drives;
    drives.MapImage('C', file, partition);
    return *drives.Find('C');
}

// One file that must not be taken as a drive. The name serves both as the file's extension and as
// the test's name, so it may hold only letters and digits.
struct Refused {
    std::string name;
    std::string format;  // for WriteForeignImage; empty: the bytes below
    std::string bytes;
    std::string mentions;  // in the one line
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class OtherFiles : public ::testing::TestWithParam<Refused> {};

TEST_P(OtherFiles, AreRefusedInOneLineThatSaysWhatTheyAre) {
    const Refused& c = GetParam();
    // This floppy is not checked itself. The refused file is put beside it, for example as
    // other.qcow2, and goes away with its folder.
    DiskImage any(ImageKind::Floppy);  // for a folder that goes at the end
    const fs::path file = any.File().parent_path() / ("other." + c.name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the size is taken. With no bytes it still makes an empty file, which the "empty" case needs.
    if (c.format.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
    else testsupport::WriteForeignImage(file, c.format);
    const auto before = fs::file_size(file);
    const auto why = platform::CheckDiskImage(ImageAsC(file));
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(c.mentions), std::string::npos) << *why;
    // The text is for a single line of output, so a message of several lines passed on from a tool
    // would fail here.
    EXPECT_EQ(why->find('\n'), std::string::npos) << *why;
    EXPECT_EQ(before, fs::file_size(file));
}

// The first text ends in a colon and a blank, so a reason has to follow it. The differencing VHD
// has its own text because it is turned down for what it is, not because opening it failed.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherFiles,
    ::testing::Values(
        Refused{"qcow2", "QCOW2", "", "the QCOW2 disk image could not be opened by qemu-storage-daemon: "},
        Refused{"vdi", "VDI", "", "the VDI disk image could not be opened"},
        Refused{"vmdk", "VMDK", "", "the VMDK disk image could not be opened"},
        Refused{"vhdx", "VHDX", "", "the VHDX disk image could not be opened"},
        Refused{"vhd", "dynamic VHD", "", "the dynamic VHD disk image could not be opened"},
        Refused{"differencing", "differencing VHD", "",
                "is a differencing VHD, which Tarvik 95 cannot open: QEMU would read it without its "
                "parent disk"},
        Refused{"text", "", std::string(4096, 'x'), "is neither a folder nor a disk image Tarvik 95 can read"},
        Refused{"empty", "", "", "is neither a folder nor a disk image Tarvik 95 can read"}),
    [](const auto& info) { return info.param.name; });

// CheckDiskImage gives no text when the image can be used. On one disk, partition 0 (the active
// one) and partition 1 are both accepted and 3 is reported as missing; a floppy has no partition
// table, so even asking for 1 is an error there.
TEST(DiskImagePartitions, TheActiveOneOrTheOneAskedForIsUsed) {
    DiskImage disk(ImageKind::Fat16Disk);
    EXPECT_EQ(std::nullopt, platform::CheckDiskImage(ImageAsC(disk.File())));
    EXPECT_EQ(std::nullopt, platform::CheckDiskImage(ImageAsC(disk.File(), 1)));
    const auto missing = platform::CheckDiskImage(ImageAsC(disk.File(), 3));
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("has no partition 3"), std::string::npos) << *missing;

    DiskImage floppy(ImageKind::Floppy);
    const auto bare = platform::CheckDiskImage(ImageAsC(floppy.File(), 1));
    ASSERT_TRUE(bare);
    EXPECT_NE(bare->find("leave out @1"), std::string::npos) << *bare;

    platform::DriveMap drives;
    // Here too an empty result means success. The option is taken apart from its end:
    // "@1:removable" gives partition 1 and a removable drive, and what comes before it is the
    // image file.
    EXPECT_EQ(std::nullopt, drives.MapFromOption("C=" + disk.File().string() + "@1:removable"));
    EXPECT_TRUE(drives.Find('C')->image);
    EXPECT_EQ(1, drives.Find('C')->partition);
    EXPECT_EQ(win::DRIVE_REMOVABLE, drives.Find('C')->type);
    // This number is turned down while the option is read, before CheckDiskImage is asked
    // anything.
    EXPECT_NE(std::nullopt, drives.MapFromOption("C=" + disk.File().string() + "@5"));
}

// Maps a new image of the given kind as C:. The DosFiles is left to the test, so files can be put
// on the image before the drive is first used.
class ImageFiles : public ::testing::TestWithParam<ImageKind> {
protected:
    ImageFiles() : image(GetParam()) { drives.MapImage('C', image.File()); }
    DiskImage image;
    platform::DriveMap drives;
};

TEST_P(ImageFiles, ReadWriteAndAttributesGoToTheFatFileSystem) {
    image.Put("MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n", kSystem);
    platform::DosFiles files(drives);
    EXPECT_EQ("[Options]\r\nBootGUI=1\r\n", files.ReadAll("c:\\msdos.sys"));
    EXPECT_EQ(kSystem, files.GetAttributes("C:\\MSDOS.SYS"));
    EXPECT_TRUE(files.Exists("C:\\MSDOS.SYS"));
    // The same file, with its hidden and system attributes, is not reported when the second
    // argument is false.
    EXPECT_FALSE(files.Exists("C:\\MSDOS.SYS", false));
    EXPECT_FALSE(files.Delete("C:\\MSDOS.SYS"));
    EXPECT_EQ(EACCES, files.LastError()) << "read-only refuses deletion";

    ASSERT_TRUE(files.CreateNew("C:\\msdos.$$$", "new\r\n"));
    // FAT names do not differ by case, so this is the file made one line above and not a second
    // one.
    EXPECT_FALSE(files.CreateNew("C:\\MSDOS.$$$", "again"));
    EXPECT_EQ(EEXIST, files.LastError());
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.$$$", kSystem));
    // Without the extra argument a read-only target is kept. The source is read-only as well,
    // which does not stop the move two lines below.
    EXPECT_FALSE(files.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.SYS"));
    EXPECT_EQ(EACCES, files.LastError());
    ASSERT_TRUE(files.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.SYS", platform::DosFiles::ReadOnlyTarget::Replace));
    // Source and target are one file here. Deleting the target first would lose it, and its
    // read-only bit must not get in the way; the bytes checked below show that it survived.
    ASSERT_TRUE(files.ReplaceFile("C:\\msdos.sys", "C:\\MSDOS.SYS")) << "the same name in another case";
    ASSERT_TRUE(files.WriteAllAtomically("C:\\CONFIG.SYS", "files=30\r\n"));
    ASSERT_TRUE(files.Rename("C:\\CONFIG.SYS", "C:\\CONFIG.OLD"));

    // From here the image is read with the test's own helper and not through DosFiles, so a
    // mistake common to its reads and writes cannot hide. The exact set of names also shows that
    // no temporary file stayed behind.
    EXPECT_EQ("new\r\n", image.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystem, image.Attributes("MSDOS.SYS"));
    EXPECT_EQ("files=30\r\n", image.Bytes("CONFIG.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS", "CONFIG.OLD"}), image.RootNames());
    const auto check = image.Fsck();
    EXPECT_TRUE(check.clean) << check.said;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageFiles,
                         ::testing::Values(ImageKind::Floppy, ImageKind::Fat16Disk, ImageKind::Fat32Disk,
                                           ImageKind::FixedVhd),
                         [](const auto& info) { return testsupport::KindName(info.param); });

// Our own writes keep what was read true: after each step, what the drive
// tells of every name is what a fresh look with mtools finds.
struct WriteStep {
    // One write and the label it is traced under. The step is a plain function pointer, so its
    // lambda can capture nothing: steps share state only through the files on the drive.
    const char* what;
    bool (*run)(platform::DosFiles&);
};

TEST(ImageWrites, KeepTheListingAsAFreshLookFindsIt) {
    using platform::DosFiles;
    // The order matters, as later steps use what earlier ones left: MSDOS.$$$ is created, given
    // attributes and then moved over MSDOS.SYS, while A.TXT becomes C.TXT and is deleted under
    // that name.
    const std::vector<WriteStep> steps = {
        {"create", [](DosFiles& f) { return f.CreateNew("C:\\msdos.$$$", "new\r\n"); }},
        {"create two at once",
         [](DosFiles& f) {
             // The result is the number of files made. B.TXT starts with 5000 bytes so that "write
             // over" later shrinks it to 7, and a size kept from before would show.
             return f.CreateNewFiles({{"C:\\A.TXT", "a"}, {"C:\\B.TXT", std::string(5000, 'b')}}) == 2;
         }},
        {"set attributes", [](DosFiles& f) { return f.SetAttributes("C:\\MSDOS.$$$", kSystem); }},
        {"replace a read-only file",
         [](DosFiles& f) {
             return f.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.SYS", DosFiles::ReadOnlyTarget::Replace);
         }},
        {"rename", [](DosFiles& f) { return f.Rename("C:\\A.TXT", "C:\\C.TXT"); }},
        {"write over", [](DosFiles& f) { return f.WriteAll("C:\\B.TXT", "shorter"); }},
        {"write a new file", [](DosFiles& f) { return f.WriteAll("C:\\D.TXT", "d"); }},
        {"write in place", [](DosFiles& f) { return f.WriteAllAtomically("C:\\MSDOS.OLD", "old\r\n"); }},
        {"delete", [](DosFiles& f) { return f.Delete("C:\\C.TXT"); }},
        {"clear attributes", [](DosFiles& f) { return f.SetAttributes("C:\\MSDOS.SYS", 0); }},
    };
    DiskImage image(ImageKind::Fat16Disk);
    image.Put("MSDOS.SYS", "[Options]\r\n", kSystem);
    image.Put("MSDOS.OLD", "[Options]\r\nLogo=0\r\n", win::ATTR_ARCHIVE);
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    // One DosFiles serves all the steps. A new one for each step would start with a fresh look and
    // prove nothing about what is kept between writes.
    DosFiles files(drives);
    // Holds each name that a step makes, moves or removes, so a name that should be gone is asked
    // for as well.
    const std::vector<std::string> names = {"MSDOS.SYS", "MSDOS.OLD", "MSDOS.$$$", "A.TXT", "B.TXT", "C.TXT", "D.TXT"};
    for (const WriteStep& step : steps) {
        SCOPED_TRACE(step.what);
        // A failed step ends the test, because the steps after it count on its files.
        ASSERT_TRUE(step.run(files)) << files.LastErrorText();
        const std::set<std::string> present = image.RootNames();
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::string path = "C:\\" + name;
            // Both sides must agree on absence too. The attributes and bytes are compared only for
            // files that are there.
            ASSERT_EQ(files.Exists(path), present.contains(name));
            if (!present.contains(name)) continue;
            EXPECT_EQ(files.GetAttributes(path), image.Attributes(name));
            EXPECT_EQ(files.ReadAll(path), image.Bytes(name));
        }
    }
    const auto check = image.Fsck();
    EXPECT_TRUE(check.clean) << check.said;
}

// What was read is kept only while the image stays as it was: a change
// made from outside (past the granularity of the file times) is seen.
TEST(ImageReads, SeeAChangeMadeFromOutside) {
    DiskImage image(ImageKind::Floppy);
    image.Put("MSDOS.SYS", "first");
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    platform::DosFiles files(drives);
    ASSERT_EQ("first", files.ReadAll("C:\\MSDOS.SYS"));
    // Nothing has changed since the first read, so this one may be answered from what was kept.
    ASSERT_EQ("first", files.ReadAll("C:\\MSDOS.SYS"));
    // Without the pause the new write could get the same file time as the old one. "first" and
    // "other" are both 5 bytes long, so no size gives the change away.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    image.Put("MSDOS.SYS", "other", win::ATTR_HIDDEN);
    EXPECT_EQ("other", files.ReadAll("C:\\MSDOS.SYS"));
    EXPECT_EQ(win::ATTR_HIDDEN, files.GetAttributes("C:\\MSDOS.SYS"));
}

// mtools frees a chain by following it; one that runs into free clusters
// (a copy cut off before its FAT was written) would have it free cluster 0
// and damage the whole file system. Such a file is left for fsck.fat.
TEST(DamagedChains, AreNeverFreedByMtools) {
    DiskImage image(ImageKind::Fat16Disk);
    image.Put("MSDOS.SYS", "[Options]\r\n", kSystem);
    image.Put("MSDOS.$$$", std::string(1500, 'x'));
    image.Put("MSDOS.OLD", std::string(1500, 'o'));
    // Two files are broken because the drive can free a chain in different ways: by deleting a
    // file, and by replacing or overwriting one. MSDOS.SYS stays whole to show that its neighbours
    // are not harmed.
    image.BreakChain("MSDOS.$$$");
    image.BreakChain("MSDOS.OLD");
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    platform::DosFiles files(drives);
    EXPECT_FALSE(files.Delete("C:\\MSDOS.$$$"));
    EXPECT_NE(files.LastErrorText().find("fsck.fat -a"), std::string::npos) << files.LastErrorText();
    // The new file itself is sound and can be created. Only moving it over MSDOS.OLD is refused,
    // since that would free the broken chain of the target.
    ASSERT_TRUE(files.CreateNew("C:\\MSDOS.$$O", "new"));
    EXPECT_FALSE(files.ReplaceFile("C:\\MSDOS.$$O", "C:\\MSDOS.OLD"));
    EXPECT_FALSE(files.WriteAll("C:\\MSDOS.OLD", "again"));
    EXPECT_EQ("[Options]\r\n", image.Bytes("MSDOS.SYS"));
    const auto check = image.Fsck();
    // The broken chains are still there, so a clean result cannot be asked for yet. It is asked
    // for after the repair, which has to be enough to mend the volume.
    EXPECT_EQ(check.said.find("Both FATs"), std::string::npos) << check.said;
    image.Repair();
    EXPECT_TRUE(image.Fsck().clean);
}

// What mtools would take as a pattern, or as more than a name, is no name.
TEST(ImageNames, ThatMtoolsWouldExpandAreRefused) {
    DiskImage image(ImageKind::Floppy);
    image.Put("MSDOS.SYS", "x");
    image.Put("MSDOS.OLD", "old");
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    platform::DosFiles files(drives);
    // Taken as patterns, the first and third would match both files and the second MSDOS.SYS, so
    // one Delete could remove more than was named. The last two hold a colon and quotes, which
    // have no place in a FAT name.
    for (const char* path : {"C:\\MSDOS.*", "C:\\MSDOS.S?S", "C:\\MSDOS.[SO]*", "C:\\A:B", "C:\\\"X\""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.ReadAll(path));
        EXPECT_FALSE(files.Delete(path));
        // This is the error of the Delete just above. It tells a refused name from a file that was
        // merely not found.
        EXPECT_EQ(platform::DosFiles::kImageProblem, files.LastError());
    }
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS", "MSDOS.OLD"}), image.RootNames());
}

TEST(ImageLock, AnImageInUseIsRefusedAndOursKeepsOthersOut) {
    DiskImage image(ImageKind::Floppy);
    image.Put("MSDOS.SYS", "x");
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    {
        // Another program's lock, as a running QEMU holds one.
        const int other = ::open(image.File().c_str(), O_RDWR | O_CLOEXEC);
        // Zeroed, the lock starts at offset 0 with length 0, which means the whole file, and has
        // the process id of 0 that F_OFD_SETLK requires.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        // An open file description lock belongs to this open and not to the process. An ordinary
        // fcntl lock would not conflict with another one of the same process, and the test could
        // not play the other program.
        ASSERT_EQ(0, ::fcntl(other, F_OFD_SETLK, &lock));
        platform::DosFiles files(drives);
        EXPECT_FALSE(files.ReadAll("C:\\MSDOS.SYS"));
        EXPECT_NE(files.LastErrorText().find("in use by another program"), std::string::npos) << files.LastErrorText();
        // The check at the start has to report the lock as well, with advice on what to do, and
        // not only the first read.
        const auto why = platform::CheckDiskImage(*drives.Find('C'));
        ASSERT_TRUE(why);
        EXPECT_NE(why->find("shut it down first"), std::string::npos) << *why;
        ::close(other);
    }
    // A new file layer, made after the other lock was closed. It holds its own lock once it has
    // read, and must stay alive for the attempt below.
    platform::DosFiles files(drives);
    ASSERT_EQ("x", files.ReadAll("C:\\MSDOS.SYS"));
    const int other = ::open(image.File().c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    // A read lock conflicts only with a write lock, so its refusal shows that ours is exclusive.
    lock.l_type = F_RDLCK;
    EXPECT_NE(0, ::fcntl(other, F_OFD_SETLK, &lock)) << "while we work on it, nobody else may";
    ::close(other);
}

// The start's check keeps the image open and locked for the drive that
// follows, whose first look is the check's listing: a change made from
// outside in between is still seen, and the image is let go with the drive,
// or at once by a file layer that does not map it.
TEST(CheckedImages, ServeTheDriveThatFollowsAndAreLetGoWithIt) {
    DiskImage image(ImageKind::Floppy);
    image.Put("MSDOS.SYS", "first", win::ATTR_HIDDEN);
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    // The first round reads what the check saw; the second changes the image between the check and
    // the drive.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed after the check" : "as checked");
        ASSERT_EQ(std::nullopt, platform::CheckDiskImage(*drives.Find('C')));
        // Here the 20 milliseconds are how long to wait for an image that should stay locked. The
        // waits further down may take up to 2 seconds, as there the lock is expected to go.
        EXPECT_FALSE(testsupport::WaitUntilImageFree(image.File(), std::chrono::milliseconds(20), O_RDWR))
            << "from the check on, nobody else may write it";
        if (changed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The lock is advisory, so this write still gets through. It changes bytes and
            // attributes together, and both must be seen as new.
            image.Put("MSDOS.SYS", "other", win::ATTR_READONLY);
        }
        {
            // The inner scope ends the drive before the lock is looked at again.
            platform::DosFiles files(drives);
            EXPECT_EQ(changed ? "other" : "first", files.ReadAll("C:\\MSDOS.SYS"));
            EXPECT_EQ(changed ? win::ATTR_READONLY : win::ATTR_HIDDEN, files.GetAttributes("C:\\MSDOS.SYS"));
        }
        EXPECT_TRUE(testsupport::WaitUntilImageFree(image.File(), std::chrono::seconds(2), O_RDWR));
        // Puts back the first content, which the next round expects to find.
        image.Put("MSDOS.SYS", "first", win::ATTR_HIDDEN);
    }
    ASSERT_EQ(std::nullopt, platform::CheckDiskImage(*drives.Find('C')));
    // Its map has no drives, so it has no use for the checked image. It is still alive during the
    // wait below, which shows that the image is let go when the layer is made and not when it
    // ends.
    const platform::DosFiles other{platform::DriveMap()};
    EXPECT_TRUE(testsupport::WaitUntilImageFree(image.File(), std::chrono::seconds(2), O_RDWR));
}

// As on a folder drive: a file over the limit is refused with its size
// and never held whole; one at the limit is read.
TEST(ImageReads, AFileOverTheReadLimitIsRefusedWithItsSize) {
    constexpr auto kLimit = platform::DosFiles::kMaxReadSize;
    // The two files need 33554433 bytes together. The FAT16 disk, whose partition ends after
    // 20643840 bytes, would be too small.
    DiskImage image(ImageKind::Fat32Disk);
    image.Put("AT.SYS", std::string(kLimit, 'a'));
    image.Put("OVER.SYS", std::string(kLimit + 1, 'o'));
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    platform::DosFiles files(drives);
    const auto at = files.ReadAll("C:\\AT.SYS");
    ASSERT_TRUE(at) << files.LastErrorText();
    EXPECT_EQ(kLimit, at->size());
    EXPECT_FALSE(files.ReadAll("C:\\OVER.SYS"));
    EXPECT_EQ(platform::DosFiles::kTooLarge, files.LastError());
    // The text is compared with the function that makes it and then with the words themselves, so
    // a change to the wording shows too. The limit is 16 * 1024 * 1024 = 16777216 bytes, hence
    // 16777217 for the file one over it.
    EXPECT_EQ(platform::DosFiles::TooLargeText(kLimit + 1), files.LastErrorText());
    EXPECT_EQ("File too large: 16777217 bytes, more than the 16 MiB the program reads of a file",
              files.LastErrorText());
}

// Run also as an ordinary user, for whom the permission bits hold.
// Root passes every permission check; an image made read-only on purpose
// stays as it is for root too.
TEST(ReadOnlyImage, IsReadButNeverWritten) {
    DiskImage image(ImageKind::Fat16Disk);
    image.Put("MSDOS.SYS", "[Options]\r\n", kSystem);
    ::chmod(image.File().c_str(), 0444);
    // Taken after the last Put. Changing the mode does not touch this time, so at the end an equal
    // time means that the refused calls wrote nothing to the image.
    const auto before = fs::last_write_time(image.File());
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    platform::DosFiles files(drives);
    EXPECT_EQ("[Options]\r\n", files.ReadAll("C:\\MSDOS.SYS"));
    EXPECT_FALSE(files.CreateNew("C:\\MSDOS.$$$", "x"));
    // The message names the image file and not the DOS file, whose own attributes are not the
    // reason here.
    EXPECT_EQ("The disk image file is read-only", files.LastErrorText());
    EXPECT_FALSE(files.SetAttributes("C:\\MSDOS.SYS", 0));
    EXPECT_EQ(before, fs::last_write_time(image.File()));
}

// An image cut short in a copy, or whose partition table lets two
// partitions share sectors, is refused as damaged before anything is read
// or written, not told as a missing MSDOS.SYS.
struct Damage {
    std::string name;
    ImageKind kind;
    std::uint64_t cutTo;  // bytes; 0: not cut
    bool overlap;         // a second, active partition over the first
    // A part of the reason that both the check and the first read must give.
    std::string says;
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedImages : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImages, AreRefusedWithTheReason) {
    const Damage& c = GetParam();
    DiskImage image(c.kind);
    image.Put("MSDOS.SYS", "[Options]\r\n", kSystem);
    // The beginning of the image stays, so its partition table or boot sector can still be read
    // and compared with what is left.
    if (c.cutTo != 0) fs::resize_file(image.File(), c.cutTo);
    if (c.overlap) {
        std::fstream disk(image.File(), std::ios::binary | std::ios::in | std::ios::out);
        char first[16];
        // The partition table of a master boot record starts at byte 446 and has entries of 16
        // bytes. The first entry is copied over the second, at 462, and keeps its length.
        disk.seekg(446);
        disk.read(first, sizeof first);
        // Byte 0 of an entry is its status, where 0x80 means active.
        first[0] = static_cast<char>(0x80);
        // Byte 8 is the lowest byte of the start sector. Nothing is carried into the next byte, so
        // the shift is 8 sectors only while this byte is below 248.
        first[8] = static_cast<char>(first[8] + 8);  // starts 8 sectors later
        // A file stream needs a seek between reading and writing, apart from the new position. The
        // block then closes the stream, so the check finds the changed table on disk.
        disk.seekp(446 + 16);
        disk.write(first, sizeof first);
    }
    const auto before = fs::file_size(image.File());
    const auto why = platform::CheckDiskImage(ImageAsC(image.File()));
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    EXPECT_EQ(why->find("not found"), std::string::npos) << *why;

    // The same image without the check before it: the file layer must find the damage by itself
    // and give the same reason, not just fail to find the file.
    platform::DriveMap drives;
    drives.MapImage('C', image.File());
    platform::DosFiles files(drives);
    EXPECT_FALSE(files.ReadAll("C:\\MSDOS.SYS"));
    EXPECT_NE(files.LastErrorText().find(c.says), std::string::npos) << files.LastErrorText();
    // An image cut short must not be filled up to its old size by the attempt to read it.
    EXPECT_EQ(before, fs::file_size(image.File()));
}

// The sizes belong together: 41287680 / 4 = 10321920 bytes are left of the FAT32 disk, and 737280
// is half of the floppy's 1474560. The overlapping case is not cut, so only its table can be the
// reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedImages,
    ::testing::Values(Damage{"cutTo40KB", ImageKind::Fat16Disk, 40960, false,
                             "is damaged: its partition table says partition 1 ends after 20643840 bytes, but the "
                             "image holds only 40960 bytes (it may have been cut short)"},
                      Damage{"cutToAQuarter", ImageKind::Fat32Disk, 41287680 / 4, false,
                             "but the image holds only 10321920 bytes"},
                      Damage{"floppyCutInHalf", ImageKind::Floppy, 737280, false,
                             "its boot sector says the volume holds 1474560 bytes, but the image holds only 737280"},
                      Damage{"overlappingPartitions", ImageKind::Fat16Disk, 0, true,
                             "is damaged: its partitions 1 and 2 overlap, so a write to one would overwrite the "
                             "other"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
