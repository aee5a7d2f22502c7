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

// RectanglesOverlap without its early exits: the same answer for every
// input (NaN included), but no branch to mispredict in a loop over the
// pairs of a crowded cell, where about half the pairs overlap.
inline bool Overlap(const ZelRect& a, const ZelRect& b) {
    const bool x = ((b.right >= a.left) & (b.right <= a.right)) | ((b.left >= a.left) & (b.left <= a.right)) |
                   ((a.left >= b.left) & (a.right <= b.right));
    const bool y = ((b.bottom >= a.bottom) & (b.bottom <= a.top)) | ((b.top >= a.bottom) & (b.top <= a.top)) |
                   ((a.top <= b.top) & (a.bottom >= b.bottom));
    return x & y;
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
    const bool selecting = grid.HasCells();
    if (selecting) {
        SelectPairs();
        GroupPartnersByRunner();
    }
    TestPairs(selecting);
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
    selectedRunners.clear();
    selectedPartners.clear();
    // Not a local array: its rectangles' initialisers would cost a cell more
    // than its pairs in a sparse scene.
    if (cellCandidates.size() < 64)
        cellCandidates.resize(64);
    // The tests of a pair that shares its first cell, in the order the
    // pair's cell was met.
    auto consider = [this](const PairCandidate& a, const PairCandidate& b, std::int32_t slotA,
                           std::int32_t slotB) {
        // Both tests must pass; the cheaper one on packed data first.
        if (!LayerUpdateDetail::Overlap(a.swept, b.swept))
            return;
        const bool canMeet = b.zCollision == a.zCollision
                                 ? a.canMeetOwnLevel
                                 : b.zCollision < DynamicObject::CanCollideEntries &&
                                       a.canCollide[b.zCollision] != 0;
        if (!canMeet)
            return;
        if (a.hasMoved || (!b.hasMoved && a.updateOnIdle)) {
            selectedRunners.push_back(slotA);
            selectedPartners.push_back(slotB);
        } else if (b.hasMoved || b.updateOnIdle) {
            selectedRunners.push_back(slotB);
            selectedPartners.push_back(slotA);
        } // else neither moved nor updates on idle
    };
    grid.ForEachFilledCell([this, &consider](std::int32_t column, std::int32_t row,
                                             const CollisionGridCell& cell) {
        const CollisionIdList& list = cell.dynamicObjects;
        const std::int32_t n = list.GetCount();
        if (n < 2)
            return; // no pair; most cells of a sparse scene
        // Every object a cell lists starts in this cell or before it, so a
        // pair's first shared cell is this one when one of the two starts
        // in this column and one (the same or the other) in this row. Up to
        // 64 objects, the ones that do are bit sets, and each object is
        // paired only with the later ones that complete it, in the same
        // order as the plain scan below; most pairs of a crowded cell are
        // left out without looking at them.
        // The candidates are copied next to each other on the way: each is
        // read from the shared array once per cell, not once per pair.
        std::uint64_t inColumn = 0, inRow = 0;
        bool masks = n <= 64;
        PairCandidate* local = cellCandidates.data();
        for (std::int32_t k = 0; masks && k < n; ++k) {
            const PairCandidate& c = local[k] = pairCandidates[static_cast<std::size_t>(list[k])];
            masks = c.firstColumn <= column && c.firstRow <= row;
            inColumn |= static_cast<std::uint64_t>(c.firstColumn == column) << k;
            inRow |= static_cast<std::uint64_t>(c.firstRow == row) << k;
        }
        if (masks) {
            const std::uint64_t listed = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
            for (std::int32_t l = 0; l + 1 < n; ++l) {
                const std::uint64_t later = listed & ~std::uint64_t{0} << (l + 1);
                const std::uint64_t columnDone = (inColumn >> l & 1) != 0 ? later : later & inColumn;
                for (std::uint64_t bits = (inRow >> l & 1) != 0 ? columnDone : columnDone & inRow;
                     bits != 0; bits &= bits - 1)
                {
                    const auto m = static_cast<std::int32_t>(__builtin_ctzll(bits));
                    consider(local[l], local[m], list[l], list[m]);
                }
            }
            return;
        }
        for (std::int32_t l = 0; l + 1 < n; ++l) {
            const PairCandidate& a = pairCandidates[static_cast<std::size_t>(list[l])];
            for (std::int32_t m = l + 1; m < n; ++m) {
                const PairCandidate& b = pairCandidates[static_cast<std::size_t>(list[m])];
                if (column == std::max(a.firstColumn, b.firstColumn) &&
                    row == std::max(a.firstRow, b.firstRow))
                    consider(a, b, list[l], list[m]);
            }
        }
    });
}

// A stable counting sort of the selected pairs by runner.
void CollisionLayer::GroupPartnersByRunner() {
    const std::size_t slots = static_cast<std::size_t>(dynamicObjectCount);
    partnersEnd.assign(slots, 0);
    for (const std::int32_t runner : selectedRunners)
        ++partnersEnd[static_cast<std::size_t>(runner)];
    // Each runner's first place, then moved on past each partner placed.
    std::int32_t place = 0;
    for (std::int32_t& entry : partnersEnd) {
        const std::int32_t count = entry;
        entry = place;
        place += count;
    }
    partnersByRunner.resize(selectedPartners.size());
    for (std::size_t k = 0; k < selectedRunners.size(); ++k)
        partnersByRunner[static_cast<std::size_t>(
            partnersEnd[static_cast<std::size_t>(selectedRunners[k])]++)] = selectedPartners[k];
}

namespace LayerUpdateDetail {

// The pair test of a runner and one partner.
inline void TestPair(DynamicObject& runner, DynamicObject& partner, std::uint8_t layerIndex) {
    if (runner.collisionType == 0)
        runner.CollideBoundingRectangles(partner, layerIndex);
    else if (runner.collisionType == 1) {
        if (partner.collisionType != 0)
            runner.CollideWithDynamicObject(partner, layerIndex);
        else
            runner.CollideBoundingRectangles(partner, layerIndex);
    }
}

// The start of the fields a pair test reads first, asked for a pair ahead:
// in a crowd the partners lie anywhere in memory.
inline void Prefetch(const DynamicObject* object) {
    if (object != nullptr) {
        __builtin_prefetch(object);
        __builtin_prefetch(reinterpret_cast<const char*>(object) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(object) + 128);
        __builtin_prefetch(reinterpret_cast<const char*>(object) + 192);
    }
}

// The record a rectangle contact would write next, for an object asked
// for a pair ahead (its fields are on their way by then).
inline void PrefetchFreeRectangleRecord(const DynamicObject* object) {
    if (object == nullptr)
        return;
    const CollisionResults& results = object->collisionResults;
    const auto free = static_cast<std::size_t>(results.currentBoundingRectanglesNumber);
    if (free < results.boundingRectangles.size())
        __builtin_prefetch(results.boundingRectangles.data() + free, 1);
}

} // namespace LayerUpdateDetail

// With a grid (grouped), each runner's partner list is filled here from the
// selection, then tested; without one, the partner lists the objects hold.
void CollisionLayer::TestPairs(bool grouped) {
    using LayerUpdateDetail::Prefetch;
    using LayerUpdateDetail::PrefetchFreeRectangleRecord;
    using LayerUpdateDetail::TestPair;
    for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot) {
        DynamicObject* runner = GetDynamicObject(slot);
        if (!IsActive(runner))
            continue;
        if (grouped) {
            const std::size_t begin = static_cast<std::size_t>(partnersEnd[static_cast<std::size_t>(slot - 1)]);
            const std::size_t end = static_cast<std::size_t>(partnersEnd[static_cast<std::size_t>(slot)]);
            for (std::size_t k = begin; k < end; ++k)
                runner->AppendCollidedObject(partnersByRunner[k]);
            for (std::size_t k = begin; k < end; ++k) {
                if (k + 2 < partnersByRunner.size())
                    Prefetch(GetDynamicObject(partnersByRunner[k + 2]));
                if (k + 1 < partnersByRunner.size())
                    PrefetchFreeRectangleRecord(GetDynamicObject(partnersByRunner[k + 1]));
                DynamicObject* partner = GetDynamicObject(partnersByRunner[k]);
                if (IsActive(partner))
                    TestPair(*runner, *partner, layerIndex);
            }
            continue;
        }
        for (std::int32_t k = 0; k < runner->collidedObjectsNumber; ++k) {
            DynamicObject* partner =
                GetDynamicObject(runner->collidedObjects[static_cast<std::size_t>(k)]);
            if (IsActive(partner))
                TestPair(*runner, *partner, layerIndex);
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
