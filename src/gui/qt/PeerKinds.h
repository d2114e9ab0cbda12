#pragma once
// The widget of each control kind: the standard controls map to their Qt
// counterparts; the program's own controls are containers of standard ones
// and get theirs through their parts; any other windowed control is a plain
// container and any other graphic control a plain frame.

#include <memory>

#include "gui/qt/Peer.h"

namespace qvn::qt {

std::unique_ptr<TQtPeer> MakePeer(TQtBackend& backend, TControl& control);

}  // namespace qvn::qt
