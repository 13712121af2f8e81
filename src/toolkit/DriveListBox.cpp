#include "toolkit/DriveListBox.h"

#include <cctype>

#include "toolkit/Peers.h"

namespace tk {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

DriveListBox::DriveListBox(Form& form, Frame* container, std::string name, Rect bounds)
    : PeeredControl(form, container, std::move(name), bounds) {
    UseFieldColors();
}

DriveListBox::~DriveListBox() = default;

int DriveListBox::IndexOfLetter(char letter) const {
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (!drives_[i].empty() && Lower(drives_[i][0]) == Lower(letter)) return static_cast<int>(i);
    }
    return -1;
}

void DriveListBox::SetDrives(std::vector<std::string> entries) {
    drives_ = std::move(entries);
    const int kept = drive_.empty() ? -1 : IndexOfLetter(drive_[0]);
    if (kept >= 0) {
        drive_ = drives_[static_cast<std::size_t>(kept)];
    } else {
        drive_ = drives_.empty() ? std::string() : drives_.front();
    }
    if (peer_) {
        peer_->SetDrives(drives_);
        peer_->SetDrive(drive_);
    }
}

Status DriveListBox::SetDrive(const std::string& text) {
    const int index = text.empty() ? -1 : IndexOfLetter(text[0]);
    if (index < 0) {
        return Status::Invalid("Invalid property value: drive \"" + text + "\" is not in the list of " + Name());
    }
    const std::string& entry = drives_[static_cast<std::size_t>(index)];
    if (entry == drive_) return Status::Ok();
    drive_ = entry;
    if (peer_) peer_->SetDrive(drive_);
    Fire(Change);
    return Status::Ok();
}

bool DriveListBox::UserSelectDrive(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return false;
    return AsUser([this, index] {
        const std::string& entry = drives_[static_cast<std::size_t>(index)];
        if (entry == drive_) return;
        drive_ = entry;
        if (peer_) peer_->SetDrive(drive_);
        Fire(Change);
    });
}

void DriveListBox::PushState() {
    peer_->SetDrives(drives_);
    peer_->SetDrive(drive_);
}

}  // namespace tk
