#include "qt/QtPeerFactory.h"

#include "qt/ButtonPeers.h"
#include "qt/FormWindow.h"
#include "qt/FramePeer.h"
#include "qt/ImagePeers.h"
#include "qt/LabelPeer.h"
#include "qt/ListPeers.h"
#include "qt/PeerSupport.h"
#include "qt/ScrollBarPeer.h"
#include "qt/TabStripPeer.h"
#include "qt/TextBoxPeer.h"

namespace qtui {

QtPeerFactory::QtPeerFactory() : owner_(std::make_unique<QWidget>()) {}

QtPeerFactory::~QtPeerFactory() = default;

std::unique_ptr<tk::FormPeer> QtPeerFactory::CreatePeer(tk::Form& form) { return MakeFormPeer(form, owner_.get()); }

std::unique_ptr<tk::LabelPeer> QtPeerFactory::CreatePeer(tk::Label& c, tk::ContainerPeer& parent) {
    return MakeLabelPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::TextBoxPeer> QtPeerFactory::CreatePeer(tk::TextBox& c, tk::ContainerPeer& parent) {
    return MakeTextBoxPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::CommandButtonPeer> QtPeerFactory::CreatePeer(tk::CommandButton& c, tk::ContainerPeer& parent) {
    return MakeCommandButtonPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::CheckBoxPeer> QtPeerFactory::CreatePeer(tk::CheckBox& c, tk::ContainerPeer& parent) {
    return MakeCheckBoxPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::OptionButtonPeer> QtPeerFactory::CreatePeer(tk::OptionButton& c, tk::ContainerPeer& parent) {
    return MakeOptionButtonPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::FramePeer> QtPeerFactory::CreatePeer(tk::Frame& c, tk::ContainerPeer& parent) {
    return MakeFramePeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::ListBoxPeer> QtPeerFactory::CreatePeer(tk::ListBox& c, tk::ContainerPeer& parent) {
    return MakeListBoxPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::ComboBoxPeer> QtPeerFactory::CreatePeer(tk::ComboBox& c, tk::ContainerPeer& parent) {
    return MakeComboBoxPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::ScrollBarPeer> QtPeerFactory::CreatePeer(tk::VScrollBar& c, tk::ContainerPeer& parent) {
    return MakeScrollBarPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::DriveListBoxPeer> QtPeerFactory::CreatePeer(tk::DriveListBox& c, tk::ContainerPeer& parent) {
    return MakeDriveListBoxPeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::ImagePeer> QtPeerFactory::CreatePeer(tk::Image& c, tk::ContainerPeer& parent) {
    return MakeImagePeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::LinePeer> QtPeerFactory::CreatePeer(tk::Line& c, tk::ContainerPeer& parent) {
    return MakeLinePeer(c, ChildAreaOf(parent));
}

std::unique_ptr<tk::TabStripPeer> QtPeerFactory::CreatePeer(tk::TabStrip& c, tk::ContainerPeer& parent) {
    return MakeTabStripPeer(c, ChildAreaOf(parent));
}

}  // namespace qtui
