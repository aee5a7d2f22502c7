#pragma once

// BaseObject: the season object. A tile map whose tiles exist in four
// seasonal versions, one per bank row: bank row 0 spring, 1 summer, 2 fall,
// 3 winter; bank rows 4 to 15 hold tiles without seasons, which a season
// change never touches. Its object name makes it one of five kinds (tree,
// water, cloud, vine, mushroom); any other name leaves it inert.
//
// A selection box hands it a season and a rectangle of cells
// (ApplySeason): the seasonal tiles of the rectangle move to that season's
// bank row, then the kind's handler for that season changes the world
// beyond the tiles (leaf piles, ice, rain, a growing mushroom). The handlers
// are filled in by OnStart from the kind rows (Cadrith_SeasonHandlers.h);
// until then the object accepts no season and its update does nothing.
//
// Cells: column x from the object's position to the right, row y upwards,
// TileSize world units each; cell (0, 0) has its corner at the position.
//
// Ownership: the object counts the clones it placed in its layer (leaf
// piles, ice blocks) so that a record never outlives its object; the layer
// owns them as game objects. leavesEmitter is a plain link to an object of
// the same layer.
//
// Record (Save/Load): the tile map's, then whether the object has started;
// a started object then writes its kind, seasonAllowed, rewriteTiles,
// mushroomSmall, leavesShown, leavesEmitter (an object reference), the
// initial and current tile grids and its clone records, so that a loaded
// season object (a replay's start) takes seasons as the saved one would. The
// handler tables, the kind and the cell counts are derived again from the
// map and the name; a record whose kind or grids do not fit them is refused,
// and a clone record naming a season object or a selection box (which count
// links of their own) is dropped.
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileBankEntry.h"
#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_Season.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Orvane {
class Game;
class GameObject;
} // namespace Orvane

// The kind of a season object. Each kind's row in SeasonKinds
// (Cadrith_SeasonHandlers.h) gives the object name that makes it and its
// handlers; None is any other name. 0 is never used.
enum class SeasonObjectKind : std::int32_t {
    None = -1,
    Tree = 1,
    Water = 2,
    Cloud = 3,
    Vine = 4,
    Mushroom = 5,
};

class BaseObject : public Orvane::TileMap {
public:
    // World units per tile side.
    static constexpr std::int32_t TileSize = 32;
    // Bank rows 0 to 3 are seasons; rows from here on carry no season.
    static constexpr std::uint8_t FirstSeasonlessBankRow = 4;
    // One handler slot per kind value, slot 0 always empty.
    static constexpr int KindSlots = 6;

    // The handler forms; minCell and maxCell are float cell coordinates
    // (minCell the smaller column and row), position the object's position
    // when the season was applied.
    using UpdateHandler = void (*)(BaseObject& object, float dt);
    using StartHandler = void (*)(BaseObject& object);
    using SeasonHandler = void (*)(BaseObject& object, Math::Point2D minCell, Math::Point2D maxCell,
                                   Math::Point2D position);
    using GameSeasonHandler = void (*)(Orvane::Game* game, BaseObject& object,
                                       Math::Point2D minCell, Math::Point2D maxCell,
                                       Math::Point2D position);
    using RainCloudHandler = void (*)();
    using SpringTileQuery = bool (*)(const BaseObject& object, Math::Point2D cell);

    // A game object this season object placed in its layer, and where.
    struct CloneRecord {
        Core::Ref<Orvane::GameObject> object;
        float x = 0.0f;
        float y = 0.0f;
    };

    // The registry's season object: no drawable until Load.
    BaseObject() = default;
    // columns x rows cells over bank, filled from the rendering file at
    // renderingPath (an engine path, such as
    // "\Resources\TileMaps\level1\tree492\rendering_tree.txt").
    BaseObject(std::uint32_t columns, std::uint32_t rows, Core::Ref<Orvane::TileBank> bank,
               const Core::String& renderingPath);
    ~BaseObject() override;

    // --- Core::Object and GameObject.
    // The tile map's copy; the season state of the copy starts empty and is
    // filled by its own OnStart.
    BaseObject* Clone() override;
    const char* GetClassName() const override { return "BaseObject"; }
    std::uint32_t GetSize() const override { return sizeof(BaseObject); }
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    // Fills the handler tables, records the tiles, takes the kind from the
    // name and runs the kind's start handler (which sets the accepted
    // seasons). No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // Nothing while the current level is paused; otherwise the kind's
    // update handler (the water's rise).
    void Update(float dt) override;

    // --- Seasons.
    // Rewrites the seasonal tiles of the cells from minCell to maxCell (the
    // maximum exclusive, corners in either order; rows outer, columns
    // inner) to season's bank row, skipping hidden cells and seasonless
    // tiles, then runs the kind's handler for season. Nothing for a season
    // outside 0 to 3 or one the object does not accept.
    void ApplySeason(Season season, Math::Point2D minCell, Math::Point2D maxCell);
    // The cell under the world point (x, y): column and row truncated toward
    // zero, then clamped to 0..columnsCount and 0..rowsCount (inclusive: a
    // point beyond the far edge gives the count, not the last index).
    Math::Point2D GetCell(float x, float y) const;
    // Whether the tile at cell (truncated toward zero, clamped to the map) is
    // in bank row 0 and its cell visible: a climbable vine cell, a big
    // mushroom. False on a map without cells.
    bool IsSpringTile(Math::Point2D cell) const;
    // Whether the object accepts season (false outside 0 to 3).
    bool IsSeasonAllowed(Season season) const;
    SeasonObjectKind GetKind() const { return kind; }

    // --- Clones placed by the handlers.
    // Nothing when a record at exactly (x, y) holds a live clone; otherwise
    // a clone of source, centred at (-16, -16), placed at (x, y) and added to
    // this object's layer, is recorded. Nothing without a source or a layer.
    void AddClone(Orvane::GameObject* source, float x, float y);
    // Destroys the clone recorded at exactly (x, y) and drops the record;
    // nothing when there is none.
    void RemoveClone(float x, float y);
    const Core::Vector<CloneRecord>& GetClones() const { return clones; }

    // --- The tile records.
    // Sets the tile at (column, row) and its currentTiles record together;
    // the record only when the cell lies inside the grids.
    void SetSeasonTile(std::uint32_t column, std::uint32_t row, const Orvane::TileBankEntry& entry);
    // Whether (column, row) lies inside the tile records.
    bool IsInsideGrid(std::int32_t column, std::int32_t row) const;

    // The cell indexes a selection from first to second covers along one
    // axis of count cells: from the smaller truncated toward zero, while
    // below the larger (compared as floats), kept inside 0..count.
    struct Span {
        std::int32_t begin = 0;
        std::int32_t end = 0;
    };
    static Span SpanOf(float first, float second, std::int32_t count);

    // The rows and columns of the map (set by OnStart).
    std::int32_t rowsCount = 0;
    std::int32_t columnsCount = 0;
    // World units per tile side, TileSize once started.
    std::int32_t tileSize = 0;
    // [row][column]: the tiles of the visible cells as read at start (hidden
    // cells (0, 0)); the rising water writes it too.
    Core::Vector<Core::Vector<Orvane::TileBankEntry>> initialTiles;
    // [row][column]: the tiles as the season changes left them; what
    // ApplySeason consults.
    Core::Vector<Core::Vector<Orvane::TileBankEntry>> currentTiles;

    // The handler tables, indexed by kind, filled from the kind rows
    // (SeasonKinds, Cadrith_SeasonHandlers.h).
    UpdateHandler updateHandlers[KindSlots] = {};
    GameSeasonHandler winterHandlers[KindSlots] = {};
    SeasonObjectKind kind = SeasonObjectKind::None;
    StartHandler startHandlers[KindSlots] = {};
    GameSeasonHandler fallHandlers[KindSlots] = {};
    // Nonzero for each accepted season, indexed by Season.
    std::uint8_t seasonAllowed[SeasonCount] = {};
    RainCloudHandler rainCloudAdded = nullptr;
    SpringTileQuery isSpringTile = nullptr;
    SeasonHandler springHandlers[KindSlots] = {};
    SeasonHandler summerHandlers[KindSlots] = {};
    // Whether a season change rewrites tiles (a mushroom's start clears it).
    std::uint8_t rewriteTiles = 0;
    // A mushroom shows its small form.
    std::uint8_t mushroomSmall = 0;
    RainCloudHandler rainCloudRemoved = nullptr;
    // A tree shows its falling leaves.
    std::uint8_t leavesShown = 0;
    // The tree's falling-leaves particle system, or null. Counted: a
    // particle system may destroy itself, and the tree must not be left
    // holding a freed one.
    Core::Ref<Orvane::ParticleSystem> leavesEmitter;

    // The function the isSpringTile slot holds.
    static bool SpringTileSlot(const BaseObject& object, Math::Point2D cell);

protected:
    BaseObject(const BaseObject& source) : Orvane::TileMap(source) {}

private:
    // Makes initialTiles from the visible cells, currentTiles a copy.
    void ReadTiles();
    // kind from the object name.
    void SetKindByName();
    // What OnStart and Load both derive: the handler tables, the tile size,
    // the grid's rows and columns, and the kind from the name.
    void DeriveFromMapAndName();

    Core::Vector<CloneRecord> clones;
};
