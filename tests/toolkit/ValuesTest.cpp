#include <gtest/gtest.h>

#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

class Values : public ::testing::Test {
protected:
    Values() {
        w.EnsureLoaded();
        w.vsc.Change = [this] { changes.push_back(w.vsc.Value()); };
        w.drv.Change = [this] { drives.push_back(w.drv.Drive()); };
    }
    testsupport::ScriptedDisplay display;
    TestWindow w{display};
    std::vector<int> changes;
    std::vector<std::string> drives;
};

TEST_F(Values, ScrollBarWithMinAboveMax) {
    // A spin field: 99 at the top end, 0 at the bottom.
    w.vsc.SetMin(99);
    w.vsc.SetMax(0);
    ASSERT_TRUE(w.vsc.SetValue(98));
    for (int bad : {100, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(w.vsc.SetValue(bad).ok());
        EXPECT_EQ(w.vsc.Value(), 98);
    }
    changes.clear();

    struct Step {
        bool up;
        int expected;
    };
    // Up raises toward Min and stops there; down lowers toward Max.
    const std::vector<Step> steps = {{true, 99}, {true, 99}, {false, 98}};
    for (const auto& s : steps) EXPECT_TRUE(s.up ? w.vsc.UserArrowUp() : w.vsc.UserArrowDown());
    EXPECT_EQ(w.vsc.Value(), 98);
    EXPECT_EQ(changes, (std::vector<int>{99, 98})) << "an arrow at the end changed something";

    ASSERT_TRUE(w.vsc.SetValue(0));
    changes.clear();
    EXPECT_TRUE(w.vsc.UserArrowDown());
    EXPECT_EQ(w.vsc.Value(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(Values, ScrollBarStepsStopAtTheEnd) {
    w.vsc.SetMax(10);
    w.vsc.SetSmallChange(4);
    ASSERT_TRUE(w.vsc.SetValue(8));
    changes.clear();
    EXPECT_TRUE(w.vsc.UserArrowDown());
    EXPECT_TRUE(w.vsc.UserArrowDown());
    EXPECT_TRUE(w.vsc.UserArrowUp());
    EXPECT_EQ(changes, (std::vector<int>{10, 6}));
}

TEST_F(Values, NewRangeMovesTheValueToTheNearerEnd) {
    struct Case {
        int min, max, value;  // the range set, then the value expected
        bool change;
    };
    ASSERT_TRUE(w.vsc.SetValue(50));
    changes.clear();
    const std::vector<Case> cases = {
        {0, 30, 30, true},    // above the new range: to Max
        {40, 30, 30, false},  // reversed, still inside
        {20, 10, 20, true},   // above again: to Min, the nearer end
        {99, 0, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        const std::size_t before = changes.size();
        w.vsc.SetMin(c.min);
        w.vsc.SetMax(c.max);
        EXPECT_EQ(w.vsc.Value(), c.value);
        EXPECT_EQ(changes.size() > before, c.change);
    }
}

TEST_F(Values, DriveListRefusesALetterNotListed) {
    w.drv.SetDrives({"a:", "c: [WIN95]", "d: [DATA]"});
    EXPECT_EQ(w.drv.Drive(), "a:");  // the first entry, without Change
    ASSERT_TRUE(w.drv.SetDrive("D"));
    for (const std::string bad : {"x:", "", "e:\\"}) {
        SCOPED_TRACE(bad);
        const tk::Status s = w.drv.SetDrive(bad);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find("drvDrive"), std::string::npos) << s.message();
        EXPECT_EQ(w.drv.Drive(), "d: [DATA]");
    }
    ASSERT_TRUE(w.drv.SetDrive("d:\\"));  // the same drive: no Change
    EXPECT_EQ(drives, std::vector<std::string>{"d: [DATA]"});

    // New entries keep the drive when its letter is still there.
    w.drv.SetDrives({"c: [WIN95]", "d: [BACKUP]"});
    EXPECT_EQ(w.drv.Drive(), "d: [BACKUP]");
    w.drv.SetDrives({"c: [WIN95]"});
    EXPECT_EQ(w.drv.Drive(), "c: [WIN95]");
    EXPECT_EQ(drives.size(), 1u);
    EXPECT_FALSE(w.drv.UserSelectDrive(1));
}

}  // namespace
