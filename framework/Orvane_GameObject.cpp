/*
 * Keeps one game object's placement, mount links, script and managed objects in step with the
 * scene node and with the collision and physics engines, where the object is known by id. Moves
 * pass through MoveTo and TurnTo, which update the fields, then the engines, then the mounted
 * objects, and last the node; the physics callbacks come back in through the same setters. Destroy
 * marks the object and tells its layer, while RemoveFromWorld gives up what it holds. Save and
 * Load, and the network pairs, must read exactly what the other side writes, in the same order. On
 * a client, sync records set a target that FrameUpdate approaches.
 */
#include "framework/Orvane_GameObject.h"

#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_NetStrings.h"
#include "framework/Orvane_ZelNet.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "pal/PAL_FileSystem.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

#include <algorithm>
#include <cmath>

namespace Orvane {

// Both constructors take the next number, so a copy gets an id of its own rather than its
// source's.
std::uint32_t GameObject::nextObjectId = 0;

namespace GameObjectDetail {

// The string is the one GetClassName returns; change the two together.
Core::ClassRegistration registration("Orvane::GameObject",
                                     &Core::CreateInstance<Orvane::GameObject>);

// Angles are kept in degrees, while the standard sine, cosine and atan2 work in radians.
constexpr float DegreesPerRadian = 57.29578f;
constexpr float RadiansPerDegree = 0.017453292f;

// Asked for at each use instead of being stored, so objects also work with no game or no engine:
// callers take null to mean there is nothing to update.
Collision2D::CollisionEngine* Collision() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* Physics() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetPhysicsEngine() : nullptr;
}

ZelNet* Network() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetNetworkEngine() : nullptr;
}

// Undoes DataOf, so the pointer must have been made by it.
GameObject* OwnerOf(void* data) {
    return static_cast<GameObject*>(data);
}

// The parameter type makes a derived pointer become a GameObject pointer before it turns into
// void. OwnerOf casts back to exactly that type, and with several base classes the two addresses
// could differ.
void* DataOf(GameObject* object) {
    return static_cast<void*>(object);
}

// Records hold a bool as one byte, 1 or 0, whatever the size of bool.
std::uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

} // namespace GameObjectDetail

using namespace GameObjectDetail;

// --- Construction

GameObject::GameObject() : node(new Engine::TransformationGroup()), id(nextObjectId++) {}

// Copies the placement, look and life of the source, but makes a new node and takes a new id. The
// mounts, the layer and the network identity are not taken over, so the copy starts outside those
// links.
GameObject::GameObject(const GameObject& source)
    : Core::Object(source),
      node(new Engine::TransformationGroup()),
      position(source.position),
      center(source.center),
      rotationAngle(source.rotationAngle),
      name(source.name),
      scaleX(source.scaleX),
      scaleY(source.scaleY),
      opacity(source.opacity),
      modulationColor(source.modulationColor),
      lifeTime(source.lifeTime),
      age(source.age),
      zOrder(source.zOrder),
      id(nextObjectId++),
      isDestroyed(source.isDestroyed),
      isPendingDestruction(source.isPendingDestruction),
      refreshTransform(source.refreshTransform),
      isRemovedFromWorld(source.isRemovedFromWorld) {
    node->SetVisible(source.node->GetVisible(), false);
    scriptEnabled = source.scriptEnabled;
    scriptName = source.scriptName;
    scriptAttached = source.scriptAttached;

    // The engines copy their own objects and name this one as the owner, so the clone's collision
    // object and body do not answer to the source. Without an engine the id keeps its initial
    // value.
    if (Collision2D::CollisionEngine* collision = Collision())
        collisionId = collision->CloneObject(source.collisionId, position, DataOf(this));
    if (Physics2D::PhysicsEngine* physics = Physics())
        physicsId = physics->CloneRigidBody(source.physicsId, DataOf(this));

    // The script is prepared here but its chunk is not loaded: LoadClonedScript does that later,
    // using this pointer to the source's script.
    scriptSource = source.script;
    script = nullptr;
    cloneScriptPending = 0;
    // Managed objects are copied only together with an enabled script; otherwise the clone has
    // none.
    if (source.scriptEnabled != 0 && source.script != nullptr) {
        cloneScriptPending = 1;
        script = CreateScript();
        for (std::size_t i = 0; i < source.managedObjects.size(); ++i) {
            // A null entry is kept as null, because managedObjects and managedObjectNames are
            // matched by index.
            Core::Object* copy =
                source.managedObjects[i] != nullptr ? source.managedObjects[i]->Clone() : nullptr;
            // The reference the clone holds, given back in RemoveFromWorld.
            if (copy != nullptr)
                copy->AddReference();
            managedObjectNames.push_back(source.managedObjectNames[i]);
            managedObjects.push_back(copy);
            if (copy != nullptr && script != nullptr) {
                lua_State* thread = script->GetThread();
                // Makes room for the pushed object. lua_setfield then stores it as a global under
                // its variable name and pops it, so the stack does not grow with the loop.
                if (lua_checkstack(thread, 2)) {
                    copy->PushToScript(thread);
                    lua_setfield(thread, LUA_GLOBALSINDEX, source.managedObjectNames[i].c_str());
                }
            }
        }
    }
}

GameObject::~GameObject() {
    // The class is named because virtual dispatch in a destructor does not reach derived
    // overrides; a derived class must release its own things itself. The call returns at once if
    // the object was already removed.
    GameObject::RemoveFromWorld();
    // Also when the removal ran earlier (or a loaded record says it did):
    // mounts made since must not keep a pointer to this object.
    DetachMounts();
    // Links that outlive the object read null from here on.
    if (life)
        life->object = nullptr;
}

// Made on the first request and shared from then on. It may outlive the object, which is why the
// destructor clears its back pointer.
const Core::Ref<ObjectLife>& GameObject::GetLife() {
    if (!life)
        life = new (__FILE__, __LINE__) ObjectLife(this);
    return life;
}

// Gives null as soon as Destroy has marked the object, not just after its memory is gone, so
// holders of a link stop using an object that is still waiting to be taken out.
GameObject* ObjectLife::Alive() const {
    if (object == nullptr || object->IsDestroyed() || object->IsPendingDestruction() ||
        object->IsRemovedFromWorld())
        return nullptr;
    return object;
}

// Cuts the links in both directions: the mounted objects forget this carrier, and this object's
// own carrier drops it from its list. Afterwards neither side holds a pointer to the other.
void GameObject::DetachMounts() {
    for (GameObject* mounted : mounts) {
        if (mounted->mountSupport == this)
            mounted->mountSupport = nullptr;
    }
    // Cleared in one go after the loop; calling UnMount inside it would erase from the list being
    // walked.
    mounts.clear();
    if (mountSupport != nullptr)
        mountSupport->UnMount(this);
}

// A derived class has to override this, or its clone would be a plain GameObject without the
// derived part.
GameObject* GameObject::Clone() {
    return new (__FILE__, __LINE__) GameObject(*this);
}

int GameObject::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "GameObject");
}

const char* GameObject::GetClassName() const {
    return "Orvane::GameObject";
}

std::uint32_t GameObject::GetSize() const {
    return sizeof(GameObject);
}

// --- Life

void GameObject::Destroy() {
    // A second call does nothing, so the script's Destroy hook is not called again for an object
    // already marked.
    if (isDestroyed != 0 || isPendingDestruction != 0)
        return;
    // The hook runs before the mark is set, so links through ObjectLife still find the object
    // during it. Unlike Update, it is called even when the script is disabled.
    if (ScriptLoaded())
        script->CallHook("Destroy");
    isPendingDestruction = 1;
    // The layer that holds the object takes it out at its next update.
    if (Layer* holder = dynamic_cast<Layer*>(layer))
        holder->RemoveGameObject(this);
}

// Gives up everything held in the world at once, while the memory may live on as long as others
// refer to it. The flag set at the end turns later calls, such as the destructor's, into no-ops.
void GameObject::RemoveFromWorld() {
    if (isRemovedFromWorld != 0)
        return;
    layer = nullptr;
    isDestroyed = 1;
    DetachMounts();
    RemoveCollision();
    RemovePhysicalProperties();
    // The script goes before the managed objects are released, since its globals may refer to
    // them.
    if (script != nullptr) {
        DeleteScript(script);
        script = nullptr;
    }
    // This points at another object's script, so it is dropped and not deleted.
    scriptSource = nullptr;
    // Balances the AddReference made in AddManagedObject or in the copy constructor.
    for (Core::Object* object : managedObjects) {
        if (object != nullptr)
            object->ReleaseReference();
    }
    managedObjects.clear();
    managedObjectNames.clear();
    isRemovedFromWorld = 1;
}

// As with OnEnd and Update, the hook needs both an enabled script and a loaded chunk; a clone
// still waiting for its chunk is passed over.
void GameObject::OnStart() {
    if (scriptEnabled != 0 && ScriptLoaded())
        script->CallHook("OnStart");
}

void GameObject::OnEnd() {
    if (scriptEnabled != 0 && ScriptLoaded())
        script->CallHook("OnEnd");
}

void GameObject::Update(float dt) {
    if (scriptEnabled != 0 && ScriptLoaded())
        script->CallHook("Update", dt);
}

// Takes one of two paths. A replica on a client just follows the server's placement, without
// ageing or running Update; any other object ages, may expire, and then updates.
void GameObject::FrameUpdate(float dt) {
    ZelNet* network = Network();
    if (network != nullptr && network->IsNetworkGame() && netObjectId && !network->IsServer()) {
        // A replica: half-way to the placement last received, every frame.
        const Math::Vector2D toTarget = networkTargetPosition - position;
        // Each frame covers half the remaining way, whatever dt is: with the target at x 8, an
        // object at 0 goes to 4, then 6, then 7.
        if (toTarget.Length() > 0.0f)
            position = position + toTarget * 0.5f;
        if (std::fabs(networkTargetAngle - rotationAngle) > 0.0f)
            rotationAngle = rotationAngle + (networkTargetAngle - rotationAngle) * 0.5f;
        // The fields already hold the new values; going through the setters carries them to the
        // engines and the node.
        SetRotationAngle(rotationAngle);
        SetPosition(position);
        PostFrameUpdate(dt);
        return;
    }
    // A lifeTime of 0 or less means no limit. With a lifeTime of 1 and steps of 0.4 the age goes
    // 0.4, 0.8, 1.2, so the third frame destroys the object and skips its Update.
    if (lifeTime > 0.0f) {
        age += dt;
        if (age > lifeTime) {
            Destroy();
            return;
        }
    }
    Update(dt);
    PostFrameUpdate(dt);
}

// --- Placement

void GameObject::MoveTo(const Math::Point2D& point, bool old) {
    // Taken before position is overwritten, as the mounted objects move by the same step: from (2,
    // 3) to (5, 3) they shift by (3, 0) and keep their distance.
    const Math::Vector2D delta = point - position;
    position = point;
    if (Collision2D::CollisionEngine* collision = Collision()) {
        // The flag chooses which of the collision engine's two placements is written, the current
        // or the old one. The body, the mounts and the node are treated alike in both cases.
        if (old)
            collision->SetObjectOldPosition(collisionId, position);
        else
            collision->SetObjectPosition(collisionId, position);
    }
    if (Physics2D::PhysicsEngine* physics = Physics())
        physics->SetRigidBodyPosition(physicsId, position);
    // The check on mountSupport makes sure that only objects which still name this one as their
    // carrier are moved.
    for (GameObject* mounted : mounts) {
        if (mounted->mountSupport == this)
            mounted->MoveAsMounted(position, delta, 0.0f);
    }
    // Last, once the fields are final, since the node's matrix is built from them.
    RefreshTransform();
}

void GameObject::TurnTo(float degrees, bool old) {
    // The difference, not the new angle, goes to the mounted objects: turning from 30 to 75 turns
    // them by 45 around this object's position. Angles are not wrapped, so going from 350 to 10
    // gives -340.
    const float turn = degrees - rotationAngle;
    rotationAngle = degrees;
    if (Collision2D::CollisionEngine* collision = Collision()) {
        if (old)
            collision->SetObjectOldOrientation(collisionId, rotationAngle);
        else
            collision->SetObjectOrientation(collisionId, rotationAngle);
    }
    if (Physics2D::PhysicsEngine* physics = Physics())
        physics->SetRigidBodyOrientation(physicsId, rotationAngle);
    for (GameObject* mounted : mounts) {
        if (mounted->mountSupport == this)
            mounted->MoveAsMounted(position, Math::Vector2D(0.0f, 0.0f), turn);
    }
    RefreshTransform();
}

void GameObject::SetPosition(const Math::Point2D& point) {
    MoveTo(point, false);
}

void GameObject::SetOldPosition(const Math::Point2D& point) {
    MoveTo(point, true);
}

void GameObject::SetRotationAngle(float degrees) {
    TurnTo(degrees, false);
}

void GameObject::SetOldRotationAngle(float degrees) {
    TurnTo(degrees, true);
}

// Applies a carrier's move or turn to this object and then to its own mounts. The pivot is handed
// down unchanged, so a whole chain swings around the object that was turned and not around each
// link.
void GameObject::MoveAsMounted(const Math::Point2D& pivot, const Math::Vector2D& delta,
                               float turn, int depth) {
    // Bounds the recursion should the links ever run deeper than expected.
    if (depth >= MaxMountDepth)
        return;
    Collision2D::CollisionEngine* collision = Collision();
    Physics2D::PhysicsEngine* physics = Physics();
    // Skipped for plain moves, because MoveTo passes a turn of 0 and TurnTo passes a zero delta.
    if (turn != 0.0f) {
        // Read from right to left: bring the pivot to the origin, turn, and bring it back. With
        // pivot (10, 0), a turn of 180 takes (12, 0) to (2, 0), then (-2, 0), then (8, 0).
        const Math::Matrix4 about = Math::Matrix4::Translation(pivot.x, pivot.y, 0.0f) *
                                    Math::Matrix4::RotationZ(turn) *
                                    Math::Matrix4::Translation(-pivot.x, -pivot.y, 0.0f);
        const Math::Vector3D turned = about * Math::Vector3D(position.x, position.y, 0.0f);
        position = Math::Point2D(turned.x, turned.y);
        // The object also turns itself by the same amount, so it keeps its orientation relative to
        // the carrier.
        rotationAngle += turn;
        if (collision != nullptr)
            collision->SetObjectOrientation(collisionId, rotationAngle);
        if (physics != nullptr)
            physics->SetRigidBodyOrientation(physicsId, rotationAngle);
    }
    position += delta;
    if (collision != nullptr)
        collision->SetObjectPosition(collisionId, position);
    if (physics != nullptr)
        physics->SetRigidBodyPosition(physicsId, position);
    for (GameObject* mounted : mounts) {
        if (mounted->mountSupport == this)
            mounted->MoveAsMounted(pivot, delta, turn, depth + 1);
    }
    RefreshTransform();
}

// The length of the vector does not matter, just its direction: (0, 1) and (0, 5) both give 90
// degrees.
void GameObject::SetDirection(const Math::Vector2D& direction) {
    SetRotationAngle(std::atan2(direction.y, direction.x) * DegreesPerRadian);
}

// Keeps the present sine as the y part and replaces the x part. At 90 degrees the sine is 1, so an
// x of 1 gives atan2(1, 1), which is 45 degrees; the new cosine is therefore not x itself.
void GameObject::SetDirectionX(float x) {
    const float sine = std::sin(rotationAngle * RadiansPerDegree);
    SetRotationAngle(std::atan2(sine, x) * DegreesPerRadian);
}

// The counterpart for y, keeping the present cosine: at 0 degrees a y of -1 gives atan2(-1, 1), or
// -45 degrees.
void GameObject::SetDirectionY(float y) {
    const float cosine = std::cos(rotationAngle * RadiansPerDegree);
    SetRotationAngle(std::atan2(y, cosine) * DegreesPerRadian);
}

// A unit vector, the reverse of SetDirection: 90 degrees gives (0, 1) up to rounding.
Math::Vector2D GameObject::GetDirection() const {
    const float radians = rotationAngle * RadiansPerDegree;
    return {std::cos(radians), std::sin(radians)};
}

// The same point serves three uses that must agree: the collision offset, the body's centre of
// mass, and the point the drawn node turns around.
void GameObject::SetCenter(const Math::Point2D& point) {
    center = point;
    if (Collision2D::CollisionEngine* collision = Collision())
        collision->SetObjectOffset(collisionId, center);
    Physics2D::PhysicsEngine* physics = Physics();
    // Read, changed and written back, so that the other mass properties survive. Without a body
    // the read fails and this step is skipped.
    Physics2D::MassProperties mass;
    if (physics != nullptr && physics->GetMassProperties(physicsId, mass)) {
        mass.SetCenterOfMass(center);
        physics->SetMassProperties(physicsId, mass);
    }
    RefreshTransform();
}

// Changes the drawn node alone; neither the collision nor the physics engine is told of the scale.
void GameObject::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
    RefreshTransform();
}

void GameObject::SetVisible(bool visible) {
    node->SetVisible(visible, true);
}

void GameObject::RefreshTransform() {
    // With any value but 1 the node keeps its last matrix, although the fields and the engines
    // have moved on.
    if (refreshTransform != 1)
        return;
    using Math::Matrix4;
    // Read from right to left: scale, turn around center, then place so that center lands on
    // position. With position (100, 50), center (8, 8) and scale 1, the local point (8, 8) becomes
    // (0, 0), back to (8, 8), then (100, 50) at any angle. The center is not scaled, as the
    // scaling comes first.
    node->SetTransform(Matrix4::Translation(position.x - center.x, position.y - center.y, zOrder) *
                       Matrix4::Translation(center.x, center.y, 0.0f) *
                       Matrix4::RotationZ(rotationAngle) *
                       Matrix4::Translation(-center.x, -center.y, 0.0f) *
                       Matrix4::Scale(scaleX, scaleY, 1.0f));
}

void GameObject::SetName(const Core::String& newName) {
    // The layer files its objects by name.
    if (newName != name) {
        // Told before the field changes, while both the old and the new name are at hand. An
        // object outside a layer has nothing to refile.
        if (Layer* holder = dynamic_cast<Layer*>(layer))
            holder->RenameGameObject(this, name, newName);
    }
    name = newName;
}

// --- Mounts

void GameObject::Mount(GameObject* other) {
    // Mounting nothing, the object itself, or something already mounted here leaves the links as
    // they are.
    if (other == nullptr || other == this)
        return;
    if (std::find(mounts.begin(), mounts.end(), other) != mounts.end())
        return;
    // Mounting a carrier of this object would close a ring that every move
    // would follow forever.
    for (const GameObject* carrier = mountSupport; carrier != nullptr;
         carrier = carrier->mountSupport) {
        // If A carries B and B carries C, then C mounting A walks from B to A, finds the object
        // asked for, and refuses.
        if (carrier == other)
            return;
    }
    // An object has one carrier at a time, so the former one lets go first; otherwise both would
    // move it.
    if (other->mountSupport != nullptr)
        other->mountSupport->UnMount(other);
    // The two ends of the link are set together; UnMount and DetachMounts rely on them agreeing.
    mounts.push_back(other);
    other->mountSupport = this;
}

// Does nothing for an object that is not in this list, so the link to another carrier is never
// cleared by mistake.
void GameObject::UnMount(GameObject* other) {
    if (other == nullptr || other == this)
        return;
    const auto found = std::find(mounts.begin(), mounts.end(), other);
    if (found == mounts.end())
        return;
    mounts.erase(found);
    other->mountSupport = nullptr;
}

// Reorders the mounts without adding or losing any. With mounts A, B, C and the order C, X, A, C
// the result is C, A, B: X is not mounted here, the second C is a repeat, and B follows as
// unlisted.
void GameObject::KeepMountOrder(const Core::Vector<GameObject*>& order) {
    Core::Vector<GameObject*> ordered;
    ordered.reserve(mounts.size());
    for (GameObject* mounted : order)
        if (std::find(mounts.begin(), mounts.end(), mounted) != mounts.end() &&
            std::find(ordered.begin(), ordered.end(), mounted) == ordered.end())
            ordered.push_back(mounted);
    // Mounts the given order does not name keep their relative order at the end.
    for (GameObject* mounted : mounts)
        if (std::find(ordered.begin(), ordered.end(), mounted) == ordered.end())
            ordered.push_back(mounted);
    mounts = std::move(ordered);
}

GameObject* GameObject::GetMount(std::uint32_t index) const {
    // An index past the end gives null, so a caller can count up until then.
    return index < mounts.size() ? mounts[index] : nullptr;
}

// --- Scripts

bool GameObject::ScriptLoaded() const {
    // A script object can exist without a chunk, as in a fresh clone, so both conditions are
    // needed before a hook is called.
    return script != nullptr && script->IsLoaded();
}

// Without a game, scripts are looked for beside the executable.
Core::String GameObject::ScriptFolder() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetDirectory() : Core::String(PAL::GetExecutableDirectory());
}

// Attaches the script named by scriptName and, unless told to skip it, calls its Constructor hook.
// The origin is passed on to AttachScript, so a name received from the network is marked as such.
bool GameObject::RunScript(bool skipConstructor, LuaScript::Origin origin) {
    const Core::String folder = ScriptFolder();
    const Core::String path = folder + "\\Resources\\Scripts\\" + scriptName;
    scriptSource = FindLoadedScript(path);
    if (!AttachScript(*this, script, folder, scriptName, origin))
        return false;
    // Set only after a successful attach. Save and the network records use this flag to tell the
    // reader whether script data belongs in the record.
    scriptAttached = 1;
    if (!skipConstructor)
        script->CallHook("Constructor");
    return true;
}

// Completes what the copy constructor began, and returns false if that made no script object.
bool GameObject::LoadClonedScript() {
    if (script == nullptr)
        return false;
    // The source object may have left the world and taken its script along:
    // then the chunk comes from another script of that file, or the file.
    if (std::find(scriptList.begin(), scriptList.end(), scriptSource) == scriptList.end())
        scriptSource = nullptr;
    // With no other script to copy from, the chunk is loaded by file name. The pointer was only
    // compared with the list so far, never followed, as its script may be gone.
    if (scriptSource == nullptr || scriptSource == script) {
        const Core::String folder = ScriptFolder();
        scriptSource = FindLoadedScript(folder + "\\Resources\\Scripts\\" + scriptName);
        return AttachScript(*this, script, folder, scriptName, LuaScript::Origin::Local);
    }
    // The script is given this object as its self before the chunk from the other script is
    // loaded.
    script->SetSelf(*this);
    return script->LoadFromDump(*scriptSource);
}

// Holds a reference until RemoveFromWorld. Object and name go in at the same index; adding one
// object twice makes two entries with a reference each.
void GameObject::AddManagedObject(Core::Object* object, const Core::String& variableName) {
    if (object == nullptr)
        return;
    object->AddReference();
    managedObjects.push_back(object);
    managedObjectNames.push_back(variableName);
}

// --- Saving and loading

Core::File& GameObject::Save(Core::File& file) {
    // The order of these writes is the file format, and Load must be changed along with it.
    file << position << center << rotationAngle;
    // The count goes first, since the reader has no other way to tell where the list ends.
    file << static_cast<std::uint32_t>(mounts.size());
    for (GameObject* mounted : mounts)
        file.WriteObject(mounted);
    file.WriteObject(mountSupport);
    file.WriteObject(layer);
    file << name;
    file << scaleX << scaleY << opacity << modulationColor;
    file << Flag(node->GetVisible());
    file << lifeTime << age << zOrder << id << collisionId << physicsId;
    file << isDestroyed << isPendingDestruction << refreshTransform << isRemovedFromWorld;

    // The reader runs the script and reads the managed objects exactly when
    // the object is enabled, named and attached. When this side cannot write
    // them (a clone whose script is not loaded yet), the attached flag is
    // written clear so that both sides skip them together.
    const bool writesScriptData = scriptEnabled != 0 && scriptAttached != 0 && ScriptLoaded() &&
                                  !scriptName.empty();
    // For a clone that is enabled, attached and named but not loaded, this is true while
    // writesScriptData is false, so 0 is written. With the script disabled the flag goes out
    // unchanged, as the reader skips the data anyway.
    const bool readerExpects = scriptEnabled != 0 && scriptAttached != 0 && !scriptName.empty();
    const std::uint8_t attachedOnFile =
        readerExpects && !writesScriptData ? 0 : scriptAttached;
    file << scriptEnabled << scriptName << cloneScriptPending << attachedOnFile;
    if (writesScriptData) {
        // No count is written: the reader relies on its script having registered the same objects
        // in the same order.
        for (Core::Object* object : managedObjects) {
            if (object != nullptr)
                object->Save(file);
        }
        script->CallHook("Save");
    }
    return file;
}

// Replaces the object's state with a saved one. The old mounts are released through a copy of the
// list, because UnMount erases from the list itself.
Core::File& GameObject::Load(Core::File& file) {
    // The mount links are made again through Mount, after the objects they
    // name are read, so both ends always agree: a damaged save (an object
    // listed twice, under two carriers, on itself, or in a ring) gives
    // consistent links instead of pointers that outlive their objects.
    for (GameObject* mounted : Core::Vector<GameObject*>(mounts))
        UnMount(mounted);
    if (mountSupport != nullptr)
        mountSupport->UnMount(this);

    file >> position >> center >> rotationAngle;
    // The links are plain pointers: objects read only for them are the
    // stream's, and a stream destroys what nobody counts as it closes (the
    // destructor unlinks them), also when this Load is not itself a
    // reference read.
    {
        const Core::File::NestedReads nested(file);
        // The loop also ends when the stream fails, so a large count in a short file does not keep
        // it running.
        const std::uint32_t count = Core::ReadCount(file, 1);
        Core::Vector<GameObject*> savedMounts;
        for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
            if (GameObject* mounted = file.ReadObjectAs<GameObject>())
                savedMounts.push_back(mounted);
        }
        // Read after the mounts, as Save writes them in that order. Mount ignores a link that
        // already exists, so it does no harm if nested reads made it first.
        GameObject* savedSupport = file.ReadObjectAs<GameObject>();
        if (savedSupport != nullptr)
            savedSupport->Mount(this);
        for (GameObject* mounted : savedMounts)
            Mount(mounted);
        // The saved order, in which moves reach the mounted objects and the
        // next save lists them: the objects read inside this read mounted
        // themselves as they finished, before the list was whole.
        KeepMountOrder(savedMounts);
        // The layer is read to stay in step but not kept: a loaded object's
        // layer is the layer that loads and holds it, which links it again.
        // A layer named only here would be gone once the stream closes.
        file.SkipObject();
    }
    file >> name;
    file >> scaleX >> scaleY >> opacity >> modulationColor;
    std::uint8_t visible = Flag(node->GetVisible());
    file >> visible;
    file >> lifeTime >> age >> zOrder >> id >> collisionId >> physicsId;
    file >> isDestroyed >> isPendingDestruction >> refreshTransform >> isRemovedFromWorld;
    file >> scriptEnabled >> scriptName >> cloneScriptPending >> scriptAttached;
    // Stops before the node and the script are touched when the stream failed or a number is
    // unusable. The fields read above have changed by then.
    if (file.Failed() || !Core::RequireUsable(file, HasFiniteFields()))
        return file;
    node->SetVisible(visible != 0, true);
    scriptSource = nullptr;
    // Must stay the same test as readerExpects in Save, or one side would handle script data that
    // the other does not.
    if (scriptEnabled != 0 && !scriptName.empty() && scriptAttached != 0) {
        // The Constructor hook runs first, so that the managed objects it registers exist when
        // their saved data is read into them.
        RunScript(false);
        for (Core::Object* object : managedObjects) {
            if (object != nullptr)
                object->Load(file);
        }
        if (ScriptLoaded())
            script->CallHook("Load");
    }
    return file;
}

// Covers the floating-point fields that Load reads. A NaN or infinity in one of them would spread
// into the node's matrix, the engines or the ageing.
bool GameObject::HasFiniteFields() const {
    using Core::IsFinite;
    return IsFinite(position.x) && IsFinite(position.y) && IsFinite(center.x) &&
           IsFinite(center.y) && IsFinite(rotationAngle) && IsFinite(scaleX) &&
           IsFinite(scaleY) && IsFinite(opacity) && IsFinite(modulationColor.r) &&
           IsFinite(modulationColor.g) && IsFinite(modulationColor.b) &&
           IsFinite(modulationColor.a) && IsFinite(lifeTime) && IsFinite(age) && IsFinite(zOrder);
}

// --- Physics

bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& massProperties,
                                       std::int32_t solverKind) {
    Physics2D::PhysicsEngine* physics = Physics();
    // An id of 0 means no body. An object that already has one is refused here, whereas
    // AddCollision replaces the former object.
    if (physics == nullptr || physicsId != 0)
        return false;
    // The body carries this object as plain data, which the two static callbacks turn back into a
    // GameObject.
    Core::Ref<Physics2D::RigidBody> body(new Physics2D::RigidBody(
        massProperties, solverKind, &RigidBodyUpdated, &RigidBodyPostCollisionUpdated,
        DataOf(this)));
    // Placed before it is added, so the body enters the simulation where the object stands.
    body->SetPosition(position);
    body->SetOrientation(rotationAngle);
    physicsId = physics->AddRigidBody(body);
    return physicsId != 0;
}

// The result tells whether an id was held, not whether a body was taken out; the id is cleared in
// either case.
bool GameObject::RemovePhysicalProperties() {
    if (physicsId == 0)
        return false;
    // As for the collision object: an id from a damaged save may name
    // another object's body; only this object's own (or an unowned one)
    // goes.
    if (Physics2D::PhysicsEngine* physics = Physics()) {
        const Physics2D::RigidBody* body = physics->GetRigidBody(physicsId);
        if (body != nullptr && (body->GetData() == DataOf(this) || body->GetData() == nullptr))
            physics->RemoveRigidBody(physicsId);
    }
    physicsId = 0;
    return true;
}

// Like the other setters and getters below, this answers false without an engine and otherwise
// returns the engine's own answer for physicsId.
bool GameObject::SetMassProperties(const Physics2D::MassProperties& massProperties) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->SetMassProperties(physicsId, massProperties);
}

bool GameObject::GetMassProperties(Physics2D::MassProperties& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->GetMassProperties(physicsId, out);
}

bool GameObject::GetCenterOfMass(Math::Point2D& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->GetRigidBodyCenterOfMass(physicsId, out);
}

bool GameObject::SetVelocity(const Math::Vector2D& velocity) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->SetRigidBodyVelocity(physicsId, velocity);
}

bool GameObject::GetVelocity(Math::Vector2D& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->GetRigidBodyVelocity(physicsId, out);
}

bool GameObject::SetAngularVelocity(float degreesPerSecond) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->SetRigidBodyAngularVelocity(physicsId, degreesPerSecond);
}

// Stays 0 without an engine, so a result of 0 does not prove that there is a body at rest.
float GameObject::GetAngularVelocity() const {
    float value = 0.0f;
    if (Physics2D::PhysicsEngine* physics = Physics())
        physics->GetRigidBodyAngularVelocity(physicsId, value);
    return value;
}

// Changes the length of the velocity and keeps its direction: (3, 4) with speed 10 becomes (0.6,
// 0.8) and then (6, 8).
bool GameObject::SetSpeed(float speed) {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    return SetVelocity(Math::Normalized(velocity) * speed);
}

float GameObject::GetSpeed() const {
    Math::Vector2D velocity;
    return GetVelocity(velocity) ? velocity.Length() : 0.0f;
}

// The reverse of SetSpeed, keeping the length: with velocity (3, 4), direction (0, 2) gives (0,
// 5). The length of the direction does not count.
bool GameObject::SetVelocityDirection(const Math::Vector2D& direction) {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    return SetVelocity(Math::Normalized(direction) * velocity.Length());
}

// Writes to out only when the velocity could be read.
bool GameObject::GetVelocityDirection(Math::Vector2D& out) const {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    out = Math::Normalized(velocity);
    return true;
}

bool GameObject::AddForce(const Core::Ref<Physics2D::Force>& force) {
    Physics2D::PhysicsEngine* physics = Physics();
    std::uint32_t index = 0;
    // An empty reference is turned away before the engine sees it.
    return physics != nullptr && force && physics->AddRigidBodyForce(physicsId, force, index);
}

bool GameObject::RemoveForce(std::int32_t forceId) {
    Physics2D::PhysicsEngine* physics = Physics();
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    return physics != nullptr && forceId >= 0 &&
           physics->RemoveRigidBodyForce(physicsId, static_cast<std::uint32_t>(forceId));
}

bool GameObject::RemoveAllForces() {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics != nullptr && physics->RemoveAllRigidBodyForces(physicsId);
}

// Brings the body's placement to the object. The setters write the same placement back to the
// body, and also move the collision object, the mounts and the node.
void GameObject::RigidBodyUpdated(Physics2D::RigidBody* body, void* data) {
    GameObject* owner = OwnerOf(data);
    if (body == nullptr || owner == nullptr)
        return;
    owner->SetPosition(body->GetPosition());
    owner->SetRotationAngle(body->GetOrientation());
}

// Differs from RigidBodyUpdated in writing the collision engine's old placement instead of the
// current one.
void GameObject::RigidBodyPostCollisionUpdated(Physics2D::RigidBody* body, void* data) {
    GameObject* owner = OwnerOf(data);
    if (body == nullptr || owner == nullptr)
        return;
    owner->SetOldPosition(body->GetPosition());
    owner->SetOldRotationAngle(body->GetOrientation());
}

// Goes over all bodies of the engine, not just those of one object. Their data pointers are left
// alone, and the callbacks ignore a body whose pointer is null.
void GameObject::ReattachRigidBodyCallbacks() {
    Physics2D::PhysicsEngine* physics = Physics();
    if (physics == nullptr)
        return;
    for (const Core::Ref<Physics2D::RigidBody>& body : physics->GetRigidBodyList()) {
        if (!body)
            continue;
        body->SetUpdateCallback(&RigidBodyUpdated);
        body->SetPostCollisionUpdateCallback(&RigidBodyPostCollisionUpdated);
    }
}

// --- Collision

std::uint32_t GameObject::AddCollision(Collision2D::MainCollisionObject* object,
                                       std::uint32_t layerIndex) {
    // With nothing to add, the present collision object stays and its id is returned.
    if (object == nullptr)
        return collisionId;
    Collision2D::CollisionEngine* collision = Collision();
    if (collision == nullptr) {
        // Handed over: without an engine to keep it, it goes.
        delete object;
        return collisionId;
    }
    // A second collision object replaces the first, which would otherwise
    // stay in its layer naming this object as its owner.
    RemoveCollision();
    // Set before the object is handed to the engine, because RemoveCollision later recognises its
    // own by this pointer.
    object->SetOwner(DataOf(this));
    collisionId = collision->AddObject(*object, layerIndex, position);
    return collisionId;
}

void GameObject::RemoveCollision() {
    // An id from a damaged save may name another object's collision object:
    // only this object's own (or an unowned one, as after an engine load)
    // is removed.
    Collision2D::CollisionEngine* collision = Collision();
    // Looked up first, so that the owner can be compared before anything is removed.
    const Collision2D::MainCollisionObject* stored =
        collision != nullptr ? collision->GetObject(collisionId) : nullptr;
    if (stored != nullptr && (stored->GetOwner() == DataOf(this) || stored->GetOwner() == nullptr))
        collision->RemoveObject(collisionId);
    // The engine reuses freed slots: a kept id would later move another
    // object.
    collisionId = 0;
}

Collision2D::DynamicObject* GameObject::GetDynamicObject() const {
    Collision2D::CollisionEngine* collision = Collision();
    return collision != nullptr ? collision->GetDynamicObject(collisionId) : nullptr;
}

Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const {
    Collision2D::CollisionEngine* collision = Collision();
    return collision != nullptr ? collision->GetTileMap(collisionId) : nullptr;
}

// A query is returned in any case; without an engine it holds two null pointers.
CollisionQuery GameObject::GetCollisionQuery() const {
    Collision2D::CollisionEngine* collision = Collision();
    return CollisionQuery(
        collision != nullptr ? collision->GetDynamicObjectCollisionData(collisionId) : nullptr,
        collision);
}

// --- Network

bool GameObject::IsNetworkReplica() const {
    // True on the client side for an object with a network identity. FrameUpdate asks in addition
    // whether a network game is running.
    ZelNet* network = Network();
    return netObjectId && network != nullptr && !network->IsServer();
}

// Hands the object to another player, or to the local player when given null.
bool GameObject::ChangeNetworkOwner(ZelPlayer* player) {
    if (!netObjectId)
        return false;
    if (player == nullptr) {
        ZelNet* network = Network();
        player = network != nullptr ? network->GetLocalPlayer() : nullptr;
    }
    // No player, no owner id: the identity stays as it was.
    if (player == nullptr)
        return false;
    // A new identity with the same serial: owner 2 with serial 17 given to player 5 becomes owner
    // 5 with serial 17.
    netObjectId = new NetObjectID(player->GetID(), netObjectId->GetSerial());
    return true;
}

ZelPlayer* GameObject::GetNetworkOwner() const {
    ZelNet* network = Network();
    if (!netObjectId || network == nullptr)
        return nullptr;
    // The identity stores the owner's id and no pointer, so the player is looked up on each call.
    return network->FindPlayer(netObjectId->GetOwnerID());
}

// On the server this is the keyboard of the player who owns the object, so the same code can steer
// objects of different players. Elsewhere, or when no owner is found, it is the game's own
// keyboard.
Input::Keyboard* GameObject::GetNetworkKeyboard() const {
    ZelNet* network = Network();
    if (network != nullptr && network->IsNetworkGame() && network->IsServer()) {
        if (ZelPlayer* owner = GetNetworkOwner())
            return owner->GetKeyboard();
    }
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetKeyboard().Get() : nullptr;
}

// Chooses the mouse by the same rule as GetNetworkKeyboard.
Input::Mouse* GameObject::GetNetworkMouse() const {
    ZelNet* network = Network();
    if (network != nullptr && network->IsNetworkGame() && network->IsServer()) {
        if (ZelPlayer* owner = GetNetworkOwner())
            return owner->GetMouse();
    }
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetMouse().Get() : nullptr;
}

// Both sides get a fresh component manager in place of the former one, but the result is true only
// on the server.
bool GameObject::CreateNetworkComponents() {
    componentManager = new ZelComponentManager();
    ZelNet* network = Network();
    return network != nullptr && network->IsServer();
}

// The full record of an object, read by NetworkLoad in the same order. Mounts, layer and engine
// ids are left out.
void GameObject::NetworkSave(Core::File& file) {
    WriteString(file, name);
    file << position << center;
    file << rotationAngle << scaleX << scaleY;
    file << Flag(node->GetVisible());
    file << lifeTime << age << zOrder;
    file << modulationColor;
    // Two words the reader skips.
    file << std::uint32_t(0) << std::uint32_t(0);
    // One byte says whether the owner and serial follow, so the reader knows how far to read.
    if (netObjectId)
        file << std::uint8_t(1) << netObjectId->GetOwnerID() << netObjectId->GetSerial();
    else
        file << std::uint8_t(0);
    file << scriptEnabled;
    WriteString(file, scriptName);
    file << cloneScriptPending << scriptAttached;
    // The script's own data comes last, after the flags by which the receiver decides whether to
    // run the script.
    if (scriptEnabled != 0 && scriptAttached != 0 && ScriptLoaded())
        script->CallHook("NetworkSave");
}

void GameObject::NetworkLoad(Core::File& file) {
    // Read whole before anything changes: a record cut short leaves the
    // object as it was.
    Core::String newName = name;
    Math::Point2D newPosition, newCenter;
    float angle = 0.0f, newScaleX = 1.0f, newScaleY = 1.0f;
    std::uint8_t visible = 1;
    float newLifeTime = 0.0f, newAge = 0.0f, newZOrder = 0.0f;
    Math::Color color = Math::Color::White;
    // Takes up the two words NetworkSave writes as 0, keeping the later fields in step.
    std::uint32_t skipped[2] = {};
    std::uint8_t hasIdentity = 0;
    std::uint32_t owner = 0, serial = 0;
    std::uint8_t enabled = 0, clonePending = 0, attached = 0;
    Core::String newScriptName = scriptName;

    ReadString(file, newName);
    file >> newPosition >> newCenter >> angle >> newScaleX >> newScaleY >> visible;
    file >> newLifeTime >> newAge >> newZOrder >> color >> skipped[0] >> skipped[1];
    file >> hasIdentity;
    if (hasIdentity != 0)
        file >> owner >> serial;
    file >> enabled;
    ReadString(file, newScriptName);
    file >> clonePending >> attached;
    if (file.Failed())
        return;

    name = newName;
    position = newPosition;
    // Both targets start at the received placement, so FrameUpdate does not pull the object
    // towards an earlier one.
    networkTargetPosition = newPosition;
    center = newCenter;
    rotationAngle = angle;
    networkTargetAngle = angle;
    // Makes the next NetworkSyncReceive place the object exactly, once.
    hasNetworkTarget = 1;
    scaleX = newScaleX;
    scaleY = newScaleY;
    node->SetVisible(visible != 0, true);
    lifeTime = newLifeTime;
    age = newAge;
    zOrder = newZOrder;
    modulationColor = color;
    // A body left in place would go on writing its own placement through RigidBodyUpdated, against
    // the one received.
    RemovePhysicalProperties();
    // A record without an identity leaves the present one in place.
    if (hasIdentity != 0)
        netObjectId = new NetObjectID(owner, serial);
    scriptEnabled = enabled;
    scriptName = newScriptName;
    cloneScriptPending = clonePending;
    scriptAttached = attached;
    scriptSource = nullptr;
    // Run after all fields are set, so the Constructor hook already finds the received state.
    if (scriptEnabled != 0 && scriptAttached != 0) {
        // The name came from a peer: a plain file name or nothing.
        RunScript(false, LuaScript::Origin::Network);
        if (ScriptLoaded())
            script->CallHook("NetworkLoad");
    }
}

// The repeated, shorter record: life, age, z-order and identity are sent by NetworkSave alone.
void GameObject::NetworkSyncSend(Core::File& file) {
    WriteString(file, name);
    file << position << center << rotationAngle << scaleX << scaleY;
    file << Flag(node->GetVisible());
    file << modulationColor;
    file << scriptEnabled << scriptAttached;
    // The name and the script's data go out only when both flags are set; the receiver tests the
    // same two bytes before it reads them.
    if (scriptEnabled != 0 && scriptAttached != 0) {
        WriteString(file, scriptName);
        if (ScriptLoaded())
            script->CallHook("NetworkSyncSend");
    }
}

// Reads the record whole before changing anything, as NetworkLoad does. The placement normally
// becomes a target for FrameUpdate instead of being applied at once.
void GameObject::NetworkSyncReceive(Core::File& file) {
    Core::String newName = name;
    Math::Point2D targetPosition, newCenter;
    float targetAngle = 0.0f, newScaleX = 1.0f, newScaleY = 1.0f;
    std::uint8_t visible = 1;
    Math::Color color = Math::Color::White;
    std::uint8_t enabled = 0, senderAttached = 0;
    Core::String newScriptName = scriptName;

    ReadString(file, newName);
    file >> targetPosition >> newCenter >> targetAngle >> newScaleX >> newScaleY >> visible;
    file >> color >> enabled >> senderAttached;
    if (enabled != 0 && senderAttached != 0)
        ReadString(file, newScriptName);
    if (file.Failed())
        return;

    name = newName;
    networkTargetPosition = targetPosition;
    center = newCenter;
    networkTargetAngle = targetAngle;
    // Later records skip this block and leave the movement to FrameUpdate.
    if (hasNetworkTarget != 0) {
        // The first update after the object arrived places it exactly.
        position = networkTargetPosition;
        rotationAngle = networkTargetAngle;
        SetPosition(position);
        SetRotationAngle(rotationAngle);
        hasNetworkTarget = 0;
    }
    scaleX = newScaleX;
    scaleY = newScaleY;
    node->SetVisible(visible != 0, true);
    modulationColor = color;
    scriptEnabled = enabled;
    // The sender's attached flag is not stored: scriptAttached speaks for this side and is set by
    // RunScript.
    if (enabled != 0 && senderAttached != 0) {
        scriptName = newScriptName;
        // Attaches the script once, on the first record that needs it, without the Constructor
        // hook; later records go straight to the hook below.
        if (scriptAttached == 0)
            RunScript(true, LuaScript::Origin::Network);
        if (ScriptLoaded())
            script->CallHook("NetworkSyncReceive");
    }
}

} // namespace Orvane
