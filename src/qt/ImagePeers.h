/*
 * Creates the Qt widgets and peers that show pictures and lines in a parent.
 */
#pragma once
#include <memory>

#include "toolkit/Image.h"
#include "toolkit/Peers.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::ImagePeer> MakeImagePeer(tk::Image& c, QWidget* parent);
std::unique_ptr<tk::LinePeer> MakeLinePeer(tk::Line& c, QWidget* parent);

}  // namespace qtui
