#include "toolkit/TabStrip.h"

#include "toolkit/Peers.h"

namespace tk {

TabStrip::TabStrip(Form& form, Frame* container, std::string name, Rect bounds, std::vector<std::string> captions)
    : PeeredControl(form, container, std::move(name), bounds),
      tabs_(std::move(captions)),
      selected_(tabs_.empty() ? -1 : 0) {}

TabStrip::~TabStrip() = default;

Status TabStrip::SetSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) {
        return Status::Invalid("Invalid property value: tab strip " + Name() + " has no tab " + std::to_string(index) +
                               " (it has " + std::to_string(tabs_.size()) + " tabs)");
    }
    if (index == selected_) return Status::Ok();
    selected_ = index;
    if (peer_) peer_->SetSelectedIndex(selected_);
    Fire(Click);
    return Status::Ok();
}

bool TabStrip::UserSelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return false;
    // The index was checked above; the assignment cannot be refused.
    return AsUser([this, index] { (void)SetSelectedIndex(index); });
}

void TabStrip::PushState() {
    peer_->SetTabs(tabs_);
    peer_->SetSelectedIndex(selected_);
}

}  // namespace tk
