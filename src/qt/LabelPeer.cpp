#include "qt/LabelPeer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

#include "qt/Navigation.h"
#include "qt/PeerSupport.h"

namespace qtui {

namespace {

// A label is drawn on its container; its access key sends the focus on to
// the next control, as the classic label does.
class LabelWidget : public QLabel, public Linked<tk::Label> {
public:
    LabelWidget(tk::Label& m, QWidget* parent) : QLabel(parent), Linked(m) {
        setTextFormat(Qt::PlainText);
        setMouseTracking(true);
        setIndent(0);
        setMargin(0);
    }

    // With itself as buddy, QLabel underlines the access key and claims it;
    // event() below sends it on.
    void SetMnemonic(bool on) { setBuddy(on ? this : nullptr); }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            if (control()) FocusControlAfter(*control());
            return true;
        }
        return QLabel::event(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (control()) control()->UserPointAt();
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (control() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            control()->UserClick();
        }
        e->accept();
    }
};

Qt::Alignment ToQtAlignment(tk::Alignment a) {
    const Qt::Alignment h = a == tk::Alignment::Center  ? Qt::AlignHCenter
                            : a == tk::Alignment::Right ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

// The part of a label's room inside the sunken edge of a bordered label
// behind it, as an outline drawn around texts is: text fitted there never
// covers that edge, though the label itself may reach it.
QRect InsideOutlines(const QLabel& l, QRect room) {
    const QWidget* parent = l.parentWidget();
    if (parent == nullptr) return room;
    for (const QObject* o : parent->children()) {
        if (o == &l) break;  // only those behind it
        const auto* outline = qobject_cast<const QLabel*>(o);
        if (outline == nullptr || outline->frameStyle() == QFrame::NoFrame || outline->isHidden()) continue;
        const QRect inner = outline->contentsRect().translated(outline->pos()).translated(-l.pos());
        if (inner.intersects(room)) room &= inner;
    }
    return room;
}

class LabelPeerQt : public PeerBase<tk::LabelPeer, LabelWidget> {
public:
    explicit LabelPeerQt(LabelWidget* w) : PeerBase(w) { MarkGraphical(*w); }

    void SetCaption(const std::string& v) override {
        if (!w()) return;
        w()->setText(FromModel(v));
        Refit();
    }
    void SetStyle(tk::Alignment a, tk::BorderStyle b, bool transparent, bool useMnemonic, bool wordWrap) override {
        if (!w()) return;
        w()->setAlignment(ToQtAlignment(a));
        // The single border of a classic label is the sunken 3D edge.
        w()->setFrameStyle(b == tk::BorderStyle::FixedSingle ? QFrame::WinPanel | QFrame::Sunken : QFrame::NoFrame);
        const bool opaqueBefore = w()->autoFillBackground();
        w()->setAutoFillBackground(!transparent);
        w()->SetMnemonic(useMnemonic);
        w()->setWordWrap(wordWrap);
        mnemonic_ = useMnemonic;
        if (opaqueBefore != !transparent) PlaceChanged(*w());
        Refit();
    }

protected:
    void Fit() override {
        LabelWidget* l = w();
        if (l == nullptr) return;
        const QRect room = InsideOutlines(*l, l->contentsRect());
        int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        if (mnemonic_) flags |= Qt::TextShowMnemonic;
        const QString text = l->text();
        const auto need = [&](const QFont& f) { return QFontMetrics(f).boundingRect(room, flags, text).size(); };
        l->setFont(l->wordWrap() ? fitted_.Fit(font(), text, room.size(), flags, need, WrappedNeed(font(), text, room.width()))
                                 : fitted_.Fit(font(), text, room.size(), flags, need));
    }

private:
    FittedFont fitted_;
private:
    bool mnemonic_ = true;
};

}  // namespace

std::unique_ptr<tk::LabelPeer> MakeLabelPeer(tk::Label& c, QWidget* parent) {
    return std::make_unique<LabelPeerQt>(new LabelWidget(c, parent));
}

}  // namespace qtui
