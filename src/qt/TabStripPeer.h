#pragma once
#include <memory>

#include "toolkit/Peers.h"
#include "toolkit/TabStrip.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::TabStripPeer> MakeTabStripPeer(tk::TabStrip& c, QWidget* parent);

}  // namespace qtui
