#pragma once

// Orvane::Layer: one plane of a level. It owns the game objects that live on
// it, a transformation group under which their scene nodes hang, and one
// collision layer of the game's collision engine holding its static line
// segments and circles and its objects' collision objects.
//
// The population changes only at the start of Update: objects entered or
// taken out since the last update wait in two pending lists, so that object
// callbacks may add and remove objects without disturbing the walk over the
// live objects. Live objects are filed by id (walked in ascending id) and,
// from the moment they are entered until they are taken out, by name.
//
// Ownership: the layer counts every object it lists (pending lists, id map,
// name lists, debug display objects); the level counts its layers. An
// object's link back to its layer is plain; the layer clears it on every
// object that still names it when the layer goes.
//
// The layer's group transform is T(0, 0, zOrder) x Rz(rotation) x
// S(scale.x, scale.y, 1).
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "engine/Engine_TransformationGroup.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"

#include <cstdint>
#include <string_view>

struct lua_State;

namespace Collision2D {
class CollisionLayer;
}

namespace Orvane {

class Circle;
class GameObject;
class Line;
class ZelPlayer;

class Layer : public Core::Object {
public:
    // The registry's layer: no collision layer of its own (Load restores the
    // index), z order 0.
    Layer();
    // The level content's layer: adds a collision layer to the game's
    // collision engine and keeps its index. Typical z orders: 0, 724.264.
    explicit Layer(float zOrder);
    // Unload, then every object that still names this layer forgets it.
    ~Layer() override;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // --- Core::Object (GetScript and Clone are the base's).
    // A userdata with the metatable "Layer".
    int PushToScript(lua_State* state) override;
    Core::File& Save(Core::File& file) override;
    // Into a default-constructed layer. Objects read into the id map get
    // their nodes attached; pending additions are attached by the next
    // Update. A damaged record stops the read where it failed.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Layer"; }
    std::uint32_t GetSize() const override { return sizeof(Layer); }

    // --- The layer's own virtual operations.
    // Called inside Update after the population changed; empty here.
    virtual void OnUpdate(float dt);
    // Once: every live object leaves the world and the static shapes leave
    // the collision engine. The containers keep their references.
    virtual void Unload();

    // --- Identity and placement.
    void SetName(const Core::String& text) { name = text; }
    const Core::String& GetName() const { return name; }
    void SetZOrder(float z);
    float GetZOrder() const { return zOrder; }
    void SetScale(float x, float y);
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    void SetRotation(float degrees);
    float GetRotation() const { return rotation; }
    // The position in the level's layer list, set by Level::AddLayer.
    void SetIndex(std::uint32_t value) { index = value; }
    std::uint32_t GetIndex() const { return index; }
    const Core::Ref<Engine::TransformationGroup>& GetSceneGroup() const { return sceneGroup; }
    bool IsUnloaded() const { return isUnloaded != 0; }

    // --- Collision.
    std::uint8_t GetCollisionId() const { return collisionLayerIndex; }
    // The collision layer in the game's engine, or null.
    Collision2D::CollisionLayer* GetLayerCollision() const;
    // The broad-phase grid (the engine raises cells below 50 to 50; the
    // layer keeps the value it was given). Set it before adding shapes.
    void SetCollisionProperties(const Math::Point2D& origin, std::int32_t width,
                                std::int32_t height, std::int32_t cellSize);
    Math::Point2D GetGridOrigin() const { return gridOrigin; }
    std::int32_t GetGridWidth() const { return gridWidth; }
    std::int32_t GetGridHeight() const { return gridHeight; }
    std::int32_t GetGridCellSize() const { return gridCellSize; }
    // A static line segment or circle in the layer's collision layer; the
    // packed id the engine gave it (0 without a game or when refused).
    std::uint32_t AddCollisionData(const Math::Point2D& start, const Math::Point2D& end,
                                   std::uint8_t zLevel, std::uint32_t userId);
    std::uint32_t AddCollisionData(const Math::Point2D& centre, float radius,
                                   std::uint8_t zLevel, std::uint32_t userId);
    // Reads the static-collision text file at path (an engine path) and adds
    // its shapes (see Orvane_LayerStaticCollision.h for the format). A file
    // that cannot be opened adds nothing.
    void ReadInformation_StaticCollision(const Core::String& path);
    // The same from text already in memory.
    void ReadStaticCollisionText(std::string_view text);

    // --- Population.
    // Refused (false, nothing changed) for null, for an object in a layer
    // and for a destroyed one. Places the collision object where the object
    // is, without a sweep, then enters it. A networked add first asks the
    // network game to make the object networked (owner null: the local
    // player) and is refused when it does not (outside a network game, on a
    // client).
    bool AddGameObject(GameObject* object, bool networked = false, ZelPlayer* owner = nullptr);
    // On the server of a network game: a copy of the template registered
    // under templateName, with that template name, added networked; null
    // otherwise.
    GameObject* AddNetworkGameObject(const Core::String& templateName, ZelPlayer* owner);
    // Nothing for null, for an object of another layer or none, and for a
    // destroyed object. A network object is removed only on the server and
    // only once the network game has told every player.
    void RemoveGameObject(GameObject* object);
    // The unconditional filing steps under Add and Remove.
    void InsertGameObject(GameObject* object);
    void EraseGameObject(GameObject* object);
    // Called by GameObject::SetName before it stores a changed name: an
    // object filed under oldName moves to the end of newName's list.
    void RenameGameObject(GameObject* object, const Core::String& oldName,
                          const Core::String& newName);
    // Every live object in ascending id; objects entered since the last
    // update are not among them.
    void GetGameObjects(Core::Vector<GameObject*>& out) const;
    // The objects filed under name, in filing order (entered ones included).
    void GetGameObjects(const Core::String& objectName, Core::Vector<GameObject*>& out) const;
    // Every live object in ascending id, then those entered since the last
    // update that are not live, in the order entered: every object a
    // collision record of the last pass may name (the pass meets an entered
    // object already) and the layer's saved game holds.
    void GetGameObjectsAndEntered(Core::Vector<GameObject*>& out) const;
    std::uint32_t GetGameObjectsCount() const {
        return static_cast<std::uint32_t>(objectsById.size());
    }

    // --- Passes, called by the level for every layer in index order.
    // Pending additions (node attached, filed by id, OnStart), pending
    // removals (node detached, unfiled, OnEnd, RemoveFromWorld), OnUpdate,
    // then every live object's FrameUpdate in ascending id. The layer keeps
    // the objects it took out alive until its next Update: the collision
    // records of the last pass, which the objects read in their updates,
    // may still name them.
    void Update(float dt);
    // Each live object's own PostUpdate / PrePhysicsUpdate, skipping
    // client-side network replicas.
    void PostUpdate(float dt);
    void PrePhysicsUpdate(float dt);
    // Each live object's RefreshTransform.
    void UpdateTransforms();
    // Each live object's OnEnd.
    void OnEnd();

    // --- Debug display of the static shapes (ordinary line and circle
    // objects added to the layer). On shows the shapes added since the last
    // call; off destroys every display object.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return isCollisionDataVisible != 0; }
    void SetCollisionDataColor(const Math::Color& color);
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor; }
    // Nothing fills the partition display: the flag is only stored.
    void SetVisibleLayerPartition(bool visible) { isLayerPartitionVisible = visible ? 1 : 0; }
    bool GetVisibleLayerPartition() const { return isLayerPartitionVisible != 0; }
    void SetLayerPartitionColor(const Math::Color& color);
    const Math::Color& GetLayerPartitionColor() const { return layerPartitionColor; }
    std::size_t GetCollisionLineObjectsCount() const { return collisionLineObjects.size(); }
    std::size_t GetCollisionCircleObjectsCount() const { return collisionCircleObjects.size(); }

    static const BindingTable scriptBindings;

    // Every object the containers list (live, filed by name, pending
    // additions and removals), once each.
    Core::Vector<GameObject*> ListedObjects() const;

private:
    void RefreshGroupTransform();

    Core::Ref<Engine::TransformationGroup> sceneGroup;
    Core::Vector<Core::Ref<GameObject>> pendingAdditions;
    Core::Vector<Core::Ref<GameObject>> pendingRemovals;
    // Taken out in the last Update, released at the start of the next.
    Core::Vector<Core::Ref<GameObject>> retired;
    Core::Map<std::uint32_t, Core::Ref<GameObject>> objectsById;
    // std::less on the byte string: names in byte-wise order.
    Core::Map<Core::String, Core::Vector<Core::Ref<GameObject>>> objectsByName;
    Core::String name;
    float zOrder = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    std::uint32_t index = 0;
    std::uint8_t isUnloaded = 0;
    std::uint8_t collisionLayerIndex = 0;
    // Counted: a display object a script destroyed must not leave a pointer
    // behind for the next recolour or switch-off.
    Core::Vector<Core::Ref<Line>> collisionLineObjects;
    Core::Vector<Core::Ref<Circle>> collisionCircleObjects;
    Core::Vector<Core::Ref<GameObject>> layerPartitionObjects;
    std::uint8_t isCollisionDataVisible = 0;
    std::uint8_t isLayerPartitionVisible = 0;
    Math::Color collisionDataColor = Math::Color::Black;
    Math::Color layerPartitionColor = Math::Color::Black;
    Math::Point2D gridOrigin;
    std::int32_t gridWidth = 1;
    std::int32_t gridHeight = 1;
    std::int32_t gridCellSize = 1;
};

} // namespace Orvane
