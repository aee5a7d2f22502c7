// The world content of level_Tutorial2, level_Tutorial3 and level_Tutorial4,
// built through the game's own level factory: what "layer1" holds, in which
// order, class and slot; the prompt each builder mounts on the player; the
// physical objects; the cave ambience; the names the game's classes look up.
// Then, from the rows alone, the make-up of every sprite of levels 0 to 5
// and the slots the six levels use.

#include "ContentTestSupport.h"

#include "engine/Engine_Sprite.h"
#include "framework/Orvane_LocalZelNet.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_ZelPlayer.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "sound/Sound_Source.h"
#include "sound/game/Orvane_Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TutorialContentTest {

// How an object stood right after its level was built, before the level
// and the object started (starting changes visibility and plays sounds).
struct Made {
    // The defaults of playing and looping also serve objects that are neither sprites nor sounds,
    // such as tile maps and particle systems.
    bool visible = true;
    bool playing = false;
    bool looping = false;
    float opacity = 1.0f;

    // Takes the snapshot that MadeAs returns in the tests below. The second argument is not used.
    // Visibility and opacity are read from each object; the play state depends on its class.
    static Made Of(Orvane::GameObject& object, std::int32_t) {
        Made state{.visible = object.GetVisible(), .opacity = object.GetOpacity()};
        if (auto* sprite = dynamic_cast<Orvane::Sprite*>(&object)) {
            // A sprite keeps its play state in its drawable, while a sound is asked directly.
            state.playing = sprite->GetDrawable()->IsPlaying();
            state.looping = sprite->GetDrawable()->GetLoop();
        } else if (auto* sound = dynamic_cast<Orvane::Sound*>(&object)) {
            state.playing = sound->IsPlaying();
            state.looping = sound->GetLooping();
        }
        return state;
    }
};

using CadrithTest::HasGravity;
using Table = CadrithTest::ObjectTable;
using CadrithTest::ClassName::Sprite;
using CadrithTest::ClassName::TileMap;
using CadrithTest::ClassName::Sound;
using CadrithTest::ClassName::Particles;
using CadrithTest::ClassName::Season;
using CadrithTest::ClassName::Basic;
using CadrithTest::ClassName::Character;
using CadrithTest::ClassName::Box;
using CadrithTest::ClassName::Sign;
using CadrithTest::ClassName::Fade;
using CadrithTest::ClassName::Mouse;
using CadrithTest::ClassName::MouseGui;
using CadrithTest::ClassName::Selection;
using CadrithTest::ClassName::Button;

// clang-format off
const Table tutorial2Layer1 = {
    {"ground", TileMap, 104}, {"spikes", TileMap, 100},
    {"vine", Season, 71}, {"vine", Season, 79},
    {"jump", Sound, 88}, {"background1", Sprite, 96},
    {"end", Sprite, 108}, {"start", Sprite, 99},
    {"pit", Sign, 75}, {"box", Sign, 85},
    {"sprite0", Sprite, 97}, {"box", Fade, 84},
    {"pit", Fade, 80}, {"character", Character, 107},
    {"box", Box, 87}, {"lowerLeftFrame", Sprite, 82},
    {"lowerRightFrame", Sprite, 68}, {"upperLeftFrame", Sprite, 109},
    {"upperRightFrame", Sprite, 112}, {"mouse", Mouse, 110},
    {"springIcon", Sprite, 81}, {"summerIcon", Sprite, 76},
    {"fallIcon", Sprite, 72}, {"winterIcon", Sprite, 86},
    {"eButton", Sprite, 73}, {"arrowdown", Sprite, 111},
    {"arrowleft", Sprite, 74}, {"arrowright", Sprite, 83},
    {"arrowup", Sprite, 106},
};

// As in the other tables, a row is name, class and slot, and the order of the rows is part of what
// is checked. Names may repeat: "tree" stands at 119 and 156, and a lookup by name has to give the
// first. These 38 rows and the 16 of the pause menu fill slots 113 to 166 without a gap, since 166
// - 113 + 1 = 54.
const Table tutorial3Layer1 = {
    {"ground", TileMap, 158}, {"tree", Season, 119},
    {"tree", Season, 156}, {"mushroom", Season, 124},
    {"slice_click", Sound, 128}, {"slice_release", Sound, 161},
    {"winter", Sound, 140}, {"summer", Sound, 153},
    {"spring", Sound, 115}, {"fall", Sound, 147},
    {"jump", Sound, 141}, {"background1", Sprite, 144},
    {"selectionBox", Selection, 136}, {"end", Sprite, 164},
    {"start", Sprite, 152}, {"high", Sign, 134},
    {"mushroom_tutorial", Sign, 133}, {"mushroom_tutorial", Fade, 149},
    {"season", Sign, 154}, {"character", Character, 148},
    {"leaves", Basic, 150}, {"lowerLeftFrame", Sprite, 118},
    {"lowerRightFrame", Sprite, 139}, {"upperLeftFrame", Sprite, 130},
    {"upperRightFrame", Sprite, 129}, {"mouse", Mouse, 137},
    {"fallIcon", Sprite, 113}, {"winterIcon", Sprite, 131},
    {"springIcon", Sprite, 120}, {"summerIcon", Sprite, 132},
    {"high", Fade, 166}, {"season", Fade, 127},
    {"eButton", Sprite, 151}, {"arrowdown", Sprite, 138},
    {"arrowleft", Sprite, 155}, {"arrowright", Sprite, 125},
    {"arrowup", Sprite, 116}, {"leavesParticle", Particles, 114},
};

// The pieces "colli1" to "colli16" come twice, first from slot 167 on and then from slot 225 on,
// so only the slot tells the two sets apart. With its pause menu this level fills slots 167 to
// 228: 46 rows and 16 make 62.
const Table tutorial4Layer1 = {
    {"ground", TileMap, 223}, {"cloud", Season, 206},
    {"water", Season, 186}, {"slice_click", Sound, 211},
    {"slice_release", Sound, 205}, {"cave", Sound, 198},
    {"jump", Sound, 220}, {"winter", Sound, 172},
    {"summer", Sound, 182}, {"spring", Sound, 168},
    {"fall", Sound, 185}, {"rain", Sound, 191},
    {"background1", Sprite, 209}, {"floatBar", Basic, 224},
    {"colli1", Basic, 167}, {"colli2", Basic, 176},
    {"colli4", Basic, 208}, {"colli8", Basic, 177},
    {"colli16", Basic, 213}, {"colli1", Basic, 225},
    {"colli2", Basic, 175}, {"colli4", Basic, 193},
    {"colli8", Basic, 174}, {"colli16", Basic, 194},
    {"end", Sprite, 202}, {"start", Sprite, 200},
    {"rain", Sign, 203}, {"rain", Fade, 215},
    {"selectionBox", Selection, 192}, {"character", Character, 188},
    {"box", Box, 207}, {"lowerLeftFrame", Sprite, 210},
    {"lowerRightFrame", Sprite, 221}, {"upperLeftFrame", Sprite, 199},
    {"upperRightFrame", Sprite, 181}, {"mouse", Mouse, 180},
    {"summerIcon", Sprite, 212}, {"fallIcon", Sprite, 226},
    {"winterIcon", Sprite, 178}, {"springIcon", Sprite, 219},
    {"eButton", Sprite, 217}, {"arrowup", Sprite, 183},
    {"arrowdown", Sprite, 228}, {"arrowleft", Sprite, 204},
    {"arrowright", Sprite, 216}, {"rain", Particles, 169},
};

// clang-format on

// The pause menu of each level, in creation order.
// clang-format off
const Table tutorial2Hud = {
    {"menu", Sprite, 105}, {"resume", Button, 93}, {"restartlevel", Button, 69},
    {"exittomain", Button, 103}, {"pauseoptions", Button, 101}, {"yes", Button, 78},
    {"no", Button, 70}, {"back", Button, 92}, {"mutebox", Button, 102},
    {"fullscrbox", Button, 77}, {"fullscreen", Sprite, 95}, {"mute", Sprite, 91},
    {"mutetick", Sprite, 94}, {"fullscrtick", Sprite, 98}, {"mouse_gui", MouseGui, 90},
    {"fade", Fade, 89},
};

// Same names, classes and order as the menu of Tutorial2; only the slots differ. A change to the
// pause menu therefore has to be made in all three tables.
const Table tutorial3Hud = {
    {"menu", Sprite, 126}, {"resume", Button, 145}, {"restartlevel", Button, 135},
    {"exittomain", Button, 159}, {"pauseoptions", Button, 121}, {"yes", Button, 122},
    {"no", Button, 146}, {"back", Button, 162}, {"mutebox", Button, 117},
    {"fullscrbox", Button, 165}, {"fullscreen", Sprite, 160}, {"mute", Sprite, 142},
    {"mutetick", Sprite, 157}, {"fullscrtick", Sprite, 143}, {"mouse_gui", MouseGui, 163},
    {"fade", Fade, 123},
};

const Table tutorial4Hud = {
    {"menu", Sprite, 218}, {"resume", Button, 195}, {"restartlevel", Button, 187},
    {"exittomain", Button, 197}, {"pauseoptions", Button, 222}, {"yes", Button, 201},
    {"no", Button, 171}, {"back", Button, 179}, {"mutebox", Button, 227},
    {"fullscrbox", Button, 184}, {"fullscreen", Sprite, 214}, {"mute", Sprite, 190},
    {"mutetick", Sprite, 196}, {"fullscrtick", Sprite, 173}, {"mouse_gui", MouseGui, 170},
    {"fade", Fade, 189},
};

// clang-format on

struct LevelCase {
    // What the tests expect of one tutorial level. The two slots index levelObjectPointers, which
    // the level factory fills.
    std::uint32_t level;
    // Compared with layer 0, while layer1 is compared with layer 1.
    const Table* hud;
    const Table* layer1;
    std::int32_t characterSlot;
    std::int32_t promptSlot;
    // Position of the sprite "start", which is also where the player's row places it.
    Math::Point2D start;
    // Position of the prompt minus position of the player, so it holds wherever the player stands.
    Math::Point2D promptOffset;
};

// Several tests loop over these rows, so a level added here also has to meet the checks on its
// prompt, its start and its objects on a network client.
const LevelCase levelCases[] = {
    {LevelIndex::Tutorial2, &tutorial2Hud, &tutorial2Layer1, 107, 73, {77, 161}, {40, 34}},
    {LevelIndex::Tutorial3, &tutorial3Hud, &tutorial3Layer1, 148, 151, {136, 769}, {31, 42}},
    {LevelIndex::Tutorial4, &tutorial4Hud, &tutorial4Layer1, 188, 217, {204, 417}, {27, 41}},
};

// Giving Made to the fixture is what lets MadeAs return the state of an object as it was built,
// even after the level has started and changed it.
class TutorialContentTest : public CadrithTest::ContentFixture<Made> {};

// --- What each level holds

TEST_F(TutorialContentTest, EachLayerHoldsItsTableInOrderClassAndSlot) {
    // All levels share one test body, so the trace names the level in any failure message.
    for (const LevelCase& level : levelCases) {
        SCOPED_TRACE(level.level);
        StartLevel(level.level);
        ExpectLayer(0, *level.hud);
        ExpectLayer(1, *level.layer1);
        ExpectOnlyTheCameraInLayer2();
        // Lets go of this level's game, so that the next pass starts its level without the old
        // one.
        game.Reset();
    }
}

TEST_F(TutorialContentTest, ThePlayerStartsOnStartAndCarriesTheKeyPromptAtItsOffset) {
    for (const LevelCase& level : levelCases) {
        SCOPED_TRACE(level.level);
        StartLevel(level.level);
        // The slot is looked up first and the class checked by the cast, so a wrong object in slot
        // 107, 148 or 188 gives null and stops the test at the assertion below.
        auto* character = dynamic_cast<CharacterClass*>(levelObjectPointers[level.characterSlot]);
        Orvane::GameObject* prompt = levelObjectPointers[level.promptSlot];
        ASSERT_NE(character, nullptr);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->GetName(), Core::String("eButton"));
        // The position is checked on "start" and not on the player, who may have moved since the
        // level started. That the player is made there is checked from the rows in the next test.
        EXPECT_EQ(FindSpriteByName("start")->GetPosition(), level.start);
        EXPECT_EQ(prompt->GetMountSupport(), character);

        // Wherever the player is now, the prompt keeps its offset, also
        // after a move.
        const Math::Point2D from = character->GetPosition();
        EXPECT_EQ(prompt->GetPosition().x - from.x, level.promptOffset.x);
        EXPECT_EQ(prompt->GetPosition().y - from.y, level.promptOffset.y);
        // The move shows that the mount is live and not just a position set once. In Tutorial2 the
        // prompt must end at 100 + 40 = 140 across and 50 + 34 = 84 down from where the player was
        // before.
        character->SetPosition(from.x + 100.0f, from.y + 50.0f);
        EXPECT_EQ(prompt->GetPosition().x, from.x + 100.0f + level.promptOffset.x);
        EXPECT_EQ(prompt->GetPosition().y, from.y + 50.0f + level.promptOffset.y);
        game.Reset();
    }
}

TEST_F(TutorialContentTest, ThePlayerIsMadeExactlyOnStart) {
    for (const LevelCase& level : levelCases) {
        SCOPED_TRACE(level.level);
        // Reads the generated rows and starts no level, so nothing can have moved the player yet.
        // The table stays a local of the pass because the two pointers below point into its rows.
        const LevelContent::SpriteTable table = LevelContent::SpriteRows(
            static_cast<int>(level.level), LevelContent::LayerGroup::World);
        const LevelContent::SpriteRow* player = nullptr;
        const LevelContent::SpriteRow* start = nullptr;
        // One pass finds both rows: the player by its class, "start" by its name. Either pointer
        // stays null when there is no such row, which the assertions after the loop catch.
        for (const LevelContent::SpriteRow& row : table.rows) {
            if (row.spriteClass == LevelContent::SpriteClass::Character)
                player = &row;
            if (std::string(row.name) == "start")
                start = &row;
        }
        ASSERT_NE(player, nullptr);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(player->slot, level.characterSlot);
        // Player against "start", then "start" against the expected point: together they fix the
        // player's own position. Exact comparison is fine here, as the values are taken from the
        // rows without arithmetic.
        EXPECT_EQ(player->position.x, start->position.x);
        EXPECT_EQ(player->position.y, start->position.y);
        EXPECT_EQ(start->position.x, level.start.x);
        EXPECT_EQ(start->position.y, level.start.y);
    }
}

// The physical objects of each level by name, with their mass; gravity only
// on the boxes.
struct Physical {
    // Both texts are plain pointers, so they are compared by content and not by address.
    const char* name;
    const char* className;
    float mass;
    bool gravity;
};

// Collects each object of layer 1 that has a rigid body and compares the list with the expected
// one, in layer order. An extra body, a missing one or a changed order all fail.
TEST_F(TutorialContentTest, OnlyTheListedObjectsAreRigidBodiesAndOnlyTheBoxesFall) {
    const std::vector<Physical> player = {{"character", Character, 1, false}};
    const std::vector<Physical> tutorial2 = {{"character", Character, 1, false},
                                             {"box", Box, 15, true}};
    // Built in the order of the layer table: "floatBar", the two sets of five pieces, the player,
    // the box. That makes 1 + 10 + 2 = 13 bodies.
    std::vector<Physical> tutorial4 = {{"floatBar", Basic, 1, false}};
    for (int set = 0; set < 2; ++set) {
        for (const char* name : {"colli1", "colli2", "colli4", "colli8", "colli16"})
            tutorial4.push_back({name, Basic, 1, false});
    }
    tutorial4.push_back({"character", Character, 1, false});
    tutorial4.push_back({"box", Box, 15, true});
    const std::pair<std::uint32_t, const std::vector<Physical>*> cases[] = {
        {LevelIndex::Tutorial2, &tutorial2},
        {LevelIndex::Tutorial3, &player},
        {LevelIndex::Tutorial4, &tutorial4},
    };
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        StartLevel(index);
        std::vector<Physical> found;
        for (const Orvane::GameObject* object : Objects(1)) {
            Physics2D::RigidBody* body = RigidBody(object);
            // Most scenery has no body and is passed over. It still matters to the test, because
            // an object that gained a body by mistake would lengthen the list.
            if (body == nullptr)
                continue;
            Physics2D::MassProperties mass;
            ASSERT_TRUE(object->GetMassProperties(mass));
            // Inertia is zero for every body, so it is checked here and has no field in Physical.
            EXPECT_EQ(mass.GetInertia(), 0.0f) << object->GetName().c_str();
            found.push_back({object->GetName().c_str(), object->GetClassName(), mass.GetMass(),
                             HasGravity(body)});
        }
        // Must stop the test when the sizes differ, since the loop below indexes both lists with
        // the same number.
        ASSERT_EQ(found.size(), expected->size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_STREQ(found[i].name, (*expected)[i].name);
            EXPECT_STREQ(found[i].className, (*expected)[i].className);
            EXPECT_EQ(found[i].mass, (*expected)[i].mass) << found[i].name;
            EXPECT_EQ(found[i].gravity, (*expected)[i].gravity) << found[i].name;
        }
        // Comes after the comparison because the found list holds only pointers to text, not
        // copies.
        game.Reset();
    }
}

TEST_F(TutorialContentTest, Tutorial2sBoxAlsoMeetsLevelTwoAndTutorial4sBoxIsThick) {
    StartLevel(LevelIndex::Tutorial2);
    // Slot 87 is the box itself; the sign and the pop-up of the same name are at 85 and 84.
    const Collision2D::DynamicObject* body = levelObjectPointers[87]->GetDynamicObject();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetCanCollid(0));
    // This further level is what sets the box apart from the one in Tutorial4. In the census at
    // the end of the file it is the single row with mass 15 and alsoCollidesWith 2.
    EXPECT_TRUE(body->GetCanCollid(2));
    EXPECT_EQ(body->GetCollisionThickness(), 4.0f);
    // The body belongs to the level just dropped, so the pointer is not used again until it has
    // been set from Tutorial4.
    game.Reset();

    StartLevel(LevelIndex::Tutorial4);
    body = levelObjectPointers[207]->GetDynamicObject();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetCanCollid(0));
    EXPECT_FALSE(body->GetCanCollid(2));
    EXPECT_EQ(body->GetCollisionThickness(), 8.0f);
    EXPECT_EQ(body->GetCollisionType(), 1);
    // "colli1" is the one thin piece of the floating set.
    EXPECT_EQ(levelObjectPointers[167]->GetDynamicObject()->GetCollisionThickness(), 4.0f);
    // The second piece of the first set, here for contrast with the thin "colli1" above.
    EXPECT_EQ(levelObjectPointers[176]->GetDynamicObject()->GetCollisionThickness(), 8.0f);
    EXPECT_TRUE(levelObjectPointers[224]->GetDynamicObject()->GetUpdateOnIdle());
}

TEST_F(TutorialContentTest, TheCaveAmbiencePlaysAtTwoTenthsOnceTutorial4IsBuilt) {
    StartLevel(LevelIndex::Tutorial4);
    auto* cave = dynamic_cast<Orvane::Sound*>(levelObjectPointers[198]);
    ASSERT_NE(cave, nullptr);
    // The lookup by name and the slot must lead to the same object.
    EXPECT_EQ(FindSoundByName("cave"), cave);
    // Playing when the build returns, looping, at 0.2 on its source too.
    EXPECT_TRUE(MadeAs(cave).playing);
    EXPECT_TRUE(MadeAs(cave).looping);
    // Exact equality works because 0.2f is the same float on both sides, passed on without
    // arithmetic.
    EXPECT_EQ(cave->GetVolume(), 0.2f);
    ASSERT_NE(cave->GetSource(), nullptr);
    EXPECT_EQ(cave->GetSource()->GetGain(), 0.2f);
    // No other sound of the level starts by itself; the rain ambience waits
    // for the rain season.
    for (const Orvane::GameObject* object : Built(1)) {
        // The snapshot is used and not the present state, so a sound that begins only once the
        // level has started does not count against this rule.
        if (dynamic_cast<const Orvane::Sound*>(object) != nullptr && object != cave) {
            EXPECT_FALSE(MadeAs(object).playing) << object->GetName().c_str();
        }
    }
}

// --- The state each object was made in

TEST_F(TutorialContentTest, OnlyThePromptStartsHiddenAndThePopUpsStartTransparent) {
    // Each level with the names of its FadeClass objects. The names alone don't decide the
    // opacity: in Tutorial2 the sign and the box called "box" must be opaque, and only the fade of
    // that name transparent.
    const std::pair<std::uint32_t, std::set<std::string>> cases[] = {
        {LevelIndex::Tutorial2, {"box", "pit"}},
        {LevelIndex::Tutorial3, {"high", "mushroom_tutorial", "season"}},
        {LevelIndex::Tutorial4, {"rain"}},
    };
    for (const auto& [index, popUps] : cases) {
        SCOPED_TRACE(index);
        StartLevel(index);
        std::set<std::string> fades;
        for (const Orvane::GameObject* object : Built(1)) {
            // Sounds, tile maps and particle systems are left out, as only sprites are checked for
            // visibility and opacity here.
            if (dynamic_cast<const Orvane::Sprite*>(object) == nullptr)
                continue;
            const std::string name = object->GetName().c_str();
            const bool popUp = dynamic_cast<const FadeClass*>(object) != nullptr;
            if (popUp)
                fades.insert(name);
            // Of all the sprites in the layer, just the prompt may be made hidden. Pop-ups are
            // made visible but with opacity 0, so raising the opacity is enough to show them.
            EXPECT_EQ(MadeAs(object).visible, name != "eButton") << name;
            EXPECT_EQ(MadeAs(object).opacity, popUp ? 0.0f : 1.0f) << name;
        }
        // Comparing the whole sets catches a pop-up that is missing as well as one that is not
        // listed.
        EXPECT_EQ(fades, popUps);
        game.Reset();
    }
}

TEST_F(TutorialContentTest, ThePopUpsAreCutRowByRowAndOnlySomePlay) {
    struct Case {
        std::uint32_t level;
        std::int32_t slot;
        // Frames actually used, which can be fewer than the cells of the sheet: "box" has 9 cells
        // and 7 frames, "pit" 6 cells and 5 frames.
        std::uint32_t frames;
        bool playing;
    };
    // Keep the cases of a level together. The loop builds a level only when the number changes, so
    // these six cases need three builds.
    const Case cases[] = {
        {LevelIndex::Tutorial2, 84, 7, true},   // "box" 3 x 3
        {LevelIndex::Tutorial2, 80, 5, true},   // "pit" 3 x 2
        {LevelIndex::Tutorial3, 166, 6, false}, // "high" 3 x 2
        {LevelIndex::Tutorial3, 127, 5, true},  // "season" 3 x 2
        {LevelIndex::Tutorial3, 149, 4, false}, // "mushroom_tutorial" 2 x 2
        {LevelIndex::Tutorial4, 215, 1, false}, // "rain"
    };
    // A number that is no level's, so that the first case always builds.
    std::uint32_t built = ~0u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        if (built != c.level) {
            game.Reset();
            StartLevel(c.level);
            built = c.level;
        }
        auto* popUp = dynamic_cast<FadeClass*>(levelObjectPointers[c.slot]);
        ASSERT_NE(popUp, nullptr);
        // The lookup must give this very pop-up although signs, boxes or sounds share its name.
        EXPECT_EQ(FindFadeByName(popUp->GetName()), popUp);
        // Animation 0 is the only one a sprite row has, as the census below checks.
        EXPECT_EQ(popUp->GetFramesCount(0), c.frames);
        EXPECT_EQ(MadeAs(popUp).playing, c.playing);
        // The loop flag is set apart from playing: "high" is made stopped, yet will loop once it
        // is played.
        EXPECT_TRUE(MadeAs(popUp).looping);
    }
}

TEST_F(TutorialContentTest, TheSeasonPopUpsLastFrameLastsOneAndAHalfSeconds) {
    for (const LevelContent::SpriteRow& row :
         LevelContent::SpriteRows(LevelIndex::Tutorial3, LevelContent::LayerGroup::World).rows) {
        // The sign is called "season" too, so the class has to be checked along with the name.
        if (std::string(row.name) != "season" || row.spriteClass != LevelContent::SpriteClass::Fade)
            continue;
        // Copied into a vector so that the whole list can be compared at once and printed on
        // failure.
        const std::vector<float> delays(row.sheet.Delays().begin(), row.sheet.Delays().end());
        // Five delays for the five frames on the 3 x 2 sheet; one pass through them takes 4 x 1 +
        // 1.5 = 5.5 seconds.
        EXPECT_EQ(delays, (std::vector<float>{1, 1, 1, 1, 1.5f}));
        EXPECT_EQ(row.sheet.columns, 3);
        EXPECT_EQ(row.sheet.rows, 2);
        return;
    }
    // Reached only when no row matched. Without it the test would pass with nothing checked.
    ADD_FAILURE() << "no FadeClass \"season\"";
}

// --- The names the game's classes look up

using Lookup = std::function<const Orvane::GameObject*(const char*)>;
// One lookup by name and the object it has to give. The same name may be listed several times with
// different lookups.
struct Wanted {
    const char* name;
    // Used only in the failure message, to tell apart lookups that share a name.
    const char* asked;
    Lookup find;
    std::int32_t slot; // the earliest-added object of the class asked for
};

// The typed lookups return different pointer types. Each wrapper converts its result to a
// GameObject pointer, so that one table can hold them all and the results can be compared with
// levelObjectPointers.
const Lookup AsSprite = [](const char* name) { return FindSpriteByName(name); };
const Lookup AsObject = [](const char* name) { return FindGameObjectByName(name); };
const Lookup AsFade = [](const char* name) { return FindFadeByName(name); };
const Lookup AsSign = [](const char* name) { return FindSignByName(name); };
const Lookup AsBox = [](const char* name) { return FindBoxByName(name); };
const Lookup AsBasic = [](const char* name) { return FindBasicSpriteByName(name); };
const Lookup AsMouse = [](const char* name) { return FindMouseSpriteByName(name); };
const Lookup AsCharacter = [](const char* name) { return FindCharacterByName(name); };
const Lookup AsSound = [](const char* name) { return FindSoundByName(name); };
const Lookup AsParticles = [](const char* name) { return FindParticleSystemByName(name); };
const Lookup AsSelection = [](const char* name) { return FindSelectionBoxByName(name); };

void ExpectFound(const std::vector<Wanted>& wanted) {
    for (const Wanted& w : wanted) {
        const Orvane::GameObject* found = w.find(w.name);
        // Needed besides the comparison with the slot: if the slot were empty too, two null
        // pointers would be equal and the missing object would go unnoticed.
        EXPECT_NE(found, nullptr) << "\"" << w.name << "\" as " << w.asked;
        EXPECT_EQ(found, levelObjectPointers[w.slot])
            << "\"" << w.name << "\" as " << w.asked << ": slot " << w.slot;
    }
}

TEST_F(TutorialContentTest, Tutorial2HasEveryNameItsClassesLookUp) {
    // The lookups search the current level, so it has to be started before they are called.
    StartLevel(LevelIndex::Tutorial2);
    // "pit" and "box" are asked for by class, and each class must find its own object. "vine" is
    // asked for as a plain object and exists twice, so slot 71, added before 79, is the right
    // answer.
    ExpectFound({
        {"character", "CharacterClass", AsCharacter, 107},
        {"jump", "sound", AsSound, 88},
        {"start", "sprite", AsSprite, 99},
        {"end", "sprite", AsSprite, 108},
        {"eButton", "sprite", AsSprite, 73},
        {"pit", "SignClass", AsSign, 75},
        {"pit", "FadeClass", AsFade, 80},
        {"box", "SignClass", AsSign, 85},
        {"box", "FadeClass", AsFade, 84},
        {"box", "BoxClass", AsBox, 87},
        {"mouse", "MouseSprite", AsMouse, 110},
        {"springIcon", "sprite", AsSprite, 81},
        {"summerIcon", "sprite", AsSprite, 76},
        {"fallIcon", "sprite", AsSprite, 72},
        {"winterIcon", "sprite", AsSprite, 86},
        {"arrowleft", "sprite", AsSprite, 74},
        {"arrowright", "sprite", AsSprite, 83},
        {"arrowup", "sprite", AsSprite, 106},
        {"arrowdown", "sprite", AsSprite, 111},
        {"vine", "object", AsObject, 71},
    });
}

TEST_F(TutorialContentTest, Tutorial3HasEveryNameItsClassesLookUp) {
    StartLevel(LevelIndex::Tutorial3);
    // The last two names are looked up without a class. "tree" exists twice, and the first in the
    // layer, slot 119, must be found and not 156.
    ExpectFound({
        {"character", "CharacterClass", AsCharacter, 148},
        {"jump", "sound", AsSound, 141},
        {"start", "sprite", AsSprite, 152},
        {"end", "sprite", AsSprite, 164},
        {"eButton", "sprite", AsSprite, 151},
        {"high", "SignClass", AsSign, 134},
        {"high", "FadeClass", AsFade, 166},
        {"mushroom_tutorial", "SignClass", AsSign, 133},
        {"mushroom_tutorial", "FadeClass", AsFade, 149},
        {"season", "SignClass", AsSign, 154},
        {"season", "FadeClass", AsFade, 127},
        {"selectionBox", "SelectionBox", AsSelection, 136},
        {"upperLeftFrame", "sprite", AsSprite, 130},
        {"upperRightFrame", "sprite", AsSprite, 129},
        {"lowerLeftFrame", "sprite", AsSprite, 118},
        {"lowerRightFrame", "sprite", AsSprite, 139},
        {"slice_click", "sound", AsSound, 128},
        {"slice_release", "sound", AsSound, 161},
        {"spring", "sound", AsSound, 115},
        {"summer", "sound", AsSound, 153},
        {"fall", "sound", AsSound, 147},
        {"winter", "sound", AsSound, 140},
        {"mouse", "MouseSprite", AsMouse, 137},
        {"springIcon", "sprite", AsSprite, 120},
        {"summerIcon", "sprite", AsSprite, 132},
        {"fallIcon", "sprite", AsSprite, 113},
        {"winterIcon", "sprite", AsSprite, 131},
        {"arrowleft", "sprite", AsSprite, 155},
        {"arrowright", "sprite", AsSprite, 125},
        {"arrowup", "sprite", AsSprite, 116},
        {"arrowdown", "sprite", AsSprite, 138},
        {"leaves", "BasicSpriteClass", AsBasic, 150},
        {"leavesParticle", "ParticleSystem", AsParticles, 114},
        {"tree", "object", AsObject, 119},
        {"mushroom", "object", AsObject, 124},
    });
}

TEST_F(TutorialContentTest, Tutorial4HasEveryNameItsClassesLookUp) {
    StartLevel(LevelIndex::Tutorial4);
    // Slots are what make this test strict: a lookup that ignored the class would still find
    // something called "rain", but the wrong one.
    ExpectFound({
        {"character", "CharacterClass", AsCharacter, 188},
        {"jump", "sound", AsSound, 220},
        {"start", "sprite", AsSprite, 200},
        {"end", "sprite", AsSprite, 202},
        {"eButton", "sprite", AsSprite, 217},
        // Four objects named "rain": each class asked finds its own.
        {"rain", "SignClass", AsSign, 203},
        {"rain", "FadeClass", AsFade, 215},
        {"rain", "sound", AsSound, 191},
        {"rain", "ParticleSystem", AsParticles, 169},
        {"cave", "sound", AsSound, 198},
        {"floatBar", "BasicSpriteClass", AsBasic, 224},
        // The earliest-added of the two sets.
        {"colli1", "BasicSpriteClass", AsBasic, 167},
        {"box", "BoxClass", AsBox, 207},
        {"water", "object", AsObject, 186},
        {"cloud", "object", AsObject, 206},
        {"selectionBox", "SelectionBox", AsSelection, 192},
        {"upperLeftFrame", "sprite", AsSprite, 199},
        {"upperRightFrame", "sprite", AsSprite, 181},
        {"lowerLeftFrame", "sprite", AsSprite, 210},
        {"lowerRightFrame", "sprite", AsSprite, 221},
        {"slice_click", "sound", AsSound, 211},
        {"slice_release", "sound", AsSound, 205},
        {"spring", "sound", AsSound, 168},
        {"summer", "sound", AsSound, 182},
        {"fall", "sound", AsSound, 185},
        {"winter", "sound", AsSound, 172},
        {"mouse", "MouseSprite", AsMouse, 180},
        {"springIcon", "sprite", AsSprite, 219},
        {"summerIcon", "sprite", AsSprite, 212},
        {"fallIcon", "sprite", AsSprite, 226},
        {"winterIcon", "sprite", AsSprite, 178},
        {"arrowleft", "sprite", AsSprite, 204},
        {"arrowright", "sprite", AsSprite, 216},
        {"arrowup", "sprite", AsSprite, 183},
        {"arrowdown", "sprite", AsSprite, 228},
    });
}

// --- On a network client

TEST_F(TutorialContentTest, OnANetworkClientNothingHasABodyAndTheBoxesDoNotFall) {
    // Has to be set before StartLevel, because the game being started is the one that must come up
    // as a client.
    Orvane::ZelNet::SetCreator(&CadrithTest::MakeLocalClient);
    for (const LevelCase& level : levelCases) {
        SCOPED_TRACE(level.level);
        StartLevel(level.level);
        // These two make sure the game really is a client. Otherwise the checks for missing bodies
        // would test the wrong setup.
        ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
        ASSERT_FALSE(game->GetNetworkEngine()->IsServer());
        std::vector<std::string> names;
        for (const Orvane::GameObject* object : Built(1)) {
            // Taken before the sprite test below, so that sounds, tile maps and particle systems
            // count as well. The totals to reach are 29, 38 and 46 objects.
            names.emplace_back(object->GetName().c_str());
            if (dynamic_cast<const Orvane::Sprite*>(object) == nullptr)
                continue;
            EXPECT_EQ(object->GetDynamicObject(), nullptr) << object->GetName().c_str();
            // Id 0 goes with having no body; both are checked for each sprite, the player and the
            // boxes included.
            EXPECT_EQ(object->GetPhysicsId(), 0u) << object->GetName().c_str();
        }
        // Everything is still made, in order.
        EXPECT_EQ(names.size(), level.layer1->size());
        game.Reset();
    }
}

// --- Every sprite of levels 0 to 5, from the rows

// The sprite rows of levels 0 to 5, HUD files and world files, the players
// (made by their own recipe) left out.
std::vector<LevelContent::SpriteRow> SpriteCreators() {
    // Rows are copied into one list, level by level and with the HUD before the world, so the
    // census can count them without starting any level.
    std::vector<LevelContent::SpriteRow> rows;
    for (int level = 0; level <= 5; ++level) {
        for (const auto group : {LevelContent::LayerGroup::Hud, LevelContent::LayerGroup::World}) {
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows) {
                // Leaving the players out matters for the totals: they have mass 1 in the levels
                // above and would otherwise add to the physics rows.
                if (row.spriteClass != LevelContent::SpriteClass::Character)
                    rows.push_back(row);
            }
        }
    }
    return rows;
}

// How often each value occurs, most frequent first.
template <typename Key>
std::vector<int> Tally(const std::vector<LevelContent::SpriteRow>& rows,
                       const std::function<Key(const LevelContent::SpriteRow&)>& key) {
    // The map needs keys that can be ordered, which holds for the tuples and pairs used here. A
    // key seen for the first time starts at 0 before it is raised.
    std::map<Key, int> counts;
    for (const LevelContent::SpriteRow& row : rows)
        ++counts[key(row)];
    // The keys are dropped and only the counts kept. Values 5, 5 and 2 give the tally 2, 1. A test
    // on it therefore sees how the rows are spread, but not which value has which count.
    std::vector<int> tally;
    for (const auto& [value, count] : counts)
        tally.push_back(count);
    // Sorting through reverse iterators puts the largest count first.
    std::sort(tally.rbegin(), tally.rend());
    return tally;
}

int Count(const std::vector<LevelContent::SpriteRow>& rows,
          const std::function<bool(const LevelContent::SpriteRow&)>& test) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), test));
}

// Guards the generated rows as a whole: a row lost, doubled or given another setting shifts at
// least one total. When content is changed on purpose, the totals it touches have to be updated
// together.
TEST(SpriteCensusTest, TheSpriteCreatorsOfLevels0To5AddUpAsTheirRecipeSays) {
    using Row = LevelContent::SpriteRow;
    const std::vector<Row> rows = SpriteCreators();
    // The base for the rest: the grid tally, the scale tally and the variants each add up to 191,
    // and so do the pairs for play and for loop.
    ASSERT_EQ(rows.size(), 191u);
    for (const Row& row : rows)
        EXPECT_EQ(row.Animations().size(), 1u) << row.name;

    using Grid = std::tuple<int, int, int>;
    // The frame count is a part of the key because it does not follow from the grid: 3 x 2 occurs
    // with 5 frames and with 6.
    EXPECT_EQ(Tally<Grid>(rows,
                          [](const Row& r) {
                              return Grid{r.sheet.columns, r.sheet.rows, r.sheet.frameCount};
                          }),
              (std::vector<int>{123, 39, 20, 5, 2, 1, 1}));
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.play; }), 104);
    EXPECT_EQ(Count(rows, [](const Row& r) { return !r.play; }), 87);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.loop; }), 107);
    EXPECT_EQ(Count(rows, [](const Row& r) { return !r.loop; }), 84);
    EXPECT_EQ(Count(rows, [](const Row& r) { return !r.visible; }), 11);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.opacity == 0.0f; }), 9);
    // With this at 0 and the line above at 9, the other 182 rows are fully opaque.
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.opacity != 0.0f && r.opacity != 1.0f; }), 0);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.collisionType == 1; }), 17);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.thickness == 8.0f; }), 12);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.updateOnIdle; }), 15);
    // A centre off zero on either axis counts, and a row with both counts once.
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.centre.x != 0.0f || r.centre.y != 0.0f; }),
              25);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.rotation == 90.0f; }), 4);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.rotation == -90.0f; }), 4);
    EXPECT_EQ(Count(rows, [](const Row& r) { return r.IsHud(); }), 65);

    // Scales: the mirrored ones, (-1, 1), (1, -1) and (-1, -1), count as one.
    using Scale = std::pair<float, float>;
    EXPECT_EQ(Tally<Scale>(rows,
                           [](const Row& r) {
                               const Scale scale{r.scale.x, r.scale.y};
                               // Mirrored means that at least one axis is -1 and both have size 1.
                               // So (1, 1) is not mirrored, and neither is (-1, 2), which would
                               // keep its own entry.
                               const bool mirrored = (r.scale.x == -1.0f || r.scale.y == -1.0f) &&
                                                     std::abs(r.scale.x) == 1.0f &&
                                                     std::abs(r.scale.y) == 1.0f;
                               // Any key would do as long as all mirrored scales share it, since
                               // the tally drops the keys.
                               return mirrored ? Scale{-1.0f, -1.0f} : scale;
                           }),
              (std::vector<int>{122, 38, 20, 5, 4, 1, 1}));

    // The four call sequences: plain, physics without gravity, with gravity
    // and a further can-collide level, with gravity.
    using Variant = std::tuple<float, bool, int>;
    // Here the keys are kept, unlike in a tally, so the test also fixes which combination has
    // which count.
    std::map<Variant, int> variants;
    for (const Row& row : rows)
        ++variants[{row.mass, row.gravity, row.alsoCollidesWith}];
    // The 11 rows of mass 1 match "floatBar" and the ten floating pieces of Tutorial4. The two of
    // mass 15 are the boxes: the one with the further level 2 is Tutorial2's, the other
    // Tutorial4's.
    EXPECT_EQ(variants, (std::map<Variant, int>{{{0.0f, false, 0}, 178},
                                                {{1.0f, false, 0}, 11},
                                                {{15.0f, true, 2}, 1},
                                                {{15.0f, true, 0}, 1}}));
}

TEST(SpriteCensusTest, LevelsZeroToFiveUseEverySlotFrom0To228ExactlyOnce) {
    // Counts how many rows name each slot. A slot that no row names gets no entry at all, which is
    // why the number of entries is checked below.
    std::map<int, int> uses;
    for (int level = 0; level <= 5; ++level) {
        for (const auto group : {LevelContent::LayerGroup::Hud, LevelContent::LayerGroup::World}) {
            // Reads the rows directly and not through SpriteCreators, because the players have
            // slots too.
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows)
                ++uses[row.slot];
        }
        // Tile maps, sounds and particle systems have tables of their own, asked for once a level
        // and not by layer group. They share one range of slots with the sprites, so all go into
        // the same map.
        const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(level);
        for (const auto& row : scenery.tileMaps)
            ++uses[row.slot];
        for (const auto& row : scenery.sounds)
            ++uses[row.slot];
        for (const auto& row : scenery.particleSystems)
            ++uses[row.slot];
    }
    // Entries, lowest and highest together rule out gaps: 229 different whole numbers from 0 to
    // 228 must be all of them. The three tutorials take 68 to 228, which leaves 0 to 67 for the
    // other levels.
    ASSERT_EQ(uses.size(), 229u);
    EXPECT_EQ(uses.begin()->first, 0);
    EXPECT_EQ(uses.rbegin()->first, 228);
    // Rules out two objects sharing a slot, where the one stored later would replace the other's
    // pointer.
    for (const auto& [slot, count] : uses)
        EXPECT_EQ(count, 1) << "slot " << slot;
}

} // namespace TutorialContentTest
