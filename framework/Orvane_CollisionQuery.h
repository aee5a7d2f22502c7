#pragma once

// Orvane::CollisionQuery: a read-only view over what one dynamic collision
// object touched in the last collision pass (Collision2D::CollisionResults).
//
// Made by GameObject::GetCollisionQuery; empty for an object without a
// dynamic collision object, and every question on an empty view answers 0,
// false or null. Only the current records of each list (index below its
// count) are read; an index outside them gives null. The "other game object"
// of a record is the owner the collision library recorded for the object it
// touched, while that object is still there: the record names it by id and
// serial too, and a view made with the collision engine reads the owner only
// while the engine holds that object with that owner (a record without a
// serial, made by hand, is read as it stands). An object that takes
// no part in a pass (no current frame) keeps the records of its last one,
// and a loaded game restores records that name its objects: once the other
// object has left the world (and may be freed), its records read as naming
// nothing, never as the freed object.
//
// The view is valid until the next collision pass; keep none across frames.

#include "collision/Collision_BRECT_C.h"
#include "collision/Collision_COLLISION_C.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_DGEO_C.h"
#include "collision/Collision_TMAP_C.h"
#include "core/Core_Allocator.h"

#include <cstdint>
#include <string_view>

namespace Collision2D {
class CollisionEngine;
}

namespace Orvane {

class GameObject;

class CollisionQuery {
public:
    CollisionQuery() = default;
    // owners: the engine whose objects the records name (GameObject's view).
    // A view without one takes the recorded owners as they are (records a
    // test wrote by hand).
    explicit CollisionQuery(const Collision2D::CollisionResults* results,
                            const Collision2D::CollisionEngine* owners = nullptr)
        : results(results), owners(owners) {}

    bool IsEmpty() const { return results == nullptr; }
    const Collision2D::CollisionResults* GetResults() const { return results; }

    // Any current record at all.
    bool ObjectInCollision() const;

    // detailed: the shape contacts (DGEO_C) rather than the rectangle
    // contacts (BRECT_C) with other dynamic objects.
    std::int32_t GetNumberOfCollidedSprites(bool detailed) const;
    std::int32_t GetNumberOfCollidedCircles() const;
    std::int32_t GetNumberOfCollidedLineSegments() const;
    std::int32_t GetNumberOfCollidedTileMaps() const;

    // The other game object of a sprite record, or of a tile-map record.
    GameObject* GetCollidedSprite(std::int32_t index, bool detailed) const;
    GameObject* GetCollidedTileMap(std::int32_t index) const;
    bool IsCollidedWithSprite(std::string_view name, bool detailed) const;
    bool IsCollidedWithTileMap(std::string_view name) const;

    // A shape contact of a detailed sprite record whose other shape has
    // that user id.
    bool IsCollidedWithSpriteLineSegment(std::int32_t userId) const;
    bool IsCollidedWithSpriteCircle(std::int32_t userId) const;
    // A static line segment or circle with that user id.
    bool IsCollidedWithLineSegment(std::int32_t userId) const;
    bool IsCollidedWithCircle(std::int32_t userId) const;

    // Whether this object's own line segment (or circle) with user id
    // myUserId touched something: among the intersected points of the static
    // records, or as the first entry of the shape records of the detailed
    // sprite records. With otherUserId the touched shape's user id must
    // match too.
    bool IsMyLineSegmentCollided(std::int32_t myUserId) const;
    bool IsMyLineSegmentCollided(std::int32_t myUserId, std::int32_t otherUserId) const;
    bool IsMyCircleCollided(std::int32_t myUserId) const;
    bool IsMyCircleCollided(std::int32_t myUserId, std::int32_t otherUserId) const;

    // The current record at index, or null.
    const Collision2D::CIR_C* GetCollidedCircle(std::int32_t index) const;
    const Collision2D::LNS_C* GetCollidedLineSegment(std::int32_t index) const;
    const Collision2D::TMAP_C* GetCollidedTileMapRecord(std::int32_t index) const;
    const Collision2D::DGEO_C* GetCollidedDynamicGeometry(std::int32_t index) const;
    const Collision2D::BRECT_C* GetCollidedBoundingRectangle(std::int32_t index) const;

    // The tile-map entry query. An entry's leading fields are its tile id
    // (byte), then cellX, cellY, collisionSide and hotSpotIndex. An entry is
    // kept when the tile id equals tileValue (255: any) and each of the
    // filterCount following fields equals its filter, where a negative
    // filter matches anything, and the last filter matches anything when it
    // is 0. The rectangle form passes three filters (up to the side), the
    // hot-spot form four. Walks new entries (contacts) or static entries
    // (cells touched) of the tile-map record at recordIndex from start on;
    // the positions of the kept entries. Empty for a record index outside
    // the list or a filterCount outside 1 to 4.
    Core::Vector<std::uint32_t> GetTileMapEntries(bool newEntries, std::uint8_t tileValue,
                                                  const std::int32_t* filters,
                                                  std::int32_t filterCount,
                                                  std::int32_t recordIndex,
                                                  std::int32_t start) const;

    // The other game object of a record (a sprite's, a tile map's or a
    // static shape's), or null when there is none or it is gone.
    template <typename Record>
    GameObject* OwnerOf(const Record& record) const {
        return LiveOwner(record.id, record.collidedSerial, record.collidedOwner);
    }

private:
    GameObject* LiveOwner(std::int32_t id, std::uint32_t serial, void* owner) const;
    template <typename Record>
    static bool UsesMyShape(const Record& record, bool lineSegment, std::int32_t myUserId,
                            bool checkOther, std::int32_t otherUserId, bool firstOnly);
    bool IsMyShapeCollided(bool lineSegment, std::int32_t myUserId, bool checkOther,
                           std::int32_t otherUserId) const;

    const Collision2D::CollisionResults* results = nullptr;
    const Collision2D::CollisionEngine* owners = nullptr;
};

} // namespace Orvane
