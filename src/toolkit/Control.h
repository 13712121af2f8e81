#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Geometry.h"
#include "toolkit/Placed.h"

namespace tk {

class Form;
class Frame;
class Display;
class ControlPeer;
class ContainerPeer;
class PeerFactory;

// What every control has: a name, a place inside its form or frame, the
// enabled and visible states, a font and colours, a place in the stacking
// order of its container, and the pointer and focus events.
//
// The rule of the classic toolkit holds for every property: a setter returns
// at once when nothing changes, otherwise it stores the value, pushes it to
// the peer and runs the event inside the call.
class Control : public Placed {
public:
    // container is the frame that holds the control, or null for the form.
    Control(Form& form, Frame* container, std::string name, Rect bounds);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    // Position in a control array (the seven page frames), or -1.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    Form& Owner() const { return form_; }
    Frame* Container() const { return container_; }
    // Whether the frame holds the control, directly or through other frames.
    bool Inside(const Frame& frame) const;
    Display& GetDisplay() const;

    void Move(const Rect& r) { Place(r); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Enabled (visible) and so are all its containers and its form: what a
    // user can reach.
    bool EffectivelyEnabled() const;
    bool EffectivelyVisible() const;

    // Unset, a control uses its form's font.
    const Font& GetFont() const;
    void SetFont(const Font& f);
    Color ForeColor() const { return fore_; }
    Color BackColor() const { return back_; }
    void SetForeColor(Color c);
    void SetBackColor(Color c);

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }

    // Stacking order within the container (form or frame); front first.
    void BringToFront();
    void SendToBack();

    // Gives the control the keyboard focus; headless, nothing holds it. A
    // front end reports the focus arriving as it reports the user's moves.
    void SetFocus();

    std::function<void()> GotFocus;
    std::function<void()> MouseMove;

    // The user's own actions. Each returns false and does nothing when the
    // control cannot be reached (disabled or hidden, itself or a container)
    // or the program has ended. They catch ProgramEnded.
    bool UserFocus();
    bool UserPointAt();

    // True while the change in progress on this control came from the user.
    bool FromUser() const { return userDepth_ > 0; }

    // Peers. Attaching creates the peer through the factory and pushes the
    // whole state; detaching drops it.
    virtual void AttachPeer(PeerFactory& factory, ContainerPeer& parent) = 0;
    virtual void DetachPeer() = 0;
    virtual ControlPeer* BasePeer() const = 0;
    // For a control of a loaded window inside a frame whose contents wait:
    // attaches them now, so that the control has its peer.
    void NeedPeer() const;
    // The frame around the control whose contents wait, if any.
    Frame* WaitingFrame() const;

protected:
    // Marks a user action for FromUser while it lasts.
    class UserScope {
    public:
        explicit UserScope(Control& c) : c_(c) { ++c_.userDepth_; }
        ~UserScope() { --c_.userDepth_; }
        UserScope(const UserScope&) = delete;
        UserScope& operator=(const UserScope&) = delete;
    private:
        Control& c_;
    };

    // Runs an event handler unless it is empty or the program has ended.
    void Fire(const std::function<void()>& handler);
    // Runs a user action: refuses it when the control cannot be reached,
    // marks it as the user's and swallows ProgramEnded.
    bool AsUser(const std::function<void()>& action);
    // Pushes the base state (bounds, enabled, visible, font, colours).
    void PushBaseState();
    // Fields the user types in or chooses from are white, not the face grey.
    void UseFieldColors() {
        fore_ = kSysWindowText;
        back_ = kSysWindow;
    }

private:
    void BoundsChanged() override;
    Form& form_;
    Frame* container_;
    std::string name_;
    int index_ = -1;
    bool enabled_ = true;
    bool visible_ = true;
    std::optional<Font> font_;
    Color fore_ = kSysButtonText;
    Color back_ = kSysButtonFace;
    bool tabStop_ = true;
    int userDepth_ = 0;
};

}  // namespace tk
