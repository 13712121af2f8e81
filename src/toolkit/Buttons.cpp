#include "toolkit/Buttons.h"

#include "toolkit/Form.h"
#include "toolkit/Peers.h"
#include "toolkit/Property.h"

namespace tk {

// ---- CommandButton ----

CommandButton::CommandButton(Form& form, Frame* container, std::string name, Rect bounds, std::string caption)
    : PeeredControl(form, container, std::move(name), bounds), caption_(std::move(caption)) {}

CommandButton::~CommandButton() = default;

void CommandButton::SetCaption(const std::string& v) {
    StoreAndPush(caption_, v, peer_, &CommandButtonPeer::SetCaption);
}

void CommandButton::SetDefault(bool v) { StoreAndPush(default_, v, peer_, &CommandButtonPeer::SetDefault); }

void CommandButton::SetCancel(bool v) { StoreAndPush(cancel_, v, peer_, &CommandButtonPeer::SetCancel); }

bool CommandButton::UserClick() {
    return AsUser([this] { Fire(Click); });
}

void CommandButton::PushState() {
    peer_->SetCaption(caption_);
    peer_->SetDefault(default_);
    peer_->SetCancel(cancel_);
}

// ---- CheckBox ----

CheckBox::CheckBox(Form& form, Frame* container, std::string name, Rect bounds, std::string caption)
    : PeeredControl(form, container, std::move(name), bounds), caption_(std::move(caption)) {}

CheckBox::~CheckBox() = default;

void CheckBox::SetCaption(const std::string& v) { StoreAndPush(caption_, v, peer_, &CheckBoxPeer::SetCaption); }

Status CheckBox::SetValue(int v) {
    if (v < vbUnchecked || v > vbGrayed) {
        return Status::Invalid("Invalid property value: check box " + Name() + " cannot hold " + std::to_string(v) +
                               " (only 0, 1 or 2)");
    }
    if (v == value_) return Status::Ok();
    value_ = v;
    if (peer_) peer_->SetValue(value_);
    Fire(Click);
    return Status::Ok();
}

bool CheckBox::UserClick() {
    return AsUser([this] { (void)SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); });
}

void CheckBox::PushState() {
    peer_->SetCaption(caption_);
    peer_->SetValue(value_);
}

// ---- OptionButton ----

OptionButton::OptionButton(Form& form, Frame* container, std::string name, Rect bounds, std::string caption)
    : PeeredControl(form, container, std::move(name), bounds), caption_(std::move(caption)) {}

OptionButton::~OptionButton() = default;

void OptionButton::SetCaption(const std::string& v) { StoreAndPush(caption_, v, peer_, &OptionButtonPeer::SetCaption); }

void OptionButton::SetValue(bool v) {
    // Only selecting changes a group: it never has none selected once it
    // has one, and an unselected button is already false.
    if (!v || value_) return;
    for (Control* c : Owner().Controls()) {
        auto* other = dynamic_cast<OptionButton*>(c);
        if (other != nullptr && other != this && other->Container() == Container()) other->SetValueQuietly(false);
    }
    SetValueQuietly(true);
    Fire(Click);
}

void OptionButton::SetValueQuietly(bool v) { StoreAndPush(value_, v, peer_, &OptionButtonPeer::SetValue); }

bool OptionButton::UserClick() {
    // A click on the selected button runs its Click again, as on Windows.
    return AsUser([this] {
        if (value_) {
            Fire(Click);
        } else {
            SetValue(true);
        }
    });
}

void OptionButton::PushState() {
    peer_->SetCaption(caption_);
    peer_->SetValue(value_);
}

}  // namespace tk
