// The About box, the credits and the disclaimer on the Qt front end:
// rendered (screenshots into the build tree) with nothing cut off and the
// etched separator drawn, and driven with real mouse and key events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <typeinfo>

#include "CaptionRoom.h"
#include "QtProgramRun.h"
#include "WindowPicture.h"
#include "qt/Units.h"
#include "windows/frmAbout/frmAbout.h"

namespace qttest {
namespace {

class AboutBoxTest : public ShownMainWindow {
protected:
    ~AboutBoxTest() override { QFile::remove(memInfo_); }
    // The memory figures, in the form of /proc/meminfo; one file per process,
    // since ctest runs the tests side by side.
    void SetMemInfo(const std::string& text) {
        QFile out(memInfo_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.data(), static_cast<qint64>(text.size()));
        out.close();
        run.Platform().SetMemInfoFile(memInfo_.toStdString());
    }
    windows::frmAbout* About() { return Main().frmAbout.IfLoaded(); }
    const QString memInfo_ = QString::fromStdString(testing::TempDir()) +
                             QString("/tarvik-about-meminfo-%1").arg(QCoreApplication::applicationPid());
    // A click as the window system delivers it, through the window's modal
    // blocking: on the control's reacting point, within its top-level window.
    static void SystemClick(const tk::Control& c) {
        QWidget& w = Widget(c);
        const bool box = qobject_cast<QCheckBox*>(&w) != nullptr;
        const QPoint at = w.mapTo(w.window(), box ? IndicatorPoint(w) : w.rect().center());
        QTest::mouseClick(w.window()->windowHandle(), Qt::LeftButton, {}, at);
    }
};

// Every control where the layout puts it, its caption whole, the client
// area of the given size.
void ExpectLaidOut(const tk::Form& form, QWidget& window, QSize client) {
    EXPECT_EQ(window.size(), client);
    EXPECT_TRUE(window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    for (const tk::Control* c : form.Controls()) {
        SCOPED_TRACE(c->Name());
        if (dynamic_cast<const tk::Line*>(c) != nullptr) continue;
        QWidget& w = Widget(*c);
        EXPECT_EQ(w.geometry(), qtui::PixelRect(c->Bounds()));
        const QRect inWindow(w.mapTo(&window, QPoint(0, 0)), w.size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << "cut off by the window's edge";
        if (const std::optional<QRect> text = CaptionRect(w)) {
            EXPECT_TRUE(CaptionRoom(w).adjusted(0, 0, 0, 1).contains(*text)) << "caption cut off";
        }
        ExpectDialogFont(*c, w);
    }
}

TEST_F(AboutBoxTest, TheThreeDialogsShowWholeWithTheEtchedSeparator) {
    SetMemInfo("MemTotal: 33554432 kB\nMemAvailable: 21810381 kB\n");
    bool credits = false, disclaimer = false, about = false;
    WhenShown<windows::frmAbout>(
        [this] { return About(); },
        [&](windows::frmAbout& box, QWidget& w) {
            const QImage picture = WindowPicture(w);
            SaveScreenshot(picture, "frmAbout");
            EXPECT_EQ(w.windowTitle(), "About Tarvik 95");
            ExpectLaidOut(box, w, QSize(5085 / 15, 3855 / 15));
            EXPECT_EQ(WidgetAs<QLabel>(box.lblPhysicalMemory).text(), "33,554,432 KB");
            EXPECT_EQ(WidgetAs<QLabel>(box.lblSystemResources).text(), "65% Free");
            EXPECT_EQ(WidgetAs<QLabel>(box.lblFullVersionInfo).text(), "Tarvik 95 V2.0.1 for Windows");
            // The etched line: dark above light, from x 75 to 330, rows 156 and 157.
            const QPoint client(qtui::kDialogFrame, qtui::kDialogFrame + qtui::kDialogCaption);
            for (const int x : {76, 200, 329}) {
                SCOPED_TRACE(x);
                EXPECT_EQ(QColor(picture.pixel(client + QPoint(x, 156))).name().toStdString(), "#000000");
                EXPECT_EQ(QColor(picture.pixel(client + QPoint(x, 157))).name().toStdString(), "#ffffff");
                EXPECT_EQ(QColor(picture.pixel(client + QPoint(x, 158))).name().toStdString(), "#c0c0c0");
            }
            WhenShown<windows::frmCredits>([&box] { return box.frmCredits.IfLoaded(); },
                                           [&](windows::frmCredits& dialog, QWidget& dw) {
                                               SaveScreenshot(WindowPicture(dw), "frmCredits");
                                               EXPECT_EQ(dw.windowTitle(), "Tarvik 95 Credits");
                                               ExpectLaidOut(dialog, dw, QSize(3975 / 15, 3135 / 15));
                                               credits = true;
                                               QTest::mouseClick(&Widget(dialog.cmdOK), Qt::LeftButton);
                                           });
            QTest::mouseClick(&Widget(box.cmdCredits), Qt::LeftButton);
            WhenShown<windows::frmDisclaimer>([&box] { return box.frmDisclaimer.IfLoaded(); },
                                              [&](windows::frmDisclaimer& dialog, QWidget& dw) {
                                                  SaveScreenshot(WindowPicture(dw), "frmDisclaimer");
                                                  EXPECT_EQ(dw.windowTitle(), "Tarvik 95 Disclaimer");
                                                  ExpectLaidOut(dialog, dw, QSize(4260 / 15, 1770 / 15));
                                                  disclaimer = true;
                                                  QTest::mouseClick(&Widget(dialog.cmdOK), Qt::LeftButton);
                                              });
            QTest::mouseClick(&Widget(box.cmdDisclaimer), Qt::LeftButton);
            about = true;
            QTest::mouseClick(&Widget(box.cmdOK), Qt::LeftButton);
        });
    QTest::mouseClick(&Widget(Main().cmdAbout), Qt::LeftButton);
    EXPECT_TRUE(about);
    EXPECT_TRUE(credits);
    EXPECT_TRUE(disclaimer);
}

// A figure too wide for its label at the font's size gets a smaller one,
// never a cut-off text; an ampersand in the owner's name shows as it is.
// The box opens with the focus on OK, so Enter closes it.
TEST_F(AboutBoxTest, AWideFigureShrinksItsFontAndAnAmpersandShows) {
    SetMemInfo("MemTotal: 1073741824 kB\nMemAvailable: 1073741824 kB\n");
    win::HKEY key = nullptr;
    ASSERT_EQ(run.Platform().RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                                           win::KEY_SET_VALUE, &key),
              win::ERROR_SUCCESS);
    const char owner[] = "Tom & Anne";
    ASSERT_EQ(run.Platform().RegSetValueExA(key, "RegisteredOwner", 0, win::REG_SZ,
                                            reinterpret_cast<const win::BYTE*>(owner), sizeof owner),
              win::ERROR_SUCCESS);
    run.Platform().RegCloseKey(key);
    bool seen = false;
    WhenShown<windows::frmAbout>(
        [this] { return About(); },
        [&](windows::frmAbout& box, QWidget& w) {
            QLabel& figure = WidgetAs<QLabel>(box.lblPhysicalMemory);
            EXPECT_EQ(figure.text(), "1,073,741,824 KB");
            EXPECT_LT(figure.font().pixelSize(), Widget(box.lblPhysicalMemoryLabel).font().pixelSize());
            EXPECT_TRUE(CaptionRoom(figure).adjusted(0, 0, 0, 1).contains(*CaptionRect(figure))) << "cut off";
            QLabel& name = WidgetAs<QLabel>(box.lblRegisteredOwner);
            EXPECT_EQ(name.text(), "Tom & Anne");
            EXPECT_EQ(name.buddy(), nullptr) << "no access key taken from the name";
            seen = true;
            EXPECT_EQ(QApplication::focusWidget(), &Widget(box.cmdOK)) << "opens with the focus on OK";
            QTest::keyClick(&w, Qt::Key_Return);
        });
    QTest::mouseClick(&Widget(Main().cmdAbout), Qt::LeftButton);
    for (int i = 0; i < 200 && About() != nullptr; ++i) QTest::qWait(10);
    EXPECT_TRUE(seen);
    EXPECT_EQ(About(), nullptr) << "Enter pressed OK";
}

// About with the mouse, Credits with its access key and back with Enter,
// Disclaimer and back with the mouse, OK: then the main window takes input
// again. While a dialog is open, its opener takes none.
TEST_F(AboutBoxTest, RealEventsGoThroughTheDialogsAndBackToTheMainWindow) {
    std::vector<std::string> steps;
    WhenShown<windows::frmAbout>(
        [this] { return About(); },
        [&](windows::frmAbout& box, QWidget& w) {
            steps.push_back("about");
            SystemClick(Main().chkBootMenu);
            EXPECT_EQ(Main().chkBootMenu.Value(), tk::vbUnchecked) << "the main window takes no input";
            WhenShown<windows::frmCredits>([&box] { return box.frmCredits.IfLoaded(); },
                                           [&](windows::frmCredits&, QWidget& dw) {
                                               steps.push_back("credits");
                                               SystemClick(box.cmdDisclaimer);
                                               EXPECT_EQ(box.frmDisclaimer.IfLoaded(), nullptr)
                                                   << "the About box takes no input";
                                               QTest::keyClick(&dw, Qt::Key_Return);
                                           });
            QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
            for (int i = 0; i < 200 && steps.back() != "credits"; ++i) QTest::qWait(10);
            EXPECT_EQ(box.frmCredits.IfLoaded(), nullptr);
            WhenShown<windows::frmDisclaimer>([&box] { return box.frmDisclaimer.IfLoaded(); },
                                              [&](windows::frmDisclaimer& dialog, QWidget&) {
                                                  steps.push_back("disclaimer");
                                                  QTest::mouseClick(&Widget(dialog.cmdOK), Qt::LeftButton);
                                              });
            QTest::mouseClick(&Widget(box.cmdDisclaimer), Qt::LeftButton);
            EXPECT_EQ(box.frmDisclaimer.IfLoaded(), nullptr);
            EXPECT_TRUE(box.IsLoaded()) << "back in the About box";
            steps.push_back("ok");
            QTest::mouseClick(&Widget(box.cmdOK), Qt::LeftButton);
        });
    QTest::mouseClick(&Widget(Main().cmdAbout), Qt::LeftButton);
    EXPECT_EQ(steps, (std::vector<std::string>{"about", "credits", "disclaimer", "ok"}));
    EXPECT_EQ(About(), nullptr);
    Settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    SystemClick(Main().chkBootMenu);
    EXPECT_EQ(Main().chkBootMenu.Value(), tk::vbChecked);
    EXPECT_TRUE(Widget(Main().cmdApply).isEnabled());
    EXPECT_FALSE(run.Display().Ended());
}

}  // namespace
}  // namespace qttest
