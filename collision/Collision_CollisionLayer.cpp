/*
 * Stores a layer's collision objects in slot tables, hands out their ids and files static shapes
 * into the broad-phase grid. AddObject and CloneObject route by kind into the Store methods, which
 * pick a slot, enter the object, place or file it, and pack slot plus kind base, layer index and
 * zCollision into the id. Removing an object leaves a null entry that the getters report as empty.
 * The counts only rise here, so a static slot keeps its meaning for the grid cells that list it.
 */
#include "collision/Collision_CollisionLayer.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_LoadBudget.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Math_Classification.h"

#include <algorithm>
#include <cmath>

namespace Collision2D {

namespace LayerDetail {

// Deletes the objects of slots 1 to count - 1 and empties the table.
template <typename T>
void DeleteTable(Core::Vector<T*>& table, std::int32_t count) {
    // A released table has size 0 while its count keeps the old value. Taking the smaller of the
    // two lets the destructor run after RemoveStaticCircles without reading past the end. Null
    // entries of removed objects are harmless to delete.
    const std::int32_t end = std::min<std::int32_t>(count, static_cast<std::int32_t>(table.size()));
    for (std::int32_t slot = 1; slot < end; ++slot)
        delete table[slot];
    table.clear();
    table.shrink_to_fit();
}

// After a new slot was taken: count + 1, and the table grows by step as soon
// as the count reaches its capacity, so the next slot is always there.
template <typename T>
void AdvanceCount(Core::Vector<T*>& table, std::int32_t& count, std::int32_t& capacity,
                  std::int32_t step) {
    ++count;
    // With capacity and step 25, storing slot 24 raises the count to 25 and the table grows to 50
    // entries at once, so slot 25 exists before anyone asks for it.
    if (count >= capacity) {
        capacity += step;
        table.resize(static_cast<std::size_t>(capacity), nullptr);
    }
}

// A released table (RemoveStaticCircles) is allocated again before use.
template <typename T>
void EnsureTable(Core::Vector<T*>& table, std::int32_t capacity) {
    // New entries are null, so slots handed out before the release read as empty afterwards. A
    // table that already has its full size is left alone.
    if (table.size() < static_cast<std::size_t>(capacity))
        table.resize(static_cast<std::size_t>(capacity), nullptr);
}

template <typename T>
T* SlotOf(const Core::Vector<T*>& table, std::int32_t count, std::int32_t slot) {
    // Slot 0 is refused because counts start at 1. The size test is needed besides the count test,
    // since a released table is shorter than its count.
    if (slot < 1 || slot >= count || static_cast<std::size_t>(slot) >= table.size())
        return nullptr;
    return table[static_cast<std::size_t>(slot)];
}

// Truncation toward zero of a double, saturated into the int range instead
// of the undefined conversion of a huge or NaN value.
inline std::int32_t TruncateToInt(double value) {
    // The comparison is negated so that NaN, which fails every ordering test, enters this branch
    // too; the self-comparison then tells it apart and gives 0.
    if (!(value > -2147483648.0)) // NaN or below the range
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

} // namespace LayerDetail

using namespace LayerDetail;

// Each table starts with as many null entries as its capacity member says, the state AdvanceCount
// and EnsureTable keep up. The counts start at 1, which leaves entry 0 null.
CollisionLayer::CollisionLayer()
    : dynamicObjectTable(static_cast<std::size_t>(DynamicObjectGrowthStep), nullptr),
      staticCircleTable(static_cast<std::size_t>(StaticGrowthStep), nullptr),
      staticLineSegmentTable(static_cast<std::size_t>(StaticGrowthStep), nullptr),
      tileMapTable(static_cast<std::size_t>(StaticGrowthStep), nullptr) {
    layerIndex = nextLayerIndex++;
    grid.Set({0.0f, 0.0f}, DefaultGridWidth, DefaultGridHeight, DefaultGridRows, DefaultGridColumns,
             DefaultGridCellSize);
}

// The tables are empty here although the capacity members hold their defaults of 25 and 10. A
// store into such a shell still works, because EnsureTable first brings the table up to its
// capacity.
CollisionLayer::CollisionLayer(ForLoading) {}

CollisionLayer::~CollisionLayer() {
    DeleteEverything();
}

// Empties the tables only: counts, capacities, free lists and the grid's lists keep their
// contents.
void CollisionLayer::DeleteEverything() {
    DeleteTable(dynamicObjectTable, dynamicObjectCount);
    DeleteTable(staticCircleTable, staticCircleCount);
    DeleteTable(staticLineSegmentTable, staticLineSegmentCount);
    DeleteTable(tileMapTable, tileMapCount);
}

int CollisionLayer::PushToScript(lua_State* state) {
    return ScriptUserdata::Push(state, this, "CollisionLayer");
}

void CollisionLayer::SetGrid(const Math::Point2D& origin, std::int32_t width, std::int32_t height,
                             std::int32_t rows, std::int32_t columns, std::int32_t cellSize) {
    grid.Set(origin, width, height, rows, columns, cellSize);
}

// --- Adding

CollisionObjectId CollisionLayer::AddObject(MainCollisionObject& object,
                                            const Math::Point2D& position) {
    // The casts rely on GetKind matching the object's real type. The object must come from new,
    // because the layer deletes it later, or at once when it is refused.
    switch (object.GetKind()) {
    case Dynamic:
        return StoreDynamicObject(static_cast<DynamicObject*>(&object), position, nullptr, false);
    case StaticCircle:
        return StoreStaticCircle(static_cast<StaticCollisionCircle*>(&object));
    case StaticLineSegment:
        return StoreStaticLineSegment(static_cast<StaticCollisionLineSegment*>(&object));
    case TileMapKind:
        return StoreTileMap(static_cast<TileMap*>(&object), position);
    default:
        // Kinds no table holds: the layer was handed the object all the
        // same, so it must not leak.
        delete &object;
        return 0;
    }
}

CollisionObjectId CollisionLayer::StoreDynamicObject(DynamicObject* object,
                                                     const Math::Point2D& position, void* owner,
                                                     bool setOwner) {
    std::int32_t slot;
    const bool reused = !freeDynamicObjectSlots.empty();
    if (reused) {
        // The oldest freed slot is taken from the front: with 7 and then 3 freed, the next object
        // gets 7 and the list keeps 3.
        slot = freeDynamicObjectSlots.front();
    } else {
        slot = dynamicObjectCount;
        // Only a new slot needs the range check; a reused one passed it when it was first handed
        // out.
        if (static_cast<std::uint32_t>(slot) > MaxDynamicObjectSlot) {
            delete object;
            return 0;
        }
    }
    if (reused)
        freeDynamicObjectSlots.erase(freeDynamicObjectSlots.begin());
    EnsureTable(dynamicObjectTable, dynamicObjectCapacity);
    dynamicObjectTable[static_cast<std::size_t>(slot)] = object;
    object->objectIndex = static_cast<std::uint32_t>(slot);
    object->SetPosition(position);
    // AddObject passes false, so the object keeps the owner it came with. A clone passes true and
    // takes the given owner, even a null one.
    if (setOwner)
        object->SetOwner(owner);
    // A reused slot lies below the count already; advancing for it would skip a slot that was
    // never used.
    if (!reused)
        AdvanceCount(dynamicObjectTable, dynamicObjectCount, dynamicObjectCapacity,
                     DynamicObjectGrowthStep);
    return PackCollisionObjectId(static_cast<std::uint32_t>(slot) + DynamicObjectBase, layerIndex,
                                 object->zCollision);
}

CollisionObjectId CollisionLayer::StoreStaticCircle(StaticCollisionCircle* shape) {
    // The slot comes from the count and never from the free list. Grid cells go on listing a
    // removed circle's slot, so a new circle in that slot would also turn up in the cells of the
    // old one.
    const std::int32_t slot = staticCircleCount;
    if (static_cast<std::uint32_t>(slot) > MaxStaticCircleSlot) {
        delete shape;
        return 0;
    }
    EnsureTable(staticCircleTable, staticCircleCapacity);
    staticCircleTable[static_cast<std::size_t>(slot)] = shape;
    InsertStaticCircleIntoGrid(*shape, slot);
    AdvanceCount(staticCircleTable, staticCircleCount, staticCircleCapacity, StaticGrowthStep);
    return PackCollisionObjectId(static_cast<std::uint32_t>(slot) + StaticCircleBase, layerIndex,
                                 shape->zCollision);
}

CollisionObjectId CollisionLayer::StoreStaticLineSegment(StaticCollisionLineSegment* shape) {
    const std::int32_t slot = staticLineSegmentCount;
    if (static_cast<std::uint32_t>(slot) > MaxStaticLineSegmentSlot) {
        delete shape;
        return 0;
    }
    EnsureTable(staticLineSegmentTable, staticLineSegmentCapacity);
    staticLineSegmentTable[static_cast<std::size_t>(slot)] = shape;
    // Filing happens once, against the grid as it is now, and must come before the id is returned
    // because no later step here files the segment again.
    InsertStaticLineSegmentIntoGrid(*shape, slot);
    AdvanceCount(staticLineSegmentTable, staticLineSegmentCount, staticLineSegmentCapacity,
                 StaticGrowthStep);
    return PackCollisionObjectId(static_cast<std::uint32_t>(slot) + StaticLineSegmentBase,
                                 layerIndex, shape->zCollision);
}

CollisionObjectId CollisionLayer::StoreTileMap(TileMap* map, const Math::Point2D& position) {
    const std::int32_t slot = tileMapCount;
    if (static_cast<std::uint32_t>(slot) > MaxTileMapSlot) {
        delete map;
        return 0;
    }
    EnsureTable(tileMapTable, tileMapCapacity);
    tileMapTable[static_cast<std::size_t>(slot)] = map;
    // A tile map is placed but not entered into the grid. The range check above comes first, so a
    // refused map is deleted without being moved.
    map->SetPosition(position);
    AdvanceCount(tileMapTable, tileMapCount, tileMapCapacity, StaticGrowthStep);
    return PackCollisionObjectId(static_cast<std::uint32_t>(slot) + TileMapBase, layerIndex,
                                 map->zCollision);
}

// --- Copying

CollisionObjectId CollisionLayer::CloneObject(std::uint32_t index, const Math::Point2D& position,
                                              void* owner) {
    // Only the low 16 bits name the object, so the upper bits of a full id do not disturb the
    // routing.
    const CollisionObjectRoute route = RouteCollisionObjectId(index & 0xFFFFu);
    const auto slot = static_cast<std::int32_t>(route.slot);
    switch (route.kind) {
    case Dynamic: {
        const DynamicObject* source = GetDynamicObject(slot);
        // The source pointer addresses the object and not its table entry, so it would stay valid
        // even if the store grows the table. When the range is full, the store deletes the clone
        // and 0 comes back.
        return source != nullptr ? StoreDynamicObject(source->Clone(), position, owner, true) : 0;
    }
    case StaticCircle: {
        // The copy keeps the source's owner; position and owner unused.
        const StaticCollisionCircle* source = GetStaticCircle(slot);
        return source != nullptr ? StoreStaticCircle(source->Clone()) : 0;
    }
    case StaticLineSegment: {
        const StaticCollisionLineSegment* source = GetStaticLineSegment(slot);
        // As with circles, position and owner are not applied: the clone is filed where its own
        // geometry lies.
        return source != nullptr ? StoreStaticLineSegment(source->Clone()) : 0;
    }
    case TileMapKind: {
        const TileMap* source = GetTileMap(slot);
        if (source == nullptr)
            return 0;
        TileMap* copy = source->Clone();
        // The owner has to be set before the store, which deletes the copy when the tile map range
        // is full.
        copy->SetOwner(owner);
        return StoreTileMap(copy, position);
    }
    default: {
        // Nothing to copy: below the first base or a reserved range. The
        // bases themselves name nothing.
        const std::uint32_t i = index & 0xFFFFu;
        if (i == 0 || i == StaticCircleBase || i == StaticLineSegmentBase || i == Reserved4Base ||
            i == Reserved5Base || i == TileMapBase || i == DynamicObjectBase)
            return 0;
        return PackCollisionObjectId(i, layerIndex, 0);
    }
    }
}

// --- Removing

void CollisionLayer::RemoveDynamicObject(std::int32_t slot) {
    DynamicObject* object = GetDynamicObject(slot);
    // This also stops a second removal of the same slot. Otherwise the slot would enter the free
    // list twice and two later objects would be given the same one.
    if (object == nullptr)
        return;
    delete object;
    // The entry must become null, or the getters would keep returning the deleted object.
    dynamicObjectTable[static_cast<std::size_t>(slot)] = nullptr;
    freeDynamicObjectSlots.push_back(slot);
}

void CollisionLayer::RemoveStaticCircle(std::int32_t slot) {
    StaticCollisionCircle* shape = GetStaticCircle(slot);
    if (shape == nullptr)
        return;
    delete shape;
    staticCircleTable[static_cast<std::size_t>(slot)] = nullptr;
    freeStaticCircleSlots.push_back(slot);
}

void CollisionLayer::RemoveStaticLineSegment(std::int32_t slot) {
    StaticCollisionLineSegment* shape = GetStaticLineSegment(slot);
    if (shape == nullptr)
        return;
    delete shape;
    staticLineSegmentTable[static_cast<std::size_t>(slot)] = nullptr;
    freeStaticLineSegmentSlots.push_back(slot);
}

void CollisionLayer::RemoveTileMap(std::int32_t slot) {
    TileMap* map = GetTileMap(slot);
    if (map == nullptr)
        return;
    delete map;
    tileMapTable[static_cast<std::size_t>(slot)] = nullptr;
    freeTileMapSlots.push_back(slot);
}

void CollisionLayer::RemoveStaticCircles() {
    // The grid's lists are not touched and go on naming these slots, for which GetStaticCircle now
    // returns null. Circles added later continue at the old count.
    DeleteTable(staticCircleTable, staticCircleCount);
}

void CollisionLayer::RemoveStaticLineSegments() {
    DeleteTable(staticLineSegmentTable, staticLineSegmentCount);
}

DynamicObject* CollisionLayer::GetDynamicObject(std::int32_t slot) const {
    return SlotOf(dynamicObjectTable, dynamicObjectCount, slot);
}

StaticCollisionCircle* CollisionLayer::GetStaticCircle(std::int32_t slot) const {
    return SlotOf(staticCircleTable, staticCircleCount, slot);
}

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegment(std::int32_t slot) const {
    return SlotOf(staticLineSegmentTable, staticLineSegmentCount, slot);
}

TileMap* CollisionLayer::GetTileMap(std::int32_t slot) const {
    return SlotOf(tileMapTable, tileMapCount, slot);
}

// --- Filing static shapes into the grid

// Walks the circumference in steps of one degree and files every cell a
// sample point falls into. Cells wholly inside the circle are not filed: a
// moving object meets a circle at its edge. The angle is a float and the
// samples are placed in double precision, so the cells chosen for a point
// right on a cell border are those the level files were made with.
void CollisionLayer::InsertStaticCircleIntoGrid(const StaticCollisionCircle& shape,
                                                std::int32_t slot) {
    // A circle without geometry keeps its slot and id but appears in no cell.
    if (shape.circle == nullptr)
        return;
    const float cx = shape.circle->center.x - grid.origin.x;
    const float cy = shape.circle->center.y - grid.origin.y;
    const float r = shape.circle->radius;
    const float s = grid.cellSize;
    std::int32_t previousColumn = -1;
    std::int32_t previousRow = -1;
    for (float angle = 0.0f; angle < 6.283185307179586; angle += 0.017453292f) {
        const double x = cx + static_cast<double>(std::cos(angle)) * r;
        const double y = cy + static_cast<double>(std::sin(angle)) * r;
        // The sample is rounded to a whole unit before the division. With cells of 100, x = 99.6
        // becomes 100 and falls into column 1, although 99.6 itself lies in column 0.
        // TruncateToInt also absorbs the infinity or NaN that a zero cell size would produce.
        const std::int32_t column = TruncateToInt(static_cast<float>(TruncateToInt(x + 0.5)) / s);
        const std::int32_t row = TruncateToInt(static_cast<float>(TruncateToInt(y + 0.5)) / s);
        // Neighbouring samples mostly share a cell, so this saves repeated calls. When the walk
        // comes back to an earlier cell, AddStaticCircle itself ignores the duplicate. It also
        // clamps, so samples outside the grid are filed in border cells, unlike segments.
        if (column != previousColumn || row != previousRow) {
            grid.AddStaticCircle(column, row, slot);
            previousColumn = column;
            previousRow = row;
        }
    }
}

// Files the segment into every cell of its column and row range that it
// touches: an end point inside the cell (borders included) or a crossing or
// overlap with one of the cell's edges. Only the low end of each range and
// the high end are clamped into the grid, so a segment wholly outside the
// grid is filed nowhere.
void CollisionLayer::InsertStaticLineSegmentIntoGrid(const StaticCollisionLineSegment& shape,
                                                     std::int32_t slot) {
    // The loop below reads cells directly. Clear keeps the row and column counts, so clamping
    // alone would not stop it on a grid without cells.
    if (shape.lineSegment == nullptr || !grid.HasCells())
        return;
    const Math::Point2D a{shape.lineSegment->pointA.x - grid.origin.x,
                          shape.lineSegment->pointA.y - grid.origin.y};
    const Math::Point2D b{shape.lineSegment->pointB.x - grid.origin.x,
                          shape.lineSegment->pointB.y - grid.origin.y};
    // The cells' edges are stored relative to the grid origin, so the segment has to be shifted
    // likewise before the two are compared.
    const Math::LineSegment2D local(a, b);
    const float s = grid.cellSize;
    std::int32_t firstColumn = TruncateToInt(a.x / s);
    std::int32_t lastColumn = TruncateToInt(b.x / s);
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    std::int32_t firstRow = TruncateToInt(a.y / s);
    std::int32_t lastRow = TruncateToInt(b.y / s);
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    // In a grid of 6 columns of 100, a segment from x = 650 to 720 gives columns 6 to 7, clamped
    // to 6 to 5, and the loop does not run. One from x = -50 to -20 truncates to column 0, where
    // the touch test then rejects it.
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    lastColumn = std::min(lastColumn, grid.numberOfColumns - 1);
    lastRow = std::min(lastRow, grid.numberOfRows - 1);

    // Borders count on both sides: a segment from x = 120 to 200 has its end point in columns 1
    // and 2 alike, provided the row fits.
    auto inside = [](const Math::Point2D& p, float left, float right, float bottom, float top) {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    };
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
        // The ranges span the segment's bounding rectangle, so not every cell visited is touched.
        // A diagonal from (50, 50) to (250, 250) with cells of 100 visits nine cells, but those at
        // column 0, row 2 and column 2, row 0 are left out.
        for (std::int32_t row = firstRow; row <= lastRow; ++row) {
            const CollisionGridCell& cell = grid.At(column, row);
            const float left = static_cast<float>(column) * s;
            // Multiplying instead of adding up the size makes this value exactly the left border
            // of the next column, so no gap opens between neighbours.
            const float right = static_cast<float>(column + 1) * s;
            const float bottom = static_cast<float>(row) * s;
            const float top = static_cast<float>(row + 1) * s;
            bool touches =
                inside(a, left, right, bottom, top) || inside(b, left, right, bottom, top);
            // Edges matter only when neither end point is in the cell, as for a long segment
            // passing straight through; the first hit ends the search.
            for (int edge = 0; edge < 4 && !touches; ++edge) {
                const Math::Classification code =
                    Math::ClassifyLineSegments(local, cell.edges[edge]);
                touches = code == Math::Classification::Intersect ||
                          code == Math::Classification::Coincident;
            }
            if (touches)
                grid.AddStaticLineSegment(column, row, slot);
        }
    }
}

} // namespace Collision2D
