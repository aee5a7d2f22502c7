#include "framework/Orvane_Game.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_LevelFactory.h"
#include "framework/Orvane_Sprite.h"
#include "gui/Gui_HUD.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_Engine.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The game object and its frame: construction and teardown, the frame step,
// the level switch, the level requests and the settings. Saved games,
// replays and the network side have translation units of their own.

namespace Orvane {

namespace GameDetail {

Game* instance = nullptr;

// The loudest master volume a game may set.
constexpr float MaxMasterVolume = 10.0f;

// A loaded sprite's collision actor: the running game's asset at index.
Collision2D::CollisionActor* CollisionAsset(std::int32_t index) {
    Game* game = instance;
    if (game == nullptr)
        return nullptr;
    const auto& assets = game->GetCollisionAssets();
    return static_cast<std::uint32_t>(index) < assets.size() ? assets[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

} // namespace GameDetail

Game::Game(LevelFactory* factory, const Engine::ApplicationSettings& settings,
           std::uint32_t startingLevel, RendererFactory createRenderer)
    : Engine::RenderingApplication(settings, createRenderer) {
    hud = std::make_unique<GUI::HUD>();
    GameDetail::instance = this;
    levelFactory = factory;
    updateClock.Restart();
    sceneGraph = new Engine::SceneGraph(GetRenderer().Get());
    // Unsigned: a negative index is as far out as a large one.
    startingLevelIndex =
        startingLevel < static_cast<std::uint32_t>(GetLevelsCount())
            ? static_cast<std::int32_t>(startingLevel)
            : 0;
    currentLevelIndex = startingLevelIndex;
    collisionEngine = std::make_unique<Collision2D::CollisionEngine>();
    physicsEngine = new Physics2D::PhysicsEngine();
    physicsEngine->SetContactListUpdate(&GenerateContacts);
    physicsEngine->SetContactListUpdateData(static_cast<void*>(this));
    // Without an output device the game runs silent.
    soundEngine = std::make_unique<SoundEngine>();
    if (soundEngine->Initialize(-1, 30))
        soundEngine->SetDistanceModel(2);
    network.reset(ZelNet::Create());
    Sprite::SetCollisionActorSource(&GameDetail::CollisionAsset);
    resolutionWidth = settings.width;
    resolutionHeight = settings.height;
}

Game::~Game() {
    // What OnExit has not taken down, in its order.
    hud.reset();
    if (currentLevel) {
        currentLevel->Unload();
        if (GetRunningLevel() == currentLevel.Get())
            SetRunningLevel(nullptr);
        currentLevel.Reset();
    }
    DestroyCollisionAssets();
    levelFactory.Reset();
    network.reset();
    soundEngine.reset();
    physicsEngine.Reset();
    collisionEngine.reset();
    replayFrames.clear();
    ReleaseManagedObjects();
    sceneGraph.Reset();
    if (GameDetail::instance == this)
        GameDetail::instance = nullptr;
}

Game* Game::GetInstance() {
    return GameDetail::instance;
}

int Game::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Game");
}

bool Game::CanCollide(GameObject*, GameObject*, float&, float&) {
    return true;
}

// --- The frame step

void Game::StartFirstLevel() {
    // Once: a factory that gives no level leaves the game running without
    // one rather than asking again (and starting the game again) every frame.
    firstLevelStarted = true;
    if (!levelFactory)
        return;
    // The level's pictures load at once here; what their draws need is
    // remembered for the level all the same.
    Renderer::TextureRegistry::SetLoadedPlace(currentLevelIndex);
    Physics2D::PhysicsEngine::RestoreSettings();
    Collision2D::CollisionEngine::RestoreSettings();
    currentLevel = levelFactory->CreateLevel(static_cast<std::uint32_t>(currentLevelIndex));
    SetRunningLevel(currentLevel.Get());
    OnGameStart();
    if (currentLevel)
        currentLevel->OnStart();
    updateClock.Restart();
}

void Game::Update() {
    // Only a frame that ran a game update draws a picture; the others (one
    // shorter than an update, the frame after a level switch or a load,
    // which counts from the switch's end, or after exit) leave the last
    // presented frame on screen.
    frameToPresent = false;
    updatesInLastFrame = 0;
    if (exited)
        return;
    if (!currentLevel && !firstLevelStarted) {
        // The level's building is not game time: this frame runs nothing.
        StartFirstLevel();
        return;
    }
    // Not in a frame that switches again: the switch would free more.
    if (freedMemoryToGiveBack && !levelSwitchPending) {
        freedMemoryToGiveBack = false;
        GiveBackFreeMemory();
    }
    const int updates = updateClock.BeginFrame(Now());
    for (int i = 0; i < updates; ++i) {
        // What an earlier update of this frame handed the HUD's draw list
        // is never drawn: only the last update's picture is.
        if (i > 0)
            sceneGraph->GetRenderQueue().ClearScreenObjects();
        Update(updateClock.GetUpdateSeconds());
        ++updatesInLastFrame;
        // A switch or a load restarted the count: the time this frame held
        // was the old world's.
        if (exited || updateClock.IsRestarted())
            break;
    }
    if (updatesInLastFrame > 0 && !exited) {
        DrawFrame();
        frameToPresent = true;
    }
}

void Game::Update(float dt) {
    Notify(UpdateStep::FileWork);
    RunPendingFileWork();
    pendingOperation = NoOperation;
    // Copies the scripts made and dropped since the last update go now,
    // between hooks.
    ScriptUserdata::ReleaseCollected();

    Notify(UpdateStep::LevelSwitch);
    if (levelSwitchPending) {
        SwitchLevel();
        freedMemoryToGiveBack = true;
    }

    Notify(UpdateStep::Input);
    if (!isReplaying && GetMouse())
        GetMouse()->Update();
    if (GetKeyboard())
        GetKeyboard()->Update();

    // Playback replaces dt for everything after it; recording keeps the
    // real one.
    const float realDt = dt;
    Notify(UpdateStep::ReplayPlayback);
    if (isReplaying)
        PlayReplayFrame(dt);

    Notify(UpdateStep::HudUpdate);
    if (hud)
        hud->Update(dt);

    Notify(UpdateStep::ReplayRecording);
    if (isRecording && !isReplaying)
        RecordReplayFrame(realDt);

    Notify(UpdateStep::PreUpdate);
    PreUpdate(dt);

    // The level may change under the hooks (a script's request only
    // records it), but a reference keeps this one alive through the frame.
    Core::Ref<Level> level = currentLevel;
    Notify(UpdateStep::LevelFrame);
    if (level)
        level->UpdateFrame(dt);

    Notify(UpdateStep::ObjectPasses);
    if (level) {
        level->RunPostUpdate(dt);
        level->RunPrePhysicsUpdate(dt);
    }

    Notify(UpdateStep::Physics);
    physicsEngine->Update(dt);
    Notify(UpdateStep::Collision);
    collisionEngine->Update(dt);
    Notify(UpdateStep::PostCollision);
    PostCollision(dt);
    Notify(UpdateStep::PostCollisionPhysics);
    physicsEngine->PostCollisionUpdate(dt);

    Notify(UpdateStep::Network);
    network->UpdatePlayerInput(dt);
    network->Update(dt);

    Notify(UpdateStep::OnlineSessions);
    RefreshOnlineSessions();

    Notify(UpdateStep::Transforms);
    if (level)
        level->RefreshTransforms();

    Notify(UpdateStep::SceneGraphUpdate);
    sceneGraph->UpdateRoot(dt);
}

void Game::DrawFrame() {
    const Core::Ref<Level> level = currentLevel;
    Notify(UpdateStep::Clear);
    if (level && level->GetClearBackBuffer())
        sceneGraph->ClearBackBuffer(level->GetClearColor());

    Notify(UpdateStep::Viewports);
    if (level)
        level->Render(updateClock.GetUpdateSeconds());

    Notify(UpdateStep::HudRender);
    if (hud)
        hud->Render();
}

// --- Level switch

void Game::GiveBackFreeMemory() {
    // Chunks of the pool that the old level's objects, strings and
    // containers filled and the new level did not take again. Memory freed
    // inside the C heap is left there: giving it to the system (a trim) made
    // the next switches fault their pages in again, 1.4 to 3 times slower.
    Core::Allocator::GetInstance().ReleaseFreeChunks();
}

// Steps 1 to 5 of a switch: the HUD cleared; the level's objects end, the
// level ends, unloads and goes; the engines emptied; input cleared; the
// collision assets destroyed.
void Game::EmptyWorld() {
    if (hud)
        hud->Clear();
    if (currentLevel) {
        Core::Ref<Level> level = currentLevel;
        level->EndObjects();
        level->OnEnd();
        level->Unload();
        if (GetRunningLevel() == level.Get())
            SetRunningLevel(nullptr);
        currentLevel.Reset();
    }
    collisionEngine->Clear();
    physicsEngine->Reset();
    soundEngine->ReleaseAll();
    if (GetKeyboard())
        GetKeyboard()->Clear();
    if (GetMouse())
        GetMouse()->Clear();
    DestroyCollisionAssets();
}

// Steps 7 and 8: the factory's per-level objects (and, at a switch in a
// network game, the network's templates) forgotten; object ids from 0.
void Game::ForgetLevelObjects(bool forgetNetworkTemplates) {
    if (levelFactory)
        levelFactory->ClearLevelObjects();
    if (forgetNetworkTemplates && network->IsNetworkGame())
        network->ClearNetworkGameObjects();
    GameObject::nextObjectId = 0;
}

void Game::ClearWorld() {
    EmptyWorld();
    ForgetLevelObjects(false);
    levelSwitchPending = false;
    updateClock.Restart();
}

void Game::SwitchLevel() {
    // Requests are checked as they are made, but the factory's count is
    // asked again here: a switch whose index no longer names a level is
    // ignored like such a request, and the running level stays.
    if (!IsLevelIndex(requestedLevelIndex)) {
        levelSwitchPending = false;
        return;
    }
    // The old level's textures stay loaded until the new level has started:
    // the pictures both levels use are not decoded and uploaded again. The
    // new level's pictures load once it is built, after the old ones nobody
    // took up are gone, so the two sets are never held together. The loads
    // are the level's: a picture one of its draws may have sampled below
    // level 0 on an earlier visit comes with its mip chain.
    Core::Vector<Core::Ref<Renderer::ITexture>> previousTextures =
        Renderer::TextureRegistry::HoldLivingTextures();
    {
        const Renderer::TextureRegistry::DeferredLoads loads(requestedLevelIndex);
        EmptyWorld();
        currentLevelIndex = requestedLevelIndex;
        ForgetLevelObjects(true);
        // A saved game's physics and collision values lasted as long as
        // that game: the new level runs with the game's own.
        Physics2D::PhysicsEngine::RestoreSettings();
        Collision2D::CollisionEngine::RestoreSettings();
        if (levelFactory)
            currentLevel = levelFactory->CreateLevel(static_cast<std::uint32_t>(currentLevelIndex));
        SetRunningLevel(currentLevel.Get());
        if (currentLevel)
            currentLevel->OnStart();
        previousTextures.clear();
    }
    levelSwitchPending = false;
    // A client tells everyone which player has its new level running.
    if (network->IsNetworkGame() && !network->IsServer()) {
        if (ZelPlayer* local = network->GetLocalPlayer()) {
            const std::uint32_t id = local->GetID();
            network->SendToGroup(LevelReadyMessageType, &id, sizeof(id), nullptr, true);
        }
    }
    updateClock.Restart();
}

void Game::DestroyCollisionAssets() {
    Core::Vector<Collision2D::CollisionActor*> actors;
    actors.swap(collisionAssets);
    for (Collision2D::CollisionActor* actor : actors)
        Collision2D::DestroyCollisionActorTree(actor);
}

void Game::ReleaseManagedObjects() {
    Core::Vector<Core::Object*> objects;
    objects.swap(managedObjects);
    managedObjectNames.clear();
    for (Core::Object* object : objects)
        object->ReleaseReference();
}

// --- Exit

void Game::OnExit() {
    if (exited)
        return;
    exited = true;
    hud.reset();
    network->Stop();
    if (currentLevel) {
        Core::Ref<Level> level = currentLevel;
        level->EndObjects();
        level->OnEnd();
        OnGameEnd();
        level->Unload();
        if (GetRunningLevel() == level.Get())
            SetRunningLevel(nullptr);
        currentLevel.Reset();
    }
    DestroyCollisionAssets();
    levelFactory.Reset();
    network.reset();
    soundEngine.reset();
    physicsEngine.Reset();
    collisionEngine.reset();
    replayFrames.clear();
    replayFrames.shrink_to_fit();
    ReleaseManagedObjects();
}

// --- Level requests

std::int32_t Game::GetLevelsCount() const {
    return levelFactory ? levelFactory->GetLevelsCount() : 0;
}

bool Game::IsLevelIndex(std::int32_t index) const {
    // Unsigned on purpose: -1 is refused like any index past the end.
    return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(GetLevelsCount());
}

void Game::GoToLevel(std::int32_t index) {
    if (!IsLevelIndex(index))
        return;
    requestedLevelIndex = index;
    levelSwitchPending = true;
}

void Game::GoToLevel(const Core::String& name) {
    std::int32_t index = 0;
    if (levelFactory && levelFactory->GetLevelIndex(name, index))
        GoToLevel(index);
}

void Game::GoToNextLevel() {
    GoToLevel(currentLevelIndex + 1);
}

void Game::GoToPreviousLevel() {
    if (currentLevelIndex != 0)
        GoToLevel(currentLevelIndex - 1);
}

void Game::GoToFirstLevel() {
    if (GetLevelsCount() > 0)
        GoToLevel(0);
}

void Game::GoToLastLevel() {
    if (GetLevelsCount() > 0)
        GoToLevel(GetLevelsCount() - 1);
}

void Game::GoToStartingLevel() {
    GoToLevel(startingLevelIndex);
}

void Game::RestartLevel() {
    GoToLevel(currentLevelIndex);
}

// --- Settings

void Game::SetMasterVolume(float volume) {
    if (std::isnan(volume))
        return;
    masterVolume = std::clamp(volume, 0.0f, GameDetail::MaxMasterVolume);
    if (soundEngine)
        soundEngine->SetMasterVolume(masterVolume);
}

float Game::GetMasterVolume() const {
    return masterVolume;
}

void Game::SetTitle(const Core::String& text) {
    GetWindow().SetTitle(text.c_str());
}

Core::String Game::GetTitle() {
    return Core::String(GetWindow().GetTitle());
}

void Game::SetIcon(const Core::String& file) {
    GetWindow().SetIcon(file.c_str());
}

Core::String Game::GetIcon() {
    return Core::String(GetWindow().GetIcon());
}

Core::String Game::GetDirectory() const {
    return Core::String(PAL::GetExecutableDirectory());
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor) {
    if (actor != nullptr)
        collisionAssets.push_back(actor);
}

void Game::AddManagedObject(Core::Object* object, const Core::String& name) {
    if (object == nullptr)
        return;
    object->AddReference();
    managedObjects.push_back(object);
    managedObjectNames.push_back(name);
}

} // namespace Orvane
