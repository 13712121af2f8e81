#include "toolkit/Control.h"

#include <algorithm>

#include "toolkit/Display.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Peers.h"
#include "toolkit/Status.h"

namespace tk {

Control::Control(Form& form, Frame* container, std::string name, Rect bounds)
    : Placed(bounds), form_(form), container_(container), name_(std::move(name)) {
    form_.Register(*this);
    (container_ ? container_->children_ : form_.children_).push_back(this);
}

Control::~Control() {
    auto& stack = container_ ? container_->children_ : form_.children_;
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    form_.Unregister(*this);
}

Display& Control::GetDisplay() const { return form_.GetDisplay(); }

bool Control::Inside(const Frame& frame) const {
    for (const Frame* f = container_; f != nullptr; f = f->Container()) {
        if (f == &frame) return true;
    }
    return false;
}

void Control::BoundsChanged() {
    if (auto* p = BasePeer()) p->SetBounds(bounds_);
}

void Control::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (auto* p = BasePeer()) p->SetEnabled(enabled_);
}

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (auto* p = BasePeer()) p->SetVisible(visible_);
}

// A user can reach what is loaded; a window that is loaded but not shown
// still counts, so that tests can act on it without a screen.
bool Control::EffectivelyEnabled() const {
    if (!form_.IsLoaded()) return false;
    for (const Control* c = this; c != nullptr; c = c->container_) {
        if (!c->enabled_) return false;
    }
    return true;
}

bool Control::EffectivelyVisible() const {
    if (!form_.IsLoaded()) return false;
    for (const Control* c = this; c != nullptr; c = c->container_) {
        if (!c->visible_) return false;
    }
    return true;
}

const Font& Control::GetFont() const { return font_ ? *font_ : form_.GetFont(); }

void Control::SetFont(const Font& f) {
    if (font_ && *font_ == f) return;
    font_ = f;
    if (auto* p = BasePeer()) p->SetFont(f);
}

void Control::SetForeColor(Color c) {
    if (c == fore_) return;
    fore_ = c;
    if (auto* p = BasePeer()) p->SetColors(fore_, back_);
}

void Control::SetBackColor(Color c) {
    if (c == back_) return;
    back_ = c;
    if (auto* p = BasePeer()) p->SetColors(fore_, back_);
}

void Control::BringToFront() {
    auto& stack = container_ ? container_->children_ : form_.children_;
    auto it = std::find(stack.begin(), stack.end(), this);
    if (it == stack.begin()) return;
    std::rotate(stack.begin(), it, it + 1);
    if (auto* p = BasePeer()) p->SetZOrder(true);
}

void Control::SendToBack() {
    auto& stack = container_ ? container_->children_ : form_.children_;
    auto it = std::find(stack.begin(), stack.end(), this);
    if (it == stack.end() || it + 1 == stack.end()) return;
    std::rotate(it, it + 1, stack.end());
    if (auto* p = BasePeer()) p->SetZOrder(false);
}

void Control::SetFocus() {
    NeedPeer();
    if (auto* p = BasePeer()) p->TakeFocus();
}

void Control::NeedPeer() const {
    if (BasePeer() != nullptr || form_.Peer() == nullptr) return;
    if (Frame* waiting = WaitingFrame()) waiting->AttachContents();
}

Frame* Control::WaitingFrame() const {
    for (Frame* f = container_; f != nullptr; f = f->Container()) {
        if (f->ContentsWaiting()) return f;
    }
    return nullptr;
}

bool Control::UserFocus() {
    return AsUser([this] { Fire(GotFocus); });
}

bool Control::UserPointAt() {
    return AsUser([this] { Fire(MouseMove); });
}

void Control::Fire(const std::function<void()>& handler) {
    if (!handler || GetDisplay().Ended()) return;
    // A copy, so that a handler may replace itself while it runs.
    auto run = handler;
    run();
}

bool Control::AsUser(const std::function<void()>& action) {
    if (GetDisplay().Ended() || !EffectivelyEnabled() || !EffectivelyVisible()) return false;
    UserScope scope(*this);
    try {
        action();
    } catch (const ProgramEnded&) {
        // The program is over; the front end's call ends here.
    }
    return true;
}

void Control::PushBaseState() {
    auto* p = BasePeer();
    if (p == nullptr) return;
    p->SetBounds(bounds_);
    p->SetEnabled(enabled_);
    p->SetVisible(visible_);
    p->SetFont(GetFont());
    p->SetColors(fore_, back_);
}

}  // namespace tk
