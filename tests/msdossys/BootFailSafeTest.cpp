/*
 * Runs CleanUpBootFailSafe on temporary drives and compares the bytes, the attributes and the
 * root's file names with what they should be. The clean-up acts when MSDOS.SYS on the boot drive
 * has a BootSafe value in [Options]; it then takes out the lines that contain BootFailSafe and
 * writes the rest with CR LF ends. The table tests give each case its own TestDrive, so that no
 * case sees another's files, and a scripted display gathers the message boxes. Failures are forced
 * through a fault hook on the file calls, and the last test reads the replaced file back from the
 * drive's history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msdossys/BootFailSafe.h"
#include "msdossys/DriveStore.h"
#include "TestDrive.h"
#include "support/ScriptedDisplay.h"

namespace {

using msdossys::CleanUpBootFailSafe;
using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;
using platform::FileOp;

class BootFailSafeTest : public ::testing::Test {
protected:
    TestDrive drive;
    testsupport::ScriptedDisplay display;
};

TEST_F(BootFailSafeTest, LinesThatMentionBootFailSafeAreTakenOut) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // The name is matched in its exact case anywhere in a line, comments included, and its value
    // does not count: BootFailSafe=0 goes while bootfailsafe=1 stays. The file is rewritten even
    // when no line matches, so a last line Logo=1 without an end gains CR LF.
    const std::vector<Case> cases = {
        {"setting and comment",
         "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\r\n;BootFailSafe is set by Setup\r\nLogo=1\r\n\r\n"
         "[Paths]\r\nWinDir=C:\\WINDOWS\r\n",
         "[Options]\r\nBootSafe=0\r\nLogo=1\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n"},
        {"other spellings stay", "[Options]\r\nBootSafe=1\r\nbootfailsafe=1\r\nBOOTFAILSAFE=1\r\nBootFailSafe=0\r\n",
         "[Options]\r\nBootSafe=1\r\nbootfailsafe=1\r\nBOOTFAILSAFE=1\r\n"},
        {"anywhere in a line", "[Options]\r\nBootSafe=0\r\nXBootFailSafeX\r\n;x\r\n",
         "[Options]\r\nBootSafe=0\r\n;x\r\n"},
        {"Linux line ends", "[Options]\nBootSafe=0\nBootFailSafe=1\nLogo=1\n", "[Options]\r\nBootSafe=0\r\nLogo=1\r\n"},
        {"lone CR line ends", "[Options]\rBootSafe=0\rBootFailSafe=1\rLogo=1\r",
         "[Options]\r\nBootSafe=0\r\nLogo=1\r\n"},
        {"no end on the last line", "[Options]\r\nBootSafe=0\r\nLogo=1", "[Options]\r\nBootSafe=0\r\nLogo=1\r\n"},
        {"blank lines kept", "\r\n[Options]\r\n\r\nBootSafe=0\r\nBootFailSafe=1\r\n\r\n",
         "\r\n[Options]\r\n\r\nBootSafe=0\r\n\r\n"},
        {"ANSI bytes kept", "[Options]\r\nBootSafe=0\r\n;Fen\xEAtres\r\nBootFailSafe=1\r\n",
         "[Options]\r\nBootSafe=0\r\n;Fen\xEAtres\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrive fresh;
        fresh.Put("MSDOS.SYS", c.before, kSystemAttributes);
        CleanUpBootFailSafe(fresh.Platform(), display, "C");
        EXPECT_EQ(c.after, fresh.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, fresh.Attributes("MSDOS.SYS"));
        // MSDOS.SYS alone in the root shows that neither a working file nor a backup stays behind.
        EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), fresh.RootNames());
    }
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(BootFailSafeTest, WithoutABootSafeKeyOrADriveNothingIsTouched) {
    struct Case {
        const char* name;
        std::string file;
        std::string bootDrive;
    };
    // Each file holds a BootFailSafe line that would go if the clean-up went ahead. In the last
    // one that line ends in a bare LF, so even a rewrite that kept it would show as CR LF.
    const std::vector<Case> cases = {
        {"no BootSafe key", "[Options]\r\nBootFailSafe=1\r\nLogo=1\r\n", "C"},
        {"BootSafe only in another section", "[Paths]\r\nBootSafe=1\r\n[Options]\r\nBootFailSafe=1\r\n", "C"},
        {"BootSafe that reads as the default", "[Options]\r\nBootSafe=#\r\nBootFailSafe=1\r\n", "C"},
        {"no boot drive in this start", "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\r\n", ""},
        {"another drive", "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\n", "D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrive fresh;
        // Hidden alone is not what a rewritten file carries, so a rewrite with the system
        // attributes would be noticed too.
        fresh.Put("MSDOS.SYS", c.file, win::ATTR_HIDDEN);
        CleanUpBootFailSafe(fresh.Platform(), display, c.bootDrive);
        EXPECT_EQ(c.file, fresh.Bytes("MSDOS.SYS"));
        EXPECT_EQ(win::ATTR_HIDDEN, fresh.Attributes("MSDOS.SYS"));
        EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), fresh.RootNames());
    }
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(BootFailSafeTest, NoMsdosSysNothingIsMade) {
    CleanUpBootFailSafe(drive.Platform(), display, "C");
    EXPECT_TRUE(drive.RootNames().empty());
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(BootFailSafeTest, ALowerCaseDriveLetterNamesTheSameDrive) {
    drive.Put("MSDOS.SYS", "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\r\n", 0);
    CleanUpBootFailSafe(drive.Platform(), display, "c");
    EXPECT_EQ("[Options]\r\nBootSafe=0\r\n", drive.Bytes("MSDOS.SYS"));
}

TEST_F(BootFailSafeTest, AnMsdosBakInTheRootIsLeftAlone) {
    drive.Put("MSDOS.SYS", "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\r\n", kSystemAttributes);
    // Its own text and attributes tell whether the clean-up used this name for a backup of
    // MSDOS.SYS.
    drive.Put("MSDOS.BAK", "the user's own backup\r\n", win::ATTR_READONLY);
    CleanUpBootFailSafe(drive.Platform(), display, "C");
    EXPECT_EQ("[Options]\r\nBootSafe=0\r\n", drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ("the user's own backup\r\n", drive.Bytes("MSDOS.BAK"));
    EXPECT_EQ(win::ATTR_READONLY, drive.Attributes("MSDOS.BAK"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.BAK", "MSDOS.SYS"}), drive.RootNames());
}

TEST_F(BootFailSafeTest, AFailureLeavesMsdosSysCompleteAndTellsTheUser) {
    struct Case {
        const char* name;
        FileOp op;
        const char* path;
        int failFrom;  // the first call that fails, counted from 1
        const char* told;
    };
    // Reading fails only from the second matching call, so the first read of MSDOS.SYS succeeds
    // and the error strikes a later one. The other cases fail at their first matching call.
    const std::vector<Case> cases = {
        {"cannot be read", FileOp::Read, "C:\\MSDOS.SYS", 2, "could not be read: Input/output error"},
        {"working file cannot be written", FileOp::Write, "C:\\MSDOS.$$$", 1, "could not be written"},
        {"working file gets no attributes", FileOp::SetAttributes, "C:\\MSDOS.$$$", 1,
         "could not be made read-only, hidden and system"},
        {"rename refused", FileOp::Rename, "C:\\MSDOS.$$$", 1, "could not be replaced: Input/output error"},
    };
    const std::string file = "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\r\nLogo=1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrive fresh;
        testsupport::ScriptedDisplay person;
        fresh.Put("MSDOS.SYS", file, kSystemAttributes);
        int calls = 0;
        // The order of the conditions matters: calls goes up only for the case's own operation and
        // path. With failFrom 2, matching call 1 passes and call 2 and those after it fail, so
        // trying again does not help.
        fresh.Files().SetFaultHook(
            [&](FileOp op, std::string_view path) { return op == c.op && path == c.path && ++calls >= c.failFrom; });
        CleanUpBootFailSafe(fresh.Platform(), person, "C");
        // The hook refers to calls, which is destroyed before fresh, so it must not stay set.
        // Taking it off here also keeps forced errors out of the checks below.
        fresh.Files().SetFaultHook(nullptr);
        EXPECT_EQ(file, fresh.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, fresh.Attributes("MSDOS.SYS"));
        EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), fresh.RootNames());
        ASSERT_EQ(1u, person.Boxes().size());
        const auto& box = person.Boxes()[0];
        EXPECT_EQ(tk::vbCritical, box.code);
        EXPECT_EQ("Tarvik 95", box.title);
        // The box has to name the file twice: by its DOS path and, in brackets, by its path on the
        // host.
        EXPECT_NE(std::string::npos, box.text.find("C:\\MSDOS.SYS (" + fresh.Temp().Path("MSDOS.SYS").string() + ")"))
            << box.text;
        EXPECT_NE(std::string::npos, box.text.find(c.told)) << box.text;
    }
}

}  // namespace

namespace {

// The clean-up is a write like any other: the file it replaces is kept.
TEST_F(BootFailSafeTest, TheCleanedFileIsKeptInTheDrivesHistory) {
    const std::string original = "[Options]\r\nBootSafe=0\r\n";
    const std::string found = "[Options]\r\nBootSafe=0\r\nBootFailSafe=1\r\n";
    // An older record is planted first, so the clean-up has to add to the history and not replace
    // it: two entries are expected, with the newest last.
    testsupport::PutRecordFile(drive.Temp().ProgramFolder(), drive.Platform().Drives(), 'C', "MSDOS.BAK", original);
    drive.Put("MSDOS.SYS", found, kSystemAttributes);
    CleanUpBootFailSafe(drive.Platform(), display, "C");
    ASSERT_TRUE(display.Boxes().empty());
    const auto store = msdossys::DriveStore::Open(drive.Platform(), 'C');
    const auto entries = store->Entries();
    ASSERT_TRUE(entries.ok()) << entries.reason();
    ASSERT_EQ(2u, entries->size());
    EXPECT_EQ(found, store->Bytes(entries->back()).value());
    EXPECT_EQ("BootFailSafe clean-up at start", entries->back().cause);
}

}  // namespace
