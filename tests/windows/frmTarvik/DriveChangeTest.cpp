/*
 * Switches the boot drive in the main window and checks which MSDOS.SYS the controls, the caption
 * and the program's own boot drive then follow. Choosing a drive that has the file loads it and
 * marks a change; choosing one without it, or one that cannot be read, shows an error and goes
 * back to the previous drive and its file. A stored drive without the file is treated differently
 * at the start: it is reported but kept.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

// Drives C (with MSDOS.SYS), D (with another) and E (without).
class DriveChange : public ::testing::Test {
protected:
    DriveChange() : run({'D', 'E'}) {}
    void SetUp() override {
        // Has to be stored before Start, or the run would begin with the welcome window.
        run.StoreNotFirstRun();
        // The three values differ from those on D, so each control shows which file it was loaded
        // from.
        run.PutMsdosSys(MsdosSysWith({{"BootDelay", "4"}, {"Network", "0"}, {"BootMenuDefault", "2"}}));
        run.PutMsdosSys("[Options]\r\nBootDelay=9\r\nNetwork=1\r\nBootMenuDefault=5\r\n[Paths]\r\nWinDir=D:\\W95\r\n",
                        'D');
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    }
    windows::frmTarvik& w() { return run.Window(); }
    // Compares the first character of each entry, which is a lower-case letter, and gives -1 when
    // the drive is not in the list.
    int IndexOf(char letter) {
        const auto& drives = w().drvBootDrive.Drives();
        for (std::size_t i = 0; i < drives.size(); ++i)
            if (drives[i][0] == letter) return static_cast<int>(i);
        return -1;
    }
    ProgramRun run;
};

TEST_F(DriveChange, ADriveWithMsdosSysIsLoaded) {
    ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(IndexOf('d')));
    EXPECT_EQ("D", run.Program().BootDrive());
    EXPECT_EQ("9", w().txtBootDelay.Text());
    EXPECT_EQ(1, w().chkNetwork.Value());
    EXPECT_EQ("5 - Step-by-step confirmation", w().cmbBootMenuOption.Text());
    EXPECT_EQ("D:\\W95", w().lblWinDir.Caption());
    // D's file has no WinBootDir, so the label is emptied and does not keep the path from C.
    EXPECT_EQ("", w().lblWinBootDir.Caption());
    EXPECT_TRUE(w().cmdApply.Enabled());
    EXPECT_EQ("D:\\MSDOS.SYS - Tarvik 95", w().Caption());
    EXPECT_TRUE(run.Display().Boxes().empty());
}

TEST_F(DriveChange, TheListRefillAloneMarksAChange) {
    // The same values as C, so only the list's choice changes anything.
    run.PutMsdosSys(MsdosSysWith({{"BootDelay", "4"}, {"Network", "0"}, {"BootMenuDefault", "2"}}), 'D');
    ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(IndexOf('d')));
    EXPECT_TRUE(w().cmdApply.Enabled());
    EXPECT_TRUE(run.Program().SettingsChanged());
}

TEST_F(DriveChange, ADriveWithoutMsdosSysIsRefusedAndThePreviousFileReloaded) {
    // An edit that was not applied. The refusal reads C's file again, so the field ends at 4,
    // neither 50 nor a default.
    w().txtBootDelay.SetText("50");
    ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(IndexOf('e')));
    ASSERT_EQ(1u, run.Display().Boxes().size());
    const auto& box = run.Display().Boxes()[0];
    EXPECT_EQ("The MSDOS.SYS configuration file was\r\nnot found on Drive E:\r\n\r\nPlease select the Boot Drive.",
              box.text);
    EXPECT_EQ(tk::vbCritical, box.code);
    EXPECT_EQ("Configuration Error", box.title);
    EXPECT_EQ('c', w().drvBootDrive.Drive()[0]);
    EXPECT_EQ("C", run.Program().BootDrive());
    EXPECT_EQ("4", w().txtBootDelay.Text()) << "the edit not applied is replaced by the file's value";
    EXPECT_EQ("C:\\MSDOS.SYS - Tarvik 95", w().Caption());
}

TEST_F(DriveChange, AHiddenSystemReadOnlyMsdosSysCountsAsPresent) {
    // States the precondition: the file on D does carry the attributes that could hide it from a
    // plain search.
    EXPECT_EQ(kSystemAttributes, run.Attributes("D:\\MSDOS.SYS"));
    ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(IndexOf('d')));
    EXPECT_EQ("D", run.Program().BootDrive());
}

TEST_F(DriveChange, ADriveThatCannotBeReadCountsAsHavingNone) {
    // The folder goes after the start, when the drive list already holds D, so D can still be
    // chosen.
    std::filesystem::remove_all(run.DriveFolder('D'));
    ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(IndexOf('d')));
    EXPECT_EQ(1u, run.Display().Boxes().size());
    EXPECT_EQ("C", run.Program().BootDrive());
}

TEST_F(DriveChange, AValueThatCannotBeShownStopsTheLoadButTheListAndCaptionFollow) {
    // The keys are read in a fixed order. BootDelay comes before the bad BootWarn and is shown as
    // 9; Network comes after it and keeps the 0 from C. After a restore, by contrast, the keys
    // behind a bad value are still read.
    run.PutMsdosSys("[Options]\r\nBootDelay=9\r\nBootWarn=x\r\nNetwork=1\r\n", 'D');
    ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(IndexOf('d')));
    EXPECT_EQ("D", run.Program().BootDrive());
    EXPECT_EQ("9", w().txtBootDelay.Text());
    EXPECT_EQ(0, w().chkNetwork.Value()) << "later keys keep their state";
    EXPECT_EQ("2 - Logged (\\bootlog.txt)", w().cmbBootMenuOption.Text());
    EXPECT_EQ("D:\\MSDOS.SYS - Tarvik 95", w().Caption());
    EXPECT_EQ("C:\\WINDOWS", w().lblWinDir.Caption()) << "the paths keep the previous file's";
}

TEST(DriveChangeAtLoad, AStoredDriveWithoutMsdosSysIsReportedAndKept) {
    ProgramRun run({'E'});
    run.StoreNotFirstRun();
    run.Store("Boot Drive", "E");
    // C has a usable file, so keeping E shows that the program does not fall back to another
    // drive.
    run.PutMsdosSys(TypicalMsdosSys());
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(1u, run.Display().Boxes().size());
    EXPECT_EQ("Configuration Error", run.Display().Boxes()[0].title);
    EXPECT_EQ("E", run.Program().BootDrive());
    EXPECT_EQ("E:\\MSDOS.SYS - Tarvik 95", run.Window().Caption());
    EXPECT_EQ("2", run.Window().txtBootDelay.Text()) << "the defaults, as for a missing file";
}

}  // namespace
}  // namespace programtest
