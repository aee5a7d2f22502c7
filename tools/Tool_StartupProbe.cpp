// Start-up to the first frame, as processes: the game ("cadrith") and a bare
// SDL2 + OpenGL window ("bare_window"), both beside this program, are
// started alternately, each from fork to the return of its first buffer
// swap. The swap is seen by a preloaded library (libfirst_present_hook.so,
// beside this program) that writes the clock's reading to a pipe and ends
// the process there, so neither program is changed for the measurement.
//
//   xvfb-run -a -s "-screen 0 800x600x24" build/release/bin/startup_probe [runs]
//
// Prints every pair, then the medians of each and the median of the pairs'
// ratios. Both children get the same environment (audio included): set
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
    const std::string game = folder + "/cadrith";
    const std::string bare = folder + "/bare_window";
    std::vector<double> games;
    std::vector<double> bares;
    std::vector<double> ratios;
    std::printf("run  game_ms  bare_ms  ratio\n");
    for (int run = 0; run < runs; ++run) {
        const std::optional<double> gameMs = TimeToFirstPresent(game, hook);
        const std::optional<double> bareMs = TimeToFirstPresent(bare, hook);
        if (!gameMs || !bareMs) {
            std::fprintf(stderr, "startup_probe: run %d: %s did not present a frame\n", run,
                         !gameMs ? game.c_str() : bare.c_str());
            return 1;
        }
        games.push_back(*gameMs);
        bares.push_back(*bareMs);
        ratios.push_back(*gameMs / *bareMs);
        std::printf("%3d  %7.1f  %7.1f  %5.2f\n", run, *gameMs, *bareMs, ratios.back());
    }
    std::printf("median  %7.1f  %7.1f  %5.2f (median of ratios %.2f)\n", Median(games),
                Median(bares), Median(games) / Median(bares), Median(ratios));
    return 0;
}
