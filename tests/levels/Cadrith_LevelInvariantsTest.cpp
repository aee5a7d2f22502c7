// What must hold of every level whatever its rows say, each level built
// through the game's own factory on the generated terrain: every row built
// once, in its slot, with its class and in its layer; every sprite with the
// frames of its collision actor; the player made on the start marker; every
// name the level's classes look up present with the class they ask for;
// every still object the rows put on a floor standing on its drawn tiles;
// the route from the start to the portal walkable. What the rows say
// (places, looks, bodies) is the census's business
// (Cadrith_LevelCensusTest).

#include "levels/LevelRun.h"
#include "levels/VisiblePicture.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "engine/Engine_Sprite.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "sound/game/Orvane_Sound.h"
#include "tools/Cadrith_LevelGraphs.h"
#include "tools/Cadrith_Reachability.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LevelInvariantsTest {

using LevelContent::LayerGroup;
using LevelContent::SpriteClass;
using LevelTests::LevelRun;
using LevelTests::WorldLayer;

// --- The rows of a level

// One row of any kind: what the factory must have made of it.
struct Row {
    std::int32_t slot;
    std::string name;
    std::string className;
    std::uint32_t layer; // 0, the HUD layer, or 1
};

const char* ClassNameOf(SpriteClass spriteClass) {
    switch (spriteClass) {
    case SpriteClass::Sprite:
        return "Orvane::Sprite";
    case SpriteClass::BasicSprite:
        return "BasicSpriteClass";
    case SpriteClass::Box:
        return "BoxClass";
    case SpriteClass::Button:
        return "ButtonClass";
    case SpriteClass::Character:
        return "CharacterClass";
    case SpriteClass::Fade:
        return "FadeClass";
    case SpriteClass::MouseGUI:
        return "MouseGUI";
    case SpriteClass::MouseSprite:
        return "MouseSprite";
    case SpriteClass::SelectionBox:
        return "SelectionBox";
    case SpriteClass::Sign:
        return "SignClass";
    }
    return "?";
}

std::vector<Row> RowsOf(int level) {
    std::vector<Row> rows;
    for (const LayerGroup group : {LayerGroup::Hud, LayerGroup::World}) {
        for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows)
            rows.push_back({row.slot, row.name, ClassNameOf(row.spriteClass),
                            group == LayerGroup::Hud ? 0u : 1u});
    }
    const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(level);
    for (const LevelContent::TileMapRow& row : scenery.tileMaps)
        rows.push_back(
            {row.slot, row.name,
             row.mapClass == LevelContent::TileMapClass::Season ? "BaseObject" : "Orvane::TileMap",
             1u});
    for (const LevelContent::SoundRow& row : scenery.sounds)
        rows.push_back({row.slot, row.name, "Orvane::Sound", 1u});
    for (const LevelContent::ParticleSystemRow& row : scenery.particleSystems)
        rows.push_back({row.slot, row.name, "Orvane::ParticleSystem", 1u});
    return rows;
}

// --- The names the game's classes look up, by level

enum class Asked {
    Object,
    Sprite,
    Sound,
    Particles,
    Basic,
    Box,
    Button,
    Character,
    Fade,
    MouseGUI,
    Mouse,
    Selection,
    Sign
};

const char* AskedName(Asked asked) {
    static const char* const names[] = {
        "object",      "sprite",       "sound",          "particle system", "BasicSpriteClass",
        "BoxClass",    "ButtonClass",  "CharacterClass", "FadeClass",       "MouseGUI",
        "MouseSprite", "SelectionBox", "SignClass"};
    return names[static_cast<int>(asked)];
}

const Orvane::GameObject* Find(Asked asked, const char* name) {
    switch (asked) {
    case Asked::Object:
        return FindGameObjectByName(name);
    case Asked::Sprite:
        return FindSpriteByName(name);
    case Asked::Sound:
        return FindSoundByName(name);
    case Asked::Particles:
        return FindParticleSystemByName(name);
    case Asked::Basic:
        return FindBasicSpriteByName(name);
    case Asked::Box:
        return FindBoxByName(name);
    case Asked::Button:
        return FindButtonByName(name);
    case Asked::Character:
        return FindCharacterByName(name);
    case Asked::Fade:
        return FindFadeByName(name);
    case Asked::MouseGUI:
        return FindMouseGUIByName(name);
    case Asked::Mouse:
        return FindMouseSpriteByName(name);
    case Asked::Selection:
        return FindSelectionBoxByName(name);
    case Asked::Sign:
        return FindSignByName(name);
    }
    return nullptr;
}

struct Lookups {
    Asked asked;
    std::vector<const char*> names;
};

// What the pause menu's level class and the fade ask for, in every level
// from level_Tutorial1 to level3.
const std::vector<Lookups> pauseMenu = {
    {Asked::Sprite, {"menu", "fullscreen", "mute", "mutetick", "fullscrtick"}},
    {Asked::Button,
     {"resume", "restartlevel", "exittomain", "pauseoptions", "yes", "no", "back", "mutebox",
      "fullscrbox"}},
    {Asked::MouseGUI, {"mouse_gui"}},
    {Asked::Fade, {"fade"}},
};
// What the character, the season tools and the HUD ask for in every play
// level.
const std::vector<Lookups> playLevel = {
    {Asked::Character, {"character"}},
    {Asked::Sound, {"jump"}},
    {Asked::Sprite,
     {"start", "end", "springIcon", "summerIcon", "fallIcon", "winterIcon", "arrowleft",
      "arrowright", "arrowup", "arrowdown"}},
    {Asked::Mouse, {"mouse"}},
};
// What the season tools ask for once the player holds them (level_Tutorial3
// on).
const std::vector<Lookups> seasonTools = {
    {Asked::Sprite, {"upperLeftFrame", "upperRightFrame", "lowerLeftFrame", "lowerRightFrame"}},
    {Asked::Selection, {"selectionBox"}},
    {Asked::Sound, {"slice_click", "slice_release", "spring", "summer", "fall", "winter"}},
};

std::vector<Lookups> LookupsOf(std::uint32_t level) {
    std::vector<Lookups> wanted;
    const auto add = [&wanted](const std::vector<Lookups>& more) {
        wanted.insert(wanted.end(), more.begin(), more.end());
    };
    if (level >= LevelIndex::Tutorial1 && level <= LevelIndex::Level3) {
        add(pauseMenu);
        add(playLevel);
    }
    if (level >= LevelIndex::Tutorial3 && level <= LevelIndex::Level3)
        add(seasonTools);
    // The key prompt the builder mounts on the player.
    if (level >= LevelIndex::Tutorial2 && level <= LevelIndex::Level1)
        add({{Asked::Sprite, {"eButton"}}});
    switch (level) {
    case LevelIndex::Splash:
        add({{Asked::Object, {"lorvast", "orvane", "logo"}}});
        break;
    case LevelIndex::LevelMenu:
        add({{Asked::Sprite, {"menu", "springIcon", "summerIcon", "fallIcon", "winterIcon"}},
             {Asked::Fade, {"fade"}},
             {Asked::Mouse, {"mouse"}},
             {Asked::Button,
              {"start", "options", "credits", "exit", "tutorial", "one", "two", "three", "back",
               "mutebox", "fullscrbox", "creditsback"}},
             {Asked::Object, {"fullscreen", "mute", "mutetick", "fullscrtick", "creditspage"}}});
        break;
    case LevelIndex::Tutorial2:
        add({{Asked::Sign, {"pit", "box"}},
             {Asked::Fade, {"pit", "box"}},
             {Asked::Box, {"box"}},
             {Asked::Object, {"vine"}}});
        break;
    case LevelIndex::Tutorial3:
        add({{Asked::Sign, {"high", "mushroom_tutorial", "season"}},
             {Asked::Fade, {"high", "mushroom_tutorial", "season"}},
             {Asked::Basic, {"leaves"}},
             {Asked::Particles, {"leavesParticle"}},
             {Asked::Object, {"tree", "mushroom"}}});
        break;
    case LevelIndex::Tutorial4:
        add({{Asked::Sign, {"rain"}},
             {Asked::Fade, {"rain"}},
             {Asked::Sound, {"rain", "cave"}},
             {Asked::Particles, {"rain"}},
             {Asked::Basic, {"floatBar", "colli1"}},
             {Asked::Box, {"box"}},
             {Asked::Object, {"water", "cloud"}}});
        break;
    case LevelIndex::Level1:
        add({{Asked::Sign, {"camera_pan"}},
             {Asked::Fade, {"camera_pan"}},
             {Asked::Basic, {"floatBar", "colli1", "leaves"}},
             {Asked::Box, {"box"}}});
        break;
    case LevelIndex::Level2:
        add({{Asked::Sprite, {"background1"}},
             {Asked::Basic, {"colli1", "floatBar", "leaves"}},
             {Asked::Box, {"box"}},
             {Asked::Sound, {"rain"}},
             {Asked::Particles, {"rain", "leavesParticle"}},
             {Asked::Object, {"tree", "water", "cloud", "vine", "mushroom"}}});
        break;
    case LevelIndex::Level3:
        add({{Asked::Basic, {"floatBar", "colli1"}},
             {Asked::Box, {"box"}},
             {Asked::Sound, {"rain"}},
             {Asked::Particles, {"rain"}}});
        break;
    case LevelIndex::End:
        add({{Asked::Sprite, {"character", "thanks"}}, {Asked::Fade, {"fade"}}});
        break;
    default:
        break;
    }
    return wanted;
}

// --- The checks

// The drawn quad of a sprite, world units.
struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
};

Box DrawnBox(Orvane::Sprite& sprite) {
    const Math::BoundingBox box = sprite.GetDrawable()->GetWorldBoundingBox();
    Box out{box.corners[0].x, box.corners[0].y, box.corners[0].x, box.corners[0].y};
    for (const Math::Vector3D& corner : box.corners) {
        out.left = std::min(out.left, corner.x);
        out.right = std::max(out.right, corner.x);
        out.bottom = std::min(out.bottom, corner.y);
        out.top = std::max(out.top, corner.y);
    }
    return out;
}

class LevelInvariants : public LevelRun, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    std::vector<Orvane::GameObject*> LayerObjects(std::uint32_t layer) const {
        Core::Vector<Orvane::GameObject*> objects;
        game->GetCurrentLevel()->GetLayer(layer)->GetGameObjects(objects);
        return {objects.begin(), objects.end()};
    }

    // Every row's object in its slot, named and of its class, listed once
    // in its layer; no slot holds anything without a row.
    void ExpectEveryRowBuiltOnceInItsSlot(int level) {
        const std::vector<Row> rows = RowsOf(level);
        std::set<std::int32_t> rowSlots;
        std::set<const Orvane::GameObject*> objects;
        for (const Row& row : rows) {
            SCOPED_TRACE("row \"" + row.name + "\" in slot " + std::to_string(row.slot));
            ASSERT_GE(row.slot, 0);
            ASSERT_LT(row.slot, LevelObjectSlotCount);
            EXPECT_TRUE(rowSlots.insert(row.slot).second) << "two rows of one slot";
            Orvane::GameObject* object = levelObjectPointers[row.slot];
            ASSERT_NE(object, nullptr);
            EXPECT_TRUE(objects.insert(object).second) << "one object in two slots";
            EXPECT_EQ(std::string(object->GetName().c_str()), row.name);
            EXPECT_EQ(std::string(object->GetClassName()), row.className);
            const std::vector<Orvane::GameObject*> layer = LayerObjects(row.layer);
            EXPECT_EQ(std::count(layer.begin(), layer.end(), object), 1)
                << "listed in layer " << row.layer;
            // The HUD mark is exactly on the HUD layer's sprites.
            if (const auto* sprite = dynamic_cast<const Orvane::Sprite*>(object)) {
                EXPECT_EQ(sprite->IsHUDObject(), row.layer == 0);
            }
        }
        for (std::int32_t slot = 0; slot < LevelObjectSlotCount; ++slot) {
            EXPECT_TRUE(levelObjectPointers[slot] == nullptr || rowSlots.count(slot) == 1)
                << "slot " << slot << " holds \"" << levelObjectPointers[slot]->GetName().c_str()
                << "\" without a row";
        }
        // The builder's own objects: "layer2" holds the camera alone.
        const std::vector<Orvane::GameObject*> layer2 = LayerObjects(2);
        ASSERT_EQ(layer2.size(), 1u);
        EXPECT_EQ(std::string(layer2[0]->GetName().c_str()), "camera0");
    }

    // A sprite plays the frames its collision actor has shapes for: as
    // many animations, and as many frames in each.
    void ExpectEverySpriteHasItsActorsFrames() {
        for (std::uint32_t layer = 0; layer < 2; ++layer) {
            for (Orvane::GameObject* object : LayerObjects(layer)) {
                auto* sprite = dynamic_cast<Orvane::Sprite*>(object);
                if (sprite == nullptr)
                    continue;
                SCOPED_TRACE(object->GetName().c_str());
                const std::int32_t index = sprite->GetCollisionActorIndex();
                ASSERT_GE(index, 0);
                ASSERT_LT(index, MyLevelFactory::CollisionActorCount);
                const Collision2D::CollisionActor* actor = levels->collisionActors[index];
                ASSERT_NE(actor, nullptr);
                ASSERT_EQ(actor->collisionAnimations.size(), sprite->GetAnimationsCount())
                    << "actor " << index;
                for (std::uint32_t a = 0; a < sprite->GetAnimationsCount(); ++a)
                    EXPECT_EQ(actor->collisionAnimations[a]->collisionFrames.size(),
                              sprite->GetFramesCount(static_cast<std::int32_t>(a)))
                        << "actor " << index << ", animation " << a;
            }
        }
    }

    // The player's row puts it where the level's start marker stands.
    void ExpectThePlayerMadeOnTheStartMarker(int level) {
        const LevelContent::SpriteRow* player = nullptr;
        const LevelContent::SpriteRow* start = nullptr;
        for (const LevelContent::SpriteRow& row :
             LevelContent::SpriteRows(level, LayerGroup::World).rows) {
            if (row.spriteClass == SpriteClass::Character)
                player = &row;
            if (std::string(row.name) == "start")
                start = &row;
        }
        if (player == nullptr)
            return;
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(player->position.x, start->position.x);
        EXPECT_EQ(player->position.y, start->position.y);
    }

    void ExpectEveryLookedUpNamePresent(std::uint32_t level) {
        for (const Lookups& lookups : LookupsOf(level)) {
            for (const char* name : lookups.names) {
                const Orvane::GameObject* found = Find(lookups.asked, name);
                EXPECT_NE(found, nullptr) << "\"" << name << "\" as " << AskedName(lookups.asked);
            }
        }
    }

    // Every visible still object of the world whose picture meets a floor's
    // block (or hovers just above its surface) stands with its bottom edge
    // on that surface. Bodies that fall (the character, the boxes) are
    // checked at rest by the terrain test; the portal hovers at the
    // character's height on purpose, where the character touches it.
    void ExpectStillObjectsStandOnTheirFloors(int level) {
        const CadrithTerrain::LayerTerrain& layer = WorldLayer(level);
        int checked = 0;
        for (Orvane::Sprite* sprite : ObjectsOf<Orvane::Sprite>()) {
            const std::string name = sprite->GetName().c_str();
            Math::Vector2D velocity;
            if (name == "end" || name == "character" || sprite->GetVelocity(velocity) ||
                sprite->GetDrawable().Get() == nullptr || !sprite->GetVisible() ||
                sprite->GetOpacity() <= 0.0f)
                continue;
            const Box box = DrawnBox(*sprite);
            // Parked tools and the HUD wait at negative coordinates; the
            // backdrop spans the level.
            if (box.left < 0 || box.bottom < -1 || box.right - box.left > 400)
                continue;
            // A frame's clear top rows may reach into the earth above a
            // picture that hangs in a window under it: what meets a block is
            // what the picture shows.
            std::string why;
            const float shownTop = LevelTests::VisibleRowsOf(*sprite, why).top;
            ASSERT_FALSE(std::isnan(shownTop)) << name << ": " << why;
            const float x = (box.left + box.right) / 2;
            for (const CadrithTerrain::FloorSpan& floor : layer.floors) {
                if (x <= floor.x1 || x >= floor.x2 || box.bottom >= floor.y + 12 ||
                    shownTop <= floor.bottom)
                    continue;
                ++checked;
                EXPECT_NEAR(box.bottom, floor.y, 2.0f)
                    << name << " at " << sprite->GetPosition().x << ", " << sprite->GetPosition().y
                    << " on the floor at " << floor.y;
            }
        }
        // A level with floors has something standing on them (at least
        // the start marker): a check that met nothing checked nothing.
        if (!layer.floors.empty()) {
            EXPECT_GT(checked, 0);
        }
    }

    // A level with a player has a floor graph, and its route from the
    // start reaches the portal.
    void ExpectTheRouteReachable(int level) {
        const std::optional<Cadrith::LevelGraph> graph = Cadrith::MainLevelGraph(level);
        if (Character() == nullptr && !graph)
            return;
        ASSERT_TRUE(graph) << "a play level without a floor graph";
        const Cadrith::ReachResult result = Cadrith::FindRoute(*graph);
        EXPECT_TRUE(result.reached) << Cadrith::FormatRoute(*graph, result);
    }
};

TEST_P(LevelInvariants, HoldForTheBuiltLevel) {
    const std::uint32_t index = GetParam();
    const int level = static_cast<int>(index);
    Start(index);
    {
        SCOPED_TRACE("every row built once, in its slot, with its class");
        ExpectEveryRowBuiltOnceInItsSlot(level);
    }
    {
        SCOPED_TRACE("every sprite has its actor's frames");
        ExpectEverySpriteHasItsActorsFrames();
    }
    {
        SCOPED_TRACE("the player is made on the start marker");
        ExpectThePlayerMadeOnTheStartMarker(level);
    }
    {
        SCOPED_TRACE("every looked-up name is present");
        ExpectEveryLookedUpNamePresent(index);
    }
    {
        SCOPED_TRACE("still objects stand on their floors");
        ExpectStillObjectsStandOnTheirFloors(level);
    }
    {
        SCOPED_TRACE("the route is reachable");
        ExpectTheRouteReachable(level);
    }
}

std::string LevelName(const ::testing::TestParamInfo<std::uint32_t>& info) {
    std::string name = MyLevelFactory::GetLevelName(static_cast<std::int32_t>(info.param));
    std::replace(name.begin(), name.end(), '_', 'X');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelInvariants,
                         ::testing::Range(std::uint32_t{0},
                                          static_cast<std::uint32_t>(MyLevelFactory::LevelCount)),
                         LevelName);

// Over the ten levels, every creator slot belongs to exactly one row: a
// level's build never overwrites an object another level's code reads from
// its slot.
TEST(LevelSlots, EverySlotBelongsToExactlyOneRowOfOneLevel) {
    std::map<std::int32_t, std::vector<std::string>> users;
    for (int level = 0; level < MyLevelFactory::LevelCount; ++level)
        for (const Row& row : RowsOf(level))
            users[row.slot].push_back(row.name + " of level " + std::to_string(level));
    for (std::int32_t slot = 0; slot < LevelObjectSlotCount; ++slot) {
        const auto found = users.find(slot);
        if (found == users.end()) {
            ADD_FAILURE() << "slot " << slot << " unused";
            continue;
        }
        EXPECT_EQ(found->second.size(), 1u)
            << "slot " << slot << ": " << found->second.front() << " and " << found->second.back();
    }
    EXPECT_EQ(users.size(), static_cast<std::size_t>(LevelObjectSlotCount));
}

} // namespace LevelInvariantsTest
