// The pages behind the front one get their widgets when they first show, and
// show then what the program gave their controls meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "QtProgramRun.h"
#include "qt/PeerSupport.h"

namespace qttest {
namespace {

enum Page { kGUI = 1, kOther = 2, kAdvanced = 3, kProfiles = 4, kConfiguration = 5, kRestart = 6 };

class WaitingPagesTest : public ShownMainWindow {
protected:
    // No control of a page behind the front one has a widget yet.
    void ExpectNoWidgetsBehind(int front) {
        for (int p = 0; p < windows::frmTarvik::kPageCount; ++p) {
            if (p == front) continue;
            for (const tk::Control* c : Main().Controls()) {
                if (c->Inside(Main().fraTab(p))) {
                    EXPECT_EQ(qtui::MadeWidgetOf(*c), nullptr) << c->Name();
                }
            }
        }
    }
};

TEST_F(WaitingPagesTest, APageShowsWhatItsControlsWereGivenBeforeTheyHadWidgets) {
    ExpectNoWidgetsBehind(0);
    ASSERT_TRUE(Main().fraTab(kAdvanced).ContentsWaiting());

    struct Case {
        const char* what;
        int page;
        std::function<void(windows::frmTarvik&)> give;
        std::function<void(windows::frmTarvik&)> check;
    };
    const std::vector<Case> cases = {
        {"caption and colours", kAdvanced,
         [](windows::frmTarvik& m) {
             m.lblWarning.SetCaption("Changed while hidden");
             m.lblWarning.SetForeColor(tk::kRed);
             m.lblWarning.SetBackColor(tk::kYellow);
         },
         [](windows::frmTarvik& m) {
             auto& label = WidgetAs<QLabel>(m.lblWarning);
             EXPECT_EQ(label.text(), "Changed while hidden");
             EXPECT_EQ(label.palette().color(QPalette::WindowText), qtui::ToQColor(tk::kRed));
             EXPECT_EQ(label.palette().color(QPalette::Window), qtui::ToQColor(tk::kYellow));
         }},
        {"value and enabled", kAdvanced,
         [](windows::frmTarvik& m) {
             ASSERT_TRUE(m.chkNetwork.SetValue(tk::vbChecked));
             m.chkDoubleBuffer.SetEnabled(false);
         },
         [](windows::frmTarvik& m) {
             EXPECT_TRUE(WidgetAs<QCheckBox>(m.chkNetwork).isChecked());
             EXPECT_FALSE(Widget(m.chkDoubleBuffer).isEnabled());
             EXPECT_TRUE(Widget(m.chkNetwork).isEnabled());
         }},
        {"caption of a check box", kGUI, [](windows::frmTarvik& m) { m.chkBootWin.SetCaption("Start &Here"); },
         [](windows::frmTarvik& m) { EXPECT_EQ(WidgetAs<QCheckBox>(m.chkBootWin).text(), "Start &Here"); }},
        {"hidden control", kOther, [](windows::frmTarvik& m) { m.chkLogo.SetVisible(false); },
         [](windows::frmTarvik& m) {
             EXPECT_FALSE(Widget(m.chkLogo).isVisible());
             EXPECT_TRUE(Widget(m.chkLoadTop).isVisible());
         }},
        {"option value", kRestart, [](windows::frmTarvik& m) { m.optShutdown.SetValue(true); },
         [](windows::frmTarvik& m) {
             EXPECT_TRUE(WidgetAs<QRadioButton>(m.optShutdown).isChecked());
             EXPECT_FALSE(WidgetAs<QRadioButton>(m.optDoNotRestart).isChecked());
         }},
        {"list entries and choice", kConfiguration,
         [](windows::frmTarvik& m) {
             std::vector<std::string> drives = m.drvBootDrive.Drives();
             drives.push_back("q: [waiting]");
             m.drvBootDrive.SetDrives(drives);
         },
         [](windows::frmTarvik& m) {
             auto& box = WidgetAs<QComboBox>(m.drvBootDrive);
             ASSERT_EQ(box.count(), static_cast<int>(m.drvBootDrive.Drives().size()));
             EXPECT_EQ(box.itemText(box.count() - 1), "q: [waiting]");
             EXPECT_EQ(box.currentText().toStdString(), m.drvBootDrive.Drive());
             // Inside a frame inside the page, and named for readers as the page's others are.
             EXPECT_TRUE(Widget(m.lblWinDirTitle).isVisible());
             EXPECT_EQ(box.accessibleName(), "Boot Drive:");
         }},
    };
    for (const Case& c : cases) c.give(Main());
    ExpectNoWidgetsBehind(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickTab(c.page);
        EXPECT_FALSE(Main().fraTab(c.page).ContentsWaiting());
        EXPECT_TRUE(Widget(Main().fraTab(c.page)).isVisible());
        c.check(Main());
    }
}

TEST_F(WaitingPagesTest, TabKeepsTheControlOrderOfAPageMadeLate) {
    ClickTab(kGUI);
    ClickTab(kAdvanced);
    Widget(Main().chkNetwork).setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> expected;
    for (const tk::Control* c :
         {&Main().chkDoubleBuffer, &Main().chkDRVSpace, &Main().chkDBLSpace, &Main().chkBootWarn}) {
        expected.push_back(&Widget(*c));
    }
    // Past the page's last control, round to the window's first.
    expected.push_back(&Tabs());
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(WaitingPagesTest, ADefaultButtonMadeLateGivesWayToTheFocusedButton) {
    QWidget& about = Widget(Main().cmdAbout);
    about.setFocus(Qt::TabFocusReason);
    // Ctrl+Tab turns the pages and leaves the focus where it is.
    for (int i = 0; i < kProfiles; ++i) QTest::keyClick(&about, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Main().tabTarvik.SelectedIndex(), kProfiles);
    ASSERT_EQ(QApplication::focusWidget(), &about);
    ASSERT_TRUE(Main().cmdLoadProfile.IsDefault());
    EXPECT_FALSE(WidgetAs<QPushButton>(Main().cmdLoadProfile).isDefault());
    EXPECT_TRUE(WidgetAs<QPushButton>(Main().cmdAbout).isDefault());
}

TEST_F(WaitingPagesTest, ALookUpOrTheFocusGivesAWaitingControlItsWidget) {
    // A look-up makes the whole page, hidden and behind the front one.
    QWidget* box = qtui::WidgetOf(Main().chkBootWarn);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Main().fraTab(kAdvanced).ContentsWaiting());
    EXPECT_NE(qtui::MadeWidgetOf(Main().chkNetwork), nullptr);
    EXPECT_EQ(qtui::MadeWidgetOf(Main().chkLogo), nullptr);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(Widget(Main().fraTab(kAdvanced)).isVisible());

    // Focus asked for by the program reaches the widget it makes.
    Main().fraTab(kRestart).SetEnabled(true);
    Main().fraTab(kRestart).BringToFront();
    Main().optShutdown.SetFocus();
    ASSERT_NE(qtui::MadeWidgetOf(Main().optShutdown), nullptr);
    EXPECT_TRUE(Widget(Main().optShutdown).isVisible());
    EXPECT_TRUE(Widget(Main().optShutdown).hasFocus());
}

}  // namespace
}  // namespace qttest
