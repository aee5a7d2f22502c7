#include "pal/PAL_CpuSetScope.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace PAL {

namespace {

bool ReadMask(pid_t thread, cpu_set_t& mask) {
    CPU_ZERO(&mask);
    return ::sched_getaffinity(thread, sizeof mask, &mask) == 0;
}

// Gives thread the mask wanted unless it has it already (or has ended).
void PutBack(pid_t thread, const cpu_set_t& wanted) {
    cpu_set_t now;
    if (ReadMask(thread, now) && !CPU_EQUAL(&now, &wanted))
        ::sched_setaffinity(thread, sizeof wanted, &wanted);
}

// Calls visit with the id of each thread listed in threadFolder.
template <typename Visit>
void ForEachThread(const char* threadFolder, Visit visit) {
    DIR* folder = ::opendir(threadFolder);
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && id > 0)
            visit(static_cast<pid_t>(id));
    }
    ::closedir(folder);
}

// Whether thread is still starting: ready to run or running ("R" in its stat
// line) with less than StartTime of processor time behind it. A thread just
// made is so until it has run its start and waits for work; one that has
// run longer is at work, and is not waited for. The name in parentheses may
// hold any character, so the fields are read after the last parenthesis.
bool IsStarting(const char* threadFolder, pid_t thread) {
    char path[256];
    std::snprintf(path, sizeof path, "%s/%d/stat", threadFolder, static_cast<int>(thread));
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false; // gone
    char line[1024];
    const ssize_t length = ::read(file, line, sizeof line - 1);
    ::close(file);
    if (length <= 0)
        return false;
    line[length] = '\0';
    const char* nameEnd = std::strrchr(line, ')');
    char state = 0;
    unsigned long long userTicks = 0, systemTicks = 0;
    // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    if (nameEnd == nullptr ||
        std::sscanf(nameEnd + 1, " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state,
                    &userTicks, &systemTicks) != 3)
        return false;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const auto ran = std::chrono::milliseconds(
        ticksPerSecond > 0
            ? static_cast<long long>((userTicks + systemTicks) * 1000 / ticksPerSecond)
            : 0);
    return state == 'R' && ran < CpuSetScope::StartTime;
}

} // namespace

CpuSetScope::CpuSetScope(const char* folder) : threadFolder(folder) {
    if (!ReadMask(0, processSet))
        return;
    active = true;
    ForEachThread(threadFolder, [this](pid_t thread) {
        ThreadMask entry{thread, {}};
        if (ReadMask(thread, entry.mask))
            before.push_back(entry);
    });
}

CpuSetScope::~CpuSetScope() {
    if (!active)
        return;
    // The calling thread first, by the id 0 that needs no listing: the
    // driver moves it, and it comes back even where /proc is missing.
    PutBack(0, processSet);
    WaitForNewThreadsToStart();
    ForEachThread(threadFolder, [this](pid_t thread) {
        const cpu_set_t* wanted = MaskBefore(thread);
        // A thread that ended meanwhile has nothing to put back.
        PutBack(thread, wanted != nullptr ? *wanted : processSet);
    });
}

const cpu_set_t* CpuSetScope::MaskBefore(pid_t thread) const {
    for (const ThreadMask& entry : before)
        if (entry.thread == thread)
            return &entry.mask;
    return nullptr;
}

void CpuSetScope::WaitForNewThreadsToStart() const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + SettleTime;
    for (;;) {
        bool starting = false;
        ForEachThread(threadFolder, [&](pid_t thread) {
            if (!starting && MaskBefore(thread) == nullptr)
                starting = IsStarting(threadFolder, thread);
        });
        if (!starting || Clock::now() >= end)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace PAL
