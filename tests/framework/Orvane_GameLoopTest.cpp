// The game's frame: the first level, dt from the frame clock, the order of
// an update, the level switch, exit, and the network messages.

#include "GameTestSupport.h"
#include "support/FakeDeviceSource.h"
#include "support/GameScenes.h"
#include "support/TestLevelFactory.h"

#include "collision/Collision_CollisionActor.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_LevelMusic.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_LocalZelNet.h"
#include "framework/Orvane_NetMessage.h"
#include "framework/Orvane_ZelNet.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "sound/Sound_Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace GameLoopTests {

using Log = std::vector<std::string>;

// Every tracing piece writes here; the fixture points it at its log.
Log* traceLog = nullptr;

void Trace(const std::string& entry) {
    if (traceLog != nullptr)
        traceLog->push_back(entry);
}

const char* StepName(Orvane::Game::UpdateStep step) {
    static const char* const names[Orvane::Game::UpdateStepCount] = {
        "step.FileWork",       "step.LevelSwitch",  "step.Input",
        "step.ReplayPlayback", "step.HudUpdate",    "step.ReplayRecording",
        "step.PreUpdate",      "step.LevelFrame",   "step.ObjectPasses",
        "step.Physics",        "step.Collision",    "step.PostCollision",
        "step.PostCollisionPhysics", "step.Network", "step.OnlineSessions",
        "step.Transforms",     "step.SceneGraphUpdate", "step.Clear",
        "step.Viewports",      "step.HudRender",
    };
    return names[static_cast<int>(step)];
}

void ObserveStep(Orvane::Game::UpdateStep step, void*) {
    Trace(StepName(step));
}

// The keyboard's reads of the devices.
class TracingSource : public OrvaneTest::FakeDeviceSource {
public:
    void ReadKeys(std::uint8_t (&held)[Input::VirtualKey::Count]) override {
        Trace("input.ReadKeys");
        OrvaneTest::FakeDeviceSource::ReadKeys(held);
    }
};

class TracingObject : public Orvane::GameObject {
public:
    void Update(float) override { Trace("object.Update"); }
    void PostUpdate(float) override { Trace("object.PostUpdate"); }
    void PrePhysicsUpdate(float) override { Trace("object.PrePhysicsUpdate"); }
    void OnEnd() override { Trace("object.OnEnd"); }
};

class TracingLevel : public Orvane::Level {
public:
    ~TracingLevel() override { Trace("level.Released " + std::string(GetName())); }
    void OnStart() override { Trace("level.OnStart " + std::string(GetName())); }
    void OnEnd() override { Trace("level.OnEnd " + std::string(GetName())); }
    void Update(float) override { Trace("level.Update"); }
};

class TracingJukeBox : public Core::Object, public Orvane::LevelMusic {
public:
    void Update(float) override { Trace("jukebox.Update"); }
    void StopMusic() override { Trace("jukebox.StopMusic"); }
};

// A player with that id whose devices are the game's own.
Core::Ref<Orvane::ZelPlayer> MakePlayer(std::uint32_t id, const char* name, Orvane::Game* game) {
    Core::Ref<Orvane::ZelPlayer> player(new Orvane::ZelPlayer(name, false, false, Network::Address()));
    player->SetID(id);
    player->SetDevices(game->GetKeyboard(), game->GetMouse());
    return player;
}

// A network game the test drives: it records what the game asks of it.
class FakeNet : public Orvane::LocalZelNet {
public:
    ~FakeNet() override { Trace("net.Destroyed"); }
    bool Stop() override {
        Trace(std::string("net.Stop hud=") + (GUI::HUD::GetInstance() ? "alive" : "gone"));
        return LocalZelNet::Stop();
    }
    bool SendToGroup(std::int32_t type, const void* data, std::uint32_t size,
                     Orvane::ZelGroup* group, bool reliable) override {
        std::uint32_t id = 0;
        if (size == 4)
            std::memcpy(&id, data, 4);
        Orvane::Game* game = Orvane::Game::GetInstance();
        Trace("net.Send type=" + std::to_string(type) + " id=" + std::to_string(id) +
              " all=" + (group == nullptr ? "yes" : "no") + " reliable=" +
              (reliable ? "yes" : "no") + " pending=" +
              (game->IsLevelSwitchPending() ? "yes" : "no"));
        return true;
    }
    void UpdatePlayerInput(float) override { Trace("net.UpdatePlayerInput"); }
    void Update(float) override { Trace("net.Update"); }
    void ClearNetworkGameObjects() override { Trace("net.ClearNetworkGameObjects"); }
    void RemoveAllNetObjects() override { Trace("net.RemoveAllNetObjects"); }
    bool ListenForSessions() override {
        Trace("net.ListenForSessions");
        return true;
    }
    void AddSession(const char* name, const char* id) {
        Orvane::ZelBroadcast session;
        session.hostName = name;
        session.networkId = id;
        sessions.push_back(session);
    }
};

Orvane::ZelNet* MakeFakeNet() {
    return new FakeNet();
}

// The factory's view of a switch: what has happened by the time the game
// asks it to forget the old level's objects and to build the new one.
class TracingFactory : public OrvaneTest::TestLevelFactory {
public:
    ~TracingFactory() override { Trace("factory.Released"); }
    void ClearLevelObjects() override {
        Orvane::Game* game = Orvane::Game::GetInstance();
        Trace("factory.ClearLevelObjects level=" +
              std::string(game->GetCurrentLevel() ? "alive" : "gone") +
              " index=" + std::to_string(game->GetCurrentLevelIndex()) +
              " assets=" + std::to_string(game->GetCollisionAssets().size()) +
              " forms=" + std::to_string(game->GetHUD()->GetForms().size()) +
              " ids=" + (Orvane::GameObject::nextObjectId == 0 ? "zero" : "used"));
        TestLevelFactory::ClearLevelObjects();
    }
    Orvane::Level* CreateLevel(std::uint32_t index) override {
        Trace("factory.CreateLevel " + std::to_string(index) + " ids=" +
              (Orvane::GameObject::nextObjectId == 0 ? "zero" : "used"));
        return TestLevelFactory::CreateLevel(index);
    }
    // A count below the levels it can build, when set (-1: all of them).
    std::int32_t GetLevelsCount() override {
        return countedLevels >= 0 ? countedLevels : TestLevelFactory::GetLevelsCount();
    }
    std::int32_t countedLevels = -1;
};

class TracingGame : public GameTest::TestGame {
public:
    using TestGame::TestGame;
    void OnGameStart() override { Trace("game.OnGameStart"); }
    void OnGameEnd() override { Trace("game.OnGameEnd"); }
    void PreUpdate(float dt) override {
        Trace("game.PreUpdate");
        preUpdateDts.push_back(dt);
    }
    void PostCollision(float) override { Trace("game.PostCollision"); }
    void OnSessionHosted() override { Trace("hook.SessionHosted"); }
    void OnSessionJoined() override { Trace("hook.SessionJoined"); }
    bool OnJoinRequest(Orvane::ZelPlayer* player) override {
        Trace("hook.JoinRequest " + std::to_string(player ? player->GetID() : 0));
        return acceptJoins;
    }
    void OnJoinReply(std::int32_t code) override { Trace("hook.JoinReply " + std::to_string(code)); }
    void OnPlayerJoined(Orvane::ZelPlayer* p) override {
        Trace("hook.PlayerJoined " + std::to_string(p->GetID()));
    }
    void OnPlayerLeft(Orvane::ZelPlayer* p) override {
        Trace("hook.PlayerLeft " + std::to_string(p->GetID()));
    }
    void OnTextMessage(Orvane::ZelPlayer* sender, const Core::String& text) override {
        Trace("hook.Text " + std::to_string(sender->GetID()) + " " + std::string(text));
    }
    void OnDataMessage(Orvane::ZelPlayer* sender, std::uint32_t value, std::uint32_t size,
                       const std::uint8_t* data) override {
        Trace("hook.Data " + std::to_string(sender != nullptr ? sender->GetID() : 0) + " " +
              std::to_string(value) + " " + std::to_string(size) + " " +
              std::string(reinterpret_cast<const char*>(data), size));
    }
    void OnSessionLost() override { Trace("hook.SessionLost"); }

    std::vector<float> preUpdateDts;
    bool acceptJoins = true;
};

// A game of three traced levels ("zero", "one", "two"); each has one layer
// with a traced object and a jukebox. The clock is the test's.
class GameLoopTest : public ::testing::Test {
protected:
    GameLoopTest() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        traceLog = &log;
        Input::SetDeviceSource(&source);
        Orvane::ZelNet::SetCreator(&MakeFakeNet);
        Orvane::GameObject::nextObjectId = 0;
        factory = new TracingFactory();
        factory->makeLevel = [] { return new TracingLevel(); };
        for (const char* name : {"zero", "one", "two"}) {
            factory->AddLevel(name, [](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
                auto* layer = new Orvane::Layer(0.0f);
                layer->SetName("layer1");
                level.AddLayer(layer);
                layer->AddGameObject(new TracingObject());
                level.SetJukeBox(new TracingJukeBox());
            });
        }
        game = new TracingGame(factory);
        game->SetFrameClock([this] { return now; });
    }
    ~GameLoopTest() override {
        game.Reset();
        Orvane::ZelNet::SetCreator(nullptr);
        Input::SetDeviceSource(nullptr);
        traceLog = nullptr;
    }

    // One frame step with the clock moved on by ms first.
    void Frame(double ms = 16.0) {
        now += ms;
        game->Update();
    }
    FakeNet& Net() { return static_cast<FakeNet&>(*game->GetNetworkEngine()); }
    // The entries of the log that start with prefix.
    Log Only(const std::string& prefix) const {
        Log out;
        for (const std::string& entry : log)
            if (entry.rfind(prefix, 0) == 0)
                out.push_back(entry);
        return out;
    }

    Log log;
    double now = 1000.0;
    TracingSource source;
    TracingFactory* factory = nullptr;
    Core::Ref<TracingGame> game;
};


// --- The frame step

TEST_F(GameLoopTest, TheFirstFrameBuildsTheLevelAndRunsNoUpdate) {
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    Frame();

    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("zero"));
    EXPECT_EQ(log, (Log{"factory.CreateLevel 0 ids=zero", "game.OnGameStart", "level.OnStart zero"}));
    EXPECT_TRUE(game->preUpdateDts.empty());
}

// Every update is one update long (1/60 s), whatever the frame's length: a
// frame runs the updates its time and the time carried from earlier frames
// hold.
TEST_F(GameLoopTest, EveryUpdateIsASixtiethAndAFrameRunsTheUpdatesItsTimeHolds) {
    Frame(); // builds the level; the count restarts here
    Frame(20.0); // the frame after the start counts no time: no update
    EXPECT_TRUE(game->preUpdateDts.empty());
    EXPECT_EQ(game->GetUpdatesInLastFrame(), 0);
    const struct {
        double ms;
        int updates;
    } frames[] = {
        {.ms = 30.0, .updates = 1}, // 13.3 ms carried
        {.ms = 5.0, .updates = 1},  // 18.3 ms in all
        {.ms = 50.0, .updates = 3},
        {.ms = 8.0, .updates = 0},  // shorter than an update: carried
        {.ms = 9.0, .updates = 1},
    };
    int updates = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.ms);
        Frame(frame.ms);
        EXPECT_EQ(game->GetUpdatesInLastFrame(), frame.updates);
        updates += frame.updates;
    }
    ASSERT_EQ(game->preUpdateDts.size(), static_cast<std::size_t>(updates));
    for (const float dt : game->preUpdateDts)
        EXPECT_EQ(dt, 1.0f / 60.0f);
}

TEST_F(GameLoopTest, OneFrameRunsTheTwentyStepsInOrderWithTheirWork) {
    Frame();
    Frame();
    log.clear();
    game->SetStepObserver(&ObserveStep, nullptr);
    Frame();

    EXPECT_EQ(log, (Log{
                       "step.FileWork",
                       "step.LevelSwitch",
                       "step.Input",
                       "input.ReadKeys",
                       "step.ReplayPlayback",
                       "step.HudUpdate",
                       "step.ReplayRecording",
                       "step.PreUpdate",
                       "game.PreUpdate",
                       "step.LevelFrame",
                       "level.Update",
                       "object.Update",
                       "jukebox.Update",
                       "step.ObjectPasses",
                       "object.PostUpdate",
                       "object.PrePhysicsUpdate",
                       "step.Physics",
                       "step.Collision",
                       "step.PostCollision",
                       "game.PostCollision",
                       "step.PostCollisionPhysics",
                       "step.Network",
                       "net.UpdatePlayerInput",
                       "net.Update",
                       "step.OnlineSessions",
                       "step.Transforms",
                       "step.SceneGraphUpdate",
                       "step.Clear",
                       "step.Viewports",
                       "step.HudRender",
                   }));
}

// The steps of one update and their work, as a traced level runs them.
const Log updateSteps{
    "step.FileWork",       "step.LevelSwitch",    "step.Input",
    "input.ReadKeys",      "step.ReplayPlayback", "step.HudUpdate",
    "step.ReplayRecording", "step.PreUpdate",     "game.PreUpdate",
    "step.LevelFrame",     "level.Update",        "object.Update",
    "jukebox.Update",      "step.ObjectPasses",   "object.PostUpdate",
    "object.PrePhysicsUpdate", "step.Physics",    "step.Collision",
    "step.PostCollision",  "game.PostCollision",  "step.PostCollisionPhysics",
    "step.Network",        "net.UpdatePlayerInput", "net.Update",
    "step.OnlineSessions", "step.Transforms",     "step.SceneGraphUpdate",
};
const Log drawSteps{"step.Clear", "step.Viewports", "step.HudRender"};

// A frame of 50 ms (20 frames a second) runs three updates, each with its
// input, its objects, physics, collision and the scene graph's animations,
// and then draws the last one's picture once.
TEST_F(GameLoopTest, AFrameOfSeveralUpdatesRunsEachUpdateThenDrawsOnce) {
    Frame();
    Frame();
    Frame(); // the objects are filed
    log.clear();
    game->SetStepObserver(&ObserveStep, nullptr);
    Frame(50.0);

    Log expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), updateSteps.begin(), updateSteps.end());
    expected.insert(expected.end(), drawSteps.begin(), drawSteps.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(game->GetUpdatesInLastFrame(), 3);
    EXPECT_EQ(game->preUpdateDts, std::vector<float>(4, 1.0f / 60.0f));
}

// One loop pass with the clock moving ms while the frame runs: what the
// renderer was asked to present, and the rate the frame reports.
struct LoopPass {
    std::int32_t presents;
    double frameRate;
};

// A frame shorter than an update (120 Hz) runs none, draws nothing and
// presents nothing: the window keeps the last picture. The frame rate the
// game reports is the rate of the frames it drew.
TEST_F(GameLoopTest, AFrameShorterThanAnUpdateDrawsNothingAndTheRateCountsFramesDrawn) {
    auto* renderer = static_cast<Renderer::RecordingRenderer*>(game->GetRenderer().Get());
    const auto pass = [&](double ms) {
        const std::int32_t before = renderer->GetPresentCount();
        game->BeginFrame();
        now += ms;
        game->Update();
        game->EndFrame();
        return LoopPass{renderer->GetPresentCount() - before, game->GetCurrentFrameRate()};
    };
    pass(1000.0 / 60.0);
    pass(1000.0 / 60.0);
    pass(1000.0 / 60.0);
    int presents = 0;
    for (int i = 0; i < 120; ++i) {
        const LoopPass shown = pass(1000.0 / 120.0);
        EXPECT_EQ(shown.presents, game->GetUpdatesInLastFrame() > 0 ? 1 : 0) << i;
        EXPECT_LE(game->GetUpdatesInLastFrame(), 1) << i;
        presents += shown.presents;
        if (shown.presents == 1 && i > 1) {
            EXPECT_NEAR(shown.frameRate, 60.0, 0.01) << i;
        }
    }
    EXPECT_EQ(presents, 60);
}

// The game at its frame lock (60 frames a second) on a busy machine, for a
// simulated minute: the lock's wait wakes late (up to 0.6 ms, one frame in
// fifty 2 to 8 ms), the frame's work and the message pump between frames
// vary. The game's updates keep real time, and every frame that ended near
// its deadline after one that did too runs exactly one update.
TEST_F(GameLoopTest, AtTheFrameLockTheUpdatesKeepRealTimeOnABusyMachine) {
    traceLog = nullptr; // a minute of updates
    std::mt19937 random(17);
    const auto drawn = [&](double low, double high) {
        return low + (high - low) * static_cast<double>(random()) / 4294967296.0;
    };
    double late = 0.0;
    game->SetSleepFunction([&](double deadline) {
        now = std::max(now, deadline + Engine::RenderingApplication::SleepMargin + late);
    });
    game->SetIdleFunction([&] { now += 0.01; });
    game->SetDesiredFrameRate(60.0);
    game->LockFrameRate(true);
    const auto frame = [&](double work) {
        game->BeginFrame();
        game->Update();
        now += work;
        game->EndFrame();
        now += drawn(0.05, 0.4); // the message pump
    };
    frame(5.0); // builds the level
    frame(5.0); // counts from the build's end: no update
    const double first = now;
    // A frame counts its updates at its start: from the end of the frame
    // before it (late by lates[0]) and that of the one before that.
    double lates[2] = {0.0, 0.0};
    int updates = 0;
    int frames = 0;
    int onTime = 0;
    while (now - first < 60000.0) {
        late = drawn(0.0, 0.6) + (random() % 50 == 0 ? drawn(2.0, 8.0) : 0.0);
        frame(drawn(2.0, 9.0));
        updates += game->GetUpdatesInLastFrame();
        ++frames;
        if (frames > 2 && lates[0] < 1.0 && lates[1] < 1.0) {
            ++onTime;
            EXPECT_EQ(game->GetUpdatesInLastFrame(), 1) << frames;
        }
        lates[1] = lates[0];
        lates[0] = late;
    }
    const double real = now - first;
    EXPECT_NEAR(updates * 1000.0 / 60.0 / real, 1.0, 0.005);
    EXPECT_NEAR(static_cast<double>(frames) * 1000.0 / real, 60.0, 0.3);
    EXPECT_GT(onTime, 3000);
}

// A switch ends the updates of its frame: the time the frame held was the
// old level's. The frame draws the new level; the next one counts from the
// switch's end and runs none; then every frame runs what its time holds.
TEST_F(GameLoopTest, ASwitchInAFramesFirstUpdateEndsThatFramesUpdates) {
    Frame();
    Frame();
    Frame();
    game->GoToLevel(2);
    log.clear();
    game->SetStepObserver(&ObserveStep, nullptr);
    Frame(50.0);
    EXPECT_EQ(Only("step.FileWork").size(), 1u);
    EXPECT_EQ(Only("step.HudRender").size(), 1u);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("two"));
    Frame(50.0);
    EXPECT_EQ(game->GetUpdatesInLastFrame(), 0);
    Frame(50.0);
    EXPECT_EQ(game->GetUpdatesInLastFrame(), 3);
}

// The HUD's controls and cursor hand their pictures to the draw list in
// the HUD's update; of a frame of several updates only the last update's
// are drawn, once.
TEST_F(GameLoopTest, TheHudDrawsTheLastUpdatesPictureOnceAFrame) {
    struct Seen {
        Orvane::Game* game;
        std::vector<std::size_t> atDraw; // screen objects when the HUD draws
    } seen{game.Get(), {}};
    // The pointer inside the window, where the HUD draws its cursor.
    source.clientArea = {0, 0, 320, 240};
    source.cursorX = 100;
    source.cursorY = 100;
    Frame();
    Frame();
    Frame(); // the HUD takes up its cursor
    game->SetStepObserver(
        [](Orvane::Game::UpdateStep step, void* data) {
            auto* s = static_cast<Seen*>(data);
            if (step == Orvane::Game::UpdateStep::HudRender)
                s->atDraw.push_back(
                    s->game->GetSceneGraph()->GetRenderQueue().GetScreenObjects().size());
        },
        &seen);
    Frame(1000.0 / 60.0);
    Frame(50.0);
    Frame(200.0 / 3.0);
    ASSERT_EQ(seen.atDraw.size(), 3u);
    ASSERT_GT(seen.atDraw[0], 0u) << "the HUD drew nothing: no cursor?";
    EXPECT_EQ(seen.atDraw[1], seen.atDraw[0]);
    EXPECT_EQ(seen.atDraw[2], seen.atDraw[0]);
}

TEST_F(GameLoopTest, TheLevelsClearColourReachesTheBackBufferOnlyWhenItAsks) {
    Frame();
    auto* renderer = static_cast<Renderer::RecordingRenderer*>(game->GetRenderer().Get());
    const Math::Color colour{0.25f, 0.5f, 0.75f, 1.0f};
    game->GetCurrentLevel()->SetClearColor(colour);
    Frame();
    Frame();
    EXPECT_NE(renderer->GetClearColor().r, colour.r);

    game->GetCurrentLevel()->SetClearBackBuffer(true);
    Frame();
    EXPECT_EQ(renderer->GetClearColor().r, colour.r);
    EXPECT_EQ(renderer->GetClearColor().b, colour.b);
}

// --- Level switch

TEST_F(GameLoopTest, ASwitchRequestedInAFrameRunsAtTheStartOfTheNextUpdateBeforeInput) {
    Frame();
    Frame();
    Frame(); // the objects are filed
    ASSERT_TRUE(Net().Begin(Orvane::LocalZelNet::Role::Client,
                            GameLoopTests::MakePlayer(7, "me", game.Get())));
    game->AddCollisionAssets(new Collision2D::CollisionActor());
    game->GoToLevel(2);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("zero")); // only recorded
    log.clear();
    game->SetStepObserver(&ObserveStep, nullptr);
    Frame();

    const Log expected{
        "step.FileWork",
        "step.LevelSwitch",
        "object.OnEnd",
        "level.OnEnd zero",
        "jukebox.StopMusic",
        "level.Released zero",
        "factory.ClearLevelObjects level=gone index=2 assets=0 forms=0 ids=used",
        "net.ClearNetworkGameObjects",
        "factory.CreateLevel 2 ids=zero",
        "level.OnStart two",
        "net.Send type=16 id=7 all=yes reliable=yes pending=no",
        "step.Input",
        "input.ReadKeys",
    };
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(Log(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    EXPECT_EQ(Only("game.OnGameStart").size(), 0u); // not on a switch
}

// What the window shows across a switch: the old level's last frame stays
// until the new level's first frame, drawn whole in the switch's update, is
// presented; the frame after it, timed from the switch's end, runs no
// update, draws nothing and so presents nothing either: swapping its
// undrawn back buffer would show black or an older frame for a frame.
TEST_F(GameLoopTest, ASwitchPresentsNothingBetweenTheOldLevelsLastFrameAndTheNewLevelsFirst) {
    const Math::Color zeroColour{1.0f, 0.0f, 0.0f, 1.0f};
    const Math::Color twoColour{0.0f, 0.0f, 1.0f, 1.0f};
    // Each level clears to a colour of its own as it starts: the last clear
    // before a present names the level whose frame the window shows.
    struct ColouredLevel : TracingLevel {
        void OnStart() override {
            SetClearBackBuffer(true);
            SetClearColor(GetName() == Core::String("two") ? Math::Color{0.0f, 0.0f, 1.0f, 1.0f}
                                                           : Math::Color{1.0f, 0.0f, 0.0f, 1.0f});
        }
    };
    factory->makeLevel = [] { return new ColouredLevel(); };
    auto* renderer = static_cast<Renderer::RecordingRenderer*>(game->GetRenderer().Get());
    struct Shown {
        std::int32_t presents;
        std::size_t clears;
        float red; // of the last clear: whose frame the window holds
    };
    const auto loopFrame = [&](double ms) {
        renderer->ClearRecording();
        const std::int32_t before = renderer->GetPresentCount();
        now += ms;
        game->BeginFrame();
        game->Update();
        game->EndFrame();
        return Shown{renderer->GetPresentCount() - before,
                     renderer->CountCalls(Renderer::Operation::ClearColorBuffer), renderer->GetClearColor().r};
    };

    // The first frame builds the level, the next is timed from its start
    // (no update): neither draws, so neither presents.
    Shown shown = loopFrame(16.0);
    EXPECT_EQ(shown.presents, 0);
    shown = loopFrame(16.0);
    EXPECT_EQ(shown.presents, 0);
    for (int i = 0; i < 2; ++i) {
        shown = loopFrame(16.0);
        EXPECT_EQ(shown.presents, 1);
        EXPECT_EQ(shown.clears, 1u);
        EXPECT_EQ(shown.red, zeroColour.r);
    }

    game->GoToLevel(2);
    shown = loopFrame(16.0); // the switch, then the new level's frame
    EXPECT_EQ(shown.presents, 1);
    EXPECT_EQ(shown.clears, 1u);
    EXPECT_EQ(shown.red, twoColour.r);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("two"));

    shown = loopFrame(16.0); // timed from the switch's end: no update
    EXPECT_EQ(shown.presents, 0);
    EXPECT_EQ(shown.clears, 0u);

    shown = loopFrame(16.0);
    EXPECT_EQ(shown.presents, 1);
    EXPECT_EQ(shown.red, twoColour.r);
}

TEST_F(GameLoopTest, TheSwitchEmptiesTheEnginesAndTheHudAndRestartsObjectIds) {
    Frame();
    Frame();
    Core::Ref<Orvane::GameObject> body(new Orvane::GameObject());
    ASSERT_TRUE(body->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    const std::uint32_t bodyId = body->GetPhysicsId();
    game->GetHUD()->AddForm(new GUI::Form());
    ASSERT_EQ(game->GetHUD()->GetForms().size(), 1u);
    game->GoToLevel(1);
    Frame();
    EXPECT_EQ(game->GetHUD()->GetForms().size(), 0u);
    EXPECT_EQ(game->GetPhysicsEngine()->GetRigidBody(bodyId), nullptr);
    // The new level's object was the first made after the reset.
    Core::Vector<Orvane::GameObject*> objects;
    game->GetCurrentLevel()->CollectGameObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetID(), 0u);
}

TEST_F(GameLoopTest, TheLastRequestOfAFrameWins) {
    Frame();
    game->GoToLevel(2);
    game->GoToLevel("one");
    Frame();
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("zero")); // no update yet
    Frame();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("one"));
}

struct RequestCase {
    const char* name;
    std::int32_t startLevel;
    void (*request)(Orvane::Game&);
    bool pending;
    std::int32_t requested;
};

TEST_F(GameLoopTest, RequestsOutsideTheLevelsAreIgnored) {
    const RequestCase cases[] = {
        {.name = "index at the count", .startLevel = 0,
         .request = [](Orvane::Game& g) { g.GoToLevel(3); }, .pending = false, .requested = 0},
        {.name = "negative index", .startLevel = 0,
         .request = [](Orvane::Game& g) { g.GoToLevel(-1); }, .pending = false, .requested = 0},
        {.name = "unknown name", .startLevel = 0,
         .request = [](Orvane::Game& g) { g.GoToLevel(Core::String("nowhere")); },
         .pending = false, .requested = 0},
        {.name = "next on the last", .startLevel = 2,
         .request = [](Orvane::Game& g) { g.GoToNextLevel(); }, .pending = false, .requested = 0},
        {.name = "previous on the first", .startLevel = 0,
         .request = [](Orvane::Game& g) { g.GoToPreviousLevel(); }, .pending = false, .requested = 0},
        {.name = "next", .startLevel = 1,
         .request = [](Orvane::Game& g) { g.GoToNextLevel(); }, .pending = true, .requested = 2},
        {.name = "previous", .startLevel = 1,
         .request = [](Orvane::Game& g) { g.GoToPreviousLevel(); }, .pending = true,
         .requested = 0},
        {.name = "restart", .startLevel = 1,
         .request = [](Orvane::Game& g) { g.RestartLevel(); }, .pending = true, .requested = 1},
        {.name = "last", .startLevel = 0,
         .request = [](Orvane::Game& g) { g.GoToLastLevel(); }, .pending = true, .requested = 2},
        {.name = "by name", .startLevel = 0,
         .request = [](Orvane::Game& g) { g.GoToLevel(Core::String("two")); }, .pending = true,
         .requested = 2},
    };
    Frame();
    Frame();
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        game->GoToLevel(c.startLevel);
        // The switch restarts the frame timing: the step after it skips.
        Frame();
        Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), c.startLevel);
        c.request(*game);
        EXPECT_EQ(game->IsLevelSwitchPending(), c.pending);
        if (c.pending) {
            EXPECT_EQ(game->GetRequestedLevelIndex(), c.requested);
        }
    }
}

TEST_F(GameLoopTest, APendingSwitchToAnIndexTheFactoryNoLongerCountsKeepsTheLevel) {
    Frame();
    Frame();
    game->GoToLevel(2);
    ASSERT_TRUE(game->IsLevelSwitchPending());
    factory->countedLevels = 2; // the factory could still build index 2
    log.clear();
    Frame();
    EXPECT_TRUE(Only("factory.").empty()) << Only("factory.").front();
    EXPECT_TRUE(Only("level.OnEnd").empty());
    EXPECT_TRUE(Only("level.Released").empty());
    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("zero"));
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0);
    EXPECT_FALSE(game->IsLevelSwitchPending());
}

TEST(GameStart, AStartingIndexAtTheCountStartsAtLevelZero) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    auto* factory = new OrvaneTest::TestLevelFactory();
    factory->AddStandardLevel("a");
    factory->AddStandardLevel("b");
    Core::Ref<GameTest::TestGame> game(new GameTest::TestGame(factory, 2));
    EXPECT_EQ(game->GetStartingLevelIndex(), 0);
    Core::Ref<GameTest::TestGame> second;
    game.Reset();
    auto* other = new OrvaneTest::TestLevelFactory();
    other->AddStandardLevel("a");
    other->AddStandardLevel("b");
    second = new GameTest::TestGame(other, 1);
    second->Update();
    EXPECT_EQ(second->GetCurrentLevel()->GetName(), Core::String("b"));
    EXPECT_EQ(second->GetResolutionWidth(), 320);
    EXPECT_EQ(second->GetResolutionHeight(), 240);
}

// --- Exit

TEST_F(GameLoopTest, ExitTearsDownInItsOrder) {
    Frame();
    Frame();
    Frame(); // the objects are filed
    game->AddCollisionAssets(new Collision2D::CollisionActor());
    log.clear();
    game->OnExit();

    EXPECT_EQ(log, (Log{
                       "net.Stop hud=gone",
                       "object.OnEnd",
                       "level.OnEnd zero",
                       "game.OnGameEnd",
                       "jukebox.StopMusic",
                       "level.Released zero",
                       "factory.Released",
                       "net.Destroyed",
                   }));
    EXPECT_EQ(game->GetHUD(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    EXPECT_TRUE(game->GetCollisionAssets().empty());
    EXPECT_EQ(game->GetSoundEngine(), nullptr);
    EXPECT_EQ(game->GetPhysicsEngine(), nullptr);
    EXPECT_EQ(game->GetCollisionEngine(), nullptr);
    game->Update(); // a frame after exit does nothing
}

// An object a script handed to the game and a layer both hold: each lets go
// once, whichever is last frees it (the sanitizers see a double free).
TEST_F(GameLoopTest, AnObjectTheGameManagesAndALayerHoldsIsFreedOnce) {
    Frame();
    Frame();
    Frame(); // the objects are filed
    Core::Vector<Orvane::GameObject*> objects;
    game->GetCurrentLevel()->CollectGameObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    Orvane::GameObject* shared = objects[0];
    game->AddManagedObject(shared, "shared");
    game->AddManagedObject(nullptr, "nothing");
    EXPECT_EQ(game->GetManagedObjects().size(), 1u);

    game->GoToLevel(1); // the layer lets go at the switch
    Frame();
    EXPECT_EQ(shared->GetReferenceCount(), 1);
    EXPECT_TRUE(shared->IsDestroyed());
    game->OnExit(); // the game lets go last
    EXPECT_TRUE(game->GetManagedObjects().empty());
}

// --- Network

TEST_F(GameLoopTest, NetworkMessagesReachTheirHooks) {
    Core::Ref<Orvane::ZelPlayer> player(
        GameLoopTests::MakePlayer(3, "p", game.Get()));
    // The game's callback receives every message through a pointer.
    const auto send = [](Orvane::NetMessage* message) {
        Core::Ref<Orvane::NetMessage> held(message);
        return Orvane::Game::NetworkMessage(message);
    };
    const Network::Address host("127.0.0.1", 4000);
    const std::uint8_t refused[4] = {0xFE, 0xFF, 0xFF, 0xFF}; // -2
    const std::uint8_t accepted[4] = {5, 0, 0, 0};
    const std::uint8_t bytes[3] = {'a', 'b', 'c'};
    EXPECT_TRUE(send(new Orvane::NetSessionMessage(Orvane::SessionHosted, host)));
    EXPECT_TRUE(send(new Orvane::NetSessionMessage(Orvane::SessionJoined, host)));
    EXPECT_TRUE(send(new Orvane::NetPlayerMessage(Orvane::AcceptPlayer, player.Get())));
    game->acceptJoins = false;
    EXPECT_FALSE(send(new Orvane::NetPlayerMessage(Orvane::AcceptPlayer, player.Get())));
    EXPECT_TRUE(send(new Orvane::NetDataMessage(Orvane::JoinResult, 0, 0, refused, nullptr)));
    EXPECT_TRUE(send(new Orvane::NetDataMessage(Orvane::JoinResult, 0, 0, accepted, nullptr)));
    EXPECT_TRUE(send(new Orvane::NetPlayerMessage(Orvane::PlayerArrived, player.Get())));
    EXPECT_TRUE(send(new Orvane::NetPlayerMessage(Orvane::PlayerDeparted, player.Get())));
    EXPECT_TRUE(send(new Orvane::NetTextMessage(Orvane::TextReceived, "hi", player.Get())));
    EXPECT_TRUE(send(new Orvane::NetDataMessage(Orvane::DataReceived, 9, 3, bytes, player.Get())));

    EXPECT_EQ(Only("hook."), (Log{
                                 "hook.SessionHosted",
                                 "hook.SessionJoined",
                                 "hook.JoinRequest 3",
                                 "hook.JoinRequest 3",
                                 "hook.JoinReply -2",
                                 "hook.JoinReply 0", // a new player's id is not a code
                                 "hook.PlayerJoined 3",
                                 "hook.PlayerLeft 3",
                                 "hook.Text 3 hi",
                                 "hook.Data 3 9 3 abc",
                             }));
}

TEST_F(GameLoopTest, ALostSessionOnAClientDropsTheNetworkObjectsThenListensAgain) {
    ASSERT_TRUE(Net().Begin(Orvane::LocalZelNet::Role::Client,
                            GameLoopTests::MakePlayer(1, "c", game.Get())));
    Orvane::NetSessionMessage lost(Orvane::SessionLost, Network::Address());
    EXPECT_TRUE(Orvane::Game::NetworkMessage(&lost));
    EXPECT_EQ(log, (Log{"net.RemoveAllNetObjects", "hook.SessionLost", "net.ListenForSessions"}));

    log.clear();
    Net().Stop();
    ASSERT_TRUE(Net().Begin(Orvane::LocalZelNet::Role::Server,
                            GameLoopTests::MakePlayer(1, "s", game.Get())));
    log.clear();
    Orvane::Game::NetworkMessage(&lost);
    EXPECT_EQ(log, (Log{"hook.SessionLost"}));
}

TEST_F(GameLoopTest, OnlySessionsOfThisGamesNetworkIdAreListed) {
    Net().SetNetworkID("cadrith");
    Net().AddSession("first", "cadrith");
    Net().AddSession("other", "elsewhere");
    Net().AddSession("second", "cadrith");
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(game->GetOnlineSessions().size(), 2u);
    EXPECT_EQ(game->GetOnlineSessions()[0].GetHostName(), Core::String("first"));
    EXPECT_EQ(game->GetOnlineSessions()[1].GetHostName(), Core::String("second"));
}

TEST(GameNetwork, WithoutAGameAMessageIsAnsweredFalse) {
    ASSERT_EQ(Orvane::Game::GetInstance(), nullptr);
    Orvane::NetSessionMessage hosted(Orvane::SessionHosted, Network::Address());
    EXPECT_FALSE(Orvane::Game::NetworkMessage(&hosted));
}

// --- Settings

TEST_F(GameLoopTest, TheMasterVolumeIsClampedToZeroToTen) {
    if (!game->GetSoundEngine()->IsInitialized())
        GTEST_SKIP() << "no audio device, not even the null one";
    game->SetMasterVolume(12.0f);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 10.0f);
    game->SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.0f);
}

// --- A whole level (the benchmark's scene)

TEST(GameCrowd, AFallingCrowdOfSpritesComesToTheFloorAndStaysInsideTheWalls) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    Orvane::GameObject::nextObjectId = 0;
    auto* factory = new OrvaneTest::TestLevelFactory();
    OrvaneTest::AddCrowdLevel(*factory, "crowd", 20, true);
    Core::Ref<GameTest::TestGame> game(new GameTest::TestGame(factory));
    game->Update();
    for (int frame = 0; frame < 240; ++frame)
        game->Update(1.0f / 60.0f);

    Core::Vector<Orvane::GameObject*> objects;
    game->GetCurrentLevel()->FindLayer("layer1")->GetGameObjects(objects);
    int sprites = 0;
    float lowest = 1e9f;
    for (Orvane::GameObject* object : objects) {
        if (dynamic_cast<Orvane::Sprite*>(object) == nullptr)
            continue;
        ++sprites;
        const Math::Point2D p = object->GetPosition();
        EXPECT_GT(p.x, -400.0f);
        EXPECT_LT(p.x, 400.0f);
        EXPECT_GT(p.y, -300.0f);
        EXPECT_LT(p.y, 300.0f);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_EQ(sprites, 20);
    // Fallen to the floor at -300, and held there.
    EXPECT_LT(lowest, -250.0f);
    game->OnExit();
}

TEST(GameStart, AFactoryThatGivesNoLevelIsAskedOnceAndTheGameRunsWithout) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    auto* factory = new OrvaneTest::TestLevelFactory(); // no levels: CreateLevel gives null
    Core::Ref<TracingGame> game(new TracingGame(factory));
    Log log;
    traceLog = &log;
    double now = 0.0;
    game->SetFrameClock([&now] { return now; });
    for (int frame = 0; frame < 4; ++frame) {
        now += 16.0;
        game->Update();
    }
    traceLog = nullptr;
    EXPECT_EQ(factory->createCalls, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "game.OnGameStart"), 1);
    EXPECT_EQ(game->preUpdateDts.size(), 2u); // the updates run, with no level
}

} // namespace GameLoopTests
