#include <gtest/gtest.h>

#include <stdexcept>

#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

struct Dialog : tk::Form {
    explicit Dialog(tk::Display& d) : tk::Form(d, "frmDialog", {0, 0, 3000, 2000}) {}
    tk::CommandButton cmdEnd{*this, nullptr, "cmdEnd", {100, 100, 1200, 375}, "End"};
    tk::CommandButton cmdClose{*this, nullptr, "cmdClose", {100, 600, 1200, 375}, "Close"};
};

TEST(Forms, EndingInsideANestedModalWindowUnwindsEveryHandler) {
    testsupport::ScriptedDisplay display;
    TestWindow main(display);
    Dialog dlg(display);
    std::vector<std::string> ran;
    main.cmd.Click = [&] {
        ran.push_back("main click");
        dlg.Show(true);
        ran.push_back("main after Show");
    };
    dlg.cmdEnd.Click = [&] {
        ran.push_back("dialog click");
        display.EndProgram();
        ran.push_back("dialog after EndProgram");
    };
    dlg.cmdClose.Click = [&] { ran.push_back("dialog close"); };
    dlg.Unload = [&] { ran.push_back("dialog Unload"); };
    main.Unload = [&] { ran.push_back("main Unload"); };
    main.chk.Click = [&] { ran.push_back("main check box"); };
    display.OnModal("frmDialog", [&](tk::Form& f) {
        EXPECT_TRUE(f.IsModal());
        EXPECT_TRUE(dlg.cmdEnd.UserClick()) << "the click ran and swallowed the end";
        EXPECT_FALSE(dlg.cmdClose.UserClick()) << "acted after the end";
    });
    main.Show();

    EXPECT_TRUE(main.cmd.UserClick());

    EXPECT_EQ(ran, (std::vector<std::string>{"main click", "dialog click"}));
    EXPECT_TRUE(display.ProgramEndedCalled());
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_FALSE(main.IsVisible() || dlg.IsVisible());
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_TRUE(display.LoadedForms().empty());
    EXPECT_FALSE(main.cmd.UserClick());
    EXPECT_FALSE(main.UserClose());
    ASSERT_TRUE(main.chk.SetValue(1));
    EXPECT_EQ(ran.size(), 2u);
}

TEST(Forms, ModalShowReturnsWhenTheWindowCloses) {
    struct Case {
        std::string name;
        std::function<void(Dialog&)> close;
        bool loadedAfter;
    };
    const std::vector<Case> cases = {
        {"hidden", [](Dialog& d) { d.Hide(); }, true},
        {"unloaded by its own button", [](Dialog& d) { EXPECT_TRUE(d.cmdClose.UserClick()); }, false},
        {"closed by the close box", [](Dialog& d) { EXPECT_TRUE(d.UserClose()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDisplay display;
        Dialog dlg(display);
        int loads = 0, unloads = 0;
        dlg.Load = [&] { ++loads; };
        dlg.Unload = [&] { ++unloads; };
        dlg.cmdClose.Click = [&] { dlg.UnloadForm(); };
        display.OnModal("frmDialog", [&](tk::Form&) {
            EXPECT_TRUE(dlg.IsVisible());
            c.close(dlg);
        });
        dlg.Show(true);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(unloads, c.loadedAfter ? 0 : 1);
        EXPECT_EQ(dlg.IsLoaded(), c.loadedAfter);
        EXPECT_FALSE(dlg.IsVisible());
        EXPECT_FALSE(dlg.IsModal());
    }
}

TEST(Forms, AWindowWithoutControlBoxRefusesTheUsersClose) {
    testsupport::ScriptedDisplay display;
    Dialog dlg(display);
    dlg.SetControlBox(false);
    int unloads = 0;
    dlg.Unload = [&] { ++unloads; };
    dlg.EnsureLoaded();
    EXPECT_FALSE(dlg.UserClose());
    EXPECT_TRUE(dlg.IsLoaded());
    EXPECT_EQ(0, unloads);
}

TEST(Forms, UnscriptedModalWindowsFailTheTest) {
    testsupport::ScriptedDisplay display;
    Dialog dlg(display);
    EXPECT_THROW(dlg.Show(true), std::logic_error);
    EXPECT_FALSE(dlg.IsModal());
    display.OnModal("frmDialog", [](tk::Form&) {});  // leaves it open
    EXPECT_THROW(dlg.Show(true), std::logic_error);
}

TEST(Forms, LoadRunsOnceAndSeesTheWindowLoaded) {
    testsupport::ScriptedDisplay display;
    TestWindow w(display);
    int loads = 0;
    w.Load = [&] {
        ++loads;
        EXPECT_TRUE(w.IsLoaded());
        w.EnsureLoaded();  // a use from inside Load does not load again
        w.Move(300, 200);
    };
    w.Show();
    w.Show();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(display.LoadedForms(), std::vector<tk::Form*>{&w});
}

TEST(Forms, UnloadFromItsOwnUnloadHandlerDoesNotRecurse) {
    testsupport::ScriptedDisplay display;
    TestWindow w(display);
    int unloads = 0;
    w.Unload = [&] {
        ++unloads;
        w.UnloadForm();
    };
    w.EnsureLoaded();
    EXPECT_TRUE(w.UserClose());
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(display.LoadedForms().empty());
}

TEST(Forms, FormSlotGivesAFreshWindowAfterUnload) {
    testsupport::ScriptedDisplay display;
    int made = 0, loads = 0;
    tk::FormSlot<TestWindow> slot([&] {
        ++made;
        auto w = std::make_unique<TestWindow>(display);
        w->Load = [&loads] { ++loads; };
        return w;
    });
    EXPECT_EQ(slot.IfLoaded(), nullptr);
    TestWindow& first = slot();
    ASSERT_TRUE(first.chk.SetValue(1));
    EXPECT_EQ(&slot(), &first);
    EXPECT_EQ(loads, 1);

    first.UnloadForm();
    EXPECT_EQ(slot.IfLoaded(), nullptr);
    TestWindow& second = slot();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.chk.Value(), 0) << "the new window starts afresh";
    EXPECT_EQ(made, 2);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(slot.IfLoaded(), &second);
}

TEST(Display, MessageBoxTitlesDefaultToTheProductName) {
    struct Case {
        std::string product, title;
        int code;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Tarvik 95", "", tk::vbExclamation, "Tarvik 95"},
        {"Tarvik 95", "Save Profile", tk::vbCritical, "Save Profile"},
        {"Other Name", "", tk::vbOKOnly, "Other Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        testsupport::ScriptedDisplay display(c.product);
        EXPECT_EQ(display.MsgBox("text", c.code, c.title), tk::vbOK);
        ASSERT_EQ(display.Boxes().size(), 1u);
        EXPECT_EQ(display.Boxes()[0].title, c.shown);
        EXPECT_EQ(display.Boxes()[0].code, c.code);
        EXPECT_EQ(display.Boxes()[0].text, "text");
    }
}

TEST(Display, QuestionsNeedAScriptedAnswer) {
    testsupport::ScriptedDisplay display;
    display.AnswerNext(tk::vbNo);
    display.AnswerNext(tk::vbYes);
    EXPECT_EQ(display.MsgBox("First?", 36), tk::vbNo);
    EXPECT_EQ(display.MsgBox("Second?", 36), tk::vbYes);
    EXPECT_THROW(display.MsgBox("Third?", 36), std::logic_error);
    EXPECT_EQ(display.Boxes().size(), 3u);
    display.ClearBoxes();
    EXPECT_TRUE(display.Boxes().empty());
}

TEST(Display, BeepsEventsAndScreen) {
    testsupport::ScriptedDisplay display;
    display.Beep();
    display.Beep();
    display.DoEvents();
    EXPECT_EQ(display.Beeps(), 2);
    EXPECT_EQ(display.DoEventsCount(), 1);
    EXPECT_EQ(display.ScreenWidth(), 12000);
    EXPECT_EQ(display.ScreenHeight(), 9000);
    display.SetScreenSize(9600, 7200);
    EXPECT_EQ(display.ScreenWidth(), 9600);
}

}  // namespace
