/*
 * Owns the collision layers and passes calls on to the one that a packed object id names. An id
 * holds an object number in its low 16 bits, plus a layer index and a z level; the calls on a
 * single object mostly turn it into a route of layer, kind and slot, then use that slot in the
 * layer's table for the kind. Ids that lead nowhere mostly give null, 0 or no effect. The
 * numbering counters and the interpolation cap are class-wide, shared by all engines, so emptying,
 * saving and loading the world have to treat them together with the layers.
 */
#include "collision/Collision_Engine.h"

#include "collision/Collision_LoadBudget.h"
#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"

namespace Collision2D {

// Clear also restarts the class-wide counters, so destroying one engine restarts the numbering for
// any other engine still alive.
CollisionEngine::~CollisionEngine() {
    Clear();
}

int CollisionEngine::PushToScript(lua_State* state) {
    return ScriptUserdata::Push(state, this, "CollisionEngine");
}

// The returned index is the layer's position in the list. Layers are appended at the end, so an
// index stays good until Clear empties the list.
int CollisionEngine::AddLayer() {
    layers.push_back(new CollisionLayer());
    return static_cast<int>(layers.size()) - 1;
}

void CollisionEngine::SetLayerGrid(std::uint32_t layerIndex, const Math::Point2D& origin,
                                   std::int32_t width, std::int32_t height, std::int32_t cellSize) {
    CollisionLayer* layer = GetLayer(layerIndex);
    if (layer == nullptr)
        return;
    // Raised before the divisions below, so the cell counts and the size handed to the grid agree.
    if (cellSize < MinimumCellSize)
        cellSize = MinimumCellSize;
    // The count along the height goes before the count along the width, the reverse of the two
    // sizes. The extra cell takes the remainder and the far edge: with cellSize 100, a width of
    // 640 gives 6 + 1 = 7 columns, and a width of 600 also gives 7, so x = 600 still falls in
    // column 6.
    layer->SetGrid(origin, width, height, height / cellSize + 1, width / cellSize + 1, cellSize);
}

// Takes ownership of the object even when it fails: after a return of 0 for a missing layer the
// reference is dangling and must not be used.
CollisionObjectId CollisionEngine::AddObject(MainCollisionObject& object, std::uint32_t layerIndex,
                                             const Math::Point2D& position) {
    // Keeps the low byte, the width a layer index has inside an id, so 0x101 addresses layer 1.
    CollisionLayer* layer = GetLayer(layerIndex & 0xFFu);
    if (layer == nullptr) {
        delete &object; // the engine was handed it; nothing else will free it
        return 0;
    }
    return layer->AddObject(object, position);
}

// Hands the layer the whole object number rather than a slot, so finding the kind is left to the
// layer. The z level is unpacked only because the call demands it; the layer comes from the id, so
// a clone lands in its original's layer.
CollisionObjectId CollisionEngine::CloneObject(CollisionObjectId id, const Math::Point2D& position,
                                               void* owner) {
    std::uint32_t index = 0;
    std::uint8_t layerIndex = 0, z = 0;
    UnpackCollisionObjectId(id, index, layerIndex, z);
    CollisionLayer* layer = GetLayer(layerIndex);
    return layer != nullptr ? layer->CloneObject(index, position, owner) : 0;
}

void CollisionEngine::RemoveObject(CollisionObjectId id) {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    CollisionLayer* layer = LayerOf(route);
    if (layer == nullptr || !route.NamesObject())
        return;
    const auto slot = static_cast<std::int32_t>(route.slot);
    // Each kind has its own table, so the same slot number means a different object in each and
    // the kind must pick the call.
    switch (route.kind) {
    case Dynamic:
        layer->RemoveDynamicObject(slot);
        break;
    case StaticCircle:
        layer->RemoveStaticCircle(slot);
        break;
    case StaticLineSegment:
        layer->RemoveStaticLineSegment(slot);
        break;
    case TileMapKind:
        layer->RemoveTileMap(slot);
        break;
    default:
        break;
    }
}

// Dynamic objects and tile maps of the layer stay.
void CollisionEngine::RemoveStaticObjects(std::uint32_t layerIndex) {
    if (CollisionLayer* layer = GetLayer(layerIndex)) {
        layer->RemoveStaticCircles();
        layer->RemoveStaticLineSegments();
    }
}

// Layers are stepped one after another in the order they were added, each with the same dt.
void CollisionEngine::Update(float dt) {
    for (CollisionLayer* layer : layers)
        layer->Update(dt);
}

// The pointer leads into the object itself, so it must not be kept past the object's removal. Ids
// of static shapes and tile maps give null.
CollisionResults* CollisionEngine::GetDynamicObjectCollisionData(CollisionObjectId id) const {
    DynamicObject* object = GetDynamicObject(id);
    return object != nullptr ? &object->collisionResults : nullptr;
}

bool CollisionEngine::ObjectInCollision(CollisionObjectId id) const {
    const CollisionResults* results = GetDynamicObjectCollisionData(id);
    // One nonzero counter is enough, so an object whose bounding rectangle was met counts as in
    // collision even when none of its shapes touched.
    return results != nullptr &&
           (results->currentBoundingRectanglesNumber != 0 ||
            results->currentDynamicGeometriesNumber != 0 || results->currentCirclesNumber != 0 ||
            results->currentLineSegmentsNumber != 0 || results->currentTileMapsNumber != 0);
}

MainCollisionObject* CollisionEngine::GetObject(CollisionObjectId id) const {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    CollisionLayer* layer = LayerOf(route);
    if (layer == nullptr || !route.NamesObject())
        return nullptr;
    const auto slot = static_cast<std::int32_t>(route.slot);
    switch (route.kind) {
    case Dynamic:
        return layer->GetDynamicObject(slot);
    case StaticCircle:
        return layer->GetStaticCircle(slot);
    case StaticLineSegment:
        return layer->GetStaticLineSegment(slot);
    case TileMapKind:
        return layer->GetTileMap(slot);
    default:
        return nullptr;
    }
}

void CollisionEngine::ForgetOwners() {
    // Slots are visited from 1, bounded by both the layer's count and the table's real size;
    // emptied slots hold null and are skipped.
    const auto forget = [](auto& table, std::int32_t count) {
        for (std::int32_t slot = 1; slot < count && static_cast<std::size_t>(slot) < table.size();
             ++slot)
            if (table[static_cast<std::size_t>(slot)] != nullptr)
                table[static_cast<std::size_t>(slot)]->SetOwner(nullptr);
    };
    for (CollisionLayer* layer : layers) {
        forget(layer->dynamicObjectTable, layer->dynamicObjectCount);
        forget(layer->staticCircleTable, layer->staticCircleCount);
        forget(layer->staticLineSegmentTable, layer->staticLineSegmentCount);
        forget(layer->tileMapTable, layer->tileMapCount);
    }
}

// Finds the object a contact record speaks of. The serial, not the id alone, decides the match, so
// an object that has since gone gives null instead of whatever now sits at its number. Serial 0 is
// refused before any search.
MainCollisionObject* CollisionEngine::GetRecordedObject(CollisionObjectId recordId,
                                                       std::uint32_t serial) const {
    const CollisionObjectRoute route = RouteCollisionObjectId(recordId);
    CollisionLayer* layer = LayerOf(route);
    if (layer == nullptr || !route.NamesObject() || serial == 0)
        return nullptr;
    const auto matching = [serial](MainCollisionObject* object) {
        return object != nullptr && object->GetSerial() == serial ? object : nullptr;
    };
    // Only the dynamic objects are named by slot; the few tile maps and the
    // shapes a record names are looked for.
    switch (route.kind) {
    case Dynamic:
        return matching(layer->GetDynamicObject(static_cast<std::int32_t>(route.slot)));
    case TileMapKind:
        for (std::int32_t slot = 1; slot < layer->tileMapCount; ++slot)
            if (MainCollisionObject* map = matching(layer->GetTileMap(slot)))
                return map;
        return nullptr;
    // A record's id for a static shape is built from its shape number plus the kind's base, not
    // from its table slot, so the slot in the route can't be used: shape number 7 may well sit in
    // slot 3.
    case StaticCircle:
        for (std::int32_t slot = 1; slot < layer->staticCircleCount; ++slot)
            if (MainCollisionObject* shape = matching(layer->GetStaticCircle(slot)))
                return shape;
        return nullptr;
    case StaticLineSegment:
        for (std::int32_t slot = 1; slot < layer->staticLineSegmentCount; ++slot)
            if (MainCollisionObject* shape = matching(layer->GetStaticLineSegment(slot)))
                return shape;
        return nullptr;
    default:
        return nullptr;
    }
}

// The kind is tested before the slot is used; otherwise the id of a static circle in slot 5 would
// fetch the dynamic object in slot 5. The three getters below work the same way.
DynamicObject* CollisionEngine::GetDynamicObject(CollisionObjectId id) const {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    CollisionLayer* layer = LayerOf(route);
    return layer != nullptr && route.kind == Dynamic
               ? layer->GetDynamicObject(static_cast<std::int32_t>(route.slot))
               : nullptr;
}

StaticCollisionCircle* CollisionEngine::GetStaticCircle(CollisionObjectId id) const {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    CollisionLayer* layer = LayerOf(route);
    return layer != nullptr && route.kind == StaticCircle
               ? layer->GetStaticCircle(static_cast<std::int32_t>(route.slot))
               : nullptr;
}

StaticCollisionLineSegment* CollisionEngine::GetStaticLineSegment(CollisionObjectId id) const {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    CollisionLayer* layer = LayerOf(route);
    return layer != nullptr && route.kind == StaticLineSegment
               ? layer->GetStaticLineSegment(static_cast<std::int32_t>(route.slot))
               : nullptr;
}

TileMap* CollisionEngine::GetTileMap(CollisionObjectId id) const {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    CollisionLayer* layer = LayerOf(route);
    return layer != nullptr && route.kind == TileMapKind
               ? layer->GetTileMap(static_cast<std::int32_t>(route.slot))
               : nullptr;
}

// --- Poses

void CollisionEngine::SetObjectPosition(CollisionObjectId id, const Math::Point2D& position) {
    // An id has one kind, so at most one branch finds an object. Static shapes are left where they
    // are.
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetPosition(position);
    else if (TileMap* map = GetTileMap(id))
        map->SetPosition(position);
}

// Unlike the position, this reaches dynamic objects only; a tile map's id has no effect.
void CollisionEngine::SetObjectOldPosition(CollisionObjectId id, const Math::Point2D& position) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldPosition(position);
}

void CollisionEngine::SetObjectOrientation(CollisionObjectId id, float degrees) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOrientation(degrees);
}

void CollisionEngine::SetObjectOldOrientation(CollisionObjectId id, float degrees) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldOrientation(degrees);
}

void CollisionEngine::SetObjectOffset(CollisionObjectId id, const Math::Point2D& offset) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOffset(offset);
    else if (TileMap* map = GetTileMap(id))
        map->SetOffset(offset);
}

// The z level is part of the id, so the change yields a new id, and the caller must use the
// returned one from then on.
CollisionObjectId CollisionEngine::SetObjectZCollision(CollisionObjectId id, std::uint8_t level) {
    const CollisionObjectRoute route = RouteCollisionObjectId(id);
    std::uint8_t stored = level;
    if (DynamicObject* object = GetDynamicObject(id)) {
        object->SetZCollision(level);
        // Read back because a dynamic object may keep a level other than the one asked for, and
        // the id must carry the kept one.
        stored = object->zCollision;
    } else if (StaticCollisionCircle* circle = GetStaticCircle(id)) {
        circle->SetZCollision(level);
    } else if (StaticCollisionLineSegment* segment = GetStaticLineSegment(id)) {
        segment->SetZCollision(level);
    } else if (TileMap* map = GetTileMap(id)) {
        map->SetZCollision(level);
    } else {
        // No object was found: a number below the static circle range returns its id unchanged, a
        // higher one returns 0.
        return (id & 0xFFFFu) < StaticCircleBase ? id : 0;
    }
    // Number and layer are carried over, so only the level differs from the old id.
    return PackCollisionObjectId(id & 0xFFFFu, route.layerIndex, stored);
}

void CollisionEngine::SetObjectBoundingRectangle(CollisionObjectId id, ZelRect rectangle) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->boundingRectangle = rectangle;
    else if (TileMap* map = GetTileMap(id))
        map->SetBoundingRectangle(rectangle.top, rectangle.left, rectangle.right, rectangle.bottom);
}

ZelRect CollisionEngine::GetObjectBoundingRectangle(CollisionObjectId id) const {
    if (const DynamicObject* object = GetDynamicObject(id))
        return object->boundingRectangle;
    if (const TileMap* map = GetTileMap(id))
        return map->GetBoundingRectangle();
    // Static shapes and unknown ids get a default rectangle, which a caller can't tell from a real
    // one with the same values.
    return ZelRect();
}

ZelRect CollisionEngine::GetCurrentObjectBoundingRectangle(CollisionObjectId id) const {
    if (const DynamicObject* object = GetDynamicObject(id))
        return object->currentBoundingRectangle;
    if (const TileMap* map = GetTileMap(id))
        return map->GetCurrentBoundingRectangle();
    return ZelRect();
}

// Every pointer to a layer or its objects is dead after this. The layer counter goes back to 0
// together with the list, matching AddLayer, whose next index is 0 again. The interpolation cap is
// not touched.
void CollisionEngine::Clear() {
    for (CollisionLayer* layer : layers)
        delete layer;
    layers.clear();
    CollisionLayer::nextLayerIndex = 0;
    StaticCollisionCircle::ResetShapeNumbers();
    StaticCollisionLineSegment::ResetShapeNumbers();
    TileMap::ResetSequenceNumbers();
}

// A copy of the class-wide state that loading can change, taken by Load so a refused world leaves
// no trace in it.
CollisionEngine::ClassWideValues CollisionEngine::GetClassWideValues() {
    return {.layerIndex = CollisionLayer::nextLayerIndex,
            .circleNumber = StaticCollisionCircle::nextShapeNumber,
            .segmentNumber = StaticCollisionLineSegment::nextShapeNumber,
            .sequenceNumber = TileMap::nextSequenceNumber,
            .interpolationCap = DynamicObject::maximumInterpolationValue};
}

void CollisionEngine::SetClassWideValues(const ClassWideValues& values) {
    CollisionLayer::nextLayerIndex = values.layerIndex;
    StaticCollisionCircle::nextShapeNumber = values.circleNumber;
    StaticCollisionLineSegment::nextShapeNumber = values.segmentNumber;
    TileMap::nextSequenceNumber = values.sequenceNumber;
    DynamicObject::maximumInterpolationValue = values.interpolationCap;
}

// Loading a world can replace the cap; this brings back the one from the settings.
void CollisionEngine::RestoreSettings() {
    DynamicObject::maximumInterpolationValue = DynamicObject::maximumInterpolationSetting;
}

// --- The collision world

namespace EngineDetail {

// The smallest layer record: four free counts, four tables of two values,
// the two counter bytes, the reserved rectangle and point, and a grid's
// head.
inline constexpr std::uint64_t MinimumLayerBytes = 16 + 32 + 2 + 16 + 8 + 24;

} // namespace EngineDetail

// Writes the layer count, then the layers in list order, which is the order Load reads them in and
// so keeps their relative indices.
void CollisionEngine::Save(Core::File& file) const {
    file << static_cast<std::uint32_t>(layers.size());
    for (const CollisionLayer* layer : layers)
        layer->Save(file);
}

// Appends the file's layers behind those already present, all or none: on failure the list and the
// class-wide values are as they were before the call.
bool CollisionEngine::Load(Core::File& file) {
    std::uint32_t count = 0;
    file >> count;
    // The count is checked before anything is allocated for it. A layer record takes at least 98
    // bytes, so a count of 10 needs 980 bytes left in the file and is refused with 900. The
    // product is formed in 64 bits, so a huge count can't wrap round to a small one.
    if (file.Failed() || count > MaxLayers - layers.size() ||
        static_cast<std::uint64_t>(count) * EngineDetail::MinimumLayerBytes > file.GetRemaining()) {
        file.MarkFailed();
        return false;
    }
    // What the records restore, put back when the world is refused.
    const ClassWideValues before = GetClassWideValues();

    LoadBudget budget;
    const std::size_t layersBefore = layers.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* layer = new CollisionLayer(CollisionLayer::ForLoading{});
        if (!layer->Load(file, budget)) {
            // The failed layer isn't in the list yet, so it is freed on its own. With 2 layers
            // before the call and a failure on the file's third, the loop then frees entries 2 and
            // 3 and the list shrinks back to 2.
            delete layer;
            for (std::size_t k = layersBefore; k < layers.size(); ++k)
                delete layers[k];
            layers.resize(layersBefore);
            SetClassWideValues(before);
            file.MarkFailed();
            return false;
        }
        layers.push_back(layer);
    }
    // The last object read set the cap the whole world runs (and saves)
    // with.
    for (std::size_t k = layersBefore; k < layers.size(); ++k)
        layers[k]->KeepStepsWithinCap();
    return true;
}

} // namespace Collision2D
