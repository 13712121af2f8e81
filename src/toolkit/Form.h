#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Geometry.h"
#include "toolkit/Placed.h"

namespace tk {

class Control;
class Display;
class FormPeer;
class Frame;
class PeerFactory;

enum class FormBorder { Sizable, FixedDialog };

// A window. Its size and position are outer ones, in twips. A form is loaded
// on its first use (EnsureLoaded: the Load event runs before that use goes
// on), shown modeless or modal, hidden, and unloaded (the Unload event runs;
// the program then makes a new object for the next use, see FormSlot).
//
// Controls are members of the derived window class; each registers itself
// with the form when it is constructed.
class Form : public Placed {
public:
    Form(Display& display, std::string name, Rect bounds);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }
    Display& GetDisplay() const { return display_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    const Picture& Icon() const { return icon_; }
    void SetIcon(const Picture& p);

    // Moves in one step; the size stays.
    void Move(Twips left, Twips top) { Place({left, top, bounds_.width, bounds_.height}); }

    // Design-time properties; set them in the window's constructor.
    FormBorder Border() const { return border_; }
    void SetBorder(FormBorder b) { border_ = b; }
    bool ControlBox() const { return controlBox_; }
    void SetControlBox(bool v) { controlBox_ = v; }
    bool MinButton() const { return minButton_; }
    void SetMinButton(bool v) { minButton_ = v; }
    bool MaxButton() const { return maxButton_; }
    void SetMaxButton(bool v) { maxButton_ = v; }
    // What every window of the program is: a fixed dialog border, and no
    // minimise or maximise button.
    void MakeFixedDialog() {
        SetBorder(FormBorder::FixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
    }
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool v) { showInTaskbar_ = v; }
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);
    Color BackColor() const { return back_; }
    void SetBackColor(Color c);

    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_; }
    bool IsModal() const { return modal_; }

    // Loads the window when it is not loaded: attaches the peers when the
    // display has a front end, then runs Load.
    void EnsureLoaded();
    // Loads first. Modal: returns when the window is hidden or unloaded, and
    // rethrows ProgramEnded when the program ended meanwhile.
    void Show(bool modal = false);
    void Hide();
    // Runs Unload, hides the window, drops the peers and marks it unloaded.
    void UnloadForm();

    std::function<void()> Load;
    std::function<void()> Unload;
    std::function<void()> MouseMove;

    // The user's own actions on the window itself; they catch ProgramEnded.
    // The close box or the system menu; a window without a control box has
    // neither, so it refuses.
    bool UserClose();
    bool UserPointAt();                     // pointer over the window's own surface
    void UserMoved(Twips left, Twips top);  // dragged by its title bar; no event

    // All controls in the order they were made, and those lying directly on
    // the form in stacking order, front first.
    const std::vector<Control*>& Controls() const { return controls_; }
    const std::vector<Control*>& Children() const { return children_; }

    FormPeer* Peer() const { return peer_.get(); }

private:
    void BoundsChanged() override;
    friend class Control;
    void Register(Control& c);
    void Unregister(Control& c);
    void AttachPeers();
    void DetachPeers();
    void AttachContents(Frame& frame);
    void AttachOne(PeerFactory& factory, Control& c);
    friend class Display;
    friend class Frame;

    Display& display_;
    std::string name_;
    std::string caption_;
    Picture icon_;
    FormBorder border_ = FormBorder::FixedDialog;
    bool controlBox_ = true;
    bool minButton_ = false;
    bool maxButton_ = false;
    bool showInTaskbar_ = true;
    Font font_;
    Color back_ = kSysButtonFace;
    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool unloading_ = false;  // Unload is running; a nested unload waits for it
    std::vector<Control*> controls_;
    std::vector<Control*> children_;
    std::unique_ptr<FormPeer> peer_;
};

}  // namespace tk
