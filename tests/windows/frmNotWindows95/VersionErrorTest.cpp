// The version-error window: the only window a Windows older than version 4
// sees, and the end of the program through its OK or its close box.
#include <gtest/gtest.h>

#include "windows/frmNotWindows95/frmNotWindows95.h"
#include "support/ProgramRun.h"

namespace programtest {
namespace {

// One major version to report, and whether the program is expected to get past the check with it.
struct VersionCase {
    win::DWORD major;
    bool passes;
};

class VersionGate : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionGate, OnlyWindows4OrLaterReachesTheMainWindow) {
    ProgramRun run;
    run.PutMsdosSys(TypicalMsdosSys());
    run.StoreNotFirstRun();
    run.GetPlatform().SetReportedVersion(GetParam().major, 0, 950);
    // Read before Start, so that a refused run can be shown to leave the stored window position as
    // it was.
    const std::string storedTopBefore = run.Stored("Top");
    bool shown = false;
    // Registered for passing versions too: the handler then never runs, shown stays false, and the
    // comparison after Start proves that the window did not appear.
    run.Display().OnModal("frmNotWindows95", [&](tk::Form& form) {
        auto& f = static_cast<windows::frmNotWindows95&>(form);
        shown = true;
        EXPECT_EQ("Fatal Application Error", f.Caption());
        EXPECT_EQ("Windows Version Error!", f.lblTitle.Caption());
        EXPECT_EQ(0u, f.lblMessage.Caption().find("This program cannot run on any platform other than Windows 95. "));
        // The window is centred: (12000 - 4380) / 2 = 3810 from the left and (9000 - 2130) / 2 =
        // 3435 from the top.
        EXPECT_EQ((12000 - 4380) / 2.0f, f.Left());
        EXPECT_EQ((9000 - 2130) / 2.0f, f.Top());
        EXPECT_EQ(1u, run.Display().LoadedForms().size()) << "nothing but the message is loaded";
        f.cmdOK.UserClick();
    });
    EXPECT_EQ(GetParam().passes, run.Start());
    EXPECT_EQ(!GetParam().passes, shown);
    EXPECT_EQ(!GetParam().passes, run.Ended());
    if (!GetParam().passes) {
        EXPECT_EQ(storedTopBefore, run.Stored("Top")) << "nothing stored";
        EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
        EXPECT_FALSE(run.App().frmTarvik.IfLoaded());
    }
}

// 3 and 4 lie on either side of the limit, while 0 and 5 check the values further out.
INSTANTIATE_TEST_SUITE_P(Majors, VersionGate,
                         ::testing::Values(VersionCase{0, false}, VersionCase{3, false}, VersionCase{4, true},
                                           VersionCase{5, true}));

// A plain TEST can share the name VersionGate because the parameterised tests are registered under
// the prefix Majors. No first-run value is stored beforehand, so finding none afterwards shows
// that the refused run did not add it.
TEST(VersionGate, TheCloseBoxOfTheMessageEndsTheProgramToo) {
    ProgramRun run;
    run.GetPlatform().SetReportedVersion(3, 10, 0);
    run.Display().OnModal("frmNotWindows95", [](tk::Form& form) { form.UserClose(); });
    EXPECT_FALSE(run.Start());
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ("<none>", run.Stored("First Run"));
}

}  // namespace
}  // namespace programtest
