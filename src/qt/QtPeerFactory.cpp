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

namespace {

// A control's widget appears with its window; one made into a window that
// is already up shows at once. (Shown earlier, before it has its place, Qt
// would first work out a size of its own for it.)
template <class Peer>
std::unique_ptr<Peer> Shown(std::unique_ptr<Peer> peer) {
    QWidget* w = peer ? dynamic_cast<WidgetPeer&>(*peer).Widget() : nullptr;
    if (w != nullptr && w->parentWidget() != nullptr && w->parentWidget()->isVisible()) w->show();
    return peer;
}

}  // namespace

QtPeerFactory::QtPeerFactory() : owner_(std::make_unique<QWidget>()) {}

QtPeerFactory::~QtPeerFactory() = default;

std::unique_ptr<tk::FormPeer> QtPeerFactory::CreatePeer(tk::Form& form) { return MakeFormPeer(form, owner_.get()); }

std::unique_ptr<tk::LabelPeer> QtPeerFactory::CreatePeer(tk::Label& c, tk::ContainerPeer& parent) {
    return Shown(MakeLabelPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::TextBoxPeer> QtPeerFactory::CreatePeer(tk::TextBox& c, tk::ContainerPeer& parent) {
    return Shown(MakeTextBoxPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::CommandButtonPeer> QtPeerFactory::CreatePeer(tk::CommandButton& c, tk::ContainerPeer& parent) {
    return Shown(MakeCommandButtonPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::CheckBoxPeer> QtPeerFactory::CreatePeer(tk::CheckBox& c, tk::ContainerPeer& parent) {
    return Shown(MakeCheckBoxPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::OptionButtonPeer> QtPeerFactory::CreatePeer(tk::OptionButton& c, tk::ContainerPeer& parent) {
    return Shown(MakeOptionButtonPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::FramePeer> QtPeerFactory::CreatePeer(tk::Frame& c, tk::ContainerPeer& parent) {
    return Shown(MakeFramePeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::ListBoxPeer> QtPeerFactory::CreatePeer(tk::ListBox& c, tk::ContainerPeer& parent) {
    return Shown(MakeListBoxPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::ComboBoxPeer> QtPeerFactory::CreatePeer(tk::ComboBox& c, tk::ContainerPeer& parent) {
    return Shown(MakeComboBoxPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::ScrollBarPeer> QtPeerFactory::CreatePeer(tk::VScrollBar& c, tk::ContainerPeer& parent) {
    return Shown(MakeScrollBarPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::DriveListBoxPeer> QtPeerFactory::CreatePeer(tk::DriveListBox& c, tk::ContainerPeer& parent) {
    return Shown(MakeDriveListBoxPeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::ImagePeer> QtPeerFactory::CreatePeer(tk::Image& c, tk::ContainerPeer& parent) {
    return Shown(MakeImagePeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::LinePeer> QtPeerFactory::CreatePeer(tk::Line& c, tk::ContainerPeer& parent) {
    return Shown(MakeLinePeer(c, ChildAreaOf(parent)));
}

std::unique_ptr<tk::TabStripPeer> QtPeerFactory::CreatePeer(tk::TabStrip& c, tk::ContainerPeer& parent) {
    return Shown(MakeTabStripPeer(c, ChildAreaOf(parent)));
}

}  // namespace qtui
