#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RecordingPeers.h"
#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

using Calls = std::vector<std::string>;

class Peers : public ::testing::Test {
protected:
    Peers() { display.SetFactory(&factory); }
    RecordingFactory factory;  // outlives the peers, which write to it
    testsupport::ScriptedDisplay display;
    TestWindow w{display};
};

TEST_F(Peers, AttachingPushesTheWholeState) {
    // State set before the window loads.
    w.SetCaption("Test Window");
    ASSERT_TRUE(w.chk.SetValue(2));
    w.chk.SetEnabled(false);
    w.lst.AddItem("x");
    w.lst.AddItem("y");
    ASSERT_TRUE(w.lst.SetListIndex(1));
    w.txt.SetText("99");
    w.txt.SetSelLength(65535);
    w.txt.SetMaxLength(3);
    w.vsc.SetMin(30);
    w.vsc.SetMax(0);
    w.cmd.BringToFront();

    w.EnsureLoaded();

    ASSERT_NE(w.Peer(), nullptr);
    EXPECT_EQ(factory.For("frmTest"),
              (Calls{"Created()", "SetCaption(Test Window)", "SetIcon()", "SetBounds(0,0,6000,4000)",
                     "SetFont(MS Sans Serif 8.25)", "SetBackColor(8000000f)"}));
    EXPECT_EQ(factory.For("chkOne"),
              (Calls{"Created(in frmTest)", "SetBounds(100,1200,2000,250)", "SetEnabled(0)", "SetVisible(1)",
                     "SetFont(MS Sans Serif 8.25)", "SetColors(80000012,8000000f)", "SetCaption(&One)", "SetValue(2)",
                     "SetZOrder(1)"}));
    const Calls lst = factory.For("lstPlain");
    EXPECT_NE(std::find(lst.begin(), lst.end(), "SetItems(x|y)"), lst.end());
    EXPECT_NE(std::find(lst.begin(), lst.end(), "SetListIndex(1)"), lst.end());
    const Calls txt = factory.For("txtField");
    for (const char* call : {"SetText(99)", "SetSelection(0,2)", "SetMaxLength(3)"}) {
        EXPECT_NE(std::find(txt.begin(), txt.end(), call), txt.end()) << call;
    }
    const Calls vsc = factory.For("vscSpin");
    EXPECT_NE(std::find(vsc.begin(), vsc.end(), "SetRange(30,0)"), vsc.end());
    EXPECT_EQ(factory.For("optA").front(), "Created(in fraGroup)");
    EXPECT_EQ(factory.For("linRule")[5].rfind("SetColors(80000011", 0), 0u);

    // Peers come in construction order, each container before its contents,
    // and the stacking is laid last with the front-most control raised last.
    auto at = [&](const std::string& entry) { return std::find(factory.log.begin(), factory.log.end(), entry); };
    EXPECT_LT(at("frmTest.Created()"), at("fraGroup.Created(in frmTest)"));
    EXPECT_LT(at("fraGroup.Created(in frmTest)"), at("optA.Created(in fraGroup)"));
    EXPECT_LT(at("optA.Created(in fraGroup)"), at("opt1.Created(in frmTest)"));
    EXPECT_EQ(factory.log.back(), "optA.SetZOrder(1)");
    const auto lastFormRaise = std::find_if(factory.log.rbegin(), factory.log.rend(), [](const std::string& e) {
        return e.find("SetZOrder") != std::string::npos && e.rfind("opt", 0) != 0 && e.rfind("lbl", 0) != 0;
    });
    EXPECT_EQ(*lastFormRaise, "cmdGo.SetZOrder(1)");
}

TEST_F(Peers, LaterChangesArePushedAsTheyHappen) {
    w.EnsureLoaded();
    factory.Clear();
    struct Case {
        std::string name;
        std::function<void()> change;
        Calls pushed;
    };
    const std::vector<Case> cases = {
        {"check box", [&] { ASSERT_TRUE(w.chk.SetValue(1)); }, {"chkOne.SetValue(1)"}},
        {"same value", [&] { ASSERT_TRUE(w.chk.SetValue(1)); }, {}},
        {"refused value", [&] { EXPECT_FALSE(w.chk.SetValue(5).ok()); }, {}},
        {"option group", [&] { w.opt2.SetValue(true); }, {"opt2.SetValue(1)"}},
        {"option moves", [&] { w.opt1.SetValue(true); }, {"opt2.SetValue(0)", "opt1.SetValue(1)"}},
        {"enabled", [&] { w.cmd.SetEnabled(false); }, {"cmdGo.SetEnabled(0)"}},
        {"caption", [&] { w.fra.SetCaption("New"); }, {"fraGroup.SetCaption(New)"}},
        {"move",
         [&] {
             w.img.Move({1, 2, 3, 4});
         },
         {"imgIcon.SetBounds(1,2,3,4)"}},
        {"front", [&] { w.tab.BringToFront(); }, {"tabPages.SetZOrder(1)"}},
        {"back", [&] { w.tab.SendToBack(); }, {"tabPages.SetZOrder(0)"}},
        {"list", [&] { w.cmb.AddItem("a"); }, {"cmbChoice.SetItems(a)", "cmbChoice.SetListIndex(-1)"}},
        {"batch",
         [&] {
             w.lstSorted.AddItems({"b", "c"});
         },
         {"lstSorted.SetItems(b|c)", "lstSorted.SetListIndex(-1)"}},
        {"text", [&] { w.txt.SetText("5"); }, {"txtField.SetText(5)", "txtField.SetSelection(0,0)"}},
        {"range", [&] { w.vsc.SetMax(-3); }, {"vscSpin.SetRange(0,-3)"}},
        {"window moved", [&] { w.Move(10, 20); }, {"frmTest.SetBounds(10,20,6000,4000)"}},
        {"window dragged", [&] { w.UserMoved(30, 40); }, {}},
        {"tab", [&] { EXPECT_TRUE(w.tab.UserSelectTab(1)); }, {"tabPages.SetSelectedIndex(1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        factory.Clear();
        c.change();
        EXPECT_EQ(factory.log, c.pushed);
    }
    EXPECT_EQ(w.Left(), 30);
}

TEST_F(Peers, UnloadDropsThePeersAndTheNextLoadMakesNewOnes) {
    w.Show();
    EXPECT_EQ(factory.log.back(), "frmTest.Show(0)");
    w.UnloadForm();
    EXPECT_EQ(w.Peer(), nullptr);
    EXPECT_EQ(w.chk.Peer(), nullptr);
    const Calls form = factory.For("frmTest");
    EXPECT_EQ(std::vector<std::string>(form.end() - 2, form.end()), (Calls{"Hide()", "Destroyed()"}));
    EXPECT_EQ(factory.For("fraGroup").back(), "Destroyed()");
    EXPECT_TRUE(w.chk.SetValue(1).ok());  // headless again: nothing pushed, nothing breaks

    factory.Clear();
    w.EnsureLoaded();
    EXPECT_EQ(factory.For("chkOne")[0], "Created(in frmTest)");
    EXPECT_EQ(factory.For("chkOne")[7], "SetValue(1)");
}

// Two pages at one place, and a frame beside them that they only partly cover.
struct PagedWindow : tk::Form {
    explicit PagedWindow(tk::Display& d) : tk::Form(d, "frmPaged", {0, 0, 6000, 4000}) {}
    tk::Frame front{*this, nullptr, "fraFront", {100, 100, 3000, 2000}};
    tk::Frame back{*this, nullptr, "fraBack", {100, 100, 3000, 2000}};
    tk::Frame beside{*this, nullptr, "fraBeside", {2000, 100, 3000, 2000}};
    tk::CheckBox inFront{*this, &front, "chkFront", {50, 50, 900, 250}, "Front"};
    tk::CheckBox inBack{*this, &back, "chkBack", {50, 50, 900, 250}, "Back"};
    tk::Frame nested{*this, &back, "fraNested", {50, 400, 2000, 1000}, "Nested"};
    tk::Label deep{*this, &nested, "lblDeep", {50, 50, 900, 250}, "Deep"};
    tk::CheckBox inBeside{*this, &beside, "chkBeside", {50, 50, 900, 250}, "Beside"};
};

class WaitingContents : public Peers {
protected:
    PagedWindow p{display};
};

TEST_F(WaitingContents, OnlyWhatLiesWhollyBehindAShownFrameWaits) {
    struct Case {
        const char* what;
        std::function<void(PagedWindow&)> before;
        bool backWaits;
        bool frontWaits = false;
    };
    const std::vector<Case> cases = {
        {"as made", [](PagedWindow&) {}, true},
        {"front hidden", [](PagedWindow& q) { q.front.SetVisible(false); }, false},
        {"back brought to front", [](PagedWindow& q) { q.back.BringToFront(); }, false, true},
        {"back moved out", [](PagedWindow& q) { q.back.SetLeft(200); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagedWindow q(display);
        c.before(q);
        q.EnsureLoaded();
        EXPECT_EQ(q.back.ContentsWaiting(), c.backWaits);
        EXPECT_EQ(q.inBack.Peer() == nullptr, c.backWaits);
        EXPECT_EQ(q.deep.Peer() == nullptr, c.backWaits);
        EXPECT_FALSE(q.beside.ContentsWaiting());
        EXPECT_NE(q.inBeside.Peer(), nullptr);
        EXPECT_EQ(q.inFront.Peer() == nullptr, c.frontWaits);
        q.UnloadForm();
    }
}

TEST_F(WaitingContents, AttachingLaterPushesWhatTheControlsWereGivenMeanwhile) {
    p.EnsureLoaded();
    ASSERT_TRUE(p.inBack.SetValue(1));
    p.inBack.SetCaption("Changed");
    p.inBack.SetEnabled(false);
    p.deep.SetForeColor(tk::kRed);
    factory.Clear();
    p.back.AttachContents();
    EXPECT_FALSE(p.back.ContentsWaiting());
    const Calls box = factory.For("chkBack");
    EXPECT_EQ(box[0], "Created(in fraBack)");
    for (const char* call : {"SetEnabled(0)", "SetValue(1)", "SetCaption(Changed)"}) {
        EXPECT_NE(std::find(box.begin(), box.end(), call), box.end()) << call;
    }
    EXPECT_EQ(factory.For("lblDeep")[0], "Created(in fraNested)");
    const Calls label = factory.For("lblDeep");
    EXPECT_TRUE(std::any_of(label.begin(), label.end(),
                            [](const std::string& call) { return call.rfind("SetColors(ff0000,", 0) == 0; }));
    EXPECT_EQ(factory.log.back(), "fraBack.ContentsAttached()");

    factory.Clear();
    p.back.AttachContents();  // once only
    EXPECT_TRUE(factory.log.empty());
}

TEST_F(WaitingContents, FocusAskedForAWaitingControlAttachesItsFrame) {
    p.EnsureLoaded();
    factory.Clear();
    p.deep.SetFocus();
    EXPECT_FALSE(p.back.ContentsWaiting());
    EXPECT_EQ(factory.For("lblDeep").back(), "TakeFocus()");

    // Unloading drops what was attached late, and a new load waits again.
    p.UnloadForm();
    EXPECT_EQ(p.deep.Peer(), nullptr);
    p.EnsureLoaded();
    EXPECT_TRUE(p.back.ContentsWaiting());
    EXPECT_EQ(p.inBack.Peer(), nullptr);
}

}  // namespace
