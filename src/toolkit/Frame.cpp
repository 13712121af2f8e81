#include "toolkit/Frame.h"

#include "toolkit/Form.h"
#include "toolkit/Peers.h"
#include "toolkit/Property.h"

namespace tk {

Frame::Frame(Form& form, Frame* container, std::string name, Rect bounds, std::string caption)
    : PeeredControl(form, container, std::move(name), bounds), caption_(std::move(caption)) {}

Frame::~Frame() = default;

void Frame::SetCaption(const std::string& v) { StoreAndPush(caption_, v, peer_, &FramePeer::SetCaption); }

void Frame::SetBorder(BorderStyle b) { StoreAndPush(border_, b, peer_, &FramePeer::SetBorder); }

void Frame::AttachContents() { Owner().AttachContents(*this); }

void Frame::PushState() {
    peer_->SetCaption(caption_);
    peer_->SetBorder(border_);
}

}  // namespace tk
