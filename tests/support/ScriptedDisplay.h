#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/Display.h"

namespace testsupport {

// The person at the screen, scripted: message boxes take their answers from
// a queue and are recorded; modal windows run a callback registered by the
// window's name. What a test did not script fails loudly instead of passing
// by chance.
class ScriptedDisplay : public tk::Display {
public:
    explicit ScriptedDisplay(std::string productName = "Tarvik 95");

    struct Box {
        std::string text;
        int code;
        std::string title;    // as shown: the product name when none was given
        int beepsBefore = 0;  // the beeps sounded before the box was shown
    };

    // Each message box takes the next answer. With none queued an OK box
    // answers 1 and a Yes/No question throws std::logic_error.
    void AnswerNext(int button);
    const std::vector<Box>& Boxes() const { return boxes_; }
    void ClearBoxes() { boxes_.clear(); }

    // What the person does inside the modal window of that name; it stays
    // registered, and a later call for the same name replaces it. The
    // callback must close the window (or end the program).
    void OnModal(std::string formName, std::function<void(tk::Form&)> act);

    int Beeps() const { return beeps_; }
    int DoEventsCount() const { return doEvents_; }
    void SetScreenSize(tk::Twips width, tk::Twips height);
    bool ProgramEndedCalled() const { return Ended(); }

protected:
    int ShowMessageBox(const std::string& text, int code, const std::string& title) override;
    void SoundBeep() override { ++beeps_; }
    void RunPendingEvents() override { ++doEvents_; }
    tk::Twips ScreenWidthTwips() const override { return screenWidth_; }
    tk::Twips ScreenHeightTwips() const override { return screenHeight_; }
    void RunModal(tk::Form& form) override;

private:
    std::deque<int> answers_;
    std::vector<Box> boxes_;
    std::map<std::string, std::function<void(tk::Form&)>> modal_;
    int beeps_ = 0;
    int doEvents_ = 0;
    tk::Twips screenWidth_ = 800 * 15;
    tk::Twips screenHeight_ = 600 * 15;
};

}  // namespace testsupport
