#pragma once

// Engine::Group: a node with children.
//
// A group passes the per-frame update and the per-view walk down to its
// children in the order they were added, holding each counted. A plain group
// adds no transform (its world matrix is its parent's) and draws nothing of
// its own; every child that merges its bounds grows the group's world box.
//
// Record, after the node's: the child count (u32) and each child as an
// object reference. Loading appends the children to those the group already
// holds and links each to this group. A tree has one owner per node: a child
// that another group of the stream already holds, a group listed twice, or
// an ancestor (a group still reading its children, or one above this group)
// is malformed input, which fails the stream and ends the list there.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Node.h"

#include <cstdint>

namespace Engine {

class Group : public Node {
public:
    Group();
    // Releases every child; every parent link that names this group (a
    // child's, a removed child's, a copy's) reads null from here on.
    ~Group() override;

    // A copy of the node part with a clone of every child, in order, each
    // linked to the copy (OnAttached is not called).
    Group* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    int GetKind() const override;
    bool IsLeaf() const override;
    void SetSceneGraph(SceneGraph* sceneGraph) override;
    // This group when its own name matches, else the first match among the
    // children, depth first in child order.
    Core::Ref<Node> FindByName(const Core::String& name) override;
    void Notify() override;
    // Callback and controllers; the parent's world matrix; the world box
    // reset from the local box; the children's updates (each that merges
    // grows this group's box); then this box into the parent's.
    void Update(float dt) override;
    void Draw(const Math::Frustum& frustum) override;
    void Render() override;
    // Render, then RenderTree on every child in order.
    void RenderTree() override;
    void SetSubtreeVisible(bool visible) override;
    void SetSubtreeShowBounds(bool show) override;

    // Links child to this group, appends it (counted) and calls its
    // OnAttached. Null is ignored; a node added twice is listed twice.
    void AddChild(const Core::Ref<Node>& child);
    // Erases the first entry holding child (its parent link stays while this
    // group lives; no OnDetached). Nothing happens when it is not a child.
    void RemoveChild(const Core::Ref<Node>& child);
    // OnDetached on every child in order, then the whole list is released.
    void RemoveAllChildren();
    // Update(dt) on every child in order.
    void UpdateChildren(float dt);
    // Asks the memory for the children after children[i] ahead of their
    // visits.
    void FetchAhead(std::size_t i) const;
    static void FetchObject(const Node* node);
    static constexpr std::size_t FetchAheadBytes = 1024;

    std::int32_t GetChildCount() const { return static_cast<std::int32_t>(children.size()); }
    // The record parent links hold of this group (made on the first).
    const Core::Ref<GroupLife>& GetLife();
    // The child at index, or null outside the list.
    Core::Ref<Node> GetChild(std::int32_t index) const;

protected:
    Group(const Group& other);

    // The part of Update after the world matrix is set: box, children, merge.
    void UpdateBoundsAndChildren(float dt);

    Core::Vector<Core::Ref<Node>> children;

private:
    // Whether a child read from a stream may join this group (see above).
    bool MayAdopt(const Node* child) const;
    // True when child is in the list.
    bool Holds(const Node* child) const;

    // Set while this group reads its list of children; a child read while it
    // is set would close a cycle in the tree.
    bool loading = false;
    Core::Ref<GroupLife> life;
};

} // namespace Engine
