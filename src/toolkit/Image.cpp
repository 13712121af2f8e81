#include "toolkit/Image.h"

#include <algorithm>
#include <cmath>

#include "toolkit/Peers.h"
#include "toolkit/Property.h"

namespace tk {

// ---- Image ----

Image::Image(Form& form, Frame* container, std::string name, Rect bounds)
    : PeeredControl(form, container, std::move(name), bounds) {}

Image::~Image() = default;

void Image::SetPicture(const Picture& p) { StoreAndPush(picture_, p, peer_, &ImagePeer::SetPicture); }

void Image::PushState() { peer_->SetPicture(picture_); }

// ---- Line ----

namespace {

Rect BoxAround(Twips x1, Twips y1, Twips x2, Twips y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
}

}  // namespace

Line::Line(Form& form, Frame* container, std::string name, Twips x1, Twips y1, Twips x2, Twips y2, Color color)
    : PeeredControl(form, container, std::move(name), BoxAround(x1, y1, x2, y2)), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
    SetForeColor(color);
    SetTabStop(false);
}

Line::~Line() = default;

void Line::PushState() { peer_->SetEnds(x1_, y1_, x2_, y2_); }

}  // namespace tk
