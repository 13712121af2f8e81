#pragma once
#include <memory>

#include "toolkit/PeeredControl.h"

namespace tk {

class LabelPeer;

class Label : public PeeredControl<Label, LabelPeer> {
public:
    Label(Form& form, Frame* container, std::string name, Rect bounds, std::string caption = {});
    ~Label() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    BorderStyle Border() const { return border_; }
    void SetBorder(BorderStyle b);
    // A transparent label shows what lies behind it instead of its back colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    // "&" marks an access key ("&&" shows one ampersand) unless this is off.
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

    std::function<void()> Click;
    bool UserClick();

private:
    void PushState() override;
    std::string caption_;
    Alignment alignment_ = Alignment::Left;
    BorderStyle border_ = BorderStyle::None;
    bool transparent_ = false;
    bool useMnemonic_ = true;
    bool wordWrap_ = true;
};

}  // namespace tk
