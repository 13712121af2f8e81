#include "qt/PeerSupport.h"

#include <QEvent>
#include <vector>

#include "toolkit/Control.h"
#include "toolkit/Form.h"

namespace qtui {

namespace {

constexpr const char* kGraphical = "tarvikGraphical";

bool IsGraphical(const QWidget& w) { return w.property(kGraphical).toBool(); }

// Puts the graphical children of a container back under the windowed ones,
// keeping their own order.
void LowerGraphics(QWidget& parent) {
    std::vector<QWidget*> graphics;
    for (QObject* o : parent.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow() && IsGraphical(*w)) graphics.push_back(w);
    }
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) (*it)->lower();
}

class PolishWatch : public QObject {
public:
    explicit PolishWatch(QWidget& w) : QObject(&w) { w.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Polish) {
            if (auto* w = dynamic_cast<PeerWidget*>(watched)) w->Polished();
        }
        return false;
    }
};

}  // namespace

void WatchPolish(QWidget& w) {
    // Owned by the widget.
    new PolishWatch(w);
}

QWidget* WidgetOf(const tk::Control& c) {
    auto* peer = dynamic_cast<WidgetPeer*>(c.BasePeer());
    return peer ? peer->Widget() : nullptr;
}

QWidget* WindowOf(const tk::Form& f) {
    auto* peer = dynamic_cast<WidgetPeer*>(f.Peer());
    return peer ? peer->Widget() : nullptr;
}

QWidget* ChildAreaOf(tk::ContainerPeer& container) {
    auto* c = dynamic_cast<ContainerWidgetPeer*>(&container);
    return c ? c->ChildArea() : nullptr;
}

void ReleaseWidget(QWidget* w) {
    if (w == nullptr) return;
    if (auto* linked = dynamic_cast<PeerWidget*>(w)) linked->Unlink();
    w->deleteLater();
}

void MarkGraphical(QWidget& w) {
    w.setProperty(kGraphical, true);
    if (w.parentWidget()) LowerGraphics(*w.parentWidget());
}

void Restack(QWidget& w, bool toFront) {
    if (toFront) {
        w.raise();
    } else {
        w.lower();
    }
    if (w.parentWidget()) LowerGraphics(*w.parentWidget());
}

}  // namespace qtui
