#include "toolkit/Label.h"

#include "toolkit/Peers.h"
#include "toolkit/Property.h"

namespace tk {

Label::Label(Form& form, Frame* container, std::string name, Rect bounds, std::string caption)
    : PeeredControl(form, container, std::move(name), bounds), caption_(std::move(caption)) {}

Label::~Label() = default;

void Label::SetCaption(const std::string& v) { StoreAndPush(caption_, v, peer_, &LabelPeer::SetCaption); }

// The style properties travel together: a peer lays the text out from all.
template <class T>
static bool Assign(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    return true;
}

void Label::SetAlignment(Alignment a) {
    if (Assign(alignment_, a) && peer_) peer_->SetStyle(alignment_, border_, transparent_, useMnemonic_, wordWrap_);
}

void Label::SetBorder(BorderStyle b) {
    if (Assign(border_, b) && peer_) peer_->SetStyle(alignment_, border_, transparent_, useMnemonic_, wordWrap_);
}

void Label::SetTransparent(bool v) {
    if (Assign(transparent_, v) && peer_) peer_->SetStyle(alignment_, border_, transparent_, useMnemonic_, wordWrap_);
}

void Label::SetUseMnemonic(bool v) {
    if (Assign(useMnemonic_, v) && peer_) peer_->SetStyle(alignment_, border_, transparent_, useMnemonic_, wordWrap_);
}

void Label::SetWordWrap(bool v) {
    if (Assign(wordWrap_, v) && peer_) peer_->SetStyle(alignment_, border_, transparent_, useMnemonic_, wordWrap_);
}

bool Label::UserClick() {
    return AsUser([this] { Fire(Click); });
}

void Label::PushState() {
    peer_->SetCaption(caption_);
    peer_->SetStyle(alignment_, border_, transparent_, useMnemonic_, wordWrap_);
}

}  // namespace tk
