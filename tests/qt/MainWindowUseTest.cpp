// The main window driven as a user drives it: mouse clicks and keys on the
// Qt widgets, and the program's events answering through the toolkit.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "QtProgramRun.h"

namespace qttest {
namespace {

// Zero-based tab indexes of the pages these tests turn to.
enum Page { kBoot = 0, kAdvanced = 3, kRestart = 6 };

class MainWindowUseTest : public ShownMainWindow {
protected:
    // Qt lets a check box or radio button react only over its box and text, so the centre of a
    // wide one can miss. Those two are clicked on the indicator, other widgets in the middle.
    void Click(const tk::Control& c) {
        QWidget& w = Widget(c);
        const bool box = qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w);
        QTest::mouseClick(&w, Qt::LeftButton, {}, box ? IndicatorPoint(w) : w.rect().center());
    }
    // Types into a delay field as a user does: into the field, whose whole
    // text the program selects when it gets the focus.
    void TypeInto(const tk::TextBox& field, const char* keys) {
        // Moves the focus away first. If the field already had it, setFocus() would do nothing,
        // the text would not be selected and the keys would be added to the old text instead of
        // replacing it.
        Widget(Main().cmdAbout).setFocus();
        QWidget& edit = Widget(field);
        edit.setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&edit, keys);
    }
    void ClickArrow(const tk::VScrollBar& bar, bool upper) {
        QWidget& w = Widget(bar);
        // The point lies 3 pixels below the top edge or 4 above the bottom one. On a bar 16 pixels
        // high that is y 3 or 12, one in each arrow.
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(w.width() / 2, upper ? 3 : w.height() - 4));
    }
    // A choice in the drop-down list, as the mouse makes it.
    void Choose(const tk::ComboBox& combo, int index) {
        auto& box = WidgetAs<QComboBox>(combo);
        QTest::mouseClick(&box, Qt::LeftButton);
        QAbstractItemView* list = box.view();
        // The opened list is a window of its own. A failed ASSERT here leaves only this helper,
        // and the calling test goes on to its own checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // A release that follows the opening click at once is taken as part of it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // visualRect() counts from the list's viewport, so the click below goes to the viewport
        // and not to the view.
        const QRect item = list->visualRect(box.model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // The list closing is the sign that the click was taken as a choice.
        ASSERT_FALSE(list->isVisible());
    }
    // Reads the widget, not the control behind it, so that a test can compare the two. Works for
    // text boxes and drop-down lists.
    QString Shown(const tk::Control& c) {
        if (auto* edit = qobject_cast<QLineEdit*>(&Widget(c))) return edit->text();
        return WidgetAs<QComboBox>(c).currentText();
    }
};

TEST_F(MainWindowUseTest, TickingAnOptionEnablesApply) {
    ASSERT_FALSE(Widget(Main().cmdApply).isEnabled());
    Click(Main().chkBootMenu);
    EXPECT_EQ(Main().chkBootMenu.Value(), tk::vbChecked);
    EXPECT_TRUE(WidgetAs<QCheckBox>(Main().chkBootMenu).isChecked());
    EXPECT_TRUE(Widget(Main().cmdApply).isEnabled());
    // The button's state and the program's own record of a change have to agree.
    EXPECT_TRUE(run.Program().SettingsChanged());
}

// Goes to another page and back, as either click could be mistaken for a changed option.
TEST_F(MainWindowUseTest, ChoosingATabEnablesNothing) {
    ClickTab(kAdvanced);
    ClickTab(kBoot);
    EXPECT_FALSE(Widget(Main().cmdApply).isEnabled());
}

TEST_F(MainWindowUseTest, TheDelayFieldsHoldTheirRanges) {
    struct Case {
        const tk::TextBox* field;
        const tk::VScrollBar* bar;
        // The keys pressed; shown and value are what must remain once the program has held them to
        // the field's range.
        const char* typed;
        const char* shown;
        int value;
    };
    // One field stops at 99 and the other at 30. The third row returns to the first field, which
    // still holds 99, so a result of "7" also shows that typing replaces the old text.
    const std::vector<Case> cases = {
        {&Main().txtBootDelay, &Main().vscBootDelay, "150", "99", 99},
        {&Main().txtBootMenuDelay, &Main().vscBootMenuDelay, "45", "30", 30},
        {&Main().txtBootDelay, &Main().vscBootDelay, "7", "7", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->Name() + " " + c.typed);
        TypeInto(*c.field, c.typed);
        EXPECT_EQ(Shown(*c.field), c.shown);
        EXPECT_EQ(c.field->Text(), c.shown);
        // The scroll bar is a second holder of the same number and must follow what is typed.
        EXPECT_EQ(c.bar->Value(), c.value);
    }
    EXPECT_TRUE(Widget(Main().cmdApply).isEnabled());
}

TEST_F(MainWindowUseTest, TheSpinArrowsOfTheBootMenuDelayStopAtThirty) {
    // Begins at the upper limit, so the first click tries to leave the range. The value then goes
    // 30, 30, 29, 30.
    TypeInto(Main().txtBootMenuDelay, "30");
    ASSERT_EQ(Shown(Main().txtBootMenuDelay), "30");
    ClickArrow(Main().vscBootMenuDelay, true);
    EXPECT_EQ(Shown(Main().txtBootMenuDelay), "30") << "the upper arrow at the top does nothing";
    ClickArrow(Main().vscBootMenuDelay, false);
    EXPECT_EQ(Shown(Main().txtBootMenuDelay), "29");
    EXPECT_EQ(Main().vscBootMenuDelay.Value(), 29);
    ClickArrow(Main().vscBootMenuDelay, true);
    EXPECT_EQ(Shown(Main().txtBootMenuDelay), "30");
}

TEST_F(MainWindowUseTest, ABootMenuEntryChosenWithTheMouseIsTheDefault) {
    // The sample drive has network support: eight entries.
    ASSERT_EQ(WidgetAs<QComboBox>(Main().cmbBootMenuOption).count(), 8);
    Choose(Main().cmbBootMenuOption, 2);
    // Entries are numbered from 1 while the list counts from 0: index 2 is entry 3, and the label
    // holds the number alone.
    EXPECT_EQ(Shown(Main().cmbBootMenuOption), "3 - Safe mode");
    EXPECT_EQ(Main().lblBootMenuDefault.Caption(), "3");
    EXPECT_TRUE(Widget(Main().cmdApply).isEnabled());
}

TEST_F(MainWindowUseTest, SwitchingNetworkSupportKeepsTheChosenEntry) {
    Choose(Main().cmbBootMenuOption, 4);
    ASSERT_EQ(Shown(Main().cmbBootMenuOption), "5 - Step-by-step confirmation");
    ClickTab(kAdvanced);
    // Network support is on at the start, so this click takes it away and one entry goes with it.
    Click(Main().chkNetwork);
    ASSERT_EQ(Main().chkNetwork.Value(), tk::vbUnchecked);
    ClickTab(kBoot);
    EXPECT_EQ(WidgetAs<QComboBox>(Main().cmbBootMenuOption).count(), 7);
    // The choice is kept by its meaning, not its index: with an entry before it gone, the same
    // item moves from number 5 to 4. Turning the support on again below brings back 5.
    EXPECT_EQ(Shown(Main().cmbBootMenuOption), "4 - Step-by-step confirmation");
    EXPECT_EQ(Main().lblBootMenuDefault.Caption(), "4");
    ClickTab(kAdvanced);
    Click(Main().chkNetwork);
    EXPECT_EQ(Shown(Main().cmbBootMenuOption), "5 - Step-by-step confirmation");
}

TEST_F(MainWindowUseTest, UncheckingBootKeysDisablesTheBootDelay) {
    Click(Main().chkBootKeys);
    EXPECT_FALSE(Widget(Main().txtBootDelay).isEnabled());
    EXPECT_FALSE(Widget(Main().lblBootDelay).isEnabled());
    EXPECT_TRUE(Widget(Main().vscBootDelay).isEnabled());
    // The delay starts at 2, so one click on the upper arrow gives the 3 expected below.
    ClickArrow(Main().vscBootDelay, true);
    EXPECT_EQ(Shown(Main().txtBootDelay), "3") << "its arrows still change the disabled text";
}

TEST_F(MainWindowUseTest, OKWithAChangeWritesMsdosSysAndEnds) {
    Click(Main().chkBootMenu);
    // Guards against the window being destroyed by the click on OK; the pointer becomes null by
    // itself when the widget goes.
    QPointer<QWidget> window = &Window(Main());
    Click(Main().cmdOK);
    EXPECT_TRUE(run.Display().Ended());
    const std::optional<std::string> written = run.DriveFile("MSDOS.SYS");
    ASSERT_TRUE(written.has_value());
    // Looks for whole lines with their line ends, so that BootMenu=1 cannot match inside a longer
    // name or value.
    EXPECT_NE(written->find("[Options]\r\nBootDelay=2\r\n"), std::string::npos);
    EXPECT_NE(written->find("\r\nBootMenu=1\r\n"), std::string::npos);
    const std::string stamp = ";Last updated by Tarvik 95 Version 2.0.1 on 07-04-1996 at 14:05:09\r\n";
    EXPECT_NE(written->find(stamp), std::string::npos);
    // The former contents must survive unchanged under the second name.
    EXPECT_EQ(run.DriveFile("MSDOS.OLD"), SampleMsdosSys());
    EXPECT_TRUE(run.ExitRequests().empty()) << "Do Not Restart asks nothing of the system";
    // Right after the click the window may be hidden and still waiting to be deleted; Settle()
    // lets that happen, and then it must be gone.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    Settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(MainWindowUseTest, TheRestartChoiceGoesToTheSystemOnOK) {
    ClickTab(kRestart);
    Click(Main().optShutdown);
    EXPECT_TRUE(WidgetAs<QRadioButton>(Main().optShutdown).isChecked());
    EXPECT_FALSE(WidgetAs<QRadioButton>(Main().optDoNotRestart).isChecked());
    EXPECT_TRUE(Widget(Main().chkForceTasks).isEnabled());
    EXPECT_TRUE(WidgetAs<QCheckBox>(Main().chkForceTasks).isChecked());
    EXPECT_FALSE(Widget(Main().cmdApply).isEnabled()) << "a restart choice is no change of options";
    // The key goes to the chosen button and moves the choice on to optRestartComputer, which is
    // what OK then asks for.
    QTest::keyClick(&Widget(Main().optShutdown), Qt::Key_Down);
    EXPECT_TRUE(Main().optRestartComputer.Value()) << "arrows move through the group";
    // The box was ticked when the restart choice was made, so this click clears it, and the
    // request expected below is the unforced one.
    Click(Main().chkForceTasks);
    Click(Main().cmdOK);
    EXPECT_TRUE(run.Display().Ended());
    EXPECT_EQ(run.ExitRequests(), std::vector<unsigned>{2u}) << "restart, not forced";
    EXPECT_EQ(run.DriveFile("MSDOS.SYS"), SampleMsdosSys()) << "nothing to apply, nothing written";
}

TEST_F(MainWindowUseTest, TheCloseBoxEndsWithoutWriting) {
    Click(Main().chkBootMenu);
    Window(Main()).close();
    EXPECT_TRUE(run.Display().Ended());
    EXPECT_EQ(run.DriveFile("MSDOS.SYS"), SampleMsdosSys());
    // Closing drops the change to MSDOS.SYS, but the program's own settings are stored all the
    // same.
    EXPECT_EQ(run.Stored("Boot Drive"), "C");
    EXPECT_EQ(run.Stored("Show Instant Help"), "1");
}

TEST_F(MainWindowUseTest, EnterOnTheBootPagePressesNothingUnreachable) {
    // The window's default button (Load) lies on the Profiles page.
    Widget(Main().chkBootMenu).setFocus();
    // Enter would normally press the default button. As that one is on a hidden page, neither an
    // end of the program nor a message box may follow.
    QTest::keyClick(&Widget(Main().chkBootMenu), Qt::Key_Return);
    EXPECT_FALSE(run.Display().Ended());
    EXPECT_TRUE(run.Display().Boxes().empty());
}

TEST_F(MainWindowUseTest, AccessKeysReachTheBootPagesControls) {
    QWidget& window = Window(Main());
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    // Qt answers a check box's access key with an animated click that a timer completes, so the
    // value is waited for. The focus changes below happen at once.
    QTRY_COMPARE(Main().chkBootMenu.Value(), tk::vbChecked);
    QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(Main().txtBootMenuDelay));
    EXPECT_EQ(WidgetAs<QLineEdit>(Main().txtBootMenuDelay).selectedText(), "10") << "its whole text is selected";
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Widget(Main().cmbBootMenuOption));
}

TEST_F(MainWindowUseTest, CtrlTabTurnsThePages) {
    QWidget& field = Widget(Main().txtBootDelay);
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Main().tabTarvik.SelectedIndex(), 1);
    EXPECT_TRUE(Widget(Main().fraTab(1)).isEnabled());
    EXPECT_FALSE(Widget(Main().fraTab(0)).isEnabled());
    // Sent to whatever has the focus now, because the page of the first field was disabled by the
    // turn. Two steps back from page 1 go to 0 and then around to the last page, 6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Main().tabTarvik.SelectedIndex(), kRestart);
}

}  // namespace
}  // namespace qttest
