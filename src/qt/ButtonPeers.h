/*
 * Declares the factories that create a Qt widget for a toolkit button and return the peer driving
 * it, owned by the caller.
 */
#pragma once
#include <memory>

#include "toolkit/Buttons.h"
#include "toolkit/Peers.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::CommandButtonPeer> MakeCommandButtonPeer(tk::CommandButton& c, QWidget* parent);
std::unique_ptr<tk::CheckBoxPeer> MakeCheckBoxPeer(tk::CheckBox& c, QWidget* parent);
std::unique_ptr<tk::OptionButtonPeer> MakeOptionButtonPeer(tk::OptionButton& c, QWidget* parent);

}  // namespace qtui
