// The content of "level3" (level 8) and of the closing level "end" (level
// 9), built through the game's own level factory: what each layer holds, in
// which order, class and slot; the maps with their collision maps; the
// sounds; the player and the floating bar; the end figure and the end
// sequence back to the splash screen on the fixture's clock.

#include "ContentTestSupport.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMap.h"
#include "engine/Engine_Sprite.h"
#include "framework/Orvane_LocalZelNet.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_TileMap.h"
#include "framework/Orvane_ZelPlayer.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_End_Game.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "sound/game/Orvane_Sound.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Level3AndEndContentTest {

// How an object stood right after its level was built, before the level
// and the object started (starting moves, shows and fades some of them).
struct Made {
    Math::Point2D position;
    float opacity = 1.0f;
    // Stays 0 for an object that is no sprite, so a 0 here does not by itself say that the object
    // has animations.
    std::uint32_t animation = 0;
    bool visible = true;

    // Reads the object's state through its getters and keeps copies, so later movement or fading
    // does not change the record. The second argument is unnamed because nothing in the record
    // depends on it.
    static Made Of(Orvane::GameObject& object, std::int32_t) {
        // The initializer leaves out animation, which keeps its default of 0. C++ wants the named
        // members in the order they are declared, so a new field must take its place in both
        // lists.
        Made state{.position = object.GetPosition(),
                   .opacity = object.GetOpacity(),
                   .visible = object.GetVisible()};
        // Tile maps, sounds and particle systems go through here too. The cast gives null for
        // them, and the animation index is read from sprites alone.
        if (auto* sprite = dynamic_cast<Orvane::Sprite*>(&object))
            state.animation = sprite->GetCurrentAnimationIndex();
        return state;
    }
};

using CadrithTest::ForceCount;
using Table = CadrithTest::ObjectTable;
using CadrithTest::ClassName::Sprite;
using CadrithTest::ClassName::TileMap;
using CadrithTest::ClassName::Sound;
using CadrithTest::ClassName::Particles;
using CadrithTest::ClassName::Season;
using CadrithTest::ClassName::Basic;
using CadrithTest::ClassName::Character;
using CadrithTest::ClassName::Box;
using CadrithTest::ClassName::Fade;
using CadrithTest::ClassName::Mouse;
using CadrithTest::ClassName::Selection;

// clang-format off
const Table level8Layer1 = {
    {"cave", TileMap, 280},
    {"spikes", TileMap, 281}, {"spikes", TileMap, 282}, {"spikes", TileMap, 283},
    {"spikes", TileMap, 284}, {"spikes", TileMap, 285}, {"spikes", TileMap, 286},
    {"spikes", TileMap, 287}, {"spikes", TileMap, 288}, {"spikes", TileMap, 289},
    {"spikes", TileMap, 290}, {"spikes", TileMap, 291}, {"spikes", TileMap, 292},
    {"spikes", TileMap, 293}, {"spikes", TileMap, 294},
    {"cloud", Season, 295}, {"water", Season, 296}, {"ground", TileMap, 297},
    {"vine", Season, 298}, {"mushroom", Season, 299}, {"vine", Season, 300},
    {"vine", Season, 353}, {"vine", Season, 354}, {"vine", Season, 355},
    {"slice_click", Sound, 356}, {"slice_release", Sound, 357}, {"jump", Sound, 358},
    {"winter", Sound, 359}, {"summer", Sound, 360}, {"spring", Sound, 361},
    {"fall", Sound, 362}, {"rain", Sound, 363},
    {"background1", Sprite, 364},
    {"colli4", Basic, 365}, {"colli8", Basic, 366}, {"colli16", Basic, 367},
    {"colli1", Basic, 368}, {"colli2", Basic, 369}, {"colli4", Basic, 370},
    {"colli8", Basic, 371}, {"colli16", Basic, 372},
    {"end", Sprite, 373}, {"start", Sprite, 374},
    {"floatBar", Basic, 375}, {"colli1", Basic, 376}, {"colli2", Basic, 377},
    {"box", Box, 378}, {"box", Box, 379}, {"leaves", Basic, 380},
    {"character", Character, 381}, {"selectionBox", Selection, 382},
    {"lowerLeftFrame", Sprite, 383}, {"lowerRightFrame", Sprite, 384},
    {"upperLeftFrame", Sprite, 385}, {"upperRightFrame", Sprite, 386},
    {"mouse", Mouse, 387},
    {"winterIcon", Sprite, 388}, {"springIcon", Sprite, 389},
    {"summerIcon", Sprite, 390}, {"fallIcon", Sprite, 391},
    {"arrowup", Sprite, 392}, {"arrowdown", Sprite, 393},
    {"arrowleft", Sprite, 394}, {"arrowright", Sprite, 395},
    {"rain", Particles, 396},
};

// Compared with layer 0, the HUD layer of the closing level, while the table below is compared
// with layer 1.
const Table level9Hud = {{"fade", Fade, 397}};
// "character" is listed here as a plain Sprite, unlike the entry of the same name in level 8,
// which has the class Character. The slots go on from the fade's 397.
const Table level9Layer1 = {
    {"ground", TileMap, 398}, {"background", Sprite, 399},
    {"thanks", Sprite, 400}, {"character", Sprite, 401},
};
// clang-format on

class Level3AndEndContentTest : public CadrithTest::ContentFixture<Made> {};

// --- Level 8

TEST_F(Level3AndEndContentTest, Level8sLayer1HoldsItsTableInOrderClassAndSlot) {
    // StartLevel leaves the level already updated once, so whatever the objects do when they start
    // has happened before the first check. Values from before that have to come from MadeAs.
    StartLevel(LevelIndex::Level3);
    ExpectLayer(1, level8Layer1);
    ExpectOnlyTheCameraInLayer2();
}

// One map of level 8 as its table gives it: the collision rectangle
// (top, left, right, bottom) is written out, not computed.
struct MapCase {
    // Index into levelObjectPointers. The same number must stand in the level's scenery row, and
    // the test compares both.
    std::int32_t slot;
    const char* folder;
    std::uint32_t columns;
    std::uint32_t rows;
    Math::Point2D position;
    float z;
    // Follows from 32 units to a tile: top is rows times 32 and right is columns times 32. The
    // cave has 49 rows and 97 columns, which gives 1568 and 3104. Left and bottom are 0 whatever
    // the map's position, so the rectangle is relative to the map.
    Collision2D::ZelRect rectangle;
    // Affects the map but not its collision rectangle. "spikes667" has 3 rows and a scale of 0.9,
    // yet its rectangle keeps the full 96 and not 86.4.
    float scaleY = 1.0f;
    float opacity = 1.0f;
};

// clang-format off
const MapCase level8Maps[] = {
    {280, "cave922", 97, 49, {0, 0}, -1.0f, {1568, 0, 3104, 0}},
    {281, "spikes616", 10, 3, {640, 580}, 0.0f, {96, 0, 320, 0}},
    {282, "spikes624", 7, 4, {896, 64}, 0.0f, {128, 0, 224, 0}},
    {283, "spikes629", 7, 4, {638, -247}, 0.0f, {128, 0, 224, 0}},
    {284, "spikes633", 3, 10, {416, 1248}, 0.0f, {320, 0, 96, 0}},
    {285, "spikes636", 3, 18, {417, 577}, 0.0f, {576, 0, 96, 0}},
    {286, "spikes637", 3, 29, {0, 640}, 0.0f, {928, 0, 96, 0}},
    {287, "spikes642", 5, 2, {0, 608}, 0.0f, {64, 0, 160, 0}},
    {288, "spikes644", 2, 15, {128, 160}, 0.0f, {480, 0, 64, 0}},
    {289, "spikes667", 3, 3, {2720, 645}, 0.0f, {96, 0, 96, 0}, 0.9f},
    {290, "spikes671", 8, 1, {160, 160}, 0.0f, {32, 0, 256, 0}},
    {291, "spikes1216", 10, 3, {1053, 577}, 0.0f, {96, 0, 320, 0}},
    {292, "spikes1218", 10, 3, {1760, 620}, 0.0f, {96, 0, 320, 0}},
    {293, "spikes1237", 1, 2, {2688, 291}, 0.0f, {64, 0, 32, 0}, 0.9f},
    {294, "spikes1285", 3, 3, {640, 577}, 0.0f, {96, 0, 96, 0}},
    {295, "cloud452", 10, 2, {2016, 1824}, 0.1f, {64, 0, 320, 0}},
    {296, "water614", 97, 53, {0, 0}, 0.41f, {1696, 0, 3104, 0}, 1.0f, 0.5f},
    {297, "ground472", 150, 150, {0, 0}, 0.5f, {4800, 0, 4800, 0}},
    {298, "vine844", 1, 30, {336, 288}, 0.51f, {960, 0, 32, 0}},
    {299, "mushroom845", 2, 2, {2977, 705}, 0.51f, {64, 0, 64, 0}},
    {300, "vine475", 1, 30, {128, 736}, 0.51f, {960, 0, 32, 0}},
    {353, "vine478", 1, 10, {2289, 416}, 0.51f, {320, 0, 32, 0}},
    {354, "vine620", 1, 20, {1453, 427}, 0.51f, {640, 0, 32, 0}},
    {355, "vine843", 1, 10, {2835, 994}, 0.51f, {320, 0, 32, 0}},
};
// clang-format on

TEST_F(Level3AndEndContentTest, Level8sMapsStandWithTheirSizesDepthsAndUnscaledCollisionMaps) {
    StartLevel(LevelIndex::Level3);
    const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(LevelIndex::Level3);
    // The loop below reads both tables with one index, so they must be equally long. A missing row
    // stops the test here instead of leading to a read past the end.
    ASSERT_EQ(scenery.tileMaps.size(), std::size(level8Maps));
    // The layer's own collision id is the value that each map's collision id has to lead back to
    // further down.
    const std::uint8_t layerId = levels->layer1->GetCollisionId();
    for (std::size_t i = 0; i < std::size(level8Maps); ++i) {
        const MapCase& c = level8Maps[i];
        SCOPED_TRACE(c.folder);
        EXPECT_STREQ(scenery.tileMaps[i].folder, c.folder);
        EXPECT_EQ(scenery.tileMaps[i].slot, c.slot);
        // The slot table holds plain game objects. The cast gives null both for an empty slot and
        // for an object of another class, so the one assertion after it covers both. The season
        // objects pass as well, since their class is a kind of tile map.
        auto* map = dynamic_cast<Orvane::TileMap*>(levelObjectPointers[c.slot]);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetColumnsCount(), c.columns);
        EXPECT_EQ(map->GetRowsCount(), c.rows);
        EXPECT_EQ(map->GetPosition(), c.position);
        EXPECT_EQ(map->GetZOrder(), c.z);
        EXPECT_EQ(map->GetScaleX(), 1.0f);
        EXPECT_EQ(map->GetScaleY(), c.scaleY);
        EXPECT_EQ(map->GetOpacity(), c.opacity);
        EXPECT_TRUE(map->GetVisible());

        const Collision2D::TileMap* collision = map->GetTileMapCollisionObject();
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(collision->GetBoundingRectangle(), c.rectangle);
        // A collision id packs several values together. Taking it apart shows that the id names a
        // tile map, that it belongs to layer 1 of this level and that its z part is 0.
        const Collision2D::CollisionObjectRoute route =
            Collision2D::RouteCollisionObjectId(map->GetCollisionId());
        EXPECT_EQ(route.kind, Collision2D::TileMapKind);
        EXPECT_EQ(route.layerIndex, layerId);
        EXPECT_EQ(route.zCollision, 0);
    }
}

TEST_F(Level3AndEndContentTest, Level8sSoundsAreTheSevenEffectsAtTheListenerAndThePositionalRain) {
    struct SoundCase {
        std::int32_t slot;
        const char* file;
        float volume;
    };
    // These seven differ in slot, file and volume alone. The loop checks everything else against
    // shared constants, so an effect with another mode or position would need its own field here.
    const SoundCase effects[] = {
        {356, "slice_click_0_2.wav", 1.0f}, {357, "slice_release_0_2.wav", 1.0f},
        {358, "jump_5.wav", 0.78f},         {359, "winter_3.wav", 1.0f},
        {360, "summer_3.wav", 1.0f},        {361, "spring_3.wav", 1.0f},
        {362, "fall_3.wav", 1.0f},
    };
    StartLevel(LevelIndex::Level3);
    // GetFileName is compared as a whole path, so the expected one is put together from the game's
    // directory with the same backslashes.
    const Core::String folder = game->GetDirectory() + "\\Resources\\Sounds\\";
    for (const SoundCase& c : effects) {
        SCOPED_TRACE(c.file);
        auto* sound = dynamic_cast<Orvane::Sound*>(levelObjectPointers[c.slot]);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetFileName(), folder + c.file);
        EXPECT_EQ(sound->GetMode(), 0);
        EXPECT_EQ(sound->GetIntensity(), 10.0f);
        EXPECT_FALSE(sound->GetLooping());
        EXPECT_EQ(sound->GetVolume(), c.volume);
        EXPECT_EQ(sound->GetPitch(), 1.0f);
        // All seven effects share this one place and the mode 0. The rain below has mode 1 and a
        // place of its own near the cloud at (2016, 1824).
        EXPECT_EQ(sound->GetPosition(), Math::Point2D(-4409.0f, 1680.0f));
        EXPECT_FALSE(sound->IsPlaying());
    }
    auto* rain = dynamic_cast<Orvane::Sound*>(levelObjectPointers[363]);
    ASSERT_NE(rain, nullptr);
    // A sound and a particle system are both called "rain". This lookup has to give the sound in
    // slot 363, and the one further down the particle system in slot 396.
    EXPECT_EQ(FindSoundByName("rain"), rain);
    EXPECT_EQ(rain->GetFileName(), folder + "rain_amb_0_1.wav");
    EXPECT_EQ(rain->GetMode(), 1);
    EXPECT_EQ(rain->GetIntensity(), 100.0f);
    EXPECT_TRUE(rain->GetLooping());
    EXPECT_EQ(rain->GetSplitFraction(), 0.0f);
    EXPECT_FALSE(rain->GetPreload());
    EXPECT_EQ(rain->GetVolume(), 0.98f);
    EXPECT_EQ(rain->GetPosition(), Math::Point2D(2161.0f, 1851.0f));
    // Silent until a cloud turns to fall.
    EXPECT_FALSE(rain->IsPlaying());
    // A name that the level does not hold gives null from the lookup. The level has "slice_click"
    // and "slice_release" but no third slice sound.
    EXPECT_EQ(FindSoundByName("slice_remove"), nullptr);
    // The cloud's other half, hidden like the sound is silent.
    Orvane::ParticleSystem* drops = FindParticleSystemByName("rain");
    // Asserted, not just expected, because the next two lines use the pointer.
    ASSERT_EQ(drops, levelObjectPointers[396]);
    EXPECT_FALSE(drops->GetVisible());
    EXPECT_EQ(drops->GetPosition(), Math::Point2D(2167.0f, 1855.0f));
}

TEST_F(Level3AndEndContentTest, Level8sPlayerStartsMirroredOnStartInFrontAndAlsoCollidesAtLevel5) {
    StartLevel(LevelIndex::Level3);
    auto* character = dynamic_cast<CharacterClass*>(levelObjectPointers[381]);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(FindCharacterByName("character"), character);
    EXPECT_TRUE(character->GetFlipHorizontal());
    EXPECT_FALSE(character->GetFlipVertical());
    // Puts the player in front of the water at 0.41 and the ground at 0.5, and level with the
    // vines and the mushroom, which also have 0.51.
    EXPECT_EQ(character->GetZOrder(), 0.51f);
    EXPECT_EQ(character->GetAnimationsCount(), 6u);
    EXPECT_EQ(character->GetCollisionActorIndex(), 38);
    EXPECT_EQ(MadeAs(character).position, Math::Point2D(1026.0f, 1730.0f));
    // The marker is compared with the place where the player was made, not with where the player
    // is now, because the level has already been updated and the player can have moved.
    EXPECT_EQ(FindSpriteByName("start")->GetPosition(), MadeAs(character).position);

    const Collision2D::DynamicObject* body = character->GetDynamicObject();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetCanCollid(0));
    // The flag for level 5 is what sets this body apart from the sprites of level 7, whose test
    // expects it to be off. Level 2 is checked as an example of a level that stays off.
    EXPECT_TRUE(body->GetCanCollid(5));
    EXPECT_FALSE(body->GetCanCollid(2));
    EXPECT_EQ(body->GetCollisionType(), 1);
    EXPECT_EQ(body->GetCollisionThickness(), 8.0f);
    EXPECT_TRUE(body->GetUpdateOnIdle());
    Physics2D::MassProperties mass;
    // The call fills the structure and reports whether there was anything to fill it with. Without
    // the assertion, a player with no physics would be judged by a default mass.
    ASSERT_TRUE(character->GetMassProperties(mass));
    EXPECT_EQ(mass.GetMass(), 1.0f);
}

TEST_F(Level3AndEndContentTest, Level8sLongFloatingBarAndItsMarkersAreFoundAsTheGameLooksThemUp) {
    StartLevel(LevelIndex::Level3);
    BasicSpriteClass* bar = FindBasicSpriteByName("floatBar");
    ASSERT_EQ(bar, levelObjectPointers[375]);
    EXPECT_EQ(bar->GetCollisionActorIndex(), 61);
    // Two bars could share a class and a name, so the animation's name is what tells that this one
    // is the long version.
    EXPECT_EQ(bar->GetDrawable()->GetCurrentAnimation()->GetName(), Core::String("float_long"));
    EXPECT_EQ(bar->GetDynamicObject()->GetCollisionThickness(), 4.0f);
    EXPECT_EQ(MadeAs(bar).position, Math::Point2D(2400.0f, 128.0f));
    // The water took the bar down to its own y when it started.
    EXPECT_EQ(bar->GetPosition().x, 2400.0f);
    // The water map of this level stands at (0, 0), so the bar's y goes from 128 to 0 while its x
    // keeps the 2400 it was made with.
    EXPECT_EQ(bar->GetPosition().y, 0.0f);

    // The first "colli1" is the ice template; both boxes fall.
    EXPECT_EQ(FindBasicSpriteByName("colli1"), levelObjectPointers[368]);
    // Slots 368 and 376 both hold a "colli1". Their different places show that the two slots have
    // not been swapped, which the name alone could not tell.
    EXPECT_EQ(MadeAs(levelObjectPointers[368]).position, Math::Point2D(154.0f, -228.0f));
    EXPECT_EQ(MadeAs(levelObjectPointers[376]).position, Math::Point2D(286.0f, -176.0f));
    EXPECT_EQ(FindBoxByName("box"), levelObjectPointers[378]);
    for (std::int32_t slot : {378, 379}) {
        Physics2D::MassProperties mass;
        ASSERT_TRUE(levelObjectPointers[slot]->GetMassProperties(mass));
        EXPECT_EQ(mass.GetMass(), 15.0f);
        // One force on each box is what makes it fall. The player's mass is 1 and the boxes' is
        // 15, so a swapped row would show in the mass as well.
        EXPECT_EQ(ForceCount(RigidBody(levelObjectPointers[slot])), 1);
    }
    EXPECT_EQ(FindSelectionBoxByName("selectionBox"), levelObjectPointers[382]);
    EXPECT_EQ(FindMouseSpriteByName("mouse"), levelObjectPointers[387]);
}

// --- Level 9

TEST_F(Level3AndEndContentTest, TheEndLevelHoldsTheFadeOnItsHudAndTheSceneInLayer1) {
    StartLevel(LevelIndex::End);
    ExpectLayer(0, level9Hud);
    ExpectLayer(1, level9Layer1);
    ExpectOnlyTheCameraInLayer2();

    auto* fade = dynamic_cast<FadeClass*>(levelObjectPointers[397]);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->IsHUDObject());
    // The scale is 800 by 600 and the depth 5, in front of the ground at 0 and the background at
    // -100.
    EXPECT_EQ(fade->GetScaleX(), 800.0f);
    EXPECT_EQ(fade->GetScaleY(), 600.0f);
    EXPECT_EQ(fade->GetZOrder(), 5.0f);
    EXPECT_EQ(fade->GetCollisionActorIndex(), 3);
    // Still true after the level's first update, so the fade has not finished by the time the test
    // looks.
    EXPECT_TRUE(fade->isFadingIn);

    auto* ground = dynamic_cast<Orvane::TileMap*>(levelObjectPointers[398]);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetColumnsCount(), 100u);
    EXPECT_EQ(ground->GetRowsCount(), 50u);
    EXPECT_EQ(ground->GetPosition(), Math::Point2D(-400.0f, -332.0f));
    EXPECT_EQ(ground->GetZOrder(), 0.0f);
    // 50 rows and 100 columns of 32 units give 1600 and 3200. The map stands at (-400, -332), and
    // the rectangle does not include that offset.
    EXPECT_EQ(ground->GetTileMapCollisionObject()->GetBoundingRectangle(),
              Collision2D::ZelRect(1600.0f, 0.0f, 3200.0f, 0.0f));
    EXPECT_STREQ(LevelContent::SceneryRows(LevelIndex::End).tileMaps[0].folder, "ground1248");

    Orvane::GameObject* background = levelObjectPointers[399];
    EXPECT_EQ(background->GetZOrder(), -100.0f);
    EXPECT_EQ(background->GetScaleX(), 3.0f);
    EXPECT_EQ(background->GetScaleY(), 3.0f);
    EXPECT_FALSE(static_cast<Orvane::Sprite*>(background)->IsHUDObject());

    Orvane::GameObject* thanks = levelObjectPointers[400];
    // Read from the record of the build, because the end sequence raises this opacity. The last
    // test of this level finds it at 1.
    EXPECT_EQ(MadeAs(thanks).opacity, 0.0f);
    EXPECT_EQ(MadeAs(thanks).position, Math::Point2D(0.0f, 150.0f));
    EXPECT_EQ(static_cast<Orvane::Sprite*>(thanks)->GetCollisionActorIndex(), 62);
}

TEST_F(Level3AndEndContentTest, TheEndFigureIsAPlainSpriteWalkingInWithTwoAnimationsAndNoGravity) {
    StartLevel(LevelIndex::End);
    auto* figure = dynamic_cast<Orvane::Sprite*>(levelObjectPointers[401]);
    ASSERT_NE(figure, nullptr);
    // The cast above would also accept a class derived from Sprite. Comparing the class name
    // settles that this is the plain class and not the player's.
    EXPECT_STREQ(figure->GetClassName(), "Orvane::Sprite");
    EXPECT_EQ(FindSpriteByName("character"), figure);
    ASSERT_EQ(figure->GetAnimationsCount(), 2u);
    EXPECT_EQ(figure->GetDrawable()->GetAnimation(0)->GetName(), Core::String("STAND"));
    EXPECT_EQ(figure->GetDrawable()->GetAnimation(1)->GetName(), Core::String("WALK"));
    EXPECT_EQ(figure->GetFramesCount(0), 2u);
    EXPECT_EQ(figure->GetFramesCount(1), 4u);
    // Index 1 is WALK, as the names checked above show, so the figure is already walking when it
    // is made. The end sequence later puts it back to 0, which is STAND.
    EXPECT_EQ(MadeAs(figure).animation, 1u);
    EXPECT_EQ(figure->GetDrawable()->GetCurrentAnimation()->GetName(), Core::String("WALK"));
    EXPECT_EQ(MadeAs(figure).position, Math::Point2D(-500.0f, -145.0f));
    EXPECT_EQ(figure->GetZOrder(), 0.51f);
    EXPECT_EQ(figure->GetCollisionActorIndex(), 63);
    EXPECT_FALSE(figure->GetFlipHorizontal());

    const Collision2D::DynamicObject* body = figure->GetDynamicObject();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCollisionType(), 1);
    EXPECT_EQ(body->GetCollisionThickness(), 8.0f);
    EXPECT_TRUE(body->GetUpdateOnIdle());
    EXPECT_TRUE(body->GetCanCollid(0));
    EXPECT_TRUE(body->GetCanCollid(5));
    Physics2D::MassProperties mass;
    ASSERT_TRUE(figure->GetMassProperties(mass));
    EXPECT_EQ(mass.GetMass(), 1.0f);
    EXPECT_EQ(mass.GetInertia(), 0.0f);
    EXPECT_EQ(ForceCount(RigidBody(figure)), 0);
    // No force: after a second of walking it has not sunk.
    const float y = figure->GetPosition().y;
    RunFor(1.0f);
    EXPECT_EQ(figure->GetPosition().y, y);
    EXPECT_GT(figure->GetPosition().x, MadeAs(figure).position.x);
}

TEST_F(Level3AndEndContentTest, TheEndSequenceAsksForTheSplashAfterNineAndAHalfSeconds) {
    StartLevel(LevelIndex::End);
    ASSERT_NE(dynamic_cast<End_Game*>(CurrentLevel()), nullptr);
    // Three frames have run since the build: the build, the zero step and
    // the first update.
    int frames = 1;
    // The limit of 11 seconds ends the loop if the switch never comes. The assertion after the
    // loop then tells that case from a real request.
    while (!game->IsLevelSwitchPending() && frames < CadrithTest::FramesFor(11.0f)) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(game->IsLevelSwitchPending());
    EXPECT_EQ(game->GetRequestedLevelIndex(), 0);
    // At 60 frames a second, 9.5 seconds are 570 frames. The tolerance of four frames accepts
    // roughly 566 to 574.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 9.5f, 4.0f / 60.0f);
    EXPECT_EQ(FindSpriteByName("character")->GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(FindSpriteByName("thanks")->GetOpacity(), 1.0f);
    // The request alone does not change the level. It takes one more frame until the splash level
    // is the current one, so the figure and the text had to be checked before this.
    Frame();
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Splash);
}

// --- On a network client

TEST_F(Level3AndEndContentTest, OnANetworkClientTheSpritesHaveNoBodiesAndTheMapsKeepTheirs) {
    // Has to come before StartLevel, because the game gets its network engine while it is being
    // set up. The two assertions below make sure that it really runs as a client.
    Orvane::ZelNet::SetCreator(&CadrithTest::MakeLocalClient);
    StartLevel(LevelIndex::Level3);
    ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
    ASSERT_FALSE(game->GetNetworkEngine()->IsServer());
    // Counts what the loop has seen. An empty list would pass every check inside the loop, so the
    // total is compared with the table at the end.
    std::size_t built = 0;
    for (const Orvane::GameObject* object : Built(1)) {
        ++built;
        // Maps are handled first and left with continue, since they keep their collision on a
        // client. The next cast then skips the sounds and the particle system, which leaves the
        // sprites for the two checks on bodies.
        if (const auto* map = dynamic_cast<const Orvane::TileMap*>(object)) {
            EXPECT_NE(map->GetTileMapCollisionObject(), nullptr);
            continue;
        }
        if (dynamic_cast<const Orvane::Sprite*>(object) == nullptr)
            continue;
        EXPECT_EQ(object->GetDynamicObject(), nullptr) << object->GetName().c_str();
        EXPECT_EQ(object->GetPhysicsId(), 0u) << object->GetName().c_str();
    }
    EXPECT_EQ(built, level8Layer1.size());
}

} // namespace Level3AndEndContentTest
