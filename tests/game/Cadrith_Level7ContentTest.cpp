// The content of level2 (level 7), built through the game's own level
// factory: what "layer1" holds, in which order and slot; each tile map's
// files, size, place and collision rectangle; the eight sounds; each
// sprite's body and physics; the floating bar after the water's start; and
// that every name the game's classes look up is there with its class.

#include "ContentTestSupport.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMap.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "framework/Orvane_ZelNet.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "sound/game/Orvane_Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Level7ContentTest {

// --- What the level's tables say

struct Expected {
    // Not unique within the layer. There are three boxes and three mushrooms, for example, so an
    // object is identified by its place in the list and not by its name.
    const char* name;
    // Compared as text with what GetClassName returns, so it must be the exact class. The name of
    // a base class would not match.
    const char* className;
};

constexpr const char* Sprite = "Orvane::Sprite";
constexpr const char* Basic = "BasicSpriteClass";
constexpr const char* Season = "BaseObject";
constexpr const char* Map = "Orvane::TileMap";
constexpr const char* Sound = "Orvane::Sound";

// "layer1" in creation order; object #n stands in slot 300 + n.
// clang-format off
const std::vector<Expected> layer1 = {
    {"tree", Season},
    {"ground", Map},
    {"mushroom", Season},
    {"mushroom", Season},
    {"cloud", Season},
    {"vine", Season},
    {"mushroom", Season},
    {"water", Season},
    {"ground", Map},
    {"slice_click", Sound},
    {"slice_release", Sound},
    {"jump", Sound},
    {"winter", Sound},
    {"summer", Sound},
    {"spring", Sound},
    {"fall", Sound},
    {"rain", Sound},
    {"background1", Sprite},
    {"start", Sprite},
    {"floatBar", Basic},
    {"colli1", Basic},
    {"colli2", Basic},
    {"colli4", Basic},
    {"colli8", Basic},
    {"colli16", Basic},
    {"colli1", Basic},
    {"colli2", Basic},
    {"colli4", Basic},
    {"colli8", Basic},
    {"colli16", Basic},
    {"end", Sprite},
    {"box", "BoxClass"},
    {"character", "CharacterClass"},
    {"box", "BoxClass"},
    {"box", "BoxClass"},
    {"leaves", Basic},
    {"selectionBox", "SelectionBox"},
    {"upperRightFrame", Sprite},
    {"lowerLeftFrame", Sprite},
    {"lowerRightFrame", Sprite},
    {"upperLeftFrame", Sprite},
    {"mouse", "MouseSprite"},
    {"winterIcon", Sprite},
    {"springIcon", Sprite},
    {"summerIcon", Sprite},
    {"fallIcon", Sprite},
    {"arrowdown", Sprite},
    {"arrowleft", Sprite},
    {"arrowright", Sprite},
    {"arrowup", Sprite},
    {"rain", "Orvane::ParticleSystem"},
    {"leavesParticle", "Orvane::ParticleSystem"},
};
// clang-format on

using CadrithTest::ClientZelNet;
using CadrithTest::ForceCount;
using CadrithTest::GravityOf;

// The order counts from 1, as the entries of layer1 do: object 1 stands in slot 301 and object 52
// in slot 352. The tables are indexed from 0, so they need order minus 1 instead.
constexpr std::int32_t SlotOf(int order) {
    return 300 + order;
}

// One row serves two purposes. WriteMapFiles makes the map's files from it, and the test then
// compares the loaded map with the same row.
struct MapCase {
    int order;
    // Tells apart maps that share a name. The three mushrooms have files with identical names, so
    // just this folder keeps them from overwriting each other.
    const char* folder;
    std::uint32_t columns;
    std::uint32_t rows;
    Math::Point2D position;
    float z;
    float opacity;
    // Columns and rows times 32: "ground90" has 17 rows and 10 columns, which gives a top of 544
    // and a right of 320. It is written out so that the test does not repeat the calculation it
    // checks.
    Collision2D::ZelRect rectangle; // top, left, right, bottom
};

// clang-format off
const MapCase maps[] = {
    {.order = 1, .folder = "tree27", .columns = 15, .rows = 15, .position = {352, 1216}, .z = 0.0f,
     .opacity = 1.0f, .rectangle = {480, 0, 480, 0}},
    {.order = 2, .folder = "ground7", .columns = 100, .rows = 100, .position = {0, 0}, .z = 0.0f,
     .opacity = 1.0f, .rectangle = {3200, 0, 3200, 0}},
    {.order = 3, .folder = "mushroom841", .columns = 2, .rows = 2, .position = {2497, 928},
     .z = 0.1f, .opacity = 1.0f, .rectangle = {64, 0, 64, 0}},
    {.order = 4, .folder = "mushroom842", .columns = 2, .rows = 2, .position = {2339, 1056},
     .z = 0.1f, .opacity = 1.0f, .rectangle = {64, 0, 64, 0}},
    {.order = 5, .folder = "cloud869", .columns = 10, .rows = 2, .position = {608, 1728}, .z = 0.1f,
     .opacity = 1.0f, .rectangle = {64, 0, 320, 0}},
    {.order = 6, .folder = "vine95", .columns = 1, .rows = 15, .position = {1659, 737}, .z = 0.1f,
     .opacity = 1.0f, .rectangle = {480, 0, 32, 0}},
    {.order = 7, .folder = "mushroom840", .columns = 2, .rows = 2, .position = {2497, 1248},
     .z = 0.1f, .opacity = 1.0f, .rectangle = {64, 0, 64, 0}},
    {.order = 8, .folder = "water86", .columns = 25, .rows = 25, .position = {192, 416}, .z = 0.4f,
     .opacity = 0.7f, .rectangle = {800, 0, 800, 0}},
    {.order = 9, .folder = "ground90", .columns = 10, .rows = 17, .position = {192, 672}, .z = 0.5f,
     .opacity = 1.0f, .rectangle = {544, 0, 320, 0}},
};
// clang-format on

struct SoundCase {
    int order;
    // Must agree with the entry of layer1 at the same order. The test checks the object's name
    // against this field.
    const char* name;
    const char* wave;
    float volume;
    Math::Point2D position;
    // 0 for the seven effects and 1 for the rain, which is also the one that loops and has an
    // intensity of 100 instead of 10.
    std::int32_t mode;
    float intensity;
    bool looping;
};

// clang-format off
const SoundCase sounds[] = {
    {10, "slice_click", "slice_click_0_1.wav", 1.0f, {0, 389}, 0, 10.0f, false},
    {11, "slice_release", "slice_release_0_1.wav", 1.0f, {0, 389}, 0, 10.0f, false},
    {12, "jump", "jump_4.wav", 0.78f, {0, 389}, 0, 10.0f, false},
    {13, "winter", "winter_2.wav", 1.0f, {0, 389}, 0, 10.0f, false},
    {14, "summer", "summer_2.wav", 1.0f, {0, 389}, 0, 10.0f, false},
    {15, "spring", "spring_2.wav", 1.0f, {0, 389}, 0, 10.0f, false},
    {16, "fall", "fall_2.wav", 1.0f, {0, 389}, 0, 10.0f, false},
    {17, "rain", "rain_amb_0_0.wav", 0.98f, {772, 1732}, 1, 100.0f, true},
};
// clang-format on

// A sprite's values right after the build (before any update). Physics
// objects have had their centre cleared.
struct SpriteCase {
    int order;
    Math::Point2D position;
    float z;
    // Belongs to the kind of sprite and not to the single object: the three boxes all have 45, and
    // both "colli1" have 53.
    std::int32_t actor;
    std::uint32_t type = 0;
    float thickness = 4.0f;
    bool idle = false;
    // 0 stands for no rigid body at all, not for a weightless one. The test then expects a null
    // body and skips the checks on mass and forces.
    float mass = 0.0f;
    // Set for the three boxes alone. The character and the collision pieces have a mass of 1 but
    // no force acting on them at this point.
    bool gravity = false;
    // A negative value mirrors the sprite. The four frame corners use one actor index, 39, and
    // differ in the signs of their scale and centre.
    Math::Point2D scale{1, 1};
    float rotation = 0.0f;
    Math::Point2D centre{0, 0};
    // Stands for two values, whether the animation is playing and whether it loops, so a sprite
    // with just one of them cannot be described by a row. The four season icons are the ones with
    // false.
    bool playing = true;
    bool visible = true;
};

// clang-format off
const SpriteCase spriteCases[] = {
    {.order = 18, .position = {1600, 1500}, .z = -100, .actor = 4, .scale = {2, 3}},
    {.order = 19, .position = {320, 129}, .z = 0, .actor = 34},
    {.order = 20, .position = {592, 322}, .z = 0, .actor = 52, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 21, .position = {286, -176}, .z = 0, .actor = 53, .type = 1, .idle = true, .mass = 1},
    {.order = 22, .position = {144, -255}, .z = 0, .actor = 54, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 23, .position = {219, -215}, .z = 0, .actor = 55, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 24, .position = {230, -269}, .z = 0, .actor = 56, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 25, .position = {81, -148}, .z = 0, .actor = 57, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 26, .position = {154, -228}, .z = 0, .actor = 53, .type = 1, .idle = true, .mass = 1},
    {.order = 27, .position = {144, -255}, .z = 0, .actor = 54, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 28, .position = {219, -215}, .z = 0, .actor = 55, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 29, .position = {230, -269}, .z = 0, .actor = 56, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 30, .position = {81, -148}, .z = 0, .actor = 57, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 31, .position = {1711, 1537}, .z = 0, .actor = 33, .type = 1, .idle = true},
    {.order = 32, .position = {2091, 166}, .z = 0.3f, .actor = 45, .type = 1, .idle = true, .mass = 15, .gravity = true},
    {.order = 33, .position = {320, 129}, .z = 0.3f, .actor = 38, .type = 1, .thickness = 8, .idle = true, .mass = 1},
    {.order = 34, .position = {384, 467}, .z = 0.3f, .actor = 45, .type = 1, .idle = true, .mass = 15, .gravity = true},
    // The third box is the one not tested while it rests.
    {.order = 35, .position = {2365, 358}, .z = 0.3f, .actor = 45, .type = 1, .mass = 15, .gravity = true},
    {.order = 36, .position = {81, -229}, .z = 0.35f, .actor = 49},
    {.order = 37, .position = {-467, -131}, .z = 1, .actor = 47},
    {.order = 38, .position = {-468, -208}, .z = 1.1f, .actor = 39, .scale = {-1, 1}, .centre = {16, 16}},
    {.order = 39, .position = {-468, -208}, .z = 1.1f, .actor = 39, .scale = {1, -1}, .centre = {-16, -16}},
    {.order = 40, .position = {-468, -208}, .z = 1.1f, .actor = 39, .scale = {-1, -1}, .centre = {16, -16}},
    {.order = 41, .position = {-468, -208}, .z = 1.1f, .actor = 39, .centre = {-16, 16}},
    {.order = 42, .position = {-511, 234}, .z = 2, .actor = 21, .centre = {-16, 16}},
    {.order = 43, .position = {-495, 218}, .z = 2.1f, .actor = 25, .playing = false},
    {.order = 44, .position = {-495, 218}, .z = 2.1f, .actor = 22, .playing = false},
    {.order = 45, .position = {-495, 218}, .z = 2.1f, .actor = 23, .playing = false},
    {.order = 46, .position = {-495, 218}, .z = 2.1f, .actor = 24, .playing = false},
    {.order = 47, .position = {-500, 35}, .z = 10, .actor = 40, .rotation = 90},
    {.order = 48, .position = {-500, 413}, .z = 10, .actor = 40},
    {.order = 49, .position = {-500, 282}, .z = 10, .actor = 40, .scale = {-1, 1}},
    {.order = 50, .position = {-500, 166}, .z = 10, .actor = 40, .scale = {1, -1}, .rotation = -90},
};
// clang-format on

// --- Fixture files: each map's folder, each sound

// The tile a map's rendering file puts into its cell (0, 0): one per map,
// so a map that read another map's folder shows it.
Orvane::TileBankEntry TileOf(const MapCase& map) {
    // The orders run from 1 to 9, so each fits into a byte and no two maps get the same entry.
    // "tree27" gets 1 and "ground90" gets 9.
    return Orvane::TileBankEntry(static_cast<std::uint8_t>(map.order), 2);
}

// Writes the two text files of a map, one for drawing and one for collision. The object's name is
// part of both file names, so it has to be the name that the level gives to the map.
void WriteMapFiles(const MapCase& map, const char* name) {
    const std::filesystem::path folder =
        CadrithTest::ResourcesFolder("TileMaps") / "level2" / map.folder;
    // Also makes the folders above it and accepts one that is already there, so a second test in
    // the same place does not fail.
    std::filesystem::create_directories(folder);
    // The size is the real one, but just cell (0, 0) gets a tile. That is enough to recognise the
    // file and keeps it small even for the map of 100 by 100.
    const Core::String rendering = Orvane::TileMapRenderingFile::Write(
        static_cast<std::int32_t>(map.columns), static_cast<std::int32_t>(map.rows), 32, {},
        {{.column = 0, .row = 0, .tile = TileOf(map)}});
    // Repeats the size in the text form that the collision map reads, with a single tile in use at
    // cell (0, 0). The test looks for exactly that cell with GetCellUsed.
    const std::string collision = "C: " + std::to_string(map.columns) +
                                  "\nR: " + std::to_string(map.rows) +
                                  "\nSize:32\nTiles count:1\n\n"
                                  "Tile 0\nN:   1\nDurations: 1\nImages:      0\nIds:3\n\n"
                                  "Cells count:1\n(0,0,0)\n";
    // Turns the plain character pointer into a string, without which the file names below could
    // not be joined with the plus sign.
    const std::string stem = name;
    CadrithTest::WriteFileAtomically(folder / ("rendering_" + stem + ".txt"),
                                     std::vector<std::uint8_t>(rendering.begin(), rendering.end()));
    CadrithTest::WriteFileAtomically(folder / ("collision_" + stem + ".txt"),
                                     std::vector<std::uint8_t>(collision.begin(), collision.end()));
}

// Must run before the game builds the level, since the maps and sounds are read from these files.
void WriteLevelFiles() {
    // The order counts from 1 and the table from 0, so the water with order 8 takes its name from
    // layer1[7].
    for (const MapCase& map : maps)
        WriteMapFiles(map, layer1[static_cast<std::size_t>(map.order - 1)].name);
    // All eight files get the same tone. The tests therefore tell the sounds apart by file name
    // and not by what is in the file.
    for (const SoundCase& sound : sounds)
        CadrithTest::WriteFileAtomically(CadrithTest::ResourcesFolder("Sounds") / sound.wave,
                                         CadrithTest::ToneWave());
}

// Each test calls Build first and adds FirstUpdate when it needs the objects started. Checks
// between the two see the values the creators set, and checks after it see what the objects did
// when they started.
class Level7ContentTest : public CadrithTest::GameFixture {
protected:
    ~Level7ContentTest() override {
        // The game goes first, while the fixture it was built in is still whole: its clock reads a
        // member of the fixture.
        game.Reset();
        // The creator is shared by the whole program. Left in place by the client test, it would
        // make later games start as network clients too.
        Orvane::ZelNet::SetCreator(nullptr);
        // The slot table outlives the test as well. Clearing it means that the next test finds
        // null in a slot that its own build did not fill, and not an object from here.
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }

    // The game over the level factory on level 7, built (its first frame)
    // but not yet updated: every object as its creator left it.
    void Build() {
        WriteLevelFiles();
        levels = new MyLevelFactory();
        // Comes before the game is made, so that the factory is in its starting state when the
        // first frame asks it for the level.
        levels->Reset();
        // LevelIndex::Level2 is the level with the number 7. The game gets a plain pointer to the
        // factory, while the fixture holds its own reference in levels.
        game = new MyGame(levels.Get(), MakeStartupSettings(), LevelIndex::Level2,
                          &MakeRecordingRenderer);
        // Time is the number of frames times a fixed length and never the real clock, so a slow
        // machine gives the same results.
        game->SetFrameClock(
            [this] { return static_cast<double>(frameCount) * CadrithTest::FrameMilliseconds; });
        // Runs one frame, and the level is built in it. The assertion after it catches a game that
        // went to another level.
        Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level2);
    }
    // The zero-length step after the build, then the level's first update.
    void FirstUpdate() { Frames(2); }

    // Gives null for an empty slot as well as for an object that is not a T. An object of a class
    // derived from T is accepted, so a check for the exact class needs GetClassName.
    template <typename T>
    static T* At(int order) {
        return dynamic_cast<T*>(levelObjectPointers[SlotOf(order)]);
    }
    // Copies the layer's list into a standard vector. The pointers still belong to the game, and
    // the copy does not follow later changes to the layer.
    std::vector<Orvane::GameObject*> Objects(std::uint32_t layer) const {
        Core::Vector<Orvane::GameObject*> objects;
        CurrentLevel()->GetLayer(layer)->GetGameObjects(objects);
        return {objects.begin(), objects.end()};
    }
    // A physics id of 0 means that the object has no body, so the engine is not asked and the
    // result is null.
    Physics2D::RigidBody* RigidBodyOf(const Orvane::GameObject& object) const {
        const std::uint32_t id = object.GetPhysicsId();
        return id == 0 ? nullptr : game->GetPhysicsEngine()->GetRigidBody(id);
    }

    // Kept so that tests can reach the layers, such as levels->layer1, without going through the
    // current level.
    Core::Ref<MyLevelFactory> levels;
};

// --- The layers

TEST_F(Level7ContentTest, Layer1HoldsTheFiftyTwoObjectsInCreationOrderEachInItsSlot) {
    Build();
    // The layers take their new objects in at the first update.
    FirstUpdate();
    const std::vector<Orvane::GameObject*> objects = Objects(1);
    // At least and not exactly, because the tree adds hidden particle systems when it starts. The
    // loop at the end of the test checks those extra ones.
    ASSERT_GE(objects.size(), layer1.size());
    std::vector<std::string> names, expectedNames;
    for (std::size_t i = 0; i < layer1.size(); ++i) {
        names.emplace_back(objects[i]->GetName().c_str());
        expectedNames.emplace_back(layer1[i].name);
    }
    // Compares all the names at once, so that a failure prints the two complete lists and a
    // shifted object can be seen. Stopping here also avoids a long run of follow-on errors from
    // the loop below.
    ASSERT_EQ(names, expectedNames);
    for (std::size_t i = 0; i < layer1.size(); ++i) {
        const int order = static_cast<int>(i) + 1;
        EXPECT_STREQ(objects[i]->GetClassName(), layer1[i].className) << "#" << order;
        // Checks the slot against the layer itself, which ties the two ways of reaching an object
        // together. The other tests can then rely on At.
        EXPECT_EQ(levelObjectPointers[SlotOf(order)], objects[i])
            << "#" << order << " " << layer1[i].name << " in slot " << SlotOf(order);
    }
    // Behind them only what the tree made of the leaves when it started:
    // hidden copies of "leavesParticle".
    for (std::size_t i = layer1.size(); i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->GetName(), Core::String("leavesParticle"));
        EXPECT_NE(dynamic_cast<Orvane::ParticleSystem*>(objects[i]), nullptr);
        EXPECT_FALSE(objects[i]->GetVisible());
    }
}

TEST_F(Level7ContentTest, Layer2HoldsOnlyTheCamera) {
    Build();
    FirstUpdate();
    const std::vector<Orvane::GameObject*> objects = Objects(2);
    // Asserted because the next line reads the first element, which an empty layer would not have.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetName(), Core::String("camera0"));
}

// The pause menu's rows come with the HUD content; until they are in, the
// level's HUD layer is empty and this test has nothing to check.
TEST_F(Level7ContentTest, TheHudLayerHoldsThePauseMenuMarkedForTheScreenInItsSlots) {
    // Asked before Build, so a skipped test builds nothing. The rows are looked up by level and
    // layer group, without a running game.
    if (LevelContent::SpriteRows(LevelIndex::Level2, LevelContent::LayerGroup::Hud).rows.empty())
        GTEST_SKIP() << "no HUD rows for level 7 in this build";
    Build();
    FirstUpdate();
    const std::vector<Expected> hud = {
        {"menu", Sprite},
        {"resume", "ButtonClass"},
        {"restartlevel", "ButtonClass"},
        {"exittomain", "ButtonClass"},
        {"pauseoptions", "ButtonClass"},
        {"yes", "ButtonClass"},
        {"no", "ButtonClass"},
        {"back", "ButtonClass"},
        {"mutebox", "ButtonClass"},
        {"fullscrbox", "ButtonClass"},
        {"fullscreen", Sprite},
        {"mute", Sprite},
        {"mutetick", Sprite},
        {"fullscrtick", Sprite},
        {"mouse_gui", "MouseGUI"},
        {"fade", "FadeClass"},
    };
    const std::vector<Orvane::GameObject*> objects = Objects(0);
    // Exact here, unlike in layer 1: nothing adds objects to this layer when the level starts.
    ASSERT_EQ(objects.size(), hud.size());
    EXPECT_EQ(CurrentLevel()->GetLayer(0)->GetName(), Core::String("level2_HUD"));
    for (std::size_t i = 0; i < hud.size(); ++i) {
        SCOPED_TRACE(hud[i].name);
        EXPECT_EQ(objects[i]->GetName(), Core::String(hud[i].name));
        EXPECT_STREQ(objects[i]->GetClassName(), hud[i].className);
        // Level 7's pause menu keeps the slots 418 to 433, in creation order.
        EXPECT_EQ(levelObjectPointers[418 + static_cast<std::int32_t>(i)], objects[i]);
        // All sixteen objects have to be sprites of some kind, including the buttons, the mouse
        // and the fade, because the HUD mark is read from the sprite.
        auto* sprite = dynamic_cast<Orvane::Sprite*>(objects[i]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->IsHUDObject());
    }
    // These lookups go by class as well as by name, so they fail for an object that has the right
    // name but the wrong class.
    EXPECT_NE(FindFadeByName("fade"), nullptr);
    EXPECT_NE(FindMouseGUIByName("mouse_gui"), nullptr);
    for (const char* name : {"resume", "restartlevel", "exittomain", "pauseoptions", "yes", "no",
                             "back", "mutebox", "fullscrbox"})
        EXPECT_NE(FindButtonByName(name), nullptr) << name;
}

// --- Scenery and sounds

TEST_F(Level7ContentTest, EachMapReadsItsOwnFolderAndHasItsSizePlaceAndCollisionRectangle) {
    // There is no first update here, so places and opacities are those of the build and no season
    // object has had the chance to change them.
    Build();
    const std::uint8_t layerId = levels->layer1->GetCollisionId();
    for (const MapCase& map : maps) {
        SCOPED_TRACE(map.folder);
        auto* object = At<Orvane::TileMap>(map.order);
        ASSERT_NE(object, nullptr);
        // The three mushroom maps have the same size and depth, and their tiles 3, 4 and 7 show
        // which folder each one really read.
        EXPECT_EQ(object->GetTile(0, 0), TileOf(map));
        EXPECT_EQ(object->GetColumnsCount(), map.columns);
        EXPECT_EQ(object->GetRowsCount(), map.rows);
        EXPECT_EQ(object->GetPosition(), map.position);
        EXPECT_EQ(object->GetZOrder(), map.z);
        EXPECT_EQ(object->GetOpacity(), map.opacity);
        EXPECT_EQ(object->GetScaleX(), 1.0f);
        EXPECT_EQ(object->GetScaleY(), 1.0f);
        EXPECT_EQ(object->GetRotationAngle(), 0.0f);
        EXPECT_TRUE(object->GetVisible());

        const Collision2D::TileMap* collision = object->GetTileMapCollisionObject();
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(collision->GetBoundingRectangle(), map.rectangle);
        // This cell is in use only because WriteMapFiles put it into the collision file, so it
        // shows that the file was read and not just that a map of the right size was made.
        EXPECT_TRUE(collision->GetCellUsed(0, 0));
        // Taken apart, the id has to name a tile map in this level's layer 1 with a z part of 0. A
        // map registered under another layer would still pass the checks on its size.
        const Collision2D::CollisionObjectRoute route =
            Collision2D::RouteCollisionObjectId(object->GetCollisionId());
        EXPECT_EQ(route.kind, Collision2D::TileMapKind);
        EXPECT_EQ(route.layerIndex, layerId);
        EXPECT_EQ(route.zCollision, 0);
    }
}

TEST_F(Level7ContentTest, TheEightSoundsAreSilentAndOnlyTheRainIsPositionalAndLooping) {
    Build();
    for (const SoundCase& expected : sounds) {
        SCOPED_TRACE(expected.name);
        auto* sound = At<Orvane::Sound>(expected.order);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetName(), Core::String(expected.name));
        const std::string file = sound->GetFileName().c_str();
        // Only the end of the path is compared, so the test does not depend on where the game's
        // directory lies. The full path is printed when it fails.
        EXPECT_TRUE(file.ends_with(std::string("\\Resources\\Sounds\\") + expected.wave)) << file;
        EXPECT_NE(sound->GetSound(), nullptr);
        EXPECT_EQ(sound->GetVolume(), expected.volume);
        EXPECT_EQ(sound->GetPitch(), 1.0f);
        EXPECT_EQ(sound->GetPosition(), expected.position);
        EXPECT_EQ(sound->GetMode(), expected.mode);
        EXPECT_EQ(sound->GetIntensity(), expected.intensity);
        EXPECT_EQ(sound->GetLooping(), expected.looping);
        EXPECT_EQ(sound->GetSplitFraction(), 0.0f);
        EXPECT_FALSE(sound->GetPreload());
        // Holds for the looping rain too: a sound that loops does not start by itself.
        EXPECT_FALSE(sound->IsPlaying());
    }
}

// --- Sprites

TEST_F(Level7ContentTest, EachSpriteHasItsPlaceLookBodyAndPhysics) {
    Build();
    for (const SpriteCase& expected : spriteCases) {
        // The name is there for the failure message alone. The object itself is found through its
        // slot.
        const char* name = layer1[static_cast<std::size_t>(expected.order - 1)].name;
        SCOPED_TRACE(testing::Message() << "#" << expected.order << " " << name);
        auto* sprite = At<Orvane::Sprite>(expected.order);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetPosition(), expected.position);
        EXPECT_EQ(sprite->GetZOrder(), expected.z);
        EXPECT_EQ(sprite->GetCollisionActorIndex(), expected.actor);
        EXPECT_EQ(sprite->GetScaleX(), expected.scale.x);
        EXPECT_EQ(sprite->GetScaleY(), expected.scale.y);
        EXPECT_EQ(sprite->GetRotationAngle(), expected.rotation);
        EXPECT_EQ(sprite->GetCenter(), expected.centre);
        EXPECT_EQ(sprite->GetVisible(), expected.visible);
        EXPECT_EQ(sprite->GetOpacity(), 1.0f);
        EXPECT_FALSE(sprite->IsHUDObject());
        // Both lines use the same field, so the icons must be stopped and not looping, while the
        // others must be playing and looping.
        EXPECT_EQ(sprite->GetDrawable()->IsPlaying(), expected.playing);
        EXPECT_EQ(sprite->GetDrawable()->GetLoop(), expected.playing);

        const Collision2D::DynamicObject* body = sprite->GetDynamicObject();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetCollisionType(), expected.type);
        EXPECT_EQ(body->GetCollisionThickness(), expected.thickness);
        EXPECT_EQ(body->GetUpdateOnIdle(), expected.idle);
        EXPECT_TRUE(body->GetCanCollid(0));
        // The same for every row: level 0 is on and level 5 is off. A sprite that should also
        // collide at level 5 would need a new field in SpriteCase.
        EXPECT_FALSE(body->GetCanCollid(5));

        Physics2D::RigidBody* rigid = RigidBodyOf(*sprite);
        Physics2D::MassProperties mass;
        // The exact comparison is sound because the value comes straight from the table. It
        // applies to "end", for example, which has a body of type 1 for collision but no rigid
        // body.
        if (expected.mass == 0.0f) {
            EXPECT_EQ(rigid, nullptr);
            continue;
        }
        ASSERT_NE(rigid, nullptr);
        ASSERT_TRUE(sprite->GetMassProperties(mass));
        EXPECT_EQ(mass.GetMass(), expected.mass);
        EXPECT_EQ(ForceCount(rigid), expected.gravity ? 1 : 0);
        // The count alone would accept a single force of any kind. This adds that the force on the
        // boxes is gravity, and that the others have none.
        EXPECT_EQ(GravityOf(*rigid) != nullptr, expected.gravity);
    }
}

TEST_F(Level7ContentTest, TheCharacterStandsOnTheStartWithTheSixAnimations) {
    Build();
    auto* character = At<CharacterClass>(33);
    auto* start = At<Orvane::Sprite>(19);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(start, nullptr);
    // Ties the two objects to each other, so moving the start marker without the character fails
    // here. Both stand at (320, 129).
    EXPECT_EQ(character->GetPosition(), start->GetPosition());
    ASSERT_EQ(character->GetDrawable()->GetAnimationsCount(), 6u);
    EXPECT_EQ(character->GetDrawable()->GetCurrentAnimationIndex(), 0u);
    EXPECT_FALSE(character->GetDrawable()->GetFlipHorizontal());
}

TEST_F(Level7ContentTest, OnANetworkClientNoSpriteHasABodyButEveryMapHasItsCollisionMap) {
    // Set before Build so that the game gets a client's network engine. The fixture's destructor
    // takes the creator back out.
    Orvane::ZelNet::SetCreator(&ClientZelNet::Create);
    Build();
    ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
    for (const SpriteCase& expected : spriteCases) {
        auto* sprite = At<Orvane::Sprite>(expected.order);
        ASSERT_NE(sprite, nullptr) << "#" << expected.order;
        EXPECT_EQ(sprite->GetDynamicObject(), nullptr) << "#" << expected.order;
        EXPECT_EQ(sprite->GetPhysicsId(), 0u) << "#" << expected.order;
        // The actor index stays although the body is missing, so it belongs to the sprite and not
        // to the collision object.
        EXPECT_EQ(sprite->GetCollisionActorIndex(), expected.actor) << "#" << expected.order;
    }
    for (const MapCase& map : maps)
        EXPECT_NE(At<Orvane::TileMap>(map.order)->GetTileMapCollisionObject(), nullptr)
            << map.folder;
}

// --- What the game makes of them

TEST_F(Level7ContentTest, AfterTheFirstUpdateTheWaterHoldsTheFloatingBarAtItsBase) {
    Build();
    auto* bar = At<BasicSpriteClass>(20);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPosition(), Math::Point2D(592.0f, 322.0f));
    FirstUpdate();
    EXPECT_EQ(bar->GetPosition().x, 592.0f);
    // The water map stands at y 416, and its start moves the bar there from 322. The x of 592 is
    // not touched.
    EXPECT_EQ(bar->GetPosition().y, 416.0f);
    // The centre was 0 after the build, as the row for order 20 in spriteCases says, and it is 16
    // once the water has started.
    EXPECT_EQ(bar->GetCenter().y, 16.0f);
    // The water's surface count is 0: the bar stays where it is.
    Frames(10);
    EXPECT_EQ(bar->GetPosition().y, 416.0f);
}

TEST_F(Level7ContentTest, EveryNameTheGameLooksUpIsThereWithItsClass) {
    Build();
    FirstUpdate();
    // These are looked up as sprites. Some names exist more than once in the layer, but none of
    // the ones in this list do.
    for (const char* name :
         {"background1", "start", "end", "upperLeftFrame", "upperRightFrame", "lowerLeftFrame",
          "lowerRightFrame", "springIcon", "summerIcon", "fallIcon", "winterIcon", "arrowleft",
          "arrowright", "arrowup", "arrowdown"})
        EXPECT_NE(FindSpriteByName(name), nullptr) << name;
    // The ice and the leaf piles copy the first of their name.
    EXPECT_EQ(FindBasicSpriteByName("colli1"), At<BasicSpriteClass>(21));
    EXPECT_EQ(FindBasicSpriteByName("floatBar"), At<BasicSpriteClass>(20));
    EXPECT_EQ(FindBasicSpriteByName("leaves"), At<BasicSpriteClass>(36));
    EXPECT_EQ(FindCharacterByName("character"), At<CharacterClass>(33));
    EXPECT_EQ(FindMouseSpriteByName("mouse"), At<MouseSprite>(42));
    EXPECT_EQ(FindSelectionBoxByName("selectionBox"), At<SelectionBox>(37));

    Core::Vector<Orvane::GameObject*> boxes;
    // This form of the call collects every object with the name, whereas the Find functions give a
    // single one. The boxes are the objects 32, 34 and 35.
    levels->layer1->GetGameObjects("box", boxes);
    ASSERT_EQ(boxes.size(), 3u);
    for (const Orvane::GameObject* box : boxes)
        EXPECT_NE(dynamic_cast<const BoxClass*>(box), nullptr);

    for (const char* name :
         {"slice_click", "slice_release", "jump", "spring", "summer", "fall", "winter", "rain"})
        EXPECT_NE(FindSoundByName(name), nullptr) << name;
    EXPECT_EQ(FindSoundByName("slice_remove"), nullptr);

    // "rain" names a sound and a particle system; each lookup finds its own.
    EXPECT_EQ(FindSoundByName("rain"), At<Orvane::Sound>(17));
    EXPECT_EQ(FindParticleSystemByName("rain"), At<Orvane::ParticleSystem>(51));
    EXPECT_EQ(FindParticleSystemByName("leavesParticle"), At<Orvane::ParticleSystem>(52));

    for (const char* name : {"tree", "water", "cloud", "vine", "mushroom"})
        EXPECT_NE(FindObjectByName<BaseObject>(name), nullptr) << name;
    // Tree, water, cloud, vine and mushroom share one class, so the class cannot tell them apart.
    // The kind does, and it is checked here for the water and the cloud.
    EXPECT_EQ(FindObjectByName<BaseObject>("water")->GetKind(), SeasonObjectKind::Water);
    EXPECT_EQ(FindObjectByName<BaseObject>("cloud")->GetKind(), SeasonObjectKind::Cloud);
}

} // namespace Level7ContentTest
