#pragma once
#include <memory>

#include "toolkit/PeeredControl.h"
#include "toolkit/Status.h"

namespace tk {

class CommandButtonPeer;
class CheckBoxPeer;
class OptionButtonPeer;

class CommandButton : public PeeredControl<CommandButton, CommandButtonPeer> {
public:
    CommandButton(Form& form, Frame* container, std::string name, Rect bounds, std::string caption);
    ~CommandButton() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    // Enter presses the default button of the window, Esc the cancel button.
    bool IsDefault() const { return default_; }
    void SetDefault(bool v);
    bool IsCancel() const { return cancel_; }
    void SetCancel(bool v);

    std::function<void()> Click;
    bool UserClick();

private:
    void PushState() override;
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// A check box holds 0 (clear), 1 (ticked) or 2 (greyed). Click runs for every
// change of the value, by the user or by the program.
class CheckBox : public PeeredControl<CheckBox, CheckBoxPeer> {
public:
    CheckBox(Form& form, Frame* container, std::string name, Rect bounds, std::string caption);
    ~CheckBox() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    int Value() const { return value_; }
    // Refuses anything but 0, 1 and 2 and then changes nothing.
    Status SetValue(int v);

    std::function<void()> Click;
    // As the classic auto check box: ticked becomes clear, clear and greyed
    // become ticked.
    bool UserClick();

private:
    void PushState() override;
    std::string caption_;
    int value_ = vbUnchecked;
};

// Option buttons in one container (the form or one frame) form a group in
// which exactly one is selected once any is. Selecting one clears the others;
// Click runs only for the one that became selected.
class OptionButton : public PeeredControl<OptionButton, OptionButtonPeer> {
public:
    OptionButton(Form& form, Frame* container, std::string name, Rect bounds, std::string caption);
    ~OptionButton() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    bool Value() const { return value_; }
    // true selects this button; false is ignored for the selected button of
    // its group, since a group never has none selected.
    void SetValue(bool v);

    std::function<void()> Click;
    bool UserClick();

private:
    void PushState() override;
    void SetValueQuietly(bool v);  // for the group's other buttons
    std::string caption_;
    bool value_ = false;
};

}  // namespace tk
