#pragma once
#include <memory>

#include "toolkit/Control.h"

namespace tk {

// What every control kind does with its peer, written once: attaching makes
// the peer through the factory and pushes the base state, then the kind's
// own (PushState); detaching drops it. `Self` is the control kind, `PeerT`
// its peer interface, `Base` the class it extends.
namespace detail {
// Names T through a template argument, so that a use of T's members waits
// for the control kind, where the factory is complete.
template <class T, class>
struct Deferred {
    using type = T;
};
}  // namespace detail

template <class Self, class PeerT, class Base = Control>
class PeeredControl : public Base {
public:
    using Base::Base;

    void AttachPeer(PeerFactory& factory, ContainerPeer& parent) final {
        typename detail::Deferred<PeerFactory, Self>::type& maker = factory;
        peer_ = maker.CreatePeer(static_cast<Self&>(*this), parent);
        if (!peer_) return;
        this->PushBaseState();
        PushState();
    }
    void DetachPeer() final { peer_.reset(); }
    ControlPeer* BasePeer() const final { return peer_.get(); }
    PeerT* Peer() const { return peer_.get(); }

protected:
    // Pushes the state that is the kind's own; runs with a peer.
    virtual void PushState() = 0;

    std::unique_ptr<PeerT> peer_;
};

}  // namespace tk
