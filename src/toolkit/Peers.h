#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Geometry.h"

// The narrow interfaces through which a front end shows the toolkit's
// controls. A peer only shows state and reports the user's actions back by
// calling the control's User... entry points; it never changes the model on
// its own. Attaching pushes the whole state, every later change is pushed as
// it happens.
namespace tk {

class Form;
class Label;
class TextBox;
class CommandButton;
class CheckBox;
class OptionButton;
class Frame;
class ListBox;
class ComboBox;
class VScrollBar;
class DriveListBox;
class Image;
class Line;
class TabStrip;

// Something controls can be placed in: a window or a frame.
class ContainerPeer {
public:
    virtual ~ContainerPeer() = default;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void SetBounds(const Rect& r) = 0;  // inside the container, twips
    virtual void SetEnabled(bool v) = 0;
    virtual void SetVisible(bool v) = 0;
    virtual void SetFont(const Font& f) = 0;
    virtual void SetColors(Color fore, Color back) = 0;
    virtual void SetZOrder(bool toFront) = 0;
    // The keyboard focus, now or when the control's window is next active.
    virtual void TakeFocus() {}
};

class LabelPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& v) = 0;
    // Alignment, border, transparency, access keys and wrapping together.
    virtual void SetStyle(Alignment a, BorderStyle b, bool transparent, bool useMnemonic, bool wordWrap) = 0;
};

class TextBoxPeer : public ControlPeer {
public:
    virtual void SetText(const std::string& v) = 0;
    virtual void SetSelection(int start, int length) = 0;
    virtual void SetMaxLength(int v) = 0;
    virtual void SetBorder(BorderStyle b) = 0;
};

class CommandButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetDefault(bool v) = 0;
    virtual void SetCancel(bool v) = 0;
};

class CheckBoxPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetValue(int v) = 0;  // 0, 1 or 2
};

class OptionButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetValue(bool v) = 0;
};

class FramePeer : public ControlPeer, public ContainerPeer {
public:
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetBorder(BorderStyle b) = 0;
    // The controls inside, which waited, have their peers now.
    virtual void ContentsAttached() {}
};

class ListBoxPeer : public ControlPeer {
public:
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual void SetListIndex(int index) = 0;
};

class ComboBoxPeer : public ControlPeer {
public:
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual void SetListIndex(int index) = 0;
};

class ScrollBarPeer : public ControlPeer {
public:
    virtual void SetRange(int min, int max) = 0;  // min may exceed max
    virtual void SetValue(int v) = 0;
};

class DriveListBoxPeer : public ControlPeer {
public:
    virtual void SetDrives(const std::vector<std::string>& entries) = 0;
    virtual void SetDrive(const std::string& entry) = 0;
};

class ImagePeer : public ControlPeer {
public:
    virtual void SetPicture(const Picture& p) = 0;
};

class LinePeer : public ControlPeer {
public:
    virtual void SetEnds(Twips x1, Twips y1, Twips x2, Twips y2) = 0;
};

class TabStripPeer : public ControlPeer {
public:
    virtual void SetTabs(const std::vector<std::string>& captions) = 0;
    virtual void SetSelectedIndex(int index) = 0;
};

class FormPeer : public ContainerPeer {
public:
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetIcon(const Picture& p) = 0;
    virtual void SetBounds(const Rect& outer) = 0;
    virtual void SetFont(const Font& f) = 0;
    virtual void SetBackColor(Color c) = 0;
    virtual void Show(bool modal) = 0;
    virtual void Hide() = 0;
};

// Made by the front end; the toolkit asks it for one peer per window and
// control when a window loads, containers before what they contain. The
// contents of a frame lying behind another wait until the front end needs
// them (tk::Frame::AttachContents).
class PeerFactory {
public:
    virtual ~PeerFactory() = default;
    virtual std::unique_ptr<FormPeer> CreatePeer(Form& form) = 0;
    virtual std::unique_ptr<LabelPeer> CreatePeer(Label& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<TextBoxPeer> CreatePeer(TextBox& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<CommandButtonPeer> CreatePeer(CommandButton& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<CheckBoxPeer> CreatePeer(CheckBox& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<OptionButtonPeer> CreatePeer(OptionButton& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<FramePeer> CreatePeer(Frame& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<ListBoxPeer> CreatePeer(ListBox& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<ComboBoxPeer> CreatePeer(ComboBox& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<ScrollBarPeer> CreatePeer(VScrollBar& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<DriveListBoxPeer> CreatePeer(DriveListBox& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<ImagePeer> CreatePeer(Image& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<LinePeer> CreatePeer(Line& c, ContainerPeer& parent) = 0;
    virtual std::unique_ptr<TabStripPeer> CreatePeer(TabStrip& c, ContainerPeer& parent) = 0;
};

}  // namespace tk
