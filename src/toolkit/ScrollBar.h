#pragma once
#include <memory>

#include "toolkit/PeeredControl.h"
#include "toolkit/Status.h"

namespace tk {

class ScrollBarPeer;

// A vertical scroll bar. Min is the value at the top end and Max the value at
// the bottom end, and Min may be larger than Max: then the upper arrow raises
// the value. Value always lies between the two.
class VScrollBar : public PeeredControl<VScrollBar, ScrollBarPeer> {
public:
    VScrollBar(Form& form, Frame* container, std::string name, Rect bounds);
    ~VScrollBar() override;

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    // A new range that leaves Value outside moves Value to the nearer end,
    // which is a Change.
    void SetMin(int v);
    void SetMax(int v);
    void SetSmallChange(int v);
    void SetLargeChange(int v);
    // A value outside the range is refused.
    Status SetValue(int v);

    std::function<void()> Change;

    // The arrows: the upper one moves the value toward Min, the lower one
    // toward Max, by SmallChange; at the end an arrow does nothing.
    bool UserArrowUp();
    bool UserArrowDown();

private:
    void PushState() override;
    void Step(int towardMin);
    void ClampIntoRange();
    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
};

}  // namespace tk
