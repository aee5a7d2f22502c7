// The content of the splash screen, the main menu, level_Tutorial1 and the
// pause menus of the play levels, built through the game's own level
// factory: what each layer holds, in which order, in which slot, and in
// which state each object was made; and that the game's classes find what
// they look for.

#include "ContentTestSupport.h"

#include "collision/Collision_DynamicObject.h"
#include "engine/Engine_Sprite.h"
#include "framework/Orvane_LocalZelNet.h"
#include "framework/Orvane_ZelPlayer.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace MenuAndPauseContentTest {

// How an object stood right after its level was built, before the level
// and the object started (the level classes change visibility at once).
struct Made {
    // -1 stands for "no slot yet"; Of overwrites it with the slot it is given.
    std::int32_t slot = -1;
    bool visible = true;
    bool hud = false;
    bool playing = false;
    bool looping = false;
    float opacity = 1.0f;
    bool body = false;

    // Copies plain values out of the object, so a test can still tell how it was made after the
    // running level has changed it. The initializer names neither hud, playing nor looping, so
    // they keep their default of false until the cast below succeeds.
    static Made Of(Orvane::GameObject& object, std::int32_t slot) {
        Made state{.slot = slot,
                   .visible = object.GetVisible(),
                   .opacity = object.GetOpacity(),
                   .body = object.GetDynamicObject() != nullptr};
        // An object that is no Sprite leaves hud, playing and looping at false, which then means
        // "not asked" rather than "off". A check on these flags has to filter for sprites first,
        // as ExpectMadeVisibleBut does.
        if (auto* sprite = dynamic_cast<Orvane::Sprite*>(&object)) {
            state.hud = sprite->IsHUDObject();
            state.playing = sprite->GetDrawable()->IsPlaying();
            state.looping = sprite->GetDrawable()->GetLoop();
        }
        return state;
    }
};

using Table = CadrithTest::ObjectTable;
using CadrithTest::ClassName::Sprite;
using CadrithTest::ClassName::Button;

// The pause menu in the creation order of levels 3 to 8, with the slots of
// one level (in that same order).
Table PauseMenu(const std::vector<std::int32_t>& slots) {
    // The zeros are placeholders: the loop below takes only the name and the class from here and
    // the slot from the caller's list.
    const Table names = {
        {"menu", Sprite, 0},       {"resume", Button, 0},       {"restartlevel", Button, 0},
        {"exittomain", Button, 0}, {"pauseoptions", Button, 0}, {"yes", Button, 0},
        {"no", Button, 0},         {"back", Button, 0},         {"mutebox", Button, 0},
        {"fullscrbox", Button, 0}, {"fullscreen", Sprite, 0},   {"mute", Sprite, 0},
        {"mutetick", Sprite, 0},   {"fullscrtick", Sprite, 0},  {"mouse_gui", "MouseGUI", 0},
        {"fade", "FadeClass", 0},
    };
    Table table;
    // The i-th slot belongs to the i-th name, so a caller must list its slots in this order. at()
    // throws if the list has fewer than 16 entries instead of reading past its end.
    for (std::size_t i = 0; i < names.size(); ++i)
        table.push_back({names[i].name, names[i].className, slots.at(i)});
    return table;
}

// The pause menu in 16 consecutive slots: SlotRange(402) gives "menu" slot 402, "resume" 403 and
// so on up to "fade" with 417.
Table SlotRange(std::int32_t first) {
    std::vector<std::int32_t> slots;
    for (std::int32_t i = 0; i < 16; ++i)
        slots.push_back(first + i);
    return PauseMenu(slots);
}

// level_Tutorial1 makes the two ticks the other way round.
Table Tutorial1PauseMenu() {
    // These slots follow PauseMenu's order, in which "mutetick" (52) comes before "fullscrtick"
    // (34). The swap below exchanges whole rows, so each tick keeps its slot and only the order
    // changes: "fullscrtick" with 34 now stands at index 12, "mutetick" with 52 at index 13.
    Table table = PauseMenu({60, 48, 37, 38, 54, 46, 33, 49, 65, 43, 51, 55, 52, 34, 36, 53});
    std::swap(table[12], table[13]);
    return table;
}

// Each row is name, class and slot, and the rows stand in creation order. The slot doesn't follow
// that order: "lorvast" is made first but sits in slot 1, "orvane" second in slot 0.
const Table splashLayer1 = {
    {"lorvast", Sprite, 1},
    {"orvane", Sprite, 0},
    {"logo", Sprite, 2},
};

// Slot 26 is the one that menuLayer1 leaves open between 3 and 29.
const Table menuHud = {{"fade", "FadeClass", 26}};

// These 26 rows and the fade of menuHud fill slots 3 to 29 without a gap or a duplicate, right
// after the splash's 0 to 2. An object added here needs a slot outside the ranges that the other
// tables use.
const Table menuLayer1 = {
    {"ground", "Orvane::TileMap", 21},
    {"tree", "Orvane::TileMap", 15},
    {"background", Sprite, 7},
    {"menu", Sprite, 18},
    {"options", Button, 24},
    {"back", Button, 5},
    {"tutorial", Button, 12},
    {"one", Button, 29},
    {"two", Button, 6},
    {"three", Button, 13},
    {"credits", Button, 14},
    {"mutebox", Button, 23},
    {"fullscrbox", Button, 10},
    {"fullscreen", Sprite, 16},
    {"mute", Sprite, 11},
    {"creditspage", Sprite, 20},
    {"creditsback", Button, 8},
    {"mutetick", Sprite, 25},
    {"fullscrtick", Sprite, 9},
    {"start", Button, 28},
    {"exit", Button, 3},
    {"mouse", "MouseSprite", 22},
    {"springIcon", Sprite, 27},
    {"summerIcon", Sprite, 17},
    {"fallIcon", Sprite, 4},
    {"winterIcon", Sprite, 19},
};

// The 22 rows here and the 16 of Tutorial1PauseMenu share slots 30 to 67, 38 in all, each used
// once. The two tables interleave, so a slot that looks free in one has to be looked up in the
// other as well.
const Table tutorial1Layer1 = {
    {"ground", "Orvane::TileMap", 42},
    {"jump", "Orvane::Sound", 41},
    {"background1", Sprite, 40},
    {"end", Sprite, 31},
    {"start", Sprite, 56},
    {"sprite0", Sprite, 58},
    {"sprite1", Sprite, 59},
    {"sprite2", Sprite, 66},
    {"character", "CharacterClass", 57},
    {"upperRightFrame", Sprite, 45},
    {"lowerLeftFrame", Sprite, 62},
    {"lowerRightFrame", Sprite, 35},
    {"upperLeftFrame", Sprite, 61},
    {"mouse", "MouseSprite", 44},
    {"fallIcon", Sprite, 30},
    {"winterIcon", Sprite, 64},
    {"springIcon", Sprite, 32},
    {"summerIcon", Sprite, 39},
    {"arrowright", Sprite, 67},
    {"arrowup", Sprite, 63},
    {"arrowdown", Sprite, 50},
    {"arrowleft", Sprite, 47},
};

// Each test starts a level with StartLevel and then compares two views of it: Objects and the Find
// functions give the live objects, while MadeAs gives the Made record taken before the level
// started. Which of the two a check reads matters wherever starting the level changes the object.
class MenuAndPauseContentTest : public CadrithTest::ContentFixture<Made> {
protected:
    // Every object of the layer, none left out: these levels add none when
    // they start.
    void ExpectLayer(std::uint32_t layer, const Table& table) const {
        // The trace names the layer in a failure message, since one test may check several layers
        // through this same line.
        SCOPED_TRACE("layer " + std::to_string(layer));
        CadrithTest::ExpectObjects(Objects(layer), table);
    }
    // Every object of the layer made visible but those of hidden, with the
    // HUD mark exactly on a HUD layer's sprites.
    void ExpectMadeVisibleBut(std::uint32_t layer, const std::set<std::string>& hidden) const {
        // Visibility is compared in both directions: a name in hidden must have been made
        // invisible, and an object missing from hidden must have been made visible. An empty set
        // therefore demands that the whole layer was made visible. A name that isn't in the layer
        // goes unnoticed here; ExpectLayer is what pins the names.
        for (const Orvane::GameObject* object : Objects(layer)) {
            const std::string name = object->GetName().c_str();
            // The record is read rather than the live object, because a level may hide or show
            // things as soon as it starts.
            const Made& made = MadeAs(object);
            EXPECT_EQ(made.visible, hidden.count(name) == 0) << name;
            if (dynamic_cast<const Orvane::Sprite*>(object) != nullptr) {
                // Layer 0 is the HUD layer, so a sprite there must carry the mark and a sprite in
                // layer 1 must not.
                EXPECT_EQ(made.hud, layer == 0) << name;
            }
        }
    }
    // Goes through layers 0 to 2 and looks at sprites alone; other objects are passed over whether
    // they have a body or not. With true every sprite must have been made with a body, with false
    // none may have one.
    void ExpectBodiesOnEverySprite(bool bodies) const {
        for (std::uint32_t layer = 0; layer < 3; ++layer) {
            for (const Orvane::GameObject* object : Objects(layer)) {
                if (dynamic_cast<const Orvane::Sprite*>(object) != nullptr) {
                    EXPECT_EQ(MadeAs(object).body, bodies) << object->GetName().c_str();
                }
            }
        }
    }
};

// --- What each layer holds

TEST_F(MenuAndPauseContentTest, TheSplashHoldsItsThreeLogosInLayer1AndNothingElse) {
    StartLevel(LevelIndex::Splash);
    EXPECT_TRUE(Objects(0).empty());
    ExpectLayer(1, splashLayer1);
    ExpectOnlyTheCameraInLayer2();
}

// The fade is tested apart from the rest because it is the one object in layer 0; if it slipped
// into layer 1, both ExpectLayer calls would fail.
TEST_F(MenuAndPauseContentTest, TheMenuHoldsItsFadeOnTheHudAndEverythingElseInLayer1) {
    StartLevel(LevelIndex::LevelMenu);
    ExpectLayer(0, menuHud);
    ExpectLayer(1, menuLayer1);
    ExpectOnlyTheCameraInLayer2();
}

// The pause menu is compared with its own table here and not with SlotRange, as both its slots and
// the order of its ticks differ from the main levels.
TEST_F(MenuAndPauseContentTest, Tutorial1HoldsItsPauseMenuAndItsTwentyTwoWorldObjects) {
    StartLevel(LevelIndex::Tutorial1);
    ExpectLayer(0, Tutorial1PauseMenu());
    ExpectLayer(1, tutorial1Layer1);
    ExpectOnlyTheCameraInLayer2();
}

TEST_F(MenuAndPauseContentTest, EachMainLevelHasThePauseMenuInSixteenSlotsOfItsOwn) {
    // The first slots lie 16 apart, so the three menus take 402 to 417, 418 to 433 and 434 to 449
    // and can't overlap. A 17th object in the pause menu would run into the next level's range.
    const std::pair<std::uint32_t, std::int32_t> cases[] = {
        {LevelIndex::Level1, 402}, {LevelIndex::Level2, 418}, {LevelIndex::Level3, 434}};
    for (const auto& [level, firstSlot] : cases) {
        SCOPED_TRACE(level);
        StartLevel(level);
        ExpectLayer(0, SlotRange(firstSlot));
        // The panel and the screen cursor are made hidden; the remaining 14 objects, among them
        // the buttons and the ticks, are made visible.
        ExpectMadeVisibleBut(0, {"menu", "mouse_gui"});
        // The slots of the level-6 player and the "eButton" it carries stay
        // free for them.
        for (std::int32_t slot = firstSlot; slot < firstSlot + 16; ++slot) {
            EXPECT_NE(slot, 241);
            EXPECT_NE(slot, 245);
        }
        // Ends this level's game before the next round starts another one, so the next lookups
        // can't find objects of the previous level.
        game.Reset();
    }
}

// --- The state each object was made in

TEST_F(MenuAndPauseContentTest, TheLogosAreMadeTransparentAndPlaying) {
    StartLevel(LevelIndex::Splash);
    // The loop covers the whole layer, which ExpectLayer shows elsewhere to hold just the three
    // logos. The opacity comes from the record, so what the running splash does to it later has no
    // influence.
    for (const Orvane::GameObject* logo : Objects(1)) {
        const Made& made = MadeAs(logo);
        EXPECT_EQ(made.opacity, 0.0f) << logo->GetName().c_str();
        EXPECT_TRUE(made.visible);
        EXPECT_TRUE(made.playing && made.looping);
        EXPECT_FALSE(made.hud);
    }
    const Orvane::Sprite* lorvast = FindSpriteByName("lorvast");
    ASSERT_NE(lorvast, nullptr);
    EXPECT_FLOAT_EQ(lorvast->GetScaleX(), 0.4f);
    // The actor indices 0, 1 and 2 follow the order in which the logos are made, not their slots,
    // which are 1, 0 and 2.
    EXPECT_EQ(lorvast->GetCollisionActorIndex(), 0);
    EXPECT_EQ(FindSpriteByName("orvane")->GetCollisionActorIndex(), 1);
    EXPECT_EQ(FindSpriteByName("logo")->GetCollisionActorIndex(), 2);
}

TEST_F(MenuAndPauseContentTest, TheMenuIsMadeVisibleWithOnlyItsFadeMarkedHud) {
    StartLevel(LevelIndex::LevelMenu);
    // With an empty set the whole layer must have been made visible. That includes the credits
    // page, which the level hides only once it starts, as StartingTheMenuHidesTheCreditsPage
    // shows.
    ExpectMadeVisibleBut(0, {});
    ExpectMadeVisibleBut(1, {});
    for (const Orvane::GameObject* object : Objects(1))
        EXPECT_EQ(MadeAs(object).opacity, 1.0f) << object->GetName().c_str();
}

TEST_F(MenuAndPauseContentTest, TheMenuCursorAndItsIconsStartTogetherBelowTheView) {
    StartLevel(LevelIndex::LevelMenu);
    const Orvane::Sprite* mouse = FindMouseSpriteByName("mouse");
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetCenter(), Math::Point2D(-16, 16));
    EXPECT_FLOAT_EQ(mouse->GetZOrder(), 2.0f);
    // The icons sit at a depth of 2.1, just off the cursor's 2.0. Each has two frames and is made
    // stopped, so it holds its frame instead of alternating between the two by itself.
    for (const char* icon : {"springIcon", "summerIcon", "fallIcon", "winterIcon"}) {
        const Orvane::Sprite* sprite = FindSpriteByName(icon);
        ASSERT_NE(sprite, nullptr) << icon;
        EXPECT_FALSE(MadeAs(sprite).playing) << icon;
        EXPECT_EQ(sprite->GetFramesCount(0), 2u) << icon;
        EXPECT_FLOAT_EQ(sprite->GetZOrder(), 2.1f) << icon;
    }
}

TEST_F(MenuAndPauseContentTest, OnlyTheMenusStartAndExitHaveThickBodies) {
    StartLevel(LevelIndex::LevelMenu);
    for (const Orvane::GameObject* object : Objects(1)) {
        const Collision2D::DynamicObject* body = object->GetDynamicObject();
        // The layer also holds the two tile maps; what is no sprite is skipped before the body is
        // required.
        if (dynamic_cast<const Orvane::Sprite*>(object) == nullptr)
            continue;
        ASSERT_NE(body, nullptr) << object->GetName().c_str();
        const std::string name = object->GetName().c_str();
        // Expects 8 for "start" and "exit" and 4 for the other sprites of the layer, the cursor
        // and the icons included.
        EXPECT_FLOAT_EQ(body->GetCollisionThickness(),
                        name == "start" || name == "exit" ? 8.0f : 4.0f)
            << name;
    }
    // One actor per sheet: both check boxes, both ticks.
    EXPECT_EQ(FindSpriteByName("mutebox")->GetCollisionActorIndex(), 13);
    // The two boxes must agree on 13 and the two ticks on 18. An actor inserted earlier in the
    // factory's list would shift these numbers together.
    EXPECT_EQ(FindSpriteByName("fullscrbox")->GetCollisionActorIndex(), 13);
    EXPECT_EQ(FindSpriteByName("mutetick")->GetCollisionActorIndex(), 18);
    EXPECT_EQ(FindSpriteByName("fullscrtick")->GetCollisionActorIndex(), 18);
}

TEST_F(MenuAndPauseContentTest, Tutorial1HidesOnlyItsPanelAndScreenCursorAndMarksOnlyItsHud) {
    StartLevel(LevelIndex::Tutorial1);
    // The second call has an empty set, so it demands that the whole world layer was made visible
    // and that no sprite in it has the HUD mark.
    ExpectMadeVisibleBut(0, {"menu", "mouse_gui"});
    ExpectMadeVisibleBut(1, {});
}

TEST_F(MenuAndPauseContentTest, Tutorial1MakesItsFadeStoppedWhereTheMainLevelsPlayIt) {
    StartLevel(LevelIndex::Tutorial1);
    const FadeClass* fade = FindFadeByName("fade");
    ASSERT_NE(fade, nullptr);
    // playing and looping come from the record, because the fade may be set going once the level
    // runs. The scale is read from the live object.
    EXPECT_FALSE(MadeAs(fade).playing);
    EXPECT_FALSE(MadeAs(fade).looping);
    EXPECT_FLOAT_EQ(fade->GetScaleX(), 800.0f);
    EXPECT_FLOAT_EQ(fade->GetScaleY(), 600.0f);
    game.Reset();

    // Level2 serves as the example of a main level. The first game is gone by now, so the fade has
    // to be looked up again; the earlier pointer must not be used any more.
    StartLevel(LevelIndex::Level2);
    const FadeClass* playing = FindFadeByName("fade");
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(MadeAs(playing).playing);
    EXPECT_TRUE(MadeAs(playing).looping);
}

TEST_F(MenuAndPauseContentTest, TheConfirmationButtonsStandOnThePausePageButtons) {
    StartLevel(LevelIndex::Level1);
    // "yes" shares its place with "pauseoptions" and "no" with "exittomain", 64 units below. The
    // pairs are compared first and then pinned to fixed points, so moving a pair together fails as
    // well as moving one button of it.
    EXPECT_EQ(FindButtonByName("yes")->GetPosition(),
              FindButtonByName("pauseoptions")->GetPosition());
    EXPECT_EQ(FindButtonByName("no")->GetPosition(), FindButtonByName("exittomain")->GetPosition());
    EXPECT_EQ(FindButtonByName("yes")->GetPosition(), Math::Point2D(176, -180));
    EXPECT_EQ(FindButtonByName("no")->GetPosition(), Math::Point2D(176, -244));
}

TEST_F(MenuAndPauseContentTest, Tutorial1sPlayerStandsOnStartAndItsArrowsAreTurnedAndMirrored) {
    StartLevel(LevelIndex::Tutorial1);
    const CharacterClass* character = FindCharacterByName("character");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(FindSpriteByName("start")->GetPosition(), Math::Point2D(176, 193));
    // Ties the name lookup to the slot: tutorial1Layer1 gives the character slot 57, and that
    // entry must point to the very object found by name.
    EXPECT_EQ(levelObjectPointers[57], character);

    struct Arrow {
        const char* name;
        float rotation;
        float scaleX;
        float scaleY;
    };
    // "arrowleft" is the plain pose, and the others are described relative to it: right is
    // mirrored in x, down is turned by 90 degrees, and up is turned by -90 and also mirrored in y.
    // A changed sign in the rotation or in a scale would turn an arrow the wrong way.
    for (const Arrow& arrow : {Arrow{"arrowleft", 0, 1, 1}, Arrow{"arrowright", 0, -1, 1},
                               Arrow{"arrowdown", 90, 1, 1}, Arrow{"arrowup", -90, 1, -1}}) {
        const Orvane::Sprite* sprite = FindSpriteByName(arrow.name);
        ASSERT_NE(sprite, nullptr) << arrow.name;
        EXPECT_FLOAT_EQ(sprite->GetRotationAngle(), arrow.rotation) << arrow.name;
        EXPECT_FLOAT_EQ(sprite->GetScaleX(), arrow.scaleX) << arrow.name;
        EXPECT_FLOAT_EQ(sprite->GetScaleY(), arrow.scaleY) << arrow.name;
    }

    const Orvane::Sprite* end = FindSpriteByName("end");
    ASSERT_NE(end, nullptr);
    // The body is required before its settings are read, since a sprite can lack one, as on a
    // network client.
    ASSERT_NE(end->GetDynamicObject(), nullptr);
    EXPECT_EQ(end->GetDynamicObject()->GetCollisionType(), 1);
    EXPECT_TRUE(end->GetDynamicObject()->GetUpdateOnIdle());
    const Orvane::Sprite* background = FindSpriteByName("background1");
    EXPECT_FLOAT_EQ(background->GetScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(background->GetZOrder(), -100.0f);
}

// --- The names the game's classes look up

using Lookup = std::function<bool(const char*)>;
// One expected lookup: name is what is searched for, find runs the typed search, and asked is only
// the wording for the failure message.
struct Wanted {
    const char* name;
    const char* asked;
    Lookup find;
};

// The Find functions return pointers of different types; comparing with nullptr inside a lambda
// gives them one signature, so a single list can mix them.
const Lookup AsSprite = [](const char* name) { return FindSpriteByName(name) != nullptr; };
const Lookup AsObject = [](const char* name) { return FindGameObjectByName(name) != nullptr; };
const Lookup AsButton = [](const char* name) { return FindButtonByName(name) != nullptr; };
const Lookup AsFade = [](const char* name) { return FindFadeByName(name) != nullptr; };
const Lookup AsMouseSprite = [](const char* name) {
    return FindMouseSpriteByName(name) != nullptr;
};
const Lookup AsMouseGUI = [](const char* name) { return FindMouseGUIByName(name) != nullptr; };
const Lookup AsCharacter = [](const char* name) { return FindCharacterByName(name) != nullptr; };
const Lookup AsSound = [](const char* name) { return FindSoundByName(name) != nullptr; };

// Uses EXPECT and not ASSERT, so one run reports all the missing names. A failure reads like
// "fade" as FadeClass.
void ExpectFound(const std::vector<Wanted>& wanted) {
    for (const Wanted& w : wanted)
        EXPECT_TRUE(w.find(w.name)) << "\"" << w.name << "\" as " << w.asked;
}

// What the pause menu's level class and the fade ask for.
std::vector<Wanted> PauseMenuLookups() {
    // Five sprites, nine buttons, the cursor and the fade make 16 lookups, one for each row of
    // PauseMenu. A new object in that table that is looked up by name needs an entry here too.
    std::vector<Wanted> wanted;
    for (const char* name : {"menu", "fullscreen", "mute", "mutetick", "fullscrtick"})
        wanted.push_back({name, "sprite", AsSprite});
    for (const char* name : {"resume", "restartlevel", "exittomain", "pauseoptions", "yes", "no",
                             "back", "mutebox", "fullscrbox"})
        wanted.push_back({name, "button", AsButton});
    wanted.push_back({"mouse_gui", "MouseGUI", AsMouseGUI});
    wanted.push_back({"fade", "FadeClass", AsFade});
    return wanted;
}

TEST_F(MenuAndPauseContentTest, TheSplashScreenFindsItsLogos) {
    StartLevel(LevelIndex::Splash);
    // The logos are asked for as plain game objects, although the factory makes them as sprites.
    ExpectFound({{"lorvast", "object", AsObject},
                 {"orvane", "object", AsObject},
                 {"logo", "object", AsObject}});
}

TEST_F(MenuAndPauseContentTest, TheMainMenuFindsEveryNameItDrives) {
    StartLevel(LevelIndex::LevelMenu);
    // The list comes to 24 names. Of the level's 27 objects only "ground", "tree" and "background"
    // are missing from it, so renaming one of those three doesn't fail this test.
    std::vector<Wanted> wanted = {
        {"menu", "sprite", AsSprite},
        {"fade", "FadeClass", AsFade},
        {"mouse", "MouseSprite", AsMouseSprite},
    };
    for (const char* name : {"start", "options", "credits", "exit", "tutorial", "one", "two",
                             "three", "back", "mutebox", "fullscrbox", "creditsback"})
        wanted.push_back({name, "button", AsButton});
    // These five are asked for as objects, whereas PauseMenuLookups asks for the first four of
    // them as sprites.
    for (const char* name : {"fullscreen", "mute", "mutetick", "fullscrtick", "creditspage"})
        wanted.push_back({name, "object", AsObject});
    for (const char* name : {"springIcon", "summerIcon", "fallIcon", "winterIcon"})
        wanted.push_back({name, "sprite", AsSprite});
    ExpectFound(wanted);
}

TEST_F(MenuAndPauseContentTest, Tutorial1FindsEveryNameItsClassesLookUp) {
    StartLevel(LevelIndex::Tutorial1);
    // Starts from the 16 pause menu lookups and adds 13 for the world. The remaining nine objects,
    // such as "ground", "sprite0" and the four frames, aren't asked for by name here.
    std::vector<Wanted> wanted = PauseMenuLookups();
    const std::vector<Wanted> world = {
        {"character", "CharacterClass", AsCharacter},
        {"jump", "sound", AsSound},
        {"start", "sprite", AsSprite},
        {"end", "sprite", AsSprite},
        {"mouse", "MouseSprite", AsMouseSprite},
        {"arrowleft", "sprite", AsSprite},
        {"arrowright", "sprite", AsSprite},
        {"arrowup", "sprite", AsSprite},
        {"arrowdown", "sprite", AsSprite},
        {"springIcon", "sprite", AsSprite},
        {"summerIcon", "sprite", AsSprite},
        {"fallIcon", "sprite", AsSprite},
        {"winterIcon", "sprite", AsSprite},
    };
    wanted.insert(wanted.end(), world.begin(), world.end());
    ExpectFound(wanted);
}

TEST_F(MenuAndPauseContentTest, EveryMainLevelsPauseMenuHasTheNamesItsLevelLooksUp) {
    for (const std::uint32_t level : {LevelIndex::Level1, LevelIndex::Level2, LevelIndex::Level3}) {
        SCOPED_TRACE(level);
        StartLevel(level);
        ExpectFound(PauseMenuLookups());
        game.Reset();
    }
}

// --- On a network client

// A network game in which this side is a client.
TEST_F(MenuAndPauseContentTest, OnANetworkClientNoSpriteOfTheseLevelsHasABody) {
    // The creator has to be set before the first StartLevel, because the game made there asks it
    // for its network side. One call serves all four rounds, and the two ASSERTs below confirm
    // that each game really became a client.
    Orvane::ZelNet::SetCreator(&CadrithTest::MakeLocalClient);
    // The expected hidden set further down depends on comparing index numbers: Splash and
    // LevelMenu must stay below Tutorial1 and Level3 above it. The splash has an empty layer 0, so
    // the visibility check has nothing to compare there.
    for (const std::uint32_t level :
         {LevelIndex::Splash, LevelIndex::LevelMenu, LevelIndex::Tutorial1, LevelIndex::Level3}) {
        SCOPED_TRACE(level);
        StartLevel(level);
        ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
        ASSERT_FALSE(game->GetNetworkEngine()->IsServer());
        ExpectBodiesOnEverySprite(false);
        // Everything else as in a single-player game.
        ExpectMadeVisibleBut(0, level >= LevelIndex::Tutorial1
                                    ? std::set<std::string>{"menu", "mouse_gui"}
                                    : std::set<std::string>{});
        game.Reset();
    }
    // With the last game gone the lookup must come back empty and not return the player that was
    // built in the Tutorial1 round.
    EXPECT_EQ(FindCharacterByName("character"), nullptr);
}

TEST_F(MenuAndPauseContentTest, InASinglePlayerGameEverySpriteHasABody) {
    StartLevel(LevelIndex::Tutorial1);
    // The counterpart of the client test: it shows that the bodies are missing there because of
    // the client role and not because the factory never makes them.
    ExpectBodiesOnEverySprite(true);
    const CharacterClass* character = FindCharacterByName("character");
    ASSERT_NE(character, nullptr);
    EXPECT_NE(character->GetPhysicsId(), 0u);
}

// --- The menu at work

TEST_F(MenuAndPauseContentTest, StartingTheMenuHidesTheCreditsPage) {
    StartLevel(LevelIndex::LevelMenu);
    // Makes sure that the level is the class whose start hides the page, so a wrong level class
    // fails here and not further down with a puzzling visibility.
    ASSERT_NE(dynamic_cast<MenuLevel_Class*>(CurrentLevel()), nullptr);
    const Orvane::Sprite* page = FindSpriteByName("creditspage");
    ASSERT_NE(page, nullptr);
    // The same object seen twice: visible in the record taken before the start, hidden in its live
    // state after it.
    EXPECT_TRUE(MadeAs(page).visible);
    EXPECT_FALSE(page->GetVisible());
}

TEST_F(MenuAndPauseContentTest, TheMenuAnswersDownUpAndEnterByOpeningTheLevelPage) {
    StartLevel(LevelIndex::LevelMenu);
    auto* menu = dynamic_cast<MenuLevel_Class*>(CurrentLevel());
    ASSERT_NE(menu, nullptr);
    // The state machine needs a moment to leave its first state; before "MAIN" is reached the keys
    // below would not act on the main page.
    Frames(2);
    ASSERT_EQ(menu->GetPage(), Core::String("MAIN"));

    // Nothing is selected yet, and the first arrow counts from "start" (0), so Down lands on 1. Up
    // then goes back to 0, and Enter opens the page of that item.
    TapKey(Input::KeyDown);
    EXPECT_EQ(menu->selectedItem, 1); // "options"
    TapKey(Input::KeyUp);
    EXPECT_EQ(menu->selectedItem, 0); // "start"
    TapKey(Input::KeyEnter);
    EXPECT_EQ(menu->GetPage(), Core::String("START"));
    EXPECT_FALSE(FindButtonByName("start")->GetVisible());
    EXPECT_TRUE(FindButtonByName("tutorial")->GetVisible());
}

} // namespace MenuAndPauseContentTest
