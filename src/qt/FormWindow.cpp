/*
 * Shows a toolkit form as a Qt window and passes on to the form what the user does there: closing,
 * moving, pointing, Enter and Escape. FormPeerQt takes the toolkit's orders and drives FormWindow,
 * which turns Qt's events into calls on the form. The size starts from SetClientSize and is worked
 * out again whenever a child widget moves, resizes, shows or hides. Positions travel both ways, so
 * the last one exchanged is remembered to keep the program's own moves from being reported as the
 * user's.
 */
#include "qt/FormWindow.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

#include "qt/AccessibleNames.h"
#include "qt/Look.h"
#include "qt/Navigation.h"
#include "qt/Pictures.h"

namespace qtui {

Qt::WindowFlags WindowFlagsFor(const tk::Form& form) {
    // CustomizeWindowHint drops Qt's default title bar buttons, so only those added here are asked
    // for. Minimize and maximize also need the control box: a form with MinButton but no
    // ControlBox gets a bare title.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form.Border() == tk::FormBorder::FixedDialog) flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (form.ControlBox()) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.ControlBox() && form.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
    if (form.ControlBox() && form.MaxButton()) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

FormWindow::FormWindow(tk::Form& form, QWidget* owner) : QWidget(owner, WindowFlagsFor(form)), Linked<tk::Form>(form) {
    setObjectName(QString::fromStdString(form.Name()));
    // Closing this window does not count towards Qt's quitting when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    // Lets mouseMoveEvent run while no button is held down.
    setMouseTracking(true);
    AddTabShortcuts();
}

void FormWindow::AddTabShortcuts() {
    // Ctrl+Tab turns the pages from anywhere in the window, as in a
    // property sheet; Ctrl+Shift+Tab arrives as Backtab.
    const QKeySequence next(Qt::CTRL | Qt::Key_Tab);
    const QKeySequence previous[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)};
    auto* forward = new QShortcut(next, this);
    connect(forward, &QShortcut::activated, this, [this] {
        if (control()) StepTabStrip(*control(), 1);
    });
    for (const QKeySequence& keys : previous) {
        auto* back = new QShortcut(keys, this);
        connect(back, &QShortcut::activated, this, [this] {
            if (control()) StepTabStrip(*control(), -1);
        });
    }
}

void FormWindow::SetClientSize(QSize client, bool sizable) {
    // Kept as asked for, so that FitControls starts from it each time and not from an already
    // enlarged window.
    client_ = client;
    sizable_ = sizable;
    FitControls();
}

// Widens or heightens the window when a child sticks out, leaving the smallest left or top margin
// on the far side too. With a client width of 200, a smallest left margin of 10 and a child ending
// at 220, the width becomes 230.
void FormWindow::FitControls() {
    if (!client_.isValid()) return;
    int right = 0, bottom = 0;
    int marginX = client_.width(), marginY = client_.height();
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w->isWindow() || w->isHidden()) continue;
        const QRect g = w->geometry();
        // A control that starts beyond the client area is left out of sight; counting it would
        // grow the window until it showed.
        if (g.left() >= client_.width() || g.top() >= client_.height()) continue;
        // QRect::right() is the last pixel inside, left + width - 1, hence the 1 added.
        right = std::max(right, g.right() + 1);
        bottom = std::max(bottom, g.bottom() + 1);
        // A child that starts left of the window counts as margin 0, not as a negative one.
        marginX = std::min(marginX, std::max(0, g.left()));
        marginY = std::min(marginY, std::max(0, g.top()));
    }
    QSize size = client_;
    if (right > size.width()) size.setWidth(right + marginX);
    if (bottom > size.height()) size.setHeight(bottom + marginY);
    if (sizable_) {
        // Only grows: a sizable window that the user has made larger keeps its size.
        resize(size.expandedTo(this->size()));
    } else if (size != this->size() || minimumSize() != size) {
        // Skipped when the size is already right and fixed, as this runs on many child events. The
        // minimum size is compared too, because a window can have the right size without being
        // fixed to it yet.
        setFixedSize(size);
    }
}

void FormWindow::setVisible(bool visible) {
    // Only on the change from hidden to visible, and before Qt shows the window, so that
    // arrangement and names are ready when it appears.
    if (visible && !isVisible()) {
        ArrangeBeforeShow(*this);
        if (control()) NameControlsForReaders(*control());
    }
    QWidget::setVisible(visible);
}

void FormWindow::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // Filtering the children is what lets FitControls hear of their changes; a new child widget is
    // covered without registering itself.
    if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    // Qt sends the ToParent events when a child is shown or hidden while the window itself is
    // still hidden, so the size is right before the first show.
    case QEvent::ShowToParent:
    case QEvent::HideToParent: FitControls(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The close box is the user's request; the program decides, and the
    // peer hides the window when it is unloaded.
    if (control() == nullptr) {
        e->accept();
        return;
    }
    // Ignored first, so that Qt leaves the window open. Nothing here touches the window after
    // UserClose, during which the program may unload the form.
    e->ignore();
    control()->UserClose();
}

void FormWindow::mouseMoveEvent(QMouseEvent* e) {
    if (control()) control()->UserPointAt();
    e->accept();
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Moves of a hidden window are not the user's, and a position equal to pushed_ is already
    // known to the form.
    if (control() == nullptr || !isVisible() || pos() == pushed_) return;
    pushed_ = pos();
    control()->UserMoved(Twips(pos().x()), Twips(pos().y()));
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    // Qt marks the numeric pad's Enter with KeypadModifier, so that one still counts as plain;
    // Shift+Enter does not.
    const bool plain =
        e->modifiers() == Qt::NoModifier || (e->modifiers() == Qt::KeypadModifier && e->key() == Qt::Key_Enter);
    if (control() && plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        PressDefaultButton(*control(), focusWidget());
        e->accept();
        return;
    }
    if (control() && plain && e->key() == Qt::Key_Escape) {
        PressCancelButton(*control());
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

namespace {

// w_ is a QPointer and turns null if Qt destroys the window first; the setters, Show and Hide then
// do nothing.
class FormPeerQt : public tk::FormPeer, public WidgetPeer, public ContainerWidgetPeer {
public:
    FormPeerQt(tk::Form& form, QWidget* owner)
        : w_(new FormWindow(form, owner)), sizable_(form.Border() == tk::FormBorder::Sizable) {}
    ~FormPeerQt() override {
        if (w_) w_->hide();
        ReleaseWidget(w_.data());
    }

    QWidget* Widget() const override { return w_.data(); }
    QWidget* ChildArea() const override { return w_.data(); }

    void SetCaption(const std::string& v) override {
        if (w_) w_->setWindowTitle(QString::fromStdString(v));
    }
    void SetIcon(const tk::Picture& p) override {
        if (w_) w_->setWindowIcon(PictureIcon(p));
    }
    void SetBounds(const tk::Rect& outer) override {
        if (!w_) return;
        w_->SetClientSize(ClientSize(outer, sizable_), sizable_);
        const QPoint at(Px(outer.left), Px(outer.top));
        // Must come before move(), whose moveEvent compares against it; otherwise the form would
        // be told of its own placement as a user's move.
        w_->SetPushedPosition(at);
        w_->move(at);
    }
    void SetFont(const tk::Font& f) override {
        if (w_) w_->setFont(DialogFont(f));
    }
    void SetBackColor(tk::Color c) override {
        if (!w_) return;
        QPalette p = w_->palette();
        p.setColor(QPalette::Window, ToQColor(c));
        // Called before the new palette is set, because in Qt children inherit from the window's
        // palette what they do not set themselves.
        PinInheritedColors(*w_);
        w_->setPalette(p);
    }
    void Show(bool modal) override {
        if (!w_) return;
        // Qt takes a new modality only while the window is hidden.
        const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (w_->isVisible() && w_->windowModality() != modality) w_->hide();
        w_->setWindowModality(modality);
        // Done before show(), so that the window manager knows the owner when the window first
        // appears.
        if (modal) KeepAboveActiveWindow();
        w_->show();
        // The offscreen platform has no stacking of windows to speak of.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) w_->raise();
        w_->activateWindow();
    }
    void Hide() override {
        if (w_) w_->hide();
    }

private:
    // A modal window belongs to the window it was opened from: the window
    // manager keeps it above that one and out of the task bar.
    void KeepAboveActiveWindow() {
        QWidget* owner = QApplication::activeWindow();
        // No link without an active window, to the window itself, or to one that has no native
        // window yet.
        if (owner == nullptr || owner == w_ || owner->windowHandle() == nullptr) return;
        // Asking for the id makes Qt create the native window; before that windowHandle() is null
        // for a window never shown.
        w_->winId();
        if (w_->windowHandle()) w_->windowHandle()->setTransientParent(owner->windowHandle());
    }

    QPointer<FormWindow> w_;
    bool sizable_;
};

}  // namespace

std::unique_ptr<tk::FormPeer> MakeFormPeer(tk::Form& form, QWidget* owner) {
    // The caller owns the peer. The window is a Qt child of owner, so destroying owner destroys it
    // as well.
    return std::make_unique<FormPeerQt>(form, owner);
}

}  // namespace qtui
