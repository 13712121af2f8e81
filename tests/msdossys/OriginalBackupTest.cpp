#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestDrive.h"
#include "msdossys/OriginalBackup.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedDisplay.h"

namespace {

using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;

class OriginalBackup : public ::testing::Test {
protected:
    std::filesystem::path Record() {
        return testsupport::RecordFolder(drive.Temp().ProgramFolder(), drive.Platform().Drives());
    }
    std::filesystem::path BackupFile() { return Record() / "MSDOS.BAK"; }
    TestDrive drive;
    testsupport::ScriptedDisplay display;
};

// The record is the user's alone and says, for a person, what it is of.
TEST_F(OriginalBackup, LivesInTheDrivesOwnRecordWhichSaysWhatItIsOf) {
    drive.Put("MSDOS.SYS", "[Options]\nBootGUI=1", kSystemAttributes);
    ASSERT_TRUE(msdossys::BackUpMsdosSys(drive.Platform(), 'C').ok());
    EXPECT_EQ("[Options]\r\nBootGUI=1\r\n", drive.Temp().ReadFile(BackupFile()));
    EXPECT_EQ(BackupFile().string(), msdossys::OriginalFileOf(drive.Platform(), 'C').value());
    for (const auto& folder : {Record(), Record().parent_path(), drive.Temp().ProgramFolder()}) {
        struct stat st {};
        ASSERT_EQ(0, ::stat(folder.c_str(), &st)) << folder;
        EXPECT_EQ(0700u, st.st_mode & 07777) << folder;
    }
    const std::string about = drive.Temp().ReadFile(Record() / "drive.txt").value_or("");
    EXPECT_NE(std::string::npos, about.find("Drive letter: C:\n")) << about;
    EXPECT_NE(std::string::npos, about.find("Folder: " + std::filesystem::canonical(drive.Where()).string() + "\n"))
        << about;
    EXPECT_NE(std::string::npos, about.find("First seen: ")) << about;
}

// A backup that cannot be written in full keeps the earlier one whole; as an
// ordinary user a read-only record folder refuses it for real.
TEST_F(OriginalBackup, AFolderThatCannotBeWrittenKeepsTheEarlierBackup) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root may write into a read-only folder";
    drive.Put("MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n", kSystemAttributes);
    testsupport::PutRecordFile(drive.Temp().ProgramFolder(), drive.Platform().Drives(), 'C', "MSDOS.BAK", "earlier");
    ASSERT_EQ(0, ::chmod(Record().c_str(), 0500));
    const auto backup = msdossys::BackUpMsdosSys(drive.Platform(), 'C');
    ::chmod(Record().c_str(), 0700);
    ASSERT_FALSE(backup.ok());
    EXPECT_NE(std::string::npos, backup.reason().find("the original of drive C: (folder ")) << backup.reason();
    EXPECT_NE(std::string::npos, backup.reason().find(Record().string() + "/")) << backup.reason();
    EXPECT_NE(std::string::npos, backup.reason().find(" could not be written: Permission denied")) << backup.reason();
    EXPECT_EQ("earlier", drive.Temp().ReadFile(BackupFile()));
}

TEST_F(OriginalBackup, ARestoreWhoseRenameFailsLeavesMsdosSysAsItWas) {
    const std::string sys = "[Options]\r\nBootGUI=1\r\n";
    drive.Put("MSDOS.SYS", sys, kSystemAttributes);
    testsupport::PutRecordFile(drive.Temp().ProgramFolder(), drive.Platform().Drives(), 'C', "MSDOS.BAK",
                               "[Options]\r\nBootGUI=0\r\n");
    drive.Files().SetFaultHook([](platform::FileOp op, std::string_view path) {
        return op == platform::FileOp::Rename && path.find("MSDOS.") != std::string_view::npos &&
               path.find("history") == std::string_view::npos;
    });
    EXPECT_EQ(msdossys::RestoreOutcome::NotRestored, msdossys::RestoreOriginalMsdosSys(drive.Platform(), display, 'C'));
    EXPECT_EQ(sys, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames()) << "no working file left";
    ASSERT_EQ(1u, display.Boxes().size());
    EXPECT_EQ(tk::vbCritical, display.Boxes()[0].code);
}

}  // namespace
