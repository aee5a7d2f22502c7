#pragma once

// Network::Zel_Network_Manager: the entry object of the network engine. It
// makes sessions (Network::Zel_Session), starts them, keeps them in creation
// order and destroys them. The network game API owns exactly one. ("Zel_" is
// the engine's own prefix for its network classes, spelled so on purpose.)
//
// This header is the engine's front door: it brings in the session, its
// sockets and events, addresses and the message header.
//
// Threads: the manager is used from the thread that owns the network game
// API (the main thread); each session runs threads of its own.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"
#include "network/Network_MessageHeader.h"
#include "network/Network_Session.h"
#include "network/Network_SessionEvent.h"
#include "network/Network_Settings.h"

#include <cstdint>

namespace Network {

class Zel_Network_Manager : public Core::Object {
public:
    Zel_Network_Manager();
    // DestroyAllSessions.
    ~Zel_Network_Manager() override;

    // Marks the manager started (POSIX sockets need no start-up call; a
    // broken pipe never raises SIGPIPE because every send asks not to).
    // False when it was started before.
    bool Initialize();
    bool IsStarted() const { return started; }

    // A new session, started with the nine arguments (Zel_Session::Start) and
    // listed; null when it does not start (it is deleted again).
    Zel_Session* CreateSession(const Core::String& name, const Core::String& password,
                               bool passwordProtected, EventHandler handler, int threadPriority,
                               bool threadedDispatch, std::uint32_t maxDispatchThreads,
                               std::uint32_t dispatchIdleMs, std::uint32_t selectTimeoutMs);
    // Stops and deletes a listed session. False for null, for a session this
    // manager does not list, and when Stop fails (it stays listed).
    bool DestroySession(Zel_Session* session);
    // Stops and deletes every session, in creation order.
    void DestroyAllSessions();

    const Core::List<Zel_Session*>& GetSessions() const { return sessions; }

private:
    bool started = false;
    Core::List<Zel_Session*> sessions;
};

} // namespace Network
