#include "qt/PeerSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <unordered_map>
#include <vector>

#include "toolkit/Control.h"
#include "toolkit/Form.h"

namespace qtui {

namespace {

// Every peer widget made for a control, by its widget; the others (a
// window, the tab strip's own bar) are found by a cast. Never destroyed:
// a widget may outlive the statics of this file.
std::unordered_map<const QObject*, PeerWidget*>& Known() {
    static auto* known = new std::unordered_map<const QObject*, PeerWidget*>();
    return *known;
}

}  // namespace

PeerWidget::~PeerWidget() {
    if (self_ != nullptr) Known().erase(self_);
}

void PeerWidget::KnownAs(const QObject& self) {
    self_ = &self;
    Known()[self_] = this;
}

PeerWidget* PeerWidgetOf(QObject* o) {
    if (o == nullptr) return nullptr;
    const auto found = Known().find(o);
    return found != Known().end() ? found->second : dynamic_cast<PeerWidget*>(o);
}

namespace {

// A control's widget with what its peer knows of it.
struct Child {
    QWidget* widget;
    PeerWidget* peer;
};

// The controls' widgets in a container, in stacking order, the front last.
std::vector<Child> Controls(QWidget& container) {
    std::vector<Child> controls;
    for (QObject* o : container.children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow()) continue;
        if (auto* peer = PeerWidgetOf(w)) controls.push_back({w, peer});
    }
    return controls;
}

// Puts the graphical children of a container back under the windowed ones,
// keeping their own order.
void LowerGraphics(const std::vector<Child>& controls) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->peer->Graphical()) it->widget->lower();
    }
}

bool ShownByProgram(const Child& c) { return c.peer->ProgramVisibility() == PeerWidget::Visibility::Shown; }

// An opaque control the program shows hides whatever lies wholly behind it.
bool Covers(const Child& front, const Child& back) {
    return ShownByProgram(front) && front.widget->autoFillBackground() &&
           front.widget->geometry().contains(back.widget->geometry());
}

bool Covered(const std::vector<Child>& controls, std::size_t at) {
    for (std::size_t i = at + 1; i < controls.size(); ++i) {
        if (Covers(controls[i], controls[at])) return true;
    }
    return false;
}

// A widget not hidden by name shows with its container; one made inside a
// container already on screen must be shown.
void Apply(QWidget& w, bool shown) {
    const bool hiddenByName = w.testAttribute(Qt::WA_WState_ExplicitShowHide) && w.isHidden();
    if (!shown) {
        if (!hiddenByName) w.hide();
    } else if (hiddenByName || (w.isHidden() && w.parentWidget()->isVisible())) {
        w.show();
    }
}

void ShowAmong(const std::vector<Child>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].peer->ProgramVisibility() == PeerWidget::Visibility::Unknown) continue;
        const bool shown = ShownByProgram(controls[i]) && !Covered(controls, i);
        if (shown) controls[i].peer->Needed();
        Apply(*controls[i].widget, shown);
    }
}

// Tells peer widgets when Qt shows them; one for the application.
class ShowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            if (auto* w = PeerWidgetOf(watched)) w->Shown();
        }
        return false;
    }
};

}  // namespace

void WatchShow(QWidget& w) {
    static QPointer<ShowWatch> watch;
    // Owned by the application.
    if (watch.isNull()) watch = new ShowWatch(QCoreApplication::instance());
    w.installEventFilter(watch.data());
}

namespace {

// Until its window first shows, a change of stacking or place is left to the
// pass over the window that comes then.
bool Deferred(const QWidget& container) { return !container.window()->isVisible(); }

void ShowUncovered(QWidget& container) { ShowAmong(Controls(container)); }

void Restacked(QWidget& container) {
    LowerGraphics(Controls(container));
    ShowUncovered(container);
}

}  // namespace

void SetShown(QWidget& w, bool shown) {
    if (auto* peer = PeerWidgetOf(&w)) peer->SetProgramVisibility(shown);
    QWidget* container = w.parentWidget();
    if (container == nullptr) return;
    if (Deferred(*container)) {
        if (!shown) Apply(w, false);
    } else if (container->children().constLast() == &w && !w.autoFillBackground()) {
        // In front of all the others, and not opaque: it covers nothing and
        // nothing covers it.
        Apply(w, shown);
    } else {
        ShowUncovered(*container);
    }
}

void PlaceChanged(QWidget& w) {
    QWidget* container = w.parentWidget();
    if (container != nullptr && !Deferred(*container)) ShowUncovered(*container);
}

void ArrangeBeforeShow(QWidget& container) {
    Restacked(container);
    for (const Child& c : Controls(container)) {
        if (!c.widget->children().isEmpty()) ArrangeBeforeShow(*c.widget);
    }
}

QWidget* WidgetOf(const tk::Control& c) {
    c.NeedPeer();
    return MadeWidgetOf(c);
}

QWidget* MadeWidgetOf(const tk::Control& c) {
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
    if (auto* linked = PeerWidgetOf(w)) linked->Unlink();
    w->deleteLater();
}

void MarkGraphical(QWidget& w) {
    if (auto* peer = PeerWidgetOf(&w)) peer->SetGraphical();
    if (w.parentWidget() && !Deferred(*w.parentWidget())) Restacked(*w.parentWidget());
}

void Restack(QWidget& w, bool toFront) {
    if (toFront) {
        w.raise();
    } else {
        w.lower();
    }
    if (w.parentWidget() && !Deferred(*w.parentWidget())) Restacked(*w.parentWidget());
}

}  // namespace qtui
