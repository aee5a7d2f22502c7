#pragma once

// Collision2D::CollisionObjectId: the 32-bit name of an object stored in a
// collision layer, as the framework keeps it and the result records report it.
//
//   bits  0-15  index: the kind's base plus the object's slot in its layer
//   bits 16-23  z-collision level at the moment the id was made
//   bits 24-31  layer index (its position in the engine's layer list)
//
// Slot 0 of every table is never used, so an index equal to a base names no
// object. Two index ranges (kinds 4 and 5) are reserved and never hold one.

#include <cstdint>

namespace Collision2D {

using CollisionObjectId = std::uint32_t;

// The first field of every stored collision object.
enum CollisionObjectKind : std::int32_t {
    NotSet = -1, // the base part's value until the subclass constructor sets its kind
    Dynamic = 0,
    External = 1,
    StaticCircle = 2,
    StaticLineSegment = 3,
    Reserved4 = 4,
    Reserved5 = 5,
    TileMapKind = 6,
};

// Index bases of the kinds. Indices below StaticCircleBase name no object;
// the framework keeps 0 for a game object without a collision object.
inline constexpr std::uint32_t StaticCircleBase = 535;
inline constexpr std::uint32_t StaticLineSegmentBase = 3535;
inline constexpr std::uint32_t Reserved4Base = 6535;
inline constexpr std::uint32_t Reserved5Base = 7535;
inline constexpr std::uint32_t TileMapBase = 8535;
inline constexpr std::uint32_t DynamicObjectBase = 9535;

// Largest slot of each table that an id can name. A layer refuses an add that
// would need a higher slot: the index would spill into the z and layer bits.
inline constexpr std::uint32_t MaxStaticCircleSlot = StaticLineSegmentBase - StaticCircleBase - 1; // 2999
inline constexpr std::uint32_t MaxStaticLineSegmentSlot = Reserved4Base - StaticLineSegmentBase - 1; // 2999
inline constexpr std::uint32_t MaxTileMapSlot = DynamicObjectBase - TileMapBase - 1;                 // 999
inline constexpr std::uint32_t MaxDynamicObjectSlot = 0xFFFFu - DynamicObjectBase;                   // 56000
// Layers an engine can name.
inline constexpr std::uint32_t MaxLayers = 256;

// index | z << 16 | layer << 24. The index is not masked: callers pass
// indices below 65536 (the layer's add guarantees it).
constexpr CollisionObjectId PackCollisionObjectId(std::uint32_t index, std::uint8_t layerIndex,
                                                  std::uint8_t zCollision) {
    return index | (static_cast<std::uint32_t>(zCollision) << 16) |
           (static_cast<std::uint32_t>(layerIndex) << 24);
}

constexpr void UnpackCollisionObjectId(CollisionObjectId id, std::uint32_t& index,
                                       std::uint8_t& layerIndex, std::uint8_t& zCollision) {
    index = id & 0xFFFFu;
    zCollision = static_cast<std::uint8_t>((id >> 16) & 0xFFu);
    layerIndex = static_cast<std::uint8_t>(id >> 24);
}

// Where an id points: the kind of table and the slot in it. kind is NotSet
// and slot 0 for an id that names no stored object (below the first base, a
// base itself, or a reserved range).
struct CollisionObjectRoute {
    CollisionObjectKind kind = NotSet;
    std::uint32_t slot = 0;
    std::uint8_t layerIndex = 0;
    std::uint8_t zCollision = 0;

    bool NamesObject() const { return kind != NotSet; }
};

constexpr CollisionObjectRoute RouteCollisionObjectId(CollisionObjectId id) {
    CollisionObjectRoute route;
    std::uint32_t index = 0;
    UnpackCollisionObjectId(id, index, route.layerIndex, route.zCollision);
    std::uint32_t base = 0;
    if (index >= DynamicObjectBase) {
        route.kind = Dynamic;
        base = DynamicObjectBase;
    } else if (index >= TileMapBase) {
        route.kind = TileMapKind;
        base = TileMapBase;
    } else if (index >= Reserved4Base || index < StaticCircleBase) {
        return route; // reserved kinds 4 and 5, or no object
    } else if (index >= StaticLineSegmentBase) {
        route.kind = StaticLineSegment;
        base = StaticLineSegmentBase;
    } else {
        route.kind = StaticCircle;
        base = StaticCircleBase;
    }
    route.slot = index - base;
    if (route.slot == 0)
        route.kind = NotSet; // slot 0 is never used
    return route;
}

} // namespace Collision2D
