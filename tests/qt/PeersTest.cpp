// The peers on a small window of our own: where the widgets stand, what they
// show, and that the user's actions reach the controls (and only those).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "PeerTestWindow.h"
#include "QtTestSupport.h"
#include "qt/BitmapFont.h"
#include "qt/Fonts.h"
#include "qt/Units.h"

namespace qttest {
namespace {

// Each test gets a fresh window, shown and active, with its counts at zero. The members are built
// in the order written, and the form needs the display, which needs the factory.
class PeerTest : public testing::Test {
protected:
    void SetUp() override {
        ShowAndActivate(*form);
        // Showing the window can run events by itself, such as a focus change; they are forgotten
        // here.
        form->ResetCounts();
    }
    void TearDown() override {
        // The form goes before Settle(), so that widgets waiting to be deleted are gone while the
        // display and the factory still exist.
        form.reset();
        Settle();
    }

    // The tab strip's widget is a container, and the clickable bar is a child inside it.
    QTabBar& Tabs() { return *Widget(form->tabPages).findChild<QTabBar*>(); }

    qtui::QtPeerFactory factory;
    ScriptedQtDisplay display{factory};
    std::unique_ptr<PeerTestWindow> form = std::make_unique<PeerTestWindow>(display);
};

TEST_F(PeerTest, WidgetsStandWhereTheLayoutPutsThem) {
    for (const tk::Control* c : form->Controls()) {
        SCOPED_TRACE(c->Name());
        // Checked by itself below, as its width is (5940 - 2730) / 15 = 214 pixels and one more,
        // and its height 0 and one more.
        if (c == &form->linRule) continue;
        EXPECT_EQ(Widget(*c).geometry(), qtui::PixelRect(c->Bounds()));
        // Positions count from the parent, so the option buttons must lie in the group's frame for
        // their bounds to be right.
        QWidget* container = c->Container() ? &Widget(*c->Container()) : &Window(*form);
        EXPECT_EQ(Widget(*c).parentWidget(), container);
    }
    // The line's box and one pixel more, so that a level line has height.
    EXPECT_EQ(Widget(form->linRule).geometry(), QRect(182, 216, 215, 1));
    // 6090 x 4425 twips outside, less the frame and caption of a dialog.
    EXPECT_EQ(Window(*form).size(), QSize(406 - 6, 295 - 25));
}

TEST_F(PeerTest, CaptionsShowWithTheirAccessKeys) {
    EXPECT_EQ(Window(*form).windowTitle(), "Peer Test");
    EXPECT_EQ(WidgetAs<QCheckBox>(form->chkTick).text(), "&Tick Me && You");
    EXPECT_EQ(WidgetAs<QRadioButton>(form->optA).text(), "Option &A");
    EXPECT_EQ(WidgetAs<QPushButton>(form->cmdOther).text(), "&Other");
    auto& label = WidgetAs<QLabel>(form->lblName);
    EXPECT_EQ(label.text(), "&Name:");
    // A QLabel treats an ampersand as an access key only when it has a buddy, so the label is made
    // its own.
    EXPECT_EQ(label.buddy(), &label) << "the label claims its access key itself";
    ASSERT_EQ(Tabs().count(), 3);
    EXPECT_EQ(Tabs().tabText(2), "Three");
    struct Case {
        const char* caption;
        const char* shown;
    };
    // A single ampersand vanishes, a doubled one becomes one, and one at the very end stays,
    // having no letter to mark.
    for (const Case& c :
         {Case{"&Tick Me && You", "Tick Me & You"}, Case{"Shut Down && &Restart", "Shut Down & Restart"},
          Case{"Plain", "Plain"}, Case{"Trailing&", "Trailing&"}}) {
        EXPECT_EQ(qtui::ShownCaption(c.caption), c.shown) << c.caption;
    }
}

// What the program sets is shown, and showing it runs the control's event
// once (inside the setter), never a second time from the widget.
TEST_F(PeerTest, ProgramChangesShowWithoutComingBack) {
    struct Case {
        const char* name;
        // Makes the change through the control, as the program would; shown then looks at the
        // widget alone.
        std::function<void(PeerTestWindow&)> change;
        const char* event;
        std::function<bool(PeerTestWindow&)> shown;
    };
    // The rows run on one window, so each must be a real change from the state before it: "grey"
    // starts from a ticked box and "scroll" moves from 5 to 8. The last row sets eight characters
    // though the limit is five, as the limit binds only the user.
    const std::vector<Case> cases = {
        {"tick", [](PeerTestWindow& f) { (void)f.chkTick.SetValue(tk::vbChecked); }, "chkTick.Click",
         [](PeerTestWindow& f) { return WidgetAs<QCheckBox>(f.chkTick).checkState() == Qt::Checked; }},
        {"grey", [](PeerTestWindow& f) { (void)f.chkTick.SetValue(tk::vbGrayed); }, "chkTick.Click",
         [](PeerTestWindow& f) { return WidgetAs<QCheckBox>(f.chkTick).checkState() == Qt::PartiallyChecked; }},
        {"option", [](PeerTestWindow& f) { (void)f.optB.SetValue(true); }, "optB.Click",
         [](PeerTestWindow& f) {
             return WidgetAs<QRadioButton>(f.optB).isChecked() && !WidgetAs<QRadioButton>(f.optA).isChecked();
         }},
        {"list", [](PeerTestWindow& f) { (void)f.lstItems.SetListIndex(2); }, "lstItems.Click",
         [](PeerTestWindow& f) { return WidgetAs<QListWidget>(f.lstItems).currentRow() == 2; }},
        {"combo", [](PeerTestWindow& f) { (void)f.cmbChoice.SetListIndex(1); }, "cmbChoice.Click",
         [](PeerTestWindow& f) { return WidgetAs<QComboBox>(f.cmbChoice).currentText() == "Second"; }},
        {"drive", [](PeerTestWindow& f) { (void)f.drvDrive.SetDrive("D"); }, "drvDrive.Change",
         [](PeerTestWindow& f) { return WidgetAs<QComboBox>(f.drvDrive).currentText() == "d: [data]"; }},
        {"scroll", [](PeerTestWindow& f) { (void)f.vscSpin.SetValue(8); }, "vscSpin.Change",
         // Min 10 is the top: 8 lies two steps below it.
         [](PeerTestWindow& f) { return WidgetAs<QScrollBar>(f.vscSpin).value() == 2; }},
        {"tab", [](PeerTestWindow& f) { (void)f.tabPages.SetSelectedIndex(2); }, "tabPages.Click",
         [](PeerTestWindow& f) { return Widget(f.tabPages).findChild<QTabBar*>()->currentIndex() == 2; }},
        {"text", [](PeerTestWindow& f) { (void)f.txtName.SetText("abcdefgh"); }, "txtName.Change",
         [](PeerTestWindow& f) { return WidgetAs<QLineEdit>(f.txtName).text() == "abcdefgh"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ResetCounts();
        c.change(*form);
        // Gives anything the widget may have queued the time to come back, so that a second event
        // would be counted below.
        Settle();
        EXPECT_EQ(form->N(c.event), 1);
        // An event the program caused must not be marked as the user's.
        EXPECT_TRUE(form->fromUser.empty());
        EXPECT_TRUE(c.shown(*form));
    }
}

TEST_F(PeerTest, ClicksReachTheControlsAsTheUsers) {
    auto& tick = WidgetAs<QCheckBox>(form->chkTick);
    // Aimed at the box itself, since the widget is wider than the part that answers a click.
    QTest::mouseClick(&tick, Qt::LeftButton, {}, IndicatorPoint(tick));
    EXPECT_EQ(form->chkTick.Value(), tk::vbChecked);
    EXPECT_EQ(tick.checkState(), Qt::Checked);
    QTest::mouseClick(&tick, Qt::LeftButton, {}, IndicatorPoint(tick));
    EXPECT_EQ(form->chkTick.Value(), tk::vbUnchecked);
    EXPECT_EQ(form->N("chkTick.Click"), 2);

    // Set by the program, so the list of the user's events below has no entry for optA.
    form->optA.SetValue(true);
    auto& b = WidgetAs<QRadioButton>(form->optB);
    QTest::mouseClick(&b, Qt::LeftButton, {}, IndicatorPoint(b));
    EXPECT_TRUE(form->optB.Value());
    EXPECT_FALSE(form->optA.Value());
    // Choosing optB has to clear optA in the control and in the widget alike.
    EXPECT_FALSE(WidgetAs<QRadioButton>(form->optA).isChecked()) << "the group is the toolkit's";

    QTest::mouseClick(&Widget(form->cmdOK), Qt::LeftButton);
    EXPECT_EQ(form->N("cmdOK.Click"), 1);

    auto& list = WidgetAs<QListWidget>(form->lstItems);
    // The item's rectangle counts from the viewport, which is also where a list view receives its
    // clicks.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(form->lstItems.ListIndex(), 1);

    QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(1).center());
    EXPECT_EQ(form->tabPages.SelectedIndex(), 1);

    const std::vector<std::string> users = {"chkTick.Click", "chkTick.Click",  "optB.Click",
                                            "cmdOK.Click",   "lstItems.Click", "tabPages.Click"};
    // Compares order and number at once: a doubled or missing event shifts the whole list.
    EXPECT_EQ(form->fromUser, users);
}

TEST_F(PeerTest, DropDownChoicesReachTheControls) {
    auto& combo = WidgetAs<QComboBox>(form->cmbChoice);
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    // Nothing is chosen at first, so the first Down goes to entry 0 and the second to entry 1,
    // with one event each.
    EXPECT_EQ(form->cmbChoice.ListIndex(), 0);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(form->cmbChoice.ListIndex(), 1);
    EXPECT_EQ(form->N("cmbChoice.Click"), 2);

    auto& drive = WidgetAs<QComboBox>(form->drvDrive);
    drive.setFocus();
    QTest::keyClick(&drive, Qt::Key_Down);
    // The list starts at its first drive, so a single Down reaches the second, and the control
    // hands out the whole entry, not just the letter.
    EXPECT_EQ(form->drvDrive.Drive(), "c: [win95]");
    EXPECT_EQ(form->N("drvDrive.Change"), 1);
}

// The entries are taken out of a drop-down list around a change of its
// font; it must show the same entries and choice after, and tell the
// program of no choice.
TEST_F(PeerTest, ADropDownListKeepsItsEntriesAndChoiceThroughAChangeOfFont) {
    ASSERT_TRUE(form->cmbChoice.SetListIndex(1));
    ASSERT_TRUE(form->drvDrive.SetDrive("d: [data]"));
    // Forgets the events of the two choices just made, so that a count of 0 below speaks of the
    // font changes alone.
    form->ResetCounts();
    struct Case {
        tk::Control* control;
        QStringList entries;
        int chosen;
        const char* event;
    };
    for (const Case& c : {Case{&form->cmbChoice, {"First", "Second", "Third"}, 1, "cmbChoice.Click"},
                          Case{&form->drvDrive, {"a: [floppy]", "c: [win95]", "d: [data]"}, 2, "drvDrive.Change"}}) {
        SCOPED_TRACE(c.control->Name());
        auto& box = WidgetAs<QComboBox>(*c.control);
        // The lists start out not bold, so the font really changes both times, there and back.
        for (bool bold : {true, false}) {
            c.control->SetFont(tk::Font{"MS Sans Serif", 8.25f, bold});
            EXPECT_EQ(box.font().bold(), bold);
            QStringList shown;
            for (int i = 0; i < box.count(); ++i) shown << box.itemText(i);
            EXPECT_EQ(shown, c.entries);
            EXPECT_EQ(box.currentIndex(), c.chosen);
            // The index alone could be right over a wrong entry, so the text shown is compared
            // too.
            EXPECT_EQ(box.currentText(), c.entries[c.chosen]);
        }
        // Counted after both changes of font: neither taking the entries out nor putting them back
        // may look like a choice.
        EXPECT_EQ(form->N(c.event), 0);
    }
    EXPECT_EQ(form->cmbChoice.ListIndex(), 1);
    EXPECT_EQ(form->drvDrive.Drive(), "d: [data]");
}

TEST_F(PeerTest, TypingGoesThroughTheTextBoxOneCharacterAtATime) {
    auto& edit = WidgetAs<QLineEdit>(form->txtName);
    edit.setFocus();
    QTest::keyClicks(&edit, "abcdefg");
    EXPECT_EQ(form->txtName.Text(), "abcde") << "at most five characters";
    EXPECT_EQ(edit.text(), "abcde");
    // Of the seven keys the last two are refused and run no event.
    EXPECT_EQ(form->N("txtName.Change"), 5);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(form->txtName.Text(), "abcd");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, "Z");
    EXPECT_EQ(form->txtName.Text(), "Zabcd");
    // The caret must stand behind the inserted letter. Were it put at the end after each key, the
    // next one would land in the wrong place.
    EXPECT_EQ(form->txtName.SelStart(), 1);
    // Five typed letters, the Backspace and the Z make seven; Home moves the caret without a
    // change.
    EXPECT_EQ(form->N("txtName.Change"), 7);
}

TEST_F(PeerTest, TheProgramsOwnTextReplacesWhatWasTyped) {
    // Takes the place of the counting handler. Setting the text runs Change again inside itself,
    // and this ends there because "yes" no longer matches.
    form->txtName.Change = [this] {
        if (form->txtName.Text() == "no") form->txtName.SetText("yes");
    };
    auto& edit = WidgetAs<QLineEdit>(form->txtName);
    edit.setFocus();
    QTest::keyClicks(&edit, "no");
    EXPECT_EQ(form->txtName.Text(), "yes");
    // The widget must show the program's text and not the "o" whose key is still being handled.
    EXPECT_EQ(edit.text(), "yes");
}

TEST_F(PeerTest, EditsOtherThanTypingHandOverTheWholeText) {
    auto& edit = WidgetAs<QLineEdit>(form->txtName);
    edit.setFocus();
    QTest::keyClicks(&edit, "ab");
    edit.selectAll();
    // Takes out both characters in one edit, which cannot be passed on as a single typed
    // character.
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(form->txtName.Text(), "");
    // Nine characters, of which the first five must remain.
    QApplication::clipboard()->setText("123456789");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->txtName.Text(), "12345") << "a paste is cut to the limit";
    EXPECT_EQ(edit.text(), "12345");
}

TEST_F(PeerTest, TextLongerThanTheLimitFromTheProgramIsKept) {
    // The limit of five is for what the user enters; the widget must not cut the program's text
    // with a limit of its own.
    form->txtName.SetText("longer than five");
    EXPECT_EQ(WidgetAs<QLineEdit>(form->txtName).text(), "longer than five");
}

TEST_F(PeerTest, SpinArrowsFollowTheToolkitsDirection) {
    // Min 10 at the top, Max 0 at the bottom: the upper arrow raises.
    struct Case {
        int start;
        bool upper;
        int expected;
    };
    auto& bar = WidgetAs<QScrollBar>(form->vscSpin);
    // Tries both arrows from the middle and at both ends. From 10 the upper arrow and from 0 the
    // lower one have nowhere to go, so the value stays and no event runs.
    for (const Case& c : {Case{5, true, 6}, Case{5, false, 4}, Case{10, true, 10}, Case{0, false, 0}, Case{0, true, 1},
                          Case{10, false, 9}}) {
        SCOPED_TRACE(testing::Message() << c.start << (c.upper ? " upper" : " lower"));
        ASSERT_TRUE(form->vscSpin.SetValue(c.start).ok());
        // Comes after SetValue(), which can run the Change event itself.
        form->ResetCounts();
        // The bar is 240 twips or 16 pixels square, so y 3 lies in the upper arrow and y 12 in the
        // lower.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(8, c.upper ? 3 : 12));
        EXPECT_EQ(form->vscSpin.Value(), c.expected);
        EXPECT_EQ(form->N("vscSpin.Change"), c.expected == c.start ? 0 : 1);
        // The widget counts from 0 at the top while the control has 10 there: a value of 6 stands
        // at 4.
        EXPECT_EQ(bar.value(), 10 - c.expected);
    }
}

TEST_F(PeerTest, EnterAndEscPressTheDefaultAndCancelButtons) {
    auto& edit = WidgetAs<QLineEdit>(form->txtName);
    edit.setFocus();
    // The text box has no use for Enter or Esc, so the keys pass on to the window's default and
    // cancel buttons.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(form->N("cmdOK.Click"), 1);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(form->N("cmdCancel.Click"), 1);
    EXPECT_TRUE(WidgetAs<QPushButton>(form->cmdOK).isDefault());

    // A focused button is the one Enter presses, and it shows so.
    auto& other = WidgetAs<QPushButton>(form->cmdOther);
    other.setFocus();
    EXPECT_TRUE(other.isDefault());
    EXPECT_FALSE(WidgetAs<QPushButton>(form->cmdOK).isDefault());
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_EQ(form->N("cmdOther.Click"), 1);
    // Still the one press from before: Enter on the focused button must not press the default one
    // as well.
    EXPECT_EQ(form->N("cmdOK.Click"), 1);
}

TEST_F(PeerTest, AccessKeysReachTheirControls) {
    QWidget& window = Window(*form);
    // Puts the focus on a control none of the first keys lead to, so that its arrival at txtName
    // can be seen.
    Widget(form->cmdOther).setFocus();
    QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(form->txtName)) << "a label sends the focus on";
    EXPECT_EQ(form->N("txtName.GotFocus"), 1);

    QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
    // Buttons answer an access key with an animated click that a timer completes, so their results
    // are waited for; a plain move of the focus can be checked at once.
    QTRY_COMPARE(form->chkTick.Value(), tk::vbChecked);

    QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(form->optB.Value());

    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    // The frame takes no focus itself and passes it to the first control inside, even though optB
    // is the one chosen.
    EXPECT_EQ(QApplication::focusWidget(), &Widget(form->optA)) << "a frame's key leads inside";

    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(form->N("cmdOther.Click"), 1);
}

TEST_F(PeerTest, TabFollowsTheControlOrderPastWhatCannotBeReached) {
    // chkTick would be next after txtName. With it disabled, and the frame taking no focus, Tab
    // has to go straight to optA.
    form->chkTick.SetEnabled(false);
    Widget(form->txtName).setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(form->optA));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(form->optB));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(form->lstItems));
    // Going back must take the same order in reverse, so from the list it reaches optB, not optA.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(form->optB));
}

TEST_F(PeerTest, TheTabStripTakesTheFocusAndTurnsItsPagesByKey) {
    QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(1).center());
    // A click on a tab must also bring the focus there, as the arrow keys below depend on it.
    EXPECT_EQ(QApplication::focusWidget(), &Tabs());
    QTest::keyClick(&Tabs(), Qt::Key_Right);
    EXPECT_EQ(form->tabPages.SelectedIndex(), 2);
    QTest::keyClick(&Tabs(), Qt::Key_Left);
    EXPECT_EQ(form->tabPages.SelectedIndex(), 1);

    // From anywhere in the window, and around the end.
    QWidget& edit = Widget(form->txtName);
    edit.setFocus();
    // The strip stands at page 1 here, so the three turns go to 2, around the end to 0, and back
    // around to 2.
    QTest::keyClick(&edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tabPages.SelectedIndex(), 2);
    QTest::keyClick(&edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tabPages.SelectedIndex(), 0);
    QTest::keyClick(&edit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->tabPages.SelectedIndex(), 2);
    // One click, two arrow keys and three turns from the text box make six, and the next check
    // wants all of them marked as the user's.
    EXPECT_EQ(form->N("tabPages.Click"), 6);
    EXPECT_EQ(std::count(form->fromUser.begin(), form->fromUser.end(), "tabPages.Click"), 6);
}

TEST_F(PeerTest, PointerAndFocusReachTheProgram) {
    QTest::mouseMove(&Widget(form->chkTick), QPoint(40, 5));
    // The move reaches the widget through the event loop, and may arrive more than once, so the
    // test waits for at least one.
    QTRY_VERIFY(form->N("chkTick.MouseMove") >= 1);
    EXPECT_EQ(form->N("frmPeerTest.MouseMove"), 0) << "the control's move is not the window's too";
    // A bare spot near the corner of the 400 x 270 client area; the lowest buttons end at 3720
    // twips, 248 pixels down.
    QTest::mouseMove(&Window(*form), QPoint(395, 265));
    QTRY_VERIFY(form->N("frmPeerTest.MouseMove") >= 1);

    // Takes the focus elsewhere first, so that txtName gains it anew whatever had it when the
    // window opened.
    Widget(form->cmdOther).setFocus();
    Widget(form->txtName).setFocus();
    EXPECT_EQ(form->N("txtName.GotFocus"), 1);
}

TEST_F(PeerTest, WhatCannotBeReachedTakesNoAction) {
    // Disabling the frame alone has to reach the option buttons inside; optB is not disabled
    // itself.
    form->fraGroup.SetEnabled(false);
    form->chkTick.SetEnabled(false);
    auto& tick = WidgetAs<QCheckBox>(form->chkTick);
    auto& b = WidgetAs<QRadioButton>(form->optB);
    EXPECT_FALSE(b.isEnabled()) << "a disabled frame's controls cannot be used";
    QTest::mouseClick(&tick, Qt::LeftButton, {}, IndicatorPoint(tick));
    QTest::mouseClick(&b, Qt::LeftButton, {}, IndicatorPoint(b));
    EXPECT_EQ(form->chkTick.Value(), tk::vbUnchecked);
    EXPECT_FALSE(form->optB.Value());
    // Values left unchanged are not enough: no event may have run on the user's behalf either.
    EXPECT_TRUE(form->fromUser.empty());
}

TEST_F(PeerTest, LabelsStayBehindTheWindowedControls) {
    QWidget& window = Window(*form);
    // The place among the window's children, which Qt keeps from back to front.
    auto stackIndex = [&](const tk::Control& c) { return window.children().indexOf(&Widget(c)); };
    // Pushes a label forward and a button back as far as they go. Each may move only within its
    // own layer, so the label still ends up behind the button.
    form->lblLong.BringToFront();
    form->cmdOK.SendToBack();
    for (const tk::Control* windowed :
         std::initializer_list<const tk::Control*>{&form->txtName, &form->chkTick, &form->cmdOK, &form->tabPages}) {
        SCOPED_TRACE(windowed->Name());
        EXPECT_LT(stackIndex(form->lblLong), stackIndex(*windowed));
        EXPECT_LT(stackIndex(form->lblName), stackIndex(*windowed));
        EXPECT_LT(stackIndex(form->imgIcon), stackIndex(*windowed));
    }
    EXPECT_GT(stackIndex(form->lblLong), stackIndex(form->lblName)) << "front among the labels";
    EXPECT_LT(stackIndex(form->cmdOK), stackIndex(form->cmdCancel)) << "back among the windowed";
}

// A control wholly behind an opaque one of the same container is hidden, not
// drawn over; what shows through or beside a cover stays shown.
struct CoverWindow : tk::Form {
    // The frame spans 150 to 2400 across and 150 to 1650 down, which takes in chkInside and
    // lblInside whole. chkAcross reaches to 3500 and sticks out.
    explicit CoverWindow(tk::Display& d) : tk::Form(d, "frmCover", {0, 0, 4000, 3000}) {}
    tk::CheckBox chkInside{*this, nullptr, "chkInside", {300, 300, 1200, 285}, "Inside"};
    tk::CheckBox chkAcross{*this, nullptr, "chkAcross", {1500, 900, 2000, 285}, "Across"};
    tk::Label lblInside{*this, nullptr, "lblInside", {300, 1200, 1200, 195}, "Label"};
    tk::Frame fraCover{*this, nullptr, "fraCover", {150, 150, 2250, 1500}};
    tk::Label lblGlass{*this, nullptr, "lblGlass", {150, 1800, 3000, 900}};
    tk::CheckBox chkUnderGlass{*this, nullptr, "chkUnderGlass", {300, 2100, 1200, 285}, "Under glass"};
};

TEST_F(PeerTest, WhatAnOpaqueControlCoversWholeIsHidden) {
    // A second window on the fixture's display; it is destroyed at the end of the test, before
    // TearDown().
    CoverWindow w(display);
    w.fraCover.SetBorder(tk::BorderStyle::None);
    w.lblGlass.SetTransparent(true);
    w.lblGlass.BringToFront();
    // A control can be covered only by one in front of it, so both covers are raised before the
    // window shows.
    w.fraCover.BringToFront();
    ShowAndActivate(w);
    const auto shown = [&](const tk::Control& c) { return Widget(c).isVisible(); };
    EXPECT_FALSE(shown(w.chkInside));
    EXPECT_FALSE(shown(w.lblInside)) << "a label behind it too";
    EXPECT_TRUE(shown(w.chkAcross)) << "only partly behind";
    EXPECT_TRUE(shown(w.chkUnderGlass)) << "a transparent label covers nothing";
    EXPECT_TRUE(shown(w.fraCover));
    // Lifts one control over the cover. The label stays behind it and must stay hidden.
    w.chkInside.BringToFront();
    EXPECT_TRUE(shown(w.chkInside));
    EXPECT_FALSE(shown(w.lblInside));
    // A hidden cover covers nothing, so what lay behind it has to come back without being touched
    // itself.
    w.fraCover.SetVisible(false);
    EXPECT_TRUE(shown(w.lblInside));
    w.fraCover.SetVisible(true);
    // The frame now ends at 150 + 600 = 750, while the label runs from 300 to 1500.
    w.fraCover.SetWidth(600);
    EXPECT_TRUE(shown(w.lblInside)) << "no longer wholly behind";
    // The program's own wish counts apart from the covering: with the frame sent to the back
    // nothing hides the box any more, yet it must not reappear.
    w.chkInside.SetVisible(false);
    w.fraCover.SendToBack();
    EXPECT_FALSE(shown(w.chkInside)) << "hidden by the program, whatever covers it";
}

TEST_F(PeerTest, WideCaptionsGetASmallerFontNotACutOne) {
    struct Case {
        const tk::Control* control;
        // Whether the caption is too wide at the normal size and must have been given a smaller
        // one.
        bool shrunk;
    };
    for (const Case& c : {Case{&form->chkTick, false}, Case{&form->lblName, false}, Case{&form->chkLong, true},
                          Case{&form->lblLong, true}}) {
        SCOPED_TRACE(c.control->Name());
        const int px = Widget(*c.control).font().pixelSize();
        if (c.shrunk) {
            // The normal size is 8.25 * 96 / 72 = 11 pixels. A fitted font must be below that, but
            // not below the least size allowed.
            EXPECT_LT(px, 11);
            EXPECT_GE(px, qtui::kMinPixelSize);
        } else {
            // 8.25 points at 96 dpi: the 13 px strike, or 11 px of the substitute.
            EXPECT_EQ(px, qtui::BitmapFamily().isEmpty() ? 11 : qtui::kStrikePixels);
        }
    }
    // "MS Sans Serif" where the machine has it, else a sans-serif of its metrics.
    const QString family = QFontInfo(Widget(form->lblName).font()).family();
    // QFontInfo names the font really in use, which can differ from the one asked for.
    EXPECT_TRUE(QStringList({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}).contains(family))
        << family.toStdString();
    // Fitting and substitution must keep the weight: the button has the form's bold font, the
    // check box its own plain one.
    EXPECT_TRUE(Widget(form->cmdOK).font().bold());
    EXPECT_FALSE(Widget(form->chkTick).font().bold());
}

// Controls whose colours are those of their container show them through
// it; a later change of the container's colours must not reach them.
TEST_F(PeerTest, ControlsKeepTheirColoursWhenTheirContainerChangesItsOwn) {
    const QColor face(0xC0, 0xC0, 0xC0);
    struct Case {
        const char* change;
        // Changes the container, while control is the one inside it whose colour must stay.
        std::function<void()> recolour;
        tk::Control* control;
        // The palette entry holding the control's face, which for a command button is Button and
        // not Window.
        QPalette::ColorRole role;
    };
    const std::vector<Case> cases = {
        {"frame", [&] { form->fraGroup.SetBackColor(tk::kRed); }, &form->optA, QPalette::Window},
        {"frame", [&] { form->fraGroup.SetBackColor(tk::kRed); }, &form->optB, QPalette::Window},
        {"window", [&] { form->SetBackColor(tk::Color{0x0000FF}); }, &form->lblName, QPalette::Window},
        {"window", [&] { form->SetBackColor(tk::Color{0x0000FF}); }, &form->chkTick, QPalette::Window},
        {"window", [&] { form->SetBackColor(tk::Color{0x0000FF}); }, &form->cmdOther, QPalette::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.change) + " / " + c.control->Name());
        // The changes last from row to row: by the row for optB the frame is already red, and the
        // button must still have the grey face before and after.
        ASSERT_EQ(Widget(*c.control).palette().color(c.role), face);
        c.recolour();
        EXPECT_EQ(Widget(*c.control).palette().color(c.role), face);
    }
    EXPECT_EQ(Widget(form->fraGroup).palette().color(QPalette::Window), QColor(Qt::red));
    // Shows that the container did change, so the rows above did not pass for want of an effect.
    // 0x0000FF is blue, as the lowest byte is the blue one.
    EXPECT_EQ(Window(*form).palette().color(QPalette::Window), QColor(Qt::blue));
}

TEST_F(PeerTest, ColoursAreThoseOfTheToolkit) {
    form->lblName.SetBackColor(tk::kRed);
    form->lblName.SetForeColor(tk::kYellow);
    const QPalette p = Widget(form->lblName).palette();
    EXPECT_EQ(p.color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(p.color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(Widget(form->txtName).palette().color(QPalette::Base), QColor(Qt::white))
        << "an edit field is white unless the program says otherwise";
    // Pairs a toolkit colour with the plain RGB value it must come out as. The last row is no
    // system colour and has to pass through with its bytes in the same order.
    struct Case {
        tk::Color color;
        QRgb rgb;
    };
    for (const Case& c :
         {Case{tk::kSysButtonFace, 0xC0C0C0}, Case{tk::kSysButtonText, 0x000000}, Case{tk::kSysGrayText, 0x808080},
          Case{tk::kSysButtonHighlight, 0xFFFFFF}, Case{tk::kSysWindow, 0xFFFFFF}, Case{tk::kSysWindowText, 0x000000},
          Case{0x00123456, 0x123456}}) {
        // QColor::rgb() puts the opacity in the top byte; the mask takes it off so that the rest
        // can be compared.
        EXPECT_EQ(qtui::ToQColor(c.color).rgb() & 0xFFFFFF, c.rgb) << std::hex << c.color;
    }
}

TEST_F(PeerTest, TheCloseBoxUnloadsTheWindow) {
    // Becomes null when the widget is deleted, so it can still be asked after the close.
    QPointer<QWidget> window = &Window(*form);
    window->close();
    EXPECT_EQ(form->N("frmPeerTest.Unload"), 1);
    // The form counts as unloaded at once, but the widget is still inside its own close handler
    // and cannot be deleted until that returns.
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_FALSE(window->isVisible());
    Settle();
    EXPECT_TRUE(window.isNull()) << "the widgets go once the handler is over";
}

}  // namespace
}  // namespace qttest
