/*
 * Supplies helpers for tests that need a peer: a free port, framed messages, a peer that holds off
 * reading, and a child process whose output is gathered by line. PeerStall runs its reader on a
 * thread of its own and shares three flags with the test under one lock. PeerProcess keeps a pipe
 * and a process id, each -1 while there is none.
 */
#include "NetworkTestSupport.h"

#include <algorithm>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace NetworkTest {

int FreeUdpPort() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 asks the system to pick a free one, which getsockname then reports. On failure the
    // result stays 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

std::vector<std::uint8_t> Frame(std::int32_t type, const std::string& payload) {
    std::vector<std::uint8_t> message(Network::MessageHeader::Size + payload.size());
    Network::MessageHeader::Write(message.data(), type, static_cast<std::int32_t>(message.size()));
    std::copy(payload.begin(), payload.end(), message.begin() + Network::MessageHeader::Size);
    return message;
}

PeerStall::PeerStall(std::function<bool()> readSome)
    : reader([this, readSome = std::move(readSome)] {
          {
              std::unique_lock hold(lock);
              if (changed.wait_for(hold, std::chrono::milliseconds(HeldOutMs),
                                   [this] { return done || stopped; }))
                  return;
              // Set under the lock that Done takes, so either Done comes first and the peer never
              // reads, or Done sees that reading has begun.
              reading = true;
          }
          while (!Stopped() && readSome()) {
          }
      }) {}

PeerStall::~PeerStall() {
    {
        const std::lock_guard hold(lock);
        stopped = true;
    }
    changed.notify_all();
    // join waits for a readSome in progress, so readSome must return in the end.
    reader.join();
}

bool PeerStall::Done() {
    bool stalled = false;
    {
        const std::lock_guard hold(lock);
        done = true;
        stalled = !reading;
    }
    changed.notify_all();
    return stalled;
}

bool PeerStall::Stopped() {
    const std::lock_guard hold(lock);
    return stopped;
}

PeerProcess::PeerProcess(const char* program, const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers reach into the strings of all, so all must not change from here on.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept its copy of the write end, the pipe would not report its end after the
    // child exits.
    close(fds[1]);
    output = fds[0];
}

PeerProcess::~PeerProcess() {
    if (output >= 0)
        close(output);
    if (pid > 0) {
        // Ours, by its id: it normally ended by itself already.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

PeerProcess::Read PeerProcess::ReadOnce(int waitMs) {
    if (ended || output < 0)
        return Read::Ended;
    pollfd fd{output, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0)
        return Read::Nothing;
    char chunk[512];
    const ssize_t count = read(output, chunk, sizeof chunk);
    if (count <= 0) {
        ended = true;
        return Read::Ended;
    }
    // A read may stop in mid-line; the rest waits in partial for the next one.
    partial.append(chunk, static_cast<std::size_t>(count));
    std::size_t at = 0;
    while ((at = partial.find('\n')) != std::string::npos) {
        lines.push_back(partial.substr(0, at));
        partial.erase(0, at + 1);
    }
    return Read::Data;
}

int PeerProcess::ExitCode() {
    if (pid <= 0)
        return -1;
    int status = 0;
    const pid_t done = waitpid(pid, &status, 0);
    // Once reaped, the id may be reused; clearing it keeps the destructor from signalling another
    // process.
    pid = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace NetworkTest
