// The CPU set a player starts the program on (taskset) holds for every
// thread after the real OpenGL start-up: the display adapter with its probe
// window, the window and the renderer's context. Mesa's software renderer
// moves the starting thread to each CPU in turn as it loads, and its
// shader-cache thread gives itself every CPU.
//
// The test runs in a child process of its own: the driver starts only with
// a process's first adapter, and the other tests keep theirs for good.

#include "OGLTestSupport.h"
#include "support/CpuSets.h"

#include "renderer/Renderer_AdapterInformation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Renderer;

constexpr int WindowWidth = 64;
constexpr int WindowHeight = 48;

std::vector<pid_t> ProcessThreads() {
    std::vector<pid_t> threads;
    if (DIR* folder = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                threads.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
        closedir(folder);
    }
    return threads;
}

std::string ReadTaskFile(pid_t thread, const char* name) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/" + name);
    std::string text;
    std::getline(in, text);
    return text;
}

// Whether thread waits for a processor or runs (state R): a thread the
// driver just made is so until it has run its start.
bool IsRunnable(pid_t thread) {
    const std::string stat = ReadTaskFile(thread, "stat");
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && stat.compare(nameEnd, 3, ") R") == 0;
}

// Until the driver's threads have all started and wait for work, where a
// thread's start may change its mask; a minute at most.
void WaitForTheDriversThreads() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        bool starting = false;
        for (pid_t thread : ProcessThreads())
            starting = starting || (thread != gettid() && IsRunnable(thread));
        if (!starting || std::chrono::steady_clock::now() > end)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

[[noreturn]] void StartUpOn(const cpu_set_t& set) {
    sched_setaffinity(0, sizeof set, &set);
    int failures = 0;
    {
        AdapterReference adapter(FirstWindow{WindowWidth, WindowHeight, 0});
        PAL::Window window(WindowWidth, WindowHeight);
        RendererSettings settings(WindowWidth, WindowHeight);
        settings.window = &window;
        const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
        renderer->ClearBuffers(Math::Color::Black, 1.0f, 0);
        renderer->DrawRectangle(-1.0f, -1.0f, 0.0f, 0.5f);
        std::vector<std::uint8_t> pixels(RendererTest::PaddedRowBytes(WindowWidth) * WindowHeight);
        renderer->ReadPixels(pixels.data());

        WaitForTheDriversThreads();
        for (pid_t thread : ProcessThreads()) {
            const cpu_set_t mask = OrvaneTest::MaskOf(thread);
            if (CPU_EQUAL(&mask, &set))
                continue;
            std::fprintf(stderr, "thread %d (%s) runs on %s, not %s\n", static_cast<int>(thread),
                         ReadTaskFile(thread, "comm").c_str(),
                         OrvaneTest::Describe(mask).c_str(), OrvaneTest::Describe(set).c_str());
            ++failures;
        }
    }
    std::fflush(stderr);
    std::_Exit(failures == 0 ? 0 : 1);
}

TEST(RendererStartUp, KeepsEveryThreadOnThePlayersCpuSet) {
    OrvaneTest::PlayerSet player;
    if (!OrvaneTest::ChoosePlayerSet(player))
        GTEST_SKIP() << "one CPU: no set can leave one out";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartUpOn(player.set), testing::ExitedWithCode(0), "");
}

} // namespace
