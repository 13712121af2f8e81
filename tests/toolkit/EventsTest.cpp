// The classic rule: a change of value runs the event inside the setter, for
// the program's assignments and the user's actions alike; assigning the value
// a control already holds runs nothing.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

struct EventCase {
    std::string name;
    std::function<std::function<void()>&(TestWindow&)> event;
    std::function<std::string(TestWindow&)> value;
    std::function<void(TestWindow&)> assign;  // changes the value
    std::function<bool(TestWindow&)> user;    // changes it again, as the user
};

std::vector<EventCase> Cases() {
    auto prepareLists = [](tk::ListControl& l) {
        for (const char* s : {"one", "two", "three"}) l.AddItem(s);
    };
    return {{"check box", [](TestWindow & w) -> auto& {return w.chk.Click;
}
, [](TestWindow& w) { return std::to_string(w.chk.Value()); }, [](TestWindow& w) { ASSERT_TRUE(w.chk.SetValue(1)); },
    [](TestWindow& w) { return w.chk.UserClick(); }
}  // namespace
, {"option button", [](TestWindow& w) -> auto& {return w.opt2.Click;
}
, [](TestWindow& w) { return std::to_string(w.opt2.Value()); }, [](TestWindow& w) { w.opt2.SetValue(true); },
    [](TestWindow& w) {
        w.opt3.SetValue(true);  // the others' Click does not run for opt2
        return w.opt2.UserClick();
    }
}
, {"list box", [](TestWindow& w) -> auto& {return w.lst.Click;
}
, [](TestWindow& w) { return w.lst.Text(); },
    [prepareLists](TestWindow& w) {
        prepareLists(w.lst);
        ASSERT_TRUE(w.lst.SetListIndex(1));
    },
    [](TestWindow& w) { return w.lst.UserSelect(2); }
}
, {"combo box", [](TestWindow& w) -> auto& {return w.cmb.Click;
}
, [](TestWindow& w) { return w.cmb.Text(); },
    [prepareLists](TestWindow& w) {
        prepareLists(w.cmb);
        ASSERT_TRUE(w.cmb.SetListIndex(0));
    },
    [](TestWindow& w) { return w.cmb.UserSelect(1); }
}
, {"text box", [](TestWindow& w) -> auto& {return w.txt.Change;
}
, [](TestWindow& w) { return w.txt.Text(); }, [](TestWindow& w) { w.txt.SetText("12"); },
    [](TestWindow& w) { return w.txt.UserSetText("34"); }
}
, {"scroll bar", [](TestWindow& w) -> auto& {return w.vsc.Change;
}
, [](TestWindow& w) { return std::to_string(w.vsc.Value()); }, [](TestWindow& w) { ASSERT_TRUE(w.vsc.SetValue(5)); },
    [](TestWindow& w) { return w.vsc.UserArrowDown(); }
}
, {"drive list", [](TestWindow& w) -> auto& {return w.drv.Change;
}
, [](TestWindow& w) { return w.drv.Drive(); },
    [](TestWindow& w) {
        w.drv.SetDrives({"a:", "c: [WIN95]", "d: [DATA]"});
        ASSERT_TRUE(w.drv.SetDrive("C:\\"));
    },
    [](TestWindow& w) { return w.drv.UserSelectDrive(2); }
}
, {"tab strip", [](TestWindow& w) -> auto& {return w.tab.Click;
}
, [](TestWindow& w) { return std::to_string(w.tab.SelectedIndex()); },
    [](TestWindow& w) { ASSERT_TRUE(w.tab.SetSelectedIndex(1)); }, [](TestWindow& w) { return w.tab.UserSelectTab(2); }
}
,
}
;
}

TEST(Events, RunInsideTheSetterOnlyWhenTheValueChanges) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDisplay display;
        TestWindow w(display);
        w.EnsureLoaded();
        std::vector<std::string> seen;  // the value as each run saw it
        c.event(w) = [&] { seen.push_back(c.value(w)); };

        c.assign(w);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.value(w)) << "the handler ran before the value was stored";

        c.assign(w);  // the same value again
        EXPECT_EQ(seen.size(), 1u) << "assigning the held value ran the event";

        const std::string before = c.value(w);
        EXPECT_TRUE(c.user(w));
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1], c.value(w));
        if (c.name != "option button") {
            EXPECT_NE(seen[1], before);
        }
    }
}

TEST(Events, NothingRunsOnceTheProgramHasEnded) {
    testsupport::ScriptedDisplay display;
    TestWindow w(display);
    w.EnsureLoaded();
    int runs = 0;
    w.chk.Click = [&] { ++runs; };
    w.txt.Change = [&] { ++runs; };
    EXPECT_THROW(display.EndProgram(), tk::ProgramEnded);

    EXPECT_TRUE(display.ProgramEndedCalled());
    EXPECT_FALSE(w.IsLoaded());
    ASSERT_TRUE(w.chk.SetValue(1));
    w.txt.SetText("late");
    EXPECT_FALSE(w.chk.UserClick());
    EXPECT_FALSE(w.cmd.UserClick());
    EXPECT_EQ(runs, 0);
}

TEST(Events, UserActionsNeedAReachableControl) {
    struct Case {
        std::string name;
        std::function<void(TestWindow&)> block;
    };
    const std::vector<Case> cases = {
        {"control disabled", [](TestWindow& w) { w.optA.SetEnabled(false); }},
        {"control hidden", [](TestWindow& w) { w.optA.SetVisible(false); }},
        {"frame disabled", [](TestWindow& w) { w.fra.SetEnabled(false); }},
        {"frame hidden", [](TestWindow& w) { w.fra.SetVisible(false); }},
        {"window unloaded", [](TestWindow& w) { w.UnloadForm(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDisplay display;
        TestWindow w(display);
        w.EnsureLoaded();
        int clicks = 0;
        w.optA.Click = [&] { ++clicks; };
        c.block(w);
        EXPECT_FALSE(w.optA.UserClick());
        EXPECT_FALSE(w.optA.Value());
        EXPECT_EQ(clicks, 0);
    }
    // A window that is loaded but not shown can be acted on.
    testsupport::ScriptedDisplay display;
    TestWindow w(display);
    w.EnsureLoaded();
    EXPECT_FALSE(w.IsVisible());
    EXPECT_TRUE(w.optA.UserClick());
    EXPECT_TRUE(w.optA.Value());
}

TEST(Events, FromUserOnlyForTheUsersOwnAction) {
    testsupport::ScriptedDisplay display;
    TestWindow w(display);
    w.EnsureLoaded();
    std::vector<std::pair<std::string, bool>> seen;
    w.chk.Click = [&] {
        seen.emplace_back("chkOne", w.chk.FromUser());
        ASSERT_TRUE(w.chk2.SetValue(w.chk.Value()));  // a handler assigning another control
    };
    w.chk2.Click = [&] { seen.emplace_back("chkTwo", w.chk2.FromUser()); };

    EXPECT_TRUE(w.chk.UserClick());
    const std::vector<std::pair<std::string, bool>> byUser = {{"chkOne", true}, {"chkTwo", false}};
    EXPECT_EQ(seen, byUser);
    EXPECT_FALSE(w.chk.FromUser()) << "still marked after the action";

    seen.clear();
    ASSERT_TRUE(w.chk.SetValue(0));
    const std::vector<std::pair<std::string, bool>> byProgram = {{"chkOne", false}, {"chkTwo", false}};
    EXPECT_EQ(seen, byProgram);
}

TEST(Events, PointerAndFocusEvents) {
    testsupport::ScriptedDisplay display;
    TestWindow w(display);
    w.EnsureLoaded();
    std::vector<std::string> seen;
    w.txt.GotFocus = [&] {
        seen.push_back("focus");
        w.txt.SetSelStart(0);
        w.txt.SetSelLength(65535);
    };
    w.lbl.MouseMove = [&] { seen.push_back("label"); };
    w.MouseMove = [&] { seen.push_back("window"); };
    w.txt.SetText("99");
    EXPECT_TRUE(w.txt.UserFocus());
    EXPECT_TRUE(w.lbl.UserPointAt());
    EXPECT_TRUE(w.UserPointAt());
    EXPECT_EQ(seen, (std::vector<std::string>{"focus", "label", "window"}));
    EXPECT_EQ(w.txt.SelLength(), 2);
}

}  // namespace
