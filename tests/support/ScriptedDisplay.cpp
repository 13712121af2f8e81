#include "support/ScriptedDisplay.h"

#include <stdexcept>

#include "toolkit/Form.h"

namespace testsupport {

ScriptedDisplay::ScriptedDisplay(std::string productName) : tk::Display(std::move(productName)) {}

void ScriptedDisplay::AnswerNext(int button) { answers_.push_back(button); }

void ScriptedDisplay::OnModal(std::string formName, std::function<void(tk::Form&)> act) {
    modal_[std::move(formName)] = std::move(act);
}

void ScriptedDisplay::SetScreenSize(tk::Twips width, tk::Twips height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

int ScriptedDisplay::ShowMessageBox(const std::string& text, int code, const std::string& title) {
    boxes_.push_back({text, code, title, beeps_});
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // The low bits name the buttons: 0 is OK alone, anything else asks.
    if ((code & 0x0F) != tk::vbOKOnly) throw std::logic_error("unscripted question: " + text);
    return tk::vbOK;
}

void ScriptedDisplay::RunModal(tk::Form& form) {
    auto it = modal_.find(form.Name());
    if (it == modal_.end()) throw std::logic_error("unscripted modal window: " + form.Name());
    // A copy: the callback may register another one for this name.
    auto act = it->second;
    act(form);
    if (!Ended() && form.IsLoaded() && form.IsVisible()) {
        throw std::logic_error("modal window " + form.Name() + " is still open after its script");
    }
}

}  // namespace testsupport
