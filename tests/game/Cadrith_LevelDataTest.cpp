// Every object of every level, as the game's own factory builds it, held
// against the level data: its layer, its place in the layer's creation
// order, its name, its class, where it stands and how big it is (a tile
// map's columns and rows, any object's scale). The tables below are written
// from the level data itself, row by row, never from what the code makes
// (the census files record that): an object moved to suit our terrain, a
// vine cut short or a row out of its place fails here by name.

#include "ContentTestSupport.h"

#include "framework/Orvane_TileMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace LevelDataTest {

// Serves both as a position and as a pair of scale factors. It stays a plain aggregate so that the
// tables can write it as {200, 0}: whole-number constants convert to float in braces only because
// the compiler can see that the value survives exactly.
struct Pair {
    float x = 0.0f;
    float y = 0.0f;
};

// Size in cells, not in world units. Zero by zero doubles as the mark of an object that isn't a
// tile map, and Made::Of leaves the same zeros for such an object, so the two sides agree without
// a separate flag.
struct Tiles {
    std::uint32_t columns = 0; // 0: not a tile map
    std::uint32_t rows = 0;
};

// One object of the level data, in its layer's creation order.
struct Expected {
    // Points at a string literal, which lives as long as the program, so rows can be constexpr and
    // copied from one table to another. Names are not unique within a layer: level 3 has a sign, a
    // fade and a box all called "box", told apart by class and position.
    const char* name = "";
    // One of the class-name constants below. It is matched exactly against what GetClassName
    // returned when the object was recorded.
    const char* type = "";
    // Leaving this out of a row does not skip the check, it expects the origin. The sounds of
    // level 4 rely on that.
    Pair at{};
    // Must be given for a BaseObject row as well as for an Orvane::TileMap row, since the size is
    // read from whatever can be cast to a tile map.
    Tiles tiles{};
    // Defaults to one rather than zero, so a row that says nothing about scale still demands an
    // unscaled, unmirrored object.
    Pair scale{1.0f, 1.0f};
};

// The classes as the objects name themselves.
constexpr const char* Sprite = "Orvane::Sprite";
constexpr const char* Map = "Orvane::TileMap";
// Rows of this class carry columns and rows too: a vine of {1, 12} is one column wide and twelve
// rows high. An object reporting this name that was not also an Orvane::TileMap would fail on its
// size.
constexpr const char* Season = "BaseObject";
constexpr const char* Sound = "Orvane::Sound";
constexpr const char* Particles = "Orvane::ParticleSystem";
constexpr const char* Button = "ButtonClass";
// Covers two uses in the tables: the screen fades, scaled by Screen, and the fades that share a
// sign's name, such as "pit" in level 3, which keep the default scale of one.
constexpr const char* Fade = "FadeClass";
constexpr const char* Basic = "BasicSpriteClass";
constexpr const char* Cursor = "MouseSprite";
// The pause menu's own cursor, in layer 0. The play levels also have a MouseSprite named "mouse"
// in layer 1, so the two must not be swapped.
constexpr const char* MenuCursor = "MouseGUI";
constexpr const char* Sign = "SignClass";
constexpr const char* Box = "BoxClass";
constexpr const char* Selection = "SelectionBox";
constexpr const char* Character = "CharacterClass";

// Scales are compared without tolerance, so the object has to hold exactly the float nearest 1.01.
// A scale worked out another way and off in its last bit would fail.
constexpr Pair Wide{1.01f, 1.0f}; // the three-frame buttons
// These are scale factors like any other Pair in a scale field, not a size in columns and rows.
constexpr Pair Screen{800, 600};  // the fades
// A negative factor turns the picture over along that axis and leaves its size alone. The sign is
// part of the check, so an object that lost its mirroring fails on scale x.
constexpr Pair Mirrored{-1, 1};   // left to right
constexpr Pair Flipped{1, -1};    // top to bottom
constexpr Pair Turned{-1, -1};    // both ways
// Shared by the play levels' backdrop row and the background of level 9. Level 7 writes its own
// {2, 3} instead.
constexpr Pair Backdrop{3, 3};

// clang-format off

// --- Level 0 "splash"
constexpr Expected splashWorld[] = {
    {.name = "lorvast", .type = Sprite, .at = {0, 0}, .scale = {0.4f, 0.4f}},
    {.name = "orvane", .type = Sprite, .at = {0, 0}, .scale = {0.9f, 0.9f}},
    {.name = "logo", .type = Sprite, .at = {0, 0}},
};

// --- Level 1 "levelMenu"
constexpr Expected menuHud[] = {
    {.name = "fade", .type = Fade, .at = {0, 0}, .scale = Screen},
};
// Several buttons stand on the same spot or one unit apart, for example "options" at {201, -116}
// and "two" at {202, -116}. These near-equal numbers are separate rows, not slips to be evened
// out, and their order matters as much as their values.
constexpr Expected menuWorld[] = {
    {.name = "ground", .type = Map, .at = {-402, -301}, .tiles = {100, 50}},
    {.name = "tree", .type = Map, .at = {-418, -173}, .tiles = {15, 15}},
    {.name = "background", .type = Sprite, .at = {4, 2}},
    {.name = "menu", .type = Sprite, .at = {200, 0}},
    {.name = "options", .type = Button, .at = {201, -116}, .scale = Wide},
    {.name = "back", .type = Button, .at = {202, -244}, .scale = Wide},
    {.name = "tutorial", .type = Button, .at = {202, 12}, .scale = Wide},
    {.name = "one", .type = Button, .at = {202, -52}, .scale = Wide},
    {.name = "two", .type = Button, .at = {202, -116}, .scale = Wide},
    {.name = "three", .type = Button, .at = {202, -180}, .scale = Wide},
    {.name = "credits", .type = Button, .at = {201, -180}, .scale = Wide},
    {.name = "mutebox", .type = Button, .at = {115, -109}},
    {.name = "fullscrbox", .type = Button, .at = {115, -50}},
    {.name = "fullscreen", .type = Sprite, .at = {222, -50}},
    {.name = "mute", .type = Sprite, .at = {222, -110}},
    {.name = "creditspage", .type = Sprite, .at = {0, 0}},
    {.name = "creditsback", .type = Button, .at = {326, -269}, .scale = Wide},
    {.name = "mutetick", .type = Sprite, .at = {125, -104}},
    {.name = "fullscrtick", .type = Sprite, .at = {125, -40}},
    {.name = "start", .type = Button, .at = {201, -52}, .scale = Wide},
    {.name = "exit", .type = Button, .at = {201, -244}, .scale = Wide},
    {.name = "mouse", .type = Cursor, .at = {-850, -549}},
    {.name = "springIcon", .type = Sprite, .at = {-834, -565}},
    {.name = "summerIcon", .type = Sprite, .at = {-834, -565}},
    {.name = "fallIcon", .type = Sprite, .at = {-834, -565}},
    {.name = "winterIcon", .type = Sprite, .at = {-834, -565}},
};

// --- The pause menu of the play levels (levels 3 to 8 in this order;
// level 2 makes the two ticks the other way round).
constexpr Expected pauseMenu[] = {
    {.name = "menu", .type = Sprite, .at = {175, 0}},
    {.name = "resume", .type = Button, .at = {177, -52}, .scale = Wide},
    {.name = "restartlevel", .type = Button, .at = {176, -116}, .scale = Wide},
    {.name = "exittomain", .type = Button, .at = {176, -244}, .scale = Wide},
    {.name = "pauseoptions", .type = Button, .at = {176, -180}, .scale = Wide},
    {.name = "yes", .type = Button, .at = {176, -180}, .scale = Wide},
    {.name = "no", .type = Button, .at = {176, -244}, .scale = Wide},
    {.name = "back", .type = Button, .at = {178, -242}, .scale = Wide},
    {.name = "mutebox", .type = Button, .at = {80, -114}},
    {.name = "fullscrbox", .type = Button, .at = {80, -66}},
    {.name = "fullscreen", .type = Sprite, .at = {197, -67}},
    {.name = "mute", .type = Sprite, .at = {200, -112}},
    {.name = "mutetick", .type = Sprite, .at = {90, -104}},
    {.name = "fullscrtick", .type = Sprite, .at = {90, -56}},
    {.name = "mouse_gui", .type = MenuCursor, .at = {-550, -100}},
    {.name = "fade", .type = Fade, .at = {0, 0}, .scale = Screen},
};
// Copies the shared rows by zero-based index, with 13 before 12 to put "fullscrtick" ahead of
// "mutetick". A changed row in pauseMenu carries over here by itself, but an inserted or removed
// one shifts the indices, and this list must then be rewritten by hand.
constexpr Expected tutorial1PauseMenu[] = {
    pauseMenu[0], pauseMenu[1], pauseMenu[2], pauseMenu[3], pauseMenu[4], pauseMenu[5],
    pauseMenu[6], pauseMenu[7], pauseMenu[8], pauseMenu[9], pauseMenu[10], pauseMenu[11],
    pauseMenu[13], pauseMenu[12], pauseMenu[14], pauseMenu[15],
};

// The tools every play level places far outside its playfield: the
// selection box's four corners, the cursor and its icons, the camera's
// arrows.
constexpr Expected upperRightFrame{.name = "upperRightFrame", .type = Sprite, .at = {-468, -208}, .scale = Mirrored};
// The four corners share one position and differ in name and in the signs of their scale. Levels
// list them in one of two orders: levels 2, 6 and 7 begin with upperRightFrame, levels 3, 4, 5 and
// 8 end with it. Keep each level's own order.
constexpr Expected lowerLeftFrame{.name = "lowerLeftFrame", .type = Sprite, .at = {-468, -208}, .scale = Flipped};
constexpr Expected lowerRightFrame{.name = "lowerRightFrame", .type = Sprite, .at = {-468, -208}, .scale = Turned};
// The corner that is neither mirrored nor flipped, so it leaves the scale at its default of one by
// one.
constexpr Expected upperLeftFrame{.name = "upperLeftFrame", .type = Sprite, .at = {-468, -208}};
constexpr Expected arrowDown{.name = "arrowdown", .type = Sprite, .at = {-500, 35}};
constexpr Expected arrowLeft{.name = "arrowleft", .type = Sprite, .at = {-500, 413}};
// Mirrored where arrowLeft is plain, just as arrowUp is flipped where arrowDown is plain. Each
// arrow has its own height, so unlike the frames they can't share a position.
constexpr Expected arrowRight{.name = "arrowright", .type = Sprite, .at = {-500, 282}, .scale = Mirrored};
constexpr Expected arrowUp{.name = "arrowup", .type = Sprite, .at = {-500, 166}, .scale = Flipped};
// The object's name is "background1", not the constant's. Level 7 doesn't use this row because its
// backdrop stands at {1600, 1500} with another scale.
constexpr Expected backdrop{.name = "background1", .type = Sprite, .at = {2400, 1500}, .scale = Backdrop};
// Appears from level 4 on. Levels 2 and 3 have the four corner frames but not this object, so
// adding it there would make the object count fail.
constexpr Expected selectionBox{.name = "selectionBox", .type = Selection, .at = {-467, -131}};
// Used by levels 6, 7 and 8. Level 4 has an object of the same name and class at another position
// and writes its row out in full.
constexpr Expected leavesTemplate{.name = "leaves", .type = Basic, .at = {81, -229}};

// Builds the row of a season icon, which differs between levels only in name, order and position.
// In the tables an icon stands 16 right of and 16 below the level's "mouse": in level 7 the mouse
// is at {-511, 234}, so the icons are at {-495, 218}. Move both together if the data moves.
constexpr Expected Icon(const char* name, Pair at) { return {.name = name, .type = Sprite, .at = at}; }

// The two sets of markers of the water's behaviours, in the order of
// levels 6 and 7 (level 8 makes them in another).
constexpr Expected colli1a{.name = "colli1", .type = Basic, .at = {286, -176}};
// Has the same name as colli1a, so only the position tells the two sets apart. Levels 6 and 7
// start the first set with colli1a and the second with this one.
constexpr Expected colli1b{.name = "colli1", .type = Basic, .at = {154, -228}};
// One constant serves both sets, because the two objects of this name stand at the same place in
// levels 6 to 8. The same goes for colli4, colli8 and colli16. Level 5 places its ten markers
// elsewhere and lists them in full.
constexpr Expected colli2{.name = "colli2", .type = Basic, .at = {144, -255}};
constexpr Expected colli4{.name = "colli4", .type = Basic, .at = {219, -215}};
constexpr Expected colli8{.name = "colli8", .type = Basic, .at = {230, -269}};
constexpr Expected colli16{.name = "colli16", .type = Basic, .at = {81, -148}};

// --- Level 2 "level_Tutorial1"
constexpr Expected tutorial1World[] = {
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {100, 50}},
    {.name = "jump", .type = Sound, .at = {0, 0}},
    backdrop,
    {.name = "end", .type = Sprite, .at = {983, 626}},
    {.name = "start", .type = Sprite, .at = {176, 193}},
    {.name = "sprite0", .type = Sprite, .at = {769, 197}},
    {.name = "sprite1", .type = Sprite, .at = {210, 110}},
    {.name = "sprite2", .type = Sprite, .at = {151, 110}},
    {.name = "character", .type = Character, .at = {176, 193}},
    upperRightFrame, lowerLeftFrame, lowerRightFrame, upperLeftFrame,
    {.name = "mouse", .type = Cursor, .at = {-550, -100}},
    Icon("fallIcon", {-534, -116}), Icon("winterIcon", {-534, -116}),
    Icon("springIcon", {-534, -116}), Icon("summerIcon", {-534, -116}),
    arrowRight, arrowUp, arrowDown, arrowLeft,
};

// --- Level 3 "level_Tutorial2"
constexpr Expected tutorial2World[] = {
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {100, 50}},
    {.name = "spikes", .type = Map, .at = {1696, 0}, .tiles = {7, 6}},
    {.name = "vine", .type = Season, .at = {2745, 500}, .tiles = {1, 12}},
    {.name = "vine", .type = Season, .at = {2603, 609}, .tiles = {1, 15}},
    {.name = "jump", .type = Sound, .at = {-340, 0}},
    backdrop,
    {.name = "end", .type = Sprite, .at = {2191, 1137}},
    {.name = "start", .type = Sprite, .at = {77, 129}},
    {.name = "pit", .type = Sign, .at = {1183, 417}},
    {.name = "box", .type = Sign, .at = {1962, 416}},
    {.name = "sprite0", .type = Sprite, .at = {2824, 570}},
    {.name = "box", .type = Fade, .at = {1962, 532}},
    {.name = "pit", .type = Fade, .at = {1181, 534}},
    {.name = "character", .type = Character, .at = {77, 129}},
    {.name = "box", .type = Box, .at = {2129, 429}},
    lowerLeftFrame, lowerRightFrame, upperLeftFrame, upperRightFrame,
    {.name = "mouse", .type = Cursor, .at = {-550, -100}},
    Icon("springIcon", {-534, -116}), Icon("summerIcon", {-534, -116}),
    Icon("fallIcon", {-534, -116}), Icon("winterIcon", {-534, -116}),
    {.name = "eButton", .type = Sprite, .at = {117, 163}},
    arrowDown, arrowLeft, arrowRight, arrowUp,
};

// --- Level 4 "level_Tutorial3"
constexpr Expected tutorial3World[] = {
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {150, 50}},
    {.name = "tree", .type = Season, .at = {738, 96}, .tiles = {10, 10}},
    {.name = "tree", .type = Season, .at = {320, 736}, .tiles = {10, 10}},
    {.name = "mushroom", .type = Season, .at = {1291, 97}, .tiles = {2, 2}},
    {.name = "slice_click", .type = Sound}, {.name = "slice_release", .type = Sound},
    {.name = "winter", .type = Sound}, {.name = "summer", .type = Sound},
    {.name = "spring", .type = Sound}, {.name = "fall", .type = Sound},
    {.name = "jump", .type = Sound},
    backdrop,
    selectionBox,
    {.name = "end", .type = Sprite, .at = {1553, 466}},
    {.name = "start", .type = Sprite, .at = {136, 769}},
    {.name = "high", .type = Sign, .at = {639, 768}},
    {.name = "mushroom_tutorial", .type = Sign, .at = {1163, 128}},
    {.name = "mushroom_tutorial", .type = Fade, .at = {1161, 246}},
    {.name = "season", .type = Sign, .at = {207, 768}},
    {.name = "character", .type = Character, .at = {136, 769}},
    {.name = "leaves", .type = Basic, .at = {-158, -257}},
    lowerLeftFrame, lowerRightFrame, upperLeftFrame, upperRightFrame,
    {.name = "mouse", .type = Cursor, .at = {-550, -100}},
    Icon("fallIcon", {-534, -116}), Icon("winterIcon", {-534, -116}),
    Icon("springIcon", {-534, -116}), Icon("summerIcon", {-534, -116}),
    {.name = "high", .type = Fade, .at = {635, 885}},
    {.name = "season", .type = Fade, .at = {209, 885}},
    {.name = "eButton", .type = Sprite, .at = {167, 811}},
    arrowDown, arrowLeft, arrowRight, arrowUp,
    {.name = "leavesParticle", .type = Particles, .at = {195, -77}},
};

// --- Level 5 "level_Tutorial4"
constexpr Expected tutorial4World[] = {
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {150, 50}},
    {.name = "cloud", .type = Season, .at = {776, 705}, .tiles = {7, 2}},
    {.name = "water", .type = Season, .at = {768, 0}, .tiles = {8, 10}},
    {.name = "slice_click", .type = Sound}, {.name = "slice_release", .type = Sound},
    {.name = "cave", .type = Sound, .at = {127, 419}},
    {.name = "jump", .type = Sound},
    {.name = "winter", .type = Sound}, {.name = "summer", .type = Sound},
    {.name = "spring", .type = Sound}, {.name = "fall", .type = Sound},
    {.name = "rain", .type = Sound, .at = {888, 731}},
    backdrop,
    {.name = "floatBar", .type = Basic, .at = {626, -153}},
    {.name = "colli1", .type = Basic, .at = {302, -235}},
    {.name = "colli2", .type = Basic, .at = {556, -217}},
    {.name = "colli4", .type = Basic, .at = {566, -198}},
    {.name = "colli8", .type = Basic, .at = {591, -247}},
    {.name = "colli16", .type = Basic, .at = {-250, -162}},
    {.name = "colli1", .type = Basic, .at = {472, -246}},
    {.name = "colli2", .type = Basic, .at = {414, -236}},
    {.name = "colli4", .type = Basic, .at = {630, -194}},
    {.name = "colli8", .type = Basic, .at = {528, -195}},
    {.name = "colli16", .type = Basic, .at = {-136, -366}},
    {.name = "end", .type = Sprite, .at = {1168, 367}},
    {.name = "start", .type = Sprite, .at = {204, 417}},
    {.name = "rain", .type = Sign, .at = {731, 416}},
    {.name = "rain", .type = Fade, .at = {735, 534}},
    selectionBox,
    {.name = "character", .type = Character, .at = {204, 417}},
    {.name = "box", .type = Box, .at = {400, 426}},
    lowerLeftFrame, lowerRightFrame, upperLeftFrame, upperRightFrame,
    {.name = "mouse", .type = Cursor, .at = {-550, -100}},
    Icon("summerIcon", {-534, -116}), Icon("fallIcon", {-534, -116}),
    Icon("winterIcon", {-534, -116}), Icon("springIcon", {-534, -116}),
    {.name = "eButton", .type = Sprite, .at = {231, 458}},
    arrowUp, arrowDown, arrowLeft, arrowRight,
    {.name = "rain", .type = Particles, .at = {887, 737}},
};

// --- Level 6 "level1"
constexpr Expected level1World[] = {
    {.name = "tileMap0", .type = Map, .at = {897, -288}, .tiles = {53, 70}},
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {100, 100}},
    {.name = "tree", .type = Season, .at = {2560, 384}, .tiles = {10, 10}},
    {.name = "mushroom", .type = Season, .at = {1199, 1664}, .tiles = {2, 2}},
    {.name = "vine", .type = Season, .at = {1710, 1472}, .tiles = {1, 13}},
    {.name = "vine", .type = Season, .at = {1335, 321}, .tiles = {1, 8}},
    {.name = "tree", .type = Season, .at = {480, 224}, .tiles = {10, 10}},
    {.name = "vine", .type = Season, .at = {2262, 417}, .tiles = {1, 15}},
    {.name = "slice_click", .type = Sound, .at = {0, 80}},
    {.name = "slice_release", .type = Sound, .at = {0, 80}},
    {.name = "jump", .type = Sound, .at = {0, 80}},
    {.name = "winter", .type = Sound, .at = {0, 80}},
    {.name = "summer", .type = Sound, .at = {0, 80}},
    {.name = "spring", .type = Sound, .at = {0, 80}},
    {.name = "fall", .type = Sound, .at = {0, 80}},
    backdrop,
    {.name = "floatBar", .type = Basic, .at = {1199, 1632}},
    colli1a, colli2, colli4, colli8, colli16,
    colli1b, colli2, colli4, colli8, colli16,
    {.name = "end", .type = Sprite, .at = {3054, 1744}},
    {.name = "start", .type = Sprite, .at = {262, 1121}},
    selectionBox,
    {.name = "camera_pan", .type = Sign, .at = {344, 1120}},
    {.name = "camera_pan", .type = Fade, .at = {349, 1238}},
    {.name = "box", .type = Box, .at = {1236, 624}},
    {.name = "character", .type = Character, .at = {262, 1121}},
    {.name = "box", .type = Box, .at = {1818, 1234}},
    leavesTemplate,
    upperRightFrame, lowerLeftFrame, lowerRightFrame, upperLeftFrame,
    {.name = "mouse", .type = Cursor, .at = {-550, -20}},
    Icon("summerIcon", {-534, -36}), Icon("fallIcon", {-534, -36}),
    Icon("winterIcon", {-534, -36}), Icon("springIcon", {-534, -36}),
    {.name = "eButton", .type = Sprite, .at = {295, 1155}},
    arrowDown, arrowLeft, arrowRight, arrowUp,
    {.name = "leavesParticle", .type = Particles, .at = {188, -224}},
};

// --- Level 7 "level2"
constexpr Expected level2World[] = {
    {.name = "tree", .type = Season, .at = {352, 1216}, .tiles = {15, 15}},
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {100, 100}},
    {.name = "mushroom", .type = Season, .at = {2497, 861}, .tiles = {2, 2}},
    {.name = "mushroom", .type = Season, .at = {2339, 1053}, .tiles = {2, 2}},
    {.name = "cloud", .type = Season, .at = {608, 1728}, .tiles = {10, 2}},
    {.name = "vine", .type = Season, .at = {1659, 737}, .tiles = {1, 15}},
    {.name = "mushroom", .type = Season, .at = {2497, 1245}, .tiles = {2, 2}},
    {.name = "water", .type = Season, .at = {192, 416}, .tiles = {25, 25}},
    {.name = "ground", .type = Map, .at = {192, 672}, .tiles = {10, 17}},
    {.name = "slice_click", .type = Sound, .at = {0, 389}},
    {.name = "slice_release", .type = Sound, .at = {0, 389}},
    {.name = "jump", .type = Sound, .at = {0, 389}},
    {.name = "winter", .type = Sound, .at = {0, 389}},
    {.name = "summer", .type = Sound, .at = {0, 389}},
    {.name = "spring", .type = Sound, .at = {0, 389}},
    {.name = "fall", .type = Sound, .at = {0, 389}},
    {.name = "rain", .type = Sound, .at = {772, 1732}},
    {.name = "background1", .type = Sprite, .at = {1600, 1500}, .scale = {2, 3}},
    {.name = "start", .type = Sprite, .at = {320, 129}},
    {.name = "floatBar", .type = Basic, .at = {592, 322}},
    colli1a, colli2, colli4, colli8, colli16,
    colli1b, colli2, colli4, colli8, colli16,
    {.name = "end", .type = Sprite, .at = {1711, 1554}},
    {.name = "box", .type = Box, .at = {2091, 169}},
    {.name = "character", .type = Character, .at = {320, 129}},
    {.name = "box", .type = Box, .at = {384, 467}},
    {.name = "box", .type = Box, .at = {2365, 364}},
    leavesTemplate,
    selectionBox,
    upperRightFrame, lowerLeftFrame, lowerRightFrame, upperLeftFrame,
    {.name = "mouse", .type = Cursor, .at = {-511, 234}},
    Icon("winterIcon", {-495, 218}), Icon("springIcon", {-495, 218}),
    Icon("summerIcon", {-495, 218}), Icon("fallIcon", {-495, 218}),
    arrowDown, arrowLeft, arrowRight, arrowUp,
    {.name = "rain", .type = Particles, .at = {770, 1761}},
    {.name = "leavesParticle", .type = Particles, .at = {-12, -365}},
};

// --- Level 8 "level3"
constexpr Pair Squat{1.0f, 0.9f}; // two patches of spikes drawn at nine tenths of their height
// Fourteen rows are called "spikes", some almost on top of each other: {640, 580} has 10 by 3
// tiles and {640, 577} has 3 by 3. Only their order ties a row to its object, so a row inserted or
// dropped sets each later row against the wrong object. The ten water markers are split here, with
// "end", "start" and "floatBar" standing before the last two.
constexpr Expected level3World[] = {
    {.name = "cave", .type = Map, .at = {0, 0}, .tiles = {97, 49}},
    {.name = "spikes", .type = Map, .at = {640, 580}, .tiles = {10, 3}},
    {.name = "spikes", .type = Map, .at = {896, 64}, .tiles = {7, 4}},
    {.name = "spikes", .type = Map, .at = {638, -247}, .tiles = {7, 4}},
    {.name = "spikes", .type = Map, .at = {416, 1248}, .tiles = {3, 10}},
    {.name = "spikes", .type = Map, .at = {417, 577}, .tiles = {3, 18}},
    {.name = "spikes", .type = Map, .at = {0, 640}, .tiles = {3, 29}},
    {.name = "spikes", .type = Map, .at = {0, 608}, .tiles = {5, 2}},
    {.name = "spikes", .type = Map, .at = {128, 160}, .tiles = {2, 15}},
    {.name = "spikes", .type = Map, .at = {2720, 645}, .tiles = {3, 3}, .scale = Squat},
    {.name = "spikes", .type = Map, .at = {160, 160}, .tiles = {8, 1}},
    {.name = "spikes", .type = Map, .at = {1053, 577}, .tiles = {10, 3}},
    {.name = "spikes", .type = Map, .at = {1760, 620}, .tiles = {10, 3}},
    {.name = "spikes", .type = Map, .at = {2688, 291}, .tiles = {1, 2}, .scale = Squat},
    {.name = "spikes", .type = Map, .at = {640, 577}, .tiles = {3, 3}},
    {.name = "cloud", .type = Season, .at = {2016, 1824}, .tiles = {10, 2}},
    {.name = "water", .type = Season, .at = {0, 0}, .tiles = {97, 53}},
    {.name = "ground", .type = Map, .at = {0, 0}, .tiles = {150, 150}},
    {.name = "vine", .type = Season, .at = {336, 288}, .tiles = {1, 30}},
    {.name = "mushroom", .type = Season, .at = {2977, 705}, .tiles = {2, 2}},
    {.name = "vine", .type = Season, .at = {128, 736}, .tiles = {1, 30}},
    {.name = "vine", .type = Season, .at = {2289, 416}, .tiles = {1, 10}},
    {.name = "vine", .type = Season, .at = {1453, 427}, .tiles = {1, 20}},
    {.name = "vine", .type = Season, .at = {2835, 994}, .tiles = {1, 10}},
    {.name = "slice_click", .type = Sound, .at = {-4409, 1680}},
    {.name = "slice_release", .type = Sound, .at = {-4409, 1680}},
    {.name = "jump", .type = Sound, .at = {-4409, 1680}},
    {.name = "winter", .type = Sound, .at = {-4409, 1680}},
    {.name = "summer", .type = Sound, .at = {-4409, 1680}},
    {.name = "spring", .type = Sound, .at = {-4409, 1680}},
    {.name = "fall", .type = Sound, .at = {-4409, 1680}},
    {.name = "rain", .type = Sound, .at = {2161, 1851}},
    backdrop,
    colli4, colli8, colli16, colli1b, colli2, colli4, colli8, colli16,
    {.name = "end", .type = Sprite, .at = {1226, 1266}},
    {.name = "start", .type = Sprite, .at = {1026, 1730}},
    {.name = "floatBar", .type = Basic, .at = {2400, 128}},
    colli1a, colli2,
    {.name = "box", .type = Box, .at = {892, 917}},
    {.name = "box", .type = Box, .at = {2803, 209}},
    leavesTemplate,
    {.name = "character", .type = Character, .at = {1026, 1730}},
    selectionBox,
    lowerLeftFrame, lowerRightFrame, upperLeftFrame, upperRightFrame,
    {.name = "mouse", .type = Cursor, .at = {-705, 63}},
    Icon("winterIcon", {-689, 47}), Icon("springIcon", {-689, 47}),
    Icon("summerIcon", {-689, 47}), Icon("fallIcon", {-689, 47}),
    arrowUp, arrowDown, arrowLeft, arrowRight,
    {.name = "rain", .type = Particles, .at = {2167, 1855}},
};

// --- Level 9 "end"
constexpr Expected endHud[] = {
    {.name = "fade", .type = Fade, .at = {0, 0}, .scale = Screen},
};
// The "character" of this level is a plain Orvane::Sprite, unlike the CharacterClass object of the
// same name in the play levels.
constexpr Expected endWorld[] = {
    {.name = "ground", .type = Map, .at = {-400, -332}, .tiles = {100, 50}},
    {.name = "background", .type = Sprite, .at = {0, 0}, .scale = Backdrop},
    {.name = "thanks", .type = Sprite, .at = {0, 150}},
    {.name = "character", .type = Sprite, .at = {-500, -145}},
};

// clang-format on

struct LevelData {
    // Picks the level to start and the name shown for it. It is signed for GetLevelName and cast
    // to unsigned for StartLevel, so it must not be negative.
    std::int32_t index;
    // Expected rows of layer 0. The spans only view the tables, which is sound because those
    // arrays have static storage; a span over a temporary list would dangle. An empty span is a
    // real expectation: no built objects in that layer.
    std::span<const Expected> hud;
    // Expected rows of layer 1.
    std::span<const Expected> world;
};

// The level's name in a failure's heading.
void PrintTo(const LevelData& level, std::ostream* out) {
    *out << MyLevelFactory::GetLevelName(level.index);
}

// Each entry becomes one test. The number in front, not the entry's place in the array, chooses
// the level, so it has to be paired with the right tables by hand. Level 2 takes its own pause
// menu, levels 3 to 8 share the common one.
const LevelData levels[] = {
    {0, {}, splashWorld},
    {1, menuHud, menuWorld},
    {2, tutorial1PauseMenu, tutorial1World},
    {3, pauseMenu, tutorial2World},
    {4, pauseMenu, tutorial3World},
    {5, pauseMenu, tutorial4World},
    {6, pauseMenu, level1World},
    {7, pauseMenu, level2World},
    {8, pauseMenu, level3World},
    {9, endHud, endWorld},
};

// How an object stood when the build made it, before anything moved it.
struct Made {
    // Owns its text, so the record doesn't depend on the object's own storage for the name.
    std::string type;
    Pair at{};
    Tiles tiles{};
    // Starts at zero, unlike Expected::scale, but Of fills it in from the object whatever its
    // class.
    Pair scale{};

    // Takes the snapshot of one object that ExpectLayer later compares with a row. The second
    // argument is unnamed because nothing in the snapshot depends on it.
    static Made Of(Orvane::GameObject& object, std::int32_t) {
        // Copies the values out instead of keeping a reference, since a started level may move or
        // rescale the object afterwards. Tiles is not named here and so begins as zero by zero.
        Made made{.type = object.GetClassName(),
                  .at = {object.GetPosition().x, object.GetPosition().y},
                  .scale = {object.GetScaleX(), object.GetScaleY()}};
        // The pointer form of the cast gives null for anything that isn't a tile map, and the
        // zeros then stay. It also succeeds for classes derived from Orvane::TileMap, which is how
        // a "BaseObject" vine gets its columns and rows although its class name differs.
        if (const auto* map = dynamic_cast<const Orvane::TileMap*>(&object))
            made.tiles = {map->GetColumnsCount(), map->GetRowsCount()};
        return made;
    }
};

// ContentFixture is given Made as the record to keep for each built object. The parameter comes in
// through WithParamInterface rather than TestWithParam, because the latter would bring a second
// ::testing::Test base beside the fixture's own.
class LevelDataTest : public CadrithTest::ContentFixture<Made>,
                      public ::testing::WithParamInterface<LevelData> {
protected:
    // The layer's objects that the build made (the camera and the clones a
    // started level adds have no slot), in the layer's creation order.
    std::vector<const Orvane::GameObject*> Built(std::uint32_t layer) const {
        std::vector<const Orvane::GameObject*> built;
        // Walks the layer in the order Objects returns and only leaves entries out, so the
        // survivors keep their relative order. ExpectLayer depends on that, as it pairs objects
        // with rows by position.
        for (const Orvane::GameObject* object : Objects(layer)) {
            // Here "levels" is the member inherited from the fixture, which hides the array of the
            // same name at namespace scope. An object without a record in "made" was not made by
            // the build and is passed over, so it neither counts nor shifts the rows.
            if (levels->made.count(object) != 0)
                built.push_back(object);
        }
        return built;
    }

    // Compares one layer with its table, first by count and then pair by pair. The checks are
    // EXPECT rather than ASSERT, so one run reports each mismatch. An object missing early also
    // makes the rows after it fail, so the first failure in a layer is the one to look at.
    void ExpectLayer(std::uint32_t layer, std::span<const Expected> expected) {
        const std::vector<const Orvane::GameObject*> built = Built(layer);
        // Reports missing or extra objects, which the loop below can't do because it stops at the
        // shorter list.
        EXPECT_EQ(built.size(), expected.size()) << "objects in layer " << layer;
        // Bounded by both sizes so that neither list is read past its end. With three rows and two
        // objects, the count fails above and the first two pairs are still compared.
        for (std::size_t i = 0; i < built.size() && i < expected.size(); ++i) {
            const Expected& row = expected[i];
            // The lookup would throw for an unknown object, but Built has kept only those that
            // have a record.
            const Made& made = levels->made.at(built[i]);
            // Counts from one, as in: layer 1 object 3 "logo". Subtract one to get the index in
            // the table.
            const std::string where = "layer " + std::to_string(layer) + " object " +
                                      std::to_string(i + 1) + " \"" + row.name + "\"";
            // The name is read from the object itself, after the level has started, while the
            // other values come from the record. STREQ compares the characters; EXPECT_EQ on two
            // char pointers would compare addresses.
            EXPECT_STREQ(built[i]->GetName().c_str(), row.name) << where;
            // A plain EXPECT_EQ compares the text here, because the left side is a std::string.
            EXPECT_EQ(made.type, row.type) << where;
            // Exact float comparison on purpose: an object shifted by even a fraction of a unit
            // fails. The position is the recorded one, so movement since the build plays no part.
            EXPECT_EQ(made.at.x, row.at.x) << where << " x";
            EXPECT_EQ(made.at.y, row.at.y) << where << " y";
            // Also checked for objects that are not tile maps, where both sides are zero. A row
            // without tiles therefore fails if its object turns out to be a tile map.
            EXPECT_EQ(made.tiles.columns, row.tiles.columns) << where << " columns";
            EXPECT_EQ(made.tiles.rows, row.tiles.rows) << where << " rows";
            // For the corner frames this check and the next are what confirm the mirroring:
            // upperRightFrame needs -1 and 1, lowerLeftFrame 1 and -1.
            EXPECT_EQ(made.scale.x, row.scale.x) << where << " scale x";
            EXPECT_EQ(made.scale.y, row.scale.y) << where << " scale y";
        }
    }
};

// Runs once for each entry of the levels array, with that entry as its parameter.
TEST_P(LevelDataTest, EveryObjectIsTheLevelDatas) {
    const LevelData& level = GetParam();
    // Has to come before the layer checks, which read the objects and records of the level started
    // here.
    StartLevel(static_cast<std::uint32_t>(level.index));
    // For level 0 the table is empty, so this asserts that the build put nothing into layer 0.
    ExpectLayer(0, level.hud);
    ExpectLayer(1, level.world);
    // "layer2" holds only the builder's camera.
    EXPECT_TRUE(Built(2).empty());
}

// Gives each test the level's name as its suffix instead of a running number. GoogleTest requires
// these suffixes to be unique, so two levels whose names differ only in underscores would clash.
std::string LevelName(const ::testing::TestParamInfo<LevelData>& info) {
    std::string name = MyLevelFactory::GetLevelName(info.param.index);
    // GoogleTest accepts only letters and digits in such a suffix, so "level_Tutorial1" becomes
    // "levelTutorial1". Another kind of punctuation in a level name would need removing here too.
    std::erase(name, '_');
    return name;
}

// Outside the fixture "levels" means the array above. ValuesIn copies its entries, but the spans
// inside still view the same tables.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelDataTest, ::testing::ValuesIn(levels), LevelName);

} // namespace LevelDataTest
