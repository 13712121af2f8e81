// The Qt display itself: real message boxes answered by clicking their
// buttons, the screen in twips, modal display in a nested loop, the end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAccessible>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "PeerTestWindow.h"
#include "QtTestSupport.h"
#include "qt/MessageBox.h"

namespace qttest {
namespace {

// Waits for the message box to come up, notes what it shows and presses
// one of its buttons as the person would.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title, text, description;
};

void AnswerBoxLater(QMessageBox::StandardButton press, SeenBox& seen) {
    QTimer::singleShot(0, [press, &seen] {
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        seen = {box->icon(), box->standardButtons(), box->windowTitle(), box->text(),
                read ? read->text(QAccessible::Description) : QString()};
        QAbstractButton* button = box->button(press);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

class QtDisplayTest : public testing::Test {
protected:
    qtui::QtPeerFactory factory;
    qtui::QtDisplay display{factory, "Tarvik 95"};
};

TEST_F(QtDisplayTest, MessageBoxesShowTheIconAndButtonsOfTheirCode) {
    struct Case {
        int code;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int answer;
    };
    const std::vector<Case> cases = {
        {16, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, tk::vbOK},
        {48, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, tk::vbOK},
        {36, QMessageBox::Yes, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, tk::vbYes},
        {36, QMessageBox::No, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, tk::vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SeenBox seen;
        AnswerBoxLater(c.press, seen);
        EXPECT_EQ(display.MsgBox("Line one\r\nLine two", c.code, "Configuration Error"), c.answer);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.title, "Configuration Error");
        EXPECT_EQ(seen.text, "Line one\nLine two");
        EXPECT_EQ(seen.description, seen.text) << "what a screen reader reads on opening";
    }
}

TEST_F(QtDisplayTest, AMessageBoxWithoutTitleShowsTheProductName) {
    SeenBox seen;
    AnswerBoxLater(QMessageBox::Ok, seen);
    display.MsgBox("Saved.", 48);
    EXPECT_EQ(seen.title, "Tarvik 95");
}

TEST(MessageBoxCodesTest, QuestionsClosedWithoutAnAnswerAreNo) {
    EXPECT_EQ(qtui::AnswerOfButton(QMessageBox::No), tk::vbNo);
    EXPECT_EQ(qtui::AnswerOfButton(QMessageBox::Yes), tk::vbYes);
    EXPECT_EQ(qtui::AnswerOfButton(QMessageBox::Ok), tk::vbOK);
    EXPECT_EQ(qtui::ButtonsOfCode(16), QMessageBox::Ok);
    EXPECT_EQ(qtui::IconOfCode(0), QMessageBox::NoIcon);
}

TEST_F(QtDisplayTest, TheScreenIsMeasuredInTwips) {
    const QSize pixels = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(display.ScreenWidth(), pixels.width() * 15.0f);
    EXPECT_EQ(display.ScreenHeight(), pixels.height() * 15.0f);
}

TEST_F(QtDisplayTest, AModalWindowRunsItsEventsUntilItIsHidden) {
    PeerTestWindow owner(display);
    ShowAndActivate(owner);
    PeerTestWindow form(display);
    form.cmdOK.Click = [&form] { form.Hide(); };
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window(form)));
        EXPECT_EQ(display.ModalDepth(), 1);
        EXPECT_EQ(Window(form).windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(Window(form).windowHandle()->transientParent(), Window(owner).windowHandle())
            << "it belongs to the window it was opened from";
        QTest::mouseClick(&Widget(form.cmdOK), Qt::LeftButton);
        clicked = true;
    });
    form.Show(true);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(display.ModalDepth(), 0);
    EXPECT_FALSE(Window(form).isVisible());
    EXPECT_TRUE(form.IsLoaded());
}

TEST_F(QtDisplayTest, EndingTheProgramClosesEveryWindowWithoutFurtherHandlers) {
    PeerTestWindow outer(display);
    PeerTestWindow inner(display);
    outer.Show(false);
    inner.cmdOK.Click = [this] { display.EndProgram(); };
    QPointer<QWidget> outerWindow = &Window(outer);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window(inner)));
        QTest::mouseClick(&Widget(inner.cmdOK), Qt::LeftButton);
    });
    EXPECT_THROW(inner.Show(true), tk::ProgramEnded);
    EXPECT_TRUE(display.Ended());
    EXPECT_EQ(display.ModalDepth(), 0);
    EXPECT_EQ(outer.N("frmPeerTest.Unload") + inner.N("frmPeerTest.Unload"), 0) << "no Unload runs";
    EXPECT_TRUE(outerWindow.isNull() || !outerWindow->isVisible());
    Settle();
    EXPECT_TRUE(outerWindow.isNull());
    EXPECT_EQ(display.MsgBox("too late", 48), 0) << "nobody is left to answer";
}

TEST_F(QtDisplayTest, AWindowMovedByTheUserTellsTheToolkit) {
    PeerTestWindow form(display);
    ShowAndActivate(form);
    QWidget& window = Window(form);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    window.move(40, 30);
    Settle();
    EXPECT_EQ(form.Left(), 600.0f);
    EXPECT_EQ(form.Top(), 450.0f);
    // The program's own moves are shown, not reported back rounded.
    form.Move(1234.5f, 100.0f);
    Settle();
    EXPECT_EQ(window.pos(), QPoint(82, 7));
    EXPECT_EQ(form.Left(), 1234.5f);
}

// A window that the outer size leaves too small for its controls grows so
// that they show whole; one whose controls fit keeps the outer size exactly.
TEST_F(QtDisplayTest, AWindowIsNeverSmallerThanWhatItHolds) {
    PeerTestWindow form(display);
    form.Show(false);
    QWidget& window = Window(form);
    EXPECT_EQ(window.size(), QSize(400, 270));
    form.cmdOther.SetTop(3900);  // 260 px, bottom at 285
    EXPECT_EQ(window.size(), QSize(400, 285 + 6)) << "with the layout's top margin below";
    form.cmdOther.SetVisible(false);
    EXPECT_EQ(window.size(), QSize(400, 270));
    form.cmdOther.SetVisible(true);
    form.cmdOther.SetTop(9000);  // wholly outside: put away on purpose
    EXPECT_EQ(window.size(), QSize(400, 270));
}

}  // namespace
}  // namespace qttest
