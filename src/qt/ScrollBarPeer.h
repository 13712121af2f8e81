#pragma once
#include <memory>

#include "toolkit/Peers.h"
#include "toolkit/ScrollBar.h"

class QWidget;

namespace qtui {

// Qt's scroll bar always has its minimum at the top; the toolkit's Min may
// exceed Max. A position counts from Min (0, the top) toward Max.
constexpr int ScrollPosition(int min, int max, int value) { return min <= max ? value - min : min - value; }

std::unique_ptr<tk::ScrollBarPeer> MakeScrollBarPeer(tk::VScrollBar& c, QWidget* parent);

}  // namespace qtui
