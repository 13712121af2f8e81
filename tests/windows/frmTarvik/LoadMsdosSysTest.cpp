/*
 * Starts the program on prepared MSDOS.SYS contents and checks what the window's controls make of
 * them. LoadedFrom is the usual way in: it writes the file, starts the run and keeps it alive
 * while the test looks at the window. The tables of cases cover rounding, limits, missing options
 * and values that cannot be shown. Where a value is replaced by its default, the test also applies
 * the settings and searches the bytes written back, which shows that the file then agrees with the
 * window.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

// Starts a run whose MSDOS.SYS holds the options given.
struct LoadedFrom {
    // The settings and the file must be in place before Start, since the load reads them then. The
    // result is kept in started for the test to assert, because the ASSERT macros cannot be used
    // in a constructor.
    explicit LoadedFrom(const std::string& sys) {
        run.StoreNotFirstRun();
        run.PutMsdosSys(sys);
        started = run.Start();
    }
    windows::frmTarvik& w() { return run.Window(); }
    ProgramRun run;
    bool started = false;
};

struct CheckBoxCase {
    const char* value;
    // 0 is unticked, 1 ticked and 2 greyed.
    int shown;
};

// A half goes to the even neighbour: "0.5" gives 0, while "1.5" and "2.5" both give 2. Just above
// a half rounds up, so "0.51" gives 1. Blanks around the number and an exponent are accepted.
TEST(LoadMsdosSys, CheckBoxValuesRoundHalfToEven) {
    const CheckBoxCase cases[] = {{"0", 0},   {"1", 1},   {"2", 2},    {"1.5", 2}, {"0.5", 0},
                                  {"2.5", 2}, {" 1 ", 1}, {"-0.4", 0}, {"1e0", 1}, {"0.51", 1}};
    for (const CheckBoxCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Logo is set to 0 because its default is 1; a load that stopped at BootGUI would leave
        // the box ticked.
        LoadedFrom load(MsdosSysWith({{"BootGUI", c.value}, {"Logo", "0"}}));
        ASSERT_TRUE(load.started);
        EXPECT_EQ(c.shown, load.w().chkBootGUI.Value());
        EXPECT_EQ(0, load.w().chkLogo.Value()) << "the load went on past BootGUI";
        EXPECT_TRUE(load.run.Display().Boxes().empty());
    }
}

struct DelayCase {
    const char* key;
    const char* value;
    const char* text;
    // The value of the scroll bar beside the field, which is checked apart from the text.
    int spin;
};

// Text after the number is dropped, so "5x" gives 5, and a value that begins with no number gives
// 0. The upper limits are 99 for BootDelay and 30 for BootMenuDelay. A fraction stays in the text
// while the scroll bar stands at its upper limit: "1.5" shows as "1.5" with the bar at 99.
TEST(LoadMsdosSys, DelaysTakeTheNumberTheValueBeginsWithAndClamp) {
    const DelayCase cases[] = {
        {"BootDelay", "abc", "0", 0},    {"BootDelay", "150", "99", 99},        {"BootDelay", " 12 ", "12", 12},
        {"BootDelay", "-4", "0", 0},     {"BootDelay", "5x", "5", 5},           {"BootDelay", "0", "0", 0},
        {"BootDelay", "1.5", "1.5", 99}, {"BootDelay", "1e1", "10", 10},        {"BootDelay", "", "0", 0},
        {"BootMenuDelay", "-3", "0", 0}, {"BootMenuDelay", "45", "30", 30},     {"BootMenuDelay", "", "0", 0},
        {"BootMenuDelay", "7", "7", 7},  {"BootMenuDelay", "2.25", "2.25", 30}, {"BootMenuDelay", "99", "30", 30},
        {"BootDelay", "99", "99", 99},  // the text as laid out
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        LoadedFrom load(MsdosSysWith({{c.key, c.value}}));
        ASSERT_TRUE(load.started);
        const bool boot = std::string(c.key) == "BootDelay";
        EXPECT_EQ(c.text, (boot ? load.w().txtBootDelay : load.w().txtBootMenuDelay).Text());
        EXPECT_EQ(c.spin, (boot ? load.w().vscBootDelay : load.w().vscBootMenuDelay).Value());
    }
}

// The outcomes follow the order of text, not of numbers: "abc" sorts after "1" and stays, while
// "!2", ".5" and the empty value sort before it and become "1". There is no upper limit here, so
// "12" stays.
TEST(LoadMsdosSys, BootMenuDefaultBelowOneBecomesOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "1"},    {"0", "1"},     {"12", "12"}, {"-2", "1"}, {".5", "1"},
        {"10", "10"}, {"abc", "abc"}, {"1", "1"},   {"4", "4"},  {"!2", "1"},
    };
    for (const auto& [value, caption] : cases) {
        SCOPED_TRACE(value);
        LoadedFrom load(MsdosSysWith({{"BootMenuDefault", value}}));
        ASSERT_TRUE(load.started);
        EXPECT_EQ(caption, load.w().lblBootMenuDefault.Caption());
    }
}

// Shared by the tests for a file without options and for no file at all, which must leave the
// controls in the same state.
void ExpectDefaults(windows::frmTarvik& w) {
    EXPECT_EQ("2", w.txtBootDelay.Text());
    EXPECT_EQ(2, w.vscBootDelay.Value());
    EXPECT_EQ("30", w.txtBootMenuDelay.Text());
    EXPECT_EQ(30, w.vscBootMenuDelay.Value());
    EXPECT_EQ("1", w.lblBootMenuDefault.Caption());
    const std::pair<tk::CheckBox*, int> boxes[] = {
        {&w.chkBootWarn, 1}, {&w.chkBootSafe, 0},  {&w.chkBootWin, 1},  {&w.chkBootGUI, 1},  {&w.chkDoubleBuffer, 0},
        {&w.chkBootKeys, 1}, {&w.chkDBLSpace, 1},  {&w.chkBootMenu, 0}, {&w.chkDRVSpace, 1}, {&w.chkLoadTop, 1},
        {&w.chkLogo, 1},     {&w.chkBootMulti, 0}, {&w.chkNetwork, 0},
    };
    for (const auto& [box, value] : boxes) EXPECT_EQ(value, box->Value()) << box->Name();
    EXPECT_EQ(7, w.cmbBootMenuOption.ListCount());
    EXPECT_EQ("1 - Normal", w.cmbBootMenuOption.Text());
}

TEST(LoadMsdosSys, AFileWithoutOptionsShowsTheDefaults) {
    // The second file exists but has no bytes. It loads without options or paths, so the three
    // path values come out empty.
    for (const char* sys : {"[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WIN\r\nHostWinBootDrv=H\r\n", ""}) {
        SCOPED_TRACE(sys);
        LoadedFrom load(sys);
        ASSERT_TRUE(load.started);
        ExpectDefaults(load.w());
        const bool paths = *sys != '\0';
        EXPECT_EQ(paths ? "C:\\WINDOWS" : "", load.run.Program().WinDir());
        EXPECT_EQ(paths ? "C:\\WIN" : "", load.w().lblWinBootDir.Caption());
        EXPECT_EQ(paths ? "H" : "", load.w().lblHostWinBootDrv.Caption());
    }
}

// What the user is told then: mainwindow_UnusableMsdosSys_test.cpp.
TEST(LoadMsdosSys, AMissingFileShowsTheDefaults) {
    ProgramRun run;
    run.StoreNotFirstRun();
    ASSERT_TRUE(run.Start());
    ExpectDefaults(run.Window());
    EXPECT_EQ("", run.Program().WinDir());
    // The values are the same as for an empty file, but a missing one also brings up a message.
    EXPECT_EQ(1u, run.Display().Boxes().size());
}

TEST(LoadMsdosSys, ALongValueComesBackCutTo254Characters) {
    // 3 + 297 = 300 characters, well over the 254 that come back.
    const std::string longPath = "C:\\" + std::string(297, 'W');
    LoadedFrom load("[Paths]\r\nWinDir=" + longPath + "\r\n");
    ASSERT_TRUE(load.started);
    EXPECT_EQ(longPath.substr(0, 254), load.run.Program().WinDir());
    EXPECT_EQ(longPath.substr(0, 254), load.w().lblWinDir.Caption());
}

TEST(LoadMsdosSys, BootKeysOffDisablesTheBootDelayField) {
    LoadedFrom load(MsdosSysWith({{"BootKeys", "0"}}));
    ASSERT_TRUE(load.started);
    EXPECT_FALSE(load.w().lblBootDelay.Enabled());
    EXPECT_FALSE(load.w().txtBootDelay.Enabled());
    // Only 0 turns the field off; 2 loads as greyed and leaves it enabled.
    LoadedFrom greyed(MsdosSysWith({{"BootKeys", "2"}}));
    EXPECT_TRUE(greyed.w().txtBootDelay.Enabled()) << "greyed counts as set";
}

// Apply stays disabled until an option changes, so a box on the front page is clicked first. That
// flips BootSafe in the written file, so callers leave that key out of their checks. If there is
// no file the result is empty, and each ExpectLine after it fails.
std::string WrittenMsdosSys(ProgramRun& run) {
    auto& w = run.Window();
    EXPECT_TRUE(w.chkBootSafe.UserClick());
    EXPECT_TRUE(w.cmdApply.UserClick());
    return run.FileBytes("C:\\MSDOS.SYS").value_or("");
}

// The line breaks on both sides make this a match of a whole line: "Logo=1" is not found in
// "Logo=10". The very first line of a file cannot match, as nothing precedes it.
void ExpectLine(const std::string& written, const std::string& line) {
    EXPECT_NE(std::string::npos, written.find("\r\n" + line + "\r\n")) << line;
}

// The window must open: a value it cannot show is shown as the key's default,
// every other key is read, the user is told, and an Apply writes what the
// window shows.
class UnshownCheckBoxValue : public ::testing::TestWithParam<const char*> {};

// Puts the unusable value among other keys, nearly all set to something other than their defaults,
// so a key that was skipped shows up as its default.
TEST_P(UnshownCheckBoxValue, ShowsTheDefaultReadsTheOtherKeysAndTellsTheUser) {
    LoadedFrom load(MsdosSysWith({{"BootDelay", "5"},
                                  {"BootWarn", "0"},
                                  {"BootGUI", GetParam()},
                                  {"Logo", "1"},
                                  {"BootMulti", "1"},
                                  {"BootMenuDefault", "3"},
                                  {"BootMenuDelay", "12"},
                                  {"BootKeys", "0"}}));
    ASSERT_TRUE(load.started);
    auto& w = load.w();
    EXPECT_FALSE(load.run.Ended());
    EXPECT_EQ("5", w.txtBootDelay.Text());
    EXPECT_EQ(0, w.chkBootWarn.Value());
    EXPECT_EQ(1, w.chkBootGUI.Value()) << "the key's default";
    EXPECT_EQ(1, w.chkLogo.Value()) << "later keys are read";
    EXPECT_EQ(1, w.chkBootMulti.Value());
    EXPECT_EQ(0, w.chkBootKeys.Value());
    EXPECT_EQ("12", w.txtBootMenuDelay.Text());
    EXPECT_EQ("3", w.lblBootMenuDefault.Caption());
    // BootKeys=0 disables this field, a step that depends on the loaded check boxes.
    EXPECT_FALSE(w.txtBootDelay.Enabled()) << "the boot-delay enabling ran";
    EXPECT_EQ("C:\\WINDOWS", w.lblWinDir.Caption());
    EXPECT_EQ("3 - Safe mode", w.cmbBootMenuOption.Text());
    ASSERT_EQ(1u, load.run.Display().Boxes().size());
    const auto& box = load.run.Display().Boxes()[0];
    EXPECT_EQ(tk::vbExclamation, box.code);
    EXPECT_EQ(
        "This key in C:\\MSDOS.SYS holds a value that cannot be shown, so its default is shown instead:\r\n"
        "\r\n\"BootGUI\" holds \"" +
            std::string(GetParam()) + "\" (default \"1\")",
        box.text);
    // Showing a default in place of the value does not count as a change by the user.
    EXPECT_FALSE(w.cmdApply.Enabled());

    const std::string written = WrittenMsdosSys(load.run);
    // BootGUI=1 shows that Apply writes the default over the value that could not be shown.
    for (const char* line : {"BootGUI=1", "BootKeys=0", "Logo=1", "BootMulti=1", "BootMenuDelay=12", "BootWarn=0",
                             "BootMenuDefault=3", "WinDir=C:\\WINDOWS"})
        ExpectLine(written, line);
}

// "", "abc" and "1x" are not numbers as a whole; unlike a delay, a check box does not take the
// leading digit. "3", "7" and "-1" lie outside 0 to 2, and "2.6" rounds to 3.
INSTANTIATE_TEST_SUITE_P(Values, UnshownCheckBoxValue, ::testing::Values("", "abc", "3", "7", "-1", "2.6", "1x"));

// Several bad values share one box, with plural wording and one line for each key. Network holds a
// usable value, so it is shown as read and not listed.
TEST(LoadMsdosSys, EveryValueThatCannotBeShownIsToldInOneMessage) {
    LoadedFrom load(MsdosSysWith({{"BootWarn", "x"}, {"BootGUI", ""}, {"Logo", "9"}, {"Network", "1"}}));
    ASSERT_TRUE(load.started);
    auto& w = load.w();
    EXPECT_EQ(1, w.chkBootWarn.Value());
    EXPECT_EQ(1, w.chkBootGUI.Value());
    EXPECT_EQ(1, w.chkLogo.Value());
    EXPECT_EQ(1, w.chkNetwork.Value());
    ASSERT_EQ(1u, load.run.Display().Boxes().size());
    EXPECT_EQ(
        "These keys in C:\\MSDOS.SYS hold values that cannot be shown, so their defaults are shown instead:\r\n"
        "\r\n\"BootWarn\" holds \"x\" (default \"1\")"
        "\r\n\"BootGUI\" holds \"\" (default \"1\")"
        "\r\n\"Logo\" holds \"9\" (default \"1\")",
        load.run.Display().Boxes()[0].text);
    const std::string written = WrittenMsdosSys(load.run);
    for (const char* line : {"BootWarn=1", "BootGUI=1", "Logo=1", "Network=1", "BootMenuDelay=30"})
        ExpectLine(written, line);
}

}  // namespace
}  // namespace programtest
