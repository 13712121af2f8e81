/*
 * Counts how often each MSDOS.SYS is opened while one program run starts, applies a change and
 * moves to another boot drive. A hook in the file layer does the counting, and the counts are
 * cleared between the steps so that each expectation covers its own step.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

// How often each file is opened for reading, as the file layer sees it.
class ReadOnce : public ::testing::Test {
protected:
    ReadOnce() : run({'D'}) {}
    void SetUp() override {
        run.StoreNotFirstRun();
        run.PutMsdosSys(MsdosSysWith({{"BootDelay", "4"}}));
        run.PutMsdosSys("[Options]\r\nBootDelay=9\r\n[Paths]\r\nWinDir=D:\\W95\r\n", 'D');
        // The hook answers false for each operation, so it counts opens without making one fail.
        // It is in place before Start because the window's load is counted too.
        run.GetPlatform().Files().SetFaultHook([this](platform::FileOp op, std::string_view path) {
            if (op == platform::FileOp::Open) ++opens[std::string(path)];
            return false;
        });
    }
    windows::frmTarvik& w() { return run.Window(); }
    ProgramRun run;
    std::map<std::string, int> opens;
};

TEST_F(ReadOnce, EachStepReadsMsdosSysOnce) {
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(1, opens["C:\\MSDOS.SYS"]) << "the window's load";
    EXPECT_EQ("4", w().txtBootDelay.Text());

    opens.clear();
    ASSERT_TRUE(w().chkBootSafe.UserClick());
    ASSERT_TRUE(w().cmdApply.UserClick());
    EXPECT_FALSE(w().cmdApply.Enabled()) << "the write worked";
    EXPECT_EQ(1, opens["C:\\MSDOS.SYS"]) << "Apply";

    opens.clear();
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    const auto& drives = w().drvBootDrive.Drives();
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (drives[i][0] == 'd') {
            ASSERT_TRUE(w().drvBootDrive.UserSelectDrive(static_cast<int>(i)));
        }
    }
    // C: holds 4 and D: holds 9, so this text can only come from D:'s file.
    EXPECT_EQ("9", w().txtBootDelay.Text());
    EXPECT_EQ(1, opens["D:\\MSDOS.SYS"]) << "the change of drive";
}

}  // namespace
}  // namespace programtest
