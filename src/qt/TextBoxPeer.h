#pragma once
#include <memory>

#include "toolkit/Peers.h"
#include "toolkit/TextBox.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::TextBoxPeer> MakeTextBoxPeer(tk::TextBox& c, QWidget* parent);

}  // namespace qtui
