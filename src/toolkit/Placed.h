#pragma once
#include "toolkit/Geometry.h"

namespace tk {

// The place of a window or a control, in twips, and the setters of its
// sides: each setter hands the whole new rectangle to Place, which returns at
// once when nothing changes and otherwise stores it and lets the owner push
// it to its peer.
class Placed {
public:
    const Rect& Bounds() const { return bounds_; }
    Twips Left() const { return bounds_.left; }
    Twips Top() const { return bounds_.top; }
    Twips Width() const { return bounds_.width; }
    Twips Height() const { return bounds_.height; }
    void SetLeft(Twips v) { Place({v, bounds_.top, bounds_.width, bounds_.height}); }
    void SetTop(Twips v) { Place({bounds_.left, v, bounds_.width, bounds_.height}); }
    void SetWidth(Twips v) { Place({bounds_.left, bounds_.top, v, bounds_.height}); }
    void SetHeight(Twips v) { Place({bounds_.left, bounds_.top, bounds_.width, v}); }

protected:
    explicit Placed(Rect bounds) : bounds_(bounds) {}
    ~Placed() = default;
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

    void Place(const Rect& r) {
        if (r == bounds_) return;
        bounds_ = r;
        BoundsChanged();
    }
    // Pushes the new bounds to the peer, when there is one.
    virtual void BoundsChanged() = 0;

    Rect bounds_;
};

}  // namespace tk
