// The census of the level content, recomputed from the rows alone: the
// sprite classes, tile maps, sounds and particle systems of the main levels
// 6 to 9; over all ten levels the creators' slots, the frame counts each
// sprite shares with its collision actor and the players' start positions.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace MainLevelCensusTest {

using LevelContent::LayerGroup;
using LevelContent::SpriteClass;
using LevelContent::SpriteRow;

// The census treats the end sequence as the last of the main levels, so the range 6 to 9 holds
// three levels with a player and one without. Each loop below uses <=, so both bounds are
// included.
constexpr int FirstMainLevel = LevelIndex::Level1;
constexpr int LastLevel = LevelIndex::End;

// Every sprite row of the levels first to last, HUD files first.
std::vector<SpriteRow> SpriteRowsOf(int first, int last) {
    // The rows are copied into one flat list, in level order, and no longer say which level they
    // came from. A test that needs the level in its check walks the tables itself, as the slot
    // test does.
    std::vector<SpriteRow> rows;
    for (int level = first; level <= last; ++level) {
        for (const LayerGroup group : {LayerGroup::Hud, LayerGroup::World}) {
            for (const SpriteRow& row : LevelContent::SpriteRows(level, group).rows)
                rows.push_back(row);
        }
    }
    return rows;
}

// Turns the enum into the key under which the censuses count. A class with no case here would be
// counted under "?", and the comparison with the expected map would then fail rather than pass
// over it.
const char* ClassName(SpriteClass spriteClass) {
    switch (spriteClass) {
    case SpriteClass::Sprite: return "Orvane::Sprite";
    case SpriteClass::BasicSprite: return "BasicSpriteClass";
    case SpriteClass::Box: return "BoxClass";
    case SpriteClass::Button: return "ButtonClass";
    case SpriteClass::Character: return "CharacterClass";
    case SpriteClass::Fade: return "FadeClass";
    case SpriteClass::MouseGUI: return "MouseGUI";
    case SpriteClass::MouseSprite: return "MouseSprite";
    case SpriteClass::SelectionBox: return "SelectionBox";
    case SpriteClass::Sign: return "SignClass";
    }
    return "?";
}

// The collision actor of index k, from its file's rows.
const CollisionActorData::Actor& ActorRow(int index) {
    // The actors are split into seven tables, reached by the tens of the index, with the units as
    // the row: index 37 is files[3][7]. Nothing is checked here, so the caller must first make
    // sure that the index is at least 0 and below ActorCount.
    static const CollisionActorData::Actor* const files[] = {
        CollisionActorData::actorsOfFile0, CollisionActorData::actorsOfFile1,
        CollisionActorData::actorsOfFile2, CollisionActorData::actorsOfFile3,
        CollisionActorData::actorsOfFile4, CollisionActorData::actorsOfFile5,
        CollisionActorData::actorsOfFile6,
    };
    return files[index / 10][index % 10];
}

// --- Levels 6 to 9

TEST(MainLevelCensusTest, TheMainLevelsMake152SpritesOfTenClasses) {
    // Indexing a std::map with a new key starts its count at zero, so the first row of a class
    // makes it 1.
    std::map<std::string, int> classes;
    for (const SpriteRow& row : SpriteRowsOf(FirstMainLevel, LastLevel))
        ++classes[ClassName(row.spriteClass)];
    // Comparing whole maps checks the names as well as the counts, so an eleventh class fails too.
    // The counts add up to the 152 of the test's name: 64 + 36 + 27 + 7 + 5 + 3 + 3 + 3 + 3 + 1.
    // The parentheses around the expected map keep the macro from splitting it at its commas.
    EXPECT_EQ(classes, (std::map<std::string, int>{
                           {"Orvane::Sprite", 64},
                           {"BasicSpriteClass", 36},
                           {"ButtonClass", 27},
                           {"BoxClass", 7},
                           {"FadeClass", 5},
                           {"CharacterClass", 3},
                           {"MouseGUI", 3},
                           {"MouseSprite", 3},
                           {"SelectionBox", 3},
                           {"SignClass", 1},
                       }));
}

TEST(MainLevelCensusTest, TheMainLevelsMake42MapsOfNineNames23SoundsAndFourParticleSystems) {
    std::map<std::string, int> maps;
    std::size_t sounds = 0;
    std::map<std::string, int> particleSystems;
    for (int level = FirstMainLevel; level <= LastLevel; ++level) {
        // One table gives the maps, sounds and particle systems of a level. Maps and systems are
        // counted by name, while the sounds are only added up.
        const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(level);
        for (const LevelContent::TileMapRow& row : scenery.tileMaps) {
            ++maps[row.name];
            // In the main levels the class follows from the name alone.
            EXPECT_EQ(row.mapClass, LevelContent::TileMapClassOfName(row.name))
                << "level " << level << " " << row.name;
        }
        sounds += scenery.sounds.size();
        for (const LevelContent::ParticleSystemRow& row : scenery.particleSystems)
            ++particleSystems[row.name];
    }
    // The nine counts sum to 42: 5 + 9 + 5 + 3 + 2 + 2 + 14 + 1 + 1. A change to a level's maps
    // has to be carried over to this list, and for levels 8 and 9 also to the next test.
    EXPECT_EQ(maps, (std::map<std::string, int>{
                        {"ground", 5},
                        {"vine", 9},
                        {"mushroom", 5},
                        {"tree", 3},
                        {"cloud", 2},
                        {"water", 2},
                        {"spikes", 14},
                        {"cave", 1},
                        {"tileMap0", 1},
                    }));
    EXPECT_EQ(sounds, 23u);
    EXPECT_EQ(particleSystems, (std::map<std::string, int>{{"leavesParticle", 2}, {"rain", 2}}));
}

// The share of levels 8 and 9 in the census above, file by file.
TEST(MainLevelCensusTest, Level8And9sFilesMakeTheirShareOfTheCensus) {
    // One layer file and the classes it must hold. Level 8's HUD file is not listed among the
    // shares; its size is checked with the creators below.
    struct Share {
        int level;
        LayerGroup group;
        std::map<std::string, int> classes;
    };
    const Share shares[] = {
        {8, LayerGroup::World, {{"Orvane::Sprite", 15}, {"BasicSpriteClass", 12}, {"BoxClass", 2},
                                {"CharacterClass", 1}, {"SelectionBox", 1}, {"MouseSprite", 1}}},
        {9, LayerGroup::Hud, {{"FadeClass", 1}}},
        {9, LayerGroup::World, {{"Orvane::Sprite", 3}}},
    };
    for (const Share& share : shares) {
        SCOPED_TRACE(share.level);
        std::map<std::string, int> classes;
        for (const SpriteRow& row : LevelContent::SpriteRows(share.level, share.group).rows)
            ++classes[ClassName(row.spriteClass)];
        EXPECT_EQ(classes, share.classes);
    }
    std::map<std::string, int> maps8, maps9;
    for (const auto& row : LevelContent::SceneryRows(8).tileMaps)
        ++maps8[row.name];
    for (const auto& row : LevelContent::SceneryRows(9).tileMaps)
        ++maps9[row.name];
    // Level 8 alone accounts for all fourteen "spikes" and the one "cave" of the census above. Its
    // maps sum to 24, a number that returns in the creator count of its layer.
    EXPECT_EQ(maps8, (std::map<std::string, int>{{"cave", 1}, {"spikes", 14}, {"cloud", 1},
                                                 {"water", 1}, {"ground", 1}, {"vine", 5},
                                                 {"mushroom", 1}}));
    EXPECT_EQ(maps9, (std::map<std::string, int>{{"ground", 1}}));
    EXPECT_EQ(LevelContent::SceneryRows(8).sounds.size(), 8u);
    EXPECT_TRUE(LevelContent::SceneryRows(9).sounds.empty());
    // The size must be asserted before the name is read, because element 0 of an empty table may
    // not be touched.
    ASSERT_EQ(LevelContent::SceneryRows(8).particleSystems.size(), 1u);
    EXPECT_STREQ(LevelContent::SceneryRows(8).particleSystems[0].name, "rain");
    EXPECT_TRUE(LevelContent::SceneryRows(9).particleSystems.empty());
}

// Creators per layer file: levels 6 to 8 carry the sixteen of the pause
// menu, level 9 the fade alone.
TEST(MainLevelCensusTest, EachMainLevelLayerHasItsNumberOfCreatorsNumberedFromOne) {
    struct Case {
        int level;
        std::size_t hud;
        std::size_t layer1;
    };
    // The last number counts maps, sounds, World sprites and particle systems together. For level
    // 8 that is 24 + 8 + 32 + 1 = 65, for level 9 it is 1 + 0 + 3 + 0 = 4, matching the shares
    // above.
    const Case cases[] = {{6, 16, 51}, {7, 16, 52}, {8, 16, 65}, {9, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelContent::SpriteRows(c.level, LayerGroup::Hud).rows.size(), c.hud);
        // The four loops must append in just this sequence, since the final check compares each
        // order with its place in the list. In level 8 the maps take 1 to 24, the sounds 25 to 32,
        // the sprites 33 to 64 and the rain 65.
        std::vector<int> orders;
        const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(c.level);
        for (const auto& row : scenery.tileMaps)
            orders.push_back(row.order);
        for (const auto& row : scenery.sounds)
            orders.push_back(row.order);
        for (const auto& row : LevelContent::SpriteRows(c.level, LayerGroup::World).rows)
            orders.push_back(row.order);
        for (const auto& row : scenery.particleSystems)
            orders.push_back(row.order);
        // A matching size together with consecutive numbers from 1 rules out gaps, duplicates and
        // a missing tail.
        ASSERT_EQ(orders.size(), c.layer1);
        // Maps, sounds, sprites, particle systems: the populate's order.
        for (std::size_t i = 0; i < orders.size(); ++i)
            EXPECT_EQ(orders[i], static_cast<int>(i) + 1);
    }
}

// --- All ten levels

TEST(ContentCensusTest, The450CreatorsUseEverySlotOnceWithLevel6sPlayerAndPromptIn241And245) {
    struct Use {
        int level;
        std::string name;
        SpriteClass spriteClass;
    };
    // Keyed by slot and sorted, so the first and last keys are the lowest and highest slot in use.
    // Two creators on one slot end up in the same vector.
    std::map<int, std::vector<Use>> uses;
    // Counted apart from the map, because a shared slot leaves this total unchanged but makes the
    // map one key smaller.
    std::size_t creators = 0;
    for (int level = 0; level <= LastLevel; ++level) {
        for (const LayerGroup group : {LayerGroup::Hud, LayerGroup::World}) {
            for (const SpriteRow& row : LevelContent::SpriteRows(level, group).rows) {
                uses[row.slot].push_back({level, row.name, row.spriteClass});
                ++creators;
            }
        }
        const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(level);
        // Scenery rows are entered as plain sprites just to fill the field. The class is read back
        // for slot 241 alone, which must be a character.
        for (const auto& row : scenery.tileMaps)
            uses[row.slot].push_back({level, row.name, SpriteClass::Sprite});
        for (const auto& row : scenery.sounds)
            uses[row.slot].push_back({level, row.name, SpriteClass::Sprite});
        for (const auto& row : scenery.particleSystems)
            uses[row.slot].push_back({level, row.name, SpriteClass::Sprite});
        creators += scenery.tileMaps.size() + scenery.sounds.size() +
                    scenery.particleSystems.size();
    }
    EXPECT_EQ(creators, 450u);
    // With 450 different whole numbers, the lowest 0 and the highest 449, no slot between them can
    // be unused. The assertion also stops the test before the ends of an empty map are read.
    ASSERT_EQ(uses.size(), 450u);
    EXPECT_EQ(uses.begin()->first, 0);
    EXPECT_EQ(uses.rbegin()->first, 449);
    // Names the first and last user of a shared slot, which the totals above cannot do. No vector
    // here is empty, as a key is made only when a use is pushed.
    for (const auto& [slot, users] : uses) {
        EXPECT_EQ(users.size(), 1u) << "slot " << slot << ": " << users.front().name << " of level "
                                    << users.front().level << " and " << users.back().name
                                    << " of level " << users.back().level;
    }
    // Looking up an absent slot would insert an empty vector, so the size is asserted before
    // element 0 is read, and the lookup comes after the map's own size has been checked.
    ASSERT_EQ(uses[241].size(), 1u);
    EXPECT_EQ(uses[241][0].level, LevelIndex::Level1);
    EXPECT_EQ(uses[241][0].name, "character");
    EXPECT_EQ(uses[241][0].spriteClass, SpriteClass::Character);
    ASSERT_EQ(uses[245].size(), 1u);
    EXPECT_EQ(uses[245][0].level, LevelIndex::Level1);
    EXPECT_EQ(uses[245][0].name, "eButton");
}

TEST(ContentCensusTest, EverySpriteHasTheFramesOfItsCollisionActor) {
    for (const SpriteRow& row : SpriteRowsOf(0, LastLevel)) {
        SCOPED_TRACE(std::string(row.name) + " of " +
                     (row.file != nullptr ? row.file->name : "no file"));
        // These two assertions are the range check that ActorRow relies on.
        ASSERT_GE(row.actor, 0);
        ASSERT_LT(row.actor, CollisionActorData::ActorCount);
        const CollisionActorData::Actor& actor = ActorRow(row.actor);
        const std::span<const LevelContent::Sheet> animations = row.Animations();
        // The loop below indexes the actor's frames by animation, so the sprite may not have more
        // animations than that array has room for.
        ASSERT_LE(animations.size(), CollisionActorData::MaxAnimations);
        for (std::size_t i = 0; i < animations.size(); ++i)
            EXPECT_EQ(actor.frames[i], animations[i].frameCount) << "animation " << i;
        // The entry after the last animation must be 0, so an actor with more animations than its
        // sprite is caught. A sprite that uses all MaxAnimations has no such entry to read.
        if (animations.size() < CollisionActorData::MaxAnimations) {
            EXPECT_EQ(actor.frames[animations.size()], 0) << "actor " << int{row.actor};
        }
    }
}

TEST(ContentCensusTest, EveryPlayerIsMadeOnItsLevelsStartMarker) {
    int players = 0;
    for (int level = 0; level <= LastLevel; ++level) {
        // Both pointers refer to rows of the level's table and are used after the loop, so the
        // rows must outlive the table object that SpriteRows returns.
        const SpriteRow* player = nullptr;
        const SpriteRow* start = nullptr;
        for (const SpriteRow& row : LevelContent::SpriteRows(level, LayerGroup::World).rows) {
            if (row.spriteClass == SpriteClass::Character)
                player = &row;
            if (std::string(row.name) == "start")
                start = &row;
        }
        // Three of the ten levels have no player and are skipped. The count at the end keeps the
        // test from passing when no player was found at all.
        if (player == nullptr)
            continue;
        ++players;
        SCOPED_TRACE(level);
        ASSERT_NE(start, nullptr);
        // Exact comparison is right here, since both positions come straight from the rows with no
        // arithmetic between.
        EXPECT_EQ(player->position.x, start->position.x);
        EXPECT_EQ(player->position.y, start->position.y);
    }
    // Level_Tutorial1 to level_Tutorial4 and the three main levels.
    EXPECT_EQ(players, 7);
}

} // namespace MainLevelCensusTest
