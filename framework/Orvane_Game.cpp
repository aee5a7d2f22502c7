#include "framework/Orvane_Game.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "engine/Engine_SceneGraph.h"
#include "core/Core_ReplacingFile.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_LevelFactory.h"
#include "framework/Orvane_Sprite.h"
#include "gui/Gui_HUD.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "sound/Sound_Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

namespace Orvane {

namespace GameDetail {

Game* instance = nullptr;

// The loudest master volume a game may set.
constexpr float MaxMasterVolume = 10.0f;

bool EndsWithUpper(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size())
        return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(tail[i])) != suffix[i])
            return false;
    return true;
}

// Case-insensitive order, ties by bytes, so that a listing is the same on
// every file system.
bool ListingOrder(const Core::String& a, const Core::String& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int left = std::tolower(static_cast<unsigned char>(a[i]));
        const int right = std::tolower(static_cast<unsigned char>(b[i]));
        if (left != right)
            return left < right;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// The regular files of "\Saves", sorted. Hidden names (".", "..", and the
// temporary files of saves being written) are left out.
void ListSaveFiles(const Core::String& folder, Core::Vector<Core::String>& names) {
    Core::Vector<Core::String> entries;
    PAL::ListDirectory(folder.c_str(), entries);
    Core::Vector<Core::String> files;
    for (const Core::String& entry : entries) {
        if (entry.empty() || entry[0] == '.')
            continue;
        const Core::String path = folder + "\\" + entry;
        if (PAL::IsDirectory(path.c_str()) || PAL::IsSystemFile(path.c_str()))
            continue;
        files.push_back(entry);
    }
    std::sort(files.begin(), files.end(), &ListingOrder);
    for (Core::String& file : files)
        names.push_back(std::move(file));
}

// The largest window title a saved game may set.
constexpr std::uint32_t MaxSavedTitleBytes = 4096;

// A loaded sprite's collision actor: the running game's asset at index.
Collision2D::CollisionActor* CollisionAsset(std::int32_t index) {
    Game* game = instance;
    if (game == nullptr)
        return nullptr;
    const auto& assets = game->GetCollisionAssets();
    return static_cast<std::uint32_t>(index) < assets.size() ? assets[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

// The offset of a loaded collision object, which its record does not hold
// (it comes back at (0, 0)). The owner holds both halves of the answer: its
// center is the offset SetCenter gives the collision object, and its
// position is the collision object's plus the offset, since every move sets
// both. When the two agree the offset was the center; otherwise (the center
// was set before the collision object was added, or the position was set
// without it) nothing is guessed.
template <typename Shape>
void RestoreCollisionOffset(Shape& shape, const GameObject& owner) {
    const Math::Point2D& center = owner.GetCenter();
    if ((center.x == 0.0f && center.y == 0.0f) || shape.offset.x != 0.0f ||
        shape.offset.y != 0.0f)
        return;
    const Math::Point2D& position = owner.GetPosition();
    // Stored as position - center in floats: allow that subtraction's
    // rounding, relative to the larger of the values.
    const auto near = [](float a, float b, float scale) {
        return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(scale));
    };
    const float scaleX = std::max(std::fabs(position.x), std::fabs(center.x));
    const float scaleY = std::max(std::fabs(position.y), std::fabs(center.y));
    if (near(shape.position.x + center.x, position.x, scaleX) &&
        near(shape.position.y + center.y, position.y, scaleY))
        shape.offset = center;
}

} // namespace GameDetail

Game::Game(LevelFactory* factory, const Engine::ApplicationSettings& settings,
           std::uint32_t startingLevel, RendererFactory createRenderer)
    : Engine::RenderingApplication(settings, createRenderer) {
    hud = std::make_unique<GUI::HUD>();
    GameDetail::instance = this;
    levelFactory = factory;
    lastTime = Now();
    lastFrameDuration = 0.0;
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

bool Game::OnJoinRequest(ZelPlayer*) {
    return true;
}

// --- The frame step

void Game::StartFirstLevel() {
    // Once: a factory that gives no level leaves the game running without
    // one rather than asking again (and starting the game again) every frame.
    firstLevelStarted = true;
    if (!levelFactory)
        return;
    currentLevel = levelFactory->CreateLevel(static_cast<std::uint32_t>(currentLevelIndex));
    SetRunningLevel(currentLevel.Get());
    OnGameStart();
    if (currentLevel)
        currentLevel->OnStart();
    lastTime = Now();
}

void Game::Update() {
    // Only a frame that ran a game update drew a picture; the others (dt 0,
    // as in the frame after a level switch, which is timed from the switch's
    // end, or after exit) leave the last presented frame on screen.
    frameToPresent = false;
    if (exited)
        return;
    if (!currentLevel && !firstLevelStarted)
        StartFirstLevel();
    const auto dt = static_cast<float>(lastFrameDuration / 1000.0);
    if (dt != 0.0f) {
        Update(dt);
        frameToPresent = true;
    }
    const double now = Now();
    lastFrameDuration = now - lastTime;
    lastTime = now;
}

void Game::Update(float dt) {
    Notify(UpdateStep::FileWork);
    RunPendingFileWork();
    pendingOperation = NoOperation;
    // Copies the scripts made and dropped since the last update go now,
    // between hooks.
    ScriptUserdata::ReleaseCollected();

    Notify(UpdateStep::LevelSwitch);
    if (levelSwitchPending)
        SwitchLevel();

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

    Notify(UpdateStep::Clear);
    if (level && level->GetClearBackBuffer())
        sceneGraph->ClearBackBuffer(level->GetClearColor());

    Notify(UpdateStep::Viewports);
    if (level)
        level->Render(dt);

    Notify(UpdateStep::HudRender);
    if (hud)
        hud->Render();
}

// The file steps at the start of an update. A file that does not open is
// skipped without a message.
void Game::RunPendingFileWork() {
    if (pendingOperation == WriteReplay)
        WriteReplayData(replayFileName);
    if (pendingOperation == StartReplay && !ReadReplayData(replayFileName)) {
        pendingOperation = NoOperation;
        isReplaying = false;
    }
    if (pendingOperation == StartReplay) {
        // The world as it was, for the end of the replay; then its start.
        WriteSavedGame(saveFileName);
        if (LoadSavedGame(loadFileName)) {
            isRecording = false;
            lastTime = Now();
        } else {
            isReplaying = false;
            replayFrames.clear();
        }
        pendingOperation = NoOperation;
        saveFileName.clear();
    } else if (pendingOperation == SaveGame) {
        WriteSavedGame(saveFileName);
        pendingOperation = NoOperation;
        saveFileName.clear();
    } else if (pendingOperation == LoadGame) {
        if (LoadSavedGame(loadFileName))
            lastTime = Now();
        loadFileName.clear();
    }
}

void Game::PlayReplayFrame(float& dt) {
    Input::Keyboard* keyboard = GetKeyboard();
    if (keyboard != nullptr && keyboard->IsTriggered(keyboard->GetReplayAbortKey())) {
        if (isReplaying) {
            isReplaying = false;
            Load("gameSaved_OnReplayStart");
        }
        // The abort key is not seen as pressed by the restored game.
        keyboard->Clear();
        keyboard->CancelReleaseWait();
        return;
    }
    if (replayFrameIndex < 0 || static_cast<std::size_t>(replayFrameIndex) >= replayFrames.size()) {
        ReplayStop();
        return;
    }
    const ReplayFrame& frame = replayFrames[static_cast<std::size_t>(replayFrameIndex)];
    if (keyboard != nullptr) {
        if (frame.keyboardChanged != 0) {
            keyboard->ApplyChanges(frame.keyboardChanges.indices, frame.keyboardChanges.states);
        } else {
            keyboard->Clear();
            keyboard->CancelReleaseWait();
        }
    }
    if (Input::Mouse* mouse = GetMouse()) {
        if (frame.mouseChanged != 0)
            mouse->ApplyChanges(frame.mouse, frame.mouseChanges.indices, frame.mouseChanges.states);
        else
            mouse->ApplyChanges(frame.mouse, {}, {});
    }
    dt = frame.dt;
    ++replayFrameIndex;
    if (static_cast<std::size_t>(replayFrameIndex) >= replayFrames.size())
        ReplayStop();
}

void Game::RecordReplayFrame(float dt) {
    ReplayFrame frame;
    if (Input::Keyboard* keyboard = GetKeyboard())
        frame.keyboardChanged =
            keyboard->GetChanges(frame.keyboardChanges.indices, frame.keyboardChanges.states) ? 1
                                                                                               : 0;
    if (Input::Mouse* mouse = GetMouse())
        frame.mouseChanged =
            mouse->GetChanges(frame.mouse, frame.mouseChanges.indices, frame.mouseChanges.states)
                ? 1
                : 0;
    // Only the change sets reported as changed are kept.
    if (frame.keyboardChanged == 0)
        frame.keyboardChanges = {};
    if (frame.mouseChanged == 0)
        frame.mouseChanges = {};
    frame.dt = dt;
    replayFrames.push_back(std::move(frame));
}

// --- The saved-game record

Core::File& Game::Save(Core::File& file) {
    // After OnExit there is no world to write.
    if (exited || !hud) {
        file.MarkFailed();
        return file;
    }
    file << static_cast<std::uint32_t>(collisionAssets.size());
    for (Collision2D::CollisionActor* actor : collisionAssets)
        actor->Save(file);
    collisionEngine->Save(file);
    file.WriteObject(currentLevel.Get());
    file << lastFrameDuration;
    file << resolutionWidth << resolutionHeight << currentLevelIndex << startingLevelIndex
         << requestedLevelIndex;
    file << levelSwitchPending << oneWayCollision << isRecording;
    hud->Save(file);
    file << GetTitle();
    Camera::SaveActiveListener(file);
    file << GameObject::nextObjectId;
    const Physics2D::ContactListUpdateCallback generator = &GenerateContacts;
    file << static_cast<std::uint32_t>(physicsEngine->GetContactListUpdate() == generator ? 1 : 0);
    file << static_cast<std::uint32_t>(
        physicsEngine->GetContactListUpdateData() == static_cast<void*>(this) ? 1 : 0);
    file.WriteObject(physicsEngine.Get());
    return file;
}

Core::File& Game::Load(Core::File& file) {
    if (exited || !hud) {
        file.MarkFailed();
        return file;
    }
    // Collision assets first: sprites of the level take theirs by index.
    // An actor's record is at least its animation count.
    const std::uint32_t assetCount = Core::ReadCount(file, 4);
    for (std::uint32_t i = 0; i < assetCount && !file.Failed(); ++i) {
        auto* actor = new Collision2D::CollisionActor();
        collisionAssets.push_back(actor);
        actor->Load(file);
    }
    if (file.Failed() || !collisionEngine->Load(file)) {
        file.MarkFailed();
        return file;
    }

    const Core::Ref<Level> level(file.ReadObjectAs<Level>());
    // The level's objects reach the game through the running level.
    currentLevel = level;
    SetRunningLevel(currentLevel.Get());
    double readFrameDuration = 0.0;
    std::int32_t indexes[5] = {};
    bool flags[3] = {};
    file >> readFrameDuration;
    for (std::int32_t& value : indexes)
        file >> value;
    for (bool& flag : flags)
        file >> flag;
    if (file.Failed())
        return file;
    hud->Load(file);
    Core::String title;
    file >> title;
    Camera::LoadActiveListener(file);
    std::uint32_t readNextObjectId = 0;
    std::uint32_t contactGeneratorFlag = 0;
    std::uint32_t gameDataFlag = 0;
    file >> readNextObjectId >> contactGeneratorFlag >> gameDataFlag;
    if (file.Failed())
        return file;
    Core::Ref<Physics2D::PhysicsEngine> physics(file.ReadObjectAs<Physics2D::PhysicsEngine>());
    // The frame duration becomes a dt: a value no clock gives is damage. So
    // is a level index the game could not have held (see SavedLevelIndexesHold).
    const bool sound = !file.Failed() && physics && std::isfinite(readFrameDuration) &&
                       readFrameDuration >= 0.0 &&
                       title.size() <= GameDetail::MaxSavedTitleBytes &&
                       SavedLevelIndexesHold(indexes[2], indexes[3], indexes[4], flags[0]);
    if (!sound) {
        file.MarkFailed();
        return file;
    }

    lastFrameDuration = readFrameDuration;
    resolutionWidth = indexes[0];
    resolutionHeight = indexes[1];
    currentLevelIndex = indexes[2];
    startingLevelIndex = indexes[3];
    requestedLevelIndex = indexes[4];
    levelSwitchPending = flags[0];
    oneWayCollision = flags[1];
    isRecording = flags[2];
    SetTitle(title);
    GameObject::nextObjectId = readNextObjectId;
    physicsEngine = physics;
    if (contactGeneratorFlag == 1)
        physicsEngine->SetContactListUpdate(&GenerateContacts);
    if (gameDataFlag == 1)
        physicsEngine->SetContactListUpdateData(static_cast<void*>(this));
    RelinkLoadedObjects();
    return file;
}

void Game::RelinkLoadedObjects() {
    GameObject::ReattachRigidBodyCallbacks();
    if (!currentLevel)
        return;
    for (std::uint32_t i = 0; i < currentLevel->GetLayersCount(); ++i) {
        const Layer* layer = currentLevel->GetLayer(i);
        if (layer == nullptr)
            continue;
        for (GameObject* object : layer->ListedObjects()) {
            if (Physics2D::RigidBody* body = physicsEngine->GetRigidBody(object->GetPhysicsId()))
                body->SetData(static_cast<void*>(object));
            // Owners are not in the collision record; a sprite takes its
            // own back while it loads, other objects get theirs here.
            Collision2D::MainCollisionObject* collision =
                collisionEngine->GetObject(object->GetCollisionId());
            if (collision != nullptr && collision->GetOwner() == nullptr)
                collision->SetOwner(static_cast<void*>(object));
            if (collision == nullptr || collision->GetOwner() != static_cast<void*>(object))
                continue;
            if (Collision2D::DynamicObject* dynamic =
                    collisionEngine->GetDynamicObject(object->GetCollisionId()))
                GameDetail::RestoreCollisionOffset(*dynamic, *object);
            else if (Collision2D::TileMap* map =
                         collisionEngine->GetTileMap(object->GetCollisionId()))
                GameDetail::RestoreCollisionOffset(*map, *object);
        }
    }
}

bool Game::SavedLevelIndexesHold(std::int32_t current, std::int32_t starting,
                                 std::int32_t requested, bool switchPending) const {
    // Every index the game holds names a level: the constructor and the
    // requests check them. The one exception is a factory without levels,
    // where all three stay at the constructor's 0. A pending switch always
    // names a level: only a request makes one.
    const auto held = [this](std::int32_t index) { return index == 0 || IsLevelIndex(index); };
    return held(current) && held(starting) && held(requested) &&
           (!switchPending || IsLevelIndex(requested));
}

// --- The file steps

bool Game::IsValidSaveName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool Game::WriteSavedGame(const Core::String& path) {
    Core::ReplacingFile file(path.c_str());
    if (!file.IsOpen())
        return false;
    Save(file);
    return file.Commit();
}

bool Game::LoadSavedGame(const Core::String& path) {
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    if (!file.IsOpen())
        return false;
    // Read whole first: a refused record is put right only after its
    // stream has let go of what it made.
    const std::uint64_t size = file.GetRemaining();
    if (size > MaxSavedGameBytes)
        return false;
    Core::Vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.Read(bytes.data(), static_cast<std::uint32_t>(size));
    if (file.Failed())
        return false;
    return LoadSavedGameRecord(bytes.data(), static_cast<std::uint32_t>(size));
}

bool Game::LoadSavedGameRecord(const void* bytes, std::uint32_t size) {
    auto file = std::make_unique<Core::MemoryFile>(bytes, size);
    // The world as it is, to put back when the file is refused; a refused
    // load leaves the frame clock alone too.
    Core::MemoryFile before;
    Save(before);
    const double timeBefore = lastTime;
    ClearWorld();
    Load(*file);
    const bool loaded = !file->Failed();
    // Closing the stream lets go of what it made and nobody kept.
    file.reset();
    if (loaded)
        return true;
    DiscardWorld();
    bool restored = false;
    {
        // A stream of its own: the writing one names the objects it wrote.
        Core::MemoryFile restore(before.GetBuffer().GetData(), before.GetBuffer().GetSize());
        Load(restore);
        restored = !restore.Failed();
    }
    if (!restored) {
        // The world's own record did not read back: start its level afresh
        // rather than run half a world.
        DiscardWorld();
        GoToLevel(currentLevelIndex);
        if (levelSwitchPending)
            SwitchLevel();
    }
    lastTime = timeBefore;
    return false;
}

void Game::DiscardWorld() {
    if (currentLevel) {
        Core::Ref<Level> level = currentLevel;
        level->Unload();
        if (GetRunningLevel() == level.Get())
            SetRunningLevel(nullptr);
        currentLevel.Reset();
    }
    if (hud)
        hud->Clear();
    collisionEngine->Clear();
    physicsEngine->Reset();
    DestroyCollisionAssets();
    GameObject::nextObjectId = 0;
}

void Game::WriteReplayData(const Core::String& path) {
    Core::ReplacingFile file(path.c_str());
    if (!file.IsOpen())
        return;
    WriteReplayFile(file, replayFrames);
    file.Commit();
}

bool Game::ReadReplayData(const Core::String& path) {
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    return file.IsOpen() && ReadReplayFile(file, replayFrames);
}

// --- Level switch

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
    lastTime = Now();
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
    // the pictures both levels use are not decoded and uploaded again, and
    // the rest go when this function returns.
    const Core::Vector<Core::Ref<Renderer::ITexture>> previousTextures =
        Renderer::TextureRegistry::HoldLivingTextures();
    EmptyWorld();
    currentLevelIndex = requestedLevelIndex;
    ForgetLevelObjects(true);
    if (levelFactory)
        currentLevel = levelFactory->CreateLevel(static_cast<std::uint32_t>(currentLevelIndex));
    SetRunningLevel(currentLevel.Get());
    if (currentLevel)
        currentLevel->OnStart();
    levelSwitchPending = false;
    // A client tells everyone which player has its new level running.
    if (network->IsNetworkGame() && !network->IsServer()) {
        if (ZelPlayer* local = network->GetLocalPlayer()) {
            const std::uint32_t id = local->GetID();
            network->SendToGroup(LevelReadyMessageType, &id, sizeof(id), nullptr, true);
        }
    }
    lastTime = Now();
}

void Game::RefreshOnlineSessions() {
    onlineSessions.clear();
    for (const ZelBroadcast& session : network->GetSessions())
        if (session.GetNetworkID() == network->GetNetworkID())
            onlineSessions.push_back(session);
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
    volume = std::clamp(volume, 0.0f, GameDetail::MaxMasterVolume);
    if (soundEngine)
        soundEngine->SetMasterVolume(volume);
}

float Game::GetMasterVolume() const {
    return soundEngine ? soundEngine->GetMasterVolume() : 0.0f;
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

// --- Saved games and replays

bool Game::InNetworkGame() const {
    return network && network->IsNetworkGame();
}

Core::String Game::SavePath(const Core::String& name) const {
    return GetDirectory() + "\\Saves\\" + name;
}

void Game::Save(const Core::String& name) {
    if (InNetworkGame() || !IsValidSaveName(name))
        return;
    pendingOperation = SaveGame;
    saveFileName = SavePath(name);
}

void Game::Load(const Core::String& name) {
    if (InNetworkGame() || !IsValidSaveName(name))
        return;
    pendingOperation = LoadGame;
    loadFileName = SavePath(name);
}

void Game::ReplayRecordingStart(const Core::String& name) {
    if (isReplaying || !IsValidSaveName(name))
        return;
    isRecording = true;
    replayFrames.clear();
    replayFileName = name;
    Save(name + "_gameSaved");
}

void Game::ReplayRecordingStop() {
    if (!isRecording || isReplaying)
        return;
    isRecording = false;
    const Core::String path = SavePath(replayFileName + "_replayData");
    if (InNetworkGame())
        return;
    pendingOperation = WriteReplay;
    replayFileName = path;
}

void Game::ReplayStart(const Core::String& name) {
    if (!IsValidSaveName(name))
        return;
    isReplaying = true;
    replayFrames.clear();
    Save("gameSaved_OnReplayStart");
    Load(name + "_gameSaved");
    if (!InNetworkGame()) {
        pendingOperation = StartReplay;
        replayFileName = SavePath(name + "_replayData");
    }
    replayFrameIndex = 0;
}

void Game::ReplayStop() {
    if (!isReplaying)
        return;
    isReplaying = false;
    Load("gameSaved_OnReplayStart");
}

void Game::GetSavedGames(Core::Vector<Core::String>& names) const {
    Core::Vector<Core::String> files;
    GameDetail::ListSaveFiles(GetDirectory() + "\\Saves", files);
    for (const Core::String& file : files)
        if (!GameDetail::EndsWithUpper(file, "_GAMESAVED") &&
            !GameDetail::EndsWithUpper(file, "_REPLAYDATA"))
            names.push_back(file);
}

void Game::GetReplayFiles(Core::Vector<Core::String>& names) const {
    Core::Vector<Core::String> files;
    GameDetail::ListSaveFiles(GetDirectory() + "\\Saves", files);
    constexpr std::string_view suffix = "_REPLAYDATA";
    for (const Core::String& file : files)
        if (GameDetail::EndsWithUpper(file, suffix))
            names.push_back(file.substr(0, file.size() - suffix.size()));
}

// --- Network

bool Game::NetworkMessage(NetMessage* message) {
    Game* game = GetInstance();
    if (game == nullptr || message == nullptr)
        return false;
    switch (message->GetKind()) {
    case SessionHosted:
        game->OnSessionHosted();
        break;
    case SessionJoined:
        game->OnSessionJoined();
        break;
    case AcceptPlayer: {
        const auto* request = dynamic_cast<const NetPlayerMessage*>(message);
        return game->OnJoinRequest(request != nullptr ? request->GetPlayer() : nullptr);
    }
    case JoinResult: {
        const auto* reply = dynamic_cast<const NetDataMessage*>(message);
        const std::int32_t code = reply != nullptr ? reply->GetCode() : 0;
        // A new player's id is no news to the game: it sees 0.
        game->OnJoinReply(code <= 0 ? code : 0);
        break;
    }
    case PlayerArrived:
    case PlayerDeparted: {
        const auto* player = dynamic_cast<const NetPlayerMessage*>(message);
        ZelPlayer* who = player != nullptr ? player->GetPlayer() : nullptr;
        if (message->GetKind() == PlayerArrived)
            game->OnPlayerJoined(who);
        else
            game->OnPlayerLeft(who);
        break;
    }
    case TextReceived:
        if (const auto* text = dynamic_cast<const NetTextMessage*>(message))
            game->OnTextMessage(text->GetSender(), text->GetText());
        break;
    case DataReceived:
        if (const auto* data = dynamic_cast<const NetDataMessage*>(message))
            game->OnDataMessage(data->sender, data->value, data->size, data->data);
        break;
    case SessionLost: {
        ZelNet* net = game->GetNetworkEngine();
        const bool client = net != nullptr && !net->IsServer();
        if (client)
            net->RemoveAllNetObjects();
        game->OnSessionLost();
        if (client)
            net->ListenForSessions();
        break;
    }
    default:
        break;
    }
    return true;
}

bool Game::NetworkStart(const Core::String& networkId) {
    network->Stop();
    if (!network->Start(false, &Game::NetworkMessage, Core::String(), Core::String(), 5, 3, 60,
                        3000, 0))
        return false;
    network->SetNetworkID(networkId);
    return true;
}

bool Game::NetworkShutdown() {
    return network->Stop();
}

bool Game::HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                           const Core::String& password, std::int32_t maxPlayers) {
    if (!network->Stop())
        return false;
    if (!network->Start(true, &Game::NetworkMessage, sessionName, password, 5, 3, 60, 3000, 0))
        return false;
    return network->HostSession(playerName, maxPlayers, 1, 0.25f);
}

bool Game::JoinNetworkGame(const Core::String& playerName, const ZelBroadcast& session,
                           const Core::String& password) {
    return network->JoinSession(playerName, session.GetAddress(), password);
}

} // namespace Orvane
