/*
 * Answers questions about one collision pass by reading the counted lists in the results and
 * turning a record's recorded owner into a game object. Counts and indexes are bounded by both the
 * record counter and the list's size before a list is read. The loops rely on this for the results
 * pointer too: an empty view counts 0, so their bodies do not run. Owners are resolved through
 * LiveOwner, so lookups by index and by name treat an object that is gone alike.
 */
#include "framework/Orvane_CollisionQuery.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_MainCollisionObject.h"
#include "framework/Orvane_GameObject.h"

#include <algorithm>

namespace Orvane {

namespace CollisionQueryDetail {

// The current record at index of a list, or null.
template <typename Record>
const Record* At(const Core::Vector<Record>& list, std::int32_t count, std::int32_t index) {
    // The list may be longer than the count, with records beyond it that are not current: with a
    // count of 2 and 5 records held, index 3 gives null. The sign is tested before the cast, which
    // would turn -1 into a huge index.
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// The number of current records, never more than the list holds.
template <typename Record>
std::int32_t Current(const Core::Vector<Record>& list, std::int32_t count) {
    // A count of 7 over a list of 4 gives 4, and a zero or negative count gives 0, so callers can
    // index straight up to the result.
    if (count <= 0)
        return 0;
    return static_cast<std::size_t>(count) > list.size() ? static_cast<std::int32_t>(list.size())
                                                         : count;
}

bool HasName(const GameObject* object, std::string_view name) {
    return object != nullptr && std::string_view(object->GetName()) == name;
}

template <typename Record>
bool AnyUserId(const Core::Vector<Record>& list, std::int32_t count, std::int32_t userId) {
    const std::int32_t n = Current(list, count);
    for (std::int32_t i = 0; i < n; ++i) {
        if (static_cast<std::int32_t>(list[static_cast<std::size_t>(i)].userId) == userId)
            return true;
    }
    return false;
}

} // namespace CollisionQueryDetail

using namespace CollisionQueryDetail;

// An owner leaves the world together with its collision object (a game
// object removes its own when it leaves), and every load hands the owners
// out afresh: while the engine holds the recorded object with the recorded
// owner, that owner is alive. A pass and a load give every record that names
// an owner its object's serial; one without (0) was made by hand (tests) and
// is read as it stands.
GameObject* CollisionQuery::LiveOwner(std::int32_t id, std::uint32_t serial, void* owner) const {
    // The recorded pointer is passed on as it is when it is null, or when there is no engine or no
    // serial to look it up by.
    if (owner == nullptr || owners == nullptr || serial == 0)
        return static_cast<GameObject*>(owner);
    const Collision2D::MainCollisionObject* object =
        owners->GetRecordedObject(static_cast<Collision2D::CollisionObjectId>(id), serial);
    // The pointers are compared without reading through the recorded one, which may point to freed
    // memory; an object found under the id and serial but with another owner gives null.
    return object != nullptr && object->GetOwner() == owner ? static_cast<GameObject*>(owner)
                                                            : nullptr;
}

bool CollisionQuery::ObjectInCollision() const {
    if (results == nullptr)
        return false;
    // Reads the counters only, so a record still counts here after the object it names is gone.
    return results->currentCirclesNumber > 0 || results->currentLineSegmentsNumber > 0 ||
           results->currentTileMapsNumber > 0 || results->currentBoundingRectanglesNumber > 0 ||
           results->currentDynamicGeometriesNumber > 0;
}

// The two forms count separate lists, so an index is good only with the same detailed value it was
// counted with.
std::int32_t CollisionQuery::GetNumberOfCollidedSprites(bool detailed) const {
    if (results == nullptr)
        return 0;
    return detailed ? Current(results->dynamicGeometries, results->currentDynamicGeometriesNumber)
                    : Current(results->boundingRectangles,
                              results->currentBoundingRectanglesNumber);
}

std::int32_t CollisionQuery::GetNumberOfCollidedCircles() const {
    return results != nullptr ? Current(results->circles, results->currentCirclesNumber) : 0;
}

std::int32_t CollisionQuery::GetNumberOfCollidedLineSegments() const {
    return results != nullptr ? Current(results->lineSegments, results->currentLineSegmentsNumber)
                              : 0;
}

std::int32_t CollisionQuery::GetNumberOfCollidedTileMaps() const {
    return results != nullptr ? Current(results->tileMaps, results->currentTileMapsNumber) : 0;
}

// Null has two meanings here: no record at the index, or a record whose owner is gone. A loop up
// to the count must therefore test each result.
GameObject* CollisionQuery::GetCollidedSprite(std::int32_t index, bool detailed) const {
    if (detailed) {
        const Collision2D::DGEO_C* record = GetCollidedDynamicGeometry(index);
        return record != nullptr ? OwnerOf(*record) : nullptr;
    }
    const Collision2D::BRECT_C* record = GetCollidedBoundingRectangle(index);
    return record != nullptr ? OwnerOf(*record) : nullptr;
}

GameObject* CollisionQuery::GetCollidedTileMap(std::int32_t index) const {
    const Collision2D::TMAP_C* record = GetCollidedTileMapRecord(index);
    return record != nullptr ? OwnerOf(*record) : nullptr;
}

bool CollisionQuery::IsCollidedWithSprite(std::string_view name, bool detailed) const {
    const std::int32_t n = GetNumberOfCollidedSprites(detailed);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const GameObject* other = detailed ? OwnerOf(results->dynamicGeometries[at])
                                           : OwnerOf(results->boundingRectangles[at]);
        if (HasName(other, name))
            return true;
    }
    return false;
}

bool CollisionQuery::IsCollidedWithTileMap(std::string_view name) const {
    const std::int32_t n = GetNumberOfCollidedTileMaps();
    for (std::int32_t i = 0; i < n; ++i) {
        if (HasName(OwnerOf(results->tileMaps[static_cast<std::size_t>(i)]), name))
            return true;
    }
    return false;
}

// Searches two levels, the detailed sprite records and the line segments each one holds. The other
// object's owner is not looked up, so a contact counts even when that object is gone.
bool CollisionQuery::IsCollidedWithSpriteLineSegment(std::int32_t userId) const {
    const std::int32_t n = GetNumberOfCollidedSprites(true);
    for (std::int32_t i = 0; i < n; ++i) {
        const Collision2D::DGEO_C& record = results->dynamicGeometries[static_cast<std::size_t>(i)];
        if (AnyUserId(record.lineSegments, record.currentLineSegmentsNumber, userId))
            return true;
    }
    return false;
}

bool CollisionQuery::IsCollidedWithSpriteCircle(std::int32_t userId) const {
    const std::int32_t n = GetNumberOfCollidedSprites(true);
    for (std::int32_t i = 0; i < n; ++i) {
        const Collision2D::DGEO_C& record = results->dynamicGeometries[static_cast<std::size_t>(i)];
        if (AnyUserId(record.circles, record.currentCirclesNumber, userId))
            return true;
    }
    return false;
}

bool CollisionQuery::IsCollidedWithLineSegment(std::int32_t userId) const {
    return results != nullptr &&
           AnyUserId(results->lineSegments, results->currentLineSegmentsNumber, userId);
}

bool CollisionQuery::IsCollidedWithCircle(std::int32_t userId) const {
    return results != nullptr && AnyUserId(results->circles, results->currentCirclesNumber, userId);
}

// Tests one record. The own user ids stand in two arrays, one slot per intersected point, and
// lineSegment picks the array. With own circle ids 5 and 8 in a two-point record, asking for 8 is
// true, but with firstOnly it is false, because only slot 0 is read. firstOnly also ignores the
// number of points, while a full scan of a record with no points is false.
template <typename Record>
bool CollisionQuery::UsesMyShape(const Record& record, bool lineSegment, std::int32_t myUserId,
                                 bool checkOther, std::int32_t otherUserId, bool firstOnly) {
    if (checkOther && static_cast<std::int32_t>(record.userId) != otherUserId)
        return false;
    const std::int32_t* mine = lineSegment ? record.myLineSegmentUserId : record.myCircleUserId;
    std::int32_t points = firstOnly ? 1 : record.numberOfIntersectedPoints;
    if (points > Collision2D::ShapeContactRecord::MaxPoints)
        points = Collision2D::ShapeContactRecord::MaxPoints;
    for (std::int32_t k = 0; k < points; ++k) {
        if (mine[k] == myUserId)
            return true;
    }
    return false;
}

// Looks through static circles, then static line segments, then the shapes inside detailed sprite
// records, and stops at the first match. Tile-map and rectangle contacts take no part, so an own
// shape that touched only a tile map gives false.
bool CollisionQuery::IsMyShapeCollided(bool lineSegment, std::int32_t myUserId, bool checkOther,
                                       std::int32_t otherUserId) const {
    if (results == nullptr)
        return false;
    for (std::int32_t i = 0; i < GetNumberOfCollidedCircles(); ++i) {
        if (UsesMyShape(results->circles[static_cast<std::size_t>(i)], lineSegment, myUserId,
                        checkOther, otherUserId, false))
            return true;
    }
    for (std::int32_t i = 0; i < GetNumberOfCollidedLineSegments(); ++i) {
        if (UsesMyShape(results->lineSegments[static_cast<std::size_t>(i)], lineSegment, myUserId,
                        checkOther, otherUserId, false))
            return true;
    }
    // The shape tests between two dynamic objects record the own shape in
    // the first slot only.
    const std::int32_t sprites = GetNumberOfCollidedSprites(true);
    for (std::int32_t i = 0; i < sprites; ++i) {
        const Collision2D::DGEO_C& record = results->dynamicGeometries[static_cast<std::size_t>(i)];
        const std::int32_t segments = Current(record.lineSegments, record.currentLineSegmentsNumber);
        for (std::int32_t j = 0; j < segments; ++j) {
            if (UsesMyShape(record.lineSegments[static_cast<std::size_t>(j)], lineSegment,
                            myUserId, checkOther, otherUserId, true))
                return true;
        }
        const std::int32_t circles = Current(record.circles, record.currentCirclesNumber);
        for (std::int32_t j = 0; j < circles; ++j) {
            if (UsesMyShape(record.circles[static_cast<std::size_t>(j)], lineSegment, myUserId,
                            checkOther, otherUserId, true))
                return true;
        }
    }
    return false;
}

bool CollisionQuery::IsMyLineSegmentCollided(std::int32_t myUserId) const {
    // With checkOther false the 0 is only a filler, so user id 0 stays usable as a real id in the
    // two-argument form.
    return IsMyShapeCollided(true, myUserId, false, 0);
}

bool CollisionQuery::IsMyLineSegmentCollided(std::int32_t myUserId,
                                             std::int32_t otherUserId) const {
    // Both ids must match in the same record; a hit on myUserId in one record and on otherUserId
    // in another does not count.
    return IsMyShapeCollided(true, myUserId, true, otherUserId);
}

bool CollisionQuery::IsMyCircleCollided(std::int32_t myUserId) const {
    return IsMyShapeCollided(false, myUserId, false, 0);
}

bool CollisionQuery::IsMyCircleCollided(std::int32_t myUserId, std::int32_t otherUserId) const {
    return IsMyShapeCollided(false, myUserId, true, otherUserId);
}

const Collision2D::CIR_C* CollisionQuery::GetCollidedCircle(std::int32_t index) const {
    return results != nullptr ? At(results->circles, results->currentCirclesNumber, index)
                              : nullptr;
}

const Collision2D::LNS_C* CollisionQuery::GetCollidedLineSegment(std::int32_t index) const {
    return results != nullptr ? At(results->lineSegments, results->currentLineSegmentsNumber, index)
                              : nullptr;
}

const Collision2D::TMAP_C* CollisionQuery::GetCollidedTileMapRecord(std::int32_t index) const {
    return results != nullptr ? At(results->tileMaps, results->currentTileMapsNumber, index)
                              : nullptr;
}

const Collision2D::DGEO_C* CollisionQuery::GetCollidedDynamicGeometry(std::int32_t index) const {
    return results != nullptr
               ? At(results->dynamicGeometries, results->currentDynamicGeometriesNumber, index)
               : nullptr;
}

const Collision2D::BRECT_C* CollisionQuery::GetCollidedBoundingRectangle(
    std::int32_t index) const {
    return results != nullptr
               ? At(results->boundingRectangles, results->currentBoundingRectanglesNumber, index)
               : nullptr;
}

Core::Vector<std::uint32_t> CollisionQuery::GetTileMapEntries(bool newEntries,
                                                              std::uint8_t tileValue,
                                                              const std::int32_t* filters,
                                                              std::int32_t filterCount,
                                                              std::int32_t recordIndex,
                                                              std::int32_t start) const {
    Core::Vector<std::uint32_t> kept;
    const Collision2D::TMAP_C* record = GetCollidedTileMapRecord(recordIndex);
    // The range check keeps the filter loop within the four fields below; filters must hold at
    // least filterCount values.
    if (record == nullptr || filters == nullptr || filterCount < 1 || filterCount > 4)
        return kept;
    const auto matches = [&](const Collision2D::TMAP_DATA_BASE& entry) {
        // 255 lets any tile id pass, so entries whose own id is 255 cannot be asked for alone.
        if (tileValue != 255 && entry.id != tileValue)
            return false;
        const std::int32_t fields[4] = {entry.cellX, entry.cellY, entry.collisionSide,
                                        entry.hotSpotIndex};
        for (std::int32_t k = 0; k < filterCount; ++k) {
            const bool last = k == filterCount - 1;
            // Filters {2, -1, 0} with a count of 3 keep entries with cellX 2, any cellY and any
            // side. Zero is a wildcard only in the last place: {2, 0, 1} asks for cellY 0 exactly.
            // The last place depends on the count, so {0} with a count of 1 matches any cellX. A
            // negative value in the last place is compared like an ordinary one.
            const bool any = last ? filters[k] == 0 : filters[k] < 0;
            if (!any && fields[k] != filters[k])
                return false;
        }
        return true;
    };
    // A negative start means from the beginning; cast directly it would become a huge index and
    // the loop would keep nothing. A start past the end gives an empty result.
    const std::uint32_t first = start < 0 ? 0u : static_cast<std::uint32_t>(start);
    if (newEntries) {
        const std::uint32_t count = std::min<std::uint32_t>(
            record->currentNewIdsNumber, static_cast<std::uint32_t>(record->newEntries.size()));
        for (std::uint32_t i = first; i < count; ++i) {
            // The positions come out in ascending order and refer to the list that newEntries
            // chose, so they must be read back from that same list.
            if (matches(record->newEntries[i]))
                kept.push_back(i);
        }
    } else {
        const std::uint32_t count =
            std::min<std::uint32_t>(record->currentStaticIdsNumber,
                                    static_cast<std::uint32_t>(record->staticEntries.size()));
        for (std::uint32_t i = first; i < count; ++i) {
            if (matches(record->staticEntries[i]))
                kept.push_back(i);
        }
    }
    return kept;
}

} // namespace Orvane
