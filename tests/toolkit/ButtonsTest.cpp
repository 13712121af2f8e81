/*
 * Checks how check boxes, option buttons, command buttons, labels and tabs take values and clicks,
 * and how controls are stacked, with a scripted display in place of a real one. Tests put counting
 * handlers on Click and then act by two routes: setters, as program code would, and the User
 * calls, as a person would. The routes can differ, as setting a selected option button again is
 * silent while a user's click on it is reported. Values and click counts are compared together, so
 * a change without its event, or an event without a change, shows up.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

class Buttons : public ::testing::Test {
protected:
    // Runs after both members below are built, so each test starts with a loaded window.
    Buttons() { w.EnsureLoaded(); }
    // Has to stay above the window, which is built with a reference to it: members are made in
    // this order and destroyed in reverse.
    testsupport::ScriptedDisplay display;
    TestWindow w{display};
};

TEST_F(Buttons, CheckBoxRefusesValuesOtherThanZeroOneTwo) {
    int clicks = 0;
    w.chk.Click = [&] { ++clicks; };
    // This accepted change gives the one click counted at the end, so a refused value must add
    // none. Starting from grayed also shows whether a refusal resets the box to 0.
    ASSERT_TRUE(w.chk.SetValue(tk::vbGrayed));
    for (int bad : {3, -1}) {
        SCOPED_TRACE(bad);
        const tk::Status s = w.chk.SetValue(bad);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find("Invalid property value"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find("chkOne"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(std::to_string(bad)), std::string::npos) << s.message();
        EXPECT_EQ(w.chk.Value(), tk::vbGrayed);
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, CheckBoxUserClickCycles) {
    // A click on a grayed box checks it, and none of these clicks leads to grayed. Each row sets
    // its own start value, so the rows do not depend on each other.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 0}, {2, 1}};
    for (auto [from, to] : cases) {
        SCOPED_TRACE(from);
        ASSERT_TRUE(w.chk.SetValue(from));
        EXPECT_TRUE(w.chk.UserClick());
        EXPECT_EQ(w.chk.Value(), to);
    }
}

TEST_F(Buttons, OptionGroupKeepsExactlyOneSelected) {
    std::vector<std::string> clicks;
    for (tk::OptionButton* o : {&w.opt1, &w.opt2, &w.opt3, &w.optA, &w.optB}) {
        // The button is captured by value, because the loop variable is gone by the time the
        // handler runs.
        o->Click = [&clicks, o] { clicks.push_back(o->Name()); };
    }
    // One digit for each button in the order of the list, so "10001" means opt1 and optB are
    // selected.
    auto selected = [&] {
        std::string s;
        for (tk::OptionButton* o : {&w.opt1, &w.opt2, &w.opt3, &w.optA, &w.optB}) s += o->Value() ? "1" : "0";
        return s;
    };

    w.opt1.SetValue(true);
    w.optB.SetValue(true);  // the frame is its own group
    EXPECT_EQ(selected(), "10001");
    // Clears opt1 in the form's group and leaves optB in the frame alone, so 10001 becomes 00101.
    // The button that loses the selection gets no Click.
    w.opt3.SetValue(true);
    EXPECT_EQ(selected(), "00101");
    w.opt3.SetValue(false);  // a group never has none selected
    EXPECT_EQ(selected(), "00101");
    w.opt3.SetValue(true);  // already selected: nothing
    EXPECT_TRUE(w.opt2.UserClick());
    EXPECT_EQ(selected(), "01001");
    EXPECT_EQ(clicks, (std::vector<std::string>{"opt1", "optB", "opt3", "opt2"}))
        << "only the newly selected one clicks";

    // A user's click on the selected button clicks again, as on Windows.
    clicks.clear();
    EXPECT_TRUE(w.opt2.UserClick());
    EXPECT_EQ(clicks, (std::vector<std::string>{"opt2"}));
    EXPECT_EQ(selected(), "01001");
}

TEST_F(Buttons, CommandButtonAndLabelClick) {
    int clicks = 0;
    w.cmd.Click = [&] { ++clicks; };
    // Adds ten where the button adds one, so the sum tells who clicked: 11 is one each, and a
    // click let through by the disabled button would make it 12.
    w.lbl.Click = [&] { clicks += 10; };
    EXPECT_TRUE(w.cmd.UserClick());
    EXPECT_TRUE(w.lbl.UserClick());
    w.cmd.SetEnabled(false);
    EXPECT_FALSE(w.cmd.UserClick());
    EXPECT_EQ(clicks, 11);
}

TEST_F(Buttons, TabStripSelectsOnlyExistingTabs) {
    int clicks = 0;
    w.tab.Click = [&] { ++clicks; };
    EXPECT_EQ(w.tab.SelectedIndex(), 0);
    // The strip has tabs 0 to 2, so these are the nearest indexes outside either end. Both routes
    // must refuse them without a Click.
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(w.tab.SetSelectedIndex(bad).ok());
        EXPECT_FALSE(w.tab.UserSelectTab(bad));
    }
    EXPECT_TRUE(w.tab.UserSelectTab(0));  // the current tab: no Click
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(w.tab.UserSelectTab(2));
    EXPECT_EQ(w.tab.SelectedIndex(), 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, StackingOrderFrontFirst) {
    // Controls join the back of their container's list as they are made.
    ASSERT_EQ(w.fra.Children().size(), 3u);
    EXPECT_EQ(w.fra.Children().front(), &w.optA);
    EXPECT_EQ(w.Children().front(), &w.fra);
    // Controls counts the frame's three children too, while Children holds just what sits directly
    // on the form.
    EXPECT_EQ(w.Children().size(), w.Controls().size() - 3);

    w.cmd.BringToFront();
    EXPECT_EQ(w.Children().front(), &w.cmd);
    w.cmd.SendToBack();
    EXPECT_EQ(w.Children().back(), &w.cmd);
    // The label sits in the frame, so it moves to the front of the frame's list and the form's
    // order stays as it was.
    w.lbl.BringToFront();
    EXPECT_EQ(w.fra.Children().front(), &w.lbl);
    EXPECT_EQ(w.Children().back(), &w.cmd) << "a frame's child moved in the form's list";
}

}  // namespace
