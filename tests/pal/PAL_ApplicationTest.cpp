#include "pal/Engine_Application.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_ThreadManager.h"

#include "core/Core_Initialize.h"

#include "PAL_TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

std::vector<std::string> steps;
int quitInFrame = 0; // the frame whose Update asks to quit (0: none)
bool quitOnCreate = false;
int frameLimit = 10; // a broken loop must not run forever

class RecordingApplication : public Engine::Application {
public:
    void BeginFrame() override {
        ++frame;
        steps.push_back("BeginFrame " + std::to_string(frame));
        if (frame > frameLimit)
            Exit();
    }
    void Update() override {
        steps.push_back("Update " + std::to_string(frame));
        if (frame == quitInFrame)
            Exit();
    }
    void EndFrame() override { steps.push_back("EndFrame " + std::to_string(frame)); }
    void OnExit() override { steps.push_back("OnExit"); }
    ~RecordingApplication() override {
        steps.push_back(std::string("destroyed, Core ") +
                        (Core::IsInitialized() ? "running" : "down"));
    }

private:
    int frame = 0;
};

std::size_t allocatorMutexesBefore = 0;

Core::Ref<Engine::Application> CreateRecordingGame(int argc, char** argv) {
    steps.push_back("CreateGame " + std::to_string(argc) + " " + argv[0]);
    // Core is up: its allocator mutex now comes from Core's thread manager.
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_EQ(PAL::ThreadManager::GetCore().GetMutexCount(), allocatorMutexesBefore + 1);
    auto* application = new RecordingApplication();
    EXPECT_EQ(Engine::Application::GetInstance(), application);
    if (quitOnCreate)
        PAL::Quit();
    return application;
}

class PalMainLoop : public testing::Test {
protected:
    void SetUp() override {
        steps.clear();
        quitInFrame = 0;
        quitOnCreate = false;
        allocatorMutexesBefore = PAL::ThreadManager::GetCore().GetMutexCount();
    }

    int Run() {
        char name[] = "cadrith";
        char* argv[] = {name, nullptr};
        return ApplicationMain(1, argv, &CreateRecordingGame);
    }
};

TEST_F(PalMainLoop, AQuitDuringAFrameEndsTheLoopAfterThatFramesEndFrame) {
    // As in a game, the video subsystem runs (here SDL's dummy driver) while
    // the loop pumps.
    PalTest::VideoScope video("dummy");
    ASSERT_TRUE(video.Started());
    quitInFrame = 2;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"CreateGame 1 cadrith", "BeginFrame 1", "Update 1",
                                               "EndFrame 1", "BeginFrame 2", "Update 2",
                                               "EndFrame 2", "OnExit", "destroyed, Core running"}));
    // Then Core shut down, and the allocator mutex went back to its manager.
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
    EXPECT_EQ(PAL::ThreadManager::GetCore().GetMutexCount(), allocatorMutexesBefore);
}

TEST_F(PalMainLoop, AQuitPendingBeforeTheFirstFrameStillRunsOnExit) {
    quitOnCreate = true;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"CreateGame 1 cadrith", "OnExit",
                                               "destroyed, Core running"}));
    EXPECT_FALSE(Core::IsInitialized());
}

TEST_F(PalMainLoop, NoApplicationMeansNoFrame) {
    char name[] = "cadrith";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(
        ApplicationMain(1, argv, [](int, char**) { return Core::Ref<Engine::Application>(); }), 0);
    EXPECT_EQ(ApplicationMain(1, argv, nullptr), 0);
    EXPECT_FALSE(Core::IsInitialized());
}

// The pump with SDL's dummy video driver: events, no display, no OpenGL.
class PalPump : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video.Started()) << SDL_GetError();
        PalTest::DrainEvents();
    }
    PalTest::VideoScope video{"dummy"};
};

TEST_F(PalPump, AnEmptyQueueReturnsTrueAtOnce) {
    EXPECT_TRUE(PumpMessages());
    EXPECT_TRUE(PumpMessages());
}

TEST_F(PalPump, TheQuitMessageIsTakenOutOnceAndWhatFollowsStaysQueued) {
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    PAL::Quit();
    SDL_PushEvent(&user);
    EXPECT_FALSE(PumpMessages());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
    EXPECT_TRUE(PumpMessages());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST(PalSignals, InterruptAndTerminateSignalsArriveAsTheQuitMessage) {
    // SDL takes over only signals left at their default (a shell ignores
    // SIGINT in its background jobs), so the test sets that up first.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    PalTest::VideoScope video("dummy");
    ASSERT_TRUE(video.Started());
    PalTest::DrainEvents();
    for (int signal : {SIGINT, SIGTERM}) {
        std::raise(signal);
        EXPECT_FALSE(PumpMessages()) << signal;
        EXPECT_TRUE(PumpMessages()) << signal;
    }
}

TEST_F(PalPump, TheApplicationsExitPostsTheQuitMessage) {
    {
        RecordingApplication application;
        EXPECT_EQ(Engine::Application::GetInstance(), &application);
        EXPECT_TRUE(PumpMessages());
        application.Exit();
        EXPECT_FALSE(PumpMessages());
    }
    // The single application does not outlive itself.
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
}

} // namespace
