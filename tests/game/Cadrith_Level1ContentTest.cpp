// The content of "level1" (level 6) built through the game's own factory:
// what "layer1" holds, in which order, class and slot; every tile map with
// its files, size, place and collision rectangle; the seven sounds; the
// physical objects; the prompt the builder mounts on the character, also
// after a restart; and the names the game's classes look up.

#include "ContentTestSupport.h"

#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMap.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "framework/Orvane_ZelNet.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "sound/game/Orvane_Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Level1ContentTest {

using LevelContent::SceneryRows;
using LevelContent::TileMapRow;

constexpr std::uint32_t Level1 = 6;
// The character and the prompt stand out of line with the table: the character is the 34th object
// of the layer, yet its slot lies between those of two sounds. Slots therefore cannot be worked
// out from the order.
constexpr std::int32_t CharacterSlot = 241;
constexpr std::int32_t EButtonSlot = 245;

// The tile the written rendering files put into cell (0, 0): a map that
// shows it read the files of its own folder.
constexpr Orvane::TileBankEntry WrittenTile(5, 2);

using CadrithTest::ClientZelNet;
using Expected = CadrithTest::ExpectedObject;
using CadrithTest::HasGravity;
using CadrithTest::ClassName::Sprite;
using CadrithTest::ClassName::TileMap;
using CadrithTest::ClassName::Sound;
using CadrithTest::ClassName::Season;
using CadrithTest::ClassName::Basic;

// clang-format off
const std::vector<Expected> layer1 = {
    {"tileMap0", TileMap, 229}, {"ground", TileMap, 230},
    {"tree", Season, 231}, {"mushroom", Season, 232}, {"vine", Season, 233},
    {"vine", Season, 234}, {"tree", Season, 235}, {"vine", Season, 236},
    {"slice_click", Sound, 237}, {"slice_release", Sound, 238}, {"jump", Sound, 239},
    {"winter", Sound, 240}, {"summer", Sound, 242}, {"spring", Sound, 243}, {"fall", Sound, 244},
    {"background1", Sprite, 246}, {"floatBar", Basic, 247},
    {"colli1", Basic, 248}, {"colli2", Basic, 249}, {"colli4", Basic, 250},
    {"colli8", Basic, 251}, {"colli16", Basic, 252},
    {"colli1", Basic, 253}, {"colli2", Basic, 254}, {"colli4", Basic, 255},
    {"colli8", Basic, 256}, {"colli16", Basic, 257},
    {"end", Sprite, 258}, {"start", Sprite, 259}, {"selectionBox", "SelectionBox", 260},
    {"camera_pan", "SignClass", 261}, {"camera_pan", "FadeClass", 262},
    {"box", "BoxClass", 263}, {"character", "CharacterClass", CharacterSlot}, {"box", "BoxClass", 264},
    {"leaves", Basic, 265},
    {"upperRightFrame", Sprite, 266}, {"lowerLeftFrame", Sprite, 267},
    {"lowerRightFrame", Sprite, 268}, {"upperLeftFrame", Sprite, 269},
    {"mouse", "MouseSprite", 270},
    {"summerIcon", Sprite, 271}, {"fallIcon", Sprite, 272}, {"winterIcon", Sprite, 273},
    {"springIcon", Sprite, 274}, {"eButton", Sprite, EButtonSlot},
    {"arrowdown", Sprite, 275}, {"arrowleft", Sprite, 276}, {"arrowright", Sprite, 277},
    {"arrowup", Sprite, 278},
};
// clang-format on

class Level1ContentTest : public CadrithTest::GameFixture {
protected:
    // The order matters. The game goes first, while the factory is still held by levels; then the
    // network creator, which is shared by all tests, is put back so that a client test does not
    // turn the next one into a client. The slots are plain pointers to level objects, so they are
    // cleared last and no later test finds old ones.
    ~Level1ContentTest() override {
        game.Reset();
        Orvane::ZelNet::SetCreator(nullptr);
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }

    // The game on its own factory with level1 built and its first update
    // run: the layers have taken their objects in.
    void StartLevel1() {
        // The tile map files have to be on disk before the game starts building the level, because
        // the maps read them then.
        for (const TileMapRow& row : SceneryRows(Level1).tileMaps)
            CadrithTest::WriteTileMapFiles(row, WrittenTile);
        levels = new MyLevelFactory();
        game = new MyGame(levels.Get(), MakeStartupSettings(), Level1, &MakeRecordingRenderer);
        // Time comes from the frame counter and not from the wall clock, so each frame advances
        // the game by the same step on a slow or a fast machine.
        game->SetFrameClock(
            [this] { return static_cast<double>(frameCount) * CadrithTest::FrameMilliseconds; });
        Frames(3);
        // The index is signed and the constant is not, hence the cast. A failed ASSERT leaves only
        // this helper; the test that called it goes on.
        ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(Level1));
    }

    // Lists one layer's objects in the order the layer gives them: layer 0 is the HUD, 1 the world
    // and 2 the camera. The pointers are borrowed and end with the level.
    std::vector<Orvane::GameObject*> Objects(std::uint32_t layer) const {
        Core::Vector<Orvane::GameObject*> objects;
        CurrentLevel()->GetLayer(layer)->GetGameObjects(objects);
        return {objects.begin(), objects.end()};
    }
    // Id 0 means that the object has no body, so the engine is not asked and the caller gets null.
    Physics2D::RigidBody* RigidBody(const Orvane::GameObject* object) const {
        const std::uint32_t id = object->GetPhysicsId();
        return id == 0 ? nullptr : game->GetPhysicsEngine()->GetRigidBody(id);
    }

    // Held here because a test reads layer1 from it, and so that it outlives the game, which the
    // destructor releases first.
    Core::Ref<MyLevelFactory> levels;
};

// Compares the layer with the table row by row, so inserting, dropping or moving an object in the
// level means changing the table at the same place.
TEST_F(Level1ContentTest, Layer1HoldsTheTableInOrderClassAndSlotAndLayer2OnlyTheCamera) {
    StartLevel1();
    const std::vector<Orvane::GameObject*> objects = Objects(1);
    // The particle system comes last, after every row of the table.
    const std::size_t particles = SceneryRows(Level1).particleSystems.size();
    // At least, not exactly: the trees may have added copies after the rows. The assertion also
    // keeps objects[i] in range for the loop.
    ASSERT_GE(objects.size(), layer1.size() + particles);
    for (std::size_t i = 0; i < layer1.size(); ++i) {
        const Expected& row = layer1[i];
        // Counts from one, so "#34" in a failure is the character.
        SCOPED_TRACE(testing::Message() << "#" << i + 1);
        EXPECT_EQ(objects[i]->GetName(), Core::String(row.name));
        EXPECT_STREQ(objects[i]->GetClassName(), row.className);
        // Compares pointers, not names: several rows share a name, such as the two "box" rows, and
        // only the address tells which one sits in the slot.
        EXPECT_EQ(levelObjectPointers[row.slot], objects[i]) << row.name << " in slot " << row.slot;
    }
    // Anything after the table and the particle systems is a tree's copy of
    // a template, made when the trees started.
    for (std::size_t i = layer1.size() + particles; i < objects.size(); ++i) {
        // Copied into a std::string so that == compares the text and not two addresses.
        const std::string name = objects[i]->GetName().c_str();
        EXPECT_TRUE(name == "leavesParticle" || name == "leaves") << name;
    }
    CadrithTest::ExpectOnlyTheCamera(Objects(2));
}

TEST_F(Level1ContentTest, EveryTileMapReadsItsOwnFolderAndCoversItsWholeExtent) {
    StartLevel1();
    struct Map {
        std::int32_t slot;
        std::uint32_t columns, rows;
        Math::Point2D position;
        float z;
        Collision2D::ZelRect rectangle;
    };
    // Tiles are 32 units wide and high, and the rectangle gives the height first and the width
    // third. Slot 229 has 53 columns and 70 rows, so it reads 70 * 32 = 2240, then 53 * 32 = 1696.
    // A changed map size therefore needs both the counts and the rectangle changed.
    const Map maps[] = {
        {229, 53, 70, {897, -288}, -1.0f, {2240, 0, 1696, 0}},
        {230, 100, 100, {0, 0}, 0.0f, {3200, 0, 3200, 0}},
        {231, 10, 10, {2560, 384}, 0.0f, {320, 0, 320, 0}},
        {232, 2, 2, {1199, 1664}, 0.0f, {64, 0, 64, 0}},
        {233, 1, 13, {1710, 1472}, 0.0f, {416, 0, 32, 0}},
        {234, 1, 8, {1335, 321}, 0.0f, {256, 0, 32, 0}},
        {235, 10, 10, {480, 224}, 0.0f, {320, 0, 320, 0}},
        {236, 1, 19, {2262, 417}, 0.1f, {608, 0, 32, 0}},
    };
    const std::uint8_t layerId = levels->layer1->GetCollisionId();
    for (const Map& expected : maps) {
        SCOPED_TRACE(testing::Message() << "slot " << expected.slot);
        // A slot holding another class gives null here, and the assertion then ends the test
        // before the pointer is used.
        auto* map = dynamic_cast<Orvane::TileMap*>(levelObjectPointers[expected.slot]);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetColumnsCount(), expected.columns);
        EXPECT_EQ(map->GetRowsCount(), expected.rows);
        EXPECT_EQ(map->GetPosition(), expected.position);
        EXPECT_EQ(map->GetZOrder(), expected.z);
        EXPECT_EQ(map->GetOpacity(), 1.0f);
        EXPECT_EQ(map->GetTile(0, 0), WrittenTile);
        const Collision2D::TileMap* collision = map->GetTileMapCollisionObject();
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(collision->GetBoundingRectangle(), expected.rectangle);
        // The written tile has to count in the collision map as well as in the picture.
        EXPECT_TRUE(collision->GetCellUsed(0, 0));
        // The collision id carries the layer's index inside it; it is unpacked to show that the
        // map was registered in layer1.
        EXPECT_EQ(Collision2D::RouteCollisionObjectId(map->GetCollisionId()).layerIndex, layerId);
    }
    // The season objects know their kind once started.
    EXPECT_EQ(dynamic_cast<BaseObject*>(levelObjectPointers[231])->GetKind(),
              SeasonObjectKind::Tree);
    // One slot is checked for each kind: 231 for the tree, 232 for the mushroom and 236 for the
    // vine.
    EXPECT_EQ(dynamic_cast<BaseObject*>(levelObjectPointers[232])->GetKind(),
              SeasonObjectKind::Mushroom);
    EXPECT_EQ(dynamic_cast<BaseObject*>(levelObjectPointers[236])->GetKind(),
              SeasonObjectKind::Vine);
}

TEST_F(Level1ContentTest, TheSevenSoundsWaitSilentAtTheListenerWithJumpAtItsLowerVolume) {
    StartLevel1();
    // Only jump differs, at 0.78; the remaining settings are the same for all seven and are
    // checked in the loop without a column of their own.
    const std::pair<const char*, float> sounds[] = {
        {"slice_click", 1.0f}, {"slice_release", 1.0f}, {"jump", 0.78f}, {"winter", 1.0f},
        {"summer", 1.0f},      {"spring", 1.0f},        {"fall", 1.0f},
    };
    for (const auto& [name, volume] : sounds) {
        SCOPED_TRACE(name);
        Orvane::Sound* sound = FindSoundByName(name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetVolume(), volume);
        EXPECT_EQ(sound->GetPitch(), 1.0f);
        EXPECT_EQ(sound->GetMode(), Orvane::Sound::AtListener);
        EXPECT_EQ(sound->GetIntensity(), 10.0f);
        EXPECT_FALSE(sound->GetLooping());
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(sound->GetPosition(), Math::Point2D(0.0f, 80.0f));
    }
    // Sounds this level does not have: the look-up has to answer null for them.
    EXPECT_EQ(FindSoundByName("slice_remove"), nullptr);
    EXPECT_EQ(FindSoundByName("rain"), nullptr);
}

// The expected list is built in layer order: the float bar, two sets of five colli sprites, then
// box, character, box, which makes 1 + 10 + 3 = 14.
TEST_F(Level1ContentTest, FourteenBodiesOfWhichOnlyTheTwoBoxesFall) {
    StartLevel1();
    struct Physical {
        std::string name;
        float mass;
        bool gravity;
        float thickness;
        bool updateOnIdle;
        float z;
    };
    std::vector<Physical> expected = {{"floatBar", 1, false, 8, true, 0}};
    for (int set = 0; set < 2; ++set) {
        // In each set colli1 is the thin one at 4; the other four have 8.
        for (const char* name : {"colli1", "colli2", "colli4", "colli8", "colli16"})
            expected.push_back(
                {name, 1, false, std::string(name) == "colli1" ? 4.0f : 8.0f, true, 0});
    }
    // The boxes differ from the other bodies in three ways: a mass of 15 in place of 1, a gravity
    // force, and no update while idle. The character shares only their z of 0.3.
    expected.push_back({"box", 15, true, 8, false, 0.3f});
    expected.push_back({"character", 1, false, 8, true, 0.3f});
    expected.push_back({"box", 15, true, 8, false, 0.3f});

    // Picks out the objects with a body and keeps their order, so the two lists can be compared by
    // index. Tile maps and plain sprites drop out here.
    std::vector<Orvane::GameObject*> physical;
    for (Orvane::GameObject* object : Objects(1)) {
        if (RigidBody(object) != nullptr)
            physical.push_back(object);
    }
    // Has to stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(physical.size(), expected.size());
    for (std::size_t i = 0; i < physical.size(); ++i) {
        Orvane::GameObject* object = physical[i];
        const Physical& want = expected[i];
        SCOPED_TRACE(testing::Message() << want.name << " #" << i);
        EXPECT_EQ(object->GetName(), Core::String(want.name.c_str()));
        Physics2D::MassProperties mass;
        // The call fills mass and reports whether it could, so its result is checked before the
        // values are read.
        ASSERT_TRUE(object->GetMassProperties(mass));
        EXPECT_EQ(mass.GetMass(), want.mass);
        EXPECT_EQ(mass.GetInertia(), 0.0f);
        EXPECT_EQ(HasGravity(RigidBody(object)), want.gravity);
        EXPECT_EQ(object->GetZOrder(), want.z);
        const Collision2D::DynamicObject* body = object->GetDynamicObject();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetCollisionType(), 1);
        EXPECT_EQ(body->GetCollisionThickness(), want.thickness);
        EXPECT_EQ(body->GetUpdateOnIdle(), want.updateOnIdle);
        EXPECT_FALSE(body->GetCanCollid(5));
    }
}

TEST_F(Level1ContentTest, EButtonRidesWithTheCharacterAndARestartMountsTheNewPair) {
    StartLevel1();
    // The first pass checks the level as first built and ends by restarting it; the second runs
    // the same checks on the new pair.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(testing::Message() << "build " << build);
        // Fetched anew in each pass, because the restart puts new objects into the slots and the
        // pointers of the first pass are no longer good.
        auto* character = dynamic_cast<CharacterClass*>(levelObjectPointers[CharacterSlot]);
        Orvane::GameObject* prompt = levelObjectPointers[EButtonSlot];
        ASSERT_NE(character, nullptr);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->GetName(), Core::String("eButton"));
        EXPECT_EQ(prompt->GetMountSupport(), character);
        EXPECT_EQ(FindCharacterByName("character"), character);
        EXPECT_FALSE(prompt->GetVisible());

        // The prompt keeps the offset it was made at: 33 right, 34 up.
        const Math::Point2D from = character->GetPosition();
        EXPECT_EQ(prompt->GetPosition().x - from.x, 33.0f);
        EXPECT_EQ(prompt->GetPosition().y - from.y, 34.0f);
        // No frame runs between the move and the checks, so the prompt has to follow at once. With
        // from.x at 262 the character goes to 362 and the prompt to 262 + 133 = 395, still 33
        // ahead.
        character->SetPosition(Math::Point2D(from.x + 100.0f, from.y + 50.0f));
        EXPECT_EQ(prompt->GetPosition().x, from.x + 133.0f);
        EXPECT_EQ(prompt->GetPosition().y, from.y + 84.0f);

        if (build == 0) {
            // The restart is carried out by the frames that follow, so the slots are read again
            // only after them.
            game->RestartLevel();
            Frames(3);
            ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(Level1));
            // The new pair stands where the level makes it, not where the
            // old pair was moved to.
            // (The first updates may have let the character settle a little.)
            const Math::Point2D start = levelObjectPointers[CharacterSlot]->GetPosition();
            EXPECT_EQ(start.x, 262.0f);
            // Only the height gets a tolerance, as settling moves the character up or down; x has
            // to be exact, and the prompt's 295 is 262 + 33.
            EXPECT_NEAR(start.y, 1121.0f, 1.0f);
            EXPECT_EQ(levelObjectPointers[EButtonSlot]->GetPosition().x, 295.0f);
        }
    }
}

TEST_F(Level1ContentTest, EveryNameTheGameLooksUpExistsWithTheClassItAsksFor) {
    StartLevel1();
    // A plain look-up of "camera_pan" finds the sign, the fade look-up the
    // picture, which starts invisible and still.
    Orvane::Sprite* sign = FindSpriteByName("camera_pan");
    // Two objects bear this name. The plain look-up gives the sign in slot 261, while the typed
    // one passes over it and finds the FadeClass in slot 262.
    FadeClass* picture = FindFadeByName("camera_pan");
    EXPECT_EQ(sign, levelObjectPointers[261]);
    EXPECT_NE(dynamic_cast<SignClass*>(sign), nullptr);
    EXPECT_EQ(picture, levelObjectPointers[262]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetOpacity(), 0.0f);
    EXPECT_FALSE(picture->GetDrawable()->IsPlaying());

    for (const char* name : {"floatBar", "colli1", "leaves"}) {
        BasicSpriteClass* found = FindBasicSpriteByName(name);
        ASSERT_NE(found, nullptr) << name;
        // Both sides are yes/no values: the float bar has to lie at zero or above, while colli1
        // and leaves have to lie below zero.
        EXPECT_EQ(found->GetPosition().y < 0.0f, std::string(name) != "floatBar") << name;
    }
    // The name occurs in slots 248 and 253, and the look-up has to return the earlier one. The
    // same goes for "box" in slots 263 and 264, so swapping such rows would change which object
    // the game finds.
    EXPECT_EQ(FindBasicSpriteByName("colli1"), levelObjectPointers[248]);
    EXPECT_EQ(FindObjectByName<BoxClass>("box"), levelObjectPointers[263]);
    EXPECT_EQ(FindObjectByName<SelectionBox>("selectionBox"), levelObjectPointers[260]);
    EXPECT_EQ(FindMouseSpriteByName("mouse"), levelObjectPointers[270]);
    for (const char* name :
         {"start", "end", "eButton", "upperLeftFrame", "upperRightFrame", "lowerLeftFrame",
          "lowerRightFrame", "springIcon", "summerIcon", "fallIcon", "winterIcon", "arrowleft",
          "arrowright", "arrowup", "arrowdown"}) {
        EXPECT_NE(FindSpriteByName(name), nullptr) << name;
    }
    // The character begins on the start marker.
    EXPECT_EQ(FindSpriteByName("start")->GetPosition(), Math::Point2D(262.0f, 1121.0f));
}

// A negative scale mirrors the image, so one picture serves for all four corners and one for all
// four arrows.
TEST_F(Level1ContentTest, TheFramesAndArrowsAreOneImageTurnedByScaleRotationAndCentre) {
    StartLevel1();
    struct Turned {
        const char* name;
        Math::Point2D scale;
        float rotation;
        Math::Point2D centre;
    };
    // The centre of a frame changes sign with its scale: (-16, 16) at scale (1, 1) becomes (16,
    // 16) at (-1, 1) and (16, -16) at (-1, -1). The vertical arrows are turned by 90 degrees
    // either way, and the upward one is also mirrored.
    const Turned turned[] = {
        {"upperLeftFrame", {1, 1}, 0, {-16, 16}},   {"upperRightFrame", {-1, 1}, 0, {16, 16}},
        {"lowerLeftFrame", {1, -1}, 0, {-16, -16}}, {"lowerRightFrame", {-1, -1}, 0, {16, -16}},
        {"arrowleft", {1, 1}, 0, {0, 0}},           {"arrowright", {-1, 1}, 0, {0, 0}},
        {"arrowup", {1, -1}, -90, {0, 0}},          {"arrowdown", {1, 1}, 90, {0, 0}},
    };
    for (const Turned& t : turned) {
        SCOPED_TRACE(t.name);
        Orvane::Sprite* sprite = FindSpriteByName(t.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetScaleX(), t.scale.x);
        EXPECT_EQ(sprite->GetScaleY(), t.scale.y);
        EXPECT_EQ(sprite->GetRotationAngle(), t.rotation);
        EXPECT_EQ(sprite->GetCenter(), t.centre);
    }
}

TEST_F(Level1ContentTest, TheHudLayerHoldsThePauseMenusSixteenObjectsMarkedForTheScreen) {
    StartLevel1();
    const std::vector<Orvane::GameObject*> hud = Objects(0);
    // An empty HUD layer means a build without these rows, so the test is skipped and not failed.
    if (hud.empty())
        GTEST_SKIP() << "this build has no pause-menu rows";
    const std::pair<const char*, const char*> expected[] = {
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
    // Equal sizes are needed before the loop, which reads both lists with the same index.
    ASSERT_EQ(hud.size(), std::size(expected));
    EXPECT_EQ(CurrentLevel()->GetLayer(0)->GetName(), Core::String("level1_HUD"));
    for (std::size_t i = 0; i < hud.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "#" << i + 1);
        EXPECT_EQ(hud[i]->GetName(), Core::String(expected[i].first));
        EXPECT_STREQ(hud[i]->GetClassName(), expected[i].second);
        auto* sprite = dynamic_cast<Orvane::Sprite*>(hud[i]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->IsHUDObject());
        EXPECT_EQ(RigidBody(sprite), nullptr);
        // Each HUD object has a slot of its own, outside level 6's world
        // slots.
        bool slotted = false;
        // The table gives no slot for HUD objects, so the whole array is searched for the pointer.
        // The search goes on after a match, so a second slot holding the same object is checked
        // too.
        for (std::int32_t slot = 0; slot < LevelObjectSlotCount; ++slot) {
            if (levelObjectPointers[slot] == hud[i]) {
                slotted = true;
                // The world rows fill slots 229 to 278, and the whole range up to 300 is closed to
                // the HUD. An object put into slot 241, for instance, would take the character's
                // place.
                EXPECT_TRUE(slot < 229 || slot > 300) << slot;
            }
        }
        EXPECT_TRUE(slotted);
    }
    // No world object is marked for the screen.
    for (const Orvane::GameObject* object : Objects(1)) {
        // Objects that are not sprites give null and are passed over, as the mark is read from the
        // sprite class.
        if (auto* sprite = dynamic_cast<const Orvane::Sprite*>(object)) {
            EXPECT_FALSE(sprite->IsHUDObject()) << object->GetName().c_str();
        }
    }
}

TEST_F(Level1ContentTest, ANetworkClientMakesEveryObjectButNoSpriteBodies) {
    // Has to come before StartLevel1, which makes the game, so that the game starts on the
    // client's network engine. The destructor puts the creator back.
    Orvane::ZelNet::SetCreator(&ClientZelNet::Create);
    StartLevel1();
    ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
    for (const Expected& row : layer1) {
        SCOPED_TRACE(testing::Message() << row.name << " in slot " << row.slot);
        Orvane::GameObject* object = levelObjectPointers[row.slot];
        ASSERT_NE(object, nullptr);
        // Holds for every row, including the fourteen objects that have a body in a game without a
        // network.
        EXPECT_EQ(RigidBody(object), nullptr);
        // The two kinds keep different things on a client: a tile map still has its collision
        // object, while a sprite has no dynamic object but still has a collision actor index of 0
        // or more.
        if (auto* map = dynamic_cast<Orvane::TileMap*>(object)) {
            EXPECT_NE(map->GetTileMapCollisionObject(), nullptr);
        } else if (auto* sprite = dynamic_cast<Orvane::Sprite*>(object)) {
            EXPECT_EQ(sprite->GetDynamicObject(), nullptr);
            EXPECT_GE(sprite->GetCollisionActorIndex(), 0);
        }
    }
    // Mounting does not depend on bodies, so the prompt has to hang on the character here too.
    EXPECT_EQ(levelObjectPointers[EButtonSlot]->GetMountSupport(),
              levelObjectPointers[CharacterSlot]);
}

} // namespace Level1ContentTest
