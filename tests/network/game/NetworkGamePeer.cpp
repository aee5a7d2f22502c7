// The other side of the network game's two-process tests: one network game
// runs per process, so a test that hosts starts this program as its client
// and a test that joins starts it as its host. It talks to 127.0.0.1 only
// and ends by itself when its lifetime is over.
//
//   network_game_peer host <name> <password> <maxPlayers> <refuse 0|1>
//                          <broadcastPort> <stopAfterJoin 0|1> <lifetimeMs>
//     prints "hosting <port>" once the session is open, then one line per
//     message ("arrived <id>", "departed <id>", "stopped").
//   network_game_peer client <hostPort> <password> <name> <broadcastPort> <lifetimeMs>
//     prints "joined <id>" or "refused <code>", then "lost" if the session
//     ends.

#include "core/Core_Time.h"
#include "framework/Orvane_NetMessage.h"
#include "network/Network_Session.h"
#include "network/Network_Settings.h"
#include "network/game/Orvane_NetworkGame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace NetworkGamePeer {

bool refuseJoins = false;
bool remoteArrived = false;

bool Callback(Orvane::NetMessage* message) {
    switch (message->GetKind()) {
    case Orvane::AcceptPlayer:
        return !refuseJoins;
    case Orvane::PlayerArrived:
    case Orvane::PlayerDeparted: {
        auto* player = static_cast<Orvane::NetPlayerMessage*>(message)->GetPlayer();
        if (message->GetKind() == Orvane::PlayerArrived && !player->IsLocal())
            remoteArrived = true;
        std::printf("%s %u\n", message->GetKind() == Orvane::PlayerArrived ? "arrived" : "departed",
                    player->GetID());
        break;
    }
    case Orvane::SessionLost:
        std::printf("lost\n");
        break;
    default:
        break;
    }
    std::fflush(stdout);
    return true;
}

// Frames of 1/60 s until the deadline or until done says so.
template <typename Done>
void Run(Orvane::NetworkGame& net, double lifetimeMs, Done done) {
    const double end = Core::GetTime() + lifetimeMs;
    while (Core::GetTime() < end && net.IsRunning() && !done()) {
        net.UpdatePlayerInput(1.0f / 60.0f);
        net.Update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int Host(char** argv) {
    refuseJoins = std::atoi(argv[5]) != 0;
    const auto broadcastPort = static_cast<std::uint16_t>(std::atoi(argv[6]));
    const bool stopAfterJoin = std::atoi(argv[7]) != 0;
    const double lifetime = std::atof(argv[8]);
    Orvane::NetworkGame net;
    net.SetNetworkID("cadrith-test");
    if (!net.Start(true, &Callback, argv[2], argv[3], 5, 3, 60, broadcastPort, 0)) {
        std::printf("failed\n");
        return 1;
    }
    // Waits for a peer (a reply, a client that reads late) as long as the
    // peer lives: on a busy machine the other side may be kept waiting.
    net.GetSession()->SetBlockingTimeout(static_cast<int>(lifetime));
    if (!net.HostSession("host", static_cast<std::uint32_t>(std::atoi(argv[4])), 1, 0.05f)) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("hosting %u\n", net.GetHostAddress().GetPort());
    std::fflush(stdout);
    Run(net, lifetime, [&] { return stopAfterJoin && remoteArrived; });
    if (stopAfterJoin && remoteArrived) {
        // A few frames more, so that the client has its player list.
        Run(net, 200.0, [] { return false; });
        net.Stop();
        std::printf("stopped\n");
    }
    std::fflush(stdout);
    return 0;
}

int Client(char** argv) {
    const auto hostPort = std::atoi(argv[2]);
    const auto broadcastPort = static_cast<std::uint16_t>(std::atoi(argv[5]));
    const double lifetime = std::atof(argv[6]);
    Orvane::NetworkGame net;
    if (!net.Start(false, &Callback, "", "", 5, 3, 60, broadcastPort, 0)) {
        std::printf("failed\n");
        return 1;
    }
    net.GetSession()->SetBlockingTimeout(static_cast<int>(lifetime));
    if (!net.JoinSession(argv[4], Network::Address("127.0.0.1", hostPort), argv[3])) {
        std::printf("refused\n");
        return 0;
    }
    std::printf("joined %u\n", net.GetLocalPlayer()->GetID());
    std::fflush(stdout);
    Run(net, lifetime, [&] { return !net.IsNetworkGame(); });
    return 0;
}

} // namespace NetworkGamePeer

int main(int argc, char** argv) {
    Network::Settings::SetLocalHost("127.0.0.1");
    Network::Settings::SetBroadcastAddress("127.255.255.255");
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "host" && argc == 9)
        return NetworkGamePeer::Host(argv);
    if (mode == "client" && argc == 7)
        return NetworkGamePeer::Client(argv);
    std::fprintf(stderr, "usage: see the top of NetworkGamePeer.cpp\n");
    return 2;
}
