// The per-frame pass of a collision layer: prepare every dynamic object,
// update the tile maps, refill the grid, select the pairs, run the pair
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

namespace Collision2D {

namespace LayerUpdateDetail {

inline bool IsActive(const DynamicObject* object) {
    return object != nullptr && object->currentCollisionFrame != nullptr;
}

} // namespace LayerUpdateDetail

using LayerUpdateDetail::IsActive;

void CollisionLayer::Update(float dt) {
    PrepareObjects();
    for (std::int32_t slot = 1; slot < tileMapCount; ++slot)
        if (TileMap* map = GetTileMap(slot))
            map->Update(dt);
    if (grid.HasCells()) {
        grid.ClearAllDynamicObjects();
        FileDynamicObjects();
        SelectPairs();
    }
    TestPairs();
    TestStaticShapesAndTileMaps();
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (IsActive(object))
            object->CommitPose();
    }
}

void CollisionLayer::PrepareObjects() {
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot)
        if (DynamicObject* object = GetDynamicObject(slot))
            object->PrepareForCollision();
}

// Every active object into the cells its swept rectangle covers, in slot
// order, so each cell lists its objects in ascending slots.
void CollisionLayer::FileDynamicObjects() {
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (!IsActive(object))
            continue;
        const ZelRect& swept = object->sweptBoundingRectangle;
        grid.GetCell(swept.left, swept.bottom, object->firstCellColumn, object->firstCellRow);
        grid.GetCell(swept.right, swept.top, object->lastCellColumn, object->lastCellRow);
        for (std::int32_t column = object->firstCellColumn; column <= object->lastCellColumn; ++column)
            for (std::int32_t row = object->firstCellRow; row <= object->lastCellRow; ++row)
                grid.AddDynamicObject(column, row, slot);
    }
}

// Pairs sharing a cell: the lower slot's can-collide table decides, the
// swept rectangles must overlap, and the runner is the one that moved (the
// lower slot first), else the one that updates on idle. A pair sharing
// several cells reaches the runner's partner list once.
void CollisionLayer::SelectPairs() {
    for (std::int32_t column = 0; column < grid.numberOfColumns; ++column) {
        for (std::int32_t row = 0; row < grid.numberOfRows; ++row) {
            const CollisionIdList& list = grid.At(column, row).dynamicObjects;
            const std::int32_t n = list.GetCount();
            for (std::int32_t l = 0; l + 1 < n; ++l) {
                DynamicObject* a = dynamicObjectTable[static_cast<std::size_t>(list[l])];
                for (std::int32_t m = l + 1; m < n; ++m) {
                    DynamicObject* b = dynamicObjectTable[static_cast<std::size_t>(list[m])];
                    if (!a->GetCanCollid(b->zCollision))
                        continue;
                    if (!RectanglesOverlap(a->sweptBoundingRectangle, b->sweptBoundingRectangle))
                        continue;
                    if (a->hasMoved)
                        a->AddCollidedObject(list[m]);
                    else if (b->hasMoved)
                        b->AddCollidedObject(list[l]);
                    else if (a->updateOnIdle)
                        a->AddCollidedObject(list[m]);
                    else if (b->updateOnIdle)
                        b->AddCollidedObject(list[l]);
                }
            }
        }
    }
}

void CollisionLayer::TestPairs() {
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* runner = GetDynamicObject(slot);
        if (!IsActive(runner))
            continue;
        for (std::int32_t k = 0; k < runner->collidedObjectsNumber; ++k) {
            DynamicObject* partner = GetDynamicObject(runner->collidedObjects[static_cast<std::size_t>(k)]);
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
    if (!grid.HasCells())
        return;
    const bool tests = object.collisionType != 0;
    for (std::int32_t column = object.firstCellColumn; column <= object.lastCellColumn; ++column) {
        for (std::int32_t row = object.firstCellRow; row <= object.lastCellRow; ++row) {
            const CollisionGridCell& cell = grid.At(column, row);
            for (std::int32_t k = 0; k < cell.staticCircles.GetCount(); ++k) {
                StaticCollisionCircle* shape = GetStaticCircle(cell.staticCircles[k]);
                if (shape == nullptr || shape->visited != 0 || !object.GetCanCollid(shape->zCollision))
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
                StaticCollisionLineSegment* shape = GetStaticLineSegment(cell.staticLineSegments[k]);
                if (shape == nullptr || shape->visited != 0 || !object.GetCanCollid(shape->zCollision))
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
