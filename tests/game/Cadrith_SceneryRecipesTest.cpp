// The scenery recipes of the level factory: tile maps, sounds and particle
// systems, built from their rows through the real engines (collision,
// sound on the null backend, particles).

#include "ContentTestSupport.h"
#include "support/AllocationCounter.h"

#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMap.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "framework/Orvane_ZelNet.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "sound/Sound_Source.h"
#include "sound/game/Orvane_Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace SceneryRecipesTest {

using CadrithTest::FrameSeconds;
using LevelContent::ContentFile;
using LevelContent::IsSeasonObjectName;
using LevelContent::LayerGroup;
using LevelContent::ParticleSystemRow;
using LevelContent::SceneryRows;
using LevelContent::SceneryTable;
using LevelContent::SoundRow;
using LevelContent::TileMapClass;
using LevelContent::TileMapClassOfName;
using LevelContent::TileMapCollisionRectangle;
using LevelContent::TileMapRow;

// The file the tests' own rows claim to stand in.
constexpr ContentFile TestFile{"Cadrith_SceneryRecipesTest", LevelIndex::Tutorial3,
                               LayerGroup::World};

// The tile the fixture's rendering files put into cell (0, 0).
constexpr Orvane::TileBankEntry WrittenTile(3, 1);

// Puts a generated tone under the row's wave name, so that the recipe finds a real file to open.
void WriteSoundFile(const SoundRow& row) {
    CadrithTest::WriteFileAtomically(CadrithTest::ResourcesFolder("Sounds") / row.wave,
                                     CadrithTest::ToneWave());
}

// Must run before the level is built, as the recipes look for these files while building. A level
// without rows writes nothing.
void WriteSceneryFiles(std::int32_t level) {
    for (const TileMapRow& row : SceneryRows(level).tileMaps)
        CadrithTest::WriteTileMapFiles(row, WrittenTile);
    for (const SoundRow& row : SceneryRows(level).sounds)
        WriteSoundFile(row);
}

using CadrithTest::ClientZelNet;

// --- The rows

TEST(SceneryRowsTest, EveryCollisionRectangleCoversTheWholeMapUnscaled) {
    // A tile is 32 units wide and high. The first number is the rows times 32 and the third the
    // columns times 32: 53 columns by 70 rows give 2240 and 1696. The 10 x 10 map cannot show the
    // two swapped; the other sizes can.
    struct Case {
        std::uint32_t columns;
        std::uint32_t rows;
        Collision2D::ZelRect expected;
    };
    const Case cases[] = {
        {.columns = 1, .rows = 12, .expected = {384.0f, 0.0f, 32.0f, 0.0f}},
        {.columns = 1, .rows = 13, .expected = {416.0f, 0.0f, 32.0f, 0.0f}},
        {.columns = 10, .rows = 10, .expected = {320.0f, 0.0f, 320.0f, 0.0f}},
        {.columns = 100, .rows = 50, .expected = {1600.0f, 0.0f, 3200.0f, 0.0f}},
        {.columns = 53, .rows = 70, .expected = {2240.0f, 0.0f, 1696.0f, 0.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileMapCollisionRectangle(c.columns, c.rows), c.expected)
            << c.columns << " x " << c.rows;
}

// The indices just below and just above the valid range give empty tables, so a caller may loop
// over the rows without checking the level first.
TEST(SceneryRowsTest, ALevelOutsideTheTenHasNoRows) {
    EXPECT_TRUE(SceneryRows(-1).tileMaps.empty());
    EXPECT_TRUE(SceneryRows(10).sounds.empty());
}

// Follows the order numbers through one level. With 3 maps and 2 sounds, the maps are 1 to 3, the
// sounds 4 and 5, the sprites start at 6 or later, and the particle systems come above the highest
// sprite.
TEST(SceneryRowsTest, EveryRowStandsInItsLevelsFileInCreationOrder) {
    for (int level = 0; level < MyLevelFactory::LevelCount; ++level) {
        const SceneryTable table = SceneryRows(level);
        // The checks below compare with this file, so a table without one is passed over.
        if (table.file == nullptr)
            continue;
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(table.file->level, level);
        // Level 3, for example, must stand in "Cadrith_MyLevelFactory_3_1".
        EXPECT_EQ(std::string(table.file->name),
                  "Cadrith_MyLevelFactory_" + std::to_string(level) + "_1");
        // Maps from #1, the sounds right after them, the particle systems
        // after every other object of the layer (sprites included).
        std::set<int> orders;
        // The order the next map or sound must have. It stops advancing after the sounds and is
        // then the lower bound for the sprites.
        int next = 1;
        // Compares file addresses, not contents: the rows must point to the very ContentFile their
        // table points to. The insert returns false for an order already taken.
        auto take = [&](const ContentFile* file, int order, int line) {
            EXPECT_EQ(file, table.file) << "#" << order;
            EXPECT_GT(line, 0) << "#" << order;
            EXPECT_TRUE(orders.insert(order).second) << "#" << order << " twice";
        };
        for (const TileMapRow& row : table.tileMaps) {
            take(row.file, row.order, row.line);
            EXPECT_EQ(row.order, next++);
        }
        for (const SoundRow& row : table.sounds) {
            take(row.file, row.order, row.line);
            EXPECT_EQ(row.order, next++);
        }
        // Starts at the last map or sound, so the particle systems are still held to come after
        // the scenery when the layer has no sprites.
        int lastOther = next - 1;
        for (const LevelContent::SpriteRow& row :
             LevelContent::SpriteRows(level, LayerGroup::World).rows) {
            EXPECT_TRUE(orders.insert(row.order).second) << "#" << row.order << " twice";
            EXPECT_GE(row.order, next) << "a sprite before the scenery";
            lastOther = std::max<int>(lastOther, row.order);
        }
        for (const ParticleSystemRow& row : table.particleSystems) {
            take(row.file, row.order, row.line);
            EXPECT_GT(row.order, lastOther);
        }
        // The layer's creators are numbered 1 to N without a gap.
        ASSERT_FALSE(orders.empty());
        // The orders in a set are distinct, so a first of 1 and a last equal to the count leave no
        // room for a gap: 1, 2, 4 has a last of 4 but a count of 3.
        EXPECT_EQ(*orders.begin(), 1);
        EXPECT_EQ(*orders.rbegin(), static_cast<int>(orders.size()));
    }
}

// One set serves all levels, unlike the orders above, which start anew with each level. The slots
// index the single array levelObjectPointers, where a second row with the same slot would replace
// the first one's pointer, even from another level.
TEST(SceneryRowsTest, EverySlotIsUsedOnceOverTheScenery) {
    std::set<int> slots;
    // A valid slot runs from 0 to LevelObjectSlotCount - 1.
    auto claim = [&slots](int slot) {
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, LevelObjectSlotCount);
        EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " used twice";
    };
    for (int level = 0; level < MyLevelFactory::LevelCount; ++level) {
        const SceneryTable table = SceneryRows(level);
        for (const TileMapRow& row : table.tileMaps)
            claim(row.slot);
        for (const SoundRow& row : table.sounds)
            claim(row.slot);
        for (const ParticleSystemRow& row : table.particleSystems)
            claim(row.slot);
        // Sprites of both layer groups are claimed, since the HUD's objects take their slots from
        // the same array as the world's.
        for (LayerGroup group : {LayerGroup::Hud, LayerGroup::World})
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows)
                claim(row.slot);
    }
}

// Checks two directions. A season map must have a season name on any level; a season name must
// also give a season map, except in the main menu, where a map may carry such a name and stay
// plain.
TEST(SceneryRowsTest, OnlySeasonNamesMakeSeasonObjectsAndOutsideTheMenuTheNameDecides) {
    for (std::int32_t level = 0; level < MyLevelFactory::LevelCount; ++level) {
        for (const TileMapRow& row : SceneryRows(level).tileMaps) {
            SCOPED_TRACE(std::string(row.name) + " in slot " + std::to_string(row.slot));
            EXPECT_GT(row.columns, 0u);
            EXPECT_GT(row.rows, 0u);
            if (row.mapClass == TileMapClass::Season) {
                EXPECT_TRUE(IsSeasonObjectName(row.name));
            }
            // The main menu's tree is scenery, not a season object.
            if (level != LevelIndex::LevelMenu) {
                EXPECT_EQ(row.mapClass, TileMapClassOfName(row.name));
            }
        }
    }
    // Fixed names pin the rule itself, which the loop only compares with the rows. The match minds
    // capitals: "Tree" is plain.
    EXPECT_EQ(TileMapClassOfName("spikes"), TileMapClass::Plain);
    EXPECT_EQ(TileMapClassOfName("Tree"), TileMapClass::Plain);
    EXPECT_EQ(TileMapClassOfName("mushroom"), TileMapClass::Season);
}

// Sounds are looked up by name, so a name may stand only once in a level. The set is made anew for
// each level, so "jump" may well appear in several.
TEST(SceneryRowsTest, SoundNamesAreUniquePerLevelWithTheGamesVolumes) {
    for (std::int32_t level = 0; level < MyLevelFactory::LevelCount; ++level) {
        std::set<std::string_view> names;
        for (const SoundRow& row : SceneryRows(level).sounds) {
            SCOPED_TRACE(std::string(row.name) + " of level " + std::to_string(level));
            EXPECT_TRUE(names.insert(row.name).second);
            const std::string_view name = row.name;
            // Names not listed here play at full volume, so a new sound with another volume needs
            // its own branch.
            const float expected = name == "jump"   ? 0.78f
                                   : name == "rain" ? 0.98f
                                   : name == "cave" ? 0.2f
                                                    : 1.0f;
            EXPECT_EQ(row.volume, expected);
            // Only the cave's ambience starts by itself.
            EXPECT_EQ(row.playAtCreation, name == "cave");
        }
    }
}

// --- Levels built by the game's own factory

class FactoryLevelTest : public CadrithTest::GameFixture {
protected:
    // The game goes first, while the factory it was created with is still held by levels. The
    // creator and the slots are global: a creator left set would make the next test's game a
    // network client, and the slots would keep pointing at objects of a game that is gone.
    ~FactoryLevelTest() override {
        game.Reset();
        Orvane::ZelNet::SetCreator(nullptr);
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }

    // The game over the level factory on level, built (its first frame)
    // but not yet updated.
    void Build(std::int32_t level) {
        // The files come first, because the level is built, and reads them, in the Frame call
        // below.
        WriteSceneryFiles(level);
        // Kept in a member so that the tests can reach layer1 after the build.
        levels = new MyLevelFactory();
        Create(levels.Get(), static_cast<std::uint32_t>(level));
        Frame();
    }

    // The zero-length step after the build, then the level's first update.
    void FirstUpdate() { Frames(2); }

    // Null for an empty slot and also for an object of another class, so a test against null
    // checks the type as well. The index itself is not checked and must lie within the array.
    template <typename T>
    T* Slot(std::int32_t slot) const {
        return dynamic_cast<T*>(levelObjectPointers[slot]);
    }

    Core::Ref<MyLevelFactory> levels;
};

// Walks the rows of a built level and compares each map with its row, first the object's own
// values, then its collision map.
TEST_F(FactoryLevelTest, EachBuiltMapHasItsCollisionMapInLayer1AndItsCellsFromItsFiles) {
    Build(LevelIndex::Tutorial4);
    // Checked first because the next line reads the layer's collision id through this pointer.
    ASSERT_NE(levels->layer1, nullptr);
    const std::uint8_t layerId = levels->layer1->GetCollisionId();
    for (const TileMapRow& row : SceneryRows(LevelIndex::Tutorial4).tileMaps) {
        SCOPED_TRACE(row.name);
        auto* map = Slot<Orvane::TileMap>(row.slot);
        ASSERT_NE(map, nullptr);
        // Season maps are BaseObjects and plain ones are not, although both are tile maps; the
        // comparison fails for a wrong class in either direction.
        EXPECT_EQ(dynamic_cast<BaseObject*>(map) != nullptr, row.mapClass == TileMapClass::Season);
        EXPECT_EQ(map->GetName(), row.name);
        EXPECT_EQ(map->GetPosition(), Math::Point2D(row.position.x, row.position.y));
        EXPECT_EQ(map->GetZOrder(), row.z);
        EXPECT_EQ(map->GetOpacity(), row.opacity);
        EXPECT_EQ(map->GetColumnsCount(), row.columns);
        EXPECT_EQ(map->GetRowsCount(), row.rows);
        // This tile comes from the files written before the build, so finding it proves that they
        // were read and not merely that a map of the right size was made.
        EXPECT_EQ(map->GetTile(0, 0), WrittenTile);

        // The id is more than a number: it carries the object's kind, its layer and its collision
        // depth, and routing takes these apart again.
        const Collision2D::CollisionObjectRoute route =
            Collision2D::RouteCollisionObjectId(map->GetCollisionId());
        EXPECT_EQ(route.kind, Collision2D::TileMapKind);
        EXPECT_EQ(route.layerIndex, layerId);
        EXPECT_EQ(route.zCollision, 0);
        const Collision2D::TileMap* collision = map->GetTileMapCollisionObject();
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(collision->GetBoundingRectangle(),
                  TileMapCollisionRectangle(row.columns, row.rows));
        // One cell that must be filled and one that must be empty: a collision map that marked
        // everything, or nothing, would fail one of the two.
        EXPECT_TRUE(collision->GetCellUsed(0, 0));
        EXPECT_FALSE(collision->GetCellUsed(1, 1));

        // The creator's bank is gone: the drawable (and this look) hold the
        // engine bank alone.
        const Core::Ref<Engine::TileBank> bank = map->GetDrawable()->GetTileBank();
        EXPECT_EQ(bank->GetReferenceCount(), 2);
    }
    // The water of this level is see-through and drawn over the ground.
    auto* water = Slot<BaseObject>(186);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetOpacity(), 0.5f);
    EXPECT_EQ(water->GetZOrder(), 0.31f);
}

// The build alone leaves the kind at None. Code that runs between the build and the first update
// must therefore not rely on GetKind.
TEST_F(FactoryLevelTest, SeasonObjectsTakeTheirKindOnTheirFirstUpdate) {
    Build(LevelIndex::Tutorial4);
    auto* cloud = Slot<BaseObject>(206);
    auto* water = Slot<BaseObject>(186);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(cloud->GetKind(), SeasonObjectKind::None);
    FirstUpdate();
    EXPECT_EQ(cloud->GetKind(), SeasonObjectKind::Cloud);
    EXPECT_EQ(water->GetKind(), SeasonObjectKind::Water);
}

// The exception to the naming rule, seen on a built object: the tree is a tile map but no
// BaseObject. Its rectangle of 480 by 480 stands for 15 rows and 15 columns of 32.
TEST_F(FactoryLevelTest, TheMenusTreeIsPlainScenery) {
    Build(LevelIndex::LevelMenu);
    auto* tree = Slot<Orvane::TileMap>(15);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(dynamic_cast<BaseObject*>(tree), nullptr);
    EXPECT_EQ(tree->GetZOrder(), -2.0f);
    EXPECT_EQ(tree->GetTileMapCollisionObject()->GetBoundingRectangle(),
              Collision2D::ZelRect(480.0f, 0.0f, 480.0f, 0.0f));
}

TEST_F(FactoryLevelTest, ANetworkClientBuildsEveryMapWithItsCollisionMap) {
    // Set before Build, so that the creator is in place when the game is created; the fixture's
    // destructor takes it away again.
    Orvane::ZelNet::SetCreator(&ClientZelNet::Create);
    Build(LevelIndex::Tutorial3);
    // Without this check the test could pass on an ordinary local game and say nothing about
    // clients.
    ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
    for (const TileMapRow& row : SceneryRows(LevelIndex::Tutorial3).tileMaps) {
        SCOPED_TRACE(std::to_string(row.slot));
        auto* map = Slot<Orvane::TileMap>(row.slot);
        ASSERT_NE(map, nullptr);
        EXPECT_NE(map->GetTileMapCollisionObject(), nullptr);
    }
}

// Two sounds of one level with opposite starts: the cave's row asks to play at creation, the
// rain's does not, and both are set to loop.
TEST_F(FactoryLevelTest, TheCavePlaysFromTheBuildWhileTheRainWaitsSilent) {
    Build(LevelIndex::Tutorial4);
    auto* cave = Slot<Orvane::Sound>(198);
    auto* rain = Slot<Orvane::Sound>(191);
    ASSERT_NE(cave, nullptr);
    ASSERT_NE(rain, nullptr);

    EXPECT_TRUE(cave->IsPlaying());
    EXPECT_TRUE(cave->GetLooping());
    EXPECT_EQ(cave->GetVolume(), 0.2f);
    EXPECT_EQ(cave->GetMode(), Orvane::Sound::ListenerLayer);

    // A sound that has not been played has no source yet, so GetSource may be null and must be
    // tested before use. Volume, intensity and position live in the sound and can be read all the
    // same.
    EXPECT_EQ(rain->GetSource(), nullptr);
    EXPECT_FALSE(rain->IsPlaying());
    EXPECT_TRUE(rain->GetLooping());
    EXPECT_EQ(rain->GetMode(), Orvane::Sound::ListenerLayer);
    EXPECT_EQ(rain->GetIntensity(), 100.0f);
    EXPECT_EQ(rain->GetVolume(), 0.98f);
    EXPECT_EQ(rain->GetPosition(), Math::Point2D(888.0f, 731.0f));

    // The source's values are read only after an update has run on the level.
    FirstUpdate();
    const SoundSource* source = cave->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetGain(), 0.2f);
    EXPECT_EQ(source->GetReferenceDistance(), 5.0f);
    EXPECT_TRUE(source->IsLooping());
    EXPECT_EQ(source->GetPosition()[0], 127.0f);
    EXPECT_EQ(source->GetPosition()[1], 419.0f);
    EXPECT_EQ(FindSoundByName("cave"), cave);
}

// Finds each sound by name and by slot and expects the same object both times.
TEST_F(FactoryLevelTest, EverySoundOfTheLevelStandsInLayer1UnderItsName) {
    Build(LevelIndex::Tutorial3);
    FirstUpdate();
    for (const SoundRow& row : SceneryRows(LevelIndex::Tutorial3).sounds) {
        SCOPED_TRACE(row.name);
        Orvane::Sound* sound = FindSoundByName(row.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound, Slot<Orvane::Sound>(row.slot));
        // The cast brings layer1 to the common base class, so that the two pointers are compared
        // as the same type.
        EXPECT_EQ(sound->GetLayer(), static_cast<Core::Object*>(levels->layer1));
        EXPECT_EQ(sound->GetVolume(), row.volume);
        EXPECT_EQ(sound->GetPitch(), 1.0f);
        EXPECT_EQ(sound->GetMode(), Orvane::Sound::AtListener);
        // Holds for the whole of this level because none of its sounds is the cave, the one that
        // would already be playing.
        EXPECT_FALSE(sound->IsPlaying());
    }
}

// --- One row at a time, in a fixture level

class RecipeTest : public CadrithTest::GameFixture {
protected:
    // The game is let go before recipes, which the level's build function reaches through this
    // fixture. The slots are then emptied, because they are raw pointers and a later test may
    // expect its slot to be null.
    ~RecipeTest() override {
        game.Reset();
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }

    // A level whose build runs create with the recipes pointed at its
    // layer1, then started.
    void StartWith(std::function<void(MyLevelFactory&)> create) {
        // Only registers the build; create runs inside Start. It is captured by copy, while the
        // rows the tests pass by reference live until the end of the test body.
        AddLevel("play", [this, create](CadrithTest::LevelBuilder& level) {
            recipes.layer1 = &level.Layer1();
            create(recipes);
        });
        Start();
    }

    // Used for its Create functions alone: the game runs on the fixture's levels, not on this
    // factory. Its layer1 is set when the level is built, and recipes called before that have no
    // layer to add to.
    MyLevelFactory recipes;
};

// Missing files cost the map its cells, not its existence. The collision rectangle comes from the
// row's size, 12 rows and 1 column giving 384 and 32, and cell (0, 0) stays unused because nothing
// filled it.
TEST_F(RecipeTest, AMapWithoutFilesIsStillBuiltPlacedAndAdded) {
    const TileMapRow row{.file = &TestFile,
                         .line = __LINE__,
                         .slot = 300,
                         .name = "vine",
                         .folder = "vine_without_files",
                         .mapClass = TileMapClass::Season,
                         .columns = 1,
                         .rows = 12,
                         .position = {64.0f, 96.0f}};
    StartWith([&row](MyLevelFactory& recipes) { recipes.CreateTileMap(row); });
    auto* vine = dynamic_cast<BaseObject*>(levelObjectPointers[300]);
    ASSERT_NE(vine, nullptr);
    EXPECT_EQ(vine->GetColumnsCount(), 1u);
    EXPECT_EQ(vine->GetRowsCount(), 12u);
    EXPECT_EQ(FindObjectByName<BaseObject>("vine"), vine);
    const Collision2D::TileMap* collision = vine->GetTileMapCollisionObject();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetBoundingRectangle(), Collision2D::ZelRect(384.0f, 0.0f, 32.0f, 0.0f));
    EXPECT_FALSE(collision->GetCellUsed(0, 0));
}

// Game code can look the sound up and play it without knowing about the missing file: the object
// keeps its name and volume, and Play answers false.
TEST_F(RecipeTest, ASoundWithoutItsFileExistsUnderItsNameAndStaysSilent) {
    const SoundRow row{.file = &TestFile,
                       .line = __LINE__,
                       .slot = 301,
                       .name = "jump",
                       .wave = "no_such_sound.wav",
                       .volume = 0.78f};
    StartWith([&row](MyLevelFactory& recipes) { recipes.CreateSound(row); });
    Orvane::Sound* jump = FindSoundByName("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetVolume(), 0.78f);
    EXPECT_FALSE(jump->Play(false));
}

// The scale reaches the object but not the rectangle: 2 rows stay 64 units high, where a scale of
// 0.9 would give 57.6.
TEST_F(RecipeTest, AScaledMapKeepsItsUnscaledCollisionRectangle) {
    const TileMapRow row{.file = &TestFile,
                         .line = __LINE__,
                         .slot = 302,
                         .name = "spikes",
                         .folder = "spikes_scaled",
                         .mapClass = TileMapClass::Plain,
                         .columns = 4,
                         .rows = 2,
                         .scale = {1.0f, 0.9f}};
    StartWith([&row](MyLevelFactory& recipes) { recipes.CreateTileMap(row); });
    auto* spikes = dynamic_cast<Orvane::TileMap*>(levelObjectPointers[302]);
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->GetScaleY(), 0.9f);
    EXPECT_EQ(spikes->GetTileMapCollisionObject()->GetBoundingRectangle(),
              Collision2D::ZelRect(64.0f, 0.0f, 128.0f, 0.0f));
}

// The first particle row of the level. The index is not checked, so the level must keep at least
// one such row.
const ParticleSystemRow& Leaves() {
    return SceneryRows(LevelIndex::Tutorial3).particleSystems[0];
}
const ParticleSystemRow& Rain() {
    return SceneryRows(LevelIndex::Tutorial4).particleSystems[0];
}

// Null when the slot is empty or holds another kind of object.
Orvane::ParticleSystem* System(const ParticleSystemRow& row) {
    return dynamic_cast<Orvane::ParticleSystem*>(levelObjectPointers[row.slot]);
}

// GetParticles gives the whole pool, dead entries included, so its size says nothing about how
// many are in flight.
std::size_t Alive(const Orvane::ParticleSystem& system) {
    std::size_t count = 0;
    for (const Orvane::ParticleState& particle : system.GetParticles())
        count += particle.alive != 0;
    return count;
}

// Three bad rows: one with a good slot but no file, one with a slot just past the end and one with
// a slot below 0. A refused row returns null, leaves its slot alone and adds nothing to the level.
TEST_F(RecipeTest, ARowWithoutFileOrWithASlotOutOfRangeMakesNothing) {
    const TileMapRow noFile{.slot = 303, .name = "ground", .folder = "ground_none"};
    const TileMapRow farSlot{.file = &TestFile, .slot = LevelObjectSlotCount, .name = "ground"};
    const SoundRow negativeSlot{.file = &TestFile, .slot = -1, .name = "jump"};
    // The expectations run during the build, when layer1 is set, so the null can only be due to
    // the row.
    StartWith([&](MyLevelFactory& recipes) {
        EXPECT_EQ(recipes.CreateTileMap(noFile), nullptr);
        EXPECT_EQ(recipes.CreateTileMap(farSlot), nullptr);
        EXPECT_EQ(recipes.CreateSound(negativeSlot), nullptr);
    });
    EXPECT_EQ(levelObjectPointers[303], nullptr);
    EXPECT_EQ(FindObjectByName<Orvane::GameObject>("ground"), nullptr);
    EXPECT_EQ(FindSoundByName("jump"), nullptr);

    // The reverse case: a good row on a factory that has built no level and so has no layer to add
    // the system to.
    MyLevelFactory unbuilt;
    EXPECT_EQ(unbuilt.CreateParticleSystem(Leaves()), nullptr);
    EXPECT_EQ(levelObjectPointers[Leaves().slot], nullptr);
}

// Compares both systems with their rows, then with the settings they share, which stand here as
// plain numbers.
TEST_F(RecipeTest, ParticleSystemsStartEmptyOnTheirLineEmitter) {
    StartWith([](MyLevelFactory& recipes) {
        recipes.CreateParticleSystem(Leaves());
        recipes.CreateParticleSystem(Rain());
    });
    for (const ParticleSystemRow* row : {&Leaves(), &Rain()}) {
        SCOPED_TRACE(row->name);
        Orvane::ParticleSystem* system = System(*row);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(FindObjectByName<Orvane::ParticleSystem>(row->name), system);
        // A system holds its emitter by a general type; the end points exist only on the line
        // emitter, hence the cast and the check for null.
        auto* emitter = dynamic_cast<Orvane::LineEmitter*>(system->GetEmitter().Get());
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->pointA, Math::Point2D(row->pointA.x, row->pointA.y));
        EXPECT_EQ(emitter->pointB, Math::Point2D(row->pointB.x, row->pointB.y));
        EXPECT_EQ(system->GetMaxParticles(), row->count);
        EXPECT_EQ(system->GetBoundingSize(), row->boundingSize);
        EXPECT_EQ(system->GetGravity(), Math::Vector2D(row->gravity.x, row->gravity.y));
        EXPECT_EQ(system->GetVisible(), row->visible);
        // Half a turn reverses both axes, so a direction of (0, 1) inside the system points along
        // (0, -1) in the level. The tests on moving particles below depend on this.
        EXPECT_EQ(system->GetRotationAngle(), 180.0f);
        EXPECT_EQ(system->GetSrcBlendFactor(), 6);
        EXPECT_EQ(system->GetDstBlendFactor(), 7);
        // White throughout, with an alpha that goes from 1 at birth to 0 at the end, so a particle
        // fades out instead of vanishing at once.
        EXPECT_EQ(system->GetStartColorMin(), (Math::Color{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(system->GetEndColorMax(), (Math::Color{1.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(system->GetStartScaleMin(), Math::Vector2D(0.9f, 0.9f));
        EXPECT_EQ(system->GetStartScaleMax(), Math::Vector2D(1.1f, 1.1f));
        EXPECT_EQ(system->GetEndScaleMin(), Math::Vector2D(1.0f, 1.0f));
        EXPECT_TRUE(system->GetRecycleParticles());
        EXPECT_EQ(system->GetUseLocalCoordinates(), row->localCoordinates);
        EXPECT_EQ(Alive(*system), 0u);
    }
}

TEST_F(RecipeTest, LeavesLeaveDownwardInTheLevelAndFall) {
    StartWith([](MyLevelFactory& recipes) { recipes.CreateParticleSystem(Leaves()); });
    Orvane::ParticleSystem* leaves = System(Leaves());
    ASSERT_NE(leaves, nullptr);
    // Shorter than the 8 seconds a leaf lives, so no leaf has died yet.
    RunFor(3.0f);
    ASSERT_GT(Alive(*leaves), 0u);
    const Math::Point2D origin = leaves->GetPosition();
    for (const Orvane::ParticleState& leaf : leaves->GetParticles()) {
        if (leaf.alive == 0)
            continue;
        // In the system's frame the leaf leaves along (0, 1); the system is
        // turned round, so in the level it moves along (0, -1).
        EXPECT_NEAR(leaf.velocity.x, 0.0f, 1e-4f);
        // This is still the speed at which the leaf left, whatever its age: gravity is not added
        // to velocity but enters through the age, as the position check below shows.
        EXPECT_GE(leaf.velocity.y, 16.0f);
        EXPECT_LE(leaf.velocity.y, 32.0f);
        EXPECT_EQ(leaf.lifeTime, 8.0f);
        // A leaf's position is relative to the turned system, so it is subtracted from the origin.
        // A local x of -100 lies 100 units to the right of the origin, and a local y of 50 lies 50
        // below it.
        const float levelX = origin.x - leaf.position.x;
        const float levelY = origin.y - leaf.position.y;
        EXPECT_GE(levelX, origin.x - 1e-3f);
        EXPECT_LE(levelX, origin.x + 224.0f + 1e-3f);
        // Speed and gravity both carry it downward.
        const float fallen = leaf.velocity.y * leaf.age + 0.5f * 9.8f * leaf.age * leaf.age;
        // A leaf that left at 16 and is 2 seconds old has fallen 32 by its speed and 0.5 * 9.8 * 4
        // = 19.6 by gravity, 51.6 in all. The tolerance leaves room for float rounding.
        EXPECT_NEAR(levelY, origin.y - fallen, 1e-2f);
    }
}

// Rain keeps its numbers in the level's frame, unlike the leaves, so nothing is subtracted from an
// origin here, and a positive y velocity means upward.
TEST_F(RecipeTest, RainLeavesUpwardInTheLevelsFrameBeforeGravityTurnsIt) {
    StartWith([](MyLevelFactory& recipes) { recipes.CreateParticleSystem(Rain()); });
    Orvane::ParticleSystem* rain = System(Rain());
    ASSERT_NE(rain, nullptr);
    // Far below the shortest life of 15 seconds, so no drop that was emitted has died.
    RunFor(1.0f);
    // Hidden, it simulates all the same.
    ASSERT_GT(Alive(*rain), 0u);
    for (const Orvane::ParticleState& drop : rain->GetParticles()) {
        if (drop.alive == 0)
            continue;
        EXPECT_NEAR(drop.velocity.x, 0.0f, 1e-3f);
        // The launch speed again, not the current one, so it stays positive even for a drop that
        // gravity has already turned.
        EXPECT_GE(drop.velocity.y, 10.0f - 1e-3f);
        EXPECT_LE(drop.velocity.y, 32.0f + 1e-3f);
        EXPECT_GE(drop.lifeTime, 15.0f);
        EXPECT_LE(drop.lifeTime, 20.0f);
        // The emitter is a level line at y 737 that reaches 96 to each side of x 887, from 791 to
        // 983. emitPosition keeps the place of birth, so it can be checked however far the drop
        // has moved since.
        EXPECT_NEAR(drop.emitPosition.y, 737.0f, 1e-3f);
        EXPECT_GE(drop.emitPosition.x, 887.0f - 96.0f - 1e-3f);
        EXPECT_LE(drop.emitPosition.x, 887.0f + 96.0f + 1e-3f);
    }
}

// Fills the pool, then runs a single update by hand and looks at what it did to the pool, the
// emission remainder and the allocation count.
TEST_F(RecipeTest, AFullPoolDropsThatFramesEmissionsAndNothingAllocates) {
    StartWith([](MyLevelFactory& recipes) { recipes.CreateParticleSystem(Leaves()); });
    Orvane::ParticleSystem* leaves = System(Leaves());
    ASSERT_NE(leaves, nullptr);
    // 1 to 2 leaves a second living 8 seconds fill the pool of 10.
    RunFor(7.9f);
    // At a middle rate of 1.5 a second, 7.9 seconds ask for about 11.9 leaves, more than the pool
    // holds, while the oldest leaf is still short of its 8 seconds. A longer run would let leaves
    // die and free places, and the comparison of ages would fail.
    ASSERT_EQ(Alive(*leaves), leaves->GetMaxParticles());
    // Filled before the counting span begins, because growing this vector allocates too.
    std::vector<float> ages;
    for (const Orvane::ParticleState& leaf : leaves->GetParticles())
        ages.push_back(leaf.age);

    const OrvaneTest::PoolSpan span;
    // Called directly and not through a frame of the game, so that only this system's work falls
    // into the span.
    leaves->FrameUpdate(FrameSeconds);
    EXPECT_EQ(span.Requests(), 0u);
    // Whole leaves that found no place are dropped, not saved up. If they were kept, the remainder
    // would grow for as long as the pool is full and burst out as soon as leaves die.
    EXPECT_LT(leaves->GetEmissionRemainder(), 1.0f);
    // No leaf was replaced: each one only aged.
    for (std::size_t i = 0; i < ages.size(); ++i)
        EXPECT_NEAR(leaves->GetParticles()[i].age, ages[i] + FrameSeconds, 1e-4f);
}

} // namespace SceneryRecipesTest
