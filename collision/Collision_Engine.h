#pragma once

// Collision2D::CollisionEngine: the collision library's one entry point for
// the framework, and the library's chief header.
//
// The framework makes one engine, adds a layer per framework layer (the
// returned index is the layer's collision index), gives each layer its grid,
// adds collision objects and keeps the ids the engine returns, moves the
// objects by id every frame, runs Update once a frame (after the physics
// step) and then reads each dynamic object's results. Clear empties the
// engine on every level switch, restart and before a load.
//
// Ids (collision/Collision_ObjectId.h) name a layer, a kind and a slot; the
// engine routes every by-id call to the layer and the object. An id that
// names no stored object (0, a base value, a reserved range, an empty slot,
// a layer or slot the engine does not have) does nothing and answers 0,
// null, false or an all-zero rectangle.
//
// Ownership: the engine owns its layers, each layer its objects. AddObject
// takes ownership of the object in every case: when it answers 0 the object
// has been deleted.
//
// Main thread only; no locks.

#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_TileMap.h"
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

class CollisionEngine {
public:
    // SetLayerGrid raises smaller cells to this: below it an object covers
    // too many cells for the filing to pay.
    static constexpr std::int32_t MinimumCellSize = 50;

    CollisionEngine() = default;
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    virtual ~CollisionEngine();

    virtual LuaScript* GetScript() { return nullptr; }
    // A borrowed userdata with the metatable "CollisionEngine"; returns 1.
    virtual int PushToScript(lua_State* state);
    static const BindingTable scriptBindings;

    // A new layer at the end of the list; returns its index, which is also
    // the layer's own index after a Clear.
    int AddLayer();
    std::size_t GetLayerCount() const { return layers.size(); }
    // The layer at index, or null.
    CollisionLayer* GetLayer(std::uint32_t index) const {
        return index < layers.size() ? layers[index] : nullptr;
    }
    // Rebuilds the layer's grid empty over width x height units from origin,
    // with square cells of at least MinimumCellSize: extent / cell + 1
    // columns and rows. Static shapes already added stay unfiled, so set the
    // grid first. Nothing for a layer the engine does not have.
    void SetLayerGrid(std::uint32_t layerIndex, const Math::Point2D& origin, std::int32_t width,
                      std::int32_t height, std::int32_t cellSize);

    // Stores object in the layer named by the low 8 bits of layerIndex and
    // returns its id; 0 (object deleted) for a layer the engine does not
    // have, a kind no table holds, or a full id range.
    CollisionObjectId AddObject(MainCollisionObject& object, std::uint32_t layerIndex,
                                const Math::Point2D& position);
    // A copy of the object in the same layer (its owner := owner for
    // dynamic objects and tile maps); the copy's id, 0 for none.
    CollisionObjectId CloneObject(CollisionObjectId id, const Math::Point2D& position, void* owner);
    void RemoveObject(CollisionObjectId id);
    // Every static circle and line segment of the layer (the framework
    // unloading that layer).
    void RemoveStaticObjects(std::uint32_t layerIndex);

    // Every layer's pass, in list order. dt in seconds.
    void Update(float dt);

    // The last pass's records of a dynamic object, or null.
    CollisionResults* GetDynamicObjectCollisionData(CollisionObjectId id) const;
    // True when the dynamic object holds at least one record.
    bool ObjectInCollision(CollisionObjectId id) const;
    // The stored object (of the kind the id's range tells), or null.
    MainCollisionObject* GetObject(CollisionObjectId id) const;
    // The object a result record names by its id and serial (a record's id
    // holds a dynamic object's slot, but a tile map's sequence number or a
    // static shape's number), while the engine holds it; null once it is
    // gone, however its slot was filled since.
    MainCollisionObject* GetRecordedObject(CollisionObjectId recordId, std::uint32_t serial) const;
    DynamicObject* GetDynamicObject(CollisionObjectId id) const;
    StaticCollisionCircle* GetStaticCircle(CollisionObjectId id) const;
    StaticCollisionLineSegment* GetStaticLineSegment(CollisionObjectId id) const;
    TileMap* GetTileMap(CollisionObjectId id) const;

    // Poses. Positions are the framework's (with the offset); orientations
    // in degrees. Tile maps take the position and the offset only.
    void SetObjectPosition(CollisionObjectId id, const Math::Point2D& position);
    void SetObjectOldPosition(CollisionObjectId id, const Math::Point2D& position);
    void SetObjectOrientation(CollisionObjectId id, float degrees);
    void SetObjectOldOrientation(CollisionObjectId id, float degrees);
    void SetObjectOffset(CollisionObjectId id, const Math::Point2D& offset);

    // Sets the stored object's z level (a dynamic object's 255 becomes 254).
    // The id keeps the level it was made with; the answer is the id of the
    // same object with the level now stored (an id naming no object below
    // the first base comes back unchanged, others give 0).
    CollisionObjectId SetObjectZCollision(CollisionObjectId id, std::uint8_t level);

    // The local bounding rectangle of a dynamic object or tile map.
    void SetObjectBoundingRectangle(CollisionObjectId id, ZelRect rectangle);
    ZelRect GetObjectBoundingRectangle(CollisionObjectId id) const;
    // Its rectangle placed in the world (at the last pass for a dynamic
    // object, at the last update for a tile map).
    ZelRect GetCurrentObjectBoundingRectangle(CollisionObjectId id) const;

    // Deletes every layer and restarts the library's counters (layer index,
    // static shape numbers, tile-map sequence numbers). The cap on sub-steps
    // is kept.
    void Clear();

    // The library's process-wide counters and its cap on sub-steps, which a
    // loaded world restores, all at once: what a game keeps aside while it
    // reads a saved game and puts back when it refuses it.
    struct ClassWideValues {
        std::uint8_t layerIndex = 0;
        std::uint32_t circleNumber = 0;
        std::uint32_t segmentNumber = 0;
        std::int32_t sequenceNumber = 0;
        std::int32_t interpolationCap = 0;
    };
    static ClassWideValues GetClassWideValues();
    static void SetClassWideValues(const ClassWideValues& values);
    // The cap on sub-steps as its setter last left it, in place of the one a
    // loaded world brought: a level started after a saved game runs with the
    // game's own. The game calls it as every level starts.
    static void RestoreSettings();
    // Every stored object's owner becomes null (a loaded world gives them
    // out again).
    void ForgetOwners();

    // The collision world: the layer count, then every layer's record.
    void Save(Core::File& file) const;
    // Appends the saved layers (call it on a cleared engine). A malformed or
    // truncated world is refused: false, the stream marked failed, no layer
    // added, and the library's counters and cap as they were.
    bool Load(Core::File& file);

    // The layers; a layer's position is its index. The framework reaches a
    // layer's tables through it.
    Core::Vector<CollisionLayer*> layers;

private:
    CollisionLayer* LayerOf(const CollisionObjectRoute& route) const {
        return GetLayer(route.layerIndex);
    }
};

} // namespace Collision2D
