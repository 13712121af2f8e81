#include "QtTestSupport.h"

#include <QApplication>
#include <QTest>
#include <stdexcept>

namespace qttest {

int ScriptedQtDisplay::ShowMessageBox(const std::string& text, int code, const std::string& title) {
    boxes_.push_back({text, code, title});
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if ((code & 7) == tk::vbYesNo) {
        ADD_FAILURE() << "unscripted question: " << text;
        return tk::vbNo;
    }
    return tk::vbOK;
}

QWidget& Widget(const tk::Control& c) {
    QWidget* w = qtui::WidgetOf(c);
    if (w == nullptr) throw std::logic_error("no widget for " + c.Name());
    return *w;
}

QWidget& Window(const tk::Form& f) {
    QWidget* w = qtui::WindowOf(f);
    if (w == nullptr) throw std::logic_error("no window for " + f.Name());
    return *w;
}

void ShowAndActivate(tk::Form& f) {
    if (!f.IsVisible()) f.Show(false);
    QWidget& w = Window(f);
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

void Settle(int ms) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

QPoint IndicatorPoint(const QWidget& w) { return {6, w.height() / 2}; }

}  // namespace qttest
