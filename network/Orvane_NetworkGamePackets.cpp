// The packets of a session's running play, by side: groups, networked
// objects, texts and data (with the host's relays), input, level names and
// world states. The session-level packets (joins, announcements, pings,
// player records) are handled in Orvane_NetworkGameHandlers.cpp.

#include "network/Orvane_NetworkGame.h"

namespace Orvane {

void NetworkGame::HandleHostPacket(Network::SessionEvent&) {}

void NetworkGame::HandleClientPacket(Network::SessionEvent&) {}

} // namespace Orvane
