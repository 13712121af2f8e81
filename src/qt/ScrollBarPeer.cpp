#include "qt/ScrollBarPeer.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <qdrawutil.h>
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

protected:
    // Too short for Qt's arrows, the bar is drawn as a pair of spin buttons
    // with the small arrows of Windows 95.
    void paintEvent(QPaintEvent* e) override {
        if (height() >= 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)) {
            QScrollBar::paintEvent(e);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const bool down = opt.state & QStyle::State_Sunken;
        const int half = height() / 2;
        QPainter p(this);
        DrawSpinButton(p, QRect(0, 0, width(), half), true,
                       down && (opt.activeSubControls & QStyle::SC_ScrollBarSubLine));
        DrawSpinButton(p, QRect(0, half, width(), height() - half), false,
                       down && (opt.activeSubControls & QStyle::SC_ScrollBarAddLine));
    }

private:
    void DrawSpinButton(QPainter& p, const QRect& r, bool up, bool pressed) const {
        qDrawWinButton(&p, r, palette(), pressed, &palette().brush(QPalette::Button));
        // A triangle of 5, 3 and 1 pixels, shifted when pressed.
        const int cx = r.center().x() + (pressed ? 1 : 0);
        const int cy = r.top() + (r.height() - 3) / 2 + (pressed ? 1 : 0);
        const auto triangle = [&](int dx, int dy) {
            for (int row = 0; row < 3; ++row) {
                const int half = up ? row : 2 - row;
                p.drawLine(cx - half + dx, cy + row + dy, cx + half + dx, cy + row + dy);
            }
        };
        if (!isEnabled()) {
            p.setPen(palette().color(QPalette::Light));
            triangle(1, 1);
        }
        p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Dark));
        triangle(0, 0);
    }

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
