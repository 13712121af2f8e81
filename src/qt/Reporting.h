#pragma once
#include <QFocusEvent>
#include <QMouseEvent>
#include <utility>

#include "qt/PeerSupport.h"

namespace qtui {

// A widget that reports the pointer moving over it and the focus arriving
// to its control. The event stops here, so that a container does not report
// the same move as its own.
template <class Base, class Model>
class Reporting : public Base, public Linked<Model> {
public:
    template <class... Args>
    explicit Reporting(Model& m, Args&&... args) : Base(std::forward<Args>(args)...), Linked<Model>(m) {
        this->setMouseTracking(true);
        // A control out of the tab order still takes the focus when clicked.
        if (!m.TabStop() && (this->focusPolicy() & Qt::TabFocus)) this->setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        Base::mouseMoveEvent(e);
        if (auto* m = this->control()) m->UserPointAt();
        e->accept();
    }
    void focusInEvent(QFocusEvent* e) override {
        Base::focusInEvent(e);
        // The focus coming back from a drop-down list is no new arrival.
        if (e->reason() == Qt::PopupFocusReason) return;
        if (auto* m = this->control()) m->UserFocus();
    }
};

}  // namespace qtui
