// The "Game" script table, called from Lua on a running game.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"
#include "support/TestLevelFactory.h"

#include "collision/Collision_CollisionActor.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_ZelNet.h"
#include "pal/PAL_FileSystem.h"
#include "sound/Sound_Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace GameBindingsTests {

using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::RunLua;
using ScriptTest::True;

// A network game that starts and hosts without sockets, so that the rows'
// order of calls shows.
class StartingNet : public Orvane::ZelNet {
public:
    // A start while already running returns false and records nothing, so the list shows
    // successful starts only. The numbers a and b are written without a space: an empty name with
    // 5 and 3 reads "client  53", with two spaces.
    bool Start(bool host, Orvane::NetMessageCallback callback, const Core::String& name,
               const Core::String&, std::int32_t a, std::int32_t b, std::int32_t ticks,
               std::uint16_t broadcastPort, std::uint16_t sessionPort) override {
        if (started)
            return false;
        started = true;
        calls.push_back(std::string(host ? "host " : "client ") + std::string(name) + " " +
                        std::to_string(a) + std::to_string(b) + " " + std::to_string(ticks) +
                        " " + std::to_string(broadcastPort) + " " + std::to_string(sessionPort) +
                        (callback == &Orvane::Game::NetworkMessage ? " game" : " other"));
        return true;
    }
    // Returns whether it was running, so a second stop in a row gives false.
    bool Stop() override {
        const bool wasStarted = started;
        started = false;
        return wasStarted;
    }
    // The call is recorded even when nothing was started, so an empty list proves that the row
    // never got this far. std::to_string writes the interval with six decimals, 0.25 as 0.250000.
    bool HostSession(const Core::String& player, std::uint32_t maxPlayers, std::int32_t scope,
                     float interval) override {
        calls.push_back("hostsession " + std::string(player) + " " + std::to_string(maxPlayers) +
                        " " + std::to_string(scope) + " " + std::to_string(interval));
        return started;
    }
    bool started = false;
    std::vector<std::string> calls;
};

Orvane::ZelNet* MakeStartingNet() {
    return new StartingNet();
}

// A game of ten levels named "l0" to "l9", with "level1" at index 6; the
// script engine runs and the game is the global "game".
class GameBindingsTest : public ::testing::Test {
protected:
    GameBindingsTest() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        // Installed before the game is made, so the network game it gets is a StartingNet. The
        // cast in Net() relies on this.
        Orvane::ZelNet::SetCreator(&MakeStartingNet);
        auto* factory = new OrvaneTest::TestLevelFactory();
        for (int i = 0; i < 10; ++i) {
            std::string name = "l";
            name.append(std::to_string(i));
            // Index 6 gets a name whose digit differs from its index, so a lookup by name cannot
            // be mistaken for one by number.
            factory->AddStandardLevel(i == 6 ? std::string("level1") : name);
        }
        // The game starts at index 4, in the middle of the list, so there are levels to reach in
        // both directions.
        game = new GameTest::TestGame(factory, 4);
        // Game time comes from this member alone and moves only when Frame adds to it, which keeps
        // the tests independent of the real clock.
        game->SetFrameClock([this] { return now; });
        game->PushToScript(Lua());
        lua_setglobal(Lua(), "game");
        Frame();
        Frame();
    }
    // The game goes while the script engine still runs, and the creator is put back so that later
    // tests do not get a StartingNet.
    ~GameBindingsTest() override {
        game.Reset();
        Orvane::ZelNet::SetCreator(nullptr);
    }

    lua_State* Lua() const { return mainScriptState; }
    void Frame() {
        now += 16.0;
        game->Update();
    }
    // Runs frames until the pending switch has run.
    void Settle() {
        // A switch is only requested by the script and carried out by later updates, so a few
        // frames must pass before the new level can be checked.
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    // The cast is unchecked and holds only because the constructor installed MakeStartingNet.
    StartingNet& Net() { return static_cast<StartingNet&>(*game->GetNetworkEngine()); }

    // Declared before the game, so it is constructed first and destroyed last. The constructor
    // already needs its Lua state to push the game.
    ScriptEngineScope engine;
    double now = 1000.0;
    Core::Ref<GameTest::TestGame> game;
};


TEST_F(GameBindingsTest, TheTableHasItsRowsInOrder) {
    const std::vector<std::string> expected = {
        "ObjectFunction", "SetTitle", "GetTitle", "SetIcon", "GetIcon", "GetDirectory",
        "GetExecutableName", "GetExecutableNameNoExtension", "GetCurrentLevel",
        "GetCurrentLevelIndex", "GetLevelsCount", "GoToLevel", "GoToNextLevel",
        "GoToPreviousLevel", "GoToLastLevel", "GoToFirstLevel", "GoToStartingLevel",
        "RestartLevel", "Save", "Load", "GetCollisionEngine", "GetPhysicsEngine",
        "GetSoundEngine", "GetNetworkEngine", "GetSceneGraph", "SetMasterVolume",
        "GetMasterVolume", "GetResolutionWidth", "GetResolutionHeight", "AddCollisionAssets",
        "GetCollisionAssets", "NetworkStart", "NetworkShutdown", "HostNetworkGame",
        "JoinNetworkGame", "IsNetworkGame", "IsServer", "GetOnlineSessionsCount",
        "GetOnlineSession", "ReplayRecordingStart", "ReplayRecordingStop", "ReplayStart",
        "ReplayStop", "SetDesiredFrameRate", "LockFrameRate", "IsFrameRateLocked",
        "GetDesiredFrameRate", "GetCurrentFrameRate", "GetKeyboard", "GetMouse", "SetVSync",
        "IsVSync", "ToggleFullScreen", "IsFullScreen", "AutoToggleFullScreen", "Exit",
        "GetReplayFiles", "GetSavedGames", "SetOneWayCollision", "AddManagedObject"};
    std::vector<std::string> names;
    // The table has no stored length. A row with a null name ends it.
    for (const ScriptMethod* row = Orvane::Game::scriptBindings.methods; row->name != nullptr;
         ++row)
        names.emplace_back(row->name);
    EXPECT_EQ(names, expected);
}

TEST_F(GameBindingsTest, GoToLevelTakesAnIndexOrANameAndSwitchesAtTheNextUpdate) {
    EXPECT_EQ(Number(Lua(), "game:GetCurrentLevelIndex()"), 4.0);
    EXPECT_EQ(Number(Lua(), "game:GetLevelsCount()"), 10.0);

    ASSERT_EQ(RunLua(Lua(), "game:GoToLevel(3)"), "");
    // Still the old index, because the request has not yet been carried out by an update.
    EXPECT_EQ(Number(Lua(), "game:GetCurrentLevelIndex()"), 4.0);
    Settle();
    EXPECT_EQ(Number(Lua(), "game:GetCurrentLevelIndex()"), 3.0);
    EXPECT_TRUE(True(Lua(), "game:GetCurrentLevel():GetName() == 'l3'"));

    ASSERT_EQ(RunLua(Lua(), "game:GoToLevel('level1')"), "");
    Settle();
    EXPECT_EQ(Number(Lua(), "game:GetCurrentLevelIndex()"), 6.0);

    // An unknown name, the index just past the last one (9), a negative index and a missing
    // argument are all ignored: the script gets no error and no switch is left pending.
    for (const char* ignored : {"game:GoToLevel('nowhere')", "game:GoToLevel(10)",
                                "game:GoToLevel(-1)", "game:GoToLevel()"}) {
        SCOPED_TRACE(ignored);
        ASSERT_EQ(RunLua(Lua(), ignored), "");
        EXPECT_FALSE(game->IsLevelSwitchPending());
    }
}

TEST_F(GameBindingsTest, TheNavigationRowsStopAtBothEnds) {
    ASSERT_EQ(RunLua(Lua(), "game:GoToFirstLevel()"), "");
    Settle();
    ASSERT_EQ(RunLua(Lua(), "game:GoToPreviousLevel()"), "");
    // At the first level there is no wrap to the last one, and the request leaves nothing pending.
    // The same holds for the next level at the other end.
    EXPECT_FALSE(game->IsLevelSwitchPending());

    ASSERT_EQ(RunLua(Lua(), "game:GoToLastLevel()"), "");
    Settle();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 9);
    ASSERT_EQ(RunLua(Lua(), "game:GoToNextLevel()"), "");
    EXPECT_FALSE(game->IsLevelSwitchPending());

    ASSERT_EQ(RunLua(Lua(), "game:GoToStartingLevel()"), "");
    Settle();
    // The starting level is the index given to the constructor, 4, not the first in the list.
    EXPECT_EQ(game->GetCurrentLevelIndex(), 4);
}

TEST_F(GameBindingsTest, SettingsAndEnginesReachScripts) {
    EXPECT_EQ(Number(Lua(), "game:GetResolutionWidth()"), 320.0);
    EXPECT_EQ(Number(Lua(), "game:GetResolutionHeight()"), 240.0);
    ASSERT_EQ(RunLua(Lua(), "game:SetMasterVolume(12)"), "");
    if (game->GetSoundEngine()->IsInitialized()) { // else the volume stays where it was
        // The 12 set above is cut to the upper limit of 10.
        EXPECT_EQ(Number(Lua(), "game:GetMasterVolume()"), 10.0);
    }
    ASSERT_EQ(RunLua(Lua(), "game:SetTitle('Cadrith') game:SetDesiredFrameRate(60) "
                            "game:LockFrameRate(true)"),
              "");
    EXPECT_TRUE(True(Lua(), "game:GetTitle() == 'Cadrith'"));
    EXPECT_EQ(Number(Lua(), "game:GetDesiredFrameRate()"), 60.0);
    EXPECT_TRUE(True(Lua(), "game:IsFrameRateLocked()"));
    // These two rows return no value at all, not nil, while the engine and device rows below
    // return one.
    EXPECT_EQ(ResultCount(Lua(), "game:GetSoundEngine()"), 0);
    EXPECT_EQ(ResultCount(Lua(), "game:GetSceneGraph()"), 0);
    EXPECT_EQ(ResultCount(Lua(), "game:GetCollisionEngine()"), 1);
    EXPECT_EQ(ResultCount(Lua(), "game:GetPhysicsEngine()"), 1);
    EXPECT_EQ(ResultCount(Lua(), "game:GetKeyboard()"), 1);
    EXPECT_EQ(ResultCount(Lua(), "game:GetMouse()"), 1);
    // Passed in as a global instead of being written into the Lua source, where backslashes in a
    // path would be read as escapes.
    lua_pushstring(Lua(), PAL::GetExecutableDirectory());
    lua_setglobal(Lua(), "directory");
    EXPECT_TRUE(True(Lua(), "game:GetDirectory() == directory"));
    // The test program has no ".exe" to cut.
    EXPECT_TRUE(True(Lua(), "game:GetExecutableNameNoExtension() == game:GetExecutableName()"));
    ASSERT_EQ(RunLua(Lua(), "game:SetOneWayCollision(true)"), "");
    EXPECT_TRUE(Orvane::oneWayCollision);
    // This is a global that outlives the game, so it is put back for the tests that follow.
    Orvane::oneWayCollision = false;
}

TEST_F(GameBindingsTest, HostingNeedsAStartedNetworkGame) {
    EXPECT_TRUE(True(Lua(), "game:HostNetworkGame('s', 'p', 'pw', 4) == false"));
    // Hosting is refused before the network game is asked for anything.
    EXPECT_TRUE(Net().calls.empty());

    EXPECT_TRUE(True(Lua(), "game:NetworkStart('cadrith')"));
    EXPECT_EQ(game->GetNetworkEngine()->GetNetworkID(), Core::String("cadrith"));
    EXPECT_TRUE(True(Lua(), "game:HostNetworkGame('s', 'p', 'pw', 4)"));
    // The first line comes from NetworkStart, as a client with an empty name. Start refuses while
    // running, so the second line shows that hosting stopped the client before starting again as
    // host "s". Only then is the session opened, for player "p" with 4 places.
    EXPECT_EQ(Net().calls, (std::vector<std::string>{
                               "client  53 60 3000 0 game",
                               "host s 53 60 3000 0 game",
                               "hostsession p 4 1 0.250000",
                           }));
    EXPECT_TRUE(True(Lua(), "game:NetworkShutdown()"));
    EXPECT_TRUE(True(Lua(), "game:NetworkShutdown() == false"));
    EXPECT_EQ(Number(Lua(), "game:GetOnlineSessionsCount()"), 0.0);
    EXPECT_EQ(ResultCount(Lua(), "game:GetOnlineSession(0)"), 0);
}

TEST_F(GameBindingsTest, CollisionAssetsAreKeptInOrderAndAnEmptySaveListGivesNoValue) {
    auto* first = new Collision2D::CollisionActor();
    auto* second = new Collision2D::CollisionActor();
    first->PushToScript(Lua());
    lua_setglobal(Lua(), "first");
    second->PushToScript(Lua());
    lua_setglobal(Lua(), "second");
    // The third call passes the game itself, which is no collision actor. It is ignored without an
    // error, so two assets remain.
    ASSERT_EQ(RunLua(Lua(), "game:AddCollisionAssets(first) game:AddCollisionAssets(second) "
                            "game:AddCollisionAssets(game)"),
              "");
    EXPECT_EQ(Number(Lua(), "#game:GetCollisionAssets()"), 2.0);
    ASSERT_EQ(game->GetCollisionAssets().size(), 2u);
    EXPECT_EQ(game->GetCollisionAssets()[1], second);
    // Drops the script's references. The assets were checked before this, while both were surely
    // alive.
    RunLua(Lua(), "first = nil second = nil");

    // A fresh, empty "Saves" folder of this process.
    const std::filesystem::path saves =
        std::filesystem::path(std::string(Core::ToNativePath(PAL::GetExecutableDirectory()))) /
        "Saves";
    const bool existed = std::filesystem::exists(saves);
    // The rows are checked only when the folder is missing or empty, as any file in it could
    // change the result. An empty list gives no value instead of an empty table.
    if (!existed || std::filesystem::is_empty(saves)) {
        std::filesystem::create_directories(saves);
        EXPECT_EQ(ResultCount(Lua(), "game:GetSavedGames()"), 0);
        EXPECT_EQ(ResultCount(Lua(), "game:GetReplayFiles()"), 0);
        // Other test processes may have put files there meanwhile: then the
        // folder stays.
        std::error_code ignored;
        // Only a folder made by this test is removed. std::filesystem::remove does not delete a
        // directory with files in it, and with the error code it reports that without throwing.
        if (!existed)
            std::filesystem::remove(saves, ignored);
    }
}

TEST_F(GameBindingsTest, AScriptManagedObjectThatALayerHoldsIsFreedOnce) {
    Frame(); // the first update files the level's objects
    Core::Vector<Orvane::GameObject*> objects;
    game->GetCurrentLevel()->CollectGameObjects(objects);
    ASSERT_FALSE(objects.empty()); // the camera
    objects[0]->PushToScript(Lua());
    lua_setglobal(Lua(), "camera");
    // Adding the same camera again and adding a number are both ignored, so one entry remains.
    ASSERT_EQ(RunLua(Lua(), "game:AddManagedObject(camera, 'camera') "
                            "game:AddManagedObject(camera) game:AddManagedObject(42, 'x')"),
              "");
    EXPECT_EQ(game->GetManagedObjects().size(), 1u);
    RunLua(Lua(), "camera = nil");
    // Leaving the level makes it give up its camera while the game still holds it as a managed
    // object. The two holders let go at different times, the order in which a wrong count would
    // free it twice.
    ASSERT_EQ(RunLua(Lua(), "game:GoToLevel(0)"), "");
    Settle();
    game->OnExit(); // the game's reference goes last; the sanitizers see a second free
    EXPECT_TRUE(game->GetManagedObjects().empty());
}

TEST_F(GameBindingsTest, SaveAndReplayRequestsWaitForTheNextUpdate) {
    ASSERT_EQ(RunLua(Lua(), "game:Save('slot')"), "");
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::SaveGame);
    EXPECT_EQ(game->GetSaveFileName(),
              Core::String(PAL::GetExecutableDirectory()) + "\\Saves\\slot");
    ASSERT_EQ(RunLua(Lua(), "game:Load('slot')"), "");
    // There is room for one pending request, so the load replaces the save that no update has
    // carried out yet.
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::LoadGame); // the later request
    Frame();
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::NoOperation);

    ASSERT_EQ(RunLua(Lua(), "game:ReplayRecordingStart('run')"), "");
    // Recording counts as running at once, before any update, and the state to be saved with it is
    // named after the run: "run" becomes "run_gameSaved".
    EXPECT_TRUE(game->IsRecording());
    EXPECT_EQ(game->GetSaveFileName(),
              Core::String(PAL::GetExecutableDirectory()) + "\\Saves\\run_gameSaved");
    ASSERT_EQ(RunLua(Lua(), "game:ReplayRecordingStop()"), "");
    EXPECT_FALSE(game->IsRecording());
    // Stopping only asks for the replay to be written, under the run's name with "_replayData"
    // added. No frame follows in this test, so the request is still pending when it is checked.
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::WriteReplay);
    EXPECT_EQ(game->GetReplayFileName(),
              Core::String(PAL::GetExecutableDirectory()) + "\\Saves\\run_replayData");
}

} // namespace GameBindingsTests
