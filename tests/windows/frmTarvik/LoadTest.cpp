/*
 * Checks the state in which the main window opens: its place on the screen, its boot drive, its
 * pages and which controls are enabled. The first tests prepare stored settings, drives and files
 * before starting a run, because the load reads them only once the program starts. One of them
 * leaves behind the working files of an interrupted write and checks that these are dealt with
 * before MSDOS.SYS is read. The tests on LoadedWindow begin with a window that is already open and
 * act on it as a user would, by choosing tabs and clicking.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

struct StoredSettings {
    const char* name;
    // Names and values put into the program's settings before it starts; names left out count as
    // never stored.
    std::vector<std::pair<std::string, std::string>> stored;
    tk::Twips left, top;  // where the window opens
    const char* bootDrive;
    // The value of the switch after the load: 0 off, 1 on, 2 greyed.
    int showInstantHelp;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StoredSettings& c, std::ostream* os) { *os << c.name; }

// Screen 12000 x 9000, window 5490 x 6030: centred at 3255, 1485.
const StoredSettings kStored[] = {
    {"NothingStored", {}, 3255, 1485, "C", 1},
    {"TopZeroLeft500", {{"Top", "0"}, {"Left", "500"}}, 500, 0, "C", 1},
    {"BothNegative", {{"Top", "-10"}, {"Left", "-20"}}, 3255, 1485, "C", 1},
    {"FractionalPlace", {{"Top", "1234.5"}, {"Left", "99.25"}}, 99.25f, 1234.5f, "C", 1},
    {"PlaceNotANumber", {{"Top", "high"}, {"Left", "12px"}}, 3255, 1485, "C", 1},
    {"OneNotANumber", {{"Top", "700"}, {"Left", "left"}}, 0, 700, "C", 1},
    {"StoredDriveD", {{"Boot Drive", "D"}}, 3255, 1485, "D", 1},
    {"LowerCaseDrive", {{"Boot Drive", "d"}}, 3255, 1485, "D", 1},
    {"DriveNotInTheMap", {{"Boot Drive", "Q"}}, 3255, 1485, "C", 1},
    {"DriveNotALetter", {{"Boot Drive", "1"}}, 3255, 1485, "C", 1},
    {"DriveEmpty", {{"Boot Drive", ""}}, 3255, 1485, "C", 1},
    {"HelpNotANumber", {{"Show Instant Help", "yes"}}, 3255, 1485, "C", 1},
    {"HelpOutOfRange", {{"Show Instant Help", "7"}}, 3255, 1485, "C", 1},
    // Without the help panel the window is 2265 twips shorter, centred so.
    {"HelpOff", {{"Show Instant Help", "0"}}, 3255, 2617.5f, "C", 0},
    {"HelpGrey", {{"Show Instant Help", "2"}}, 3255, 1485, "C", 2},
};

// Centring is half of what is left over: (12000 - 5490) / 2 = 3255 across and (9000 - 6030) / 2 =
// 1485 down. With the help off the height is 3765, which gives (9000 - 3765) / 2 = 2617.5.
class WindowLoad : public ::testing::TestWithParam<StoredSettings> {};

// A place that is negative, or not a number, in both directions gives a centred window. If only
// one of the two is not a number it counts as 0 and the other is kept, as OneNotANumber shows with
// 0, 700.
TEST_P(WindowLoad, OpensWhereTheStoredSettingsSay) {
    const StoredSettings& c = GetParam();
    ProgramRun run({'D'});
    run.StoreNotFirstRun();
    run.PutMsdosSys(TypicalMsdosSys());
    // The file on D: has a delay of 7 while the one on C: shows as 2, so the delay tells which
    // drive's file was read.
    run.PutMsdosSys(MsdosSysWith({{"BootDelay", "7"}}), 'D');
    for (const auto& [key, value] : c.stored) run.Store(key, value);
    ASSERT_TRUE(run.Start());
    auto& w = run.Window();
    EXPECT_EQ(c.left, w.Left());
    EXPECT_EQ(c.top, w.Top());
    EXPECT_EQ(c.bootDrive, run.Program().BootDrive());
    // The drive list gives its letters in lower case and the program keeps its own in upper case,
    // so the expected letter is lowered first.
    EXPECT_EQ(std::string(1, static_cast<char>(std::tolower(c.bootDrive[0]))), w.drvBootDrive.Drive().substr(0, 1));
    EXPECT_EQ(c.showInstantHelp, w.chkShowInstantHelp.Value());
    EXPECT_EQ(std::string(c.bootDrive) == "D" ? "7" : "2", w.txtBootDelay.Text()) << "the boot drive's file";
    EXPECT_TRUE(run.Display().Boxes().empty());
}

// The case names hold only letters because they become part of the test names, where blanks and
// punctuation are not allowed.
INSTANTIATE_TEST_SUITE_P(Table, WindowLoad, ::testing::ValuesIn(kStored),
                         [](const auto& info) { return std::string(info.param.name); });

// Without C: in the drive map, a stored drive that is missing (or none
// stored) leaves the drive the list shows as the boot drive: its file is
// shown and written.
TEST(BootDriveNotInTheMap, IsTheDriveTheListShows) {
    // A null drive stands for a setting that was never stored, which differs from one that names a
    // missing drive.
    const std::pair<const char*, const char*> stored[] = {{"nothing stored", nullptr}, {"C", "C"}, {"Q", "Q"}};
    for (const auto& [name, drive] : stored) {
        SCOPED_TRACE(name);
        // Leaves C: out of the map, so the usual fallback to it is not available and D: is the
        // only choice.
        ProgramRun run(ProgramRun::OnlyDrives{{'D'}});
        run.StoreNotFirstRun();
        if (drive != nullptr) run.Store("Boot Drive", drive);
        run.PutMsdosSys("[Options]\r\nBootDelay=7\r\n[Paths]\r\nWinDir=D:\\WIN\r\n", 'D');
        ASSERT_TRUE(run.Start());
        auto& w = run.Window();
        EXPECT_EQ("D", run.Program().BootDrive());
        EXPECT_EQ('d', w.drvBootDrive.Drive()[0]);
        EXPECT_EQ("7", w.txtBootDelay.Text());
        EXPECT_EQ("D:\\WIN", run.Program().WinDir());
        EXPECT_TRUE(run.Display().Boxes().empty());

        // Changes an option so that Apply is enabled, then makes sure the write goes to the same
        // drive as the read.
        ASSERT_TRUE(w.chkBootSafe.UserClick());
        ASSERT_TRUE(w.cmdApply.UserClick());
        // The text is read only if the check fails, and then there is at least one box to read it
        // from.
        EXPECT_TRUE(run.Display().Boxes().empty()) << run.Display().Boxes()[0].text;
        const std::string written = run.FileBytes("D:\\MSDOS.SYS").value_or("");
        EXPECT_NE(std::string::npos, written.find("\r\nBootSafe=1\r\n"));
        EXPECT_NE(std::string::npos, written.find("\r\nWinDir=D:\\WIN\r\n"));
        EXPECT_FALSE(w.cmdApply.Enabled());
    }
}

// What a killed write left is put right before the window reads MSDOS.SYS:
// with MSDOS.SYS whole the working files go (a link as a link); with it
// missing, a complete new file takes its place and is what the window shows.
TEST(InterruptedWrite, IsPutRightBeforeTheWindowReadsMsdosSys) {
    {
        // Here MSDOS.SYS is whole, so both working files are leftovers and have to go.
        ProgramRun run;
        run.StoreNotFirstRun();
        run.PutMsdosSys(TypicalMsdosSys());
        run.PutFile("C:\\IO.SYS", "the system", kSystemAttributes);
        run.PutFile("C:\\MSDOS.$$O", "half a copy");
        // Made directly in the host folder that stands for C:. It points at IO.SYS, so a clean-up
        // that followed the link would damage that file, which is why its bytes are compared
        // below.
        std::filesystem::create_symlink("IO.SYS", *run.GetPlatform().Files().Resolve("C:\\") / "MSDOS.$$$");
        ASSERT_TRUE(run.Start());
        EXPECT_TRUE(run.Display().Boxes().empty());
        EXPECT_EQ("the system", run.FileBytes("C:\\IO.SYS"));
        EXPECT_FALSE(run.GetPlatform().Files().Exists("C:\\MSDOS.$$O"));
        // is_symlink looks at the link itself and not at its target, so false here means the link
        // has gone.
        EXPECT_FALSE(std::filesystem::is_symlink(*run.GetPlatform().Files().Resolve("C:\\MSDOS.$$$")));
    }
    {
        // Here MSDOS.SYS is missing, and the finished new file is the only copy of the settings.
        ProgramRun run;
        run.StoreNotFirstRun();
        run.PutFile("C:\\MSDOS.$$$", "[Options]\r\nBootDelay=7\r\n", kSystemAttributes);
        ASSERT_TRUE(run.Start());
        EXPECT_TRUE(run.Display().Boxes().empty()) << run.Display().Boxes()[0].text;
        EXPECT_EQ("7", run.Window().txtBootDelay.Text());
        // The bytes and the attributes both carry over, and the working name is gone afterwards.
        EXPECT_EQ("[Options]\r\nBootDelay=7\r\n", run.FileBytes("C:\\MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
        EXPECT_FALSE(run.GetPlatform().Files().Exists("C:\\MSDOS.$$$"));
    }
}

using LoadedWindow = StartedProgram;

TEST_F(LoadedWindow, OpensOnTheBootPageAsLaidOut) {
    EXPECT_EQ(5490, w().Width());
    EXPECT_EQ(6030, w().Height());
    EXPECT_EQ(0, w().tabTarvik.SelectedIndex());
    EXPECT_EQ(7u, w().tabTarvik.Tabs().size());
    EXPECT_TRUE(w().fraTab(0).Enabled());
    // Only the page in front is enabled, which keeps the controls of the others out of reach.
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(w().fraTab(i).Enabled()) << i;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(i, w().fraTab(i).Index());
    // Front first: the Boot page, then the help panel, then the tab strip.
    const auto& stack = w().Children();
    // The three entries are indexed below, so a shorter list must end the test here.
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(&w().fraTab(0), stack[0]);
    EXPECT_EQ(&w().fraInstantHelp, stack[1]);
    EXPECT_EQ(&w().tabTarvik, stack[2]);
    EXPECT_TRUE(w().fraInstantHelp.Visible());
    EXPECT_TRUE(w().optDoNotRestart.Value());
    // Forcing tasks to close is not on offer while the chosen way to exit is not to restart.
    EXPECT_FALSE(w().chkForceTasks.Enabled());
    EXPECT_FALSE(w().cmdDeleteProfile.Enabled());
    EXPECT_FALSE(w().cmdDisplayProfile.Enabled());
    EXPECT_TRUE(w().cmdLoadProfile.IsDefault());
    EXPECT_FALSE(w().lblBootMenuDefault.Visible());
    EXPECT_EQ(3, w().txtBootDelay.MaxLength());
    EXPECT_EQ(3, w().txtBootMenuDelay.MaxLength());
    EXPECT_EQ(tk::kYellow, w().lblWarning.ForeColor());
    EXPECT_EQ(tk::kRed, w().lblWarning.BackColor());
    EXPECT_TRUE(w().GetFont().bold);
    EXPECT_FALSE(w().chkBootMenu.GetFont().bold);
    // The doubled ampersand shows as one, and the single one marks R as the access key.
    EXPECT_EQ("Shut Down && &Restart The Computer", w().optRestartComputer.Caption());
}

TEST_F(LoadedWindow, EachTabShowsItsPageAndDisablesTheOthers) {
    // Visits every page and starts with one other than 0, the page already in front. Page 6 comes
    // twice, first from page 0 as opened and later from page 0 as chosen again.
    for (int tab : {6, 1, 2, 3, 4, 5, 0, 6}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(tab));
        EXPECT_EQ(&w().fraTab(tab), w().Children().front());
        for (int i = 0; i < 7; ++i) EXPECT_EQ(i == tab, w().fraTab(i).Enabled()) << i;
    }
    EXPECT_FALSE(w().cmdApply.Enabled()) << "choosing a tab changes no option";
}

TEST_F(LoadedWindow, TheConfigurationPageShowsThePaths) {
    // Changed after the load, so the label can show the new folder only if choosing the page fills
    // it again. The other two paths keep what the file gave.
    run.Program().SetWinDir("D:\\WIN");
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    EXPECT_EQ("D:\\WIN", w().lblWinDir.Caption());
    EXPECT_EQ("C:\\WINDOWS", w().lblWinBootDir.Caption());
    EXPECT_EQ("C", w().lblHostWinBootDrv.Caption());
}

// A refused click returns false and changes nothing. chkBootGUI lies on page 1, while chkBootSafe
// lies on page 0, which is in front.
TEST_F(LoadedWindow, ControlsOnPagesBehindTheFrontOneCannotBeReached) {
    EXPECT_FALSE(w().chkBootGUI.UserClick());
    EXPECT_FALSE(w().cmdApply.Enabled());
    EXPECT_TRUE(w().chkBootSafe.UserClick());
}

TEST_F(LoadedWindow, EveryOptionCheckBoxEnablesApply) {
    struct Box {
        // The page that has to be in front before the box can be clicked.
        int page;
        tk::CheckBox* box;
    };
    const Box boxes[] = {{0, &w().chkBootMenu}, {0, &w().chkBootMulti},    {0, &w().chkBootSafe}, {0, &w().chkBootKeys},
                         {1, &w().chkBootGUI},  {1, &w().chkBootWin},      {2, &w().chkLoadTop},  {2, &w().chkLogo},
                         {3, &w().chkNetwork},  {3, &w().chkDoubleBuffer}, {3, &w().chkDRVSpace}, {3, &w().chkDBLSpace},
                         {3, &w().chkBootWarn}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box->Name());
        // Both marks are cleared in each round; otherwise the first box would leave them set and
        // the rest would pass without doing anything.
        w().cmdApply.SetEnabled(false);
        run.Program().SetSettingsChanged(false);
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(b.page));
        ASSERT_TRUE(b.box->UserClick());
        EXPECT_TRUE(w().cmdApply.Enabled());
        EXPECT_TRUE(run.Program().SettingsChanged());
    }
}

TEST_F(LoadedWindow, ClearingBootKeysDisablesTheBootDelayButNotItsArrows) {
    ASSERT_TRUE(w().chkBootKeys.UserClick());
    EXPECT_EQ(0, w().chkBootKeys.Value());
    EXPECT_FALSE(w().lblBootDelay.Enabled());
    EXPECT_FALSE(w().txtBootDelay.Enabled());
    EXPECT_TRUE(w().vscBootDelay.Enabled());
    // The arrows still work while the field is disabled, and the text follows them from 2 to 3.
    ASSERT_TRUE(w().vscBootDelay.UserArrowUp());
    EXPECT_EQ("3", w().txtBootDelay.Text());
    ASSERT_TRUE(w().chkBootKeys.UserClick());
    EXPECT_TRUE(w().txtBootDelay.Enabled());
    EXPECT_TRUE(w().lblBootDelay.Enabled());
}

TEST_F(LoadedWindow, TheDriveListShowsEveryDriveOfTheMap) {
    const auto& drives = w().drvBootDrive.Drives();
    // The default map has two drives, C: and the Z: that stands for the host's root folder. Only
    // the first two characters of the C: entry are compared, as the rest of it is not fixed here.
    ASSERT_EQ(2u, drives.size());
    EXPECT_EQ("c:", drives[0].substr(0, 2));
    EXPECT_EQ("z: [/]", drives[1]);
}

}  // namespace
}  // namespace programtest
