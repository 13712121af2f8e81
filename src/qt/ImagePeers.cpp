#include "qt/ImagePeers.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "qt/PeerSupport.h"
#include "qt/Pictures.h"

namespace qtui {

namespace {

// ---- image: the picture at its own size from the top left ----

class ImageWidget : public QLabel, public Linked<tk::Image> {
public:
    ImageWidget(tk::Image& m, QWidget* parent) : QLabel(parent), Linked(m) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (control()) control()->UserPointAt();
        e->accept();
    }
};

class ImagePeerQt : public PeerBase<tk::ImagePeer, ImageWidget> {
public:
    explicit ImagePeerQt(ImageWidget* w) : PeerBase(w) { MarkGraphical(*w); }
    void SetPicture(const tk::Picture& p) override {
        if (w()) w()->setPixmap(PicturePixmap(p));
    }

protected:
    // An image has no face of its own: what lies behind shows around it.
    void ApplyColors(const QColor&, const QColor&) override {}
};

// ---- line: one pixel wide, in the fore colour ----

class LineWidget : public QWidget, public Linked<tk::Line> {
public:
    LineWidget(tk::Line& m, QWidget* parent) : QWidget(parent), Linked(m) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetEnds(QPoint a, QPoint b) {
        a_ = a;
        b_ = b;
        update();
    }
    void SetColor(const QColor& c) {
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(color_, 1));
        p.drawLine(a_, b_);
    }

private:
    QPoint a_, b_;
    QColor color_ = Qt::black;
};

class LinePeerQt : public PeerBase<tk::LinePeer, LineWidget> {
public:
    explicit LinePeerQt(LineWidget* w) : PeerBase(w) { MarkGraphical(*w); }

    // The widget is the box around the two ends, a pixel wider and higher so
    // that a straight line has room.
    void SetBounds(const tk::Rect&) override {}
    void SetEnds(tk::Twips x1, tk::Twips y1, tk::Twips x2, tk::Twips y2) override {
        if (!w()) return;
        const QPoint a(Px(x1), Px(y1)), b(Px(x2), Px(y2));
        const QPoint origin(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
        w()->setGeometry(QRect(origin, QSize(std::abs(a.x() - b.x()) + 1, std::abs(a.y() - b.y()) + 1)));
        w()->SetEnds(a - origin, b - origin);
        PlaceChanged(*w());
    }

protected:
    void ApplyColors(const QColor& fore, const QColor&) override { w()->SetColor(fore); }
};

}  // namespace

std::unique_ptr<tk::ImagePeer> MakeImagePeer(tk::Image& c, QWidget* parent) {
    return std::make_unique<ImagePeerQt>(new ImageWidget(c, parent));
}

std::unique_ptr<tk::LinePeer> MakeLinePeer(tk::Line& c, QWidget* parent) {
    return std::make_unique<LinePeerQt>(new LineWidget(c, parent));
}

}  // namespace qtui
