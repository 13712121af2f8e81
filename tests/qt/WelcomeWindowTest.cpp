// The welcome wizard and the boot drive help on the Qt front end: rendered
// (screenshots into the build tree) with every control and caption whole,
// the help opened from the wizard, its access key and Tab order, and Enter
// pressing the wizard's OK.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CaptionRoom.h"
#include "QtProgramRun.h"
#include "WindowPicture.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace qttest {
namespace {

TEST(WelcomeWindowTest, ShowsWholeOpensTheHelpAndEnterPressesOK) {
    QtProgramRun run;
    (void)run.Program().Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "Yes");
    bool wizardSeen = false;
    bool helpSeen = false;
    // The person's part; whatever fails in it, the wizard is closed after it
    // so that the test ends.
    const auto act = [&](windows::frmWelcome* wizard) {
        ASSERT_NE(wizard, nullptr);
        QWidget& w = Window(*wizard);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        SaveScreenshot(WindowPicture(w), "frmWelcome");
        EXPECT_EQ(w.windowTitle(), "Welcome to Tarvik 95");
        EXPECT_EQ(WidgetAs<QLabel>(wizard->lblWelcomeTitle).text(), "Tarvik 95 V2.0.1");
        EXPECT_EQ(Widget(wizard->lblWelcomeTitle).font().pixelSize(), 23) << "17.25 points";
        EXPECT_TRUE(Widget(wizard->lblWelcomeTitle).font().bold());
        EXPECT_EQ(Widget(wizard->lblWelcome).font().pixelSize(), 18) << "13.5 points";
        EXPECT_TRUE(WidgetAs<QPushButton>(wizard->cmdOK).isEnabled()) << "C: holds MSDOS.SYS";
        ExpectWhole(*wizard);
        ShowAndActivate(*wizard);
        Widget(wizard->cmdHelp).setFocus();

        QTimer::singleShot(0, [&] {
            auto* help = wizard->frmBootHelp.IfLoaded();
            ASSERT_NE(help, nullptr);
            QWidget& h = Window(*help);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&h));
            SaveScreenshot(WindowPicture(h), "frmBootHelp");
            EXPECT_EQ(h.windowTitle(), "Boot Drive Help");
            EXPECT_FALSE(h.windowFlags() & Qt::WindowCloseButtonHint) << "only its OK closes it";
            for (const tk::Label* text :
                 {&help->lblWhatIsText, &help->lblUnderstandingText1, &help->lblUnderstandingText2}) {
                EXPECT_TRUE(WidgetAs<QLabel>(*text).wordWrap()) << text->Name();
            }
            ExpectWhole(*help);
            // The outline's lower edge shows whole under the last paragraph.
            const QRect outline = Widget(help->lblHelpOutline).geometry();
            const QImage shot = h.grab().toImage();
            int broken = 0;
            for (int x = outline.left() + 2; x < outline.right() - 1; ++x) {
                broken += shot.pixel(x, outline.bottom()) != shot.pixel(outline.left() + 1, outline.bottom());
            }
            EXPECT_EQ(broken, 0) << "pixels of the outline's lower edge painted over";
            helpSeen = true;
            QTest::mouseClick(&Widget(help->cmdOK), Qt::LeftButton);
        });
        QTest::keyClick(&Widget(wizard->cmdHelp), Qt::Key_Space);
        EXPECT_TRUE(helpSeen);
        // The focus comes back to Help.
        QTRY_COMPARE(QApplication::focusWidget(), &Widget(wizard->cmdHelp));

        QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
        QWidget& list = Widget(wizard->drvBootDrive);
        EXPECT_EQ(QApplication::focusWidget(), &list) << "True &Boot Drive";
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&list)->text(QAccessible::Name), "True Boot Drive:");
        for (const tk::Control* next : std::initializer_list<const tk::Control*>{
                 &wizard->cmdOK, &wizard->cmdCancel, &wizard->cmdHelp, &wizard->drvBootDrive}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), &Widget(*next)) << "Tab to " << next->Name();
        }
        ASSERT_EQ(QApplication::focusWidget(), &list);
        wizardSeen = true;
        QTest::keyClick(&list, Qt::Key_Return);
    };
    QTimer::singleShot(0, [&] {
        auto* wizard = run.App().frmWelcome.IfLoaded();
        act(wizard);
        if (auto* help = wizard ? wizard->frmBootHelp.IfLoaded() : nullptr) help->cmdOK.UserClick();
        if (wizard && wizard->IsVisible()) {
            ADD_FAILURE() << "the wizard is still open";
            wizard->cmdCancel.UserClick();
        }
    });
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(wizardSeen);
    EXPECT_EQ("No", run.Stored("First Run"));
    EXPECT_EQ("C", run.Stored("Boot Drive"));
    EXPECT_TRUE(Window(run.Main()).isVisible());
}

}  // namespace
}  // namespace qttest
