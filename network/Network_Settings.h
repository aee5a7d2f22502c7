#pragma once

// Network::Settings: the two process-wide settings of the network engine.
// Both are empty by default, which keeps the behaviour meant for a real
// local network; set them before a session starts (they are read by the
// thread that starts sessions and broadcasts, without a lock).
//
// - Local host: the address a session takes as its own. Empty: the host
//   name's first IPv4 address (127.0.1.1 on a stock Debian machine, whatever
//   the container says elsewhere). Tests pin it to "127.0.0.1".
// - Broadcast address: where the session announcements go. Empty: the
//   local address widened by the broadcast scope (a.b.c.255 and so on, or
//   255.255.255.255). Tests set "127.255.255.255", which reaches every
//   socket bound to 0.0.0.0 on the announcement port of this machine and
//   nothing beyond it.

#include "core/Core_String.h"

#include <string_view>

namespace Network::Settings {

void SetLocalHost(std::string_view host);
const Core::String& GetLocalHost();

void SetBroadcastAddress(std::string_view address);
const Core::String& GetBroadcastAddress();

} // namespace Network::Settings
