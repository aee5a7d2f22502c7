#pragma once

// What the network tests share: loopback-only settings, a handler that
// records every event a session delivers, waiting helpers that pump a
// polled session while they wait, and the peer programs the tests run as
// processes of their own.

#include "core/Core_Time.h"
#include "network/Network_Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace NetworkTest {

// Every test talks to 127.0.0.0/8 only: the session's own address is
// pinned to 127.0.0.1 (the host name may resolve to anything in a
// container), and announcements go to loopback's broadcast address.
inline void PinLoopback() {
    Network::Settings::SetLocalHost("127.0.0.1");
    Network::Settings::SetBroadcastAddress("127.255.255.255");
}

struct Recorded {
    std::int32_t kind = -1;
    std::int32_t key = -1;
    bool flag = false;
    bool hasSocket = false;
    Network::Address address;
    std::int32_t type = -1;
    std::string payload;
    std::thread::id thread;
};

// Records every event; thread-safe. A session finds it through its user
// data, which the test sets before Start.
class Recorder {
public:
    void Add(const Network::SessionEvent& event) {
        Recorded record;
        record.kind = event.kind;
        record.key = event.key;
        record.flag = event.flag;
        record.hasSocket = event.socket != nullptr;
        record.address = event.address;
        record.type = event.type;
        if (event.payload != nullptr && event.payloadSize > 0)
            record.payload.assign(reinterpret_cast<const char*>(event.payload),
                                  static_cast<std::size_t>(event.payloadSize));
        record.thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(record);
    }
    std::vector<Recorded> Events() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    std::vector<Recorded> OfKind(std::int32_t kind) {
        std::vector<Recorded> found;
        for (const Recorded& record : Events()) {
            if (record.kind == kind)
                found.push_back(record);
        }
        return found;
    }
    std::size_t Count(std::int32_t kind) { return OfKind(kind).size(); }
    std::vector<std::int32_t> Kinds() {
        std::vector<std::int32_t> kinds;
        for (const Recorded& record : Events())
            kinds.push_back(record.kind);
        return kinds;
    }

private:
    std::mutex mutex;
    std::vector<Recorded> events;
};

inline bool RecordingHandler(Network::SessionEvent* event) {
    if (auto* recorder = static_cast<Recorder*>(event->session->GetUserData()))
        recorder->Add(*event);
    return true;
}

// How long the waits of the tests give a condition before they fail: far
// beyond what any condition takes, even under a sanitizer on a busy machine.
// A wait ends as soon as its condition holds, so this costs nothing then.
constexpr double GiveUpMs = 60000.0;

// Waits up to timeoutMs for condition, pumping the polled sessions given.
template <typename Condition>
bool PumpUntil(std::initializer_list<Network::Zel_Session*> sessions, Condition condition,
               double timeoutMs = GiveUpMs) {
    Core::Timer timer;
    timer.Start();
    while (!condition()) {
        if (timer.GetElapsed() > timeoutMs)
            return false;
        bool pumped = false;
        for (Network::Zel_Session* session : sessions) {
            int processed = 0;
            int remaining = 0;
            session->ProcessEvents(5, 1, processed, remaining);
            pumped = true;
        }
        if (!pumped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A peer that has stopped reading, and the end of its stall: it begins to
// read, through readSome (called until it returns false or the stall object
// goes), only when the test has not said within HeldOutMs that it is done
// with what must never wait for the peer. Whatever waited for the peer could
// not return before the peer began to read, so "the peer was still stalled
// when the test was done" says that nothing waited, however long a busy
// machine kept the test's thread from its core. The test sets the blocking
// time-out of the sessions involved above HeldOutMs, so that a wait for the
// time-out is caught as well.
class PeerStall {
public:
    static constexpr int HeldOutMs = 30000;

    explicit PeerStall(std::function<bool()> readSome);
    ~PeerStall();
    PeerStall(const PeerStall&) = delete;
    PeerStall& operator=(const PeerStall&) = delete;

    // The test is done (the peer never reads then); true when the peer was
    // still stalled.
    bool Done();

private:
    bool Stopped();

    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool stopped = false;
    bool reading = false;
    std::thread reader; // last: it starts once the rest is made
};

// Starts a session in polled mode with a 1 ms poll, recording into recorder.
inline bool StartPolled(Network::Zel_Session& session, Recorder& recorder,
                        Network::EventHandler handler = &RecordingHandler) {
    session.SetUserData(&recorder);
    return session.Start("test", "", false, handler, 0, false, 0, 0, 1);
}

// A loopback address with a port (0: any).
inline Network::Address Loopback(int port = 0) {
    return Network::Address("127.0.0.1", port);
}

// A UDP port that was free a moment ago.
int FreeUdpPort();

constexpr int Stream = Network::Sockets::StreamType;
constexpr int Datagram = Network::Sockets::DatagramType;

// One message as the engine frames it: {type, 8 + payload size}, payload.
std::vector<std::uint8_t> Frame(std::int32_t type, const std::string& payload);

// A peer program run as a child process, its standard output piped back and
// gathered line by line. The destructor ends the process (by its own id)
// if it still runs, and waits for it.
class PeerProcess {
public:
    enum class Read { Nothing, Data, Ended };

    // program with arguments; Started tells whether it runs.
    PeerProcess(const char* program, const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Started() const { return pid > 0 && output >= 0; }

    // One read of what arrives within waitMs (0: only what is there now);
    // complete lines go to Lines(). Ended once the output closed.
    Read ReadOnce(int waitMs);
    const std::vector<std::string>& Lines() const { return lines; }

    // Waits for the process to end: its exit status, or -1 when it did not
    // exit normally (or never started).
    int ExitCode();

private:
    pid_t pid = -1;
    int output = -1;
    bool ended = false;
    std::string partial;
    std::vector<std::string> lines;
};

} // namespace NetworkTest
