#pragma once
#include <string>
#include <vector>

#include "toolkit/Geometry.h"

namespace tk {

class Form;
class PeerFactory;

// Message-box codes and answers of the classic toolkit.
constexpr int vbOKOnly = 0;
constexpr int vbYesNo = 4;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbOK = 1;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// What the program asks of the screen and the person in front of it. The Qt
// front end gives a real one; tests give a scripted one.
class Display {
public:
    // The product name is the title of every message box that gives none.
    explicit Display(std::string productName);
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const std::string& ProductName() const { return productName_; }

    // code: 16 critical + OK, 48 exclamation + OK, 36 question + Yes/No.
    // Returns the button pressed: 1 OK, 6 Yes, 7 No.
    int MsgBox(const std::string& text, int code, const std::string& title = {});
    void Beep();
    // Lets pending window events run once.
    void DoEvents();
    Twips ScreenWidth() const;
    Twips ScreenHeight() const;

    // Ends the program at once: every window closes without running any
    // further handler, and ProgramEnded unwinds the handlers in progress.
    [[noreturn]] void EndProgram();
    bool Ended() const { return ended_; }

    // The front end's peer factory, or null when headless.
    PeerFactory* Factory() const { return factory_; }
    void SetFactory(PeerFactory* factory) { factory_ = factory; }

    // Loaded windows, in the order they were loaded.
    const std::vector<Form*>& LoadedForms() const { return loaded_; }

protected:
    virtual int ShowMessageBox(const std::string& text, int code, const std::string& title) = 0;
    virtual void SoundBeep() = 0;
    virtual void RunPendingEvents() = 0;
    virtual Twips ScreenWidthTwips() const = 0;
    virtual Twips ScreenHeightTwips() const = 0;
    // Runs the window's events until it is hidden or unloaded, or the
    // program ends.
    virtual void RunModal(Form& form) = 0;
    // Told when a window is hidden or unloaded, so a modal loop can finish.
    virtual void WindowClosed(Form&) {}
    // Told once the program has ended and every window is closed.
    virtual void ProgramEndedNow() {}

private:
    friend class Form;
    void FormLoaded(Form& f);
    void FormUnloaded(Form& f);
    void FormHidden(Form& f);
    void ShowModal(Form& f);

    std::string productName_;
    PeerFactory* factory_ = nullptr;
    std::vector<Form*> loaded_;
    bool ended_ = false;
};

}  // namespace tk
