#include "cli/HeadlessDisplay.h"

#include <algorithm>
#include <sstream>

#include "toolkit/Form.h"

namespace cli {
namespace {

bool IsQuestion(int code) { return (code & 0x0F) != tk::vbOKOnly; }

}  // namespace

HeadlessDisplay::HeadlessDisplay(std::string productName, bool answerYes, std::FILE* errors)
    : tk::Display(std::move(productName)), answerYes_(answerYes), errors_(errors) {}

bool HeadlessDisplay::ToldOfAnError(std::size_t fromBox) const {
    return std::any_of(boxes_.begin() + static_cast<long>(std::min(fromBox, boxes_.size())), boxes_.end(),
                       [](const Box& b) { return (b.code & 0x70) == tk::vbCritical; });
}

bool HeadlessDisplay::WasShown(const std::string& text) const {
    return std::any_of(boxes_.begin(), boxes_.end(), [&text](const Box& b) { return b.text == text; });
}

void HeadlessDisplay::OnModal(const std::string& formName, ModalAction act) { modal_[formName] = std::move(act); }

void HeadlessDisplay::Note(const std::string& text) const {
    std::fprintf(errors_, "tarvik95-cli: %s\n", TerminalText(text).c_str());
}

int HeadlessDisplay::ShowMessageBox(const std::string& text, int code, const std::string& title) {
    boxes_.push_back({text, code});
    std::string shown = title + ": " + TerminalText(text);
    int answer = tk::vbOK;
    if (IsQuestion(code)) {
        answer = answerYes_ ? tk::vbYes : tk::vbNo;
        questionRefused_ = questionRefused_ || !answerYes_;
        shown += answerYes_ ? "\n  [answered Yes: --yes]" : "\n  [answered No: without --yes nothing is changed]";
    }
    std::fprintf(errors_, "%s\n", shown.c_str());
    std::fflush(errors_);
    return answer;
}

// Headless, a modal window's display ends when its action returns; one the
// action left open is closed, so that nothing waits for a screen.
void HeadlessDisplay::RunModal(tk::Form& form) {
    const auto it = modal_.find(form.Name());
    if (it == modal_.end()) {
        unexpectedWindow_ = true;
        form.Hide();
        return;
    }
    const ModalAction act = it->second;
    act(form);
    if (!Ended() && form.IsLoaded() && form.IsVisible()) form.Hide();
}

std::string TerminalText(const std::string& text) {
    std::string unified;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            unified += text[i];
        }
    }
    std::istringstream lines(unified);
    std::string line, result;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        if (!result.empty()) result += "\n  ";
        result += line;
    }
    return result;
}

}  // namespace cli
