#include <gtest/gtest.h>

#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "run/frmCommon.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDisplay.h"
#include "toolkit/Form.h"

namespace programtest {
namespace {

struct Placement {
    const char* name;
    tk::Rect owner;
    tk::Twips dialogWidth, dialogHeight;
    tk::Twips expectedLeft, expectedTop;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

// Screen 12000 x 9000 twips.
const Placement kPlacements[] = {
    {"CentredOverTheOwner", {1000, 1000, 5000, 4000}, 3000, 2000, 2000, 2000},
    {"HalvesRoundToEven", {1001, 1001, 5000, 4000}, 3001, 2001, 2000, 2000},
    {"HalfAboveAnEvenNumberRoundsDown", {1003, 1003, 5000, 4000}, 3001, 2001, 2002, 2002},
    {"OwnerNearTheRightEdgeEnds10TwipsInside", {10000, 1000, 5000, 4000}, 3000, 2000, 12000 - 10 - 3000, 2000},
    {"OwnerPartlyAboveTheScreenGivesTop10", {1000, -3000, 5000, 4000}, 3000, 2000, 2000, 10},
    {"OwnerPartlyLeftOfTheScreenGivesLeft10", {-4000, 1000, 5000, 4000}, 3000, 2000, 10, 2000},
    {"BottomWinsEvenAboveTheScreen", {1000, 3000, 5000, 4000}, 3000, 9500, 2000, 9000 - 10 - 9500},
    {"RightWinsEvenLeftOfTheScreen", {4000, 1000, 5000, 4000}, 12500, 2000, 12000 - 10 - 12500, 2000},
    {"FractionalSizesRoundOnceMore", {0.25f, 0.25f, 5000.5f, 4000.5f}, 3000, 2000, 1000, 1000},
    {"TheMarginItselfIsInside", {0, 0, 3020, 2020}, 3000, 2000, 10, 10},
};

class CenterOverOwnerCase : public ::testing::TestWithParam<Placement> {};

TEST_P(CenterOverOwnerCase, PlacesAndClamps) {
    const Placement& c = GetParam();
    testsupport::ScriptedDisplay display;
    tk::Form owner(display, "owner", c.owner);
    tk::Form dialog(display, "dialog", {77, 88, c.dialogWidth, c.dialogHeight});
    run::CenterOverOwner(owner, dialog);
    EXPECT_EQ(c.expectedLeft, dialog.Left());
    EXPECT_EQ(c.expectedTop, dialog.Top());
    EXPECT_EQ(c.dialogWidth, dialog.Width()) << "the size stays";
    EXPECT_EQ(c.dialogHeight, dialog.Height());
}

INSTANTIATE_TEST_SUITE_P(Table, CenterOverOwnerCase, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CenterOverOwner, PositionsBeyondSixteenBitsStopAtTheTypesEnds) {
    testsupport::ScriptedDisplay display;
    display.SetScreenSize(1e6f, 1e6f);
    tk::Form owner(display, "owner", {90000, 90000, 1000, 1000});
    tk::Form dialog(display, "dialog", {0, 0, 500, 500});
    run::CenterOverOwner(owner, dialog);
    EXPECT_EQ(32767, dialog.Left());
    EXPECT_EQ(32767, dialog.Top());
}

TEST(CenterOnScreen, CentresInFractionalTwipsWithoutClamping) {
    struct Case {
        tk::Twips width, height, left, top;
    };
    for (const Case& c :
         {Case{5490, 6030, 3255, 1485}, Case{5491, 6031, 3254.5f, 1484.5f}, Case{13000, 9000, -500, 0}}) {
        SCOPED_TRACE(c.width);
        testsupport::ScriptedDisplay display;
        tk::Form window(display, "window", {100, 100, c.width, c.height});
        run::CenterOnScreen(window);
        EXPECT_EQ(c.left, window.Left());
        EXPECT_EQ(c.top, window.Top());
    }
}

TEST(ApplyCommonIcon, GivesTheIconOfTheHiddenCommonWindow) {
    ProgramRun run;
    tk::Form window(run.Display(), "window", {0, 0, 1000, 1000});
    run::ApplyCommonIcon(run.Program(), window);
    EXPECT_EQ(tk::Picture{"tarvik95"}, window.Icon());
    auto* common = run.Program().frmCommon.IfLoaded();
    ASSERT_NE(nullptr, common);
    EXPECT_FALSE(common->IsVisible());
    EXPECT_EQ("Common Form", common->Caption());
    EXPECT_EQ(480, common->imgNormalIcon.Width());
}

}  // namespace
}  // namespace programtest
