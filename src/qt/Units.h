#pragma once
#include <QRect>
#include <cmath>

#include "toolkit/Geometry.h"

namespace qtui {

// Screen units of the classic toolkit: 15 twips to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// The frame of a fixed Windows 95 dialog, taken as fixed figures so that the
// layout does not depend on the window manager: a 3 px frame on each side
// and a 19 px caption row (18 px title bar and the line under it). A window's
// size in the toolkit is the outer one; its controls sit in what is left.
constexpr int kDialogFrame = 3;
constexpr int kDialogCaption = 19;
// A sizable window's frame is one pixel thicker on each side.
constexpr int kSizableFrame = 4;

inline int Px(tk::Twips t) { return static_cast<int>(std::lround(t / kTwipsPerPixel)); }
inline tk::Twips Twips(int px) { return static_cast<tk::Twips>(px * kTwipsPerPixel); }

inline QRect PixelRect(const tk::Rect& r) { return {Px(r.left), Px(r.top), Px(r.width), Px(r.height)}; }

// Outer window size in pixels to the size of its client area.
inline QSize ClientSize(const tk::Rect& outer, bool sizable) {
    const int frame = sizable ? kSizableFrame : kDialogFrame;
    return {std::max(0, Px(outer.width) - 2 * frame), std::max(0, Px(outer.height) - 2 * frame - kDialogCaption)};
}

}  // namespace qtui
