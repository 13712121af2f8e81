#include "toolkit/Display.h"

#include <algorithm>

#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "toolkit/Peers.h"
#include "toolkit/Status.h"

namespace tk {

Display::Display(std::string productName) : productName_(std::move(productName)) {}

Display::~Display() = default;

int Display::MsgBox(const std::string& text, int code, const std::string& title) {
    // Nobody is left to answer once the program has ended; 0 is no button.
    if (ended_) return 0;
    return ShowMessageBox(text, code, title.empty() ? productName_ : title);
}

void Display::Beep() {
    if (!ended_) SoundBeep();
}

void Display::DoEvents() {
    if (!ended_) RunPendingEvents();
}

Twips Display::ScreenWidth() const { return ScreenWidthTwips(); }
Twips Display::ScreenHeight() const { return ScreenHeightTwips(); }

void Display::EndProgram() {
    ended_ = true;
    // Close every window as it stands: no Unload, no other handler.
    const std::vector<Form*> forms = loaded_;
    for (Form* f : forms) {
        f->visible_ = false;
        if (f->peer_) f->peer_->Hide();
        f->DetachPeers();
        f->loaded_ = false;
    }
    loaded_.clear();
    ProgramEndedNow();
    throw ProgramEnded{};
}

void Display::FormLoaded(Form& f) {
    if (std::find(loaded_.begin(), loaded_.end(), &f) == loaded_.end()) loaded_.push_back(&f);
}

void Display::FormUnloaded(Form& f) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &f), loaded_.end());
    WindowClosed(f);
}

void Display::FormHidden(Form& f) { WindowClosed(f); }

void Display::ShowModal(Form& f) { RunModal(f); }

}  // namespace tk
