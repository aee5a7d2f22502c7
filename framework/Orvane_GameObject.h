#pragma once

// Orvane::GameObject: the base of everything that lives in a layer of a
// level (tile maps, sprites, cameras, sounds, particle systems, lines,
// circles and the game's own classes).
//
// It carries the object's placement in the plane (position, rotation centre,
// angle in degrees counter-clockwise, scale, z order), its look (opacity,
// modulation colour, the visibility of its scene node), its identity (name,
// id), its links to the engines (a packed collision object id, a 1-based
// rigid-body id, a network identity), the objects mounted on it, a life time
// and an optional script with named hooks.
//
// Ownership: the object owns its scene node, its component manager and its
// network identity (counted), a count of each managed object, and its script
// through the script list (RemoveFromWorld deletes it there). Mounts, the
// carrier and the layer are plain links that Mount, UnMount and
// RemoveFromWorld keep consistent; the mount links never form a cycle.
//
// The engines are reached through the single game (Orvane::Game); without a
// game, or without a body, the engine operations do nothing and report
// false.
//
// Units: world units are texels, angles degrees, times seconds.
// Main thread only, except the network operations, which the network game
// calls from its own thread while the main thread waits.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "engine/Engine_TransformationGroup.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_CollisionQuery.h"
#include "framework/Orvane_NetObjectID.h"
#include "framework/Orvane_ObjectLink.h"
#include "framework/Orvane_ZelComponentManager.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>
#include <string_view>

struct lua_State;

namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

namespace Collision2D {
class DynamicObject;
class MainCollisionObject;
class TileMap;
} // namespace Collision2D

namespace Physics2D {
class Force;
class MassProperties;
class RigidBody;
} // namespace Physics2D

namespace Orvane {

class ZelPlayer;

class GameObject : public Core::Object {
public:
    // Every constructor takes its id from here, then moves it on; the level
    // switch sets it back to 0, so ids restart at 0 in every level.
    static std::uint32_t nextObjectId;

    GameObject();
    ~GameObject() override;
    GameObject& operator=(const GameObject&) = delete;

    // --- The virtual operations, in this order (Core::Object's first).
    LuaScript* GetScript() override { return script; }
    // A userdata with the metatable "GameObject".
    int PushToScript(lua_State* state) override;
    // A copy through the copy constructor: see there.
    GameObject* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // Asks for the object's removal: nothing when destroyed or pending
    // already; otherwise the "Destroy" hook runs and the object is marked
    // pending.
    virtual void Destroy();
    // The empty hooks and TrueQuery hold their places in the fixed order;
    // nothing calls them and no class replaces them.
    virtual void EmptyHook1() {}
    // The object's full network state, and its per-tick update.
    virtual void NetworkSave(Core::File& file);
    // A truncated or malformed record changes nothing (file failed).
    virtual void NetworkLoad(Core::File& file);
    virtual bool TrueQuery() { return true; }
    virtual void NetworkSyncSend(Core::File& file);
    virtual void NetworkSyncReceive(Core::File& file);
    // The script hooks "OnStart" and "OnEnd" (with the script enabled).
    virtual void OnStart();
    virtual void OnEnd();
    // The per-frame driver the layer calls in ascending id order: replicas
    // move half-way to their received placement; other objects age (and die
    // when age > lifeTime, skipping the rest), then Update and
    // PostFrameUpdate.
    virtual void FrameUpdate(float dt);
    // The script hook "Update" with dt.
    virtual void Update(float dt);
    // A new component manager; whether this side is the network server.
    virtual bool CreateNetworkComponents();
    // Detaches the object from everything, once.
    virtual void RemoveFromWorld();
    virtual void PostUpdate(float) {}
    virtual void PrePhysicsUpdate(float) {}
    virtual void EmptyHook2(float) {}
    virtual void PostFrameUpdate(float) {}
    virtual void EmptyHook3() {}

    // --- Placement. Every setter but SetZOrder refreshes the transform.
    // Moves the object, its collision object, its rigid body and its mounts.
    void SetPosition(const Math::Point2D& point);
    void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    void SetPositionX(float x) { SetPosition(Math::Point2D(x, position.y)); }
    void SetPositionY(float y) { SetPosition(Math::Point2D(position.x, y)); }
    // The same, and the collision sweep of the next pass starts here.
    void SetOldPosition(const Math::Point2D& point);
    void SetOldPosition(float x, float y) { SetOldPosition(Math::Point2D(x, y)); }
    const Math::Point2D& GetPosition() const { return position; }
    void SetRotationAngle(float degrees);
    void SetOldRotationAngle(float degrees);
    float GetRotationAngle() const { return rotationAngle; }
    // angle = atan2(y, x); the vector is not normalised first.
    void SetDirection(const Math::Vector2D& direction);
    // Keeps the other component of the current (cos a, sin a).
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    Math::Vector2D GetDirection() const;
    // The rotation and scale centre in object coordinates; also the collision
    // object's offset and the rigid body's centre of mass.
    void SetCenter(const Math::Point2D& point);
    void SetCenter(float x, float y) { SetCenter(Math::Point2D(x, y)); }
    void SetCenterX(float x) { SetCenter(Math::Point2D(x, center.y)); }
    void SetCenterY(float y) { SetCenter(Math::Point2D(center.x, y)); }
    const Math::Point2D& GetCenter() const { return center; }
    void SetScale(float x, float y);
    void SetScaleX(float x) { SetScale(x, scaleY); }
    void SetScaleY(float y) { SetScale(scaleX, y); }
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    // Stored only: the next refresh uses it.
    void SetZOrder(float z) { zOrder = z; }
    float GetZOrder() const { return zOrder; }
    void SetOpacity(float value) { opacity = value; }
    float GetOpacity() const { return opacity; }
    void SetModulationColor(const Math::Color& color) { modulationColor = color; }
    void SetModulationR(float value) { modulationColor.r = value; }
    void SetModulationG(float value) { modulationColor.g = value; }
    void SetModulationB(float value) { modulationColor.b = value; }
    const Math::Color& GetModulationColor() const { return modulationColor; }
    // The node and its whole subtree.
    void SetVisible(bool visible);
    bool GetVisible() const { return node->GetVisible(); }
    // The node's local transform: T(pos - c, z) T(c) Rz(a) T(-c) S, so the
    // centre lands on the position, scaled and turned about itself. Nothing
    // while refreshTransform is 0.
    void RefreshTransform();

    // --- Identity and life time.
    void SetName(const Core::String& newName);
    const Core::String& GetName() const { return name; }
    std::uint32_t GetID() const { return id; }
    // 0 or less: unlimited.
    void SetLifeTime(float seconds) { lifeTime = seconds; }
    float GetLifeTime() const { return lifeTime; }
    float GetAge() const { return age; }
    void ResetAge() { age = 0.0f; }
    bool IsDestroyed() const { return isDestroyed != 0; }
    bool IsPendingDestruction() const { return isPendingDestruction != 0; }
    bool IsRemovedFromWorld() const { return isRemovedFromWorld != 0; }
    // The record the object's links share (see Orvane_ObjectLink.h): made
    // on the first call, cleared when the object is destroyed. A copy gets
    // a record of its own.
    const Core::Ref<ObjectLife>& GetLife();
    // The layer holding the object (an Orvane::Layer), set by the layer.
    Core::Object* GetLayer() const { return layer; }
    void SetLayer(Core::Object* holder) { layer = holder; }
    const Core::Ref<Engine::TransformationGroup>& GetNode() const { return node; }
    bool GetRefreshTransform() const { return refreshTransform != 0; }
    void SetRefreshTransform(bool on) { refreshTransform = on ? 1 : 0; }

    // --- Mounts. Mounted objects keep their offset to the carrier and turn
    // about the carrier's position.
    // Refused for this object itself, for a duplicate and for a carrier of
    // this object (a cycle); other is first taken off its old carrier.
    void Mount(GameObject* other);
    // Removes the first occurrence; nothing when other is not mounted here.
    void UnMount(GameObject* other);
    GameObject* GetMount(std::uint32_t index) const;
    std::uint32_t GetMountsCount() const { return static_cast<std::uint32_t>(mounts.size()); }
    bool IsMounted() const { return mountSupport != nullptr; }
    GameObject* GetMountSupport() const { return mountSupport; }

    // --- Scripts.
    // Stores the name only (a file under "\Resources\Scripts\").
    void SetScript(const Core::String& fileName) { scriptName = fileName; }
    const Core::String& GetScriptName() const { return scriptName; }
    // Loads the script (reusing a chunk compiled from the same file), gives
    // it this object as "self" and, unless skipConstructor, calls
    // "Constructor". A name from the network must be a plain file name.
    // False when the script could not be attached.
    bool RunScript(bool skipConstructor, LuaScript::Origin origin = LuaScript::Origin::Local);
    // Loads the script a clone was given (not loaded by the copy) from the
    // compiled chunk of its source's script, with the clone as "self", without
    // "Constructor". When the source script left the world meanwhile, the
    // file is loaded again (its chunk reused when another script has it).
    // False without a script or when nothing could be loaded.
    bool LoadClonedScript();
    // Objects the script uses. The object counts each and lets go of them
    // when it leaves the world, which destroys those nobody else holds (an
    // object that also lives in a layer is not destroyed twice); null is
    // ignored.
    void AddManagedObject(Core::Object* object, const Core::String& variableName);
    const Core::Vector<Core::Object*>& GetManagedObjects() const { return managedObjects; }
    const Core::Vector<Core::String>& GetManagedObjectNames() const { return managedObjectNames; }
    LuaScript* GetScriptSource() const { return scriptSource; }
    bool IsScriptEnabled() const { return scriptEnabled != 0; }
    void SetScriptEnabled(bool on) { scriptEnabled = on ? 1 : 0; }
    bool IsScriptAttached() const { return scriptAttached != 0; }
    bool IsCloneScriptPending() const { return cloneScriptPending != 0; }

    // --- Collision (the engine ids of the collision library).
    // Hands object (a dynamic object or a collision tile map, which the
    // engine owns from then on) to the game's collision engine in collision
    // layer layerIndex at the object's position, with this object as its
    // owner; a collision object added before is removed first. The new id,
    // 0 when the engine refused it (and deleted the object).
    std::uint32_t AddCollision(Collision2D::MainCollisionObject* object, std::uint32_t layerIndex);
    // Removes the collision object; the id becomes 0.
    void RemoveCollision();
    std::uint32_t GetCollisionId() const { return collisionId; }
    // The collision object, when it is of that kind; else null.
    Collision2D::DynamicObject* GetDynamicObject() const;
    Collision2D::TileMap* GetTileMapCollisionObject() const;
    // The read-only view over the results of the last collision pass.
    CollisionQuery GetCollisionQuery() const;

    // --- Physics: a rigid body moved by the physics engine.
    // False when the object has a body already or there is no engine;
    // otherwise a body at the object's placement moving the object through
    // the two callbacks.
    bool AddPhysicalProperties(const Physics2D::MassProperties& massProperties,
                               std::int32_t solverKind);
    bool RemovePhysicalProperties();
    std::uint32_t GetPhysicsId() const { return physicsId; }
    bool SetMassProperties(const Physics2D::MassProperties& massProperties);
    bool GetMassProperties(Physics2D::MassProperties& out) const;
    bool GetCenterOfMass(Math::Point2D& out) const;
    bool SetVelocity(const Math::Vector2D& velocity);
    bool GetVelocity(Math::Vector2D& out) const;
    bool SetAngularVelocity(float degreesPerSecond);
    // 0 without a body.
    float GetAngularVelocity() const;
    // Keeps the direction (a zero velocity stays zero).
    bool SetSpeed(float speed);
    float GetSpeed() const;
    // Keeps the speed.
    bool SetVelocityDirection(const Math::Vector2D& direction);
    bool GetVelocityDirection(Math::Vector2D& out) const;
    bool AddForce(const Core::Ref<Physics2D::Force>& force);
    bool RemoveForce(std::int32_t forceId);
    bool RemoveAllForces();
    // The two callbacks the bodies of game objects move their owners with:
    // after a physics step the position and angle, after the post-collision
    // update the old position and old angle.
    static void RigidBodyUpdated(Physics2D::RigidBody* body, void* data);
    static void RigidBodyPostCollisionUpdated(Physics2D::RigidBody* body, void* data);
    // Hands every body of the game's physics engine the two callbacks again
    // (callbacks are not saved with the engine).
    static void ReattachRigidBodyCallbacks();

    // --- Network.
    bool IsNetworkObject() const { return static_cast<bool>(netObjectId); }
    // A network object on a side that is not the server.
    bool IsNetworkReplica() const;
    const Core::Ref<NetObjectID>& GetNetObjectId() const { return netObjectId; }
    void SetNetObjectId(const Core::Ref<NetObjectID>& identity) { netObjectId = identity; }
    // A new identity with player's id (the local player for null) and the
    // old serial; false without an identity or without such a player.
    bool ChangeNetworkOwner(ZelPlayer* player);
    // The owning player, or null.
    ZelPlayer* GetNetworkOwner() const;
    // The owner's devices in a network game on the server, the game's own
    // otherwise (null without a game).
    Input::Keyboard* GetNetworkKeyboard() const;
    Input::Mouse* GetNetworkMouse() const;
    const Core::Ref<ZelComponentManager>& GetComponentManager() const { return componentManager; }
    const Math::Point2D& GetNetworkTargetPosition() const { return networkTargetPosition; }
    float GetNetworkTargetAngle() const { return networkTargetAngle; }
    bool HasNetworkTarget() const { return hasNetworkTarget != 0; }
    const Core::String& GetNetworkTypeName() const { return networkTypeName; }
    void SetNetworkTypeName(const Core::String& typeName) { networkTypeName = typeName; }
    // The stream a network hook's "SaveNetworkData" writes to; set by the
    // network game around NetworkSave.
    Core::File* GetNetworkStream() const { return networkStream; }
    void SetNetworkStream(Core::File* stream) { networkStream = stream; }

    static const BindingTable scriptBindings;

protected:
    // The copy Clone makes: placement, look, life time, flags and script
    // name copied; a new id, node (visibility copied) and lists; no mounts,
    // carrier, layer or network identity; engine clones of the rigid body;
    // with an enabled script a new, not yet loaded script whose globals hold
    // clones of the managed objects.
    GameObject(const GameObject& source);

    // Moves a mounted object with its carrier: turned about pivot by turn
    // degrees, then shifted by delta, recursively. depth guards against a
    // mount cycle read from a damaged save (Mount never makes one).
    void MoveAsMounted(const Math::Point2D& pivot, const Math::Vector2D& delta, float turn,
                       int depth = 0);
    static constexpr int MaxMountDepth = 256;

private:
    // Every mounted object loses its carrier; this object leaves its own.
    void DetachMounts();
    // Whether the placement, look and life times are finite: every update
    // computes with them (the transform, the collision sweep, the age), and
    // the game never makes them otherwise, so a record that holds another
    // value is damaged.
    bool HasFiniteFields() const;
    void MoveTo(const Math::Point2D& point, bool old);
    void TurnTo(float degrees, bool old);
    // A script that is there and loaded.
    bool ScriptLoaded() const;
    // The folder scripts are read from: the game's, else the executable's.
    static Core::String ScriptFolder();

    Core::Vector<Core::Object*> managedObjects;
    Core::Vector<Core::String> managedObjectNames;
    std::uint8_t cloneScriptPending = 0;
    LuaScript* scriptSource = nullptr;
    LuaScript* script = nullptr;
    Core::String scriptName;
    std::uint8_t scriptEnabled = 0;
    std::uint8_t scriptAttached = 0;
    Core::File* networkStream = nullptr;
    Core::Ref<Engine::TransformationGroup> node;
    Core::Ref<ZelComponentManager> componentManager;

protected:
    Math::Point2D position;
    Math::Point2D center;
    float rotationAngle = 0.0f;

private:
    // The mounted objects that order lists first, in its order, then the
    // others as they were.
    void KeepMountOrder(const Core::Vector<GameObject*>& order);

    Core::Ref<NetObjectID> netObjectId;
    Core::Vector<GameObject*> mounts;
    GameObject* mountSupport = nullptr;
    Core::Object* layer = nullptr;
    Core::String name;

protected:
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 1.0f;
    Math::Color modulationColor = Math::Color::White;
    float lifeTime = 0.0f;
    float age = 0.0f;
    float zOrder = 0.0f;

private:
    std::uint32_t id;
    std::uint32_t collisionId = 0;
    std::uint32_t physicsId = 0;
    std::uint8_t isDestroyed = 0;
    std::uint8_t isPendingDestruction = 0;
    std::uint8_t refreshTransform = 1;
    std::uint8_t isRemovedFromWorld = 0;
    Math::Point2D networkTargetPosition;
    float networkTargetAngle = 0.0f;
    std::uint8_t hasNetworkTarget = 0;
    Core::String networkTypeName = "0";
    // Null until something links to the object.
    Core::Ref<ObjectLife> life;
};

// The "Clone" row the tables of the game-object classes share (tile maps,
// sprites, cameras, sounds, particle systems): the object's Clone; a copy
// with a script gets it loaded from its source's chunk (top level only, no
// "Constructor") with the copy as "self"; the copy is returned as a counted
// userdata. It is in no layer: it lives while the script keeps the value or
// a layer it was added to holds it.
int CloneForScript(GameObject& object, lua_State* state);

} // namespace Orvane
