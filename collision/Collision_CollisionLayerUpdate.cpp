// The per-frame pass of a collision layer: update the tile maps, prepare
// every dynamic object and refill the grid, select the pairs, run the pair
// tests, then the static-shape and tile-map tests, and commit the poses.
//
// An active object is one that has a current collision frame after its
// preparation; the others keep their last results and take no part. All
// pair tests finish before any static or tile-map test starts. Nothing is
// allocated in a steady scene: the grid's lists, the partner lists and the
// result records keep their storage between frames.

#include "collision/Collision_CollisionLayer.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_TileMap.h"

#include <algorithm>

namespace Collision2D {

namespace LayerUpdateDetail {

inline bool IsActive(const DynamicObject* object) {
    return object != nullptr && object->currentCollisionFrame != nullptr;
}

} // namespace LayerUpdateDetail

using LayerUpdateDetail::IsActive;

void CollisionLayer::Update(float dt) {
    // The tile maps first: their animation reads nothing of the dynamic
    // objects, and the objects' preparation reads nothing of the tile maps.
    for (std::int32_t slot = 1; slot < tileMapCount; ++slot)
        if (TileMap* map = GetTileMap(slot))
            map->Update(dt);
    PrepareAndFileObjects();
    if (grid.HasCells())
        SelectPairs();
    TestPairs();
    TestStaticShapesAndTileMaps();
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (IsActive(object))
            object->CommitPose();
    }
}

// Each object is filed right after its preparation, while the fields the
// preparation wrote are still in the cache: in a crowd, walking the objects
// a second time for the grid cost as much as the preparation itself.
void CollisionLayer::PrepareAndFileObjects() {
    const bool filing = grid.HasCells();
    if (filing) {
        grid.ClearAllDynamicObjects();
        if (pairCandidates.size() < static_cast<std::size_t>(dynamicObjectCount))
            pairCandidates.resize(static_cast<std::size_t>(dynamicObjectCount));
    }
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (object == nullptr)
            continue;
        object->PrepareForCollision();
        if (filing && IsActive(object))
            FileDynamicObject(slot, *object);
    }
}

// An active object into the cells its swept rectangle covers. Objects are
// filed in slot order, so each cell lists its objects in ascending slots.
void CollisionLayer::FileDynamicObject(std::int32_t slot, DynamicObject& object) {
    const ZelRect& swept = object.sweptBoundingRectangle;
    grid.GetCell(swept.left, swept.bottom, object.firstCellColumn, object.firstCellRow);
    grid.GetCell(swept.right, swept.top, object.lastCellColumn, object.lastCellRow);
    pairCandidates[static_cast<std::size_t>(slot)] = {swept,
                                                      object.firstCellColumn,
                                                      object.firstCellRow,
                                                      object.canCollideTable,
                                                      object.zCollision,
                                                      object.GetCanCollid(object.zCollision),
                                                      object.hasMoved,
                                                      object.updateOnIdle};
    for (std::int32_t column = object.firstCellColumn; column <= object.lastCellColumn; ++column)
        for (std::int32_t row = object.firstCellRow; row <= object.lastCellRow; ++row)
            grid.AddDynamicObject(column, row, slot);
}

// Pairs sharing a cell: the lower slot's can-collide table decides, the
// swept rectangles must overlap, and the runner is the one that moved (the
// lower slot first), else the one that updates on idle. A pair sharing
// several cells is taken in the first of them in scan order (columns, then
// rows: the cell at the larger first column and the larger first row of the
// two), where it would first reach the runner's partner list; the other
// cells skip it. So each pair is met once per pass, and the partner is
// appended without searching the runner's list for it.
//
// Only the cells holding dynamic objects are visited, in scan order, which
// gives every partner list the order a scan of the whole grid would.
void CollisionLayer::SelectPairs() {
    grid.ForEachFilledCell([this](std::int32_t column, std::int32_t row, const CollisionGridCell& cell) {
        const CollisionIdList& list = cell.dynamicObjects;
        const std::int32_t n = list.GetCount();
        for (std::int32_t l = 0; l + 1 < n; ++l) {
            const PairCandidate& a = pairCandidates[static_cast<std::size_t>(list[l])];
            for (std::int32_t m = l + 1; m < n; ++m) {
                const PairCandidate& b = pairCandidates[static_cast<std::size_t>(list[m])];
                if (column != std::max(a.firstColumn, b.firstColumn) ||
                    row != std::max(a.firstRow, b.firstRow))
                    continue;
                // Both tests must pass; the cheaper one on packed data first.
                if (!RectanglesOverlap(a.swept, b.swept))
                    continue;
                const bool canMeet = b.zCollision == a.zCollision
                                         ? a.canMeetOwnLevel
                                         : b.zCollision < DynamicObject::CanCollideEntries &&
                                               a.canCollide[b.zCollision] != 0;
                if (!canMeet)
                    continue;
                std::int32_t runner, partner;
                if (a.hasMoved || (!b.hasMoved && a.updateOnIdle)) {
                    runner = list[l];
                    partner = list[m];
                } else if (b.hasMoved || b.updateOnIdle) {
                    runner = list[m];
                    partner = list[l];
                } else {
                    continue; // neither moved nor updates on idle
                }
                dynamicObjectTable[static_cast<std::size_t>(runner)]->AppendCollidedObject(partner);
            }
        }
    });
}

void CollisionLayer::TestPairs() {
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* runner = GetDynamicObject(slot);
        if (!IsActive(runner))
            continue;
        for (std::int32_t k = 0; k < runner->collidedObjectsNumber; ++k) {
            DynamicObject* partner =
                GetDynamicObject(runner->collidedObjects[static_cast<std::size_t>(k)]);
            if (!IsActive(partner))
                continue;
            if (runner->collisionType == 0)
                runner->CollideBoundingRectangles(*partner, layerIndex);
            else if (runner->collisionType == 1) {
                if (partner->collisionType != 0)
                    runner->CollideWithDynamicObject(*partner, layerIndex);
                else
                    runner->CollideBoundingRectangles(*partner, layerIndex);
            }
        }
    }
}

void CollisionLayer::TestStaticShapesAndTileMaps() {
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (!IsActive(object))
            continue;
        if (object->hasMoved)
            OfferStaticShapes(*object, true);
        else if (object->updateOnIdle)
            OfferStaticShapes(*object, false);
        for (std::int32_t m = 1; m < tileMapCount; ++m) {
            TileMap* map = GetTileMap(m);
            if (map != nullptr && object->GetCanCollid(map->zCollision) &&
                RectanglesOverlap(object->sweptBoundingRectangle, map->currentBoundingRectangle))
                map->TestDynamicObject(*object, layerIndex);
        }
    }
}

// The static shapes filed in the object's cells, each offered once: visited
// is cleared on every static shape first and set once a shape was offered
// (also to an object of type 0, which tests nothing against it). Slots a
// grid cell still lists after their shape was removed are skipped.
void CollisionLayer::OfferStaticShapes(DynamicObject& object, bool sweep) {
    for (std::int32_t slot = 1; slot < staticCircleCount; ++slot)
        if (StaticCollisionCircle* shape = GetStaticCircle(slot))
            shape->visited = 0;
    for (std::int32_t slot = 1; slot < staticLineSegmentCount; ++slot)
        if (StaticCollisionLineSegment* shape = GetStaticLineSegment(slot))
            shape->visited = 0;
    // Without static shapes the cells could only name empty slots.
    if (!grid.HasCells() || (staticCircleCount <= 1 && staticLineSegmentCount <= 1))
        return;
    const bool tests = object.collisionType != 0;
    for (std::int32_t column = object.firstCellColumn; column <= object.lastCellColumn; ++column) {
        for (std::int32_t row = object.firstCellRow; row <= object.lastCellRow; ++row) {
            const CollisionGridCell& cell = grid.At(column, row);
            for (std::int32_t k = 0; k < cell.staticCircles.GetCount(); ++k) {
                StaticCollisionCircle* shape = GetStaticCircle(cell.staticCircles[k]);
                if (shape == nullptr || shape->visited != 0 ||
                    !object.GetCanCollid(shape->zCollision))
                    continue;
                if (tests) {
                    if (sweep)
                        object.SweepAgainstStaticCircle(*shape, layerIndex);
                    else
                        object.CollideWithStaticCircle(*shape, layerIndex);
                }
                shape->visited = 1;
            }
            for (std::int32_t k = 0; k < cell.staticLineSegments.GetCount(); ++k) {
                StaticCollisionLineSegment* shape =
                    GetStaticLineSegment(cell.staticLineSegments[k]);
                if (shape == nullptr || shape->visited != 0 ||
                    !object.GetCanCollid(shape->zCollision))
                    continue;
                if (tests) {
                    if (sweep)
                        object.SweepAgainstStaticLineSegment(*shape, layerIndex);
                    else
                        object.CollideWithStaticLineSegment(*shape, layerIndex);
                }
                shape->visited = 1;
            }
        }
    }
}

} // namespace Collision2D
