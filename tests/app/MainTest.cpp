/*
 * Runs the program on a drive C holding a given MSDOS.SYS and checks how the main window opens and
 * what OK leaves behind: the written file, the copy it replaced, the stored values and the exit
 * request. Each test makes its own ProgramRun, so nothing carries over from one to the next. The
 * file has to be in place and the start done before the window is used. After that the tests act
 * through the controls' User calls, which return false when a control cannot be used at that
 * moment.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

// "a\r\nb\r\n" gives "a" and "b", with start ending at 6, the size. For "a\r\nb" start stops at 3
// of 4, so the check fails and "b" is left out of the result.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
    return lines;
}

// The road of a change: untick the Startup menu, choose a restart, OK.
class TypicalRoad : public ::testing::TestWithParam<bool> {};

TEST_P(TypicalRoad, WritesTheFileStoresTheWindowAndRestarts) {
    const bool force = GetParam();
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_FALSE(w.IsModal());
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_EQ(1, w.chkBootMenu.Value());

    ASSERT_TRUE(w.chkBootMenu.UserClick());
    EXPECT_TRUE(w.cmdApply.Enabled());
    EXPECT_FALSE(w.optRestartComputer.UserClick()) << "the Restart page is not in front yet";
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(6));
    ASSERT_TRUE(w.optRestartComputer.UserClick());
    // The box is expected to be ticked by now without a click, so the forced case does nothing
    // here and the other case needs exactly one click.
    EXPECT_EQ(1, w.chkForceTasks.Value());
    if (!force) {
        ASSERT_TRUE(w.chkForceTasks.UserClick());
    }
    ASSERT_TRUE(w.cmdOK.UserClick());

    EXPECT_TRUE(run.Ended());
    const auto sys = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(sys);
    const auto lines = Lines(*sys);
    // This must stop the test on a shorter file, because the indexes below would read past the end
    // of the vector. They count from 0, so lines[24] is the 25th line.
    ASSERT_EQ(47u, lines.size());
    EXPECT_EQ("[Options]", lines[0]);
    EXPECT_EQ("BootMenu=0", lines[7]);
    EXPECT_EQ("BootMulti=1", lines[8]);
    EXPECT_EQ("Network=1", lines[16]);
    EXPECT_EQ("WinDir=C:\\WINDOWS", lines[19]);
    EXPECT_EQ(";Last updated by Tarvik 95 Version 2.0.1 on 07-04-1996 at 14:05:09", lines[24]);
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.OLD"));
    EXPECT_EQ(0, run.Attributes("C:\\MSDOS.OLD"));

    EXPECT_NE("<none>", run.Stored("Top"));
    EXPECT_NE("<none>", run.Stored("Left"));
    EXPECT_EQ("C", run.Stored("Boot Drive"));
    EXPECT_EQ("1", run.Stored("Show Instant Help"));
    // The force box alone makes the difference between 6 and 2. Comparing entire vectors also
    // proves that exactly one request was made.
    EXPECT_EQ(std::vector<unsigned>{force ? 6u : 2u}, run.ExitRequests());
    EXPECT_TRUE(run.Display().Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(ForceBox, TypicalRoad, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Forced" : "NotForced"; });

TEST(Main, SetsTheSharedTextsAndOpensWithApplyOffAfterTheLoadMarkedChanges) {
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    EXPECT_EQ("2.0.1", run.Program().AppVersion());
    EXPECT_EQ("\"", run.Program().Quote);
    EXPECT_TRUE(run.Program().SettingsChanged()) << "the load marked changes";
    // The changed flag is set while Apply is off, so the button's state cannot be deduced from the
    // flag and both are checked.
    EXPECT_FALSE(run.Window().cmdApply.Enabled());
    EXPECT_EQ("MSDOS.SYS - Tarvik 95", run.Window().Caption()) << "the list already showed C: no change of drive";
    EXPECT_EQ(tk::Picture{"tarvik95"}, run.Window().Icon());
    EXPECT_EQ(run.Window().Icon(), run.Window().imgTarvik.GetPicture());
    EXPECT_FALSE(run.Ended());
}

TEST(Main, AStartThatIsNotAFirstRunLeavesBootFailSafeLinesAlone) {
    ProgramRun run;
    run.StoreNotFirstRun();
    const std::string sys = MsdosSysWith({{"BootSafe", "0"}, {"BootFailSafe", "1"}});
    run.PutMsdosSys(sys);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(sys, run.FileBytes("C:\\MSDOS.SYS"));
}

}  // namespace
}  // namespace programtest
