#pragma once

// PAL::CpuSetScope: the CPU set a player gives the program (taskset, a
// cpuset group) kept through a driver's start-up.
//
// Mesa's software renderer moves the calling thread to each CPU in turn to
// read the processor's cache layout, and its shader-cache thread gives itself
// every CPU as it starts. A thread that leaves the set runs where the player
// said the program must not, beside whatever the player keeps there. Take a
// scope around each call that may start the driver (loading it, the first
// OpenGL window, a context): it reads the calling thread's CPU set and every
// thread's mask as it begins, and as it ends puts back what changed inside
// it. A thread that was there gets its own mask back; a thread made inside
// gets the calling thread's set. A thread whose mask nothing changed is left
// alone, so a thread the program pinned stays pinned, and no thread is ever
// given a mask other than its own from before the scope or that set.
//
// Thread: made and ended on the thread that starts the driver. Cost: two
// listings of /proc/self/task and one system call a thread; a thread started
// inside the scope is given up to SettleTime to run its own start first.
// Where /proc is missing the other threads cannot be listed, and only the
// calling thread gets its set back (its own mask needs no listing). Where
// the system refuses even that (a set too large for cpu_set_t), the scope
// does nothing.

#include "core/Core_Allocator.h"

#include <chrono>
#include <sched.h>
#include <sys/types.h>

namespace PAL {

class CpuSetScope {
public:
    // How long the end of the scope waits at most for the threads made inside
    // it to run their start, where a thread may set its own mask. On a quiet
    // machine they start within a millisecond; beside busy cores a new thread
    // was seen to wait over a second for its first turn, and a start-up
    // slowed that much takes several seconds anyway. The wait ends as soon as
    // no new thread is starting (see StartTime); a thread still starting when
    // it runs out gets the set all the same, and may widen it again later.
    static constexpr std::chrono::milliseconds SettleTime{2000};
    // A new thread that is still ready to run after this much processor time
    // is at work rather than starting (a driver thread's start, up to where it
    // waits for work, takes microseconds): the scope does not wait for it, so
    // a busy thread that another part of the program starts meanwhile (a
    // decoder, a sound mixer) never holds the start-up up. The kernel counts
    // processor time in ticks (10 ms where it runs at 100 Hz).
    static constexpr std::chrono::milliseconds StartTime{50};

    // folder: where the system lists the process's threads, a folder each
    // named by its id (kept, not copied); tests name one that does not
    // exist to stand for a system without /proc.
    explicit CpuSetScope(const char* folder = "/proc/self/task");
    // Puts the masks back (see above).
    ~CpuSetScope();
    CpuSetScope(const CpuSetScope&) = delete;
    CpuSetScope& operator=(const CpuSetScope&) = delete;

private:
    struct ThreadMask {
        pid_t thread;
        cpu_set_t mask;
    };

    // The mask thread had when the scope began; null for a thread made since.
    const cpu_set_t* MaskBefore(pid_t thread) const;
    void WaitForNewThreadsToStart() const;

    const char* threadFolder;
    bool active = false;
    cpu_set_t processSet;
    Core::Vector<ThreadMask> before;
};

} // namespace PAL
