#include "toolkit/Form.h"

#include <algorithm>

#include "toolkit/Control.h"
#include "toolkit/Display.h"
#include "toolkit/Frame.h"
#include "toolkit/Peers.h"
#include "toolkit/Property.h"
#include "toolkit/Status.h"

namespace tk {

namespace {

// Runs a window's handler unless it is empty or the program has ended.
void FireForm(const Display& display, const std::function<void()>& handler) {
    if (!handler || display.Ended()) return;
    auto run = handler;
    run();
}

// Puts the peers of one stacking list into the list's order: raising each
// from the back to the front leaves the first one in front.
void Restack(const std::vector<Control*>& stack) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* p = (*it)->BasePeer()) p->SetZOrder(true);
    }
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// Frames are opaque: one the program shows hides a sibling behind it that
// lies wholly inside it.
bool LiesBehindAFrame(const Control& c, const std::vector<Control*>& stack) {
    for (const Control* front : stack) {
        if (front == &c) return false;
        if (dynamic_cast<const Frame*>(front) != nullptr && front->Visible() && Contains(front->Bounds(), c.Bounds())) {
            return true;
        }
    }
    return false;
}

}  // namespace

Form::Form(Display& display, std::string name, Rect bounds)
    : Placed(bounds), display_(display), name_(std::move(name)), caption_(name_) {}

Form::~Form() {
    // The controls, members of the derived window, are gone by now.
    peer_.reset();
    if (loaded_) display_.FormUnloaded(*this);
}

void Form::SetCaption(const std::string& v) { StoreAndPush(caption_, v, peer_, &FormPeer::SetCaption); }

void Form::SetIcon(const Picture& p) { StoreAndPush(icon_, p, peer_, &FormPeer::SetIcon); }

void Form::BoundsChanged() {
    if (peer_) peer_->SetBounds(bounds_);
}

void Form::SetFont(const Font& f) {
    if (f == font_) return;
    font_ = f;
    if (!peer_) return;
    peer_->SetFont(font_);
    // Controls without a font of their own follow the window's.
    for (Control* c : controls_) {
        if (auto* p = c->BasePeer()) p->SetFont(c->GetFont());
    }
}

void Form::SetBackColor(Color c) { StoreAndPush(back_, c, peer_, &FormPeer::SetBackColor); }

void Form::EnsureLoaded() {
    if (loaded_ || display_.Ended()) return;
    // Loaded first, so that a use of the window from its own Load finds it
    // loaded instead of loading it again.
    loaded_ = true;
    display_.FormLoaded(*this);
    if (display_.Factory() != nullptr) AttachPeers();
    FireForm(display_, Load);
}

void Form::Show(bool modal) {
    if (display_.Ended()) return;
    EnsureLoaded();
    if (!loaded_) return;  // its Load unloaded it again
    visible_ = true;
    if (peer_) peer_->Show(modal);
    if (!modal) return;
    struct ModalScope {
        bool& flag;
        explicit ModalScope(bool& f) : flag(f) { flag = true; }
        ~ModalScope() { flag = false; }
    } scope(modal_);
    display_.ShowModal(*this);
    if (display_.Ended()) throw ProgramEnded{};
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    if (peer_) peer_->Hide();
    display_.FormHidden(*this);
}

void Form::UnloadForm() {
    if (!loaded_ || unloading_) return;
    unloading_ = true;
    try {
        FireForm(display_, Unload);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (display_.Ended() || !loaded_) return;
    visible_ = false;
    if (peer_) peer_->Hide();
    DetachPeers();
    loaded_ = false;
    display_.FormUnloaded(*this);
}

bool Form::UserClose() {
    if (display_.Ended() || !loaded_ || !controlBox_) return false;
    try {
        UnloadForm();
    } catch (const ProgramEnded&) {
    }
    return true;
}

bool Form::UserPointAt() {
    if (display_.Ended() || !loaded_) return false;
    try {
        FireForm(display_, MouseMove);
    } catch (const ProgramEnded&) {
    }
    return true;
}

void Form::UserMoved(Twips left, Twips top) {
    // The window is already there on screen: nothing to push back.
    bounds_.left = left;
    bounds_.top = top;
}

void Form::Register(Control& c) { controls_.push_back(&c); }

void Form::Unregister(Control& c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &c), controls_.end());
}

void Form::AttachPeers() {
    PeerFactory* factory = display_.Factory();
    if (factory == nullptr || peer_) return;
    peer_ = factory->CreatePeer(*this);
    if (!peer_) return;
    peer_->SetCaption(caption_);
    peer_->SetIcon(icon_);
    peer_->SetBounds(bounds_);
    peer_->SetFont(font_);
    peer_->SetBackColor(back_);
    // Construction order puts every frame before what it holds.
    for (Control* c : controls_) {
        if (c->WaitingFrame() != nullptr) continue;
        AttachOne(*factory, *c);
        auto* f = dynamic_cast<Frame*>(c);
        if (f != nullptr && f->Peer() != nullptr) {
            f->contentsWaiting_ = LiesBehindAFrame(*f, f->Container() ? f->Container()->Children() : children_);
        }
    }
    Restack(children_);
    for (Control* c : controls_) {
        if (auto* frame = dynamic_cast<Frame*>(c)) Restack(frame->Children());
    }
}

void Form::AttachContents(Frame& frame) {
    PeerFactory* factory = display_.Factory();
    if (!frame.contentsWaiting_ || factory == nullptr || !peer_) return;
    frame.contentsWaiting_ = false;
    std::vector<Frame*> attached{&frame};
    for (Control* c : controls_) {
        if (!c->Inside(frame) || c->BasePeer() != nullptr) continue;
        AttachOne(*factory, *c);
        if (auto* f = dynamic_cast<Frame*>(c)) attached.push_back(f);
    }
    for (Frame* f : attached) Restack(f->Children());
    frame.Peer()->ContentsAttached();
}

void Form::AttachOne(PeerFactory& factory, Control& c) {
    Frame* frame = c.Container();
    ContainerPeer* parent = frame && frame->Peer() ? static_cast<ContainerPeer*>(frame->Peer()) : peer_.get();
    c.AttachPeer(factory, *parent);
}

void Form::DetachPeers() {
    // What is contained goes before its container.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        (*it)->DetachPeer();
        if (auto* f = dynamic_cast<Frame*>(*it)) f->contentsWaiting_ = false;
    }
    peer_.reset();
}

}  // namespace tk
