// The program's windows on the Qt front end: every page of the main window
// and the version-error window rendered (screenshots into the build tree),
// the widgets where the layout puts them, captions whole and apart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "CaptionRoom.h"
#include "QtProgramRun.h"
#include "WindowPicture.h"
#include "windows/frmNotWindows95/frmNotWindows95.h"
#include "qt/Fonts.h"
#include "qt/Units.h"

namespace qttest {
namespace {

// Tells which control a failed overlap check ran into. Buttons and labels give their caption with
// its ampersands; a list, text box or other widget falls through to the accessible name.
std::string ShownText(const QWidget& w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text().toStdString();
    if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text().toStdString();
    return w.accessibleName().toStdString();
}

// Indexed by the zero-based page number, so the order must follow the tabs. Page 5 gives the trace
// "configuration" and the screenshot "frmTarvik-6-configuration".
const char* const kPageNames[] = {"boot", "gui", "other", "advanced", "profiles", "configuration", "restart"};

class MainWindowLayoutTest : public ShownMainWindow {
protected:
    // Hides the fixture's ClickTab to run Settle() after the page change, so the tests below
    // measure and picture a page only once that has run.
    void ClickTab(int index) {
        ShownMainWindow::ClickTab(index);
        Settle();
    }
};

TEST_F(MainWindowLayoutTest, EveryPageShowsAloneInFrontOfTheTabStrip) {
    QWidget& window = Window(Main());
    // Qt keeps a widget's children in stacking order and moves a raised one to the end of the
    // list, so a greater index means nearer the front.
    const auto stack = [&](const tk::Control& c) { return window.children().indexOf(&Widget(c)); };
    for (int page = 0; page < windows::frmTarvik::kPageCount; ++page) {
        SCOPED_TRACE(kPageNames[page]);
        ClickTab(page);
        EXPECT_EQ(Main().tabTarvik.SelectedIndex(), page);
        const QString name = QString("frmTarvik-%1-%2").arg(page + 1).arg(kPageNames[page]);
        SaveScreenshot(WindowPicture(window), name);
        // Looks at every frame for every page, since a page left enabled or shown from the
        // previous click would otherwise go unnoticed. With page 2 chosen, frame 2 must pass all
        // three tests as true and the other frames as false.
        for (int other = 0; other < windows::frmTarvik::kPageCount; ++other) {
            QWidget& frame = Widget(Main().fraTab(other));
            EXPECT_EQ(frame.isEnabled(), other == page) << "page " << other;
            EXPECT_EQ(frame.isVisible(), other == page) << "page " << other << ": hidden behind the strip, not drawn";
            EXPECT_EQ(stack(Main().fraTab(other)) > stack(Main().tabTarvik), other == page) << "page " << other;
        }
    }
}

// A caption is fitted once its page first shows, not while it lies hidden
// behind the tab strip.
TEST_F(MainWindowLayoutTest, APageIsFittedWhenItFirstShows) {
    QWidget& restore = Widget(Main().cmdRestoreOriginal);
    const QFont own = qtui::DialogFont(tk::Font{"MS Sans Serif", 8.25f, true});
    // Has to come before the click: the window opens on another page, so this button has not been
    // shown yet and must still carry the unfitted font.
    EXPECT_EQ(restore.font(), own) << "the window's own font, as laid out";
    // With the metric twins of "MS Sans Serif" the caption needs a smaller size.
    const QString shown = qtui::ShownCaption("Restore &Original Configuration");
    // Works out the expected font on its own. The caption may take the button's width less 8
    // pixels; the height is left out of it, by kAnyLength in the room and by 0 in the measured
    // size.
    const QFont fitted = qtui::FitFont(own, QSize(restore.width() - 8, qtui::kAnyLength), [&](const QFont& f) {
        return QSize(QFontMetrics(f).horizontalAdvance(shown), 0);
    });
    ClickTab(static_cast<int>(windows::frmTarvik::Page::Configuration));
    EXPECT_EQ(restore.font(), fitted);
}

// A Windows 95 drop-down list has the white field of a text box; a grey one
// reads as disabled.
TEST_F(MainWindowLayoutTest, DropDownListsShowAWhiteField) {
    struct Case {
        int page;
        const tk::Control* list;
    };
    QWidget& window = Window(Main());
    for (const Case& c : {Case{0, &Main().cmbBootMenuOption}, Case{5, &Main().drvBootDrive}}) {
        SCOPED_TRACE(c.list->Name());
        ClickTab(c.page);
        const QImage picture = WindowPicture(window);
        QWidget& w = Widget(*c.list);
        // The pixels are read for a list without the focus, because a focused field may be painted
        // in the selection colour.
        ASSERT_FALSE(w.hasFocus());
        // The picture includes the dialog's frame and caption, while mapTo() counts from the
        // client area. The origin therefore moves right by the frame, and down by the frame and
        // the caption.
        const QPoint origin =
            w.mapTo(&window, QPoint(0, 0)) + QPoint(qtui::kDialogFrame, qtui::kDialogFrame + qtui::kDialogCaption);
        // Inside the sunken frame, clear of the text and the arrow button.
        for (const QPoint at : {QPoint(3, 3), QPoint(w.width() / 2, 3), QPoint(w.width() - 24, w.height() / 2)}) {
            EXPECT_EQ(QColor(picture.pixel(origin + at)).name().toStdString(), "#ffffff") << at.x() << "," << at.y();
        }
    }
}

TEST_F(MainWindowLayoutTest, WidgetsStandWhereTheLayoutPutsThem) {
    for (const tk::Control* c : Main().Controls()) {
        // An index of 0 or more is added to the name, so that the members of a control array can
        // be told apart in the trace; a negative index marks a control outside an array.
        SCOPED_TRACE(c->Name() + (c->Index() >= 0 ? std::to_string(c->Index()) : ""));
        // A line's widget is not placed by this rule: it is its box and one pixel more, as
        // PeersTest checks.
        if (dynamic_cast<const tk::Line*>(c) != nullptr) continue;
        EXPECT_EQ(Widget(*c).geometry(), qtui::PixelRect(c->Bounds()));
        // A geometry is relative to the parent, so the comparison above means something only if
        // the parent is right too. A control without a container must lie directly in the window.
        QWidget* container = c->Container() ? &Widget(*c->Container()) : &Window(Main());
        EXPECT_EQ(Widget(*c).parentWidget(), container);
    }
    // A few in pixels, as a check on the arithmetic: 15 twips to a pixel.
    EXPECT_EQ(Widget(Main().tabTarvik).geometry(), QRect(3, 39, 358, 328));
    EXPECT_EQ(Widget(Main().chkBootMenu).geometry(), QRect(6, 9, 334, 19));
    EXPECT_EQ(Widget(Main().vscBootMenuDelay).geometry(), QRect(281, 107, 16, 16));
    // The button ends at 279 + 82 = 361, the same right edge as the tab strip's 3 + 358.
    EXPECT_EQ(Widget(Main().cmdApply).geometry(), QRect(279, 372, 82, 25));
}

TEST_F(MainWindowLayoutTest, TheWindowHoldsAllItsControlsWhole) {
    QWidget& window = Window(Main());
    // At least the client area of the outer 5490 x 6030 twips.
    EXPECT_GE(window.width(), 366 - 6);
    // A lower bound, not an exact size: cmdApply reaches down to 372 + 25 = 397, past 402 - 25 =
    // 377, so the window must be taller than the layout's client area for the loop below to pass.
    EXPECT_GE(window.height(), 402 - 25);
    for (const tk::Control* c : Main().Controls()) {
        QWidget& w = Widget(*c);
        // Leaves out controls on the pages not in front, whose frames are hidden. isVisibleTo()
        // takes the parents up to the window into account.
        if (!w.isVisibleTo(&window)) continue;
        SCOPED_TRACE(c->Name());
        // A control inside a frame has its position relative to that frame, so it is mapped to the
        // window before the two are compared.
        const QRect inWindow(w.mapTo(&window, QPoint(0, 0)), w.size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << "cut off by the window's edge";
    }
    EXPECT_EQ(window.windowTitle(), "MSDOS.SYS - Tarvik 95");
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed dialog";
}

TEST_F(MainWindowLayoutTest, NoCaptionIsCutOffOrRunsIntoAnotherControl) {
    for (int page = 0; page < windows::frmTarvik::kPageCount; ++page) {
        ClickTab(page);
        for (const tk::Control* c : Main().Controls()) {
            QWidget& w = Widget(*c);
            // Empty for a widget that has no caption to measure.
            const std::optional<QRect> text = CaptionRect(w);
            // A disabled control's own caption is not measured, but the control still counts as a
            // neighbour in the inner loop, which asks only for visibility.
            if (!text || !w.isEnabled() || !w.isVisibleTo(&Window(Main()))) continue;
            SCOPED_TRACE(c->Name() + " on page " + kPageNames[page]);
            const QRect room = CaptionRoom(w);
            EXPECT_LE(text->right(), room.right()) << "cut off at the right";
            // One pixel of overhang is allowed at the bottom and none at the right.
            EXPECT_LE(text->bottom(), room.bottom() + 1) << "cut off at the bottom";
            ExpectDialogFont(*c, w);
            if (auto* l = qobject_cast<QLabel*>(&w)) ExpectGlyphsShown(*l);
            // The caption's rectangle is in the widget's own coordinates; siblings can be compared
            // only in those of their parent.
            const QRect inParent = text->translated(w.pos());
            for (QObject* o : w.parentWidget()->children()) {
                auto* other = qobject_cast<QWidget*>(o);
                if (other == nullptr || other == &w || !other->isVisibleTo(&Window(Main()))) continue;
                // The page frames are siblings of the tab strip and lie in front of it on purpose,
                // so overlapping it is no collision.
                if (w.parentWidget() == &Window(Main()) && other == &Widget(Main().tabTarvik)) continue;
                // Against another caption: where its text (and box) is; else the whole control.
                const std::optional<QRect> otherText = CaptionRect(*other);
                // Joins the caption with a one-pixel column at the widget's left edge, so that the
                // tick box before the text counts as well. A text from x 18 to 77 is widened to 0
                // to 77.
                const QRect covered =
                    otherText
                        ? otherText->united(QRect(0, otherText->top(), 1, otherText->height())).translated(other->pos())
                        : other->geometry();
                EXPECT_FALSE(inParent.intersects(covered))
                    << "runs into " << other->metaObject()->className() << " " << ShownText(*other);
            }
        }
    }
}

TEST_F(MainWindowLayoutTest, CaptionsAndStatesAreThoseOfTheLayout) {
    struct Case {
        const tk::Control* control;
        // The caption as the widget stores it: a single ampersand marks the access key and a
        // doubled one stands for a plain ampersand.
        const char* text;
        // Qt reports a widget as disabled when its parent is, so false also holds for a control
        // that merely sits on a page not in front.
        bool enabled;
    };
    auto& m = Main();
    const std::vector<Case> cases = {
        {&m.chkBootMenu, "Display &Startup Menu", true},
        {&m.chkBootKeys, "Enable Boot &Keys (F4, F5, F6 and F8)", true},
        {&m.lblDefaultBootMenuOption, "&Default Boot Menu Option:", true},
        {&m.lblBootDelay, "Seconds To Display \"Starting &Windows 95\" (0 to 99)", true},
        {&m.lblInstructions, "Select the boot options you require the next time that you start Windows 95.", true},
        {&m.cmdAbout, "About", true},
        {&m.cmdOK, "OK", true},
        {&m.cmdApply, "Apply", false},
        {&m.chkBootWarn, "Enable Boot &Warning Message && Startup Menu", false},
        {&m.cmdDeleteProfile, "De&lete", false},
        {&m.optRestartComputer, "Shut Down && &Restart The Computer", false},
        {&m.chkForceTasks, "&Force Unresponding Tasks To Close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Name());
        QWidget& w = Widget(*c.control);
        // Each control in the table has to be a button or a label, as there is no third branch for
        // other widgets.
        const QString text = qobject_cast<QAbstractButton*>(&w) ? qobject_cast<QAbstractButton*>(&w)->text()
                                                                : qobject_cast<QLabel*>(&w)->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(w.isEnabled(), c.enabled);
    }
    EXPECT_EQ(Tabs().count(), 7);
    EXPECT_EQ(Tabs().tabText(5), "Configuration");
    EXPECT_TRUE(Widget(Main().fraTab(0)).isEnabled());
}

// On Windows older than 4.0 only the version-error window shows; its OK
// ends the program.
TEST(NotWindows95Test, TheVersionErrorWindowShowsAndItsOKEndsTheProgram) {
    QtProgramRun run;
    // Set before Start(), which decides on the version which window to load.
    run.Platform().SetReportedVersion(3, 10, 0);
    bool seen = false;
    // Queued ahead of Start() because the window opens and closes inside that call; once it
    // returns there is nothing left to look at.
    QTimer::singleShot(0, [&] {
        auto* window = run.App().frmNotWindows95.IfLoaded();
        // A failed ASSERT leaves only this lambda, not the test. The flag seen then stays false
        // and is reported after Start().
        ASSERT_NE(window, nullptr);
        QWidget& w = Window(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        SaveScreenshot(WindowPicture(w), "frmNotWindows95");
        EXPECT_EQ(w.windowTitle(), "Fatal Application Error");
        EXPECT_EQ(w.size(), QSize(292 - 6, 142 - 25));
        EXPECT_EQ(WidgetAs<QLabel>(window->lblTitle).text(), "Windows Version Error!");
        // 15 points at 96 dpi are 15 * 96 / 72 = 20 pixels.
        EXPECT_EQ(Widget(window->lblTitle).font().pixelSize(), 20) << "15 points";
        for (const tk::Control* c : window->Controls()) {
            SCOPED_TRACE(c->Name());
            EXPECT_EQ(Widget(*c).geometry(), qtui::PixelRect(c->Bounds()));
            if (const std::optional<QRect> text = CaptionRect(Widget(*c))) {
                // Allows the same single pixel at the bottom as the main window's captions get.
                EXPECT_TRUE(CaptionRoom(Widget(*c)).adjusted(0, 0, 0, 1).contains(*text)) << "cut off";
            }
            ExpectDialogFont(*c, Widget(*c));
        }
        seen = true;
        // Must be the last step, as the click ends the program and the references to the window
        // cannot be counted on afterwards.
        QTest::mouseClick(&Widget(window->cmdOK), Qt::LeftButton);
    });
    EXPECT_FALSE(run.Start());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(run.Display().Ended());
    // The main window must not have been loaded at all, not just left unshown.
    EXPECT_EQ(run.App().frmTarvik.IfLoaded(), nullptr);
}

}  // namespace
}  // namespace qttest
