// defaults, restore and first-run: the Configuration page's two buttons and
// the welcome wizard, from a script.
#include "CliRun.h"

namespace clitest {
namespace {

using ConfigurationTest = CliTest;

// [Options] is not the first section here, BootGUI differs from its default and AutoScan already
// has it. That lets a test tell changed, kept and added lines apart.
const char* const kFewOptions =
    "[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\n;a comment\r\nBootGUI=0\r\nAutoScan=1\r\n";

TEST_F(ConfigurationTest, DefaultsAreWrittenInPlaceAndShown) {
    PutMsdosSys(kFewOptions);
    const CliOutcome defaults = Cli({"defaults"});
    EXPECT_EQ(defaults.status, 0) << defaults.err;
    EXPECT_EQ(defaults.err, "Tarvik 95: The MSDOS.SYS defaults have been loaded.\n");
    const std::string file = FileBytes("MSDOS.SYS").value_or("");
    // A find from the end limited to position 0 matches only at the start, so this checks that
    // everything before the first option kept its bytes and order.
    EXPECT_EQ(file.rfind("[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\n;a comment\r\n", 0), 0u) << file;
    EXPECT_NE(file.find("\r\nBootGUI=1\r\nAutoScan=1\r\n"), std::string::npos) << file;
    // The key is absent from kFewOptions, so defaults must add missing options as well as change
    // those present.
    EXPECT_NE(file.find("\r\nBootMenuDelay=30\r\n"), std::string::npos) << file;
    // Writing the defaults leaves no copy of the replaced file under this name.
    EXPECT_FALSE(FileBytes("MSDOS.OLD"));
    EXPECT_EQ(Attributes("MSDOS.SYS"), kSystemAttributes);
    const CliOutcome shown = Cli({"show"});
    EXPECT_EQ(shown.out.rfind("BootDelay=2\nBootWarn=1\n", 0), 0u) << shown.out;
    EXPECT_NE(shown.out.find("\nNetwork=0\nWinDir=C:\\WINDOWS\n"), std::string::npos) << shown.out;
}

// Met for the first time, the drive's file is its original: kept, and
// nothing written.
TEST_F(ConfigurationTest, RestoreWithoutAnOriginalKeepsTheFileAsTheOriginal) {
    PutMsdosSys(kFewOptions);
    const CliOutcome restore = Cli({"restore"});
    EXPECT_EQ(restore.status, 0) << restore.err;
    EXPECT_EQ(restore.err, "Tarvik 95: The boot drive already holds its original configuration.\n");
    EXPECT_EQ(FileBytes("MSDOS.SYS"), kFewOptions);
    // No first-run came before, so restore itself must have made this backup.
    EXPECT_EQ(temp.ReadFile(BackupFile()), kFewOptions);
}

// D exists as a folder but holds no MSDOS.SYS and has no backup, so there is nothing to restore
// from and nothing to keep as an original. The refusal must not create either file.
TEST_F(ConfigurationTest, RestoreWithoutAnOriginalOrMsdosSysIsRefused) {
    temp.MakeDrive('D');
    const CliOutcome restore = Cli({"--drive", DriveOption('D'), "--boot-drive", "D", "restore"});
    EXPECT_EQ(restore.status, 1);
    EXPECT_NE(restore.err.find("Tarvik 95: The orignal copy of MSDOS.SYS was not found.\n  original configuration "
                               "cannot be restored.\n"),
              std::string::npos)
        << restore.err;
    EXPECT_FALSE(FileBytes("MSDOS.SYS", 'D'));
    EXPECT_FALSE(temp.Exists(BackupFile('D')));
}

// first-run makes the backup that restore puts back.
TEST_F(ConfigurationTest, FirstRunBacksUpTheDriveAndRestorePutsItBack) {
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome first = Cli({"first-run", "--boot-drive", "C"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Boot drive C: its MSDOS.SYS is backed up as "), std::string::npos) << first.out;
    EXPECT_EQ(temp.ReadFile(BackupFile()), SampleMsdosSys());

    ASSERT_EQ(Cli({"defaults"}).status, 0);
    // The file has to differ at this point, or the restore below would pass without having done
    // anything.
    ASSERT_NE(FileBytes("MSDOS.SYS"), SampleMsdosSys());
    const CliOutcome restore = Cli({"restore"});
    EXPECT_EQ(restore.status, 0) << restore.err;
    EXPECT_EQ(restore.err, "Tarvik 95: The original boot configuration has been restored.\n");
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
    EXPECT_EQ(Attributes("MSDOS.SYS"), kSystemAttributes);
    // The backup is copied, not moved, so a later restore can use it again.
    EXPECT_EQ(temp.ReadFile(BackupFile()), SampleMsdosSys()) << "the backup stays";
}

// The wizard's question for a drive that is no fixed disk.
TEST_F(ConfigurationTest, FirstRunOnARemovableDriveNeedsYes) {
    temp.MakeDrive('D');
    PutMsdosSys(SampleMsdosSys(), 'D');
    // The suffix on the drive option makes D removable. The same words run twice, so --yes is the
    // only difference between the refusal and the success.
    const std::vector<std::string> removableD{"--drive", "D=" + temp.DriveFolder('D').string() + ":removable",
                                              "--boot-drive", "D", "first-run"};
    const CliOutcome refused = Cli(removableD);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Configuration Error: Drive D is a removable drive.\n  Do you really want"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("[answered No: without --yes nothing is changed]"), std::string::npos);
    // The refusal has to come before the backup is made, not after it.
    EXPECT_FALSE(temp.Exists(BackupFile('D')));

    std::vector<std::string> withYes = removableD;
    withYes.push_back("--yes");
    const CliOutcome taken = Cli(withYes);
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(temp.ReadFile(BackupFile('D')), SampleMsdosSys());
    EXPECT_EQ(StoredSetting("First Run"), "No");
    EXPECT_EQ(StoredSetting("Boot Drive"), "D");
    // The drive chosen is the one the program keeps from now on.
    const CliOutcome shown = Cli({"--drive", "D=" + temp.DriveFolder('D').string(), "show"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The first call names no boot drive and must give the same output as the one that names D. C
    // has no MSDOS.SYS in this test, so a fall back to C could not give D's settings.
    EXPECT_EQ(shown.out, Cli({"--drive", "D=" + temp.DriveFolder('D').string(), "--boot-drive", "D", "show"}).out);
}

// C does hold the file, so this also shows that first-run keeps to the drive it was given and does
// not turn to another one that would do.
TEST_F(ConfigurationTest, FirstRunOnADriveWithoutMsdosSysBacksUpNothing) {
    temp.MakeDrive('D');
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome first = Cli({"--drive", DriveOption('D'), "--boot-drive", "D", "first-run"});
    EXPECT_EQ(first.status, 1);
    // The status alone would not tell this refusal from others, so the message must name the
    // missing file's drive.
    EXPECT_NE(first.err.find("not found on Drive D:"), std::string::npos) << first.err;
    EXPECT_FALSE(temp.Exists(BackupFile('D')));
}

}  // namespace
}  // namespace clitest
