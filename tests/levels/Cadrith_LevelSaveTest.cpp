// Each of the ten levels, built through the game's own factory on its
// generated content, saved and loaded back: every collision object keeps
// its offset. The collision record does not hold the offset; the load
// takes it from the owner's centre, so an object whose offset the owner's
// centre does not show would come back without it.

#include "game/CadrithTestSupport.h"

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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>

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

} // namespace LevelSaveTest
