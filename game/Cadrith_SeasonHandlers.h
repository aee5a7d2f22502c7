#pragma once

// The season kinds and their handlers: what a season object does beyond
// rewriting its tiles. Each kind is one row of SeasonKinds (at the end of
// this header): the object name that makes it, its SeasonObjectKind value
// (the slot of its handlers in BaseObject's tables), its start and update
// handlers and one handler per season. BaseObject takes its kind from the
// rows' names, and OnStart fills its tables from the rows
// (FillSeasonHandlers). A new kind is a value in SeasonObjectKind
// (Cadrith_BaseObject.h), its handlers and one row.
//
// The start handlers choose the accepted seasons: tree spring and fall;
// water all but fall; cloud spring and fall; vine and mushroom spring and
// summer. So a handler of a season its kind does not accept never runs.
// Every start handler also resets the shared water state
// (Cadrith_WaterState.h), which therefore restarts with every level.
//
// The water and cloud handlers are in Cadrith_WaterHandlers.h.
//
// Main thread only.

#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_WaterHandlers.h"

#include "math/Math_Point2D.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace Orvane {
class Game;
class Layer;
} // namespace Orvane

// The first particle system of the name in the current level, or null.
Orvane::ParticleSystem* FindParticleSystemByName(const Core::String& name);

// Fills every handler table of object from the rows of SeasonKinds and its
// three function slots (rainCloudAdded, isSpringTile, rainCloudRemoved).
void FillSeasonHandlers(BaseObject& object);

// The empty update and the season handler that does nothing, in both forms.
void EmptyUpdate(BaseObject& object, float dt);
void IgnoreSeason(BaseObject& object, Math::Point2D minCell, Math::Point2D maxCell,
                  Math::Point2D position);
void IgnoreSeason(Orvane::Game* game, BaseObject& object, Math::Point2D minCell,
                  Math::Point2D maxCell, Math::Point2D position);

// --- Vines: the tile rewrite is all; a vine cell is climbable while it shows
// its spring tile.
void VineOnStart(BaseObject& vine);

// --- Mushrooms (2 x 2 cells): big in spring, small in summer. Their tiles
// are never rewritten by a season change.
// Bank tiles: big (0, 0) (1, 0) in cell row 0 and (2, 0) (3, 0) in cell
// row 1; small (0, 1) (1, 1) in cell row 0, cell row 1 hidden.
void MushroomOnStart(BaseObject& mushroom);
// Grows a small mushroom.
void MushroomOnSpring(BaseObject& mushroom, Math::Point2D minCell, Math::Point2D maxCell,
                      Math::Point2D position);
// Shrinks a big mushroom (the summer slot; the fall and winter slots share
// it, though a mushroom never accepts those seasons).
void MushroomOnSummer(BaseObject& mushroom, Math::Point2D minCell, Math::Point2D maxCell,
                      Math::Point2D position);
void MushroomOnSummer(Orvane::Game* game, BaseObject& mushroom, Math::Point2D minCell,
                      Math::Point2D maxCell, Math::Point2D position);
void MushroomGrow(BaseObject& mushroom);
void MushroomShrink(BaseObject& mushroom);

// --- Trees: a column whose cells show a fall tile (bank row 2) carries
// leaves; fall places a leaf pile ("leaves") on the ground under each such
// selected column and shows the falling-leaves emitter (a clone of
// "leavesParticle" made at start); spring takes the piles of columns that
// no longer carry leaves away and hides the emitter once no fall tile is
// left.
void TreeOnStart(BaseObject& tree);
void TreeOnFall(Orvane::Game* game, BaseObject& tree, Math::Point2D minCell, Math::Point2D maxCell,
                Math::Point2D position);
void TreeOnSpring(BaseObject& tree, Math::Point2D minCell, Math::Point2D maxCell,
                  Math::Point2D position);
// Whether a visible cell of column shows a fall tile.
bool ColumnCarriesLeaves(const BaseObject& tree, std::int32_t column);
// The ground under column of a tree at position: the highest static line
// segment of the tree's layer that a ray straight down from the tree's top
// edge at the column's centre meets, with x moved to the column's left
// edge. A column with no segment below gives (0, 0), where the handlers
// then place and remove its pile like any other (the game's trees always
// stand above ground).
Math::Point2D FindGroundUnderColumn(const BaseObject& tree, std::int32_t column,
                                    Math::Point2D position);

// --- The kinds.

// One season kind: the object name that makes it (exact case), its value,
// and its handlers. The constructor takes all eight, so a row cannot leave
// a handler out (a static_assert on null handlers is no constant expression
// in the sanitizer builds, where a function may sit at address 0).
struct SeasonKindRow {
    constexpr SeasonKindRow(const char* name, SeasonObjectKind kind,
                            BaseObject::StartHandler start, BaseObject::UpdateHandler update,
                            BaseObject::SeasonHandler spring, BaseObject::SeasonHandler summer,
                            BaseObject::GameSeasonHandler fall,
                            BaseObject::GameSeasonHandler winter)
        : name(name), kind(kind), start(start), update(update), spring(spring), summer(summer),
          fall(fall), winter(winter) {}

    const char* name;
    SeasonObjectKind kind;
    BaseObject::StartHandler start;
    BaseObject::UpdateHandler update;
    BaseObject::SeasonHandler spring;
    BaseObject::SeasonHandler summer;
    BaseObject::GameSeasonHandler fall;
    BaseObject::GameSeasonHandler winter;
};

// clang-format off
inline constexpr SeasonKindRow SeasonKinds[] = {
    // name      kind                       start             update          spring             summer             fall               winter
    {"tree",     SeasonObjectKind::Tree,     &TreeOnStart,     &EmptyUpdate,   &TreeOnSpring,     &IgnoreSeason,     &TreeOnFall,       &IgnoreSeason},
    {"water",    SeasonObjectKind::Water,    &WaterOnStart,    &WaterOnUpdate, &WaterOnSpring,    &WaterOnSummer,    &IgnoreSeason,     &WaterOnWinter},
    {"cloud",    SeasonObjectKind::Cloud,    &CloudOnStart,    &EmptyUpdate,   &CloudOnSpring,    &IgnoreSeason,     &CloudOnFall,      &IgnoreSeason},
    {"vine",     SeasonObjectKind::Vine,     &VineOnStart,     &EmptyUpdate,   &IgnoreSeason,     &IgnoreSeason,     &IgnoreSeason,     &IgnoreSeason},
    // The fall and winter slots share the summer handler, though a mushroom
    // never accepts those seasons.
    {"mushroom", SeasonObjectKind::Mushroom, &MushroomOnStart, &EmptyUpdate,   &MushroomOnSpring, &MushroomOnSummer, &MushroomOnSummer, &MushroomOnSummer},
};
// clang-format on

// The row of the kind the object name makes, or null for any other name
// (such an object stays inert). The names are distinct, so the order they
// are tested in changes nothing.
constexpr const SeasonKindRow* SeasonKindNamed(std::string_view name) {
    for (const SeasonKindRow& row : SeasonKinds)
        if (name == row.name)
            return &row;
    return nullptr;
}

namespace SeasonKindsCheck {
// Every row has a slot of its own that BaseObject's tables have, under a
// name of its own.
constexpr bool RowsAreSound() {
    const std::size_t count = std::size(SeasonKinds);
    for (std::size_t i = 0; i < count; ++i) {
        const SeasonKindRow& row = SeasonKinds[i];
        const auto slot = static_cast<std::int32_t>(row.kind);
        if (slot <= 0 || slot >= BaseObject::KindSlots)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (SeasonKinds[j].kind == row.kind ||
                std::string_view(SeasonKinds[j].name) == row.name)
                return false;
    }
    return true;
}
static_assert(RowsAreSound(), "a season kind row has no slot or repeats a kind or a name");
} // namespace SeasonKindsCheck
