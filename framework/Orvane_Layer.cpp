#include "framework/Orvane_Layer.h"

#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "core/Core_Path.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_LayerStaticCollision.h"
#include "framework/Orvane_Line.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Matrix4.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace Orvane {

namespace LayerDetail {

Core::ClassRegistration registration("Orvane::Layer", &Core::CreateInstance<Orvane::Layer>);

ZelNet* Network() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetNetworkEngine() : nullptr;
}

Collision2D::CollisionEngine* Collision() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetCollisionEngine() : nullptr;
}

// Larger static-collision files are refused unread: a level's file holds a
// few hundred records (a few tens of kilobytes), and the collision layer
// keeps at most 2,999 shapes of each kind.
constexpr std::uintmax_t MaximumStaticCollisionFileBytes = 16u * 1024u * 1024u;

} // namespace LayerDetail

// --- Construction

Layer::Layer() : sceneGroup(new Engine::TransformationGroup()) {
    RefreshGroupTransform();
}

Layer::Layer(float z) : sceneGroup(new Engine::TransformationGroup()), zOrder(z) {
    if (Collision2D::CollisionEngine* collision = LayerDetail::Collision())
        collisionLayerIndex = static_cast<std::uint8_t>(collision->AddLayer());
    RefreshGroupTransform();
}

Layer::~Layer() {
    Layer::Unload();
    // Objects that outlive the layer must not keep a link to it.
    for (GameObject* object : ListedObjects()) {
        if (object->GetLayer() == this)
            object->SetLayer(nullptr);
    }
}

Core::Vector<GameObject*> Layer::ListedObjects() const {
    Core::Vector<GameObject*> objects;
    auto add = [&objects](GameObject* object) {
        if (object != nullptr && std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    };
    for (const auto& object : pendingAdditions)
        add(object.Get());
    for (const auto& object : pendingRemovals)
        add(object.Get());
    for (const auto& [id, object] : objectsById)
        add(object.Get());
    for (const auto& [key, list] : objectsByName)
        for (const auto& object : list)
            add(object.Get());
    return objects;
}

int Layer::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Layer");
}

void Layer::OnUpdate(float) {}

// --- Placement

void Layer::RefreshGroupTransform() {
    sceneGroup->SetTransform(Math::Matrix4::Translation(0.0f, 0.0f, zOrder) *
                             Math::Matrix4::RotationZ(rotation) *
                             Math::Matrix4::Scale(scaleX, scaleY, 1.0f));
}

void Layer::SetZOrder(float z) {
    zOrder = z;
    RefreshGroupTransform();
}

void Layer::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
    RefreshGroupTransform();
}

void Layer::SetRotation(float degrees) {
    rotation = degrees;
    RefreshGroupTransform();
}

// --- Collision

Collision2D::CollisionLayer* Layer::GetLayerCollision() const {
    Collision2D::CollisionEngine* collision = LayerDetail::Collision();
    return collision != nullptr ? collision->GetLayer(collisionLayerIndex) : nullptr;
}

void Layer::SetCollisionProperties(const Math::Point2D& origin, std::int32_t width,
                                   std::int32_t height, std::int32_t cellSize) {
    if (Collision2D::CollisionEngine* collision = LayerDetail::Collision())
        collision->SetLayerGrid(collisionLayerIndex, origin, width, height, cellSize);
    gridOrigin = origin;
    gridWidth = width;
    gridHeight = height;
    gridCellSize = cellSize;
}

std::uint32_t Layer::AddCollisionData(const Math::Point2D& start, const Math::Point2D& end,
                                      std::uint8_t zLevel, std::uint32_t userId) {
    Collision2D::CollisionEngine* collision = LayerDetail::Collision();
    if (collision == nullptr)
        return 0;
    auto* shape = new Collision2D::StaticCollisionLineSegment();
    shape->SetLineSegment(new Math::LineSegment2D(start, end));
    shape->SetZCollision(zLevel);
    shape->SetUserId(userId);
    return collision->AddObject(*shape, collisionLayerIndex, Math::Point2D(0.0f, 0.0f));
}

std::uint32_t Layer::AddCollisionData(const Math::Point2D& centre, float radius,
                                      std::uint8_t zLevel, std::uint32_t userId) {
    Collision2D::CollisionEngine* collision = LayerDetail::Collision();
    if (collision == nullptr)
        return 0;
    auto* shape = new Collision2D::StaticCollisionCircle();
    shape->SetCircle(new Math::Circle2D(centre, radius));
    shape->SetZCollision(zLevel);
    shape->SetUserId(userId);
    return collision->AddObject(*shape, collisionLayerIndex, Math::Point2D(0.0f, 0.0f));
}

void Layer::ReadInformation_StaticCollision(const Core::String& path) {
    std::string text;
    if (!Core::ReadRegularFile(Core::ToNativePath(path).c_str(),
                               LayerDetail::MaximumStaticCollisionFileBytes, text) ||
        text.empty())
        return;
    ReadStaticCollisionText(text);
}

void Layer::ReadStaticCollisionText(std::string_view text) {
    StaticCollision::Read(
        text,
        [this](const StaticCollision::SegmentRecord& record) {
            AddCollisionData(record.start, record.end, record.zLevel, record.userId);
        },
        [this](const StaticCollision::CircleRecord& record) {
            AddCollisionData(record.centre, record.radius, record.zLevel, record.userId);
        });
}

// --- Population

bool Layer::AddGameObject(GameObject* object, bool networked, ZelPlayer* owner) {
    if (object == nullptr || object->GetLayer() != nullptr || object->IsDestroyed())
        return false;
    // A networked object enters only once the network game has made it one
    // (outside a network game, and on a client, it refuses).
    if (networked) {
        ZelNet* network = LayerDetail::Network();
        if (network == nullptr || !network->AddNetObject(object, index, owner))
            return false;
    }
    if (Collision2D::CollisionEngine* collision = LayerDetail::Collision()) {
        const std::uint32_t collisionId = object->GetCollisionId();
        collision->SetObjectPosition(collisionId, object->GetPosition());
        collision->SetObjectOrientation(collisionId, object->GetRotationAngle());
        if (collisionId != 0) {
            std::uint32_t packedIndex = 0;
            std::uint8_t layerIndex = 0, zLevel = 0;
            Collision2D::UnpackCollisionObjectId(collisionId, packedIndex, layerIndex, zLevel);
            Collision2D::CollisionLayer* layer = collision->GetLayer(collisionLayerIndex);
            if (layer != nullptr && packedIndex > Collision2D::DynamicObjectBase) {
                const auto slot = static_cast<std::int32_t>(packedIndex - Collision2D::DynamicObjectBase);
                // Enters where it is: the next pass sweeps nothing.
                if (Collision2D::DynamicObject* dynamic = layer->GetDynamicObject(slot))
                    dynamic->ResetInterpolation();
            }
        }
    }
    InsertGameObject(object);
    return true;
}

GameObject* Layer::AddNetworkGameObject(const Core::String& templateName, ZelPlayer* owner) {
    ZelNet* network = LayerDetail::Network();
    if (network == nullptr || !network->IsNetworkGame() || !network->IsServer())
        return nullptr;
    GameObject* templateObject = network->FindNetworkGameObject(templateName);
    if (templateObject == nullptr)
        return nullptr;
    Core::Ref<GameObject> copy = templateObject->Clone();
    if (!copy)
        return nullptr;
    copy->SetNetworkTypeName(templateObject->GetNetworkTypeName());
    if (!AddGameObject(copy.Get(), true, owner))
        return nullptr;
    // The layer holds it now.
    return copy.Get();
}

void Layer::RemoveGameObject(GameObject* object) {
    if (object == nullptr || object->GetLayer() != this || object->IsDestroyed())
        return;
    // Only the server removes a network object, through the network game,
    // which tells every player and forgets it first.
    if (object->IsNetworkObject()) {
        ZelNet* network = LayerDetail::Network();
        if (network == nullptr || !network->IsServer() || !network->RemoveNetObject(object))
            return;
    }
    EraseGameObject(object);
}

void Layer::InsertGameObject(GameObject* object) {
    if (object == nullptr)
        return;
    object->SetLayer(this);
    pendingAdditions.emplace_back(object);
    objectsByName[object->GetName()].emplace_back(object);
}

void Layer::EraseGameObject(GameObject* object) {
    if (object == nullptr)
        return;
    pendingRemovals.emplace_back(object);
    const auto filed = objectsByName.find(object->GetName());
    if (filed != objectsByName.end()) {
        auto& list = filed->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [object](const Core::Ref<GameObject>& entry) {
                                      return entry.Get() == object;
                                  }),
                   list.end());
    }
}

void Layer::RenameGameObject(GameObject* object, const Core::String& oldName,
                             const Core::String& newName) {
    const auto filed = objectsByName.find(oldName);
    if (filed == objectsByName.end())
        return;
    auto& list = filed->second;
    const auto found = std::find_if(list.begin(), list.end(), [object](const auto& entry) {
        return entry.Get() == object;
    });
    // An object already taken out stays unfiled under its new name too.
    if (found == list.end())
        return;
    Core::Ref<GameObject> keep = *found;
    list.erase(found);
    objectsByName[newName].push_back(keep);
}

void Layer::GetGameObjects(Core::Vector<GameObject*>& out) const {
    out.clear();
    for (const auto& [id, object] : objectsById)
        out.push_back(object.Get());
}

void Layer::GetGameObjectsAndEntered(Core::Vector<GameObject*>& out) const {
    GetGameObjects(out);
    for (const auto& object : pendingAdditions)
        if (std::find(out.begin(), out.end(), object.Get()) == out.end())
            out.push_back(object.Get());
}

void Layer::GetGameObjects(const Core::String& objectName, Core::Vector<GameObject*>& out) const {
    out.clear();
    const auto filed = objectsByName.find(objectName);
    if (filed == objectsByName.end())
        return;
    for (const auto& object : filed->second)
        out.push_back(object.Get());
}

// --- Passes

void Layer::Update(float dt) {
    // By position with the size read again at every step: an OnStart may
    // enter more objects, which start in this same update.
    for (std::size_t i = 0; i < pendingAdditions.size(); ++i) {
        Core::Ref<GameObject> object = pendingAdditions[i];
        sceneGroup->AddChild(object->GetNode());
        auto [entry, inserted] = objectsById.try_emplace(object->GetID(), object);
        if (!inserted && entry->second != object) {
            // The earlier object of that id is replaced: its node must not
            // stay behind in the scene without an owner in the layer.
            sceneGroup->RemoveChild(entry->second->GetNode());
            entry->second = object;
        } else if (!inserted) {
            // The same object entered twice: listed once, attached once.
            sceneGroup->RemoveChild(object->GetNode());
        }
        object->OnStart();
    }
    pendingAdditions.clear();

    // A collision pass has run since these went out of the world: no
    // record of it names them (and a record an object kept past its pass,
    // or a loaded one, reads as naming nothing once its object is gone).
    retired.clear();
    for (std::size_t i = 0; i < pendingRemovals.size(); ++i) {
        Core::Ref<GameObject> object = pendingRemovals[i];
        sceneGroup->RemoveChild(object->GetNode());
        // Only this object: another one filed under the same id stays.
        const auto entry = objectsById.find(object->GetID());
        if (entry != objectsById.end() && entry->second == object)
            objectsById.erase(entry);
        object->OnEnd();
        object->RemoveFromWorld();
        // The last pass's records may name it, and the objects updated next
        // read them: freed now, a contact test would read a freed object.
        retired.push_back(object);
    }
    pendingRemovals.clear();

    OnUpdate(dt);

    // Objects entered or taken out from here on wait for the next update:
    // the map does not change while it is walked.
    for (auto& [id, object] : objectsById) {
        Core::Ref<GameObject> keep = object;
        keep->FrameUpdate(dt);
    }
}

void Layer::PostUpdate(float dt) {
    for (auto& [id, object] : objectsById) {
        if (!object->IsNetworkReplica())
            object->PostUpdate(dt);
    }
}

void Layer::PrePhysicsUpdate(float dt) {
    for (auto& [id, object] : objectsById) {
        if (!object->IsNetworkReplica())
            object->PrePhysicsUpdate(dt);
    }
}

void Layer::UpdateTransforms() {
    for (auto& [id, object] : objectsById)
        object->RefreshTransform();
}

void Layer::OnEnd() {
    for (auto& [id, object] : objectsById) {
        Core::Ref<GameObject> keep = object;
        keep->OnEnd();
    }
}

void Layer::Unload() {
    if (isUnloaded != 0)
        return;
    for (auto& [id, object] : objectsById)
        object->RemoveFromWorld();
    if (Collision2D::CollisionEngine* collision = LayerDetail::Collision())
        collision->RemoveStaticObjects(collisionLayerIndex);
    isUnloaded = 1;
}

// --- Debug display

void Layer::SetVisibleCollisionData(bool visible) {
    isCollisionDataVisible = visible ? 1 : 0;
    if (!visible) {
        for (auto& circle : Core::Vector<Core::Ref<Circle>>(std::move(collisionCircleObjects)))
            if (circle)
                circle->Destroy();
        collisionCircleObjects.clear();
        for (auto& line : Core::Vector<Core::Ref<Line>>(std::move(collisionLineObjects)))
            if (line)
                line->Destroy();
        collisionLineObjects.clear();
        return;
    }
    Collision2D::CollisionLayer* layer = GetLayerCollision();
    if (layer == nullptr)
        return;
    // Slot 0 of the collision tables is never used: display object k shows
    // shape k + 1, so a second call shows only the shapes added since. An
    // empty slot keeps its place with a null entry.
    for (std::int32_t slot = static_cast<std::int32_t>(collisionCircleObjects.size()) + 1;
         slot < layer->GetStaticCirclesNumber(); ++slot) {
        Collision2D::StaticCollisionCircle* shape = layer->GetStaticCircle(slot);
        if (shape == nullptr || shape->GetCircle() == nullptr) {
            collisionCircleObjects.emplace_back(nullptr);
            continue;
        }
        Core::Ref<Circle> display(new Circle(shape->GetCircle()->radius));
        collisionCircleObjects.push_back(display);
        display->SetPosition(shape->GetCircle()->center);
        display->SetVisible(true);
        display->SetModulationColor(collisionDataColor);
        AddGameObject(display, false, nullptr);
    }
    for (std::int32_t slot = static_cast<std::int32_t>(collisionLineObjects.size()) + 1;
         slot < layer->GetStaticLineSegmentsNumber(); ++slot) {
        Collision2D::StaticCollisionLineSegment* shape = layer->GetStaticLineSegment(slot);
        if (shape == nullptr || shape->GetLineSegment() == nullptr) {
            collisionLineObjects.emplace_back(nullptr);
            continue;
        }
        Core::Ref<Line> display(
            new Line(shape->GetLineSegment()->pointA, shape->GetLineSegment()->pointB));
        collisionLineObjects.push_back(display);
        display->SetVisible(true);
        display->SetModulationColor(collisionDataColor);
        AddGameObject(display, false, nullptr);
    }
}

void Layer::SetCollisionDataColor(const Math::Color& color) {
    collisionDataColor = color;
    for (auto& circle : collisionCircleObjects)
        if (circle)
            circle->SetModulationColor(color);
    for (auto& line : collisionLineObjects)
        if (line)
            line->SetModulationColor(color);
}

void Layer::SetLayerPartitionColor(const Math::Color& color) {
    layerPartitionColor = color;
    for (auto& object : layerPartitionObjects)
        if (object)
            object->SetModulationColor(color);
}

// --- Saving and loading

Core::File& Layer::Save(Core::File& file) {
    file << name << zOrder << scaleX << scaleY << rotation << index;
    file << isUnloaded << collisionLayerIndex;
    file << static_cast<std::uint32_t>(objectsByName.size());
    for (const auto& [key, list] : objectsByName) {
        file << key << static_cast<std::uint32_t>(list.size());
        for (const auto& object : list)
            file.WriteObject(object.Get());
    }
    file << static_cast<std::uint32_t>(objectsById.size());
    for (const auto& [id, object] : objectsById) {
        file << id;
        file.WriteObject(object.Get());
    }
    Core::WriteObjectRefVector(file, pendingAdditions);
    Core::WriteObjectRefVector(file, pendingRemovals);
    file << isCollisionDataVisible << isLayerPartitionVisible;
    file << collisionDataColor << layerPartitionColor;
    file << gridOrigin << gridWidth << gridHeight << gridCellSize;
    return file;
}

Core::File& Layer::Load(Core::File& file) {
    file >> name >> zOrder >> scaleX >> scaleY >> rotation >> index;
    file >> isUnloaded >> collisionLayerIndex;
    // The group transform of every object of the layer: the game's layers
    // are placed by finite numbers, and NaN would spread to every object.
    if (!file.Failed())
        Core::RequireUsable(file, Core::IsFinite(zOrder) && Core::IsFinite(scaleX) &&
                                      Core::IsFinite(scaleY) && Core::IsFinite(rotation));
    RefreshGroupTransform();

    // A name entry is at least its length and its count; an object
    // reference at least its present byte.
    const std::uint32_t names = Core::ReadCount(file, 8);
    for (std::uint32_t i = 0; i < names && !file.Failed(); ++i) {
        Core::String key;
        file >> key;
        const std::uint32_t count = Core::ReadCount(file, 1);
        auto& list = objectsByName[key];
        for (std::uint32_t k = 0; k < count && !file.Failed(); ++k) {
            if (GameObject* object = file.ReadObjectAs<GameObject>())
                list.emplace_back(object);
        }
    }
    const std::uint32_t live = Core::ReadCount(file, 5);
    for (std::uint32_t i = 0; i < live && !file.Failed(); ++i) {
        std::uint32_t id = 0;
        file >> id;
        // Counted at once, so that an object of a record that fails here goes.
        const Core::Ref<GameObject> object(file.ReadObjectAs<GameObject>());
        if (!object || file.Failed())
            continue;
        auto [entry, inserted] = objectsById.try_emplace(id, object);
        if (!inserted) {
            if (entry->second == object)
                continue;
            sceneGroup->RemoveChild(entry->second->GetNode());
            entry->second = object;
        }
        sceneGroup->AddChild(object->GetNode());
    }
    for (auto* pending : {&pendingAdditions, &pendingRemovals}) {
        const std::uint32_t count = Core::ReadCount(file, 1);
        for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
            if (GameObject* object = file.ReadObjectAs<GameObject>())
                pending->emplace_back(object);
        }
    }
    file >> isCollisionDataVisible >> isLayerPartitionVisible;
    file >> collisionDataColor >> layerPartitionColor;
    file >> gridOrigin >> gridWidth >> gridHeight >> gridCellSize;
    // Every object this layer lists names it, whatever a damaged record
    // said: the link is cleared again when the layer goes.
    for (GameObject* object : ListedObjects()) {
        if (!object->IsRemovedFromWorld())
            object->SetLayer(this);
    }
    return file;
}

} // namespace Orvane
