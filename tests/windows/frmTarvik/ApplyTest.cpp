/*
 * Follows each way out of the main window and checks what it leaves behind: the bytes of MSDOS.SYS
 * and its backup MSDOS.OLD, the stored window settings, the exit requests made to Windows and the
 * messages shown. Whether Apply is enabled decides if OK writes, while the restart choice and the
 * force box together decide the request. A write comes before the request, and the program ends
 * even if the request is refused. Tests that need a special drive, mount or refusal build their
 * own run, because these have to be in place before Start.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

class Leaving : public StartedProgram {
protected:
    void ChangeAnOption() { ASSERT_TRUE(w().chkBootSafe.UserClick()); }
    // Maps the option numbers of the case tables to the buttons. The order of this array has to
    // match the numbering given at FlagCase.
    tk::OptionButton& Option(int i) {
        tk::OptionButton* options[] = {&w().optDoNotRestart, &w().optLogoffCurrentUser, &w().optShutdown,
                                       &w().optRestartComputer};
        return *options[i];
    }
    // Compares with the bytes the run started from, so any change to the file counts as written,
    // and so would a missing file.
    bool Written() { return run.FileBytes("C:\\MSDOS.SYS") != TypicalMsdosSys(); }
};

struct FlagCase {
    int option;  // 0 Do Not Restart, 1 Log Off, 2 Shut Down, 3 Restart
    bool force;
    // Empty means that no request may be made. That differs from a request of 0, which is what
    // logging off without force sends.
    std::optional<unsigned> request;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << "option " << c.option << (c.force ? " forced" : ""); }

class RestartFlags : public Leaving, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RestartFlags, OKAsksWindowsForTheChosenAction) {
    const FlagCase& c = GetParam();
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(6));
    // Option 0 is clicked too, but its click may report false, as nothing has to change when it is
    // already chosen.
    ASSERT_TRUE(Option(c.option).UserClick() || c.option == 0);
    // Choosing any option other than 0 ticks the force box by itself, so the cases without force
    // need a click to clear it.
    if (c.option != 0 && !c.force) {
        ASSERT_TRUE(w().chkForceTasks.UserClick());
    }
    EXPECT_FALSE(w().cmdApply.Enabled()) << "restart choices change no option";
    ASSERT_TRUE(w().cmdOK.UserClick());
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(c.request ? std::vector<unsigned>{*c.request} : std::vector<unsigned>{}, run.ExitRequests());
    EXPECT_FALSE(Written()) << "OK with Apply disabled writes nothing";
}

// Log off, shut down and restart ask for 0, 1 and 2, and force adds 4: a forced shutdown is 1 + 4
// = 5. Do Not Restart has no forced case because its force box is disabled.
INSTANTIATE_TEST_SUITE_P(Table, RestartFlags,
                         ::testing::Values(FlagCase{0, false, {}}, FlagCase{1, false, 0u}, FlagCase{1, true, 4u},
                                           FlagCase{2, false, 1u}, FlagCase{2, true, 5u}, FlagCase{3, false, 2u},
                                           FlagCase{3, true, 6u}));

TEST_F(Leaving, TheForceBoxFollowsTheRestartChoice) {
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(6));
    struct Step {
        int option;
        bool clearForce;
        bool enabled;
        int value;
    };
    // The steps run on one window, so each starts from the state the last one left. Do Not Restart
    // clears and disables the box, and choosing an action afterwards ticks it again. After step
    // three clears it by hand, choosing Restart ticks it once more: the user's clearing is not
    // remembered.
    const Step steps[] = {{2, false, true, 1}, {0, false, false, 0}, {1, true, true, 0},
                          {3, false, true, 1}, {0, false, false, 0}, {3, false, true, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(Option(s.option).Name());
        ASSERT_TRUE(Option(s.option).UserClick());
        if (s.clearForce) {
            ASSERT_TRUE(w().chkForceTasks.UserClick());
        }
        EXPECT_EQ(s.enabled, w().chkForceTasks.Enabled());
        EXPECT_EQ(s.value, w().chkForceTasks.Value());
        EXPECT_FALSE(w().cmdApply.Enabled());
    }
}

TEST_F(Leaving, OKWithApplyEnabledWritesOnceThenRestarts) {
    ChangeAnOption();
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(6));
    ASSERT_TRUE(w().optShutdown.UserClick());
    ASSERT_TRUE(w().cmdOK.UserClick());
    EXPECT_TRUE(Written());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.OLD"));
    // Shut down is 1 and the force box, ticked by that choice, adds 4.
    EXPECT_EQ(std::vector<unsigned>{5}, run.ExitRequests());
}

TEST_F(Leaving, ApplyThenOKWritesOnceAtApply) {
    ChangeAnOption();
    ASSERT_TRUE(w().cmdApply.UserClick());
    EXPECT_FALSE(w().cmdApply.Enabled());
    EXPECT_FALSE(run.Program().SettingsChanged());
    EXPECT_FALSE(run.Ended());
    // Kept so that OK can be shown to leave the applied file byte for byte as it is.
    const auto afterApply = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(w().cmdOK.UserClick());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.OLD")) << "a second write would have replaced it";
    EXPECT_EQ(afterApply, run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_TRUE(run.Display().Boxes().empty());
}

TEST_F(Leaving, CancelAndTheCloseBoxWriteNothingAndAskNothing) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // A fresh run for each way out, because either one ends the program. An option is changed
        // and the window moved first: the option has to be dropped while the position is still
        // stored.
        ProgramRun again;
        ASSERT_TRUE(again.StartWith(TypicalMsdosSys()));
        auto& window = again.Window();
        ASSERT_TRUE(window.chkBootSafe.UserClick());
        window.UserMoved(1234.5f, 700);
        ASSERT_TRUE(closeBox ? window.UserClose() : window.cmdCancel.UserClick());
        EXPECT_TRUE(again.Ended());
        EXPECT_EQ(TypicalMsdosSys(), again.FileBytes("C:\\MSDOS.SYS"));
        // No backup exists at all, which shows that no write was even begun.
        EXPECT_FALSE(again.FileBytes("C:\\MSDOS.OLD"));
        EXPECT_TRUE(again.ExitRequests().empty());
        EXPECT_TRUE(again.Display().Boxes().empty());
        EXPECT_EQ("700", again.Stored("Top"));
        EXPECT_EQ("1234.5", again.Stored("Left"));
    }
}

TEST_F(Leaving, TheStoredSettingsOpenTheNextRunWhereThisOneLeft) {
    w().UserMoved(321.75f, 1200);
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w().chkShowInstantHelp.UserClick());
    // Cancel drops changed boot options, yet the position, the boot drive and the help setting
    // belong to the window and are stored all the same.
    ASSERT_TRUE(w().cmdCancel.UserClick());
    EXPECT_EQ("1200", run.Stored("Top"));
    EXPECT_EQ("321.75", run.Stored("Left"));
    EXPECT_EQ("C", run.Stored("Boot Drive"));
    EXPECT_EQ("0", run.Stored("Show Instant Help"));
}

// Both drives get their MSDOS.SYS before Start, so the program can open on C and then switch.
// Drive entries count from 0, which makes index 1 the added drive D.
TEST(SaveWindowSettings, StoresTheDriveTheListShows) {
    ProgramRun run({'D'});
    run.StoreNotFirstRun();
    run.PutMsdosSys(TypicalMsdosSys());
    run.PutMsdosSys(TypicalMsdosSys(), 'D');
    ASSERT_TRUE(run.Start());
    auto& w = run.Window();
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w.drvBootDrive.UserSelectDrive(1));
    ASSERT_TRUE(w.cmdOK.UserClick());
    EXPECT_EQ("D", run.Stored("Boot Drive"));
}

TEST_F(Leaving, ARefusedRestartIsToldAndTheProgramStillEnds) {
    // The words are a fragment the message must contain, so each refused action has to be named in
    // its own terms.
    const std::pair<int, const char*> cases[] = {{1, "log off"}, {2, "shut down"}, {3, "restarted"}};
    for (const auto& [option, words] : cases) {
        SCOPED_TRACE(words);
        ProgramRun again;
        again.StoreNotFirstRun();
        again.PutMsdosSys(TypicalMsdosSys());
        again.RefuseExitRequests("The login manager said: Interactive authentication required.");
        ASSERT_TRUE(again.Start());
        auto& window = again.Window();
        ASSERT_TRUE(window.chkBootSafe.UserClick());
        ASSERT_TRUE(window.tabTarvik.UserSelectTab(6));
        // The null pointer fills place 0 so that the option numbers can serve as indexes; the
        // cases use only 1 to 3.
        tk::OptionButton* options[] = {nullptr, &window.optLogoffCurrentUser, &window.optShutdown,
                                       &window.optRestartComputer};
        ASSERT_TRUE(options[option]->UserClick());
        ASSERT_TRUE(window.cmdOK.UserClick());
        // The refused request is still recorded: it was made once and not tried again.
        EXPECT_EQ(1u, again.ExitRequests().size());
        ASSERT_EQ(1u, again.Display().Boxes().size());
        EXPECT_EQ(tk::vbExclamation, again.Display().Boxes()[0].code);
        EXPECT_NE(std::string::npos, again.Display().Boxes()[0].text.find(words));
        EXPECT_NE(std::string::npos,
                  again.Display().Boxes()[0].text.find("\r\n\r\nThe login manager said: Interactive authentication "
                                                       "required."))
            << again.Display().Boxes()[0].text;
        EXPECT_TRUE(again.Ended());
        EXPECT_NE(TypicalMsdosSys(), again.FileBytes("C:\\MSDOS.SYS")) << "written before the request";
    }
}

struct MountCase {
    const char* name;
    testsupport::MountSource source;
    bool onTheFolderItself;  // else on the folder that holds it
    bool restartsThisComputer;
};

void PrintTo(const MountCase& c, std::ostream* os) { *os << c.name; }

class BootDriveMount : public ::testing::TestWithParam<MountCase> {};

// A restart of this computer is asked for only when it boots from the drive;
// otherwise OK says which machine to restart, and the force box, which would
// close this computer's programs, does not tick itself.
TEST_P(BootDriveMount, DecidesWhetherOKRestartsThisComputer) {
    const MountCase& c = GetParam();
    ProgramRun run;
    run.StoreNotFirstRun();
    run.PutMsdosSys(TypicalMsdosSys());
    const auto folder = run.DriveFolder('C');
    // For the folder case the mount is moved from the drive's folder to the one above it. The
    // drive is then only a directory inside a partition and no longer the root of one.
    if (!c.onTheFolderItself) run.Machine().Unmount(folder);
    run.Machine().Mount(c.onTheFolderItself ? folder : folder.parent_path(), c.source);
    ASSERT_TRUE(run.Start());
    auto& w = run.Window();
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(6));
    ASSERT_TRUE(w.optRestartComputer.UserClick());
    EXPECT_TRUE(w.chkForceTasks.Enabled());
    EXPECT_EQ(c.restartsThisComputer ? tk::vbChecked : tk::vbUnchecked, w.chkForceTasks.Value());
    ASSERT_TRUE(w.cmdOK.UserClick());
    EXPECT_TRUE(run.Ended());
    const auto& boxes = run.Display().Boxes();
    if (c.restartsThisComputer) {
        // Restart is 2 and the force box, which ticked itself, adds 4.
        EXPECT_EQ(std::vector<unsigned>{6}, run.ExitRequests());
        EXPECT_TRUE(boxes.empty());
        return;
    }
    EXPECT_TRUE(run.ExitRequests().empty());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(tk::vbExclamation, boxes[0].code);
    EXPECT_EQ(
        "The boot drive C: is not a partition of one of this computer's own disks, so this computer is not "
        "restarted.\r\n\r\nRestart the machine that boots from this drive for the new options to take effect.",
        boxes[0].text);
}

using testsupport::MountSource;
// The first and last cases use the same local partition and differ only in where it is mounted, so
// the place alone decides between them. The names become part of the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Mounts, BootDriveMount,
                         ::testing::Values(MountCase{"PartitionOfALocalDisk", MountSource::LocalPartition, true, true},
                                           MountCase{"LoopDevice", MountSource::LoopDevice, true, false},
                                           MountCase{"Fuse", MountSource::Fuse, true, false},
                                           MountCase{"Nfs", MountSource::Nfs, true, false},
                                           MountCase{"FolderInsideAMount", MountSource::LocalPartition, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace programtest
