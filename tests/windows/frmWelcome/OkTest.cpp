// OK, Cancel and the close box of the welcome wizard, and what they keep.
#include <gtest/gtest.h>

#include "WelcomeRun.h"

namespace programtest {
namespace {

// Lines ended every which way, the last one by none.
const std::string kFoundSys = "[Paths]\r\nWinDir=H:\\WINDOWS\nWinBootDir=H:\\WINDOWS\r\n[Options]\rBootGUI=1\r\n;end";
const std::string kBackedUp =
    "[Paths]\r\nWinDir=H:\\WINDOWS\r\nWinBootDir=H:\\WINDOWS\r\n[Options]\r\nBootGUI=1\r\n;end\r\n";

TEST(WelcomeOK, BacksUpMsdosSysLineByLineAndStoresTheChoice) {
    ProgramRun run(ProgramRun::Setup{{{'H'}}, {}});
    run.PutMsdosSys(TypicalMsdosSys());
    run.PutMsdosSys(kFoundSys, 'H');
    ASSERT_TRUE(StartInWizard(run, [&](windows::frmWelcome& w) {
        ASSERT_EQ('H', Listed(w));
        EXPECT_TRUE(w.cmdOK.UserClick());
        EXPECT_FALSE(w.IsVisible());
    }));
    EXPECT_EQ(kBackedUp, run.BackupBytes('H'));
    EXPECT_EQ("No", run.Stored("First Run"));
    EXPECT_EQ("H", run.Stored("Boot Drive"));
    EXPECT_TRUE(run.Program().StartupConfirmed());
    EXPECT_EQ(kFoundSys, run.FileBytes("H:\\MSDOS.SYS")) << "only read";
    EXPECT_EQ(kSystemAttributes, run.Attributes("H:\\MSDOS.SYS"));
    EXPECT_EQ(1, run.Display().DoEventsCount());
    EXPECT_EQ("H", run.Program().BootDrive());
    EXPECT_TRUE(run.Window().IsVisible()) << "start-up goes on to the main window";
}

TEST(WelcomeOK, AForcedSecondRunReplacesTheBackup) {
    ProgramRun run(ProgramRun::Setup{{}, {"/OJ"}});
    run.StoreNotFirstRun();
    run.PutBackup("[Options]\r\nBootGUI=0\r\n");
    run.PutMsdosSys(TypicalMsdosSys());
    ASSERT_TRUE(StartInWizard(run, [](windows::frmWelcome& w) { EXPECT_TRUE(w.cmdOK.UserClick()); }));
    EXPECT_EQ(TypicalMsdosSys(), run.BackupBytes());
}

TEST(WelcomeOK, CancelAndTheCloseBoxEndTheProgramAndStoreNothing) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "close box");
        ProgramRun run;
        run.PutMsdosSys(TypicalMsdosSys());
        EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
            if (cancel) EXPECT_TRUE(w.cmdCancel.UserClick());
            else EXPECT_TRUE(w.UserClose());
        }));
        EXPECT_TRUE(run.Ended());
        EXPECT_EQ("<none>", run.Stored("First Run")) << "the next start asks again";
        EXPECT_EQ("<none>", run.Stored("Boot Drive"));
        EXPECT_FALSE(run.BackupBytes());
        EXPECT_FALSE(run.App().frmTarvik.IfLoaded());
    }
}

// A backup that cannot be made, or an MSDOS.SYS gone by the time of OK:
// one critical box naming the file and the reason, nothing stored, and the
// wizard stays open with the earlier backup whole.
struct FailureCase {
    const char* name;
    platform::FileOp op;
    const char* file;  // where the step fails
    const char* named;
    std::string (*linuxPath)(const ProgramRun& run);
};

std::string OfRecord(const ProgramRun& run) { return run.BackupFile().string() + " could not be written"; }
std::string OfDrive(const ProgramRun&) { return " (/"; }

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WelcomeOKFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WelcomeOKFailure, IsToldAndKeepsTheWizardOpenAndTheEarlierBackup) {
    const FailureCase& c = GetParam();
    ProgramRun run(ProgramRun::Setup{{}, {"/OJ"}});
    run.StoreNotFirstRun();
    const std::string earlier = "[Options]\r\nBootGUI=0\r\n";
    run.PutBackup(earlier);
    run.PutMsdosSys(TypicalMsdosSys());
    EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
        run.GetPlatform().Files().SetFaultHook([&](platform::FileOp op, std::string_view path) {
            return op == c.op && path.find(c.file) != std::string_view::npos;
        });
        EXPECT_TRUE(w.cmdOK.UserClick());
        const auto& boxes = run.Display().Boxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(tk::vbCritical, boxes[0].code);
        EXPECT_EQ("Configuration Error", boxes[0].title);
        EXPECT_NE(std::string::npos, boxes[0].text.find(c.named)) << boxes[0].text;
        EXPECT_NE(std::string::npos, boxes[0].text.find(c.linuxPath(run))) << "the Linux path too";
        EXPECT_NE(std::string::npos, boxes[0].text.find("Input/output error")) << "the reason";
        EXPECT_TRUE(w.IsVisible());
        EXPECT_FALSE(run.Program().StartupConfirmed());
        EXPECT_TRUE(w.cmdCancel.UserClick());
    }));
    EXPECT_EQ("No", run.Stored("First Run")) << "as it was";
    EXPECT_EQ("<none>", run.Stored("Boot Drive"));
    EXPECT_EQ(earlier, run.BackupBytes());
}

const FailureCase kFailures[] = {
    {"BackupNotCreated", platform::FileOp::Create, "MSDOS.BAK", "MSDOS.BAK", OfRecord},
    {"BackupCutShort", platform::FileOp::Write, "MSDOS.BAK", "MSDOS.BAK", OfRecord},
    {"BackupNotRenamed", platform::FileOp::Rename, "MSDOS.BAK", "MSDOS.BAK", OfRecord},
    {"MsdosSysUnreadable", platform::FileOp::Open, "C:\\MSDOS.SYS", "C:\\MSDOS.SYS", OfDrive},
};

INSTANTIATE_TEST_SUITE_P(Steps, WelcomeOKFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WelcomeOK, AMsdosSysGoneByTheTimeOfOKIsToldAndAnotherDriveCanBeChosen) {
    ProgramRun run(ProgramRun::Setup{{{'D'}}, {}});
    run.PutMsdosSys(TypicalMsdosSys());
    run.PutMsdosSys(TypicalMsdosSys(), 'D');
    ASSERT_TRUE(StartInWizard(run, [&](windows::frmWelcome& w) {
        ASSERT_EQ('D', Listed(w));
        std::filesystem::remove(run.DriveFolder('D') / "MSDOS.SYS");
        EXPECT_TRUE(w.cmdOK.UserClick());
        ASSERT_EQ(1u, run.Display().Boxes().size());
        EXPECT_NE(std::string::npos, run.Display().Boxes()[0].text.find("D:\\MSDOS.SYS ("));
        EXPECT_TRUE(w.IsVisible());
        ASSERT_TRUE(Choose(w, 'C'));
        EXPECT_TRUE(w.cmdOK.UserClick());
    }));
    EXPECT_EQ("C", run.Stored("Boot Drive"));
    EXPECT_EQ(TypicalMsdosSys(), run.BackupBytes());
}

}  // namespace
}  // namespace programtest
