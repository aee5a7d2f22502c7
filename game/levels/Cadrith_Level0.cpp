// Level 0 ("splash"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_0_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_0_1.cpp for "layer1") hand these tables to
// MyLevelFactory's builders, and each row becomes one object, in its slot
// of levelObjectPointers and in its layer. A sprite row names the collision
// actor it uses (`.actor`, game/generated/Cadrith_CollisionActors*.cpp). The
// ground at the end is the content tool's: it writes the level's static
// collision file and ground tile map from the floors, and the reachability
// check walks the same floors.

#include "game/generated/Cadrith_SpriteRow.h"
#include "game/levels/Cadrith_LevelGround.h"

// "layer1".
namespace LevelContent {

namespace Level0_Splash_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_0_1", 0, LayerGroup::World};

// The three logos, all at the origin and transparent: the splash screen
// (SplashClass) finds each by name and raises its opacity in turn. The
// first one made takes slot 1, the second slot 0.
// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 1, .name = "lorvast",
     .sheet = {"lorvast.png", "lorvast"}, .actor = 0, .scale = {0.4f, 0.4f}, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 0, .name = "orvane",
     .sheet = {"orvane.png", "orvane"}, .actor = 1, .scale = {0.9f, 0.9f}, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 2, .name = "logo",
     .sheet = {"logo.png", "logo"}, .actor = 2, .opacity = 0},
};
// clang-format on

} // namespace Level0_Splash_World

constexpr SpriteTable Level0_Splash_WorldSprites{&Level0_Splash_World::file,
                                                 Level0_Splash_World::sprites};

} // namespace LevelContent

// The ground: the splash has no floors and no ground map.
namespace CadrithTerrain {
constexpr LevelTerrain GroundOfLevel0{.level = 0};
} // namespace CadrithTerrain
