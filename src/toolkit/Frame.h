#pragma once
#include <memory>
#include <vector>

#include "toolkit/PeeredControl.h"

namespace tk {

class FramePeer;

// A frame holds other controls; their positions are inside it. A frame
// without a caption and without a border is an invisible container, as the
// pages of a tab strip are.
class Frame : public PeeredControl<Frame, FramePeer> {
public:
    Frame(Form& form, Frame* container, std::string name, Rect bounds, std::string caption = {});
    ~Frame() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    BorderStyle Border() const { return border_; }
    void SetBorder(BorderStyle b);

    // The controls directly inside, in stacking order, front first.
    const std::vector<Control*>& Children() const { return children_; }

    // Whether the controls inside wait for their peers: a frame lying wholly
    // behind another frame of its container, when the window loads, leaves
    // its contents without peers until the front end first needs them.
    bool ContentsWaiting() const { return contentsWaiting_; }
    // Gives the waiting contents their peers, with their whole state; the
    // front end calls it before the frame first shows.
    void AttachContents();

private:
    void PushState() override;
    friend class Control;
    friend class Form;
    std::vector<Control*> children_;
    bool contentsWaiting_ = false;
    std::string caption_;
    BorderStyle border_ = BorderStyle::FixedSingle;
};

}  // namespace tk
