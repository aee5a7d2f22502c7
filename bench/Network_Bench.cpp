// The network engine on loopback: the round trip of a 64-byte reliable
// message (stream) and of an unreliable ping (datagram), each sent by one
// polled session and echoed by another from its handler, as the network
// game API does it; and the processor time a running session costs while
// nothing happens (the game's 1 ms poll time-out), as a share of one core.
//
// Everything stays on 127.0.0.1.

#include "network/Network_Engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

using Network::Address;
using Network::SessionEvent;
using Network::Zel_Session;

struct Endpoint {
    Zel_Session session;
    int key = 0;
    bool echo = false;
    std::atomic<int> received{0};
    std::atomic<int> connected{0};
};

bool Handle(SessionEvent* event) {
    auto* endpoint = static_cast<Endpoint*>(event->session->GetUserData());
    if (event->kind == Network::ConnectionAccepted || event->kind == Network::Connected)
        endpoint->connected.fetch_add(1);
    if (event->kind == Network::MessageReceived) {
        endpoint->received.fetch_add(1);
        if (endpoint->echo)
            event->session->Send(event->key, event->type, event->payload, event->payloadSize,
                                 event->address, nullptr);
    }
    return true;
}

bool Start(Endpoint& endpoint) {
    endpoint.session.SetUserData(&endpoint);
    return endpoint.session.Start("bench", "", false, &Handle, 0, false, 0, 0, 1);
}

// Pumps both sessions until the endpoint has received count messages.
void PumpUntil(Endpoint& a, Endpoint& b, std::atomic<int>& counter, int count) {
    int processed = 0;
    int remaining = 0;
    while (counter.load() < count) {
        a.session.ProcessEvents(0, 0, processed, remaining);
        b.session.ProcessEvents(0, 0, processed, remaining);
    }
}

// A client that sends and a host that echoes, both started on loopback.
struct EchoPair {
    Endpoint host;
    Endpoint client;

    // False, with the benchmark told to skip, when a session did not start.
    bool Start(benchmark::State& state) {
        Network::Settings::SetLocalHost("127.0.0.1");
        host.echo = true;
        if (::Start(host) && ::Start(client))
            return true;
        state.SkipWithError("sessions did not start");
        return false;
    }

    // Each iteration sends payload from the client's socket key to to and
    // waits for the echo; then both sessions stop.
    void TimeRoundTrips(benchmark::State& state, int key, int type, const void* payload, int size,
                        const Address& to) {
        for (auto _ : state) {
            const int before = client.received.load();
            client.session.Send(key, type, payload, size, to, nullptr);
            PumpUntil(host, client, client.received, before + 1);
        }
        client.session.Stop();
        host.session.Stop();
    }
};

void BM_StreamRoundTrip64Bytes(benchmark::State& state) {
    EchoPair pair;
    if (!pair.Start(state))
        return;
    Address hostAddress;
    pair.host.session.Listen(Address("127.0.0.1", 0), 4);
    pair.host.session.GetLocalAddress(2, hostAddress);
    pair.client.session.CreateSocket(3, Network::Sockets::StreamType, Address("127.0.0.1", 0),
                                     Network::WorkerReads,
                                     Network::OptionNonBlocking | Network::OptionNoDelay);
    pair.client.session.Connect(3, hostAddress);
    PumpUntil(pair.host, pair.client, pair.client.connected, 1);
    PumpUntil(pair.host, pair.client, pair.host.connected, 1);
    const char payload[56] = {};
    pair.TimeRoundTrips(state, 3, 1, payload, sizeof payload, hostAddress);
}
BENCHMARK(BM_StreamRoundTrip64Bytes)->Unit(benchmark::kMicrosecond);

void BM_DatagramPing(benchmark::State& state) {
    EchoPair pair;
    if (!pair.Start(state))
        return;
    pair.host.session.CreateSocket(4, Network::Sockets::DatagramType, Address("127.0.0.1", 0),
                                   Network::WorkerReads, Network::OptionNonBlocking);
    pair.client.session.CreateSocket(5, Network::Sockets::DatagramType, Address("127.0.0.1", 0),
                                     Network::WorkerReads, Network::OptionNonBlocking);
    Address hostAddress;
    pair.host.session.GetLocalAddress(4, hostAddress);
    const char ping[4] = {1, 2, 3, 4};
    pair.TimeRoundTrips(state, 5, 18, ping, sizeof ping, hostAddress);
}
BENCHMARK(BM_DatagramPing)->Unit(benchmark::kMicrosecond);

double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// A hosting session as the game runs it (listening socket, its datagram
// socket, 1 ms poll time-out), left alone for a second per iteration; the
// counter is the processor time it took, in percent of one core.
void BM_IdleSessionCpu(benchmark::State& state) {
    Network::Settings::SetLocalHost("127.0.0.1");
    Endpoint host;
    if (!Start(host)) {
        state.SkipWithError("session did not start");
        return;
    }
    const bool withSockets = state.range(0) != 0;
    if (withSockets) {
        host.session.Listen(Address("127.0.0.1", 0), 4);
        host.session.CreateSocket(4, Network::Sockets::DatagramType, Address("127.0.0.1", 0),
                                  Network::WorkerReads, Network::OptionNonBlocking);
    }
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuMilliseconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpu += ProcessCpuMilliseconds() - cpuBefore;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count();
    }
    state.counters["cpu_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
    host.session.Stop();
}
BENCHMARK(BM_IdleSessionCpu)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
