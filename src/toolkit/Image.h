#pragma once
#include <memory>

#include "toolkit/Control.h"

namespace tk {

class ImagePeer;
class LinePeer;

class Image : public Control {
public:
    Image(Form& form, Frame* container, std::string name, Rect bounds);
    ~Image() override;

    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p);

    void AttachPeer(PeerFactory& factory, ContainerPeer& parent) override;
    void DetachPeer() override;
    ControlPeer* BasePeer() const override;
    ImagePeer* Peer() const { return peer_.get(); }

private:
    Picture picture_;
    std::unique_ptr<ImagePeer> peer_;
};

// A straight line from (X1, Y1) to (X2, Y2) inside its container, drawn in
// its fore colour. Its bounds are the box around the two ends.
class Line : public Control {
public:
    Line(Form& form, Frame* container, std::string name, Twips x1, Twips y1, Twips x2, Twips y2, Color color);
    ~Line() override;

    Twips X1() const { return x1_; }
    Twips Y1() const { return y1_; }
    Twips X2() const { return x2_; }
    Twips Y2() const { return y2_; }

    void AttachPeer(PeerFactory& factory, ContainerPeer& parent) override;
    void DetachPeer() override;
    ControlPeer* BasePeer() const override;
    LinePeer* Peer() const { return peer_.get(); }

private:
    Twips x1_, y1_, x2_, y2_;
    std::unique_ptr<LinePeer> peer_;
};

}  // namespace tk
