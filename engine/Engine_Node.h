#pragma once

// Engine::Node: the base of everything in the scene graph.
//
// Groups form the tree (Engine::Group, Engine::TransformationGroup and the
// root Engine::SceneGraph); drawables hang in it as leaves (tile maps,
// sprites, cameras, particle systems, lines and circles). A node carries its
// world matrix, a plain link to its parent group, a bounding volume, five
// flag bytes, an optional update callback, a name and a list of controllers.
//
// Once a frame the root updates the tree depth first: each node takes its
// parent's freshly stored world matrix (groups compose their own transform
// on the way down, so a parent's change reaches its whole subtree in the same
// frame) and encloses its world box in the parent's. Once per view the root
// walks the tree again and every drawable submits render items to the render
// queue; no node calls the renderer.
//
// The parent owns its children (counted); a child's parent link is not
// counted. Removing a child leaves its parent link as it was, and a copy
// names its source's parent; either link reads null once that group is
// destroyed (see ParentLink), so a node that outlives its group (kept by
// someone else after it was taken out) never reaches it.
//
// Record in an object graph (Save and Load, in this order): the world matrix
// (64 bytes), the parent (an object reference), the five flag bytes (stored,
// merge, showBounds, visible, hud) and the name (u32 byte count and bytes).
// The bounding volume, the callback and the controllers are not saved. A
// loaded parent link names the group that holds the node, or nothing: the
// group's load sets it (see Engine::Group).

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_Controller.h"
#include "math/Math_Frustum.h"
#include "math/Math_Matrix4.h"

#include <cstddef>
#include <cstdint>

namespace Core {
class File;
}
namespace Renderer {
class Effect;
}

namespace Engine {

class Group;
class SceneGraph;

// The life of a group as the parent links that name it see it: the group
// while it exists, null once it is destroyed. A group makes one when it first
// becomes a parent; the group and every link to it count it.
class GroupLife final : public Core::Object {
public:
    explicit GroupLife(Group* group) : group(group) {}

private:
    friend class Group;
    friend class ParentLink;
    Group* group;
};

// A node's link to its parent group: not counted, null once the group is
// destroyed, whether or not it still holds the node. Compares and converts
// as the plain pointer it reads.
class ParentLink {
public:
    ParentLink& operator=(Group* group);
    ParentLink& operator=(std::nullptr_t) {
        life.Reset();
        return *this;
    }
    Group* Get() const { return life ? life->group : nullptr; }
    operator Group*() const { return Get(); }
    Group* operator->() const { return Get(); }

private:
    Core::Ref<GroupLife> life;
};

class Node : public Core::Object {
public:
    // Called at the start of a node's update with a counted reference to the
    // node (which keeps it alive through its update) and dt in seconds.
    using UpdateCallback = void (*)(const Core::Ref<Node>& node, float dt);

    // The kinds GetKind answers. No class answers 2.
    enum Kind : int {
        KindNode = 0, // Engine::Node and every drawable but the camera
        KindCamera = 1,
        KindGroup = 3,
        KindTransformationGroup = 4,
        KindSceneGraph = 5,
    };

    // Identity world matrix, no parent, the default bounding volume, stored,
    // merged into the parent, bounds hidden, visible, not a HUD object, no
    // callback, empty name, no controllers.
    Node();
    ~Node() override;

    // --- Core::Object.
    // A copy: world matrix, bounding volume (its debug mesh cloned), name,
    // flags, parent link and callback; each controller cloned and attached to
    // the copy. The copy names the same parent but is not among its children.
    Node* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // --- The node's virtual operations, in this order.
    virtual int GetKind() const;
    virtual bool IsLeaf() const;
    // Tells a subtree which scene graph it belongs to; groups pass it on.
    virtual void SetSceneGraph(SceneGraph* sceneGraph);
    // A copy of the stored world matrix (a transformation group computes it
    // afresh from its parent).
    virtual Math::Matrix4 GetWorldMatrix() const;
    // This node when its name equals name byte for byte, else null; groups
    // search their children depth first.
    virtual Core::Ref<Node> FindByName(const Core::String& name);
    virtual void Notify();
    // The per-frame update: callback, controllers, the parent's world matrix,
    // and the world box enclosed in the parent's when merging is on.
    virtual void Update(float dt);
    // The entry of the per-view walk; the frustum is the view's.
    virtual void Draw(const Math::Frustum& frustum);
    // Submits the node's own render items. A plain node submits nothing; with
    // showBounds set it only refreshes its debug mesh.
    virtual void Render();
    // Draws the node and what hangs below it; a plain node does nothing.
    virtual void RenderTree();
    // After Engine::Group::AddChild has linked the node.
    virtual void OnAttached();
    // From Engine::Group::RemoveAllChildren.
    virtual void OnDetached();
    virtual void SetSubtreeVisible(bool visible);
    virtual void SetSubtreeShowBounds(bool show);
    // Update(dt) on every controller, in list order.
    virtual void UpdateControllers(float dt);

    // --- Flags.
    // recursive: the whole subtree (SetSubtreeVisible); else this node alone.
    void SetVisible(bool visible, bool recursive);
    bool GetVisible() const { return visible; }
    void SetShowBounds(bool show, bool recursive);
    bool GetShowBounds() const { return showBounds; }
    void SetStored(bool stored) { storedFlag = stored; }
    bool IsStored() const { return storedFlag; }
    void SetMergeBoundsIntoParent(bool merge) { mergeBoundsIntoParent = merge; }
    bool GetMergeBoundsIntoParent() const { return mergeBoundsIntoParent; }
    // A HUD node's drawables are drawn once a frame over the whole display.
    void SetHUDObject(bool hud) { hudObject = hud; }
    bool IsHUDObject() const { return hudObject; }
    // Where the node's drawables go among the pictures of their depth:
    // those of a lower order first, then by submission (the scene's order).
    // Not saved: whoever wants it sets it when the node is made.
    void SetOrderAtDepth(std::int8_t order) { orderAtDepth = order; }
    std::int8_t GetOrderAtDepth() const { return orderAtDepth; }

    // --- Name, callback, controllers.
    Core::String GetName() const { return name; }
    void SetName(const Core::String& newName) { name = newName; }
    void SetUpdateCallback(UpdateCallback callback) { updateCallback = callback; }
    UpdateCallback GetUpdateCallback() const { return updateCallback; }
    // Appends the controller (counted) and attaches it to this node, unless
    // it is null or already in the list.
    void AddController(const Core::Ref<Controller>& controller);
    std::int32_t GetControllerCount() const {
        return static_cast<std::int32_t>(controllers.size());
    }
    Core::Ref<Controller> GetController(std::int32_t index) const;

    // --- Placement.
    // The parent group (not counted), or null (also once it is destroyed).
    Group* GetParent() const { return parent.Get(); }
    // The world matrix as the last update stored it.
    const Math::Matrix4& GetStoredWorldMatrix() const { return worldMatrix; }
    BoundingVolume& GetBoundingVolume() { return boundingVolume; }
    const BoundingVolume& GetBoundingVolume() const { return boundingVolume; }

protected:
    Node(const Node& other);

    // Runs the update callback when there is one. The reference it returns
    // keeps the node alive until the caller's update ends, even when the
    // callback takes the node out of its group (null without a callback).
    [[nodiscard]] Core::Ref<Node> RunUpdateCallback(float dt);
    // The parent's stored world matrix; the identity for a node without a
    // parent (only the root is updated without one).
    const Math::Matrix4& GetParentWorldMatrix() const;
    // The parent's GetWorldMatrix, computed now rather than stored by the
    // last update; the identity for a node without a parent.
    Math::Matrix4 ComputeParentWorldMatrix() const;
    // Encloses this node's world box in the parent's volume when merging is
    // on and there is a parent.
    void MergeIntoParent();
    // Refreshes the debug mesh and submits it as one blended item drawn with
    // effect: the groups' and the camera's bounds display.
    void SubmitBoundsItem(const Core::Ref<Renderer::Effect>& effect);

    Math::Matrix4 worldMatrix;
    ParentLink parent;
    BoundingVolume boundingVolume;
    bool storedFlag = true;
    bool mergeBoundsIntoParent = true;
    bool showBounds = false;
    bool visible = true;
    bool hudObject = false;
    std::int8_t orderAtDepth = 0;
    UpdateCallback updateCallback = nullptr;
    Core::String name;
    Core::Vector<Core::Ref<Controller>> controllers;

private:
    friend class Group;
};

} // namespace Engine
