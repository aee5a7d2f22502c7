#pragma once

// Orvane::Game: the one application object of a game. It derives from the
// rendering application (window, input, renderer, frame pacing) and adds the
// level machinery and the engines every game object reaches through
// Orvane::Game::GetInstance.
//
// Ownership: the game owns the HUD, the collision, physics and sound engines
// and the network game object outright, and counts the level factory, the
// scene graph and the current level. OnExit tears them down once, in a
// fixed order; the destructor releases what is left.
//
// A frame (Update, between the main loop's BeginFrame and EndFrame): the
// first level is built in the first frame (OnGameStart, then its OnStart),
// and that frame runs no game update. Each later frame runs as many game
// updates, Update(dt), as the real time since the last frame holds, every
// one with the same dt (the update length, 1/60 s unless the game sets
// another; Orvane_UpdateClock.h says how a frame's time is counted, the
// remainder carried and the count capped), then draws its picture once,
// DrawFrame. A frame that runs no update draws nothing and presents
// nothing. A level switch or a load restarts the count: the frame after it
// runs no update (unless a loaded game gives it time) and the time of the
// switch itself is not the game's. The frame clock of the rendering
// application times all of it, so a test that injects one clock controls
// every duration.
//
// Update(dt), in this order (UpdateStep names each step):
//   file work (replay write, replay read, save or load; the pending
//   operation cleared) - the pending level switch - mouse (not while
//   replaying), keyboard - replay playback (may replace dt) - HUD - replay
//   recording - PreUpdate - the level's frame pass - PostUpdate and
//   PrePhysicsUpdate passes - physics - collision - PostCollision - the
//   post-collision physics step (contact generator first) - network input
//   then the network's own update - the online-session list - transforms -
//   the scene-graph update (sprite and tile animations advance, world boxes
//   that scripts ask about are made: game state, so once per update).
// DrawFrame, once a frame after its last update: the optional clear - the
// viewports - the HUD's render.
//
// A level request (GoToLevel and the rest) only records the index; the
// switch runs at the start of the next update, the last request winning.
// Indexes are compared unsigned against the factory's count, so a negative
// one is refused with the too-large ones.
//
// The network game is held through Orvane::ZelNet (its operations are
// virtual; the network game API derives from it), the level's music through
// Orvane::LevelMusic: the framework never includes the game-side classes of
// the sound and network folders.
//
// Main thread only; the network message callback runs on the network game's
// threads, and the hooks it calls run there.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "engine/Engine_ApplicationSettings.h"
#include "engine/Engine_RenderingApplication.h"
#include "framework/Orvane_ReplayFrame.h"
#include "framework/Orvane_UpdateClock.h"
#include "framework/Orvane_ZelNet.h"

#include <cstdint>
#include <memory>
#include <string_view>

class LuaScript;
class SoundEngine;

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D
namespace Engine {
class SceneGraph;
}
namespace GUI {
class HUD;
}
namespace Physics2D {
class PhysicsEngine;
}

namespace Orvane {

class GameObject;
class Level;
class LevelFactory;

class Game : public Engine::RenderingApplication {
public:
    // The named steps of Update and then DrawFrame, in their order.
    enum class UpdateStep : std::uint8_t {
        FileWork,
        LevelSwitch,
        Input,
        ReplayPlayback,
        HudUpdate,
        ReplayRecording,
        PreUpdate,
        LevelFrame,
        ObjectPasses,
        Physics,
        Collision,
        PostCollision,
        PostCollisionPhysics,
        Network,
        OnlineSessions,
        Transforms,
        SceneGraphUpdate,
        Clear,
        Viewports,
        HudRender,
    };
    static constexpr int UpdateStepCount = 20;
    // The packet a client sends the host after every level switch, with its
    // local player's id (4 bytes): the host answers with the world state.
    static constexpr std::int32_t LevelReadyMessageType = 16;
    // Told of each step of Update as it begins; for tracing and tests.
    using StepObserver = void (*)(UpdateStep step, void* data);

    // Pending file work at the start of the next update.
    enum PendingOperation : std::int32_t {
        NoOperation = 0,
        SaveGame = 1,
        LoadGame = 2,
        WriteReplay = 3,
        StartReplay = 4,
    };

    // In this order: the rendering application with settings (the renderer
    // from createRenderer); the HUD; the game becomes the single game; the
    // factory (counted), the update count restarted on the frame clock; the
    // scene graph
    // over the renderer; the starting level (startingLevel, or 0 when it is
    // not below the factory's count); the collision engine; the physics
    // engine with the contact generator and this game; the sound engine
    // (default device, 30 ms updates, inverse clamped distance; silent
    // without a device); the network game object.
    Game(LevelFactory* factory, const Engine::ApplicationSettings& settings,
         std::uint32_t startingLevel = 0, RendererFactory createRenderer = &CreateOpenGLRenderer);
    // Whatever OnExit has not torn down yet, then the rendering application.
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The single game, or null.
    static Game* GetInstance();

    // --- Core::Object.
    LuaScript* GetScript() override { return script; }
    // A userdata with the metatable "Game".
    int PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Orvane::Game"; }
    std::uint32_t GetSize() const override { return sizeof(Game); }

    // --- The game's hooks, in this order. Defaults in brackets.
    // Once, after the first level is made and before it starts [nothing].
    virtual void OnGameStart() { EmptyFunction(); }
    // Once, at exit, after the level ended [nothing].
    virtual void OnGameEnd() { EmptyFunction(); }
    // Every update, before the level [nothing].
    virtual void PreUpdate(float) { EmptyFunction(); }
    // The contact generator's pair filter: b is null for static shapes.
    // first and second arrive as 0.3 and 0.5 (restitution and friction);
    // true makes a contact with them [true, unchanged]. Setting
    // oneWayCollision (Orvane_ContactGenerator.h) makes it one-way.
    virtual bool CanCollide(GameObject* a, GameObject* b, float& first, float& second);
    // Every update, after the collision step [nothing].
    virtual void PostCollision(float) { EmptyFunction(); }
    // Network events: a join request (the answer) [accept], its reply (the
    // code when 0 or negative, else 0), the session joined, hosted or lost,
    // players joining and leaving, texts and data messages [nothing].
    virtual bool OnJoinRequest(ZelPlayer* player);
    virtual void OnJoinReply(std::int32_t) { EmptyFunction(); }
    virtual void OnSessionJoined() { EmptyFunction(); }
    virtual void OnSessionHosted() { EmptyFunction(); }
    virtual void OnSessionLost() { EmptyFunction(); }
    virtual void OnPlayerJoined(ZelPlayer*) { EmptyFunction(); }
    virtual void OnPlayerLeft(ZelPlayer*) { EmptyFunction(); }
    virtual void OnTextMessage(ZelPlayer*, const Core::String&) {}
    // The data bytes belong to the received packet: valid during the call.
    virtual void OnDataMessage(ZelPlayer*, std::uint32_t, std::uint32_t, const std::uint8_t*) {}

    // --- Application.
    // The frame step: the first level in the first frame (once; a factory
    // that gives none leaves the game without a level); in later frames as
    // many updates as the time since the last frame holds, then, after any
    // update, DrawFrame.
    void Update() override;
    // Tears the game down: HUD, network game, level (its objects' OnEnd,
    // its OnEnd, OnGameEnd, its Unload), collision assets, factory, the
    // network, sound, physics and collision engines, replay frames, then
    // the managed objects released.
    void OnExit() override;
    // One game update, dt in seconds (the update length in a frame step).
    virtual void Update(float dt);
    // The picture of the state the last update left: the level's clear when
    // it asks for one, its viewports, the HUD. Once a frame.
    virtual void DrawFrame();

    // --- Game time.
    // The length of every update, in seconds (1/60 unless set): the dt the
    // frame step hands each update. A length that is not a positive number
    // of at most UpdateClock::MaxUpdateMilliseconds is ignored. Movement
    // tuned per update is tuned for it.
    void SetUpdateLength(double seconds) { updateClock.SetUpdateMilliseconds(seconds * 1000.0); }
    double GetUpdateLength() const { return updateClock.GetUpdateMilliseconds() / 1000.0; }
    // The most updates one frame runs (4 unless set; at least 1): below
    // 1 / (cap x length) frames a second the game slows down.
    void SetMaxUpdatesPerFrame(int count) { updateClock.SetMaxUpdatesPerFrame(count); }
    int GetMaxUpdatesPerFrame() const { return updateClock.GetMaxUpdatesPerFrame(); }
    // The updates the last frame step ran.
    int GetUpdatesInLastFrame() const { return updatesInLastFrame; }

    // --- Engines (null only after OnExit).
    Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine.Get(); }
    SoundEngine* GetSoundEngine() const { return soundEngine.get(); }
    ZelNet* GetNetworkEngine() const { return network.get(); }
    GUI::HUD* GetHUD() const { return hud.get(); }
    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph.Get(); }
    LevelFactory* GetLevelFactory() const { return levelFactory.Get(); }

    // --- Levels.
    // Null before the first frame.
    Level* GetCurrentLevel() const { return currentLevel.Get(); }
    std::int32_t GetCurrentLevelIndex() const { return currentLevelIndex; }
    std::int32_t GetStartingLevelIndex() const { return startingLevelIndex; }
    // The factory's count (0 without a factory).
    std::int32_t GetLevelsCount() const;
    // True when index names one of the factory's levels: below the count,
    // compared unsigned (so -1 is as far out as a large index).
    bool IsLevelIndex(std::int32_t index) const;
    bool IsLevelSwitchPending() const { return levelSwitchPending; }
    std::int32_t GetRequestedLevelIndex() const { return requestedLevelIndex; }
    // Requests: the switch runs at the start of the next update. An index
    // not below the count, compared unsigned (so -1 too), is ignored.
    void GoToLevel(std::int32_t index);
    // The factory's index of that name, when it knows it.
    void GoToLevel(const Core::String& name);
    void GoToNextLevel();
    void GoToPreviousLevel();
    void GoToFirstLevel();
    void GoToLastLevel();
    void GoToStartingLevel();
    void RestartLevel();

    // --- Settings.
    std::int32_t GetResolutionWidth() const { return resolutionWidth; }
    std::int32_t GetResolutionHeight() const { return resolutionHeight; }
    // Clamped to 0 .. 10 (NaN ignored) and handed to the sound engine. The
    // game keeps the volume it was given, device or not: without one it
    // plays nothing at any volume, and the player's mute stays as chosen.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;
    void SetTitle(const Core::String& text);
    Core::String GetTitle();
    void SetIcon(const Core::String& file);
    Core::String GetIcon();
    // The executable's folder (backslashes, no trailing separator): where
    // "\Resources" and "\Saves" live.
    Core::String GetDirectory() const;

    // --- Collision assets: the game owns them and destroys each tree at
    // every level switch, before a load and at exit. Null is ignored.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    const Core::Vector<Collision2D::CollisionActor*>& GetCollisionAssets() const {
        return collisionAssets;
    }

    // --- Objects a script hands to the game: counted from here until
    // OnExit, so an object a layer also holds is freed once, by whichever
    // lets go last. Null is ignored.
    void AddManagedObject(Core::Object* object, const Core::String& name);
    const Core::Vector<Core::Object*>& GetManagedObjects() const { return managedObjects; }

    // --- Saved games and replays: requests for the next update's file work.
    // Not in a network game. Files live in "\Saves" beside the executable,
    // which must exist: a file that does not open drops its request quietly.
    // A name is one file name inside that folder: empty names, names with a
    // slash, a backslash or a zero byte, and names that begin with a dot
    // ("..", hidden and temporary files) are refused, the request ignored.
    static bool IsValidSaveName(std::string_view name);
    // The longest saved game a load reads: the record of the largest level
    // is under a megabyte, and a longer file is refused unread rather than
    // held whole in memory.
    static constexpr std::uint64_t MaxSavedGameBytes = 64u << 20;
    // Written at the start of the next update, through a temporary file
    // renamed over the old save once complete.
    void Save(const Core::String& name);
    // Read at the start of the next update (a later Save in the same frame
    // is dropped): the world is cleared and the saved game read. A save
    // that does not load whole is refused and the world put back as it was
    // before the request.
    void Load(const Core::String& name);
    // Recording starts now: frames freed, the start saved as name +
    // "_gameSaved". Nothing while a replay plays.
    void ReplayRecordingStart(const Core::String& name);
    // While recording (not replaying): the replay file name + "_replayData"
    // is written at the next update, without the last recorded update.
    void ReplayRecordingStop();
    // The current world is saved as "gameSaved_OnReplayStart", the replay's
    // start loaded and its frames read at the next update; a replay whose
    // files do not open or load ends at once.
    void ReplayStart(const Core::String& name);
    // Back to the world saved when the replay started; the replay's frames
    // are given back.
    void ReplayStop();
    std::int32_t GetPendingOperation() const { return pendingOperation; }
    const Core::String& GetSaveFileName() const { return saveFileName; }
    const Core::String& GetLoadFileName() const { return loadFileName; }
    const Core::String& GetReplayFileName() const { return replayFileName; }
    bool IsRecording() const { return isRecording; }
    bool IsReplaying() const { return isReplaying; }
    const ReplayFrames& GetReplayFrames() const { return replayFrames; }
    std::int32_t GetReplayFrameIndex() const { return replayFrameIndex; }

    // The saved-game record, in this order: the collision assets (u32 count,
    // each actor's record), the collision world, the current level (object
    // reference, its layers and objects inside), the last frame's duration
    // (double, milliseconds; kept so that every save keeps one layout, read
    // only to check it: a loaded game's time starts at its load), the
    // resolution and the current, starting and requested level indexes
    // (five i32), levelSwitchPending, oneWayCollision and isRecording (three
    // bytes), the HUD's record, the window title, the camera that is the
    // sound listener (object reference), the object id counter (u32), whether
    // the contact generator and this game are the physics engine's callback
    // and data (two u32), the physics engine (object reference), the random
    // generator's state (u32). No scene node is written: every node is made
    // again by the object that owns it.
    Core::File& Save(Core::File& file) override;
    // Reads that record into a cleared world (see ClearWorld). Nothing is
    // applied to the game's own fields, title, id counter, random generator
    // or physics engine unless the whole record reads (and never while the
    // record is only being checked, IsCheckingRecord); the stream is marked
    // failed otherwise, and what was read into the engines is left for the
    // caller to clear.
    // After a whole read every body gets its callbacks again, and every
    // body and collision object the listed object that names it (the first,
    // and none that has left the world) as its data or owner; nothing else.
    // The update count restarts: the next frame counts only the time from
    // the load on.
    Core::File& Load(Core::File& file) override;
    // The names in "\Saves": saved games (neither "_gameSaved" nor
    // "_replayData" files), and replays (the "_replayData" files' names
    // without the suffix), in the listing's order.
    void GetSavedGames(Core::Vector<Core::String>& names) const;
    void GetReplayFiles(Core::Vector<Core::String>& names) const;

    // --- Network.
    // The network game's message callback: dispatches to the hooks. Without
    // a game it answers false; every kind but a join request answers true.
    static bool NetworkMessage(NetMessage* message);
    const Core::Vector<ZelBroadcast>& GetOnlineSessions() const { return onlineSessions; }
    // Stops a running network game and starts as a client with the id
    // string; the success.
    bool NetworkStart(const Core::String& networkId);
    bool NetworkShutdown();
    // Needs a started network game (false otherwise): restarts it as host
    // and hosts the session.
    bool HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                         const Core::String& password, std::int32_t maxPlayers);
    bool JoinNetworkGame(const Core::String& playerName, const ZelBroadcast& session,
                         const Core::String& password);

    // --- Tracing: the observer is told of every step of Update.
    void SetStepObserver(StepObserver observer, void* data) {
        stepObserver = observer;
        stepObserverData = data;
    }

    // The script table "Game" (Orvane_GameBindings.cpp).
    static const BindingTable scriptBindings;

protected:
    // Hooks of the saved-game and replay file work, called at their steps
    // of Update. The game's replay writing, replay reading, save or load
    // (in that order), then the pending operation is cleared by Update.
    virtual void RunPendingFileWork();
    // While replaying: the next frame's input; may replace dt.
    virtual void PlayReplayFrame(float& dt);
    // While recording: the frame's input with the real dt.
    virtual void RecordReplayFrame(float dt);
    // What a load runs before reading: the level switch without a new
    // level (HUD, the level ended and released, engines, input, collision
    // assets, the factory's objects, object ids), no switch pending, and
    // the update count restarted.
    void ClearWorld();
    // The load step on a saved game's bytes. The record is first read over
    // an empty world with the running one set aside and the sound off, and
    // the running world put back untouched: a record that does not read
    // whole is refused so, and nothing of the running world changes (its
    // objects, engines, HUD, sounds and music, input, level fields, physics
    // and collision values, id counter and random generator). A record that
    // reads whole is then loaded as every load is: the world cleared and the
    // record read. True when the record loaded.
    bool LoadSavedGameRecord(const void* bytes, std::uint32_t size);
    // Set while LoadSavedGameRecord reads a record over the empty world to
    // check it: a derived game's Load then reads and checks its own part as
    // ever, but takes none of it.
    bool IsCheckingRecord() const { return checkingRecord; }

private:
    void Notify(UpdateStep step) {
        if (stepObserver != nullptr)
            stepObserver(step, stepObserverData);
    }
    void StartFirstLevel();
    void SwitchLevel();
    // Once the new level's first frame is out: the pool's chunks the old
    // level filled and the new one did not take again go back to the C heap.
    static void GiveBackFreeMemory();
    void EmptyWorld();
    void ForgetLevelObjects(bool forgetNetworkTemplates);
    void RefreshOnlineSessions();
    void DestroyCollisionAssets();
    void ReleaseManagedObjects();
    // The request path: executable folder + "\Saves\" + name.
    Core::String SavePath(const Core::String& name) const;
    bool InNetworkGame() const;
    // The file steps: write a saved game (false when it did not open or
    // write whole); load one (false when it did not open or was refused).
    bool WriteSavedGame(const Core::String& path);
    bool LoadSavedGame(const Core::String& path);
    void WriteReplayData(const Core::String& path);
    bool ReadReplayData(const Core::String& path);
    // A replay over (played, stopped, aborted or refused): not replaying,
    // its frames given back.
    void EndReplay();
    // A half-read world taken down without hooks, ready for another read.
    void DiscardWorld();
    // The running world while a record is read to be checked.
    struct ParkedWorld;
    // Whether the record reads whole over an empty world, the running one
    // set aside and then put back as it was.
    bool RecordReadsWhole(const void* bytes, std::uint32_t size);
    void ParkWorld(ParkedWorld& parked);
    void UnparkWorld(ParkedWorld& parked);
    // Bodies and collision objects linked to the loaded objects.
    void RelinkLoadedObjects();
    // Whether a saved game's current, starting and requested level indexes
    // and its pending-switch flag are ones this game could have held.
    bool SavedLevelIndexesHold(std::int32_t current, std::int32_t starting,
                               std::int32_t requested, bool switchPending) const;

    LuaScript* script = nullptr;
    Core::Vector<Core::Object*> managedObjects;
    Core::Vector<Core::String> managedObjectNames;
    Core::Ref<LevelFactory> levelFactory;
    Core::Vector<ZelBroadcast> onlineSessions;
    Core::Ref<Engine::SceneGraph> sceneGraph;
    std::unique_ptr<Collision2D::CollisionEngine> collisionEngine;
    // Counted: a loaded engine comes out of an object graph.
    Core::Ref<Physics2D::PhysicsEngine> physicsEngine;
    std::unique_ptr<SoundEngine> soundEngine;
    // What SetMasterVolume was last given (see there).
    float masterVolume = 1.0f;
    std::unique_ptr<ZelNet> network;
    Core::Ref<Level> currentLevel;
    // Game time: the updates each frame runs.
    UpdateClock updateClock;
    int updatesInLastFrame = 0;
    std::int32_t resolutionWidth = 0;
    std::int32_t resolutionHeight = 0;
    std::int32_t currentLevelIndex = 0;
    std::int32_t startingLevelIndex = 0;
    std::int32_t requestedLevelIndex = 0;
    bool levelSwitchPending = false;
    // Set by a switch; the next frame gives back what the old level freed.
    bool freedMemoryToGiveBack = false;
    std::int32_t pendingOperation = NoOperation;
    Core::String saveFileName;
    Core::String loadFileName;
    Core::Vector<Collision2D::CollisionActor*> collisionAssets;
    bool isRecording = false;
    bool isReplaying = false;
    Core::String replayFileName;
    std::int32_t replayFrameIndex = 0;
    // Where the frame at replayFrameIndex begins in replayFrames.
    std::size_t replayFrameOffset = 0;
    ReplayFrames replayFrames;
    // The frame being played or recorded: its change sets keep their
    // storage from one update to the next.
    ReplayFrame replayFrame;
    std::unique_ptr<GUI::HUD> hud;
    StepObserver stepObserver = nullptr;
    void* stepObserverData = nullptr;
    bool firstLevelStarted = false;
    bool exited = false;
    bool checkingRecord = false;
};

} // namespace Orvane
