// Start-up to the first frame, as processes: the game ("cadrith") and two
// anchors, a bare SDL2 + OpenGL window ("bare_window") that stays in its
// window and the same window switched to full screen before its first frame
// the way the game does ("bare_window --full-screen"), all beside this
// program, are started in turn, each from fork to the return of its first
// buffer swap. The swap is seen by a preloaded library
// (libfirst_present_hook.so, beside this program) that writes the clock's
// reading and the window's state to a pipe and ends the process there, so
// no program is changed for the measurement.
//
//   xvfb-run -a -s "-screen 0 800x600x24" build/release/bin/startup_probe [runs] [program...]
//
// Programs (the game beside this one when none is named; another build of
// it, say, to compare two in one run) and the anchors take turns, one run
// each per round. Prints the window each presented in and which anchors'
// windows each program's matches (first round), every round, then each
// one's median, each program's ratio to each anchor's median, and the
// median of the rounds' ratios. All children get the same
// environment (audio included): set ALSOFT_DRIVERS or SDL_VIDEODRIVER around
// the probe to measure another.

#include "tools/Tool_FirstPresentRecord.h"

#include <SDL2/SDL_video.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace StartupProbe {

// A child that has not presented by then is counted as failed.
constexpr int PresentTimeoutMs = 60000;

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::string OwnDirectory() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return ".";
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A program started with its arguments, named in the output.
struct Program {
    std::string name;
    std::string path;
    std::vector<std::string> arguments;
};

// The anchors, beside this program: the bare window as it is, and as the
// game does with its window before its first frame.
struct Anchor {
    const char* name;
    const char* argument; // none when null
};
constexpr Anchor Anchors[] = {
    {"bare_window", nullptr},
    {"bare_full_screen", "--full-screen"},
};

struct Present {
    double milliseconds = 0.0; // from fork to the first present
    FirstPresentRecord record;
};

// The first present, or none when the child ended or timed out without one.
std::optional<Present> TimeToFirstPresent(const Program& program, const std::string& hook) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(program.path.c_str()));
    for (const std::string& argument : program.arguments)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const std::int64_t started = MonotonicNanoseconds();
    const pid_t child = ::fork();
    if (child == 0) {
        // The write end survives the exec under its own number.
        const int writer = ::dup(ends[1]);
        const std::string fd = std::to_string(writer);
        ::setenv("STARTUP_PROBE_FD", fd.c_str(), 1);
        ::setenv("LD_PRELOAD", hook.c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            if (quiet > 2)
                ::close(quiet);
        }
        ::execv(program.path.c_str(), arguments.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    std::optional<Present> result;
    if (child > 0) {
        pollfd ready{ends[0], POLLIN, 0};
        FirstPresentRecord record;
        if (::poll(&ready, 1, PresentTimeoutMs) == 1 &&
            ::read(ends[0], &record, sizeof record) == sizeof record)
            result = Present{static_cast<double>(record.presentedNanoseconds - started) / 1.0e6,
                             record};
        else
            ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(ends[0]);
    return result;
}

bool IsFullScreen(const FirstPresentRecord& record) {
    return (record.windowFlags & SDL_WINDOW_FULLSCREEN) != 0;
}

// The same window for the measurement: full screen or not, size, place and
// full-screen mode (focus and the like come with the events' timing).
bool SameWindow(const FirstPresentRecord& a, const FirstPresentRecord& b) {
    return IsFullScreen(a) == IsFullScreen(b) && a.width == b.width && a.height == b.height &&
           a.x == b.x && a.y == b.y && a.modeWidth == b.modeWidth &&
           a.modeHeight == b.modeHeight && a.modeRefreshRate == b.modeRefreshRate;
}

void PrintWindow(const Program& program, const FirstPresentRecord& record) {
    std::printf("%s presents in %s window %dx%d at (%d, %d), flags 0x%x, full-screen mode %dx%d "
                "%d Hz\n",
                program.name.c_str(), IsFullScreen(record) ? "a full-screen" : "a", record.width,
                record.height, record.x, record.y, record.windowFlags, record.modeWidth,
                record.modeHeight, record.modeRefreshRate);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

} // namespace StartupProbe

int main(int argc, char** argv) {
    using namespace StartupProbe;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string folder = OwnDirectory();
    const std::string hook = folder + "/libfirst_present_hook.so";
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i)
        programs.push_back({"program" + std::to_string(i - 2), argv[i], {}});
    if (programs.empty())
        programs.push_back({"program0", folder + "/cadrith", {}});
    const std::size_t measured = programs.size();
    for (const Anchor& anchor : Anchors) {
        Program program{anchor.name, folder + "/bare_window", {}};
        if (anchor.argument != nullptr)
            program.arguments.emplace_back(anchor.argument);
        programs.push_back(program);
    }
    const std::size_t anchorCount = std::size(Anchors);
    // Per program (measured ones, then anchors): its times; per measured
    // program and anchor: the rounds' ratios.
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<std::vector<double>>> ratios(
        measured, std::vector<std::vector<double>>(anchorCount));
    for (int run = 0; run < runs; ++run) {
        std::vector<Present> round;
        for (const Program& program : programs) {
            const std::optional<Present> present = TimeToFirstPresent(program, hook);
            if (!present) {
                std::fprintf(stderr, "startup_probe: %s did not present a frame\n",
                             program.name.c_str());
                return 1;
            }
            round.push_back(*present);
        }
        if (run == 0) {
            for (std::size_t p = 0; p < programs.size(); ++p)
                PrintWindow(programs[p], round[p].record);
            for (std::size_t p = 0; p < measured; ++p) {
                std::printf("%s's window is the same as:", programs[p].name.c_str());
                for (std::size_t a = 0; a < anchorCount; ++a)
                    if (SameWindow(round[p].record, round[measured + a].record))
                        std::printf(" %s", Anchors[a].name);
                std::printf("\n");
            }
            std::printf("round");
            for (const Program& program : programs)
                std::printf("  %s_ms", program.name.c_str());
            for (std::size_t p = 0; p < measured; ++p)
                for (std::size_t a = 0; a < anchorCount; ++a)
                    std::printf("  %s/%s", programs[p].name.c_str(), Anchors[a].name);
            std::printf("\n");
        }
        std::printf("%5d", run);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            times[p].push_back(round[p].milliseconds);
            std::printf("  %*.1f", static_cast<int>(programs[p].name.size()) + 3,
                        round[p].milliseconds);
        }
        for (std::size_t p = 0; p < measured; ++p)
            for (std::size_t a = 0; a < anchorCount; ++a) {
                ratios[p][a].push_back(round[p].milliseconds /
                                       round[measured + a].milliseconds);
                std::printf("  %*.2f",
                            static_cast<int>(programs[p].name.size() + 1 +
                                             std::strlen(Anchors[a].name)),
                            ratios[p][a].back());
            }
        std::printf("\n");
        std::fflush(stdout);
    }
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("median %s %.1f ms: %s\n", programs[p].name.c_str(), Median(times[p]),
                    programs[p].path.c_str());
    for (std::size_t p = 0; p < measured; ++p)
        for (std::size_t a = 0; a < anchorCount; ++a)
            std::printf("%s / %s: ratio of medians %.2f, median of the rounds' ratios %.2f\n",
                        programs[p].name.c_str(), Anchors[a].name,
                        Median(times[p]) / Median(times[measured + a]), Median(ratios[p][a]));
    return 0;
}
