#pragma once

// A FIFO for the tests of readers that must refuse one without blocking.
// Should a reader wait in its open or read after all, a guard thread opens
// the writing end and closes it after a generous grace, which lets the
// blocked call return (with nothing read): the test then fails on the flag
// instead of hanging the whole run.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

class FifoGuard {
public:
    explicit FifoGuard(std::string fifoPath) : path(std::move(fifoPath)) {
        created = ::mkfifo(path.c_str(), 0600) == 0;
    }
    ~FifoGuard() { ::unlink(path.c_str()); }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Created() const { return created; }
    const std::string& Path() const { return path; }

    // Runs read(); true when it returned on its own, false when the guard
    // had to open the writing end to release it.
    template <class Read>
    bool ReturnsUnaided(Read read) {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool released = false;
        std::thread guard([&] {
            std::unique_lock lock(mutex);
            if (finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
                return;
            released = true;
            lock.unlock();
            // Keeps opening until the reader has gone: the writing end of a
            // FIFO opens without waiting only while a reader holds it.
            for (;;) {
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
                std::unique_lock again(mutex);
                if (finished.wait_for(again, std::chrono::milliseconds(50), [&] { return done; }))
                    return;
            }
        });
        read();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        guard.join();
        return !released;
    }

private:
    std::string path;
    bool created = false;
};

} // namespace TestSupport
