// set: options changed as a person changes them on the window, then Apply.
#include <sys/stat.h>

#include "CliRun.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"

namespace clitest {
namespace {

// Checks the set subcommand by running it on a drive folder and comparing the new MSDOS.SYS, the
// MSDOS.OLD kept beside it, the status and the messages. Two tables drive the first half:
// assignments that are taken, with the lines they must write, and assignments that are refused,
// which must leave the drive untouched. The single tests after them cover dry runs, unknown keys,
// failures, and agreement with the real window driven through the same change. Lines are matched
// with the breaks on both sides, so a value cannot match as the start of a longer one.
bool HasLine(const std::string& file, const std::string& line) {
    return file.find("\r\n" + line + "\r\n") != std::string::npos;
}

// One accepted command line. The assignments are passed as they stand, so they may also hold an
// option such as --clamp.
struct TakenCase {
    const char* name;
    std::vector<std::string> assignments;
    std::vector<std::string> written;  // lines of the new MSDOS.SYS
    const char* note;                  // on standard error; "" for none
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

class SetTaken : public CliTest, public ::testing::WithParamInterface<TakenCase> {};

// The sample drive has network support, "1 - Normal" chosen and BootKeys=1.
TEST_P(SetTaken, IsWrittenAsTheWindowWritesIt) {
    const TakenCase& c = GetParam();
    PutMsdosSys(SampleMsdosSys());
    std::vector<std::string> words{"set"};
    words.insert(words.end(), c.assignments.begin(), c.assignments.end());
    const CliOutcome set = Cli(words);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    // A case without a note demands silence on standard error, so an unexpected warning fails it.
    if (*c.note) {
        EXPECT_NE(set.err.find(c.note), std::string::npos) << set.err;
    } else {
        EXPECT_EQ(set.err, "");
    }
    const std::string file = FileBytes("MSDOS.SYS").value_or("");
    for (const std::string& line : c.written) EXPECT_TRUE(HasLine(file, line)) << line << " in\n" << file;
    // The replaced file must survive byte for byte under the .OLD name.
    EXPECT_EQ(FileBytes("MSDOS.OLD"), SampleMsdosSys());
    EXPECT_EQ(Attributes("MSDOS.SYS"), kSystemAttributes);
}

// Assignments act from left to right, each on the state the one before left. With Network=0 the
// menu list is one entry shorter, so a chosen 5 becomes 4; going back to Network=1 turns 4 into 5.
// Delays past the range are held to its ends: 150 gives 99 and -5 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetTaken,
    ::testing::Values(
        TakenCase{"CheckBoxTicked", {"BootMenu=1"}, {"BootMenu=1", "Logo=1"}, ""},
        TakenCase{"CheckBoxCleared", {"Logo=0", "BootMulti=0"}, {"Logo=0", "BootMulti=0", "BootMenu=0"}, ""},
        TakenCase{"KeysWithoutRegardToCase", {"bootmenu=1"}, {"BootMenu=1"}, ""},
        TakenCase{"Delay", {"BootMenuDelay=5"}, {"BootMenuDelay=5", "BootDelay=2"}, ""},
        TakenCase{
            "DelayHeldToItsRange", {"--clamp", "BootDelay=150"}, {"BootDelay=99"}, "BootDelay=150 was held to 99"},
        TakenCase{"NegativeDelayHeldToZero", {"BootMenuDelay=-5", "--clamp"}, {"BootMenuDelay=0"}, "was held to 0"},
        TakenCase{"DisabledDelayMovedByItsArrows", {"BootKeys=0", "BootDelay=7"}, {"BootKeys=0", "BootDelay=7"}, ""},
        TakenCase{"MenuEntry", {"BootMenuDefault=6"}, {"BootMenuDefault=6", "Network=1"}, ""},
        TakenCase{
            "NetworkOffRenumbersTheEntry", {"BootMenuDefault=5", "Network=0"}, {"BootMenuDefault=4", "Network=0"}, ""},
        TakenCase{"NetworkOnRenumbersTheEntry",
                  {"Network=0", "BootMenuDefault=4", "Network=1"},
                  {"BootMenuDefault=5", "Network=1"},
                  ""}));

struct RefusedCase {
    const char* name;
    std::vector<std::string> assignments;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SetRefused : public CliTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SetRefused, WritesNothingAndSaysWhy) {
    const RefusedCase& c = GetParam();
    PutMsdosSys(SampleMsdosSys());
    // A valid assignment comes first, so the unchanged file below proves that one refusal holds
    // back the whole command, not just its own key.
    std::vector<std::string> words{"set", "BootMenu=1"};
    words.insert(words.end(), c.assignments.begin(), c.assignments.end());
    const CliOutcome set = Cli(words);
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find(c.reason), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("nothing was written"), std::string::npos) << set.err;
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
    EXPECT_FALSE(FileBytes("MSDOS.OLD"));
}

// Entries are judged against the list in force at that point: 8 is refused once Network=0 has
// shortened it. 1.5 lies within 0 to 30 but is no whole number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetRefused,
    ::testing::Values(
        RefusedCase{"UnknownKey", {"Foo=1"}, "the window has no option Foo; the options are BootDelay, BootWarn, "},
        RefusedCase{"PathKey", {"WinDir=D:\\WIN95"}, "WinDir is shown for information only and cannot be set"},
        RefusedCase{"GreyCheckBox", {"Logo=2"}, "Logo=2: a check box takes 0 (clear) or 1 (checked)"},
        RefusedCase{"WordForACheckBox", {"Logo=yes"}, "Logo=yes: a check box takes 0"},
        RefusedCase{"DelayNotANumber", {"BootDelay=abc"}, "BootDelay=abc: the field takes whole seconds, 0 to 99"},
        RefusedCase{"DelayFraction", {"BootMenuDelay=1.5"}, "the field takes whole seconds, 0 to 30"},
        RefusedCase{"MenuEntryPastTheList", {"BootMenuDefault=9"}, "has the entries\n    1 - Normal"},
        RefusedCase{"MenuEntryOfTheLongerList",
                    {"Network=0", "BootMenuDefault=8"},
                    "the Startup menu list without network support has the entries"},
        RefusedCase{"MenuEntryZero", {"BootMenuDefault=0"}, "BootMenuDefault=0: the Startup menu list"}));

using SetTest = CliTest;

TEST_F(SetTest, DryRunPrintsTheFileApplyWritesAndWritesNothing) {
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome dry = Cli({"set", "--dry-run", "BootMenu=1", "BootDelay=5"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
    EXPECT_FALSE(FileBytes("MSDOS.OLD"));
    ASSERT_EQ(Cli({"set", "BootMenu=1", "BootDelay=5"}).status, 0);
    // The two runs happen at different moments, so both texts go through WithoutUpdateTime before
    // they are compared.
    EXPECT_EQ(WithoutUpdateTime(dry.out), WithoutUpdateTime(FileBytes("MSDOS.SYS").value_or("")));
}

// The keys the window does not show stay, after the section's own keys,
// through one set after another.
TEST_F(SetTest, KeysTheWindowDoesNotShowAreKeptThroughTwoSets) {
    PutMsdosSys(
        "[Options]\r\nAutoScan=0\r\nBootMenu=1\r\nWinVer=4.00.1111\r\n[Paths]\r\nUninstallDir=C:\\\r\n"
        "WinDir=C:\\WINDOWS\r\n[Extra]\r\nKey=Value\r\n");
    ASSERT_EQ(Cli({"set", "Logo=0"}).status, 0);
    ASSERT_EQ(Cli({"set", "BootMenuDelay=5"}).status, 0);
    const std::string file = FileBytes("MSDOS.SYS").value_or("");
    // One long literal pins order as well as content: AutoScan and WinVer move behind Network, and
    // UninstallDir, first in its section before, now follows the three path keys. Logo=0 comes
    // from the first set and must outlive the second.
    EXPECT_NE(file.find("\r\nLogo=0\r\nNetwork=0\r\nAutoScan=0\r\nWinVer=4.00.1111\r\n\r\n[Paths]\r\n"
                        "WinDir=C:\\WINDOWS\r\nWinBootDir=\r\nHostWinBootDrv=\r\nUninstallDir=C:\\\r\n\r\n"
                        "[Extra]\r\nKey=Value\r\n\r\n;\r\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("\r\nBootMenuDelay=5\r\n"), std::string::npos) << file;
}

TEST_F(SetTest, TheValuesTheFileHoldsAlreadyWriteNothing) {
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome set = Cli({"set", "BootMenu=0", "Network=1"});
    EXPECT_EQ(set.status, 0);
    EXPECT_NE(set.err.find("nothing to write"), std::string::npos) << set.err;
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
    EXPECT_FALSE(FileBytes("MSDOS.OLD"));
}

// Unticking the Startup menu and OK on the window, and the same from a script.
TEST_F(SetTest, BootMenuOffWritesTheFileOfTheWindowsTypicalRoad) {
    // Each step is asserted, since the comparison means nothing unless the window really applied
    // the change and ended.
    programtest::ProgramRun window;
    ASSERT_TRUE(window.StartWith(programtest::TypicalMsdosSys()));
    ASSERT_TRUE(window.Window().tabTarvik.UserSelectTab(0));
    ASSERT_TRUE(window.Window().chkBootMenu.UserClick());
    ASSERT_TRUE(window.Window().cmdOK.UserClick());
    ASSERT_TRUE(window.Ended());

    PutMsdosSys(programtest::TypicalMsdosSys());
    const CliOutcome set = Cli({"set", "BootMenu=0"});
    ASSERT_EQ(set.status, 0) << set.err;
    // The fallbacks differ, "" and "?", so two absent files do not count as equal.
    EXPECT_EQ(WithoutUpdateTime(FileBytes("MSDOS.SYS").value_or("")),
              WithoutUpdateTime(window.FileBytes("C:\\MSDOS.SYS").value_or("?")));
    EXPECT_EQ(FileBytes("MSDOS.OLD"), window.FileBytes("C:\\MSDOS.OLD"));
    EXPECT_EQ(Attributes("MSDOS.SYS"), window.Attributes("C:\\MSDOS.SYS"));
}

// A script must not move the desktop window, nor end the first run.
TEST_F(SetTest, NothingOfTheWindowIsStored) {
    PutMsdosSys(SampleMsdosSys());
    // The boot drive is given on purpose, as a value that could end up stored; the profile save
    // then covers a run that does store something.
    ASSERT_EQ(Cli({"--boot-drive", "C", "set", "BootMenu=1"}).status, 0);
    ASSERT_EQ(Cli({"profile", "save", "One"}).status, 0);
    for (const char* key : {"Top", "Left", "Boot Drive", "Show Instant Help", "First Run"}) {
        EXPECT_EQ(StoredSetting(key), "<none>") << key;
    }
}

TEST_F(SetTest, ADriveWithoutMsdosSysIsRefused) {
    // No MSDOS.SYS was put on the drive, and set must not create one: it ends with 4, not with the
    // 1 of a refused value.
    const CliOutcome set = Cli({"set", "BootMenu=1"});
    EXPECT_EQ(set.status, 4);
    EXPECT_NE(set.err.find("not found on Drive C:"), std::string::npos) << set.err;
    EXPECT_FALSE(FileBytes("MSDOS.SYS"));
}

// Root writes anywhere; the ordinary user's run shows the failure.
TEST_F(SetTest, AWriteThatFailsIsToldAndLeavesTheFile) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root may write into a read-only folder";
    PutMsdosSys(SampleMsdosSys());
    // Mode 0555 takes away the right to create, rename or delete entries in the folder. It is
    // lifted straight after the run, before any check, so a failed check cannot leave the folder
    // read-only.
    ASSERT_EQ(chmod(temp.DriveFolder().c_str(), 0555), 0);
    const CliOutcome set = Cli({"set", "BootMenu=1"});
    chmod(temp.DriveFolder().c_str(), 0755);
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("Error!: The changes could not be written to C:\\MSDOS.SYS"), std::string::npos) << set.err;
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
}

}  // namespace
}  // namespace clitest
