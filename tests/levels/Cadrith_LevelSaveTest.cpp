// Each of the ten levels, built through the game's own factory on its
// generated content, saved and loaded back: every collision object keeps
// its offset. The collision record does not hold the offset; the load
// takes it from the owner's centre, so an object whose offset the owner's
// centre does not show would come back without it.

#include "game/CadrithTestSupport.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_WaterState.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_MousePosition.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_ODESolver.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace LevelSaveTest {

// The program's game with the load step of a saved game's bytes in reach.
class SavingGame : public MyGame {
public:
    using MyGame::MyGame;
    using Orvane::Game::LoadSavedGameRecord;
};

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

// A collision object by where the engine keeps it: layer, kind, slot.
using Place = std::tuple<std::size_t, char, std::int32_t>;

std::string Describe(const Place& place) {
    return "layer " + std::to_string(std::get<0>(place)) + " " +
           (std::get<1>(place) == 'd' ? "dynamic object" : "tile map") + " " +
           std::to_string(std::get<2>(place));
}

// The offset of every collision object that has one (dynamic objects and
// tile maps; static shapes have none).
std::map<Place, Math::Point2D> Offsets(const Collision2D::CollisionEngine& engine) {
    std::map<Place, Math::Point2D> offsets;
    for (std::size_t l = 0; l < engine.GetLayerCount(); ++l) {
        const Collision2D::CollisionLayer* layer = engine.GetLayer(static_cast<std::uint32_t>(l));
        if (layer == nullptr)
            continue;
        for (std::int32_t slot = 1; slot < layer->dynamicObjectCount; ++slot)
            if (const Collision2D::DynamicObject* object = layer->GetDynamicObject(slot))
                offsets[{l, 'd', slot}] = object->offset;
        for (std::int32_t slot = 1; slot < layer->tileMapCount; ++slot)
            if (const Collision2D::TileMap* map = layer->GetTileMap(slot))
                offsets[{l, 't', slot}] = map->offset;
    }
    return offsets;
}

// The game's own factory and levels on the recording renderer, driven at
// exactly 1/60 s a frame.
class SavedLevel {
protected:
    SavedLevel() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Input::SetDeviceSource(&devices);
        devices.clientArea = {0, 0, 800, 600};
    }
    ~SavedLevel() {
        game.Reset();
        levels.Reset();
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
        Input::SetDeviceSource(nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += CadrithTest::FrameMilliseconds;
            game->Update();
        }
    }
    void StartAt(std::int32_t index) {
        levels = new MyLevelFactory();
        game = new SavingGame(levels.Get(), MakeStartupSettings(),
                              static_cast<std::uint32_t>(index), &MakeRecordingRenderer);
        game->SetFrameClock([this] { return clock; });
    }
    Core::Vector<std::uint8_t> Record() {
        Core::MemoryFile record;
        game->Save(record);
        EXPECT_FALSE(record.Failed());
        return record.GetBuffer().bytes;
    }
    bool Load(const Core::Vector<std::uint8_t>& record) {
        return game->LoadSavedGameRecord(record.data(), static_cast<std::uint32_t>(record.size()));
    }

    OrvaneTest::FakeDeviceSource devices;
    Core::Ref<MyLevelFactory> levels;
    Core::Ref<SavingGame> game;
    double clock = 1000.0;
};

class LevelSave : public SavedLevel, public ::testing::TestWithParam<std::int32_t> {};

TEST_P(LevelSave, EveryCollisionObjectKeepsItsOffsetThroughASaveAndALoad) {
    const std::int32_t index = GetParam();
    StartAt(index);
    // Long enough for the level's objects to be placed and moving.
    Frames(30);
    ASSERT_EQ(game->GetCurrentLevelIndex(), index);

    const std::map<Place, Math::Point2D> before = Offsets(*game->GetCollisionEngine());
    ASSERT_FALSE(before.empty());
    // Offsets that are all zero would pass a load that dropped them: the
    // menu and the play levels each have objects off their owner's centre.
    if (index >= 1 && index <= 8) {
        EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                [](const auto& entry) { return !(entry.second == Math::Point2D()); }));
    }
    Core::MemoryFile record;
    game->Save(record);
    ASSERT_FALSE(record.Failed());
    ASSERT_TRUE(game->LoadSavedGameRecord(record.GetBuffer().GetData(),
                                          record.GetBuffer().GetSize()));
    const std::map<Place, Math::Point2D> after = Offsets(*game->GetCollisionEngine());

    ASSERT_EQ(after.size(), before.size());
    for (const auto& [place, offset] : before) {
        const auto found = after.find(place);
        ASSERT_NE(found, after.end()) << Describe(place);
        EXPECT_EQ(found->second, offset) << Describe(place);
    }
    // And the loaded level runs on.
    Frames(3);
    EXPECT_EQ(game->GetCurrentLevelIndex(), index);
}

// A loaded game saved at once holds what its record held: a load that kept
// anything of its own beside what the record brought (the jukebox's lists)
// would make every save and load of a player's game longer than the last.
// From the first load on the record goes round unchanged, byte for byte.
TEST_P(LevelSave, AGameSavedRightAfterItsLoadSavesARecordOfTheSameSize) {
    const std::int32_t index = GetParam();
    StartAt(index);
    Frames(30);
    ASSERT_EQ(game->GetCurrentLevelIndex(), index);
    const Core::Vector<std::uint8_t> first = Record();
    ASSERT_TRUE(Load(first));
    const Core::Vector<std::uint8_t> second = Record();
    ASSERT_TRUE(Load(second));
    const Core::Vector<std::uint8_t> third = Record();
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(third.size(), second.size());
    EXPECT_TRUE(third == second);
}

INSTANTIATE_TEST_SUITE_P(TheTenLevels, LevelSave,
                         ::testing::Range(LevelIndex::Splash, LevelIndex::End + 1));

// What keeps a link to an object of its level that it found by name: the
// cursor to its season icons, the camera to its arrows, the water to its
// float bar. Each reads the link every update.
struct LinkedObject {
    const char* name;
    Orvane::GameObject* (*link)();
};
// Each link read as a plain pointer.
Orvane::GameObject* CursorSpringIcon() {
    const MouseSprite* cursor = FindMouseSpriteByName("mouse");
    if (cursor == nullptr)
        return nullptr;
    Orvane::Sprite* icon = cursor->springIcon;
    return icon;
}
Orvane::GameObject* CameraLeftArrow() {
    const CameraClass* camera = FindCameraByName("camera0");
    if (camera == nullptr)
        return nullptr;
    Orvane::Sprite* arrow = camera->arrowLeft;
    return arrow;
}
Orvane::GameObject* WaterFloatBar() {
    BasicSpriteClass* bar = GetWaterState().floatBar;
    return bar;
}
void PrintTo(const LinkedObject& linked, std::ostream* out) {
    *out << linked.name;
}
const LinkedObject linkedObjects[] = {
    {.name = "springIcon", .link = &CursorSpringIcon},
    {.name = "arrowleft", .link = &CameraLeftArrow},
    {.name = "floatBar", .link = &WaterFloatBar},
};

class LevelSaveLinks : public SavedLevel, public ::testing::TestWithParam<LinkedObject> {};

// A saved game of level_Tutorial4 in which one such object has a life time
// of 0.05 s: it dies three updates after the load and is freed two later,
// while what linked to it goes on. The link reads as missing from then on
// (never as the freed object), the rest of the level runs on.
TEST_P(LevelSaveLinks, AnObjectWhoseSavedLifeTimeRunsOutReadsAsMissingToItsLinks) {
    const LinkedObject& linked = GetParam();
    StartAt(LevelIndex::Tutorial4);
    devices.cursorX = 400;
    devices.cursorY = 300;
    Frames(30);
    Orvane::GameObject* object = FindGameObjectByName(linked.name);
    ASSERT_NE(object, nullptr) << linked.name;
    object->SetLifeTime(0.05f);
    object->ResetAge();
    ASSERT_TRUE(Load(Record())) << linked.name;
    Orvane::GameObject* loaded = FindGameObjectByName(linked.name);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(linked.link(), loaded) << "linked again after the load";

    Frames(12);
    EXPECT_EQ(FindGameObjectByName(linked.name), nullptr) << linked.name << " died";
    EXPECT_EQ(linked.link(), nullptr) << linked.name << " reads as missing";
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Tutorial4);
    // The world without it saves and loads as any other.
    EXPECT_TRUE(Load(Record()));
    Frames(3);
}

INSTANTIATE_TEST_SUITE_P(InLevelTutorial4, LevelSaveLinks, ::testing::ValuesIn(linkedObjects),
                         [](const auto& info) { return std::string(info.param.name); });

// What a record holds of the collision world beside the values it reads
// back: each dynamic object's frame shapes (the counts the record writes),
// every tile map's collision cells, and the cursor's season icons in the
// order it carries them.
struct LoadedDetail {
    std::vector<std::size_t> frameShapes;
    std::vector<std::pair<std::int32_t, std::uint8_t>> collisionCells;
    std::vector<std::string> cursorMounts;
};
LoadedDetail DetailOf(const Orvane::Game& running) {
    LoadedDetail detail;
    const Collision2D::CollisionEngine& engine = *running.GetCollisionEngine();
    for (std::uint32_t l = 0; l < engine.GetLayerCount(); ++l) {
        const Collision2D::CollisionLayer* layer = engine.GetLayer(l);
        for (std::int32_t slot = 1; layer != nullptr && slot < layer->dynamicObjectCount; ++slot)
            if (const Collision2D::DynamicObject* object = layer->GetDynamicObject(slot))
                detail.frameShapes.insert(detail.frameShapes.end(),
                                          {object->GetFrameLineSegmentCount(),
                                           object->GetFrameCircleCount(),
                                           object->GetFrameHotSpotCount()});
        for (std::int32_t slot = 1; layer != nullptr && slot < layer->tileMapCount; ++slot)
            if (const Collision2D::TileMap* map = layer->GetTileMap(slot))
                for (const Collision2D::Cell& cell : map->cells)
                    detail.collisionCells.emplace_back(cell.myTileIndex, cell.isUsed);
    }
    if (const MouseSprite* cursor = FindMouseSpriteByName("mouse"))
        for (std::uint32_t i = 0; i < cursor->GetMountsCount(); ++i)
            detail.cursorMounts.emplace_back(cursor->GetMount(i)->GetName());
    return detail;
}

class LevelSaveDetail : public SavedLevel, public ::testing::Test {};

// level_Tutorial4 a few updates in, saved and loaded: the loaded world holds
// the frame shapes its dynamic objects were saved with (none missing until
// the next update), the collision cells its maps were saved with (none
// rewritten from the drawn cells), and the cursor carries its season icons
// in their saved order (spring, summer, fall, winter).
TEST_F(LevelSaveDetail, ALoadedWorldHoldsTheFrameShapesCellsAndMountsItWasSavedWith) {
    StartAt(LevelIndex::Tutorial4);
    devices.cursorX = 400;
    devices.cursorY = 300;
    Frames(4);
    const LoadedDetail saved = DetailOf(*game);
    ASSERT_TRUE(std::any_of(saved.frameShapes.begin(), saved.frameShapes.end(),
                            [](std::size_t count) { return count != 0; }));
    ASSERT_EQ(saved.cursorMounts,
              (std::vector<std::string>{"springIcon", "summerIcon", "fallIcon", "winterIcon"}));
    ASSERT_TRUE(Load(Record()));
    const LoadedDetail loaded = DetailOf(*game);
    EXPECT_EQ(loaded.frameShapes, saved.frameShapes);
    EXPECT_TRUE(loaded.collisionCells == saved.collisionCells);
    EXPECT_EQ(loaded.cursorMounts, saved.cursorMounts);
}

// --- A refused load changes nothing.
//
// level_Tutorial4 three updates in, with the walk key held: a saved game of
// it damaged one way or another is refused, and the world that stood
// before the load runs on as it was: its record byte for byte (the music's
// time into its track, the frame shapes, the mounts, the cells among it),
// the physics and collision values every engine shares, and the key still
// held.
struct RecordDamage {
    const char* name;
    // Cuts or edits a record of the running game.
    void (*damage)(Core::Vector<std::uint8_t>& record);
};
void PrintTo(const RecordDamage& damage, std::ostream* out) {
    *out << damage.name;
}
void CutTo(Core::Vector<std::uint8_t>& record, std::size_t share) {
    record.resize(record.size() * share / 100);
}
// The physics scale, found by the class-wide values around it.
void SetScale(Core::Vector<std::uint8_t>& record, float scale) {
    using Engine = Physics2D::PhysicsEngine;
    const float around[] = {Engine::GetPlusInfinity(),         Engine::GetSimulationStep(),
                            Engine::GetSimulationInverseStep(), Engine::GetMaximumSimulationStep(),
                            Engine::GetScale(),                 Engine::GetEpsilon()};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(around);
    const auto found = std::search(record.begin(), record.end(), bytes, bytes + sizeof(around));
    ASSERT_NE(found, record.end());
    std::memcpy(&*found + 4 * sizeof(float), &scale, sizeof(scale));
}
const RecordDamage recordDamages[] = {
    {.name = "CutAtATenth", .damage = [](Core::Vector<std::uint8_t>& r) { CutTo(r, 10); }},
    {.name = "CutInHalf", .damage = [](Core::Vector<std::uint8_t>& r) { CutTo(r, 50); }},
    {.name = "CutAtNineTenths", .damage = [](Core::Vector<std::uint8_t>& r) { CutTo(r, 90); }},
    {.name = "LastByteMissing", .damage = [](Core::Vector<std::uint8_t>& r) { r.pop_back(); }},
    {.name = "ScaleOf0", .damage = [](Core::Vector<std::uint8_t>& r) { SetScale(r, 0.0f); }},
    {.name = "ScaleOf1e38", .damage = [](Core::Vector<std::uint8_t>& r) { SetScale(r, 1.0e38f); }},
};

bool SameValues(const Physics2D::PhysicsEngine::ClassWideValues& a,
                const Physics2D::PhysicsEngine::ClassWideValues& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class LevelSaveStanding : public SavedLevel, public ::testing::TestWithParam<RecordDamage> {};

TEST_P(LevelSaveStanding, ARefusedLoadLeavesTheWorldAsItStood) {
    StartAt(LevelIndex::Tutorial4);
    devices.cursorX = 400;
    devices.cursorY = 300;
    // Held once the keyboard has seen every key up since the level began.
    Frames(3);
    devices.Hold(CadrithTest::VirtualKeyOf(Input::KeyD));
    Frames(2);
    ASSERT_TRUE(game->GetKeyboard()->IsPressed(Input::KeyD));
    const Core::Vector<std::uint8_t> before = Record();
    const auto physics = Physics2D::PhysicsEngine::GetClassWideValues();
    const auto collision = Collision2D::CollisionEngine::GetClassWideValues();
    Core::Vector<std::uint8_t> damaged = before;
    GetParam().damage(damaged);

    EXPECT_FALSE(Load(damaged));
    EXPECT_TRUE(Record() == before) << "the world is the one that stood before the load";
    EXPECT_TRUE(SameValues(Physics2D::PhysicsEngine::GetClassWideValues(), physics));
    const auto collisionAfter = Collision2D::CollisionEngine::GetClassWideValues();
    EXPECT_EQ(collisionAfter.layerIndex, collision.layerIndex);
    EXPECT_EQ(collisionAfter.interpolationCap, collision.interpolationCap);
    EXPECT_TRUE(game->GetKeyboard()->IsPressed(Input::KeyD)) << "the walk key is still held";
    Frames(3);
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Tutorial4);
}

INSTANTIATE_TEST_SUITE_P(InLevelTutorial4, LevelSaveStanding, ::testing::ValuesIn(recordDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// --- No physics value read from a save outlives that game.
//
// A saved game of level_Tutorial4 whose physics scale is 30 (a value the
// setter takes, not the game's 15) loads and runs with it; level1 started
// afterwards runs with the game's own values again.
class LevelSaveSettings : public SavedLevel, public ::testing::Test {};

TEST_F(LevelSaveSettings, ALevelStartedAfterALoadedGameRunsWithTheGamesOwnPhysicsValues) {
    StartAt(LevelIndex::Tutorial4);
    Frames(3);
    const auto own = Physics2D::PhysicsEngine::GetClassWideValues();
    ASSERT_EQ(own.scale, 15.0f);
    Core::Vector<std::uint8_t> record = Record();
    SetScale(record, 30.0f);
    ASSERT_TRUE(Load(record));
    EXPECT_EQ(Physics2D::PhysicsEngine::GetScale(), 30.0f) << "the saved game runs with its own";
    Frames(2);

    game->GoToLevel(LevelIndex::Level1);
    Frames(2);
    ASSERT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level1);
    const auto after = Physics2D::PhysicsEngine::GetClassWideValues();
    EXPECT_EQ(after.scale, own.scale);
    EXPECT_EQ(after.maximumSimulationStep, own.maximumSimulationStep);
    EXPECT_EQ(after.maximumAngularVelocity, own.maximumAngularVelocity);
}

// --- A world given values the setters take loads again.
//
// level_Tutorial4 with values far from the game's own, each taken by its
// setter: the physics scale 2048, -15 or 0.0005, the largest step 2 s, the
// character's mass and inertia 1e-4, and the sound "jump" at an intensity
// of -5, 2^21 or 1e30. The world runs, saves, and its record loads again:
// the loaded world holds those values, runs on, and from then on its record
// goes round byte for byte.
struct SetterValues {
    const char* name;
    float scale;
    float intensity;
};
void PrintTo(const SetterValues& values, std::ostream* out) {
    *out << values.name;
}
const SetterValues setterValues[] = {
    {.name = "Scale2048", .scale = 2048.0f, .intensity = -5.0f},
    {.name = "ScaleMinus15", .scale = -15.0f, .intensity = 0x1p21f},
    {.name = "Scale0_0005", .scale = 0.0005f, .intensity = 1.0e30f},
};

class LevelSaveSetterValues : public SavedLevel, public ::testing::TestWithParam<SetterValues> {
protected:
    // The setters' values are every engine's: the tests after this one run
    // with those that stood before it.
    void TearDown() override {
        Physics2D::PhysicsEngine::SetScale(scaleBefore);
        Physics2D::PhysicsEngine::SetMaximumSimulationStep(stepBefore);
    }
    const float scaleBefore = Physics2D::PhysicsEngine::GetScale();
    const float stepBefore = Physics2D::PhysicsEngine::GetMaximumSimulationStep();

    // The character's mass and inertia, and the intensity of "jump".
    void ExpectTheSettersValues(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Physics2D::PhysicsEngine::GetScale(), GetParam().scale);
        EXPECT_EQ(Physics2D::PhysicsEngine::GetMaximumSimulationStep(), 2.0f);
        Physics2D::MassProperties mass;
        ASSERT_TRUE(game->GetPhysicsEngine()->GetMassProperties(
            FindCharacterByName("character")->GetPhysicsId(), mass));
        EXPECT_EQ(mass.GetMass(), 1.0e-4f);
        EXPECT_EQ(mass.GetInertia(), 1.0e-4f);
        ASSERT_NE(FindSoundByName("jump"), nullptr);
        EXPECT_EQ(FindSoundByName("jump")->GetIntensity(), GetParam().intensity);
    }
};

TEST_P(LevelSaveSetterValues, AWorldOfValuesTheSettersTakeSavesAndLoadsAgain) {
    StartAt(LevelIndex::Tutorial4);
    Frames(3);
    Physics2D::PhysicsEngine& physics = *game->GetPhysicsEngine();
    Physics2D::PhysicsEngine::SetScale(GetParam().scale);
    Physics2D::PhysicsEngine::SetMaximumSimulationStep(2.0f);
    const std::uint32_t body = FindCharacterByName("character")->GetPhysicsId();
    Physics2D::MassProperties light;
    ASSERT_TRUE(physics.GetMassProperties(body, light));
    light.SetMass(1.0e-4f);
    light.SetInertia(1.0e-4f);
    ASSERT_TRUE(physics.SetMassProperties(body, light));
    ASSERT_NE(FindSoundByName("jump"), nullptr);
    FindSoundByName("jump")->SetIntensity(GetParam().intensity);
    ExpectTheSettersValues("set");
    Frames(2);

    const Core::Vector<std::uint8_t> first = Record();
    ASSERT_TRUE(Load(first));
    ExpectTheSettersValues("loaded");
    const Core::Vector<std::uint8_t> second = Record();
    ASSERT_TRUE(Load(second));
    EXPECT_TRUE(Record() == second) << "the loaded world saves the record it was loaded from";
    Frames(2);
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Tutorial4);
    ExpectTheSettersValues("run on");
    ASSERT_TRUE(Load(Record()));
}

INSTANTIATE_TEST_SUITE_P(InLevelTutorial4, LevelSaveSetterValues, ::testing::ValuesIn(setterValues),
                         [](const auto& info) { return std::string(info.param.name); });

// Every sprite the current level's layers list.
std::vector<Orvane::Sprite*> LevelSprites(const Orvane::Game& game) {
    std::vector<Orvane::Sprite*> sprites;
    const Orvane::Level* level = game.GetCurrentLevel();
    for (std::uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i)
        for (Orvane::GameObject* object : level->GetLayer(i)->ListedObjects())
            if (auto* sprite = dynamic_cast<Orvane::Sprite*>(object))
                sprites.push_back(sprite);
    return sprites;
}

// The other sprites a sprite's rectangle and shape records name, but for
// those named as one of keep.
std::vector<Orvane::GameObject*> NamedSprites(const Orvane::Sprite& sprite,
                                              const std::vector<Orvane::Sprite*>& keep) {
    std::vector<Orvane::GameObject*> named;
    const Orvane::CollisionQuery query = sprite.GetCollisionQuery();
    for (const bool detailed : {false, true})
        for (std::int32_t i = 0; i < query.GetNumberOfCollidedSprites(detailed); ++i)
            if (Orvane::GameObject* other = query.GetCollidedSprite(i, detailed))
                if (std::find(keep.begin(), keep.end(), other) == keep.end())
                    named.push_back(other);
    return named;
}

class LevelSaveWithoutActors : public SavedLevel, public ::testing::Test {};

// A saved game of level1 in which the boxes have no collision actor (-1,
// the engine's own "no actor": a box loaded so takes part in no collision
// pass and keeps the records it was saved with) and every other sprite's
// life ends 4 updates after the load: they die, leave their layers and are
// freed while the boxes' records still name them. From then on the records
// name no sprite (never a freed one), and the world saves, loads again and
// plays on.
TEST_F(LevelSaveWithoutActors, ARecordOfASpriteThatDiedNamesNoSpriteOnceItIsGone) {
    StartAt(LevelIndex::Level1);
    Frames(30);
    ASSERT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level1);
    const auto boxesOf = [](const Orvane::Game& running) {
        std::vector<Orvane::Sprite*> boxes;
        for (Orvane::Sprite* sprite : LevelSprites(running))
            if (sprite->GetName() == "box")
                boxes.push_back(sprite);
        return boxes;
    };
    const std::vector<Orvane::Sprite*> saved = boxesOf(*game);
    ASSERT_FALSE(saved.empty());
    bool touching = false;
    for (Orvane::Sprite* box : saved) {
        touching = touching || !NamedSprites(*box, saved).empty();
        box->SetCollisionActorIndex(-1);
    }
    ASSERT_TRUE(touching) << "a box's records name another sprite when it is saved";
    for (Orvane::Sprite* sprite : LevelSprites(*game)) {
        if (sprite->GetName() == "box")
            continue;
        sprite->ResetAge();
        sprite->SetLifeTime(3.5f * static_cast<float>(CadrithTest::FrameMilliseconds) / 1000.0f);
    }
    ASSERT_TRUE(Load(Record()));
    const std::vector<Orvane::Sprite*> boxes = boxesOf(*game);
    ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&boxes](const Orvane::Sprite* box) {
        return !NamedSprites(*box, boxes).empty();
    })) << "the loaded boxes' records name the sprites they were saved with";

    Frames(10);
    EXPECT_EQ(LevelSprites(*game).size(), boxes.size()) << "every other sprite died";
    for (const Orvane::Sprite* box : boxes)
        EXPECT_TRUE(NamedSprites(*box, boxes).empty()) << "a box's records name a sprite that died";
    EXPECT_TRUE(Load(Record()));
    Frames(3);
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level1);
}

// A saved game of level_Tutorial4 made in the update after an object
// entered its layer while the update ran (a copy of the upper-left frame
// of the selection, moved onto the frame itself, as the selection box
// enters its next corners when a season is given): the layer starts it
// only at its next update, but the collision pass has met it already and
// the records name it. Loaded, every sprite's records name the sprites they
// named when the game was saved, the copy among them.
TEST_F(LevelSaveWithoutActors, ARecordOfASpriteThatEnteredItsLayerNamesItAfterTheLoad) {
    StartAt(LevelIndex::Tutorial4);
    devices.cursorX = 400;
    devices.cursorY = 300;
    Frames(30);
    Orvane::Sprite* frame = FindSpriteByName("upperLeftFrame");
    ASSERT_NE(frame, nullptr);
    struct Entry {
        Orvane::Sprite* frame;
        Orvane::Sprite* copy = nullptr;
    } entry{frame};
    // Entered and moved just before the update's collision pass.
    game->SetStepObserver(
        [](Orvane::Game::UpdateStep step, void* data) {
            auto& entering = *static_cast<Entry*>(data);
            if (step != Orvane::Game::UpdateStep::Collision || entering.copy != nullptr)
                return;
            entering.copy = entering.frame->Clone();
            Orvane::Game::GetInstance()->GetCurrentLevel()->FindLayer("layer1")->AddGameObject(
                entering.copy);
            entering.copy->SetPosition(entering.frame->GetPosition() + Math::Vector2D(2.0f, 0.0f));
        },
        &entry);
    Frames(1);
    game->SetStepObserver(nullptr, nullptr);
    ASSERT_NE(entry.copy, nullptr);
    // Each sprite's id with the ids its records name.
    const auto named = [](const Orvane::Game& running) {
        std::map<std::uint32_t, std::vector<std::uint32_t>> ids;
        for (const Orvane::Sprite* sprite : LevelSprites(running))
            for (const Orvane::GameObject* other : NamedSprites(*sprite, {}))
                ids[sprite->GetID()].push_back(other->GetID());
        return ids;
    };
    const std::map<std::uint32_t, std::vector<std::uint32_t>> saved = named(*game);
    const std::uint32_t copyId = entry.copy->GetID();
    ASSERT_TRUE(std::any_of(saved.begin(), saved.end(), [copyId](const auto& sprite) {
        return std::find(sprite.second.begin(), sprite.second.end(), copyId) != sprite.second.end();
    })) << "a record names the copy that entered";

    ASSERT_TRUE(Load(Record()));
    EXPECT_EQ(named(*game), saved);
}

// A saved game of level_Tutorial4 made by the game's own writer from a
// world in which one number is one the game cannot use: the load refuses it
// whole and the world that ran before runs on, without the number.
struct DamagedWorld {
    const char* name;
    void (*damage)();
    // Whether the running world holds the damage.
    bool (*holds)();
};
void PrintTo(const DamagedWorld& damaged, std::ostream* out) {
    *out << damaged.name;
}
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t NearInt32Max = std::numeric_limits<std::int32_t>::max() - 1;
CharacterClass& Character() {
    return *FindCharacterByName("character");
}
SelectionBox& Box() {
    return *FindSelectionBoxByName("selectionBox");
}
const DamagedWorld damagedWorlds[] = {
    {.name = "CharacterWalksAtInt32Min",
     .damage = [] { Character().walkSpeed = Int32Min; },
     .holds = [] { return Character().walkSpeed == Int32Min; }},
    {.name = "CharacterGravityNearInt32Max",
     .damage = [] { Character().gravityStrength = NearInt32Max; },
     .holds = [] { return Character().gravityStrength == NearInt32Max; }},
    {.name = "CharacterFrameClockNaN",
     .damage =
         [] {
             Character().GetDrawable()->RestoreFrameClock(std::numeric_limits<float>::quiet_NaN(),
                                                          false);
         },
     .holds = [] { return std::isnan(Character().GetDrawable()->GetFrameClock()); }},
    {.name = "SelectionBoxGridOf0",
     .damage = [] { Box().gridSize = 0.0f; },
     .holds = [] { return !(Box().gridSize > 0.0f); }},
    {.name = "SelectionBoxGridNaN",
     .damage = [] { Box().gridSize = std::numeric_limits<float>::quiet_NaN(); },
     .holds = [] { return !(Box().gridSize > 0.0f); }},
};

std::size_t ObjectsOfTheLevel(const Orvane::Game& game) {
    std::size_t count = 0;
    const Orvane::Level* level = game.GetCurrentLevel();
    for (std::uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i)
        count += level->GetLayer(i)->ListedObjects().size();
    return count;
}

class LevelSaveRefusal : public SavedLevel, public ::testing::TestWithParam<DamagedWorld> {};

TEST_P(LevelSaveRefusal, ASavedGameWithANumberTheGameCannotUseIsRefusedAndTheWorldRunsOn) {
    StartAt(LevelIndex::Tutorial4);
    Frames(30);
    const Core::Vector<std::uint8_t> good = Record();
    GetParam().damage();
    ASSERT_TRUE(GetParam().holds());
    const Core::Vector<std::uint8_t> damaged = Record();
    // Back to the world before the damage, as the game read it.
    ASSERT_TRUE(Load(good));
    ASSERT_FALSE(GetParam().holds());
    const std::size_t objects = ObjectsOfTheLevel(*game);

    EXPECT_FALSE(Load(damaged));
    EXPECT_FALSE(GetParam().holds()) << "the world is the one that ran before";
    EXPECT_EQ(ObjectsOfTheLevel(*game), objects);
    Frames(12);
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Tutorial4);
    EXPECT_FALSE(GetParam().holds());
}

INSTANTIATE_TEST_SUITE_P(InLevelTutorial4, LevelSaveRefusal, ::testing::ValuesIn(damagedWorlds),
                         [](const auto& info) { return std::string(info.param.name); });


// --- One value of a saved game that the game could not have written.
//
// The record is the game's own, of level1 with a form and its button in the
// HUD; a field is found by the values the running world holds around it,
// which the writer put there one after the other (the first place they
// occur), and each bad value in turn is written over it. Every such record
// is refused whole, and the world that ran before runs on, byte for byte as
// it was.

// The bytes around a field, as the writer wrote them, and where it lies.
class Around {
public:
    template <typename T>
    Around& Then(T value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        around.insert(around.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    template <typename T>
    Around& Field(T value) {
        static_assert(sizeof(T) == 4, "the bad values are 4 bytes");
        offset = around.size();
        return Then(value);
    }
    Around& Then(const Math::Point2D& point) { return Then(point.x).Then(point.y); }
    Around& Then(const Math::Vector2D& vector) { return Then(vector.x).Then(vector.y); }

    std::vector<std::uint8_t> around;
    std::size_t offset = 0;
};

struct SavedField {
    const char* name;
    // The values around the field in the running world.
    std::function<Around(Orvane::Game&)> place;
    // Values (4 bytes) the game never writes there.
    std::vector<std::uint32_t> bad;
};
void PrintTo(const SavedField& field, std::ostream* out) {
    *out << field.name;
}

constexpr std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}
const std::uint32_t NaN = Bits(std::numeric_limits<float>::quiet_NaN());
const std::uint32_t Infinity = Bits(std::numeric_limits<float>::infinity());
const std::uint32_t MinusInfinity = Bits(-std::numeric_limits<float>::infinity());

Physics2D::RigidBody& CharacterBody(Orvane::Game& game) {
    return *game.GetPhysicsEngine()->GetRigidBody(Character().GetPhysicsId());
}
Collision2D::DynamicObject& CharacterCollision() {
    return *Character().GetDynamicObject();
}
// The first form of the HUD, and its button.
GUI::Form& HudForm(Orvane::Game& game) {
    return dynamic_cast<GUI::Form&>(*game.GetHUD()->GetForms().front());
}
GUI::Button& HudButton(Orvane::Game& game) {
    return dynamic_cast<GUI::Button&>(*HudForm(game).GetChild(HudForm(game).GetChildCount() - 1));
}

using PhysicsWorld = Physics2D::PhysicsEngine;
const SavedField savedFields[] = {
    // Physics: the engine's class-wide values and limits, a body, its
    // solvers and forces.
    {.name = "PhysicsScale",
     .place = [](Orvane::Game&) {
         return Around().Then(PhysicsWorld::GetPlusInfinity()).Then(PhysicsWorld::GetSimulationStep())
             .Then(PhysicsWorld::GetSimulationInverseStep()).Then(PhysicsWorld::GetMaximumSimulationStep())
             .Field(PhysicsWorld::GetScale()).Then(PhysicsWorld::GetEpsilon());
     },
     // 0 (which the setter ignores), subnormal, near the float's limit, and
     // past what a velocity's quotient or a force's product can run on.
     .bad = {Bits(0.0f), NaN, Infinity, Bits(std::numeric_limits<float>::denorm_min()),
             Bits(1.0e38f), Bits(std::numeric_limits<float>::max()), Bits(0x1p21f),
             Bits(-0x1p-21f)}},
    {.name = "PhysicsLargestStep",
     .place = [](Orvane::Game&) {
         return Around().Then(PhysicsWorld::GetSimulationInverseStep())
             .Field(PhysicsWorld::GetMaximumSimulationStep()).Then(PhysicsWorld::GetScale());
     },
     // Not above 0 (which the setter ignores), and so short that every
     // step's inverse would overflow a contact's correction.
     .bad = {Bits(-0.02f), Bits(0.0f), NaN, MinusInfinity, Bits(1.0e-30f), Bits(0x1p-21f)}},
    {.name = "PhysicsEpsilon",
     .place = [](Orvane::Game&) {
         return Around().Then(PhysicsWorld::GetMaximumSimulationStep()).Then(PhysicsWorld::GetScale())
             .Field(PhysicsWorld::GetEpsilon());
     },
     // Nothing sets another than the engine's own.
     .bad = {NaN, Bits(-1.0f), Infinity, Bits(1.0e30f), Bits(1.0e-9f)}},
    {.name = "PhysicsStepAndItsInverse",
     .place = [](Orvane::Game&) {
         return Around().Then(PhysicsWorld::GetPlusInfinity()).Field(PhysicsWorld::GetSimulationStep())
             .Then(PhysicsWorld::GetSimulationInverseStep());
     },
     .bad = {Bits(-0.5f), Bits(1.0f), NaN}},
    {.name = "PhysicsKeptContacts",
     .place = [](Orvane::Game& game) {
         const PhysicsWorld& engine = *game.GetPhysicsEngine();
         return Around().Field(engine.GetMaximumKeptContacts())
             .Then(engine.GetMaximumKeptPerContact()).Then(PhysicsWorld::GetPlusInfinity());
     },
     .bad = {0x7FFFFFFFu, 0xFFFFFFFFu}},
    {.name = "SolverState",
     .place = [](Orvane::Game& game) {
         const Physics2D::ODESolver& solver = *CharacterBody(game).GetVelocitySolver();
         Around around;
         around.Then(std::uint32_t{3}).Field(solver.GetState()[0]).Then(solver.GetState()[1])
             .Then(solver.GetState()[2]).Then(std::uint32_t{3});
         return around;
     },
     .bad = {NaN, Infinity, MinusInfinity, Bits(1.0e30f)}},
    {.name = "SolverTime",
     .place = [](Orvane::Game& game) {
         const Physics2D::ODESolver& solver = *CharacterBody(game).GetPositionSolver();
         return Around().Then(solver.GetDerivative()[1]).Then(solver.GetDerivative()[2])
             .Field(solver.GetTime());
     },
     .bad = {NaN, Bits(-1.0f), Infinity, Bits(1.0e30f)}},
    {.name = "BodyVelocity",
     .place = [](Orvane::Game& game) {
         const Physics2D::RigidBody& body = CharacterBody(game);
         return Around().Then(body.GetForce()).Then(body.GetTorque())
             .Field(body.GetVelocity().x).Then(body.GetVelocity().y)
             .Then(body.GetAngularVelocityRadians());
     },
     .bad = {NaN, Infinity}},
    {.name = "BodyInverseMass",
     .place = [](Orvane::Game& game) {
         Physics2D::RigidBody& body = CharacterBody(game);
         const Physics2D::MassProperties& mass = body.GetMassProperties();
         // The body's force list follows: its free slot and slot counts.
         return Around().Then(mass.GetMass()).Field(mass.GetInverseMass())
             .Then(mass.GetInertia()).Then(mass.GetInverseInertia())
             .Then(mass.GetCenterOfMass())
             .Then(static_cast<std::uint32_t>(body.GetForces().GetFreeSlots().size()));
     },
     .bad = {Bits(1.0e30f), NaN, Bits(-1.0f)}},
    {.name = "GravityDirection",
     .place = [](Orvane::Game& game) {
         Physics2D::Forces& forces = CharacterBody(game).GetForces();
         const Physics2D::GravityForce* gravity = nullptr;
         for (std::uint32_t i = 0; i < forces.GetSlotCount() && gravity == nullptr; ++i)
             gravity = dynamic_cast<const Physics2D::GravityForce*>(forces.GetForce(i));
         EXPECT_NE(gravity, nullptr);
         return Around().Then(gravity->GetEvaluatedTorque()).Field(gravity->GetDirection().x)
             .Then(gravity->GetDirection().y).Then(gravity->GetMagnitude());
     },
     .bad = {NaN, Bits(2.0f), Bits(0.5f)}},
    {.name = "GravityMagnitude",
     .place = [](Orvane::Game& game) {
         Physics2D::Forces& forces = CharacterBody(game).GetForces();
         const Physics2D::GravityForce* gravity = nullptr;
         for (std::uint32_t i = 0; i < forces.GetSlotCount() && gravity == nullptr; ++i)
             gravity = dynamic_cast<const Physics2D::GravityForce*>(forces.GetForce(i));
         EXPECT_NE(gravity, nullptr);
         return Around().Then(gravity->GetDirection()).Field(gravity->GetMagnitude());
     },
     .bad = {NaN, Infinity, Bits(1.0e38f), Bits(std::numeric_limits<float>::max()),
             Bits(2097152.0f)}},
    // Collision: a dynamic object's pose, a contact record, a tile map, an
    // actor's frame.
    {.name = "CollisionObjectPosition",
     .place = [](Orvane::Game&) {
         const Collision2D::DynamicObject& object = CharacterCollision();
         return Around().Then(object.oldPosition).Field(object.position.x)
             .Then(object.position.y).Then(object.interpolatedPosition);
     },
     .bad = {NaN, Infinity}},
    {.name = "CollisionContactDepth",
     .place = [](Orvane::Game&) {
         const Collision2D::CollisionResults& results = CharacterCollision().GetCollisionResults();
         EXPECT_GT(results.currentLineSegmentsNumber, 0) << "the character stands on a segment";
         const Collision2D::LNS_C& record = results.lineSegments[0];
         return Around().Then(record.id).Then(record.contactPosition)
             .Then(record.contactOrientation).Field(record.penetrationDistance);
     },
     .bad = {NaN, MinusInfinity}},
    {.name = "CollisionTileSize",
     .place = [](Orvane::Game& game) {
         const Collision2D::CollisionEngine& engine = *game.GetCollisionEngine();
         const Collision2D::TileMap* map = nullptr;
         for (std::uint32_t l = 0; l < engine.GetLayerCount() && map == nullptr; ++l)
             for (std::int32_t slot = 1; slot < engine.GetLayer(l)->tileMapCount && !map; ++slot)
                 map = engine.GetLayer(l)->GetTileMap(slot);
         EXPECT_NE(map, nullptr);
         return Around().Then(map->position).Then(map->zCollision).Field(map->tileSize)
             .Then(map->width).Then(map->height);
     },
     .bad = {0xFFFFFFFFu, 0x80000000u}},
    {.name = "CollisionFrameRectangle",
     .place = [](Orvane::Game& game) {
         const Collision2D::CollisionFrame* frame = game.GetCollisionAssets()[45]->GetFrame(0, 0);
         const Collision2D::ZelRect& r = frame->boundingRectangleNoFlip;
         return Around().Field(r.top).Then(r.left).Then(r.right).Then(r.bottom);
     },
     .bad = {NaN, Infinity}},
    // Sprites: an actor index.
    {.name = "SpriteActorIndex",
     .place = [](Orvane::Game&) {
         const CharacterClass& character = Character();
         return Around().Then(character.GetCurrentAnimationIndex())
             .Then(character.GetCurrentFrameIndex())
             .Then(static_cast<std::uint8_t>(character.IsHUDObject() ? 1 : 0))
             .Field(character.GetCollisionActorIndex());
     },
     .bad = {0xFFFFFFFEu, 0x80000000u}},
    // GUI: the HUD's own numbers, a form's size, a button's state.
    {.name = "HudMousePosition",
     .place = [](Orvane::Game&) {
         const Math::Point2D mouse = GUI::GetGuiMousePosition();
         return Around().Field(mouse.x).Then(mouse.y);
     },
     .bad = {NaN, Infinity}},
    {.name = "HudStampCounter",
     .place = [](Orvane::Game& game) {
         const GUI::HUD& hud = *game.GetHUD();
         return Around().Then(static_cast<std::uint8_t>(hud.IsCursorVisible() ? 1 : 0))
             .Then(static_cast<std::uint8_t>(hud.IsSystemCursorShown() ? 1 : 0))
             .Field(GUI::HUD::StampCounter());
     },
     .bad = {NaN, Infinity}},
    {.name = "GuiDrawingDepth",
     .place = [](Orvane::Game& game) {
         const GUI::Graphics& graphics = *game.GetHUD()->GetGraphics();
         return Around().Field(graphics.GetDepth()).Then(graphics.GetOpacity());
     },
     .bad = {NaN, Infinity}},
    {.name = "FormWidth",
     .place = [](Orvane::Game& game) {
         const GUI::Form& form = HudForm(game);
         return Around().Field(form.GetWidth()).Then(form.GetHeight());
     },
     .bad = {NaN, Infinity}},
    {.name = "ButtonState",
     .place = [](Orvane::Game& game) {
         const GUI::Button& button = HudButton(game);
         Around around;
         for (std::int32_t state = 0; state < GUI::Button::StateCount; ++state)
             around.Then(button.GetStateFrame(state));
         return around.Field(button.GetState());
     },
     .bad = {5u, 0xFFFFFFFFu}},
};

class LevelSaveFieldRefusal : public SavedLevel, public ::testing::TestWithParam<SavedField> {};

TEST_P(LevelSaveFieldRefusal, AValueTheGameCouldNotHaveWrittenIsRefusedAndTheWorldIsKept) {
    StartAt(LevelIndex::Level1);
    devices.cursorX = 417;
    devices.cursorY = 293;
    Frames(30);
    ASSERT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level1);
    Core::Ref<GUI::Form> form(new GUI::Form());
    form->SetControlSize(123.25f, 77.5f);
    form->AddControl(Core::Ref<GUI::Control>(new GUI::Button()));
    game->GetHUD()->AddForm(form);
    Frames(1);
    // The world as it stands, never loaded: a refused load must leave it so.
    const Core::Vector<std::uint8_t> before = Record();
    const Around place = GetParam().place(*game);
    const auto found = std::search(before.begin(), before.end(), place.around.begin(),
                                   place.around.end());
    ASSERT_NE(found, before.end()) << "the values around the field are in the record";
    const auto at = static_cast<std::size_t>(found - before.begin()) + place.offset;

    const auto values = Physics2D::PhysicsEngine::GetClassWideValues();
    for (const std::uint32_t bad : GetParam().bad) {
        Core::Vector<std::uint8_t> damaged = before;
        std::memcpy(damaged.data() + at, &bad, sizeof(bad));
        EXPECT_FALSE(Load(damaged)) << "0x" << std::hex << bad << " is refused";
        EXPECT_TRUE(Record() == before)
            << "0x" << std::hex << bad << ": the world is the one that ran before";
        EXPECT_TRUE(SameValues(Physics2D::PhysicsEngine::GetClassWideValues(), values))
            << "0x" << std::hex << bad << ": the physics values are the ones that ran before";
    }
    Frames(3);
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level1);
}

INSTANTIATE_TEST_SUITE_P(InLevel1, LevelSaveFieldRefusal, ::testing::ValuesIn(savedFields),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace LevelSaveTest

