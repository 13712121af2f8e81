#include "qt/QtDisplay.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "qt/MessageBox.h"
#include "qt/PeerSupport.h"
#include "qt/QtPeerFactory.h"
#include "toolkit/Form.h"

namespace qtui {

namespace {

QSize ScreenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(640, 480);
}

}  // namespace

QtDisplay::QtDisplay(QtPeerFactory& factory, std::string productName)
    : tk::Display(std::move(productName)), context_(std::make_unique<QObject>()) {
    SetFactory(&factory);
}

QtDisplay::~QtDisplay() = default;

int QtDisplay::ShowMessageBox(const std::string& text, int code, const std::string& title) {
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    return RunMessageBox(parent, QString::fromStdString(text), code, QString::fromStdString(title));
}

void QtDisplay::SoundBeep() { QApplication::beep(); }

void QtDisplay::RunPendingEvents() { QCoreApplication::processEvents(); }

tk::Twips QtDisplay::ScreenWidthTwips() const { return Twips(ScreenPixels().width()); }

tk::Twips QtDisplay::ScreenHeightTwips() const { return Twips(ScreenPixels().height()); }

void QtDisplay::RunModal(tk::Form& form) {
    if (Ended() || !form.IsLoaded() || !form.IsVisible()) return;
    // The control that opened the window gets the focus back when it
    // closes, as on Windows; Qt would leave its window with none.
    const QPointer<QWidget> opener = QApplication::focusWidget();
    QEventLoop loop;
    loops_.push_back({&form, &loop});
    loop.exec(QEventLoop::DialogExec);
    loops_.erase(std::remove_if(loops_.begin(), loops_.end(), [&](const ModalLoop& m) { return m.loop == &loop; }),
                 loops_.end());
    if (opener && !Ended() && opener->isVisible()) {
        opener->window()->activateWindow();
        opener->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void QtDisplay::WindowClosed(tk::Form& form) {
    for (const ModalLoop& m : loops_) {
        if (m.form == &form) m.loop->quit();
    }
    QuitWhenNoWindowIsLeft();
}

void QtDisplay::ProgramEndedNow() {
    for (const ModalLoop& m : loops_) m.loop->quit();
    QCoreApplication::quit();
}

void QtDisplay::QuitWhenNoWindowIsLeft() {
    // Looked at once the handler in progress is over: a window hidden and
    // shown again in one handler is no end. A program left without any
    // window and without a way to end would otherwise run on unseen.
    QTimer::singleShot(0, context_.get(), [this] {
        if (Ended() || !loops_.empty()) return;
        const auto& forms = LoadedForms();
        if (std::any_of(forms.begin(), forms.end(), [](const tk::Form* f) { return f->IsVisible(); })) return;
        QCoreApplication::quit();
    });
}

}  // namespace qtui
