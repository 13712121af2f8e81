#pragma once
#include <QWidget>
#include <memory>

#include "toolkit/Peers.h"

namespace qtui {

// Makes the Qt peer of every window and control. Every window's widget is
// a child of one hidden owner widget, so that the Qt tree holds them all and
// nothing outlives the factory.
class QtPeerFactory : public tk::PeerFactory {
public:
    QtPeerFactory();
    ~QtPeerFactory() override;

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
    std::unique_ptr<QWidget> owner_;
};

}  // namespace qtui
