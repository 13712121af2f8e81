#include "toolkit/Frame.h"

#include "toolkit/Peers.h"
#include "toolkit/Property.h"

namespace tk {

Frame::Frame(Form& form, Frame* container, std::string name, Rect bounds, std::string caption)
    : Control(form, container, std::move(name), bounds), caption_(std::move(caption)) {}

Frame::~Frame() = default;

void Frame::SetCaption(const std::string& v) {
    StoreAndPush(caption_, v, peer_, &FramePeer::SetCaption);
}

void Frame::SetBorder(BorderStyle b) {
    StoreAndPush(border_, b, peer_, &FramePeer::SetBorder);
}

void Frame::AttachPeer(PeerFactory& factory, ContainerPeer& parent) {
    peer_ = factory.CreatePeer(*this, parent);
    if (!peer_) return;
    PushBaseState();
    peer_->SetCaption(caption_);
    peer_->SetBorder(border_);
}

void Frame::DetachPeer() { peer_.reset(); }

ControlPeer* Frame::BasePeer() const { return peer_.get(); }

}  // namespace tk
