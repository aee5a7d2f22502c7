// Start-up to the first frame, as processes: the game ("cadrith") and a bare
// SDL2 + OpenGL window ("bare_window"), both beside this program, are
// started alternately, each from fork to the return of its first buffer
// swap. The swap is seen by a preloaded library (libfirst_present_hook.so,
// beside this program) that writes the clock's reading to a pipe and ends
// the process there, so neither program is changed for the measurement.
//
//   xvfb-run -a -s "-screen 0 800x600x24" build/release/bin/startup_probe [runs] [program...]
//
// Programs (the game beside this one when none is named; another build of
// it, say, to compare two in one run) and the bare window take turns, one
// run each per round. Prints every round, then each program's median, its
// ratio to the bare window's median, and the median of the rounds' ratios. Both children get the same environment (audio included): set
// ALSOFT_DRIVERS or SDL_VIDEODRIVER around the probe to measure another.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Milliseconds from fork to the child's first present, or none when it
// ended or timed out without one.
std::optional<double> TimeToFirstPresent(const std::string& program, const std::string& hook) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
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
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    std::optional<double> result;
    if (child > 0) {
        pollfd ready{ends[0], POLLIN, 0};
        std::int64_t presented = 0;
        if (::poll(&ready, 1, PresentTimeoutMs) == 1 &&
            ::read(ends[0], &presented, sizeof presented) == sizeof presented)
            result = static_cast<double>(presented - started) / 1.0e6;
        else
            ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(ends[0]);
    return result;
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
    const std::string bare = folder + "/bare_window";
    std::vector<std::string> programs;
    for (int i = 2; i < argc; ++i)
        programs.emplace_back(argv[i]);
    if (programs.empty())
        programs.push_back(folder + "/cadrith");
    // Per program: its times and its rounds' ratios to the bare window.
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<double>> ratios(programs.size());
    std::vector<double> bares;
    std::printf("round  bare_ms");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  program%zu_ms  ratio", p);
    std::printf("\n");
    for (int run = 0; run < runs; ++run) {
        std::vector<double> round;
        for (const std::string& program : programs) {
            const std::optional<double> ms = TimeToFirstPresent(program, hook);
            if (!ms) {
                std::fprintf(stderr, "startup_probe: %s did not present a frame\n", program.c_str());
                return 1;
            }
            round.push_back(*ms);
        }
        const std::optional<double> bareMs = TimeToFirstPresent(bare, hook);
        if (!bareMs) {
            std::fprintf(stderr, "startup_probe: %s did not present a frame\n", bare.c_str());
            return 1;
        }
        bares.push_back(*bareMs);
        std::printf("%5d  %7.1f", run, *bareMs);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            times[p].push_back(round[p]);
            ratios[p].push_back(round[p] / *bareMs);
            std::printf("  %11.1f  %5.2f", round[p], ratios[p].back());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("median bare_window %.1f ms\n", Median(bares));
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("median program%zu %.1f ms, ratio %.2f (median of the rounds' ratios %.2f): %s\n", p,
                    Median(times[p]), Median(times[p]) / Median(bares), Median(ratios[p]),
                    programs[p].c_str());
    return 0;
}
