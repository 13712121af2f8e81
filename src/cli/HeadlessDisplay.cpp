#include "cli/HeadlessDisplay.h"

#include <cstdio>
#include <sstream>

#include "toolkit/Form.h"

namespace cli {
namespace {

bool IsQuestion(int code) { return (code & 0x0F) != tk::vbOKOnly; }

std::string JoinedLines(const std::string& text, bool visible);

}  // namespace

HeadlessDisplay::HeadlessDisplay(std::string productName, bool answerYes, std::FILE* errors)
    : tk::Display(std::move(productName)), answerYes_(answerYes), errors_(errors) {}

void HeadlessDisplay::OnModal(const std::string& formName, ModalAction act) { modal_[formName] = std::move(act); }

void HeadlessDisplay::Note(const std::string& text) {
    lastSaid_ = JoinedLines(text, false);
    const std::string shown = TerminalText(text);
    std::fprintf(errors_, "tarvik95-cli: %s\n", shown.c_str());
}

int HeadlessDisplay::ShowMessageBox(const std::string& text, int code, const std::string& title) {
    lastSaid_ = JoinedLines(text, false);
    std::string shown = title + ": " + TerminalText(text);
    int answer = tk::vbOK;
    if (IsQuestion(code)) {
        answer = answerYes_ ? tk::vbYes : tk::vbNo;
        questionRefused_ = questionRefused_ || !answerYes_;
        shown += answerYes_ ? "\n  [answered Yes: --yes]" : "\n  [answered No: without --yes nothing is changed]";
    }
    std::fwrite(shown.data(), 1, shown.size(), errors_);
    std::fputc('\n', errors_);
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

namespace {

// CR LF and CR become line breaks, empty lines go, the lines after the
// first are indented; each line shown as it is or with its control bytes
// escaped.
std::string JoinedLines(const std::string& text, bool visible) {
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
        result += visible ? Visible(line) : line;
    }
    return result;
}

}  // namespace

std::string TerminalText(const std::string& text) { return JoinedLines(text, true); }

std::string Visible(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab cannot drive a terminal; window texts use it to line up.
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace cli
