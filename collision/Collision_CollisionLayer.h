#pragma once

// Collision2D::CollisionLayer: the collision objects of one framework layer
// and its broad-phase grid. Objects meet only objects of their own layer.
//
// Four slot tables hold the layer's dynamic objects, static circles, static
// line segments and tile maps. Slot 0 of every table is never used; count is
// the next slot never used yet and always stays below capacity (a table grows
// right after the add that makes count reach capacity: by 25 slots for
// dynamic objects, by 10 for the others). Freed dynamic slots are reused
// oldest first; freed static and tile-map slots never are (they are only
// recorded, for saving). An object's id is its slot plus its kind's base
// (collision/Collision_ObjectId.h), so the ranges cap the tables at 2,999
// static circles, 2,999 static line segments, 999 tile maps and 56,000
// dynamic objects; an add beyond that is refused.
//
// Ownership: the layer owns every stored object (and each static shape its
// geometry). An object handed to AddObject belongs to the layer from then
// on, also when the add is refused: a refused object is deleted at once.
//
// Static shapes are filed into the grid cells they pass through when they
// are added: set the grid (SetGrid) before adding them. Tile maps are not
// filed; dynamic objects are filed afresh by every pass (Update).
//
// Main thread only; no locks.

#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_ZelRect.h"
#include "core/Core_Allocator.h"
#include "core/Lua_BindingTable.h"
#include "math/Math_Point2D.h"

#include <cstdint>

struct lua_State;
class LuaScript;

namespace Core {
class File;
}

namespace Collision2D {

class DynamicObject;
class LoadBudget;
class MainCollisionObject;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;

class CollisionLayer {
public:
    static constexpr std::int32_t DynamicObjectGrowthStep = 25;
    static constexpr std::int32_t StaticGrowthStep = 10; // circles, segments and tile maps
    // The grid of a new layer: 6 x 4 cells of 100 units from (0, 0). It
    // claims an extent of 640 x 480 but covers 600 x 400; points beyond
    // fall into the border cells. Levels set their own grid.
    static constexpr std::int32_t DefaultGridWidth = 640;
    static constexpr std::int32_t DefaultGridHeight = 480;
    static constexpr std::int32_t DefaultGridRows = 4;
    static constexpr std::int32_t DefaultGridColumns = 6;
    static constexpr std::int32_t DefaultGridCellSize = 100;

    // A new, empty layer whose index is the library's layer counter (which
    // then advances, wrapping after 255).
    CollisionLayer();
    // An empty shell for Load: no tables, no grid cells; the layer counter
    // is not touched.
    struct ForLoading {};
    explicit CollisionLayer(ForLoading);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    virtual ~CollisionLayer();

    virtual LuaScript* GetScript() { return nullptr; }
    // A borrowed userdata with the metatable "CollisionLayer"; returns 1.
    virtual int PushToScript(lua_State* state);
    static const BindingTable scriptBindings;

    // Rebuilds the grid empty. Static shapes already added are not filed
    // into the new cells.
    void SetGrid(const Math::Point2D& origin, std::int32_t width, std::int32_t height,
                 std::int32_t rows, std::int32_t columns, std::int32_t cellSize);

    // Stores object by its kind and returns its id: dynamic objects take the
    // oldest freed slot, else the next new one, and are placed at position;
    // static shapes take the next new slot and are filed into the grid
    // (position unused); tile maps take the next new slot and are placed at
    // position. 0, with the object deleted, for the kinds that are never
    // stored (1, 4, 5 and unknown values) and when the kind's id range is
    // full.
    CollisionObjectId AddObject(MainCollisionObject& object, const Math::Point2D& position);
    // Copies the object at index (the index part of an id) into a new slot:
    // see the source for what each kind copies. 0 when the slot is empty or
    // the range full; for an index naming no kind, the index packed with
    // this layer (0 for 0 and the bases).
    CollisionObjectId CloneObject(std::uint32_t index, const Math::Point2D& position, void* owner);

    // Delete the object in slot (nothing for an empty or unknown slot) and
    // record the slot as free. Grid cells keep listing a removed static
    // shape's slot; the pass skips empty slots.
    void RemoveDynamicObject(std::int32_t slot);
    void RemoveStaticCircle(std::int32_t slot);
    void RemoveStaticLineSegment(std::int32_t slot);
    void RemoveTileMap(std::int32_t slot);
    // Delete every shape of the kind and release its table; count and
    // capacity keep their values. The last operations before the layer is
    // deleted (the framework unloading its layer).
    void RemoveStaticCircles();
    void RemoveStaticLineSegments();

    // The object in slot, or null (empty, beyond the count, or table
    // released).
    DynamicObject* GetDynamicObject(std::int32_t slot) const;
    StaticCollisionCircle* GetStaticCircle(std::int32_t slot) const;
    StaticCollisionLineSegment* GetStaticLineSegment(std::int32_t slot) const;
    TileMap* GetTileMap(std::int32_t slot) const;

    // The framework's layer walks slots 1 to number - 1; null when the table
    // was released.
    StaticCollisionCircle* const* GetStaticCircles() const {
        return staticCircleTable.empty() ? nullptr : staticCircleTable.data();
    }
    std::int32_t GetStaticCirclesNumber() const { return staticCircleCount; }
    StaticCollisionLineSegment* const* GetStaticLineSegments() const {
        return staticLineSegmentTable.empty() ? nullptr : staticLineSegmentTable.data();
    }
    std::int32_t GetStaticLineSegmentsNumber() const { return staticLineSegmentCount; }

    // The per-frame pass (prepare, tile maps, grid, pairs, tests, commit).
    // dt, in seconds, reaches only the tile maps' animation.
    void Update(float dt);

    // The layer record (free lists, tables with their objects' records,
    // counters, reserved values, grid).
    void Save(Core::File& file) const;
    // Into a ForLoading shell. Refuses (false, stream marked failed) a count
    // or capacity that breaks the table rules or the id ranges, a free slot
    // outside 1 to count - 1 or listed twice, an object record that fails
    // its own load, and a grid that fails its own; whatever was read is
    // then deleted again (the layer is left empty and usable).
    bool Load(Core::File& file, LoadBudget& budget);
    // Brings every dynamic object's sub-steps within the process-wide cap
    // (after a load, once the cap is known).
    void KeepStepsWithinCap();

    // The filing of static shapes (public for the tests of its cases).
    void InsertStaticCircleIntoGrid(const StaticCollisionCircle& shape, std::int32_t slot);
    void InsertStaticLineSegmentIntoGrid(const StaticCollisionLineSegment& shape,
                                         std::int32_t slot);

    // The library's layer counter: the index the next new layer takes. The
    // engine's Clear sets it to 0; a layer's load restores the saved value.
    static inline std::uint8_t nextLayerIndex = 0;

    // --- Tables (the framework reaches objects by slot after unpacking an
    // id; entries at or above the count are never read). A released static
    // table is empty.
    Core::Vector<DynamicObject*> dynamicObjectTable;
    Core::Vector<StaticCollisionCircle*> staticCircleTable;
    Core::Vector<StaticCollisionLineSegment*> staticLineSegmentTable;
    Core::Vector<TileMap*> tileMapTable;
    std::int32_t dynamicObjectCount = 1;
    std::int32_t staticCircleCount = 1;
    std::int32_t staticLineSegmentCount = 1;
    std::int32_t tileMapCount = 1;
    std::uint8_t layerIndex = 0;
    // Kept, saved and loaded; nothing in the library gives them a meaning.
    ZelRect reservedRectangle;
    Math::Point2D reservedPoint;
    Core::Vector<std::int32_t> freeDynamicObjectSlots; // oldest freed first
    Core::Vector<std::int32_t> freeStaticCircleSlots;
    Core::Vector<std::int32_t> freeStaticLineSegmentSlots;
    Core::Vector<std::int32_t> freeTileMapSlots;
    std::int32_t dynamicObjectCapacity = 25;
    std::int32_t staticCircleCapacity = 10;
    std::int32_t staticLineSegmentCapacity = 10;
    std::int32_t tileMapCapacity = 10;
    CollisionGrid grid;

private:
    CollisionObjectId StoreDynamicObject(DynamicObject* object, const Math::Point2D& position,
                                         void* owner, bool setOwner);
    CollisionObjectId StoreStaticCircle(StaticCollisionCircle* shape);
    CollisionObjectId StoreStaticLineSegment(StaticCollisionLineSegment* shape);
    CollisionObjectId StoreTileMap(TileMap* map, const Math::Point2D& position);
    void DeleteEverything();

    // The pass's steps.
    void PrepareAndFileObjects();
    void FileDynamicObject(std::int32_t slot, DynamicObject& object);
    void SelectPairs();
    void GroupPartnersByRunner();
    void TestPairs(bool grouped);
    void TestStaticShapesAndTileMaps();
    void OfferStaticShapes(DynamicObject& object, bool sweep);

    // What pair selection reads of each filed object, by slot, packed
    // together: the cells' lists name objects in no useful memory order,
    // and reaching into each (large) object for these few bytes made the
    // selection the pass's most expensive step. Refilled by every pass.
    struct PairCandidate {
        ZelRect swept;
        std::int32_t firstColumn; // the object's first cell
        std::int32_t firstRow;
        const std::uint8_t* canCollide; // the object's table, 255 entries
        std::uint8_t zCollision;
        // The table's entry for the object's own level, read once a pass:
        // most partners share a level, so most pairs need no table read.
        bool canMeetOwnLevel;
        bool hasMoved;
        bool updateOnIdle;
    };
    Core::Vector<PairCandidate> pairCandidates;
    // One cell's candidates side by side (up to 64), reused by every cell.
    Core::Vector<PairCandidate> cellCandidates;
    // The selected pairs as the selection met them (runner and partner
    // slots), then their partners grouped by runner, each runner's in the
    // order met: partnersEnd[slot] is where the partners of slot end and
    // those of slot + 1 begin. The runners' own partner lists are filled
    // from these when the pair tests reach each runner, which touches each
    // object once, in slot order, instead of once per pair in no order.
    // Refilled by every pass with a grid.
    Core::Vector<std::int32_t> selectedRunners;
    Core::Vector<std::int32_t> selectedPartners;
    Core::Vector<std::int32_t> partnersEnd;
    Core::Vector<std::int32_t> partnersByRunner;
};

} // namespace Collision2D
