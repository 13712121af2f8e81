#pragma once
#include <memory>

#include "toolkit/PeeredControl.h"

namespace tk {

class ImagePeer;
class LinePeer;

class Image : public PeeredControl<Image, ImagePeer> {
public:
    Image(Form& form, Frame* container, std::string name, Rect bounds);
    ~Image() override;

    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p);

private:
    void PushState() override;
    Picture picture_;
};

// A straight line from (X1, Y1) to (X2, Y2) inside its container, drawn in
// its fore colour. Its bounds are the box around the two ends.
class Line : public PeeredControl<Line, LinePeer> {
public:
    Line(Form& form, Frame* container, std::string name, Twips x1, Twips y1, Twips x2, Twips y2, Color color);
    ~Line() override;

    Twips X1() const { return x1_; }
    Twips Y1() const { return y1_; }
    Twips X2() const { return x2_; }
    Twips Y2() const { return y2_; }

private:
    void PushState() override;
    Twips x1_, y1_, x2_, y2_;
};

}  // namespace tk
