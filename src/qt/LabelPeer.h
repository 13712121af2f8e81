/*
 * Builds the Qt widget and peer that show a label.
 */
#pragma once
#include <memory>

#include "toolkit/Label.h"
#include "toolkit/Peers.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::LabelPeer> MakeLabelPeer(tk::Label& c, QWidget* parent);

}  // namespace qtui
