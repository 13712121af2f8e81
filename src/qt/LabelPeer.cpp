#include "qt/LabelPeer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <optional>

#include "qt/LineBound.h"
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

    // A caption drawn on one line within this rectangle, moved from the
    // label's own to keep its pixels inside (see InkShift); none for the
    // usual drawing.
    void SetMovedCaption(std::optional<QRect> at) {
        if (at == movedTo_) return;
        movedTo_ = at;
        setProperty("movedCaption", at ? QVariant(*at) : QVariant());
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!movedTo_) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        // Its cells reach past the rectangle, which must not clip them.
        const int flags = int(alignment()) | Qt::TextDontClip | (buddy() != nullptr ? Qt::TextShowMnemonic : 0);
        style()->drawItemText(&p, *movedTo_, flags, palette(), isEnabled(), text(), foregroundRole());
    }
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

private:
    std::optional<QRect> movedTo_;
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
        // The strike's cells may reach past the room where its pixels do
        // not: such a caption keeps the strike, moved to keep them inside.
        bool measured = false;
        std::optional<QPoint> shift;
        const auto need = [&](const QFont& f) {
            measured = true;
            shift.reset();
            // A caption proved to fit is not laid out here; Qt lays it out to draw it.
            if (const auto bound = CellsBound(f, text, flags, room.width());
                bound && bound->width() <= room.width() && bound->height() <= room.height()) {
                return *bound;
            }
            const QSize cells = QFontMetrics(f).boundingRect(room, flags, text).size();
            if (cells.width() <= room.width() && cells.height() <= room.height()) return cells;
            shift = InkShift(f, room, flags & ~int(Qt::TextWordWrap), text);
            return shift ? room.size() : cells;
        };
        l->setFont(l->wordWrap()
                       ? fitted_.Fit(font(), text, room.size(), flags, need, WrappedNeed(font(), text, room.width()))
                       : fitted_.Fit(font(), text, room.size(), flags, need));
        if (measured) l->SetMovedCaption(shift ? std::optional<QRect>(room.translated(*shift)) : std::nullopt);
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
