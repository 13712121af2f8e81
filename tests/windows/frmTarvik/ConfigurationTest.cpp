// The Configuration page's "Load MSDOS.SYS Defaults" and "Restore Original
// Configuration".
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

// The section that follows [Options] in the hand-written files below. Neither loading the defaults
// nor a restore may alter it, so the tests append the same constant to the expected bytes.
const std::string kPaths = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n";

// Runs the whole program on a drive C and works the page's two buttons as a user would. The tests
// then compare three things: the bytes on the drive, the controls, and the messages the scripted
// display recorded.
class ConfigurationPage : public ::testing::Test {
protected:
    // Leaves the window on tab 5 with an empty message record, so Boxes() afterwards counts just
    // what the test's own clicks cause. A failing ASSERT leaves this helper alone; the calling
    // test goes on with its next line.
    void Start(const std::string& sys) {
        ASSERT_TRUE(run.StartWith(sys));
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
        run.Display().ClearBoxes();
    }
    windows::frmTarvik& w() { return run.Window(); }
    const std::vector<testsupport::ScriptedDisplay::Box>& Boxes() { return run.Display().Boxes(); }
    // The main window holds a change that is not applied.
    void ChangeSomething() {
        // The check box is clicked with tab 0 selected, then tab 5 is selected again because the
        // buttons under test are clicked from there. With TypicalMsdosSys() the click takes
        // chkBootMenu from 1 to 0.
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(0));
        ASSERT_TRUE(w().chkBootMenu.UserClick());
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    }
    // The hook fails a file step when the operation matches and the path contains inPath, so
    // "MSDOS." covers MSDOS.SYS as well as MSDOS.$$$. It captures by value because it outlives
    // this call, and it stays in force until another hook replaces it.
    void FailFileStep(platform::FileOp failing, const std::string& inPath) {
        run.GetPlatform().Files().SetFaultHook([failing, inPath](platform::FileOp op, std::string_view path) {
            return op == failing && path.find(inPath) != std::string_view::npos;
        });
    }
    ProgramRun run;
};

TEST_F(ConfigurationPage, DefaultsAreSetInPlaceAndEverythingElseStays) {
    // Of the sixteen keys the defaults set, this file holds just BootGUI. Its value changes on its
    // own line, from 0 to 1, and the other fifteen go in after UnknownKey, the last key of the
    // section, and ahead of the comment and the blank line.
    Start(";top\r\n[Options]\r\nBootGUI=0\r\nUnknownKey=5\r\n; a comment\r\n\r\n" + kPaths);
    ChangeSomething();
    ASSERT_TRUE(w().cmdReset.UserClick());
    EXPECT_EQ(
        ";top\r\n[Options]\r\nBootGUI=1\r\nUnknownKey=5\r\nBootDelay=2\r\nBootWarn=1\r\nBootSafe=0\r\n"
        "BootWin=1\r\nDoubleBuffer=0\r\nBootKeys=1\r\nDBLSpace=1\r\nBootMenu=0\r\nDRVSpace=1\r\n"
        "BootMenuDefault=1\r\nLoadTop=1\r\nBootMenuDelay=30\r\nLogo=1\r\nBootMulti=0\r\nNetwork=0\r\n"
        "; a comment\r\n\r\n" +
            kPaths,
        run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    // Apply keeps the previous file as MSDOS.OLD; loading the defaults does not.
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.OLD")) << "no MSDOS.OLD";
    EXPECT_EQ(1, w().chkBootGUI.Value());
    // The click in ChangeSomething is gone: the controls were read again from the file, which now
    // says BootMenu=0, and so nothing is left to apply.
    EXPECT_EQ(0, w().chkBootMenu.Value());
    EXPECT_EQ("2", w().txtBootDelay.Text());
    EXPECT_EQ("30", w().txtBootMenuDelay.Text());
    EXPECT_FALSE(w().cmdApply.Enabled());
    EXPECT_EQ(1, run.Display().Beeps());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("The MSDOS.SYS defaults have been loaded.", Boxes()[0].text);
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
    EXPECT_EQ("Tarvik 95", Boxes()[0].title);
    EXPECT_EQ(1, Boxes()[0].beepsBefore) << "the beep comes before the message";
}

TEST_F(ConfigurationPage, DefaultsThatCannotBeWrittenAreToldOnceAndNotReportedAsLoaded) {
    const std::string sys = MsdosSysWith({{"BootGUI", "0"}});
    Start(sys);
    ChangeSomething();
    // The new text goes to MSDOS.$$$ first. Failing its creation stops the update before MSDOS.SYS
    // is touched, which is why its bytes and attributes must be exactly the old ones below.
    FailFileStep(platform::FileOp::Create, "MSDOS.$$$");
    ASSERT_TRUE(w().cmdReset.UserClick());
    ASSERT_EQ(1u, Boxes().size()) << "once, not sixteen times";
    EXPECT_EQ("An Error occured whilst updating the C:\\MSDOS.SYS file!", Boxes()[0].text);
    EXPECT_EQ(tk::vbCritical, Boxes()[0].code);
    EXPECT_EQ("Error!", Boxes()[0].title);
    EXPECT_EQ(sys, run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_EQ(0, w().chkBootGUI.Value()) << "the controls are not reloaded";
    // The change made before the click is still waiting to be applied. After a successful load of
    // the defaults this button is disabled.
    EXPECT_TRUE(w().cmdApply.Enabled());
    EXPECT_EQ(0, run.Display().Beeps());
}

TEST_F(ConfigurationPage, DefaultsOnADriveWithoutMsdosSysRefuseAsApplyDoes) {
    Start(TypicalMsdosSys());
    // Removed after the start, so the window has loaded its options normally and the missing file
    // is first met by the click.
    std::filesystem::remove(run.DriveFolder('C') / "MSDOS.SYS");
    ASSERT_TRUE(w().cmdReset.UserClick());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_NE(std::string::npos, Boxes()[0].text.find("There is no MSDOS.SYS on Drive C:"));
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(0, run.Display().Beeps());
}

// A drive met for the first time holds its original: it is kept, and
// nothing is written.
TEST_F(ConfigurationPage, RestoreOnADriveWithoutAnOriginalKeepsWhatItHolds) {
    Start(TypicalMsdosSys());
    ChangeSomething();
    // No backup was put in place, so the click takes the file found on the drive as the original:
    // it becomes the backup, and MSDOS.SYS keeps its bytes.
    ASSERT_TRUE(w().cmdRestoreOriginal.UserClick());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("The boot drive already holds its original configuration.", Boxes()[0].text);
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(TypicalMsdosSys(), run.BackupBytes());
    // The file says 1 and ChangeSomething had set 0, so a 1 here shows that the controls were
    // reloaded and the change dropped.
    EXPECT_EQ(1, w().chkBootMenu.Value()) << "the controls show the file again";
    EXPECT_FALSE(w().cmdApply.Enabled());
}

TEST_F(ConfigurationPage, RestoreWithoutAnOriginalOrMsdosSysSaysSoAndChangesNothing) {
    Start(TypicalMsdosSys());
    ChangeSomething();
    // With the file gone and no backup stored there is nothing to restore from and nothing to keep
    // as an original, so no backup may appear either.
    std::filesystem::remove(run.DriveFolder('C') / "MSDOS.SYS");
    ASSERT_TRUE(w().cmdRestoreOriginal.UserClick());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("The orignal copy of MSDOS.SYS was not found.\r\noriginal configuration cannot be restored.",
              Boxes()[0].text);
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_FALSE(run.BackupBytes());
    EXPECT_EQ(0, w().chkBootMenu.Value()) << "the controls keep the change";
    EXPECT_TRUE(w().cmdApply.Enabled());
}

TEST_F(ConfigurationPage, RestoreCopiesTheBackupBackLineByLine) {
    Start(TypicalMsdosSys());
    // Two line ends are irregular on purpose: BootMenu=0 ends in a bare line feed and the last
    // line has no end. The restored file must have a carriage return and line feed after both, as
    // the expected text shows.
    const std::string backup = "[Options]\r\nBootMenu=0\nLogo=1\r\n" + kPaths + ";last line without an end";
    run.PutBackup(backup);
    ChangeSomething();
    ASSERT_TRUE(w().cmdRestoreOriginal.UserClick());
    EXPECT_EQ("[Options]\r\nBootMenu=0\r\nLogo=1\r\n" + kPaths + ";last line without an end\r\n",
              run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_FALSE(run.FileBytes("C:\\MSDOS.OLD"));
    // The line ends are put right in MSDOS.SYS alone; the backup keeps its bytes, so it can be
    // restored again.
    EXPECT_EQ(backup, run.BackupBytes()) << "the backup survives";
    EXPECT_EQ(0, w().chkBootMenu.Value());
    EXPECT_EQ(1, w().chkLogo.Value());
    EXPECT_FALSE(w().cmdApply.Enabled());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("The original boot configuration has been restored.", Boxes()[0].text);
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
}

TEST_F(ConfigurationPage, RestoreOntoADriveWithoutMsdosSysCreatesIt) {
    Start(TypicalMsdosSys());
    std::filesystem::remove(run.DriveFolder('C') / "MSDOS.SYS");
    // The stored backup is what separates this case from the refusal above: with one, a missing
    // MSDOS.SYS is no obstacle.
    run.PutBackup(TypicalMsdosSys());
    ASSERT_TRUE(w().cmdRestoreOriginal.UserClick());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    // There was no old file to take the attributes from, so the restore has to set them itself.
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
}

// The restore ends as the whole backup or leaves MSDOS.SYS as it was.
TEST_F(ConfigurationPage, ARestoreThatFailsNamesTheFileAndTheStepAndKeepsMsdosSys) {
    // One way for the restore to fail: op and inPath go to FailFileStep, and named is the part of
    // the message that tells the user which file was concerned.
    struct Case {
        const char* name;
        platform::FileOp op;
        const char* inPath;
        const char* named;
    };
    // The cases follow the restore's own order: read the backup, write MSDOS.$$$, rename it to
    // MSDOS.SYS. The rename case uses the shorter "MSDOS." so that it matches whichever of the two
    // names the hook is given.
    const Case cases[] = {
        {"backup unreadable", platform::FileOp::Open, "MSDOS.BAK", "/MSDOS.BAK could not be read"},
        {"new file not written", platform::FileOp::Write, "MSDOS.$$$", "C:\\MSDOS.$$$ ("},
        {"not renamed over MSDOS.SYS", platform::FileOp::Rename, "MSDOS.", "C:\\MSDOS.SYS ("},
    };
    Start(TypicalMsdosSys());
    // The backup says BootMenu=0 and the drive's file 1, so a restore that went through in part
    // would show in the bytes or in the check box.
    run.PutBackup(MsdosSysWith({{"BootMenu", "0"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves the three cases, so the messages of the case before must go or the
        // count of one would be wrong.
        run.Display().ClearBoxes();
        FailFileStep(c.op, c.inPath);
        ASSERT_TRUE(w().cmdRestoreOriginal.UserClick());
        ASSERT_EQ(1u, Boxes().size());
        EXPECT_EQ(tk::vbCritical, Boxes()[0].code);
        // Position 0 means that the message starts with this sentence; the file and the reason
        // follow it.
        EXPECT_EQ(0u, Boxes()[0].text.find("The original configuration could not be restored to C:\\MSDOS.SYS:"))
            << Boxes()[0].text;
        EXPECT_NE(std::string::npos, Boxes()[0].text.find(c.named)) << Boxes()[0].text;
        EXPECT_NE(std::string::npos, Boxes()[0].text.find("Input/output error"));
        EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
        EXPECT_EQ(1, w().chkBootMenu.Value());
        // An empty hook ends the injected fault, so it does not reach beyond its own case.
        run.GetPlatform().Files().SetFaultHook({});
    }
}

// A value a check box cannot show: the reloads after Defaults and Restore
// show the key's default and say so once, as the window's load does.
TEST_F(ConfigurationPage, ARestoredValueThatCannotBeShownShowsTheDefaultAndIsToldOnce) {
    Start(TypicalMsdosSys());
    // "x" is no number and "7" is no state of a check box, while BootMenu is valid and is read
    // after them.
    run.PutBackup(MsdosSysWith({{"BootGUI", "x"}, {"Logo", "7"}, {"BootMenu", "1"}}));
    ASSERT_TRUE(w().cmdRestoreOriginal.UserClick());
    // Both bad values share the first message, and the confirmation follows it. The two boxes then
    // show 1, the default of BootGUI and of Logo.
    ASSERT_EQ(2u, Boxes().size());
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
    EXPECT_NE(std::string::npos, Boxes()[0].text.find("\"BootGUI\" holds \"x\""));
    EXPECT_NE(std::string::npos, Boxes()[0].text.find("\"Logo\" holds \"7\""));
    EXPECT_EQ("The original boot configuration has been restored.", Boxes()[1].text);
    EXPECT_EQ(1, w().chkBootGUI.Value());
    EXPECT_EQ(1, w().chkLogo.Value());
    EXPECT_EQ(1, w().chkBootMenu.Value()) << "the later keys are read";
}

}  // namespace
}  // namespace programtest
