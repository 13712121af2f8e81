// Other programs on the same drive: a link planted at a working name, a
// second writer, a working file taken away by someone else.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "msdossys/DriveLock.h"
#include "msdossys/MsdosSysFile.h"
#include "TestDrive.h"
#include "support/Failure.h"

namespace {

namespace fs = std::filesystem;
using msdossys::WriteOutcome;
using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;
using platform::FileOp;

const std::string kPrevious = "[Options]\r\nBootGUI=1\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n";
const std::string kOutside = "not the drive's\r\n";

std::vector<std::string> NewLines() {
    return msdossys::BuildMsdosSysLines({{"BootMenu", "1"}, {"WinDir", "C:\\WINDOWS"}}, "Tarvik 95", "2.0.1",
                                        {1996, 7, 4, 14, 5, 9});
}

struct Look {
    std::string bytes;
    mode_t mode = 0;
    bool hasDosAttrib = false;
    bool operator==(const Look&) const = default;
};

Look LookAt(const fs::path& file) {
    Look look;
    look.bytes = *testsupport::TempDrive().ReadFile(file);
    struct stat info {};
    EXPECT_EQ(0, ::stat(file.c_str(), &info));
    look.mode = info.st_mode & 07777;
    char value[64];
    look.hasDosAttrib = ::getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value) >= 0;
    return look;
}

struct LinkCase {
    const char* name;
    const char* workingName;
    const char* failedRename;  // a rename made to fail, so the undo runs; null for none
    std::function<WriteOutcome(TestDrive&)> write;
};

// The working file swapped for a link to a file outside the drive just
// before its attributes are set: the outside file keeps its bytes, mode and
// attributes, and MSDOS.SYS does not become that link.
TEST(LinkAtAWorkingName, NeverChangesTheFileOutside) {
    const std::vector<LinkCase> cases = {
        {"Apply's new file", "MSDOS.$$$", nullptr,
         [](TestDrive& d) { return msdossys::ReplaceMsdosSys(d.Files(), 'C', NewLines()); }},
        {"the clean-up's new file", "MSDOS.$$$", nullptr,
         [](TestDrive& d) { return msdossys::RewriteMsdosSys(d.Files(), 'C', NewLines()); }},
        {"the copy that puts MSDOS.OLD back", "MSDOS.$$O", "C:\\MSDOS.$$$",
         [](TestDrive& d) { return msdossys::ReplaceMsdosSys(d.Files(), 'C', NewLines()); }},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        drive.Put("MSDOS.OLD", "[Options]\r\n", 0);
        const fs::path outside = drive.Temp().Root() / "outside.txt";
        drive.Temp().WriteFile(outside, kOutside);
        ASSERT_EQ(0, ::chmod(outside.c_str(), 0640));
        const Look before = LookAt(outside);
        const fs::path working = drive.Temp().Path(c.workingName);
        int swapped = 0;
        drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
            if (op == FileOp::SetAttributes && path == std::string("C:\\") + c.workingName) {
                fs::remove(working);
                fs::create_symlink(outside, working);
                ++swapped;
            }
            return c.failedRename != nullptr && op == FileOp::Rename && path == c.failedRename;
        });
        const WriteOutcome outcome = c.write(drive);
        drive.Files().SetFaultHook(nullptr);
        EXPECT_EQ(1, swapped);
        EXPECT_EQ(before, LookAt(outside));
        EXPECT_FALSE(fs::is_symlink(drive.Temp().Path("MSDOS.SYS")));
        // The write notices the name is no longer its file, or it renamed
        // the link; either way the drive's MSDOS.SYS is never the outside file.
        if (!outcome.ok()) {
            EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
        }
    }
}

// What a neighbour who can write the drive folder does to the working file
// at a moment of the write.
enum class Swap { ForALink, ForAnotherFile, Away };

void SwapWorkingFile(Swap swap, const fs::path& working, const fs::path& outside) {
    fs::remove(working);
    if (swap == Swap::ForALink) fs::create_symlink(outside, working);
    if (swap == Swap::ForAnotherFile) testsupport::TempDrive().WriteFile(working, "someone else's\r\n");
}

struct SwapCase {
    const char* name;
    Swap swap;
    FileOp when;  // the swap made as the write asks the fault hook of this step
    // What MSDOS.SYS is afterwards: the previous file (nothing renamed, or
    // put back in place of a link), or the file the neighbour put at the
    // working name.
    bool sysIsPrevious;
    const char* said;  // in the outcome's failed step
    const char* left;  // what the failure says was left
};

// The working file swapped just before the rename, or after its last look:
// the write is told as failed with the reason, never as done; the outside
// file keeps its bytes and mode; MSDOS.SYS is never a link; and MSDOS.OLD
// still holds the previous file where the name took the neighbour's.
TEST(WorkingFileSwapped, IsToldAsAFailureAndChangesNothingOutside) {
    const std::string changed = "Another program changed the drive's files during the write";
    const std::string notNew =
        "C:\\MSDOS.SYS does not hold the new settings: another program changed it during "
        "the write. C:\\MSDOS.OLD holds its previous settings.";
    const std::string previousKept = "C:\\MSDOS.SYS still holds its previous settings.";
    const std::vector<SwapCase> cases = {
        {"a link to a file outside, at the rename", Swap::ForALink, FileOp::Rename, true, changed.c_str(),
         previousKept.c_str()},
        {"another regular file, at the rename", Swap::ForAnotherFile, FileOp::Rename, false, changed.c_str(),
         notNew.c_str()},
        {"the name removed, at the rename", Swap::Away, FileOp::Rename, true, "No such file or directory",
         previousKept.c_str()},
        {"another regular file, before the last look", Swap::ForAnotherFile, FileOp::Close, true, changed.c_str(),
         previousKept.c_str()},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        const fs::path outside = drive.Temp().Root() / "outside.txt";
        drive.Temp().WriteFile(outside, kOutside);
        ASSERT_EQ(0, ::chmod(outside.c_str(), 0640));
        const Look before = LookAt(outside);
        const fs::path working = drive.Temp().Path("MSDOS.$$$");
        int swapped = 0;
        drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
            if (op != c.when || path != "C:\\MSDOS.$$$" || swapped > 0) return false;
            SwapWorkingFile(c.swap, working, outside);
            ++swapped;
            return false;
        });
        const WriteOutcome outcome = msdossys::ReplaceMsdosSys(drive.Files(), 'C', NewLines());
        drive.Files().SetFaultHook(nullptr);
        EXPECT_EQ(1, swapped);
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.error().replaced);
        EXPECT_NE(std::string::npos, outcome.reason().find(c.said)) << outcome.reason();
        EXPECT_EQ(c.left, msdossys::LeftAfterFailure(outcome.error(), "C:\\MSDOS.SYS", "C:\\MSDOS.OLD"));
        EXPECT_EQ(before, LookAt(outside));
        const fs::path sys = drive.Temp().Path("MSDOS.SYS");
        if (c.sysIsPrevious) {
            EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
            EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
        } else {
            EXPECT_EQ("someone else's\r\n", drive.Bytes("MSDOS.SYS"));
            EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
        }
        EXPECT_FALSE(fs::is_symlink(sys));
        EXPECT_FALSE(fs::exists(fs::symlink_status(working)));
    }
}

// Another program holds the drive (as a second tarvik95 does while it
// writes): the write waits a little, then is refused as that, and nothing on
// the drive changes; the start's repair leaves that program's files alone.
TEST(SecondWriter, IsRefusedAndChangesNothing) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.$$$", "in the making", 0);
    const int other = ::open(drive.Temp().DriveFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_LE(0, other);
    ASSERT_EQ(0, ::flock(other, LOCK_EX));
    const WriteOutcome outcome = msdossys::ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    EXPECT_EQ("", testsupport::FailureOf(msdossys::FinishInterruptedWrite(drive.Files(), 'C')));
    ::close(other);
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.error().replaced);
    EXPECT_NE(std::string::npos, outcome.reason().find("another program is writing to C:\\ (")) << outcome.reason();
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.$$$", "MSDOS.SYS"}), drive.RootNames());
    // Once the other program is done, the leftover goes and writes land.
    EXPECT_EQ("", testsupport::FailureOf(msdossys::FinishInterruptedWrite(drive.Files(), 'C')));
    EXPECT_TRUE(msdossys::ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok());
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

// The lock is counted within one program: a write inside a held lock goes on.
TEST(SecondWriter, TheSameProgramTakesTheLockAgain) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    const auto lock = msdossys::LockForWriting(drive.Files(), 'C');
    ASSERT_TRUE(lock.ok()) << lock.reason();
    EXPECT_TRUE(msdossys::ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok());
}

// The working file taken away by someone else just before the rename: the
// write reports what it did (no rename), not what it finds afterwards.
TEST(WorkingFileTakenAway, IsNotToldAsTheNewSettings) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
        if (op != FileOp::Rename || path != "C:\\MSDOS.$$$") return false;
        drive.Temp().SetDosAttributes("MSDOS.$$$", 0);
        fs::remove(drive.Temp().Path("MSDOS.$$$"));
        return true;
    });
    const WriteOutcome outcome = msdossys::ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    drive.Files().SetFaultHook(nullptr);
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.error().replaced);
    EXPECT_EQ("C:\\MSDOS.SYS still holds its previous settings.",
              msdossys::LeftAfterFailure(outcome.error(), "C:\\MSDOS.SYS", "C:\\MSDOS.OLD"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
}

}  // namespace
