#pragma once
#include <memory>

#include "toolkit/PeeredControl.h"

namespace tk {

class TextBoxPeer;

// A single-line text box. The program's assignments are not held to
// MaxLength (as in the classic toolkit); the user's typing is.
class TextBox : public PeeredControl<TextBox, TextBoxPeer> {
public:
    TextBox(Form& form, Frame* container, std::string name, Rect bounds, std::string text = {});
    ~TextBox() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& v);  // Change runs when the text differs

    // Selection in characters (UTF-8 code points); both are clamped to the text.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int v);
    void SetSelLength(int v);
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int v);
    BorderStyle Border() const { return border_; }
    void SetBorder(BorderStyle b);

    std::function<void()> Change;

    // Types the text as a user would, one character at a time, replacing the
    // selection first; each character is a Change. Characters past MaxLength
    // and line breaks are refused.
    bool UserTypeText(const std::string& typed);
    // The whole text as the front end's widget now holds it (paste, delete),
    // cut at its first line break.
    bool UserSetText(const std::string& text);
    // The selection as the user moved it; no event.
    bool UserSetSelection(int start, int length);

private:
    void PushState() override;
    void ClampSelection();
    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    int maxLength_ = 0;
    BorderStyle border_ = BorderStyle::FixedSingle;
};

}  // namespace tk
