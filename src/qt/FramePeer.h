/*
 * Builds the Qt side of a frame, widget and peer together.
 */
#pragma once
#include <memory>

#include "toolkit/Frame.h"
#include "toolkit/Peers.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::FramePeer> MakeFramePeer(tk::Frame& c, QWidget* parent);

}  // namespace qtui
