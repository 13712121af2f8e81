#include "RecordingPeers.h"

#include <sstream>

#include "toolkit/Toolkit.h"

namespace {

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : "|") + i;
    return out;
}

std::string Text(const tk::Rect& r) {
    return Num(r.left) + "," + Num(r.top) + "," + Num(r.width) + "," + Num(r.height);
}

std::string Text(const tk::Font& f) { return f.name + " " + Num(f.size) + (f.bold ? " bold" : ""); }

std::string Hex(tk::Color c) {
    std::ostringstream s;
    s << std::hex << c;
    return s.str();
}

class Recorder {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Add(const std::string& call) const { log_.push_back(name_ + "." + call); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

template <class I>
class Rec : public I, protected Recorder {
public:
    using Recorder::Recorder;
    ~Rec() override { Add("Destroyed()"); }
    void SetBounds(const tk::Rect& r) override { Add("SetBounds(" + Text(r) + ")"); }
    void SetEnabled(bool v) override { Add("SetEnabled(" + std::to_string(v) + ")"); }
    void SetVisible(bool v) override { Add("SetVisible(" + std::to_string(v) + ")"); }
    void SetFont(const tk::Font& f) override { Add("SetFont(" + Text(f) + ")"); }
    void SetColors(tk::Color fore, tk::Color back) override { Add("SetColors(" + Hex(fore) + "," + Hex(back) + ")"); }
    void SetZOrder(bool toFront) override { Add("SetZOrder(" + std::to_string(toFront) + ")"); }
    void TakeFocus() override { Add("TakeFocus()"); }
};

struct LabelRec : Rec<tk::LabelPeer> {
    using Rec::Rec;
    void SetCaption(const std::string& v) override { Add("SetCaption(" + v + ")"); }
    void SetStyle(tk::Alignment a, tk::BorderStyle b, bool transparent, bool mnemonic, bool wrap) override {
        Add("SetStyle(" + std::to_string(int(a)) + "," + std::to_string(int(b)) + "," + std::to_string(transparent) +
            "," + std::to_string(mnemonic) + "," + std::to_string(wrap) + ")");
    }
};

struct TextBoxRec : Rec<tk::TextBoxPeer> {
    using Rec::Rec;
    void SetText(const std::string& v) override { Add("SetText(" + v + ")"); }
    void SetSelection(int start, int length) override {
        Add("SetSelection(" + std::to_string(start) + "," + std::to_string(length) + ")");
    }
    void SetMaxLength(int v) override { Add("SetMaxLength(" + std::to_string(v) + ")"); }
    void SetBorder(tk::BorderStyle b) override { Add("SetBorder(" + std::to_string(int(b)) + ")"); }
};

struct CommandButtonRec : Rec<tk::CommandButtonPeer> {
    using Rec::Rec;
    void SetCaption(const std::string& v) override { Add("SetCaption(" + v + ")"); }
    void SetDefault(bool v) override { Add("SetDefault(" + std::to_string(v) + ")"); }
    void SetCancel(bool v) override { Add("SetCancel(" + std::to_string(v) + ")"); }
};

struct CheckBoxRec : Rec<tk::CheckBoxPeer> {
    using Rec::Rec;
    void SetCaption(const std::string& v) override { Add("SetCaption(" + v + ")"); }
    void SetValue(int v) override { Add("SetValue(" + std::to_string(v) + ")"); }
};

struct OptionButtonRec : Rec<tk::OptionButtonPeer> {
    using Rec::Rec;
    void SetCaption(const std::string& v) override { Add("SetCaption(" + v + ")"); }
    void SetValue(bool v) override { Add("SetValue(" + std::to_string(v) + ")"); }
};

struct FrameRec : Rec<tk::FramePeer> {
    using Rec::Rec;
    void SetCaption(const std::string& v) override { Add("SetCaption(" + v + ")"); }
    void SetBorder(tk::BorderStyle b) override { Add("SetBorder(" + std::to_string(int(b)) + ")"); }
    void ContentsAttached() override { Add("ContentsAttached()"); }
};

template <class I>
struct ListRec : Rec<I> {
    using Rec<I>::Rec;
    void SetItems(const std::vector<std::string>& items) override { this->Add("SetItems(" + Join(items) + ")"); }
    void SetListIndex(int index) override { this->Add("SetListIndex(" + std::to_string(index) + ")"); }
};

struct ScrollBarRec : Rec<tk::ScrollBarPeer> {
    using Rec::Rec;
    void SetRange(int min, int max) override {
        Add("SetRange(" + std::to_string(min) + "," + std::to_string(max) + ")");
    }
    void SetValue(int v) override { Add("SetValue(" + std::to_string(v) + ")"); }
};

struct DriveListBoxRec : Rec<tk::DriveListBoxPeer> {
    using Rec::Rec;
    void SetDrives(const std::vector<std::string>& entries) override { Add("SetDrives(" + Join(entries) + ")"); }
    void SetDrive(const std::string& entry) override { Add("SetDrive(" + entry + ")"); }
};

struct ImageRec : Rec<tk::ImagePeer> {
    using Rec::Rec;
    void SetPicture(const tk::Picture& p) override { Add("SetPicture(" + p.name + ")"); }
};

struct LineRec : Rec<tk::LinePeer> {
    using Rec::Rec;
    void SetEnds(tk::Twips x1, tk::Twips y1, tk::Twips x2, tk::Twips y2) override {
        Add("SetEnds(" + Num(x1) + "," + Num(y1) + "," + Num(x2) + "," + Num(y2) + ")");
    }
};

struct TabStripRec : Rec<tk::TabStripPeer> {
    using Rec::Rec;
    void SetTabs(const std::vector<std::string>& captions) override { Add("SetTabs(" + Join(captions) + ")"); }
    void SetSelectedIndex(int index) override { Add("SetSelectedIndex(" + std::to_string(index) + ")"); }
};

struct FormRec : tk::FormPeer, Recorder {
    using Recorder::Recorder;
    ~FormRec() override { Add("Destroyed()"); }
    void SetCaption(const std::string& v) override { Add("SetCaption(" + v + ")"); }
    void SetIcon(const tk::Picture& p) override { Add("SetIcon(" + p.name + ")"); }
    void SetBounds(const tk::Rect& r) override { Add("SetBounds(" + Text(r) + ")"); }
    void SetFont(const tk::Font& f) override { Add("SetFont(" + Text(f) + ")"); }
    void SetBackColor(tk::Color c) override { Add("SetBackColor(" + Hex(c) + ")"); }
    void Show(bool modal) override { Add("Show(" + std::to_string(modal) + ")"); }
    void Hide() override { Add("Hide()"); }
};

}  // namespace

std::vector<std::string> RecordingFactory::For(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& entry : log) {
        if (entry.rfind(name + ".", 0) == 0) out.push_back(entry.substr(name.size() + 1));
    }
    return out;
}

template <class P, class C>
std::unique_ptr<P> RecordingFactory::Make(C& c, tk::ContainerPeer& parent) {
    log.push_back(c.Name() + ".Created(in " + names_[&parent] + ")");
    auto peer = std::make_unique<P>(log, c.Name());
    if constexpr (std::is_base_of_v<tk::ContainerPeer, P>) names_[peer.get()] = c.Name();
    return peer;
}

std::unique_ptr<tk::FormPeer> RecordingFactory::CreatePeer(tk::Form& form) {
    log.push_back(form.Name() + ".Created()");
    auto peer = std::make_unique<FormRec>(log, form.Name());
    names_[peer.get()] = form.Name();
    return peer;
}

// clang-format off
std::unique_ptr<tk::LabelPeer> RecordingFactory::CreatePeer(tk::Label& c, tk::ContainerPeer& p) { return Make<LabelRec>(c, p); }
std::unique_ptr<tk::TextBoxPeer> RecordingFactory::CreatePeer(tk::TextBox& c, tk::ContainerPeer& p) { return Make<TextBoxRec>(c, p); }
std::unique_ptr<tk::CommandButtonPeer> RecordingFactory::CreatePeer(tk::CommandButton& c, tk::ContainerPeer& p) { return Make<CommandButtonRec>(c, p); }
std::unique_ptr<tk::CheckBoxPeer> RecordingFactory::CreatePeer(tk::CheckBox& c, tk::ContainerPeer& p) { return Make<CheckBoxRec>(c, p); }
std::unique_ptr<tk::OptionButtonPeer> RecordingFactory::CreatePeer(tk::OptionButton& c, tk::ContainerPeer& p) { return Make<OptionButtonRec>(c, p); }
std::unique_ptr<tk::FramePeer> RecordingFactory::CreatePeer(tk::Frame& c, tk::ContainerPeer& p) { return Make<FrameRec>(c, p); }
std::unique_ptr<tk::ListBoxPeer> RecordingFactory::CreatePeer(tk::ListBox& c, tk::ContainerPeer& p) { return Make<ListRec<tk::ListBoxPeer>>(c, p); }
std::unique_ptr<tk::ComboBoxPeer> RecordingFactory::CreatePeer(tk::ComboBox& c, tk::ContainerPeer& p) { return Make<ListRec<tk::ComboBoxPeer>>(c, p); }
std::unique_ptr<tk::ScrollBarPeer> RecordingFactory::CreatePeer(tk::VScrollBar& c, tk::ContainerPeer& p) { return Make<ScrollBarRec>(c, p); }
std::unique_ptr<tk::DriveListBoxPeer> RecordingFactory::CreatePeer(tk::DriveListBox& c, tk::ContainerPeer& p) { return Make<DriveListBoxRec>(c, p); }
std::unique_ptr<tk::ImagePeer> RecordingFactory::CreatePeer(tk::Image& c, tk::ContainerPeer& p) { return Make<ImageRec>(c, p); }
std::unique_ptr<tk::LinePeer> RecordingFactory::CreatePeer(tk::Line& c, tk::ContainerPeer& p) { return Make<LineRec>(c, p); }
std::unique_ptr<tk::TabStripPeer> RecordingFactory::CreatePeer(tk::TabStrip& c, tk::ContainerPeer& p) { return Make<TabStripRec>(c, p); }
// clang-format on
