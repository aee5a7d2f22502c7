#pragma once

// OrvaneTest CPU sets: a player's taskset made inside a test, and the
// threads' masks read and shown, for the tests that keep the program on the
// CPUs it was given.

#include <sched.h>
#include <sys/types.h>

#include <string>

namespace OrvaneTest {

inline cpu_set_t MaskOf(pid_t thread) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(thread, sizeof mask, &mask) != 0)
        CPU_ZERO(&mask);
    return mask;
}

// "{4,5}".
inline std::string Describe(const cpu_set_t& mask) {
    std::string text;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mask))
            text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return "{" + text + "}";
}

// A set like `taskset -c 4,5` among the CPUs the calling thread may use: the
// lowest two of them, or the lowest one where there are only two, so that at
// least one is left out: outside, the highest.
struct PlayerSet {
    cpu_set_t set;
    int outside = -1;
};

// False where the calling thread has one CPU only: no set leaves one out.
inline bool ChoosePlayerSet(PlayerSet& chosen) {
    const cpu_set_t usable = MaskOf(0);
    const int count = CPU_COUNT(&usable);
    if (count < 2)
        return false;
    const int kept = count > 2 ? 2 : 1;
    CPU_ZERO(&chosen.set);
    for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &usable))
            continue;
        if (seen++ < kept)
            CPU_SET(cpu, &chosen.set);
        chosen.outside = cpu;
    }
    return true;
}

} // namespace OrvaneTest
