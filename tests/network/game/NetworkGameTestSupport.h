#pragma once

// What the network game's in-process tests share: a game on the recording
// renderer with two named levels whose network game is the real one, the
// messages its callback received, payload builders, and events handed to a
// packet handler as the session would hand them.

#include "framework/GameTestSupport.h"
#include "network/NetworkTestSupport.h"

#include "framework/Orvane_NetMessage.h"
#include "network/game/Orvane_NetworkGame.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace NetworkGameTest {

// Little-endian u32 values, then raw bytes.
inline std::string Payload(std::initializer_list<std::uint32_t> values, const std::string& tail = {}) {
    std::string out;
    for (std::uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    return out + tail;
}

inline std::string Terminated(const std::string& text) {
    return text + std::string(1, '\0');
}

struct Heard {
    std::int32_t kind = -1;
    std::string text;
    std::uint32_t sender = 0;
    std::uint32_t value = 0;
    std::uint32_t size = 0;
};

// The messages the network game gave its callback (main thread only).
inline std::vector<Heard>& Messages() {
    static std::vector<Heard> messages;
    return messages;
}

inline bool RecordMessage(Orvane::NetMessage* message) {
    Heard heard;
    heard.kind = message->GetKind();
    if (auto* text = dynamic_cast<Orvane::NetTextMessage*>(message)) {
        heard.text = text->GetText();
        heard.sender = text->GetSender() != nullptr ? text->GetSender()->GetID() : 0;
    } else if (auto* data = dynamic_cast<Orvane::NetDataMessage*>(message)) {
        heard.value = data->value;
        heard.size = data->size;
        heard.sender = data->sender != nullptr ? data->sender->GetID() : 0;
    }
    Messages().push_back(heard);
    return true;
}

inline std::size_t CountOf(std::int32_t kind) {
    std::size_t count = 0;
    for (const Heard& heard : Messages())
        count += heard.kind == kind ? 1 : 0;
    return count;
}

// A packet one side takes, as the project's writers make it. payload builds
// it, first putting in place what the packet acts on.
struct PacketSample {
    const char* name;
    Orvane::NetPacketType type;
    int key; // the socket key it arrives on
    std::function<std::string()> payload;
    // From an address that names no member (a join request).
    bool fromStranger = false;
    // False where the side only answers with a send, which a test in one
    // process does not see.
    bool seen = true;
};

// A game with the levels "arena" and "second" (the standard shape: a HUD
// layer, "layer1", "layer2"), its first level running.
class NetworkGameFixture : public ::testing::Test {
protected:
    NetworkGameFixture() {
        NetworkTest::PinLoopback();
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Orvane::GameObject::nextObjectId = 0;
        Messages().clear();
        auto* factory = new OrvaneTest::TestLevelFactory();
        factory->AddStandardLevel("arena");
        factory->AddStandardLevel("second");
        game = new GameTest::TestGame(factory);
        game->Update();
        net = dynamic_cast<Orvane::NetworkGame*>(game->GetNetworkEngine());
    }
    ~NetworkGameFixture() override {
        if (net != nullptr)
            net->Stop();
        game.Reset();
    }

    // One received message as the session hands it to a handler.
    static bool Deliver(Network::EventHandler handler, int key, const Network::Address& from,
                        Orvane::NetPacketType type, const std::string& payload,
                        std::int32_t payloadSize) {
        std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
        Network::SessionEvent event;
        event.kind = Network::MessageReceived;
        event.key = key;
        event.address = from;
        event.type = Orvane::ToWire(type);
        event.payload = bytes.empty() ? nullptr : bytes.data();
        event.payloadSize = payloadSize;
        return handler(&event);
    }

    // Every packet type that one side takes has a sample here, and no other
    // type has; each sample, without its last byte (which cuts its last
    // field) or empty, leaves what view() shows as it was, and whole changes
    // it. The samples arrive in their order, from peer.
    template <typename View>
    static void ExpectEachTakenWholeAndNotCutShort(bool host,
                                                   const std::vector<PacketSample>& samples,
                                                   const Network::Address& peer, View view) {
        for (std::int32_t type = 0; type < Orvane::ToWire(Orvane::NetPacketType::Count); ++type) {
            const bool sampled =
                std::any_of(samples.begin(), samples.end(), [type](const PacketSample& sample) {
                    return Orvane::ToWire(sample.type) == type;
                });
            EXPECT_EQ(sampled,
                      Orvane::NetworkGame::Accepts(static_cast<Orvane::NetPacketType>(type), host))
                << "packet type " << type;
        }
        const Network::EventHandler handler = host ? &Orvane::NetworkGame::HostPacketHandler
                                                   : &Orvane::NetworkGame::ClientPacketHandler;
        for (const PacketSample& sample : samples) {
            const std::string payload = sample.payload();
            ASSERT_FALSE(payload.empty()) << sample.name;
            const Network::Address from = sample.fromStranger ? NetworkTest::Loopback(41999) : peer;
            for (const std::size_t size : {payload.size() - 1, std::size_t{0}}) {
                const auto before = view();
                Deliver(handler, sample.key, from, sample.type, payload.substr(0, size),
                        static_cast<std::int32_t>(size));
                EXPECT_TRUE(view() == before) << sample.name << " cut to " << size << " bytes";
            }
            const auto before = view();
            Deliver(handler, sample.key, from, sample.type, payload,
                    static_cast<std::int32_t>(payload.size()));
            if (sample.seen) {
                EXPECT_FALSE(view() == before) << sample.name << " whole";
            }
        }
    }

    Core::Ref<GameTest::TestGame> game;
    Orvane::NetworkGame* net = nullptr;
};

} // namespace NetworkGameTest
