// The Instant Help panel on the Qt front end: real pointer moves and focus
// changes fill it, and the switch shrinks the shown window by the panel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <map>

#include "CaptionRoom.h"
#include "QtProgramRun.h"
#include "WindowPicture.h"
#include "qt/Units.h"

namespace qttest {
namespace {

constexpr int kPanelPixels = 2265 / 15;

class InstantHelpTest : public ShownMainWindow {
protected:
    void ClickTab(int index) {
        ShownMainWindow::ClickTab(index);
        Settle();
    }
    // The pointer moves there with no button held.
    void MoveOver(QWidget& w, QPoint at) {
        QTest::mouseMove(&w, at);
        Settle();
    }
    void MoveOver(const tk::Control& c) { MoveOver(Widget(c), Widget(c).rect().center()); }
    QLabel& TitleLabel() { return WidgetAs<QLabel>(Main().lblInstantHelpTitle); }
    QLabel& TextLabel() { return WidgetAs<QLabel>(Main().lblInstantHelp); }
    void ClickSwitch() {
        QWidget& box = Widget(Main().chkShowInstantHelp);
        QTest::mouseClick(&box, Qt::LeftButton, {}, IndicatorPoint(box));
        Settle();
    }
    // Every shown control lies whole inside the window.
    void ExpectNothingCutOff() {
        QWidget& window = Window(Main());
        for (const tk::Control* c : Main().Controls()) {
            QWidget& w = Widget(*c);
            if (!w.isVisibleTo(&window)) continue;
            const QRect inWindow(w.mapTo(&window, QPoint(0, 0)), w.size());
            EXPECT_TRUE(window.rect().contains(inWindow)) << c->Name() << " cut off by the window's edge";
        }
    }
    void ExpectTextWhole(QLabel& label) {
        const std::optional<QRect> text = CaptionRect(label);
        ASSERT_TRUE(text);
        EXPECT_TRUE(CaptionRoom(label).adjusted(0, 0, 0, 1).contains(*text))
            << "cut off: " << label.text().toStdString();
    }
};

TEST_F(InstantHelpTest, PointerMovesFillThePanelClearItOrLeaveIt) {
    MoveOver(Main().chkBootMenu);
    EXPECT_EQ(TitleLabel().text(), "BootMenu (Default=Disabled)");
    EXPECT_TRUE(TextLabel().text().startsWith("Enables automatic Display of the Windows Startup menu"));
    EXPECT_EQ(TextLabel().text().toStdString(), Main().lblInstantHelp.Caption());

    // Over things without help: the panel stays as it was.
    for (const tk::Control* c : {static_cast<const tk::Control*>(&Main().vscBootMenuDelay),
                                 static_cast<const tk::Control*>(&Main().lblTxtBootDelay),
                                 static_cast<const tk::Control*>(&Main().lblInstantHelpTitle),
                                 static_cast<const tk::Control*>(&Main().lblInstructions)}) {
        SCOPED_TRACE(c->Name());
        MoveOver(*c);
        EXPECT_EQ(TitleLabel().text(), "BootMenu (Default=Disabled)");
    }

    // The empty part of the Boot page, below its last row at the right.
    QWidget& page = Widget(Main().fraTab(0));
    const QPoint empty(page.width() - 4, page.height() - 2);
    ASSERT_EQ(page.childAt(empty), nullptr);
    MoveOver(page, empty);
    EXPECT_EQ(TitleLabel().text(), "");
    EXPECT_EQ(TextLabel().text(), "");

    MoveOver(Main().lblBootMenuDelay);
    EXPECT_EQ(TitleLabel().text(), "BootMenuDelay (Default=30)");
    MoveOver(Main().lblInstantHelp);
    EXPECT_EQ(TitleLabel().text(), "") << "the help text clears itself";
}

TEST_F(InstantHelpTest, FocusFillsThePanelToo) {
    Widget(Main().cmdOK).setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_EQ(TitleLabel().text(), "\"OK\" Button");
    Widget(Main().txtBootDelay).setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_EQ(TitleLabel().text(), "BootDelay (Default=2)");
}

// Pointer moves with no button held reach the program only where Qt
// tracks the mouse.
TEST_F(InstantHelpTest, EveryControlWithPointerHelpTracksTheMouse) {
    EXPECT_TRUE(Window(Main()).hasMouseTracking());
    for (const tk::Control* c : Main().Controls()) {
        if (!c->MouseMove) continue;
        SCOPED_TRACE(c->Name());
        EXPECT_TRUE(Widget(*c).hasMouseTracking());
    }
}

TEST_F(InstantHelpTest, TheSwitchShrinksTheShownWindowByThePanelAndBackExactly) {
    ClickTab(5);
    QWidget& window = Window(Main());
    const QSize before = window.size();
    std::map<const tk::Control*, QRect> placed;
    for (const tk::Control* c : Main().Controls()) placed[c] = Widget(*c).geometry();

    ClickSwitch();
    ASSERT_EQ(Main().chkShowInstantHelp.Value(), tk::vbUnchecked);
    EXPECT_EQ(window.size(), QSize(before.width(), before.height() - kPanelPixels));
    EXPECT_FALSE(Widget(Main().fraInstantHelp).isVisible());
    EXPECT_EQ(Widget(Main().cmdAbout).geometry(), qtui::PixelRect({270, 3315, 1230, 375}));
    EXPECT_EQ(Widget(Main().tabTarvik).height(), 2655 / 15);
    ExpectNothingCutOff();
    SaveScreenshot(WindowPicture(window), "frmTarvik-instanthelp-hidden");
    EXPECT_EQ(run.Stored("Show Instant Help"), "0");

    ClickSwitch();
    EXPECT_EQ(window.size(), before);
    EXPECT_TRUE(Widget(Main().fraInstantHelp).isVisible());
    for (const auto& [c, rect] : placed) EXPECT_EQ(Widget(*c).geometry(), rect) << c->Name();
    EXPECT_EQ(run.Stored("Show Instant Help"), "1");
}

// A long text with a line break, and a title with an ampersand: wrapped
// inside the label, nothing cut off.
TEST_F(InstantHelpTest, ALongHelpTextShowsWhole) {
    ClickTab(2);
    MoveOver(Main().chkLogo);
    ASSERT_EQ(TitleLabel().text(), "Logo (Default=Enabled)");
    EXPECT_TRUE(TextLabel().text().contains("startup logo.\nNOTE: Disabling")) << "CR LF starts a new line";
    EXPECT_TRUE(TextLabel().wordWrap());
    ExpectTextWhole(TextLabel());
    ExpectNothingCutOff();
    SaveScreenshot(WindowPicture(Window(Main())), "frmTarvik-instanthelp-logo");

    ClickTab(6);
    MoveOver(Main().optRestartComputer);
    EXPECT_EQ(TitleLabel().text(), "\"Shut Down && Restart The Computer\" Option");
    EXPECT_NE(TitleLabel().buddy(), nullptr) << "\"&&\" shows one ampersand";
    ExpectTextWhole(TitleLabel());
    for (const char* key : {"ForceTasks", "Boot Drive", "BootKeys"}) {
        SCOPED_TRACE(key);
        Main().ShowInstantHelp(key);
        Settle();
        ExpectTextWhole(TextLabel());
    }
}

// The docs show the Boot page with the help of the option under the pointer.
TEST_F(InstantHelpTest, TheBootPageWithHelpForTheDocs) {
    MoveOver(Main().chkBootMenu);
    ASSERT_EQ(TitleLabel().text(), "BootMenu (Default=Disabled)");
    MaybeUpdateDocs(SaveScreenshot(WindowPicture(Window(Main())), "frmTarvik-instanthelp-bootmenu"));
}

}  // namespace
}  // namespace qttest
