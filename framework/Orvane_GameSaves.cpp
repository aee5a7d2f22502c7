#include "framework/Orvane_Game.h"

// The saved games of Orvane::Game: the record, its files, the world put
// back when a file is refused, and the file work run at the start of an
// update.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_Random.h"
#include "core/Core_ReplacingFile.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_GameSaveFolder.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Mouse.h"
#include "pal/PAL_FileSystem.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "sound/Sound_Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string_view>

namespace Orvane {

namespace GameDetail {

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

// The file steps at the start of an update. A file that does not open is
// skipped without a message.
void Game::RunPendingFileWork() {
    if (pendingOperation == WriteReplay)
        WriteReplayData(replayFileName);
    if (pendingOperation == StartReplay && !ReadReplayData(replayFileName)) {
        pendingOperation = NoOperation;
        EndReplay();
    }
    if (pendingOperation == StartReplay) {
        // The world as it was, for the end of the replay; then its start.
        WriteSavedGame(saveFileName);
        if (LoadSavedGame(loadFileName)) {
            isRecording = false;
            updateClock.Restart();
        } else {
            EndReplay();
        }
        pendingOperation = NoOperation;
        saveFileName.clear();
    } else if (pendingOperation == SaveGame) {
        WriteSavedGame(saveFileName);
        pendingOperation = NoOperation;
        saveFileName.clear();
    } else if (pendingOperation == LoadGame) {
        if (LoadSavedGame(loadFileName))
            updateClock.Restart();
        loadFileName.clear();
    }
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
    file << updateClock.GetLastFrameMilliseconds();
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
    // Particles, water and leaves draw from the generator every update: a
    // loaded game (a replay's start) draws on from where the saved one was.
    file << Core::GetRandomState();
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
    std::uint32_t randomState = 0;
    file >> randomState;
    // The last frame's length stays in the record (older saves hold it, and
    // every field after it keeps its place), but it is no time of the
    // loaded world: a load starts the world's time afresh, as a level
    // switch does, whatever the saved frame took. A length no clock gives
    // is damage all the same. So is a level index the game could not have
    // held (see SavedLevelIndexesHold).
    const bool sound = !file.Failed() && physics && std::isfinite(readFrameDuration) &&
                       readFrameDuration >= 0.0 &&
                       title.size() <= GameDetail::MaxSavedTitleBytes &&
                       SavedLevelIndexesHold(indexes[2], indexes[3], indexes[4], flags[0]);
    if (!sound) {
        file.MarkFailed();
        return file;
    }
    if (checkingRecord)
        return file;

    updateClock.Restart();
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
    Core::SeedRandom(randomState);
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
    // Owners are in no record. Here each loaded body and collision object
    // gets the object the level lists for it (the first that names it, when
    // a damaged record has two), whatever a reader gave it meanwhile (a
    // sprite takes its collision object as it loads): an object the stream
    // read only for a link (a mount) is freed once the stream closes, and
    // one whose record says it left the world never takes them out of the
    // engines again; either would leave an owner that outlives its object,
    // which the next pass would hand to every object it touched.
    collisionEngine->ForgetOwners();
    for (const Core::Ref<Physics2D::RigidBody>& body : physicsEngine->GetRigidBodyList())
        if (body)
            body->SetData(nullptr);
    if (!currentLevel)
        return;
    for (std::uint32_t i = 0; i < currentLevel->GetLayersCount(); ++i) {
        const Layer* layer = currentLevel->GetLayer(i);
        if (layer == nullptr)
            continue;
        for (GameObject* object : layer->ListedObjects()) {
            if (object->IsRemovedFromWorld())
                continue;
            Physics2D::RigidBody* body = physicsEngine->GetRigidBody(object->GetPhysicsId());
            if (body != nullptr && body->GetData() == nullptr)
                body->SetData(static_cast<void*>(object));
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
    // After OnExit there is no world to read into.
    if (exited || !hud || !RecordReadsWhole(bytes, size))
        return false;
    // Read whole once, the record loads as every load does: the world ended
    // and cleared, the record read.
    ClearWorld();
    bool loaded = false;
    {
        auto file = std::make_unique<Core::MemoryFile>(bytes, size);
        Load(*file);
        loaded = !file->Failed();
        // Closing the stream lets go of what it made and nobody kept.
    }
    if (loaded)
        return true;
    // The same bytes read whole a moment ago: only a reader that answers
    // differently the second time gets here. Rather than run half a world,
    // its level starts afresh.
    DiscardWorld();
    GoToLevel(currentLevelIndex);
    if (levelSwitchPending)
        SwitchLevel();
    return false;
}

// The running world, set aside whole while a record is read over an empty
// one, and the process-wide values such a read sets.
struct Game::ParkedWorld {
    // How far ParkWorld got, in its order: each step sets one part of the
    // running world aside whole, or (an allocation failing) none of it.
    enum Step { Nothing, TheLevel, TheSceneNodes, TheCollision, ThePhysics, TheHud, Whole };
    Step setAside = Nothing;
    Core::Ref<Level> level;
    Core::Vector<Core::Ref<Engine::Node>> sceneNodes;
    Core::Vector<Collision2D::CollisionActor*> collisionAssets;
    std::unique_ptr<Collision2D::CollisionEngine> collisionEngine;
    Collision2D::CollisionEngine::ClassWideValues collisionValues;
    Core::Ref<Physics2D::PhysicsEngine> physicsEngine;
    Physics2D::PhysicsEngine::ClassWideValues physicsValues;
    std::unique_ptr<GUI::HUD> hud;
    float stampCounter = 0.0f;
    std::unique_ptr<SoundEngine> soundEngine;
    Camera* listener = nullptr;
    std::uint32_t nextObjectId = 0;
    std::uint32_t randomState = 0;
    UpdateClock updateClock;
    // The pointer, which a HUD's record moves.
    bool hasMouse = false;
    int mouseX = 0;
    int mouseY = 0;
};

bool Game::RecordReadsWhole(const void* bytes, std::uint32_t size) {
    ParkedWorld parked;
    // However the read ends (an allocation that fails throws, in the read
    // or while the world is set aside), the world read goes and the running
    // one comes back: as much of it as was set aside.
    struct PutBack {
        Game& game;
        ParkedWorld& parked;
        ~PutBack() {
            game.checkingRecord = false;
            // Nothing was read before the world was set aside whole; the
            // stand-ins made until then are empty.
            if (parked.setAside == ParkedWorld::Whole)
                game.DiscardWorld();
            game.UnparkWorld(parked);
        }
    } putBack{*this, parked};
    ParkWorld(parked);
    checkingRecord = true;
    // Closing the stream lets go of what it made and nobody kept, before
    // the world read is discarded.
    auto file = std::make_unique<Core::MemoryFile>(bytes, size);
    Load(*file);
    const bool whole = !file->Failed();
    file.reset();
    return whole;
}

// Each step makes what takes its part's place before it moves the part:
// a failed allocation then leaves that part where it was.
void Game::ParkWorld(ParkedWorld& parked) {
    // The level keeps its objects, their engines' entries and its scene
    // nodes; it only stops being the running one.
    parked.level = std::move(currentLevel);
    if (GetRunningLevel() == parked.level.Get())
        SetRunningLevel(nullptr);
    parked.setAside = ParkedWorld::TheLevel;

    Core::Vector<Core::Ref<Engine::Node>> nodes;
    for (std::int32_t i = 0; i < sceneGraph->GetChildCount(); ++i)
        nodes.push_back(sceneGraph->GetChild(i));
    parked.sceneNodes = std::move(nodes);
    sceneGraph->RemoveAllChildren();
    parked.setAside = ParkedWorld::TheSceneNodes;

    auto emptyCollision = std::make_unique<Collision2D::CollisionEngine>();
    parked.collisionAssets.swap(collisionAssets);
    parked.collisionValues = Collision2D::CollisionEngine::GetClassWideValues();
    parked.collisionEngine = std::move(collisionEngine);
    collisionEngine = std::move(emptyCollision);
    collisionEngine->Clear();
    parked.setAside = ParkedWorld::TheCollision;

    parked.physicsValues = Physics2D::PhysicsEngine::GetClassWideValues();
    Core::Ref<Physics2D::PhysicsEngine> emptyPhysics = new Physics2D::PhysicsEngine();
    parked.physicsEngine = std::move(physicsEngine);
    physicsEngine = std::move(emptyPhysics);
    parked.setAside = ParkedWorld::ThePhysics;

    parked.stampCounter = GUI::HUD::StampCounter();
    auto emptyHud = std::make_unique<GUI::HUD>();
    parked.hud = std::move(hud);
    hud = std::move(emptyHud);
    parked.setAside = ParkedWorld::TheHud;

    // Read silent: the records' sounds and music never start.
    parked.soundEngine = std::move(soundEngine);
    parked.listener = Camera::GetActiveListener();
    Camera::SetActiveListener(nullptr);
    parked.nextObjectId = GameObject::nextObjectId;
    GameObject::nextObjectId = 0;
    parked.randomState = Core::GetRandomState();
    parked.updateClock = updateClock;
    if (Input::Mouse* mouse = GetMouse().Get()) {
        parked.hasMouse = true;
        mouse->GetPosition(parked.mouseX, parked.mouseY);
    }
    parked.setAside = ParkedWorld::Whole;
}

void Game::UnparkWorld(ParkedWorld& parked) {
    const auto aside = [&parked](ParkedWorld::Step step) { return parked.setAside >= step; };
    if (aside(ParkedWorld::TheSceneNodes)) {
        sceneGraph->RemoveAllChildren();
        for (const Core::Ref<Engine::Node>& node : parked.sceneNodes)
            sceneGraph->AddChild(node);
    }
    if (aside(ParkedWorld::TheLevel)) {
        currentLevel = std::move(parked.level);
        SetRunningLevel(currentLevel.Get());
    }
    if (aside(ParkedWorld::TheCollision)) {
        DestroyCollisionAssets();
        collisionAssets.swap(parked.collisionAssets);
        collisionEngine = std::move(parked.collisionEngine);
        Collision2D::CollisionEngine::SetClassWideValues(parked.collisionValues);
    }
    // The stand-in engine goes, and with it the parked one's static body is
    // the class-wide one again (that of the engine made last still alive).
    if (aside(ParkedWorld::ThePhysics)) {
        physicsEngine = std::move(parked.physicsEngine);
        Physics2D::PhysicsEngine::SetClassWideValues(parked.physicsValues);
    }
    if (aside(ParkedWorld::TheHud)) {
        hud = std::move(parked.hud);
        GUI::HUD::StampCounter() = parked.stampCounter;
    }
    // Also when the stand-in's construction failed after it had made itself
    // the current one.
    hud->MakeCurrent();
    if (!aside(ParkedWorld::Whole))
        return;
    soundEngine = std::move(parked.soundEngine);
    Camera::SetActiveListener(parked.listener);
    GameObject::nextObjectId = parked.nextObjectId;
    Core::SeedRandom(parked.randomState);
    updateClock = parked.updateClock;
    if (parked.hasMouse) {
        Input::Mouse* mouse = GetMouse().Get();
        int x = 0;
        int y = 0;
        if (mouse != nullptr)
            mouse->GetPosition(x, y);
        if (mouse != nullptr && (x != parked.mouseX || y != parked.mouseY))
            mouse->SetPosition(parked.mouseX, parked.mouseY);
    }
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

// --- Saved games by name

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

void Game::GetSavedGames(Core::Vector<Core::String>& names) const {
    Core::Vector<Core::String> files;
    GameDetail::ListSaveFiles(GetDirectory() + "\\Saves", files);
    for (const Core::String& file : files)
        if (!GameDetail::EndsWithUpper(file, "_GAMESAVED") &&
            !GameDetail::EndsWithUpper(file, "_REPLAYDATA"))
            names.push_back(file);
}

} // namespace Orvane
