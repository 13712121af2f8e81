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
    std::filesystem::path BackupFile() const { return drive.Temp().ProgramFolder() / "MSDOS.BAK"; }
    TestDrive drive;
    testsupport::ScriptedDisplay display;
};

TEST_F(OriginalBackup, LivesInTheProgramsFolderWhichIsMadeWhenMissing) {
    const std::string path = msdossys::BackupPath(drive.Platform());
    EXPECT_TRUE(std::filesystem::is_directory(drive.Temp().ProgramFolder()));
    EXPECT_EQ(BackupFile(), drive.Files().Resolve(path));
}

// A backup that cannot be written in full keeps the earlier one whole; as an
// ordinary user a read-only program folder refuses it for real.
TEST_F(OriginalBackup, AFolderThatCannotBeWrittenKeepsTheEarlierBackup) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root may write into a read-only folder";
    drive.Put("MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n", kSystemAttributes);
    const std::string path = msdossys::BackupPath(drive.Platform());
    drive.Temp().WriteFile(BackupFile(), "earlier");
    const std::string folder = drive.Temp().ProgramFolder().string();
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
    const auto error = msdossys::BackUpMsdosSys(drive.Files(), 'C', path);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(error);
    EXPECT_NE(std::string::npos, error->find(BackupFile().string() + "): Permission denied")) << *error;
    EXPECT_EQ("earlier", drive.Temp().ReadFile(BackupFile()));
}

TEST_F(OriginalBackup, ARestoreWhoseRenameFailsLeavesMsdosSysAsItWas) {
    const std::string sys = "[Options]\r\nBootGUI=1\r\n";
    drive.Put("MSDOS.SYS", sys, kSystemAttributes);
    drive.Temp().WriteFile(BackupFile(), "[Options]\r\nBootGUI=0\r\n");
    drive.Files().SetFaultHook([](platform::FileOp op, std::string_view) { return op == platform::FileOp::Rename; });
    EXPECT_FALSE(msdossys::RestoreOriginalMsdosSys(drive.Platform(), display, 'C'));
    EXPECT_EQ(sys, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames()) << "no working file left";
    ASSERT_EQ(1u, display.Boxes().size());
    EXPECT_EQ(tk::vbCritical, display.Boxes()[0].code);
}

}  // namespace
