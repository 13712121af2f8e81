#include "qt/ScrollBarPeer.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <cstdlib>

#include "qt/Reporting.h"

namespace qtui {

namespace {

// Every action of the bar (an arrow, a page, a drag) becomes the toolkit's
// arrow steps toward where Qt would have gone; the bar then shows the value
// the control took. A 16 x 16 px bar is just its two arrows.
class ScrollBarWidget : public Reporting<QScrollBar, tk::VScrollBar> {
public:
    ScrollBarWidget(tk::VScrollBar& m, QWidget* parent) : Reporting(m, Qt::Vertical, parent) {
        setFocusPolicy(m.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { Act(); });
    }

    void ShowRange(int min, int max) {
        const QSignalBlocker quiet(this);
        min_ = min;
        max_ = max;
        setRange(0, std::abs(max - min));
        if (control()) {
            setSingleStep(control()->SmallChange());
            setPageStep(control()->LargeChange());
        }
    }
    void ShowValue(int v) {
        const QSignalBlocker quiet(this);
        setSliderPosition(ScrollPosition(min_, max_, v));
        setValue(ScrollPosition(min_, max_, v));
    }

private:
    int ModelPosition() const { return ScrollPosition(min_, max_, control()->Value()); }

    void Act() {
        if (control() == nullptr) return;
        const int target = sliderPosition();
        // Bounded: each step moves at least one unit or the loop ends.
        for (int steps = 0; control() && steps <= maximum(); ++steps) {
            const int at = ModelPosition();
            if (at == target) break;
            const bool moved = at > target ? control()->UserArrowUp() : control()->UserArrowDown();
            if (!moved || control() == nullptr || ModelPosition() == at) break;
        }
        if (control()) setSliderPosition(ModelPosition());
    }

    int min_ = 0, max_ = 0;
};

class ScrollBarPeerQt : public PeerBase<tk::ScrollBarPeer, ScrollBarWidget> {
public:
    explicit ScrollBarPeerQt(ScrollBarWidget* w) : PeerBase(w) {}
    void SetRange(int min, int max) override {
        if (w()) w()->ShowRange(min, max);
    }
    void SetValue(int v) override {
        if (w()) w()->ShowValue(v);
    }
};

}  // namespace

std::unique_ptr<tk::ScrollBarPeer> MakeScrollBarPeer(tk::VScrollBar& c, QWidget* parent) {
    return std::make_unique<ScrollBarPeerQt>(new ScrollBarWidget(c, parent));
}

}  // namespace qtui
