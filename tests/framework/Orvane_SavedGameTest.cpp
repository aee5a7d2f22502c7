// Saved games and replays: the record's round trip, the file steps at the
// start of an update, recording and playback, the listings, and refused
// files.
//
// Every test binary runs from one build folder and shares its "Saves"
// folder, so each test names its files with the process id and its own tag,
// and removes them when it ends.

#include "GameTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/FakeDeviceSource.h"
#include "support/GameScenes.h"
#include "support/HeapInUse.h"
#include "support/SaveFolder.h"
#include "support/TestLevelFactory.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "engine/Engine_Node.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Line.h"
#include "framework/Orvane_ReplayFrame.h"
#include "framework/Orvane_Sprite.h"
#include "gui/Gui_HUD.h"
#include "input/Input_KeyCode.h"
#include "input/Input_VirtualKey.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace SavedGameTests {

namespace fs = std::filesystem;

using OrvaneTest::ReplayLock;
using OrvaneTest::SaveNames;
using OrvaneTest::SavesFolder;

// One object's pose, compared bit for bit.
struct Pose {
    std::uint32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    friend bool operator==(const Pose& a, const Pose& b) {
        return a.id == b.id && std::memcmp(&a.x, &b.x, sizeof(float)) == 0 &&
               std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
               std::memcmp(&a.angle, &b.angle, sizeof(float)) == 0;
    }
};

std::vector<Pose> Poses(Orvane::Game& game) {
    std::vector<Pose> poses;
    Orvane::Level* level = game.GetCurrentLevel();
    if (level == nullptr)
        return poses;
    for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i) {
        Core::Vector<Orvane::GameObject*> objects;
        level->GetLayer(i)->GetGameObjects(objects);
        for (Orvane::GameObject* object : objects)
            poses.push_back({object->GetID(), object->GetPosition().x, object->GetPosition().y,
                             object->GetRotationAngle()});
    }
    return poses;
}

// A game that logs the dt its frame used (after playback) and the poses
// after every update; while the right arrow is held, PreUpdate pushes the
// first sprite of "layer1" to the right.
class ReplayGame : public GameTest::TestGame {
public:
    explicit ReplayGame(Orvane::LevelFactory* factory) : GameTest::TestGame(factory) {
        SetStepObserver(&ObserveStep, this);
    }
    // The poses right after the file step of each update: what a load gave.
    static void ObserveStep(UpdateStep step, void* data) {
        if (step == UpdateStep::LevelSwitch) {
            auto* game = static_cast<ReplayGame*>(data);
            game->afterFileWork = Poses(*game);
            game->levelAfterFileWork =
                game->GetCurrentLevel() ? std::string(game->GetCurrentLevel()->GetName()) : "";
        }
    }
    void ClearWorldNow() { ClearWorld(); }
    using Orvane::Game::LoadSavedGameRecord;
    // Notes the global new requests made before the record is first read,
    // over the empty world, to be checked.
    using Orvane::Game::Load;
    Core::File& Load(Core::File& file) override {
        if (IsCheckingRecord())
            requestsAtTheCheck = OrvaneTest::GlobalAllocationCount();
        return Orvane::Game::Load(file);
    }
    std::uint64_t requestsAtTheCheck = 0;
    void PreUpdate(float dt) override {
        dts.push_back(dt);
        if (!GetKeyboard() || !GetKeyboard()->IsPressed(Input::KeyRight) || !GetCurrentLevel())
            return;
        Core::Vector<Orvane::GameObject*> objects;
        GetCurrentLevel()->FindLayer("layer1")->GetGameObjects(objects);
        for (Orvane::GameObject* object : objects) {
            if (dynamic_cast<Orvane::Sprite*>(object) != nullptr) {
                object->SetVelocity({90.0f, 30.0f});
                break;
            }
        }
    }
    void Update(float dt) override {
        Orvane::Game::Update(dt);
        poses.push_back(Poses(*this));
    }
    using Orvane::Game::Update;

    std::vector<float> dts;
    std::vector<std::vector<Pose>> poses;
    std::vector<Pose> afterFileWork;
    std::string levelAfterFileWork;
};

// A crowd of falling boxes with bodies and collision objects, the
// keyboard on a scripted source, the clock the test's.
class SavedGameTest : public ::testing::Test {
protected:
    SavedGameTest() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Input::SetDeviceSource(&source);
        Orvane::GameObject::nextObjectId = 0;
        auto* factory = new OrvaneTest::TestLevelFactory();
        OrvaneTest::AddCrowdLevel(*factory, "crowd", 6, true);
        factory->AddStandardLevel("plain");
        game = new ReplayGame(factory);
        game->SetFrameClock([this] { return now; });
        Frame();
        Frame();
    }
    ~SavedGameTest() override {
        game.Reset();
        Input::SetDeviceSource(nullptr);
    }

    // One frame step. The lengths vary as a machine's do around 1/60 s,
    // each within the update clock's snap: every frame runs one update.
    void Frame() {
        now += 1000.0 / 60.0 + 0.4 * static_cast<double>(frameCount++ % 5 - 2);
        game->Update();
    }
    Orvane::Layer& Layer1() { return *game->GetCurrentLevel()->FindLayer("layer1"); }
    std::vector<Orvane::Sprite*> Sprites() {
        Core::Vector<Orvane::GameObject*> objects;
        Layer1().GetGameObjects(objects);
        std::vector<Orvane::Sprite*> sprites;
        for (Orvane::GameObject* object : objects)
            if (auto* sprite = dynamic_cast<Orvane::Sprite*>(object))
                sprites.push_back(sprite);
        return sprites;
    }
    // Saves the game under a fresh name made from stem, loads it back and
    // lets go of `object`: the loaded object of the same id, or null.
    Orvane::GameObject* SaveLoadAndFind(Core::Ref<Orvane::GameObject>& object, const char* stem) {
        const std::uint32_t id = object->GetID();
        const std::string name = names.Make(stem);
        game->Save(name.c_str());
        Frame();
        game->Load(name.c_str());
        Frame();
        object.Reset();
        Core::Vector<Orvane::GameObject*> objects;
        Layer1().GetGameObjects(objects);
        for (Orvane::GameObject* loaded : objects)
            if (loaded->GetID() == id)
                return loaded;
        return nullptr;
    }

    SaveNames names;
    OrvaneTest::FakeDeviceSource source;
    double now = 1000.0;
    int frameCount = 0;
    Core::Ref<ReplayGame> game;
};

// --- The record

TEST_F(SavedGameTest, ARoundTripRestoresIdsPositionsTheIdCounterAndBodyLinks) {
    for (int i = 0; i < 10; ++i)
        Frame();
    const std::string name = names.Make("roundtrip");
    game->Save(name.c_str());
    Frame(); // written at the start of this update
    ASSERT_TRUE(fs::exists(SavesFolder() / name));
    // The poses as the save holds them: those the last update began with.
    const std::vector<Pose> saved = game->afterFileWork;
    const std::uint32_t savedNextId = Orvane::GameObject::nextObjectId;
    const std::int32_t savedIndex = game->GetCurrentLevelIndex();

    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_NE(Poses(*game), saved);
    game->Load(name.c_str());
    Frame();
    EXPECT_EQ(game->afterFileWork, saved);

    EXPECT_EQ(game->GetCurrentLevelIndex(), savedIndex);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("crowd"));
    EXPECT_EQ(Orvane::GameObject::nextObjectId, savedNextId);
    // Every object back under its id; each sprite's body is the engine's body
    // of its physics id, points back to it and moves it.
    const std::vector<Orvane::Sprite*> sprites = Sprites();
    ASSERT_EQ(sprites.size(), 6u);
    for (Orvane::Sprite* sprite : sprites) {
        Physics2D::RigidBody* body =
            game->GetPhysicsEngine()->GetRigidBody(sprite->GetPhysicsId());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetData(), static_cast<void*>(static_cast<Orvane::GameObject*>(sprite)));
        EXPECT_EQ(body->GetPosition().x, sprite->GetPosition().x);
        EXPECT_EQ(body->GetPosition().y, sprite->GetPosition().y);
    }
    std::vector<std::uint32_t> savedIds, loadedIds;
    for (const Pose& pose : saved)
        savedIds.push_back(pose.id);
    for (const Pose& pose : Poses(*game))
        loadedIds.push_back(pose.id);
    EXPECT_EQ(loadedIds, savedIds);

    // The loaded bodies move their objects again. (A load restarts the
    // frame clock: the next frame step measures no time and runs no update.)
    Core::Ref<Orvane::Sprite> first(sprites[0]);
    const Math::Point2D before = first->GetPosition();
    Frame();
    Frame();
    EXPECT_NE(first->GetPosition().y, before.y); // gravity through the reattached callbacks
}

TEST_F(SavedGameTest, APlainObjectsCollisionObjectComesBackOwnedByIt) {
    Core::Ref<Orvane::GameObject> plain(new Orvane::GameObject());
    auto* box = new Collision2D::DynamicObject();
    box->AddCollisionData(game->GetCollisionAssets()[0], 0, 0);
    plain->AddCollision(box, 0);
    Layer1().AddGameObject(plain);
    Frame();
    Orvane::GameObject* loaded = SaveLoadAndFind(plain, "owned");
    ASSERT_NE(loaded, nullptr);
    Collision2D::MainCollisionObject* collision =
        game->GetCollisionEngine()->GetObject(loaded->GetCollisionId());
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetOwner(), static_cast<void*>(loaded));
}

// The collision record has no room for the offset; the owner's center and
// position bring it back when they agree on it, and only then.
TEST_F(SavedGameTest, ACollisionOffsetComesBackWhereTheOwnerShowsIt) {
    struct Case {
        const char* name;
        bool centerAfterCollision; // SetCenter moves the collision offset
        Math::Point2D expectedOffset;
    };
    const Case cases[] = {
        {.name = "center set on the collision object",
         .centerAfterCollision = true,
         .expectedOffset = {8.0f, 12.0f}},
        {.name = "center set before the collision object",
         .centerAfterCollision = false,
         .expectedOffset = {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Core::Ref<Orvane::GameObject> plain(new Orvane::GameObject());
        plain->SetPosition(Math::Point2D(100.0f, 50.0f));
        if (!c.centerAfterCollision)
            plain->SetCenter(Math::Point2D(8.0f, 12.0f));
        auto* box = new Collision2D::DynamicObject();
        box->AddCollisionData(game->GetCollisionAssets()[0], 0, 0);
        plain->AddCollision(box, 0);
        if (c.centerAfterCollision)
            plain->SetCenter(Math::Point2D(8.0f, 12.0f));
        Layer1().AddGameObject(plain);
        Frame();
        Collision2D::DynamicObject* before =
            game->GetCollisionEngine()->GetDynamicObject(plain->GetCollisionId());
        ASSERT_NE(before, nullptr) << c.name;
        ASSERT_EQ(before->offset, c.expectedOffset) << c.name;
        const Math::Point2D shapePosition = before->position;
        Orvane::GameObject* loaded = SaveLoadAndFind(plain, "offset");
        ASSERT_NE(loaded, nullptr) << c.name;
        Collision2D::DynamicObject* after =
            game->GetCollisionEngine()->GetDynamicObject(loaded->GetCollisionId());
        ASSERT_NE(after, nullptr) << c.name;
        EXPECT_EQ(after->offset, c.expectedOffset) << c.name;
        EXPECT_EQ(after->position, shapePosition) << c.name;
        // The next move places the shapes as before the save.
        loaded->SetPosition(Math::Point2D(100.0f, 50.0f));
        EXPECT_EQ(after->position, shapePosition) << c.name;
        loaded->Destroy();
        Frame();
    }
}

TEST_F(SavedGameTest, TheGamesOwnFieldsComeBackFromTheRecord) {
    Orvane::oneWayCollision = true;
    game->SetTitle("before");
    Core::MemoryFile file;
    game->Save(file);
    Orvane::oneWayCollision = false;
    game->SetTitle("after");

    game->ClearWorldNow();
    Core::MemoryFile read(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    game->Load(read);
    ASSERT_FALSE(read.Failed());
    EXPECT_TRUE(Orvane::oneWayCollision);
    EXPECT_EQ(game->GetTitle(), Core::String("before"));
    EXPECT_FALSE(game->IsLevelSwitchPending());
    EXPECT_FALSE(game->IsRecording());
    EXPECT_EQ(game->GetResolutionWidth(), 320);
    EXPECT_EQ(game->GetPhysicsEngine()->GetContactListUpdateData(), static_cast<void*>(game.Get()));
    EXPECT_NE(game->GetPhysicsEngine()->GetContactListUpdate(), nullptr);
    EXPECT_EQ(game->GetCollisionAssets().size(), 1u);
    Orvane::oneWayCollision = false;
}

// A loaded game's time starts at its load: the last frame's length the
// record keeps (from a frame of three updates here) is no time of the loaded
// world, so a frame that follows the load at once runs nothing.
TEST_F(SavedGameTest, ALoadedGameCountsItsTimeFromTheLoadNotFromTheSavedFrame) {
    now += 50.0;
    game->Update();
    ASSERT_EQ(game->GetUpdatesInLastFrame(), 3);
    Core::MemoryFile file;
    game->Save(file);
    ASSERT_FALSE(file.Failed());

    ASSERT_TRUE(game->LoadSavedGameRecord(file.GetBuffer().GetData(), file.GetBuffer().GetSize()));
    game->Update();
    EXPECT_EQ(game->GetUpdatesInLastFrame(), 0);
    now += 1000.0 / 60.0;
    game->Update();
    EXPECT_EQ(game->GetUpdatesInLastFrame(), 1);
}

// A stream that refuses any scene node handed to it.
class NodeCheckingFile : public Core::MemoryFile {
public:
    void WriteObject(Core::Object* object) override {
        if (dynamic_cast<Engine::Node*>(object) != nullptr)
            nodes.push_back(object->GetClassName());
        if (object != nullptr)
            classes.push_back(object->GetClassName());
        Core::MemoryFile::WriteObject(object);
    }
    std::vector<std::string> nodes;
    std::vector<std::string> classes;
};

TEST_F(SavedGameTest, NoSceneNodeIsEverWrittenIntoASavedGame) {
    // Besides the sprites: a line, a circle and a plain object with a
    // child mounted on it.
    Layer1().AddGameObject(new Orvane::Line(Math::Point2D(0, 0), Math::Point2D(5, 5)));
    game->GetCurrentLevel()->FindLayer("layer2")->AddGameObject(new Orvane::Circle(4.0f));
    Core::Ref<Orvane::GameObject> carrier(new Orvane::GameObject());
    Core::Ref<Orvane::GameObject> rider(new Orvane::GameObject());
    Layer1().AddGameObject(carrier);
    Layer1().AddGameObject(rider);
    carrier->Mount(rider);
    Frame();

    NodeCheckingFile file;
    game->Save(file);
    EXPECT_TRUE(file.nodes.empty()) << file.nodes.front();
    // The walk did reach the objects that own nodes.
    EXPECT_NE(std::find(file.classes.begin(), file.classes.end(), "Orvane::Line"),
              file.classes.end());
    EXPECT_NE(std::find(file.classes.begin(), file.classes.end(), "Orvane::Sprite"),
              file.classes.end());
}

// --- The file steps

TEST_F(SavedGameTest, ASaveRequestedInAFrameIsWrittenBeforeThatFramesLevelSwitch) {
    const std::string name = names.Make("beforeswitch");
    game->Save(name.c_str());
    game->GoToLevel(1);
    Frame();
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("plain"));
    EXPECT_EQ(game->GetSaveFileName(), Core::String());
    game->Load(name.c_str());
    Frame(); // the switch restarted the frame clock: no update
    Frame();
    // The save holds the old level with its switch still pending, which
    // runs again in the update that loaded it.
    EXPECT_EQ(game->levelAfterFileWork, "crowd");
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("plain"));
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1);
}

TEST_F(SavedGameTest, ASaveAndALoadInOneFrameRunOnlyTheLoad) {
    const std::string kept = names.Make("kept");
    const std::string dropped = names.Make("dropped");
    game->Save(kept.c_str());
    Frame();
    game->Save(dropped.c_str());
    game->Load(kept.c_str());
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::LoadGame);
    Frame();
    EXPECT_FALSE(fs::exists(SavesFolder() / dropped));
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::NoOperation);
    EXPECT_EQ(game->GetLoadFileName(), Core::String());
}

TEST_F(SavedGameTest, ASaveReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
    const std::string name = names.Make("replace");
    SaveNames::Write(name, "an older save");
    game->Save(name.c_str());
    Frame();
    EXPECT_NE(SaveNames::Bytes(name), "an older save");
    for (const auto& entry : fs::directory_iterator(SavesFolder()))
        EXPECT_EQ(entry.path().filename().string().find("." + name), std::string::npos);
}

struct NameCase {
    const char* name;
    bool valid;
};

TEST_F(SavedGameTest, ANameThatCouldLeaveTheSavesFolderIsRefused) {
    const NameCase cases[] = {
        {.name = "slot1", .valid = true},
        {.name = "my save", .valid = true},
        {.name = "", .valid = false},
        {.name = "..", .valid = false},
        {.name = ".", .valid = false},
        {.name = "../escape", .valid = false},
        {.name = "..\\escape", .valid = false},
        {.name = "a/b", .valid = false},
        {.name = "a\\b", .valid = false},
        {.name = ".hidden", .valid = false},
    };
    const ReplayLock lock;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orvane::Game::IsValidSaveName(c.name), c.valid);
        // Valid names are made this test's own: the requests below run.
        const std::string name = c.valid ? names.Make(c.name) : std::string(c.name);
        game->Save(name.c_str());
        EXPECT_EQ(game->GetPendingOperation(),
                  c.valid ? Orvane::Game::SaveGame : Orvane::Game::NoOperation);
        game->Load(name.c_str());
        EXPECT_EQ(game->GetPendingOperation(),
                  c.valid ? Orvane::Game::LoadGame : Orvane::Game::NoOperation);
        game->ReplayRecordingStart(name.c_str());
        EXPECT_EQ(game->IsRecording(), c.valid);
        game->ReplayStart(name.c_str());
        EXPECT_EQ(game->IsReplaying(), c.valid);
        // Back to no request, no recording, no replay.
        game->ReplayStop();
        game->ReplayRecordingStop();
        Frame();
        EXPECT_FALSE(game->IsRecording());
        EXPECT_FALSE(game->IsReplaying());
    }
    EXPECT_FALSE(Orvane::Game::IsValidSaveName(std::string_view("a\0b", 3)));
}

// --- Memory running out

// The game's record now.
Core::Vector<std::uint8_t> RecordOf(Orvane::Game& game) {
    Core::MemoryFile file;
    game.Save(file);
    return file.GetBuffer().bytes;
}

// A load that runs out of memory while it sets the running world aside (the
// empty engines and HUD a record is first read over are made then) puts back
// every part it had set aside: the world stands and runs on as it was.
TEST_F(SavedGameTest, ALoadOutOfMemoryWhileSettingTheWorldAsidePutsItBack) {
    if (!OrvaneTest::GlobalNewIsCounted)
        GTEST_SKIP() << "the thread sanitizer serves the global new forms itself";
    for (int i = 0; i < 5; ++i)
        Frame();
    const Core::Vector<std::uint8_t> record = RecordOf(*game);
    const auto size = static_cast<std::uint32_t>(record.size());
    const std::uint64_t start = OrvaneTest::GlobalAllocationCount();
    ASSERT_TRUE(game->LoadSavedGameRecord(record.data(), size));
    const std::uint64_t settingAside = game->requestsAtTheCheck - start;
    ASSERT_GT(settingAside, 0u);
    for (std::uint64_t nth = 1; nth <= settingAside; ++nth) {
        SCOPED_TRACE(nth);
        Frame();
        const Core::Vector<std::uint8_t> before = RecordOf(*game);
        bool ranOut = false;
        OrvaneTest::FailGlobalAllocation(nth);
        try {
            game->LoadSavedGameRecord(record.data(), size);
        } catch (const std::bad_alloc&) {
            ranOut = true;
        }
        OrvaneTest::FailGlobalAllocation(0);
        EXPECT_TRUE(ranOut);
        ASSERT_NE(game->GetCurrentLevel(), nullptr);
        ASSERT_NE(game->GetCollisionEngine(), nullptr);
        ASSERT_NE(game->GetPhysicsEngine(), nullptr);
        EXPECT_TRUE(RecordOf(*game) == before) << "the world is the one that stood";
        EXPECT_EQ(Sprites().size(), 6u);
    }
    Frame();
}

// --- Refused saves

TEST_F(SavedGameTest, TruncatedSavesAreRefusedAndTheWorldStaysAsItWas) {
    const std::string name = names.Make("whole");
    game->Save(name.c_str());
    Frame();
    const std::string whole = SaveNames::Bytes(name);
    ASSERT_GT(whole.size(), 100u);
    for (int i = 0; i < 5; ++i)
        Frame();

    const std::string cut = names.Make("cut");
    // Lengths across every part of the record, the last byte included.
    for (const std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(40),
                                     whole.size() / 3, whole.size() / 2, whole.size() - 60,
                                     whole.size() - 1}) {
        SCOPED_TRACE(length);
        SaveNames::Write(cut, whole.substr(0, length));
        const std::vector<Pose> before = Poses(*game);
        const std::uint32_t nextId = Orvane::GameObject::nextObjectId;
        game->Load(cut.c_str());
        Frame();
        EXPECT_EQ(game->afterFileWork, before);
        EXPECT_EQ(Orvane::GameObject::nextObjectId, nextId);
        ASSERT_EQ(Sprites().size(), 6u);
        for (Orvane::Sprite* sprite : Sprites()) {
            Physics2D::RigidBody* body =
                game->GetPhysicsEngine()->GetRigidBody(sprite->GetPhysicsId());
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->GetData(), static_cast<void*>(static_cast<Orvane::GameObject*>(sprite)));
        }
        EXPECT_EQ(game->GetCollisionAssets().size(), 1u);
    }
    // And the world still runs.
    for (int i = 0; i < 3; ++i)
        Frame();
}

TEST_F(SavedGameTest, ASaveLongerThanTheLimitIsRefusedUnreadAndTheWorldStaysAsItWas) {
    const std::string name = names.Make("padded");
    game->Save(name.c_str());
    Frame();
    for (int i = 0; i < 5; ++i)
        Frame();
    // The record, padded (sparsely, with zero bytes the load never reaches)
    // to the limit, then one byte past it.
    const struct {
        std::uint64_t size;
        bool loads;
    } cases[] = {
        {.size = Orvane::Game::MaxSavedGameBytes, .loads = true},
        {.size = Orvane::Game::MaxSavedGameBytes + 1, .loads = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        fs::resize_file(SavesFolder() / name, c.size);
        Frame();
        const std::vector<Pose> before = Poses(*game);
        game->Load(name.c_str());
        Frame();
        EXPECT_EQ(game->afterFileWork == before, !c.loads);
        EXPECT_EQ(Sprites().size(), 6u);
    }
}

// Where the record holds the window size and the current, starting and
// requested level indexes (five 32-bit values, then the pending-switch
// byte); npos when those values are not found.
std::size_t LevelFieldsAt(const std::string& record, const std::int32_t (&fields)[5]) {
    return record.find(std::string(reinterpret_cast<const char*>(fields), sizeof(fields)));
}

TEST_F(SavedGameTest, ASaveWhoseLevelIndexesNameNoLevelIsRefusedWhole) {
    game->GoToLevel(1);
    Frame();
    Frame();
    const std::string name = names.Make("levels");
    game->Save(name.c_str());
    Frame();
    const std::string whole = SaveNames::Bytes(name);
    const std::int32_t saved[5] = {320, 240, 1, 0, 1};
    const std::size_t at = LevelFieldsAt(whole, saved);
    ASSERT_NE(at, std::string::npos);

    struct Case {
        const char* name;
        std::int32_t current, starting, requested;
        bool pending;
        bool loads;
    };
    // The fixture has two levels, 0 "crowd" and 1 "plain".
    const Case cases[] = {
        {.name = "current past the end", .current = 999, .starting = 0, .requested = 1,
         .pending = false, .loads = false},
        {.name = "current negative", .current = -5, .starting = 0, .requested = 1,
         .pending = false, .loads = false},
        {.name = "current at the count", .current = 2, .starting = 0, .requested = 1,
         .pending = false, .loads = false},
        {.name = "starting past the end", .current = 1, .starting = 999, .requested = 1,
         .pending = false, .loads = false},
        {.name = "starting negative", .current = 1, .starting = -1, .requested = 1,
         .pending = false, .loads = false},
        {.name = "requested past the end", .current = 1, .starting = 0, .requested = 999,
         .pending = false, .loads = false},
        {.name = "pending switch past the end", .current = 1, .starting = 0, .requested = 999,
         .pending = true, .loads = false},
        {.name = "pending switch to a negative index", .current = 1, .starting = 0,
         .requested = -1, .pending = true, .loads = false},
        // The sound neighbours load.
        {.name = "another starting level", .current = 1, .starting = 1, .requested = 1,
         .pending = false, .loads = true},
        {.name = "a pending switch to a level", .current = 1, .starting = 0, .requested = 0,
         .pending = true, .loads = true},
    };
    const std::string edited = names.Make("levels_edited");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = whole;
        const std::int32_t fields[5] = {320, 240, c.current, c.starting, c.requested};
        damaged.replace(at, sizeof(fields),
                        std::string(reinterpret_cast<const char*>(fields), sizeof(fields)));
        damaged[at + sizeof(fields)] = c.pending ? 1 : 0;
        SaveNames::Write(edited, damaged);

        // Each case begins with the frame clock running: a load or a switch
        // restarts it, and the frame step after that runs no update.
        const std::vector<Pose> before = Poses(*game);
        const std::uint32_t nextId = Orvane::GameObject::nextObjectId;
        game->Load(edited.c_str());
        Frame();
        EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::NoOperation);
        if (c.loads) {
            EXPECT_EQ(game->levelAfterFileWork, "plain");
            EXPECT_EQ(game->GetStartingLevelIndex(), c.starting);
            EXPECT_EQ(game->GetCurrentLevelIndex(), c.pending ? c.requested : c.current);
            // Back to the record as saved for the next case.
            Frame();
            game->Load(name.c_str());
            Frame();
            Frame();
            continue;
        }
        // Refused whole: the world, its ids and its level fields as they were.
        EXPECT_EQ(game->afterFileWork, before);
        EXPECT_EQ(Orvane::GameObject::nextObjectId, nextId);
        EXPECT_EQ(game->GetCurrentLevelIndex(), 1);
        EXPECT_EQ(game->GetStartingLevelIndex(), 0);
        EXPECT_EQ(game->GetRequestedLevelIndex(), 1);
        EXPECT_FALSE(game->IsLevelSwitchPending());
        // The level still runs and a restart still builds it.
        Frame();
        ASSERT_NE(game->GetCurrentLevel(), nullptr);
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("plain"));
        game->RestartLevel();
        EXPECT_TRUE(game->IsLevelSwitchPending());
        Frame();
        ASSERT_NE(game->GetCurrentLevel(), nullptr);
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("plain"));
        EXPECT_FALSE(game->IsLevelSwitchPending());
        Frame();
    }
}

TEST_F(SavedGameTest, CorruptedSavesAreRefusedOrLoadWithoutHarm) {
    const std::string name = names.Make("source");
    game->Save(name.c_str());
    Frame();
    const std::string whole = SaveNames::Bytes(name);
    const std::string bad = names.Make("bad");
    // Every 97th byte in turn set to 0xFF: counts, indexes and class names
    // go wrong all along the record.
    for (std::size_t at = 0; at < whole.size(); at += 97) {
        SCOPED_TRACE(at);
        std::string damaged = whole;
        damaged[at] = static_cast<char>(0xFF);
        SaveNames::Write(bad, damaged);
        game->Load(bad.c_str());
        Frame();
        ASSERT_NE(game->GetCurrentLevel(), nullptr);
    }
    for (int i = 0; i < 3; ++i)
        Frame();
}

// --- Replays

TEST_F(SavedGameTest, ARecordingOfAHundredUpdatesWritesNinetyNineFrames) {
    const std::string name = names.Make("hundred");
    game->ReplayRecordingStart(name.c_str());
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(game->GetReplayFrames().size(), 100u);
    game->ReplayRecordingStop();
    Frame();
    EXPECT_EQ(game->GetReplayFrames().size(), 100u); // stopped: nothing more recorded
    const std::string bytes = SaveNames::Bytes(name + "_replayData");
    ASSERT_GE(bytes.size(), 4u);
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 99u);
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Orvane::ReplayFrames frames;
    ASSERT_TRUE(Orvane::ReadReplayFile(file, frames));
    ASSERT_EQ(frames.size(), 99u);
    auto recorded = game->GetReplayFrames().begin();
    std::size_t i = 0;
    for (const Orvane::ReplayFrame& frame : frames) {
        EXPECT_EQ(frame.dt, recorded->dt) << i++;
        ++recorded;
    }
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_TRUE(fs::exists(SavesFolder() / (name + "_gameSaved")));
}

TEST_F(SavedGameTest, AReplayFeedsTheRecordedDtsAndInputAndReproducesEveryPose) {
    const ReplayLock lock;
    const std::string name = names.Make("exact");
    game->ReplayRecordingStart(name.c_str());
    game->dts.clear();
    game->poses.clear();
    for (int i = 0; i < 40; ++i) {
        if (i == 5)
            source.Hold(Input::VirtualKey::Right);
        if (i == 12)
            source.Release(Input::VirtualKey::Right);
        Frame();
    }
    game->ReplayRecordingStop();
    const std::vector<float> recordedDts = game->dts;
    const std::vector<std::vector<Pose>> recordedPoses = game->poses;
    for (int i = 0; i < 3; ++i)
        Frame(); // the replay file written; the world moves on
    const std::vector<Pose> beforeReplay = Poses(*game);

    // Played back by a game whose own updates are longer: each recorded
    // update runs with its recorded dt all the same.
    game->SetUpdateLength(1.0 / 50.0);
    game->ReplayStart(name.c_str());
    game->dts.clear();
    game->poses.clear();
    // The frame after the load measures no time and runs no update.
    for (int i = 0; i < 80 && game->IsReplaying(); ++i)
        Frame();
    game->SetUpdateLength(1.0 / 60.0);
    EXPECT_FALSE(game->IsReplaying()); // the 39 frames used up
    ASSERT_EQ(game->dts.size(), 39u);
    for (std::size_t i = 0; i < 39; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game->dts[i], recordedDts[i]);
        EXPECT_TRUE(game->poses[i] == recordedPoses[i]);
    }
    // The pushed sprite really went right: the input was replayed.
    EXPECT_FALSE(recordedPoses[4] == recordedPoses[20]);

    // The end of the replay loads the world saved when it started.
    Frame();
    EXPECT_EQ(game->afterFileWork, beforeReplay);
    EXPECT_FALSE(game->IsRecording());
}

TEST_F(SavedGameTest, TheAbortKeyEndsAReplayAndRestoresTheStartState) {
    const ReplayLock lock;
    const std::string name = names.Make("abort");
    game->ReplayRecordingStart(name.c_str());
    for (int i = 0; i < 30; ++i)
        Frame();
    game->ReplayRecordingStop();
    Frame();
    for (int i = 0; i < 7; ++i)
        Frame();

    // The state the replay will restore: the one its first update saves.
    game->ReplayStart(name.c_str());
    const std::vector<Pose> start = Poses(*game);
    Frame();
    Frame();
    ASSERT_TRUE(game->IsReplaying());
    EXPECT_NE(Poses(*game), start);

    source.Hold(Input::VirtualKey::Escape);
    Frame(); // the abort key: the replay ends, the start is requested
    EXPECT_FALSE(game->IsReplaying());
    EXPECT_EQ(game->GetPendingOperation(), Orvane::Game::LoadGame);
    source.Release(Input::VirtualKey::Escape);
    Frame();
    EXPECT_EQ(game->afterFileWork, start);
    EXPECT_FALSE(game->GetKeyboard()->IsPressed(Input::KeyEscape));
}

// A replay file cut short, or longer than any recording keeps (the saved
// game's 64 MiB: padded past it, it is refused unread), ends its replay at
// once and leaves the world as it was.
TEST_F(SavedGameTest, ADamagedReplayFileEndsTheReplayAtOnceAndLeavesTheWorld) {
    const ReplayLock lock;
    const struct {
        const char* name;
        void (*damage)(const std::string& file);
    } cases[] = {
        {.name = "cut",
         .damage = [](const std::string& file) {
             const std::string whole = SaveNames::Bytes(file);
             ASSERT_GT(whole.size(), 20u);
             SaveNames::Write(file, whole.substr(0, whole.size() - 3));
         }},
        {.name = "past the limit",
         .damage = [](const std::string& file) {
             fs::resize_file(SavesFolder() / file, Orvane::MaxReplayFileBytes + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = names.Make(c.name[0] == 'c' ? "damaged" : "long");
        game->ReplayRecordingStart(name.c_str());
        for (int i = 0; i < 10; ++i)
            Frame();
        game->ReplayRecordingStop();
        Frame();
        c.damage(name + "_replayData");

        const std::vector<Pose> before = Poses(*game);
        game->ReplayStart(name.c_str());
        Frame();
        EXPECT_FALSE(game->IsReplaying());
        EXPECT_TRUE(game->GetReplayFrames().empty());
        EXPECT_EQ(game->afterFileWork, before);
    }
}

// A replay's frames (a replay file holds up to 64 MiB) are given back when
// the replay ends, however it ends: played to its last frame, stopped,
// aborted by its key, or refused because its saved game is. The replay is a
// recording's, its file written anew with 1,200 frames, each with a change
// set of every key and of every button index (about 3.7 MB; every key and
// button up, so that nothing moves).
enum class ReplayEnd { Played, Stopped, Aborted, Refused };
const char* const replayEndNames[] = {"Played", "Stopped", "Aborted", "Refused"};
void PrintTo(ReplayEnd end, std::ostream* out) {
    *out << replayEndNames[static_cast<int>(end)];
}
std::string ReplayEndName(const ::testing::TestParamInfo<ReplayEnd>& info) {
    return replayEndNames[static_cast<int>(info.param)];
}

class ReplayMemoryTest : public SavedGameTest, public ::testing::WithParamInterface<ReplayEnd> {
protected:
    // A frame step that forgets the logs that grow with every update and are
    // no part of the replay: the game's poses and times, the renderer's calls.
    void Step() {
        Frame();
        std::vector<std::vector<Pose>>().swap(game->poses);
        std::vector<float>().swap(game->dts);
        static_cast<Renderer::RecordingRenderer&>(*game->GetRenderer()).ClearRecording();
    }
    // Writes the replay file of the recording name: the bytes written.
    static std::size_t WriteLargeReplay(const std::string& name) {
        Orvane::ReplayFrames frames;
        Orvane::ReplayFrame frame;
        frame.keyboardChanged = 1;
        frame.mouseChanged = 1;
        for (int key = 0; key < 256; ++key) {
            frame.keyboardChanges.Append(static_cast<std::uint8_t>(key), {});
            frame.mouseChanges.Append(static_cast<std::uint8_t>(key), {});
        }
        frame.dt = 1.0f / 60.0f;
        for (int i = 0; i < 1201; ++i)
            frames.push_back(frame);
        Core::MemoryFile file;
        Orvane::WriteReplayFile(file, frames);
        const auto* bytes = file.GetBuffer().GetData();
        SaveNames::Write(name + "_replayData",
                         std::string(bytes, bytes + file.GetBuffer().GetSize()));
        return file.GetBuffer().GetSize();
    }
};

TEST_P(ReplayMemoryTest, AReplayGivesItsFramesMemoryBackWhenItEnds) {
    const ReplayLock lock;
    const std::string name = names.Make("memory");
    game->ReplayRecordingStart(name.c_str());
    for (int i = 0; i < 5; ++i)
        Step();
    game->ReplayRecordingStop();
    Step();
    const std::size_t replayBytes = WriteLargeReplay(name);
    ASSERT_GT(replayBytes, 3000000u);
    if (GetParam() == ReplayEnd::Refused) {
        const std::string start = SaveNames::Bytes(name + "_gameSaved");
        SaveNames::Write(name + "_gameSaved", start.substr(0, start.size() / 2));
    }
    Step();
    const std::uint64_t before = OrvaneTest::HeapBytesInUse();

    game->ReplayStart(name.c_str());
    Step();
    Step();
    if (GetParam() == ReplayEnd::Played) {
        for (int i = 0; i < 1300 && game->IsReplaying(); ++i)
            Step();
    } else if (GetParam() == ReplayEnd::Stopped) {
        game->ReplayStop();
    } else if (GetParam() == ReplayEnd::Aborted) {
        source.Hold(Input::VirtualKey::Escape);
        Step();
        source.Release(Input::VirtualKey::Escape);
    }
    Step(); // the world saved at the start loaded back
    Step();
    EXPECT_FALSE(game->IsReplaying());
    EXPECT_TRUE(game->GetReplayFrames().empty());
    const std::uint64_t after = OrvaneTest::HeapBytesInUse();
    EXPECT_LT(after, before + replayBytes / 4)
        << (after - before) << " bytes more than before the replay";
}

INSTANTIATE_TEST_SUITE_P(HoweverItEnds, ReplayMemoryTest,
                         ::testing::Values(ReplayEnd::Played, ReplayEnd::Stopped,
                                           ReplayEnd::Aborted, ReplayEnd::Refused),
                         &ReplayEndName);

// Every frame of a recording holds the dt its update received, which the
// update clock gives: from 0 to its longest update (250 ms). A frame of any
// other time is damage: the game's timers, places and camera would run on
// it.
TEST(ReplayFile, AFrameHoldsOnlyATimeTheUpdateClockGives) {
    struct Case {
        float dt;
        bool read;
    };
    const Case cases[] = {
        {.dt = 1.0f / 60.0f, .read = true},
        {.dt = 0.0f, .read = true},
        {.dt = Orvane::MaxReplayFrameSeconds, .read = true},
        {.dt = std::nextafter(Orvane::MaxReplayFrameSeconds, 1.0f), .read = false},
        {.dt = 1.0f, .read = false},
        {.dt = 1.0e38f, .read = false},
        {.dt = std::numeric_limits<float>::max(), .read = false},
        {.dt = std::numeric_limits<float>::infinity(), .read = false},
        {.dt = std::numeric_limits<float>::quiet_NaN(), .read = false},
        {.dt = -1.0f / 60.0f, .read = false},
    };
    for (const Case& c : cases) {
        Orvane::ReplayFrames recorded;
        for (int i = 0; i < 4; ++i) {
            Orvane::ReplayFrame frame;
            frame.dt = i == 2 ? c.dt : 1.0f / 60.0f;
            recorded.push_back(frame);
        }
        Core::MemoryFile file;
        Orvane::WriteReplayFile(file, recorded);
        Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
        Orvane::ReplayFrames frames;
        EXPECT_EQ(Orvane::ReadReplayFile(in, frames), c.read) << c.dt;
        EXPECT_EQ(frames.size(), c.read ? 3u : 0u) << c.dt;
    }
}

// A change set names each key or button once, with its state beside it: a
// keyboard's 256 keys at most, the two lists of one length.
TEST(ReplayFile, AChangeSetHoldsOnlyWhatAKeyboardCanChange) {
    struct Case {
        const char* name;
        std::uint32_t indices;
        std::uint32_t states;
        bool read;
    };
    const Case cases[] = {
        {.name = "three keys", .indices = 3, .states = 3, .read = true},
        {.name = "every key", .indices = 256, .states = 256, .read = true},
        {.name = "more keys than a keyboard has", .indices = 257, .states = 257, .read = false},
        {.name = "fewer states than keys", .indices = 3, .states = 2, .read = false},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        file << std::uint32_t{1} << std::uint8_t{1} << c.indices;
        for (std::uint32_t i = 0; i < c.indices; ++i)
            file << static_cast<std::uint8_t>(i);
        file << c.states;
        for (std::uint32_t i = 0; i < c.states * 5; ++i)
            file << std::uint8_t{0};
        file << std::uint8_t{0} << std::uint32_t{10} << std::uint32_t{20} << 1.0f / 60.0f;
        Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
        Orvane::ReplayFrames frames;
        EXPECT_EQ(Orvane::ReadReplayFile(in, frames), c.read) << c.name;
        if (c.read) {
            ASSERT_EQ(frames.size(), 1u) << c.name;
            EXPECT_EQ(frames.begin()->keyboardChanges.indices.size(), c.indices) << c.name;
            EXPECT_EQ(frames.begin()->mouse.cursorY, 20) << c.name;
        }
    }
}

TEST_F(SavedGameTest, AReplayWithoutFilesEndsAtOnce) {
    const ReplayLock lock;
    game->ReplayStart(names.Make("missing").c_str());
    EXPECT_TRUE(game->IsReplaying());
    Frame();
    EXPECT_FALSE(game->IsReplaying());
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("crowd"));
}

// --- Listings

TEST_F(SavedGameTest, ListingsSeparateSavesFromReplaysInCaseInsensitiveOrder) {
    const std::string first = names.Make("First");
    const std::string second = names.Make("second");
    const std::string run = names.Make("run");
    for (const std::string& file : {second, first, run + "_gameSaved", run + "_replayData"})
        SaveNames::Write(file, "x");
    SaveNames::Write("." + first + ".partial", "x"); // a save being written

    Core::Vector<Core::String> saves;
    game->GetSavedGames(saves);
    std::vector<std::string> mine;
    const std::string prefix = "t" + std::to_string(::getpid()) + "_";
    for (const Core::String& save : saves)
        if (std::string(save).rfind(prefix, 0) == 0)
            mine.push_back(std::string(save));
    EXPECT_EQ(mine, (std::vector<std::string>{first, second}));
    for (const Core::String& save : saves)
        EXPECT_NE(save.front(), '.');

    Core::Vector<Core::String> replays;
    game->GetReplayFiles(replays);
    EXPECT_NE(std::find(replays.begin(), replays.end(), Core::String(run)), replays.end());
    EXPECT_EQ(std::find(saves.begin(), saves.end(), Core::String(run + "_gameSaved")), saves.end());
    std::error_code ignored;
    fs::remove(SavesFolder() / ("." + first + ".partial"), ignored);
}

} // namespace SavedGameTests
