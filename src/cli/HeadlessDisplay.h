#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/Display.h"

namespace cli {

// The screen of a run without one: every message box goes to standard
// error with its title, a question is answered Yes only when the person
// said so beforehand (--yes), and a modal window is worked by the action
// the subcommand registered for it.
class HeadlessDisplay : public tk::Display {
public:
    HeadlessDisplay(std::string productName, bool answerYes, std::FILE* errors = stderr);

    // A question was answered No for want of --yes.
    bool QuestionRefused() const { return questionRefused_; }
    // A modal window came up that no action was registered for.
    bool UnexpectedWindow() const { return unexpectedWindow_; }

    // What the person does inside the modal window of that name; the action
    // must close it.
    using ModalAction = std::function<void(tk::Form&)>;
    void OnModal(const std::string& formName, ModalAction act);

    // A line of the program's own on standard error, with its name.
    void Note(const std::string& text);
    // The last message box's text or line of the program's own, its lines
    // joined as on the terminal but its bytes as they are: the reason a
    // failure reports in JSON, which escapes them itself.
    const std::string& LastSaid() const { return lastSaid_; }

protected:
    int ShowMessageBox(const std::string& text, int code, const std::string& title) override;
    void SoundBeep() override {}
    void RunPendingEvents() override {}
    tk::Twips ScreenWidthTwips() const override { return 800 * 15; }
    tk::Twips ScreenHeightTwips() const override { return 600 * 15; }
    void RunModal(tk::Form& form) override;

private:
    bool answerYes_;
    std::FILE* errors_;
    std::map<std::string, ModalAction> modal_;
    bool questionRefused_ = false;
    bool unexpectedWindow_ = false;
    std::string lastSaid_;
};

// The text of a message box as lines for a terminal: CR LF and CR become
// line breaks, empty lines go, the lines after the first are indented, and
// other control bytes are shown as escapes (\x1b), so that a file's text
// quoted in a message cannot drive the terminal.
std::string TerminalText(const std::string& text);

// A text of a file or the registry for one line of a terminal: every
// control byte (line breaks and NUL too) as an escape.
std::string Visible(const std::string& text);

}  // namespace cli
