/*
 * Checks what the window writes to MSDOS.SYS, what it leaves in MSDOS.OLD, and what the user is
 * told when a step fails. The tests start a program run on a prepared drive, change a control,
 * press Apply or OK, and then compare the bytes and attributes on the drive. A successful write
 * moves the previous content to MSDOS.OLD, while a failed one must leave MSDOS.SYS as it was and
 * keep the change pending for another try. The later tests repeat writes on one run, because the
 * result of one write is the input of the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ProgramRun.h"
#include "support/OrdinaryUser.h"

namespace programtest {
namespace {

// Cuts the written file before its comment block, which begins with a line holding only a
// semicolon. Without that block the result is empty, so a comparison with the expected text fails.
std::string OptionsAndPaths(const std::string& sys) {
    // Lines 1 to 23: up to the empty line after [Paths].
    const std::size_t end = sys.find("\r\n\r\n;\r\n");
    // The 4 keeps both line ends in front of the semicolon: the one closing the last line and the
    // one forming the empty line.
    return end == std::string::npos ? std::string() : sys.substr(0, end + 4);
}

// Counts line ends rather than lines, so text after the last one is not counted: "a\r\nb" gives 1.
// The search moves on by 2, the length of a line end.
std::size_t LineCount(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

class Writing : public ::testing::Test {
protected:
    void StartWith(const std::string& sys) { ASSERT_TRUE(run.StartWith(sys)); }
    windows::frmTarvik& w() { return run.Window(); }
    ProgramRun run;
};

// The file has no [Options] section, so each of the sixteen values written is a default. The paths
// come from the file.
TEST_F(Writing, DefaultsAreWrittenInTheWritersOrder) {
    StartWith("[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n");
    // No control was touched, and WriteMsdosSys leaves the drive alone unless a change is marked,
    // so the mark is set by hand.
    run.Program().SetSettingsChanged(true);
    ASSERT_TRUE(w().WriteMsdosSys());
    EXPECT_EQ(
        "[Options]\r\nBootDelay=2\r\nBootGUI=1\r\nBootSafe=0\r\nBootWarn=1\r\nBootWin=1\r\nBootKeys=1\r\n"
        "BootMenu=0\r\nBootMulti=0\r\nBootMenuDelay=30\r\nBootMenuDefault=1\r\nDBLSpace=1\r\nDRVSpace=1\r\n"
        "DoubleBuffer=0\r\nLoadTop=1\r\nLogo=1\r\nNetwork=0\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n"
        "WinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n\r\n",
        OptionsAndPaths(run.FileBytes("C:\\MSDOS.SYS").value_or("")));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_EQ(0, run.Attributes("C:\\MSDOS.OLD"));
}

// The call still reports success, so a caller cannot tell from the result whether a file was
// written. The absent MSDOS.OLD shows that no replacement took place.
TEST_F(Writing, NothingIsTouchedWhileNothingChanged) {
    StartWith(TypicalMsdosSys());
    run.Program().SetSettingsChanged(false);
    EXPECT_TRUE(w().WriteMsdosSys());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.OLD"));
}

TEST_F(Writing, GreyedBoxesAreWrittenAsTwoAndThePreviousFileGoesToMsdosOld) {
    const std::string sys = "[Options]\r\nBootGUI=2\r\nAutoScan=1\r\n[Extra]\r\nKey=Value\r\n";
    StartWith(sys);
    // The click on another box only serves to enable Apply. BootGUI is not clicked, since that
    // would take it out of its greyed state.
    ASSERT_TRUE(w().chkBootSafe.UserClick());
    ASSERT_TRUE(w().cmdApply.UserClick());
    const std::string written = run.FileBytes("C:\\MSDOS.SYS").value_or("");
    EXPECT_NE(std::string::npos, written.find("\r\nBootGUI=2\r\n"));
    EXPECT_NE(std::string::npos, written.find("\r\nWinDir=\r\nWinBootDir=\r\nHostWinBootDrv=\r\n")) << "empty paths";
    EXPECT_EQ(sys, run.FileBytes("C:\\MSDOS.OLD"));
}

// Keys the window does not show survive every write, in their sections and
// order, whichever page was changed; a file without them keeps the fixed
// layout.
TEST_F(Writing, KeysTheWindowDoesNotShowAreKeptThroughTwoApplies) {
    struct Case {
        const char* name;
        std::string sys;
        std::string expected;  // lines 1 to the blank line before the comment block
    };
    // Four values differ from the defaults: BootMulti, BootMenuDelay, DoubleBuffer and Network.
    // Each case's input sets these four, so the same block is expected whatever order or section
    // layout the input had.
    const std::string options =
        "[Options]\r\nBootDelay=2\r\nBootGUI=1\r\nBootSafe=0\r\nBootWarn=1\r\nBootWin=1\r\nBootKeys=1\r\n"
        "BootMenu=0\r\nBootMulti=1\r\nBootMenuDelay=10\r\nBootMenuDefault=1\r\nDBLSpace=1\r\nDRVSpace=1\r\n"
        "DoubleBuffer=1\r\nLoadTop=1\r\nLogo=1\r\nNetwork=1\r\n";
    const std::string paths = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n";
    // The extra keys move behind the known ones of their section, and an extra section follows
    // [Paths]. In the second case the input has [Paths] first and a comment line; the output has
    // [Options] first and that comment is gone.
    const std::vector<Case> cases = {
        {"the sample drive", testsupport::SampleMsdosSys(),
         options + "AutoScan=1\r\nWinVer=4.00.0950\r\n\r\n" + paths + "\r\n"},
        {"a later release with an extra section",
         "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nUninstallDir=C:\\\r\nHostWinBootDrv=C\r\n"
         "\r\n[Options]\r\nAutoScan=0\r\nBootMulti=1\r\nBootMenuDelay=10\r\nNetwork=1\r\nDoubleBuffer=1\r\n"
         "WinVer=4.00.1111\r\n;a comment\r\n[Extra]\r\nKey=Value\r\n",
         options + "AutoScan=0\r\nWinVer=4.00.1111\r\n\r\n" + paths +
             "UninstallDir=C:\\\r\n\r\n[Extra]\r\nKey=Value\r\n\r\n"},
        {"no other keys", "[Options]\r\nBootMulti=1\r\nBootMenuDelay=10\r\nNetwork=1\r\nDoubleBuffer=1\r\n" + paths,
         options + "\r\n" + paths + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun fresh;
        ASSERT_TRUE(fresh.StartWith(c.sys));
        windows::frmTarvik& window = fresh.Window();
        // The two clicks take BootSafe from 0 to 1 and back to 0. The final file therefore matches
        // the expected text, and the second write has to read back what the first one produced.
        ASSERT_TRUE(window.chkBootSafe.UserClick());
        ASSERT_TRUE(window.cmdApply.UserClick());
        ASSERT_TRUE(window.chkBootSafe.UserClick());
        ASSERT_TRUE(window.cmdApply.UserClick());
        const std::string written = fresh.FileBytes("C:\\MSDOS.SYS").value_or("");
        EXPECT_EQ(c.expected, OptionsAndPaths(written));
        // The block adds 24 line ends after the part compared above. If the second write kept the
        // first one's block as well as adding its own, this count would be too high.
        EXPECT_EQ(LineCount(c.expected) + 24, LineCount(written)) << "the comment block follows as it is";
        std::string first = c.expected;
        // MSDOS.OLD holds the first write, made while BootSafe was 1. The 10 is the length of
        // "BootSafe=0", so just that text is exchanged.
        first.replace(first.find("BootSafe=0"), 10, "BootSafe=1");
        EXPECT_EQ(first, OptionsAndPaths(fresh.FileBytes("C:\\MSDOS.OLD").value_or("")));
    }
}

TEST_F(Writing, AfterTwoWritesMsdosOldHoldsTheFirstWrittenFile) {
    StartWith(TypicalMsdosSys());
    // A backup from before the run must not block the write or survive it: the first Apply already
    // replaces it with the typical file.
    run.PutFile("C:\\MSDOS.OLD", "an older generation\r\n");
    ASSERT_TRUE(w().chkBootSafe.UserClick());
    ASSERT_TRUE(w().cmdApply.UserClick());
    const auto first = run.FileBytes("C:\\MSDOS.SYS");
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.OLD"));
    ASSERT_TRUE(w().chkBootSafe.UserClick());
    ASSERT_TRUE(w().cmdApply.UserClick());
    EXPECT_EQ(first, run.FileBytes("C:\\MSDOS.OLD"));
    EXPECT_NE(first, run.FileBytes("C:\\MSDOS.SYS"));
}

// The spaces come in by three ways: a value read from the file, a path set in the program and a
// text set in the window. All are trimmed on the way out, so "  C:\WIN  " becomes "C:\WIN".
TEST_F(Writing, TextsAreWrittenTrimmed) {
    StartWith(MsdosSysWith({{"BootMenuDefault", "7 "}}));
    run.Program().SetWinDir("  C:\\WIN  ");
    w().txtBootDelay.SetText(" 5");
    ASSERT_TRUE(w().cmdApply.UserClick());
    const std::string written = run.FileBytes("C:\\MSDOS.SYS").value_or("");
    EXPECT_NE(std::string::npos, written.find("\r\nBootDelay=5\r\n"));
    EXPECT_NE(std::string::npos, written.find("\r\nBootMenuDefault=7\r\n"));
    EXPECT_NE(std::string::npos, written.find("\r\nWinDir=C:\\WIN\r\n"));
}

// A write that fails at any step leaves MSDOS.SYS as it was, tells the user
// which file and what failed, and lets the user try again.
class FailingWrite : public ::testing::TestWithParam<platform::FileOp> {};

TEST_P(FailingWrite, LeavesMsdosSysCompleteAndApplyEnabled) {
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    const platform::FileOp failing = GetParam();
    // The hook is set after the start, so loading works normally, and from here on the chosen
    // operation fails for any path. Each parameter thus stops the write at a different step.
    run.GetPlatform().Files().SetFaultHook([failing](platform::FileOp op, std::string_view) { return op == failing; });

    ASSERT_TRUE(w.cmdApply.UserClick());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_TRUE(w.cmdApply.Enabled());
    EXPECT_TRUE(run.Program().SettingsChanged());
    ASSERT_EQ(1u, run.Display().Boxes().size());
    EXPECT_EQ(tk::vbCritical, run.Display().Boxes()[0].code);
    const std::string& told = run.Display().Boxes()[0].text;
    // The message gives the DOS path and, in brackets, the host path it resolves to, so the
    // expected text is built from the drive folder of this run.
    const std::string onLinux = run.GetPlatform().Files().Resolve("C:\\MSDOS.SYS")->string();
    EXPECT_NE(std::string::npos, told.find("C:\\MSDOS.SYS (" + onLinux + ")")) << told;
    EXPECT_NE(std::string::npos, told.find(": Input/output error.")) << told;

    ASSERT_TRUE(w.tabTarvik.UserSelectTab(6));
    ASSERT_TRUE(w.optRestartComputer.UserClick());
    ASSERT_TRUE(w.cmdOK.UserClick());
    EXPECT_FALSE(run.Ended()) << "OK after a failed write keeps the window";
    EXPECT_TRUE(run.ExitRequests().empty());
    // Apply and OK each add one message, so a failed attempt is neither silent nor reported twice.
    EXPECT_EQ(2u, run.Display().Boxes().size());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));

    // With the fault gone, OK alone completes the write. The change made before both failures is
    // still pending, which the BootMenu=0 below confirms.
    run.GetPlatform().Files().SetFaultHook({});
    ASSERT_TRUE(w.cmdOK.UserClick());
    EXPECT_TRUE(run.Ended());
    EXPECT_NE(std::string::npos, run.FileBytes("C:\\MSDOS.SYS").value_or("").find("\r\nBootMenu=0\r\n"));
    EXPECT_EQ(std::vector<unsigned>{6}, run.ExitRequests());
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingWrite,
                         ::testing::Values(platform::FileOp::Create, platform::FileOp::Write, platform::FileOp::Flush,
                                           platform::FileOp::Close, platform::FileOp::SetAttributes,
                                           platform::FileOp::GetAttributes, platform::FileOp::Open,
                                           platform::FileOp::Rename));

// Covers a failure late in the write, when the old backup is being replaced. Both existing files
// must come through with their content, and MSDOS.OLD with its attributes too.
TEST(FailingWrite, AnMsdosOldThatCannotBeReplacedBlocksTheWriteSafely) {
    ProgramRun run;
    run.StoreNotFirstRun();
    run.PutMsdosSys(TypicalMsdosSys());
    run.PutFile("C:\\MSDOS.OLD", "kept\r\n", kSystemAttributes);
    ASSERT_TRUE(run.Start());
    auto& w = run.Window();
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    // Only a rename reported under this one path fails; other operations and other renames work,
    // so the steps before it really happen and have to be undone.
    run.GetPlatform().Files().SetFaultHook([](platform::FileOp op, std::string_view path) {
        return op == platform::FileOp::Rename && path == "C:\\MSDOS.$$O";
    });
    ASSERT_TRUE(w.cmdApply.UserClick());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ("kept\r\n", run.FileBytes("C:\\MSDOS.OLD"));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.OLD"));
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.$$$")) << "no working file is left behind";
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.$$O"));
    EXPECT_TRUE(w.cmdApply.Enabled());
    ASSERT_EQ(1u, run.Display().Boxes().size());
    const std::string& text = run.Display().Boxes()[0].text;
    EXPECT_NE(std::string::npos, text.find("C:\\MSDOS.OLD (")) << text;
    EXPECT_NE(std::string::npos, text.find("could not be replaced: Input/output error")) << text;
    EXPECT_NE(std::string::npos, text.find("C:\\MSDOS.SYS still holds its previous settings.")) << text;
}

// The owner of a read-only MSDOS.SYS saves as often as it likes: each write
// clears and sets the attributes again (run as an ordinary user too).
TEST(SecondSave, EveryApplyWritesAgain) {
    // Three clicks on the same box alternate between two contents, so the third write equals the
    // first and the second one ends up in MSDOS.OLD. The final comparison of the two rules out
    // that nothing changed at all.
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    const auto first = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    const auto second = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    // The message text is only evaluated when the check fails, so indexing the first box is valid
    // there.
    ASSERT_TRUE(run.Display().Boxes().empty()) << run.Display().Boxes()[0].text;
    EXPECT_EQ(first, run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(second, run.FileBytes("C:\\MSDOS.OLD"));
    EXPECT_NE(first, second);
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_EQ(0, run.Attributes("C:\\MSDOS.OLD"));
}

// Root writes into any folder; an ordinary user meets the folder's rights
// (this test runs in the ordinary-user run).
TEST(SecondSave, AReadOnlyDriveFolderIsToldWithThePathAndTheReason) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root may write into a read-only folder";
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    const std::string folder = run.GetPlatform().Files().Resolve("C:\\")->string();
    // Without the write right no new file can be created in the folder, while the files in it can
    // still be read. The write therefore stops at its working file, and the message names that
    // file rather than MSDOS.SYS.
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(1u, run.Display().Boxes().size());
    const std::string& told = run.Display().Boxes()[0].text;
    EXPECT_NE(std::string::npos, told.find("(" + folder + "/MSDOS.$$$): Permission denied.")) << told;
    EXPECT_NE(std::string::npos, told.find("C:\\MSDOS.SYS still holds its previous settings.")) << told;
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_TRUE(w.cmdApply.Enabled());
}

// A settings store that fails must not hold up the main work: OK still writes MSDOS.SYS and ends
// the program. The failures are gathered into one message instead of one for each value.
TEST(FailingStore, ASettingsWriteThatFailsIsToldOnceAndTheProgramGoesOn) {
    ProgramRun run({}, true);
    run.PutMsdosSys(TypicalMsdosSys());
    run.OpenWindowOnly();
    auto& w = run.Window();
    EXPECT_EQ("C", run.Program().BootDrive()) << "reads give their defaults";
    ASSERT_TRUE(w.chkBootSafe.UserClick());
    ASSERT_TRUE(w.cmdOK.UserClick());
    EXPECT_TRUE(run.Ended());
    ASSERT_EQ(1u, run.Display().Boxes().size()) << "four failed writes, one message";
    EXPECT_EQ(tk::vbCritical, run.Display().Boxes()[0].code);
    EXPECT_NE(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS")) << "the write went on";
}

}  // namespace
}  // namespace programtest
