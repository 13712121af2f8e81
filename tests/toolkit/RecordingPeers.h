/*
 * Stands in for a real front end in tests. The toolkit asks the factory for a peer per form or
 * control, and the calls are kept as text in one shared log instead of drawing anything. A
 * control's peer is made with its parent's peer at hand, so the parent's must exist first. Tests
 * then read the log, whole or for one name, and clear it between steps.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Peers.h"

// A front end that only writes down what it is told: "name.Call(args)".
class RecordingFactory : public tk::PeerFactory {
public:
    // A single list, so the order of calls across different controls can be checked too.
    std::vector<std::string> log;

    // The entries for one control or window, in order.
    std::vector<std::string> For(const std::string& name) const;
    void Clear() { log.clear(); }

    std::unique_ptr<tk::FormPeer> CreatePeer(tk::Form& form) override;
    std::unique_ptr<tk::LabelPeer> CreatePeer(tk::Label& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::TextBoxPeer> CreatePeer(tk::TextBox& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::CommandButtonPeer> CreatePeer(tk::CommandButton& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::CheckBoxPeer> CreatePeer(tk::CheckBox& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::OptionButtonPeer> CreatePeer(tk::OptionButton& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::FramePeer> CreatePeer(tk::Frame& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::ListBoxPeer> CreatePeer(tk::ListBox& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::ComboBoxPeer> CreatePeer(tk::ComboBox& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::ScrollBarPeer> CreatePeer(tk::VScrollBar& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::DriveListBoxPeer> CreatePeer(tk::DriveListBox& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::ImagePeer> CreatePeer(tk::Image& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::LinePeer> CreatePeer(tk::Line& c, tk::ContainerPeer& parent) override;
    std::unique_ptr<tk::TabStripPeer> CreatePeer(tk::TabStrip& c, tk::ContainerPeer& parent) override;

private:
    // P cannot be deduced from the arguments: the caller names the peer type, and C follows from
    // the control.
    template <class P, class C>
    std::unique_ptr<P> Make(C& c, tk::ContainerPeer& parent);
    // Keyed by address, so an entry means nothing once its peer is destroyed.
    std::map<const tk::ContainerPeer*, std::string> names_;
};
