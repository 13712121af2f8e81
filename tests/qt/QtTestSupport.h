#pragma once
// Helpers for the Qt tests: the scripted person on a real Qt display, and
// reaching the widgets of a window's controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "qt/PeerSupport.h"
#include "qt/QtDisplay.h"
#include "qt/QtPeerFactory.h"
#include "toolkit/Toolkit.h"

namespace qttest {

// The Qt display as it is, except that the person answers message boxes
// from a script (and every box is recorded); an unscripted question fails.
class ScriptedQtDisplay : public qtui::QtDisplay {
public:
    explicit ScriptedQtDisplay(qtui::QtPeerFactory& factory) : QtDisplay(factory, "Tarvik 95") {}

    struct Box {
        std::string text;
        int code;
        std::string title;
    };
    void AnswerNext(int button) { answers_.push_back(button); }
    const std::vector<Box>& Boxes() const { return boxes_; }

protected:
    int ShowMessageBox(const std::string& text, int code, const std::string& title) override;

private:
    std::deque<int> answers_;
    std::vector<Box> boxes_;
};

// The widget of a control; fails the test when it has none.
QWidget& Widget(const tk::Control& c);
template <class W>
W& WidgetAs(const tk::Control& c) {
    auto* w = qobject_cast<W*>(&Widget(c));
    if (w == nullptr) throw std::logic_error("widget of " + c.Name() + " is not of the kind asked");
    return *w;
}
QWidget& Window(const tk::Form& f);

// Shows the window for real and waits until it is exposed and active, so
// that keys and shortcuts reach it.
void ShowAndActivate(tk::Form& f);
// Lets Qt's queued work (deferred deletes, posted events) run.
void Settle(int ms = 0);

// Where a check box or option button reacts: on its indicator.
QPoint IndicatorPoint(const QWidget& w);

// Runs `act` once `find` gives the dialog, shown and active: a click opens
// it at once, an access key a moment later (the button animates its press).
constexpr int kWhenShownAttempts = 200;  // 10 ms apart
template <class Dialog>
void WhenShown(std::function<Dialog*()> find, std::function<void(Dialog&, QWidget&)> act,
               int attempts = kWhenShownAttempts) {
    QTimer::singleShot(attempts == kWhenShownAttempts ? 0 : 10, [=] {
        Dialog* dialog = find();
        if (dialog == nullptr || !dialog->IsVisible()) {
            if (attempts > 0) return WhenShown(find, act, attempts - 1);
            ADD_FAILURE() << typeid(Dialog).name() << " did not open";
            return;
        }
        QWidget& w = Window(*dialog);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        act(*dialog, w);
    });
}

}  // namespace qttest
