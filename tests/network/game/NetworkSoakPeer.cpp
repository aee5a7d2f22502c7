// One side of the network game's soak test: a whole game (recording
// renderer, a level of the standard shape) with the real network game, as
// the host or as a client. Three of these run at once on 127.0.0.1: a host
// and two clients. Every side ends by itself when its lifetime is over.
//
//   network_soak_peer host <broadcastPort> <texts> <lifetimeMs>
//     prints "hosting <port>"; waits for two clients, then for a while adds,
//     moves and removes networked crates in "layer1" and sends texts to all
//     players; then places every crate at x = 10 * serial, waits until each
//     client's <texts> texts arrived, sends "end" and prints what it
//     received and what it holds.
//   network_soak_peer client <hostPort> <broadcastPort> <name> <texts> <lifetimeMs>
//     prints "joined <id>"; asks for the world state, sends <texts> texts to
//     all players and its keys and mouse every frame; after "end" prints
//     what it received and what it holds, and leaves.
//
// Reports: "texts <sender> <count> <inorder 0|1>" per sender heard, "objects
// <owner:serial,...>" (sorted), "layer <crates filed in layer1>", and for a
// client "positions <ok|bad>"; for the host "keys <player> <frames>" and,
// once both clients left, "members <count>"; then "done".

#include "support/TestLevelFactory.h"

#include "core/Core_Time.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetMessage.h"
#include "framework/Orvane_NetObjectID.h"
#include "input/Input_KeyState.h"
#include "input/Input_Mouse.h"
#include "network/Network_Session.h"
#include "network/Network_Settings.h"
#include "network/game/Orvane_NetProtocol.h"
#include "network/game/Orvane_NetworkGame.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace NetworkSoakPeer {

using Orvane::GameObject;
using Orvane::NetPacketType;
using Orvane::NetworkGame;

constexpr float FrameTime = 1.0f / 60.0f;

struct Heard {
    int count = 0;
    int next = 0; // the number the next text should carry
    bool inOrder = true;
};
std::map<std::uint32_t, Heard> texts;
int departures = 0;
bool ended = false;

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Texts are "<number>" or "end".
bool Callback(Orvane::NetMessage* message) {
    switch (message->GetKind()) {
    case Orvane::TextReceived: {
        auto* text = static_cast<Orvane::NetTextMessage*>(message);
        if (text->GetText() == "end") {
            ended = true;
            break;
        }
        const std::uint32_t sender = text->GetSender() != nullptr ? text->GetSender()->GetID() : 0;
        Heard& heard = texts[sender];
        if (std::atoi(text->GetText().c_str()) != heard.next)
            heard.inOrder = false;
        ++heard.next;
        ++heard.count;
        break;
    }
    case Orvane::PlayerDeparted:
        if (!static_cast<Orvane::NetPlayerMessage*>(message)->GetPlayer()->IsLocal())
            ++departures;
        break;
    default:
        break;
    }
    return true;
}

Core::Ref<Renderer::IRenderer> MakeRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

Core::Ref<Orvane::Game> MakeGame() {
    auto* factory = new OrvaneTest::TestLevelFactory();
    factory->AddStandardLevel("arena");
    Engine::ApplicationSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.fullScreen = false;
    Core::Ref<Orvane::Game> game = new Orvane::Game(factory, settings, 0, &MakeRenderer);
    game->Update();
    return game;
}

Orvane::Layer* Layer1(Orvane::Game& game) {
    return game.GetCurrentLevel()->FindLayer("layer1");
}

// Registers the crate template, as a level's script would.
void RegisterCrate(NetworkGame& net) {
    Core::Ref<GameObject> crate(new GameObject());
    crate->SetName("crate");
    net.AddNetworkGameObject(crate.Get(), "crate");
}

void ReportTexts() {
    for (const auto& [sender, heard] : texts)
        Print("texts " + std::to_string(sender) + " " + std::to_string(heard.count) + " " +
              (heard.inOrder ? "1" : "0"));
}

void ReportObjects(Orvane::Game& game, NetworkGame& net) {
    std::vector<std::string> names;
    for (const auto& object : net.GetNetObjects()) {
        const auto& id = object->GetNetObjectId();
        names.push_back(std::to_string(id->GetOwnerID()) + ":" + std::to_string(id->GetSerial()));
    }
    std::sort(names.begin(), names.end());
    std::string line = "objects";
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i == 0 ? " " : ",") + names[i];
    Print(line);
    Core::Vector<GameObject*> filed;
    Layer1(game)->GetGameObjects("crate", filed);
    Print("layer " + std::to_string(filed.size()));
}

void Frames(Orvane::Game& game, int count) {
    for (int i = 0; i < count; ++i)
        game.Update(FrameTime);
}

int Host(int broadcastPort, int clientTexts, double lifetimeMs) {
    const double end = Core::GetTime() + lifetimeMs;
    Core::Ref<Orvane::Game> game = MakeGame();
    auto* net = dynamic_cast<NetworkGame*>(game->GetNetworkEngine());
    if (net == nullptr || !net->Start(true, &Callback, "soak", "", 5, 3, 60,
                                      static_cast<std::uint16_t>(broadcastPort), 0)) {
        Print("failed");
        return 1;
    }
    // Waits for a peer (a reply, a client that reads late) as long as the
    // peer lives: on a busy machine the other side may be kept waiting.
    net->GetSession()->SetBlockingTimeout(static_cast<int>(lifetimeMs));
    if (!net->HostSession("host", 4, 1, 0.25f)) {
        Print("failed");
        return 1;
    }
    RegisterCrate(*net);
    Print("hosting " + std::to_string(net->GetHostAddress().GetPort()));
    while (net->GetAllPlayers()->GetSize() < 3 && Core::GetTime() < end)
        Frames(*game, 1);
    if (net->GetAllPlayers()->GetSize() < 3) {
        Print("failed");
        return 1;
    }

    std::vector<Core::Ref<GameObject>> crates;
    std::map<std::uint32_t, int> keyFrames;
    int sent = 0;
    for (int frame = 0; frame < 240 && Core::GetTime() < end; ++frame) {
        if (frame % 6 == 0 && crates.size() < 12) {
            if (GameObject* crate = Layer1(*game)->AddNetworkGameObject("crate", nullptr))
                crates.emplace_back(crate);
        }
        if (frame % 20 == 19 && !crates.empty()) {
            Layer1(*game)->RemoveGameObject(crates.front().Get());
            crates.erase(crates.begin());
        }
        for (const auto& crate : crates)
            crate->SetPosition(crate->GetPosition().x + 1.0f, static_cast<float>(frame));
        if (frame % 10 == 0)
            net->SendTextMessage(true, std::to_string(sent++).c_str(), false);
        Frames(*game, 1);
        for (const auto& player : net->GetPlayers())
            if (!player->IsLocal() && player->GetKeyboard() != nullptr &&
                player->GetKeyboard()->AnyKey())
                ++keyFrames[player->GetID()];
    }
    // The last places, then a few ticks so that every client has them,
    // and the clients' texts.
    for (const auto& crate : crates)
        crate->SetPosition(10.0f * static_cast<float>(crate->GetNetObjectId()->GetSerial()), 0.0f);
    Frames(*game, 20);
    const auto allTexts = [&] {
        int complete = 0;
        for (const auto& [sender, heard] : texts)
            complete += heard.count >= clientTexts ? 1 : 0;
        return complete >= 2;
    };
    while (!allTexts() && Core::GetTime() < end)
        Frames(*game, 1);
    Print("sent " + std::to_string(sent));
    ReportObjects(*game, *net);
    net->SendTextMessage(true, "end", false);
    // The clients report after 30 frames and leave; ticks go on meanwhile.
    while (departures < 2 && Core::GetTime() < end)
        Frames(*game, 1);
    Frames(*game, 5);
    ReportTexts();
    for (const auto& [player, frames] : keyFrames)
        Print("keys " + std::to_string(player) + " " + std::to_string(frames));
    Print("members " + std::to_string(net->GetAllPlayers()->GetSize()));
    net->Stop();
    Print("done");
    return 0;
}

int Client(int hostPort, int broadcastPort, const char* name, int count, double lifetimeMs) {
    const double end = Core::GetTime() + lifetimeMs;
    Core::Ref<Orvane::Game> game = MakeGame();
    auto* net = dynamic_cast<NetworkGame*>(game->GetNetworkEngine());
    if (net == nullptr || !net->Start(false, &Callback, "", "", 5, 3, 60,
                                      static_cast<std::uint16_t>(broadcastPort), 0)) {
        Print("failed");
        return 1;
    }
    net->GetSession()->SetBlockingTimeout(static_cast<int>(lifetimeMs));
    RegisterCrate(*net);
    if (!net->JoinSession(name, Network::Address("127.0.0.1", hostPort), "")) {
        Print("refused");
        return 1;
    }
    const std::uint32_t id = net->GetLocalPlayer()->GetID();
    Print("joined " + std::to_string(id));
    // As the game does after its level started.
    net->SendToGroup(Orvane::ToWire(NetPacketType::WorldStateRequest), &id, sizeof id, nullptr, true);

    Input::KeyChange key;
    key.state.isPressed = 1;
    key.virtualKey = 65;
    Input::MouseStateBlock mouse;
    mouse.x = 10;
    int sent = 0;
    int frame = 0;
    while (!ended && net->IsNetworkGame() && Core::GetTime() < end) {
        // Texts start once every player is here, so that each reaches
        // every other player.
        if (sent < count && frame % 4 == 0 && net->GetAllPlayers()->GetSize() >= 3)
            net->SendTextMessage(true, std::to_string(sent++).c_str(), false);
        Orvane::NetProtocol::PacketWriter input;
        input.U32(id);
        input.Bytes(&key, sizeof key);
        net->SendToGroup(Orvane::ToWire(NetPacketType::KeyboardInput), input.Data(), input.Size(),
                         nullptr, false);
        input.Clear();
        input.U32(id);
        input.Bytes(&mouse, sizeof mouse);
        net->SendToGroup(Orvane::ToWire(NetPacketType::MouseInput), input.Data(), input.Size(),
                         nullptr, false);
        Frames(*game, 1);
        ++frame;
    }
    Print("sent " + std::to_string(sent));
    if (!ended) {
        Print("failed");
        return 1;
    }
    Frames(*game, 30);
    ReportTexts();
    ReportObjects(*game, *net);
    bool placed = true;
    for (const auto& object : net->GetNetObjects()) {
        const float expected = 10.0f * static_cast<float>(object->GetNetObjectId()->GetSerial());
        if (std::fabs(object->GetNetworkTargetPosition().x - expected) > 0.01f)
            placed = false;
    }
    Print(std::string("positions ") + (placed ? "ok" : "bad"));
    net->Stop();
    Print("done");
    return 0;
}

} // namespace NetworkSoakPeer

int main(int argc, char** argv) {
    Network::Settings::SetLocalHost("127.0.0.1");
    Network::Settings::SetBroadcastAddress("127.255.255.255");
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "host" && argc == 5)
        return NetworkSoakPeer::Host(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
    if (mode == "client" && argc == 7)
        return NetworkSoakPeer::Client(std::atoi(argv[2]), std::atoi(argv[3]), argv[4],
                                       std::atoi(argv[5]), std::atof(argv[6]));
    std::fprintf(stderr, "usage: see the top of NetworkSoakPeer.cpp\n");
    return 2;
}
