/*
 * Turns the messages of the network object into calls on the Game instance's hooks, and passes
 * session requests the other way. NetworkStart and HostNetworkGame hand NetworkMessage to the
 * network as its callback, and that callback finds the game through GetInstance. The id set by
 * NetworkStart is what RefreshOnlineSessions compares sessions against.
 */
#include "framework/Orvane_Game.h"

// The network side of Orvane::Game: the messages of the network game
// object turned into the game's hooks, and the session requests.

namespace Orvane {

bool Game::OnJoinRequest(ZelPlayer*) {
    return true;
}

void Game::RefreshOnlineSessions() {
    // Rebuilt from nothing on each call, so a session the network no longer reports drops out.
    onlineSessions.clear();
    for (const ZelBroadcast& session : network->GetSessions())
        if (session.GetNetworkID() == network->GetNetworkID())
            onlineSessions.push_back(session);
}

bool Game::InNetworkGame() const {
    // Also answers false while there is no network object.
    return network && network->IsNetworkGame();
}

// --- Network

bool Game::NetworkMessage(NetMessage* message) {
    Game* game = GetInstance();
    if (game == nullptr || message == nullptr)
        return false;
    switch (message->GetKind()) {
    case SessionHosted:
        game->OnSessionHosted();
        break;
    case SessionJoined:
        game->OnSessionJoined();
        break;
    // The one case whose hook decides the return value; the others end in the true below. A
    // message of another type reaches the hook as a null player.
    case AcceptPlayer: {
        const auto* request = dynamic_cast<const NetPlayerMessage*>(message);
        return game->OnJoinRequest(request != nullptr ? request->GetPlayer() : nullptr);
    }
    case JoinResult: {
        const auto* reply = dynamic_cast<const NetDataMessage*>(message);
        // A code of -2 reaches the hook as -2, while 7 arrives as 0, and so does a message of
        // another type.
        const std::int32_t code = reply != nullptr ? reply->GetCode() : 0;
        // A new player's id is no news to the game: it sees 0.
        game->OnJoinReply(code <= 0 ? code : 0);
        break;
    }
    case PlayerArrived:
    case PlayerDeparted: {
        const auto* player = dynamic_cast<const NetPlayerMessage*>(message);
        ZelPlayer* who = player != nullptr ? player->GetPlayer() : nullptr;
        if (message->GetKind() == PlayerArrived)
            game->OnPlayerJoined(who);
        else
            game->OnPlayerLeft(who);
        break;
    }
    case TextReceived:
        if (const auto* text = dynamic_cast<const NetTextMessage*>(message))
            game->OnTextMessage(text->GetSender(), text->GetText());
        break;
    case DataReceived:
        if (const auto* data = dynamic_cast<const NetDataMessage*>(message))
            game->OnDataMessage(data->sender, data->value, data->size, data->data);
        break;
    // A client drops its network objects before the hook runs and listens for sessions again after
    // it.
    case SessionLost: {
        ZelNet* net = game->GetNetworkEngine();
        const bool client = net != nullptr && !net->IsServer();
        if (client)
            net->RemoveAllNetObjects();
        game->OnSessionLost();
        if (client)
            net->ListenForSessions();
        break;
    }
    default:
        break;
    }
    return true;
}

bool Game::NetworkStart(const Core::String& networkId) {
    network->Stop();
    if (!network->Start(false, &Game::NetworkMessage, Core::String(), Core::String(), 5, 3, 60,
                        3000, 0))
        return false;
    network->SetNetworkID(networkId);
    return true;
}

bool Game::NetworkShutdown() {
    return network->Stop();
}

bool Game::HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                           const Core::String& password, std::int32_t maxPlayers) {
    // Unlike in NetworkStart, a stop that fails ends the attempt, and hosting is tried only after
    // a successful start.
    if (!network->Stop())
        return false;
    if (!network->Start(true, &Game::NetworkMessage, sessionName, password, 5, 3, 60, 3000, 0))
        return false;
    return network->HostSession(playerName, maxPlayers, 1, 0.25f);
}

bool Game::JoinNetworkGame(const Core::String& playerName, const ZelBroadcast& session,
                           const Core::String& password) {
    // Joins over the network as it stands: nothing is stopped or started here.
    return network->JoinSession(playerName, session.GetAddress(), password);
}


} // namespace Orvane
