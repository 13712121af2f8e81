#include "toolkit/ScrollBar.h"

#include <algorithm>

#include "toolkit/Peers.h"

namespace tk {

VScrollBar::VScrollBar(Form& form, Frame* container, std::string name, Rect bounds)
    : PeeredControl(form, container, std::move(name), bounds) {}

VScrollBar::~VScrollBar() = default;

void VScrollBar::SetMin(int v) {
    if (v == min_) return;
    min_ = v;
    if (peer_) peer_->SetRange(min_, max_);
    ClampIntoRange();
}

void VScrollBar::SetMax(int v) {
    if (v == max_) return;
    max_ = v;
    if (peer_) peer_->SetRange(min_, max_);
    ClampIntoRange();
}

void VScrollBar::SetSmallChange(int v) { smallChange_ = v; }
void VScrollBar::SetLargeChange(int v) { largeChange_ = v; }

Status VScrollBar::SetValue(int v) {
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) {
        return Status::Invalid("Invalid property value: scroll bar " + Name() + " cannot hold " + std::to_string(v) +
                               " (range " + std::to_string(min_) + " to " + std::to_string(max_) + ")");
    }
    if (v == value_) return Status::Ok();
    value_ = v;
    if (peer_) peer_->SetValue(value_);
    Fire(Change);
    return Status::Ok();
}

void VScrollBar::ClampIntoRange() {
    const int clamped = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    (void)SetValue(clamped);  // within the range by construction
}

void VScrollBar::Step(int towardMin) {
    const int end = towardMin ? min_ : max_;
    if (value_ == end || smallChange_ <= 0) return;
    // Wide arithmetic: a step may overshoot the int range before the clamp.
    const long long step = end > value_ ? smallChange_ : -static_cast<long long>(smallChange_);
    long long next = static_cast<long long>(value_) + step;
    next = end > value_ ? std::min<long long>(next, end) : std::max<long long>(next, end);
    (void)SetValue(static_cast<int>(next));  // held between value and end
}

bool VScrollBar::UserArrowUp() {
    return AsUser([this] { Step(1); });
}

bool VScrollBar::UserArrowDown() {
    return AsUser([this] { Step(0); });
}

void VScrollBar::PushState() {
    peer_->SetRange(min_, max_);
    peer_->SetValue(value_);
}

}  // namespace tk
