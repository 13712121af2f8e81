#include "qt/FramePeer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include "qt/AccessibleNames.h"
#include "qt/Navigation.h"
#include "qt/PeerSupport.h"

namespace qtui {

namespace {

// Caption inset from the frame's left edge.
constexpr int kCaptionLeft = 8;

// A frame: the etched rectangle of Windows 95 with its caption on the top
// line, or, without caption and border, just its face, as the pages of a
// tab strip are. What it holds is placed inside it in its own coordinates.
class FrameWidget : public QWidget, public Linked<tk::Frame> {
public:
    FrameWidget(tk::Frame& m, QWidget* parent) : QWidget(parent), Linked(m) {
        setAutoFillBackground(true);
        setMouseTracking(true);
    }

    void SetLook(const QString& caption, bool border) {
        if (shortcut_ != 0) releaseShortcut(shortcut_);
        caption_ = caption;
        border_ = border;
        setAccessibleName(ShownCaption(caption));
        shortcut_ = caption.isEmpty() ? 0 : grabShortcut(QKeySequence::mnemonic(caption));
        update();
    }
    const QString& Caption() const { return caption_; }

    void Needed() override {
        if (control()) control()->AttachContents();
    }

protected:
    void showEvent(QShowEvent* e) override {
        // Shown by a way the covered-control pass did not see.
        Needed();
        QWidget::showEvent(e);
    }
    bool event(QEvent* e) override {
        // The access key of the caption leads to the first control inside.
        if (e->type() == QEvent::Shortcut) {
            if (control()) FocusControlAfter(*control());
            return true;
        }
        return QWidget::event(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (control()) control()->UserPointAt();
        e->accept();
    }
    void paintEvent(QPaintEvent*) override {
        if (!border_ && caption_.isEmpty()) return;
        QPainter p(this);
        const QFontMetrics fm(font());
        const int top = fm.height() / 2;
        if (border_) qDrawShadeRect(&p, QRect(0, top, width(), height() - top), palette(), true, 1, 0);
        if (caption_.isEmpty()) return;
        const QString shown = ShownCaption(caption_);
        const QRect text(kCaptionLeft, 0, fm.horizontalAdvance(shown) + 4, fm.height());
        p.fillRect(text, palette().brush(backgroundRole()));
        style()->drawItemText(&p, text.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                              palette(), isEnabled(), caption_, QPalette::WindowText);
    }

private:
    QString caption_;
    bool border_ = true;
    int shortcut_ = 0;
};

class FramePeerQt : public PeerBase<tk::FramePeer, FrameWidget>, public ContainerWidgetPeer {
public:
    explicit FramePeerQt(FrameWidget* w) : PeerBase(w) {}

    QWidget* ChildArea() const override { return Widget(); }

    void ContentsAttached() override {
        // Before the window first shows, it names all its controls itself.
        if (!w() || !w()->control() || !w()->window()->isVisible()) return;
        tk::Form& form = w()->control()->Owner();
        NameControlsForReaders(form, w()->control());
        // A default button made now shows the default as the focus has it.
        ShowDefaultButton(form);
    }

    void SetCaption(const std::string& v) override {
        caption_ = QString::fromStdString(v);
        if (w()) w()->SetLook(caption_, border_);
        Refit();
    }
    void SetBorder(tk::BorderStyle b) override {
        border_ = b == tk::BorderStyle::FixedSingle;
        if (w()) w()->SetLook(caption_, border_);
    }

protected:
    void Fit() override {
        if (!w()) return;
        w()->setFont(fitted_.FitLine(font(), caption_, w()->width() - 2 * kCaptionLeft));
    }

private:
    QString caption_;
    FittedFont fitted_;
    bool border_ = true;
};

}  // namespace

std::unique_ptr<tk::FramePeer> MakeFramePeer(tk::Frame& c, QWidget* parent) {
    return std::make_unique<FramePeerQt>(new FrameWidget(c, parent));
}

}  // namespace qtui
