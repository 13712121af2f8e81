#pragma once

namespace tk {

// The setter rule for a property without an event: nothing happens when the
// value is already held; otherwise it is stored and pushed to the peer.
template <class T, class PeerPtr, class Peer, class Arg>
void StoreAndPush(T& field, const T& value, const PeerPtr& peer, void (Peer::*push)(Arg)) {
    if (field == value) return;
    field = value;
    if (peer) ((*peer).*push)(field);
}

}  // namespace tk
