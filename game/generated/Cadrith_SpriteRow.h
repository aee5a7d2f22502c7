#pragma once

// The level content's sprites as data. Every sprite of every level (a plain
// Orvane::Sprite or one of the game's sprite classes) is one SpriteRow, and
// one creator, MyLevelFactory::CreateSprite, makes any row into its object
// (Cadrith_MyLevelFactory_CreateSprite.cpp). The rows of a level are
// written by hand in its own file, game/levels/Cadrith_LevelN.cpp, one
// table per layer group; the level's factory parts hand the tables to the
// creators:
//
//     Cadrith_MyLevelFactory_N_0.cpp   the HUD layer of level N
//     Cadrith_MyLevelFactory_N_1.cpp   layer1 (and layer2) of level N
//
// Each group has its ContentFile (named after the factory part that builds
// it: the name tags the rows' allocations), its rows and its table in
// creation order. A group's names say the level's number and name and the
// group: namespace Level2_Tutorial1_World holds the rows of level 2
// ("level_Tutorial1"), Level2_Tutorial1_WorldSprites their table, and
// Level2_Tutorial1_WorldScenery the scenery table (Cadrith_SceneryRows.h);
// the HUD's are Level2_Tutorial1_Hud and Level2_Tutorial1_HudSprites.
//
//     namespace LevelContent::Level2_Tutorial1_World {     // Cadrith_Level2.cpp
//     constexpr ContentFile file{"Cadrith_MyLevelFactory_2_1", 2, LayerGroup::World};
//     constexpr SpriteRow sprites[] = {
//         {.file = &file, .line = __LINE__, .order = 5, .slot = 49, .name = "start",
//          .sheet = {"START.png", "START"}, .actor = 34, .position = {176, 193}},
//         CharacterRow(&file, __LINE__, 9, 57, {176, 193}),
//     };
//     }
//     constexpr SpriteTable Level2_Tutorial1_WorldSprites{&Level2_Tutorial1_World::file,
//                                                         Level2_Tutorial1_World::sprites};
//
//     void MyLevelFactory::PopulateLevel2Layer1() {        // Cadrith_MyLevelFactory_2_1.cpp
//         CreateTileMaps(LevelContent::Level2_Tutorial1_WorldScenery.tileMaps);
//         CreateSounds(LevelContent::Level2_Tutorial1_WorldScenery.sounds);
//         CreateSprites(LevelContent::Level2_Tutorial1_WorldSprites.rows);
//         LoadLevel2Layer1Collision();
//     }
//
// SpriteRows(level, group) hands out each file's table (the census tests
// and the content tool read every row through it): a new file's table is
// declared below and added to its switch.
//
// A row names only what differs from the defaults below: a row with just
// file, line, order, slot, name, sheet, actor and position is a plain,
// playing, looping, visible sprite of one 1x1 animation of one 1 s frame,
// with a body of type 0, thickness 4, and no physics.
//
// What CreateSprite does with a row, in order (StepOrder::Tutorial, the
// tutorial and menu levels 0 to 5):
//   1. one Orvane::SpriteAnimation per sheet, from GetDirectory +
//      "\Resources\Animations\" + the sheet's file, its grid and its delays,
//      named after the sheet; the object of the row's class from that list;
//      the object into its levelObjectPointers slot;
//   2. unless this side is a network client: a Collision2D::DynamicObject
//      on actor `actor` (animation 0, frame 0) with the row's type,
//      thickness and update-on-idle, the tile-map test by bounding
//      rectangle, z collision 0, can-collide level 0 and the row's extra
//      level; handed to the object in the collision layer of its layer;
//   3. name, actor index (also on a client), opacity, play, position,
//      animation `animation` and frame 0 (not forced), loop, speed 1, no
//      flips but the row's horizontal one, lifetime 0, visibility,
//      rotation, scale, centre, z order;
//   4. physics (rows with a mass, again only off a client): a rigid body of
//      mass `mass`, inertia 0, centre of mass (0, 0), Euler integration; a
//      gravity force (0, -1) x 9.8 where `gravity` is on; velocity (0, 0)
//      and angular velocity 0;
//   5. the HUD mark on the objects of a HUD-layer file;
//   6. the object into its layer (the HUD layer for a HUD-layer file,
//      layer1 otherwise), not networked, no owner.
// StepOrder::MainLevel (the rows of levels 6 to 9, by default) sets the HUD
// mark before the physics and starts the physics with SetCenter(0, 0), so a
// main-level object with a mass ends with its centre at (0, 0). No row has
// both a HUD mark and a mass.
//
// The body exists before the position, rotation and centre are set, so
// they move it too; the rigid body comes after them and starts at the
// object's final pose; the name is set before the layer takes the object,
// which files it under that name and restarts the body's sweep at its
// pose.
//
// Every allocation (animations, object, body, gravity force) goes through
// the engine's allocation entry under the row's file name and line.
//
// Decimals in rows are float literals and mean the nearest float (0.3f,
// 1.01f, 9.8f).

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace LevelContent {

// Which layers a content file fills: the HUD layer, or layer1 and layer2.
enum class LayerGroup : std::uint8_t { Hud = 0, World = 1 };

// The file a row stands in: its name tags the row's allocations, and its
// group picks the row's layer and the HUD mark.
struct ContentFile {
    const char* name = "";
    std::int8_t level = 0;
    LayerGroup group = LayerGroup::World;

    constexpr bool IsHud() const { return group == LayerGroup::Hud; }
};

// One animation: a sheet under "\Resources\Animations\" cut into columns x
// rows cells; frame i is cell (i mod columns, i div columns) and lasts
// delays[i] seconds. There are as many frames as delays (fewer than the
// cells for the three-frame 2 x 2 buttons).
struct Sheet {
    static constexpr std::size_t MaxFrames = 16;

    const char* file = "";
    std::int8_t columns = 1;
    std::int8_t rows = 1;
    std::array<float, MaxFrames> delays{};
    std::uint8_t frameCount = 0;
    const char* name = "";

    constexpr Sheet() = default;
    // A 1 x 1 sheet of one frame of 1 s.
    constexpr Sheet(const char* sheetFile, const char* animationName)
        : Sheet(sheetFile, 1, 1, {1.0f}, animationName) {}
    constexpr Sheet(const char* sheetFile, int columnCount, int rowCount,
                    std::initializer_list<float> frameDelays, const char* animationName)
        : file(sheetFile), columns(static_cast<std::int8_t>(columnCount)),
          rows(static_cast<std::int8_t>(rowCount)), name(animationName) {
        for (float delay : frameDelays) {
            if (frameCount < MaxFrames)
                delays[frameCount++] = delay;
        }
    }

    constexpr std::span<const float> Delays() const { return {delays.data(), frameCount}; }
};

// The classes a row can make; every one is built from the animation list
// alone.
enum class SpriteClass : std::uint8_t {
    Sprite, // Orvane::Sprite
    BasicSprite,
    Box,
    Button,
    Character,
    Fade,
    MouseGUI,
    MouseSprite,
    SelectionBox,
    Sign,
};

// Where the HUD mark and the physics start: the tutorial and menu levels
// (0 to 5) mark after the physics, the main levels (6 to 9) before it and
// begin their physics by clearing the centre.
enum class StepOrder : std::uint8_t { Tutorial, MainLevel };
inline constexpr int FirstMainLevel = 6;

// The order of a file's rows unless a row says otherwise.
constexpr StepOrder StepOrderOf(const ContentFile* file) {
    return file != nullptr && file->level >= FirstMainLevel ? StepOrder::MainLevel
                                                            : StepOrder::Tutorial;
}

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// One sprite object: the columns of a level's sprite table.
struct SpriteRow {
    // The file and line the row stands at: its allocations carry both.
    const ContentFile* file = nullptr;
    std::int32_t line = 0;
    // Creation order within its layer, from 1 (the populate's order, shared
    // with the layer's tile maps, sounds and particle systems).
    std::int16_t order = 0;
    // Its levelObjectPointers entry, 0 to 449.
    std::int16_t slot = 0;
    // The object's name (not the animation's).
    const char* name = "";
    SpriteClass spriteClass = SpriteClass::Sprite;
    // The one animation; when `sheets` is not empty it is the list instead
    // (the character set, the end figure's two animations).
    Sheet sheet{};
    std::span<const Sheet> sheets{};

    // Collision actor 0 to 63: the body's actor and SetCollisionActorIndex.
    std::int8_t actor = 0;
    // Body: type 0 (bounding rectangles) or 1 (shapes), thickness in world
    // units, tested even when nothing moved.
    std::uint8_t collisionType = 0;
    float thickness = 4.0f;
    bool updateOnIdle = false;
    // A can-collide level besides 0 (2 or 5); 0 for none.
    std::uint8_t alsoCollidesWith = 0;

    Point position{};
    Point scale{1.0f, 1.0f};
    float z = 0.0f;
    // The anim column: play, loop.
    bool play = true;
    bool loop = true;
    float opacity = 1.0f;
    bool visible = true;
    float rotation = 0.0f; // degrees
    Point centre{};
    std::int8_t animation = 0;
    bool flipHorizontal = false;

    // Physics: mass 0 means none; gravity (0, -1) x 9.8 with it.
    float mass = 0.0f;
    bool gravity = false;

    // The file's order by default (its level); a row may set its own.
    StepOrder steps = StepOrderOf(file);

    constexpr std::span<const Sheet> Animations() const {
        return sheets.empty() ? std::span<const Sheet>(&sheet, 1) : sheets;
    }
    constexpr bool HasPhysics() const { return mass > 0.0f; }
    constexpr bool IsHud() const { return file != nullptr && file->IsHud(); }
};

// The player's six animations, in the index order the character's code
// selects them by: 0 standing, 1 walking, 2 pushing, 3 pulling, 4 jumping,
// 5 climbing.
inline constexpr std::array<Sheet, 6> CharacterSet{{
    {"STAND.png", 2, 1, {0.5f, 0.5f}, "STAND"},
    {"WALK.png", 2, 2, {0.15f, 0.2f, 0.2f, 0.2f}, "WALK"},
    {"PUSH.png", 2, 2, {0.4f, 0.4f, 0.4f, 0.4f}, "PUSH"},
    {"PULL.png", 2, 2, {0.3f, 0.3f, 0.3f, 0.3f}, "PULL"},
    {"JUMP.png", 2, 1, {0.1f, 3.0f}, "JUMP"},
    {"CLIMB.png", 2, 1, {0.4f, 0.4f}, "CLIMB"},
}};

// The player of a level: everything but its place in the file, its slot,
// its start and the main levels' departures is the same in every level.
constexpr SpriteRow CharacterRow(const ContentFile* file, std::int32_t line, int order, int slot,
                                 Point start) {
    return SpriteRow{.file = file,
                     .line = line,
                     .order = static_cast<std::int16_t>(order),
                     .slot = static_cast<std::int16_t>(slot),
                     .name = "character",
                     .spriteClass = SpriteClass::Character,
                     .sheets = CharacterSet,
                     .actor = 38,
                     .collisionType = 1,
                     .thickness = 8.0f,
                     .updateOnIdle = true,
                     .position = start,
                     .z = 0.3f,
                     .mass = 1.0f};
}

// A level file's sprite rows, in creation order.
struct SpriteTable {
    const ContentFile* file = nullptr;
    std::span<const SpriteRow> rows{};
};

// Each layer group's table (Level<N>_<Name>_HudSprites and _WorldSprites in
// game/levels/Cadrith_LevelN.cpp), declared here so that the level file's
// definition is the program's one.
extern const SpriteTable Level0_Splash_WorldSprites;
extern const SpriteTable Level1_LevelMenu_HudSprites;
extern const SpriteTable Level1_LevelMenu_WorldSprites;
extern const SpriteTable Level2_Tutorial1_HudSprites;
extern const SpriteTable Level2_Tutorial1_WorldSprites;
extern const SpriteTable Level3_Tutorial2_HudSprites;
extern const SpriteTable Level3_Tutorial2_WorldSprites;
extern const SpriteTable Level4_Tutorial3_HudSprites;
extern const SpriteTable Level4_Tutorial3_WorldSprites;
extern const SpriteTable Level5_Tutorial4_HudSprites;
extern const SpriteTable Level5_Tutorial4_WorldSprites;
extern const SpriteTable Level6_Level1_HudSprites;
extern const SpriteTable Level6_Level1_WorldSprites;
extern const SpriteTable Level7_Level2_HudSprites;
extern const SpriteTable Level7_Level2_WorldSprites;
extern const SpriteTable Level8_Level3_HudSprites;
extern const SpriteTable Level8_Level3_WorldSprites;
extern const SpriteTable Level9_End_HudSprites;
extern const SpriteTable Level9_End_WorldSprites;

// The table of level `level`'s file of group `group`; an empty one (no
// file, no rows) for a file without sprites.
SpriteTable SpriteRows(int level, LayerGroup group);

} // namespace LevelContent
