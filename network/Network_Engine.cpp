/*
 * Owns the network sessions and ties their listing to their life: a session enters the list only
 * after Start succeeds, and leaves it when it is stopped and deleted. Callers hold plain pointers,
 * which become invalid once DestroySession, DestroyAllSessions or the destructor has deleted the
 * session.
 */
#include "network/Network_Engine.h"

#include <algorithm>

namespace Network {

Zel_Network_Manager::Zel_Network_Manager() = default;

Zel_Network_Manager::~Zel_Network_Manager() {
    DestroyAllSessions();
}

bool Zel_Network_Manager::Initialize() {
    if (started)
        return false;
    started = true;
    return true;
}

Zel_Session* Zel_Network_Manager::CreateSession(const Core::String& name,
                                                const Core::String& password,
                                                bool passwordProtected, EventHandler handler,
                                                int threadPriority, bool threadedDispatch,
                                                std::uint32_t maxDispatchThreads,
                                                std::uint32_t dispatchIdleMs,
                                                std::uint32_t selectTimeoutMs) {
    auto* session = new ("Network_Engine", __LINE__) Zel_Session();
    if (!session->Start(name, password, passwordProtected, handler, threadPriority,
                        threadedDispatch, maxDispatchThreads, dispatchIdleMs, selectTimeoutMs)) {
        delete session;
        return nullptr;
    }
    sessions.push_back(session);
    return session;
}

bool Zel_Network_Manager::DestroySession(Zel_Session* session) {
    if (session == nullptr)
        return false;
    auto found = std::find(sessions.begin(), sessions.end(), session);
    // Stop is called only after the pointer is found in the list; until then it is compared, not
    // dereferenced.
    if (found == sessions.end() || !session->Stop())
        return false;
    sessions.erase(found);
    delete session;
    return true;
}

void Zel_Network_Manager::DestroyAllSessions() {
    for (Zel_Session* session : sessions) {
        // The result of Stop is not consulted here, unlike in DestroySession: each session is
        // deleted either way.
        session->Stop();
        delete session;
    }
    sessions.clear();
}

} // namespace Network
