#include "engine/Engine_Group.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Engine {

namespace {
Core::ClassRegistration groupRegistration("Engine::Group", &Core::CreateInstance<Engine::Group>);

// Groups above a group that takes a child group from a stream: more than a
// stream can nest (Core::File::MaxObjectDepth) with room for a scene above.
constexpr int MaxAncestors = 2 * Core::File::MaxObjectDepth;
} // namespace

Group::Group() = default;

Group::Group(const Group& other) : Node(other) {
    children.reserve(other.children.size());
    for (const Core::Ref<Node>& child : other.children) {
        Core::Ref<Node> copy(child->Clone());
        copy->parent = this;
        children.push_back(std::move(copy));
    }
}

Group::~Group() {
    // Children kept by someone else, taken out earlier or not, and copies
    // of them read no parent from here on.
    if (life)
        life->group = nullptr;
}

const Core::Ref<GroupLife>& Group::GetLife() {
    if (!life)
        life = new (__FILE__, __LINE__) GroupLife(this);
    return life;
}

ParentLink& ParentLink::operator=(Group* group) {
    if (group == nullptr)
        life.Reset();
    else
        life = group->GetLife();
    return *this;
}

Group* Group::Clone() {
    return new (__FILE__, __LINE__) Group(*this);
}

Core::File& Group::Save(Core::File& file) {
    Node::Save(file);
    file << static_cast<std::uint32_t>(children.size());
    for (const Core::Ref<Node>& child : children)
        file.WriteObject(child.Get());
    return file;
}

Core::File& Group::Load(Core::File& file) {
    Node::Load(file);
    loading = true;
    // Every child reference takes at least its present byte.
    const std::uint32_t count = Core::ReadCount(file, 1);
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        Node* child = file.ReadObjectAs<Node>();
        if (child == nullptr)
            continue;
        if (!MayAdopt(child)) {
            file.MarkFailed();
            break;
        }
        child->parent = this;
        children.emplace_back(child);
    }
    loading = false;
    return file;
}

bool Group::MayAdopt(const Node* child) const {
    const auto* group = dynamic_cast<const Group*>(child);
    // A group that is still reading its children, or that already holds
    // this one somewhere above it, is an ancestor: taking it as a child
    // would make the tree a loop that every walk would follow for ever.
    if (group != nullptr) {
        if (group->loading)
            return false;
        // Bounded: a chain made at run time might already be a loop.
        int steps = 0;
        for (const Group* above = this; above != nullptr; above = above->parent)
            if (above == group || ++steps > MaxAncestors)
                return false;
    }
    // A node that a group already holds has its owner. Shared children would
    // make the tree a graph whose walks visit them once per path (a chain of
    // groups each holding the next twice takes 2^n visits); a leaf listed
    // twice in one group is what AddChild allows, so that one stays.
    const Group* owner = child->parent;
    if (owner == nullptr || !owner->Holds(child))
        return true;
    return owner == this && group == nullptr;
}

bool Group::Holds(const Node* child) const {
    for (const Core::Ref<Node>& present : children)
        if (present.Get() == child)
            return true;
    return false;
}

const char* Group::GetClassName() const {
    return "Engine::Group";
}

std::uint32_t Group::GetSize() const {
    return sizeof(Group);
}

int Group::GetKind() const {
    return KindGroup;
}

bool Group::IsLeaf() const {
    return false;
}

void Group::SetSceneGraph(SceneGraph* sceneGraph) {
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetSceneGraph(sceneGraph);
}

Core::Ref<Node> Group::FindByName(const Core::String& wanted) {
    if (wanted == name)
        return Core::Ref<Node>(this);
    for (const Core::Ref<Node>& child : children)
        if (Core::Ref<Node> found = child->FindByName(wanted))
            return found;
    return {};
}

void Group::Notify() {
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->Notify();
}

void Group::Update(float dt) {
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    UpdateControllers(dt);
    worldMatrix = GetParentWorldMatrix();
    UpdateBoundsAndChildren(dt);
}

void Group::UpdateBoundsAndChildren(float dt) {
    boundingVolume.TransformCorners(worldMatrix);
    UpdateChildren(dt);
    MergeIntoParent();
}

void Group::Draw(const Math::Frustum&) {
    RenderTree();
}

void Group::Render() {}

void Group::RenderTree() {
    Render();
    for (std::size_t i = 0; i < children.size(); ++i) {
        FetchAhead(i);
        children[i]->RenderTree();
    }
}

void Group::SetSubtreeVisible(bool newVisible) {
    visible = newVisible;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetSubtreeVisible(newVisible);
}

void Group::SetSubtreeShowBounds(bool show) {
    showBounds = show;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetSubtreeShowBounds(show);
}

void Group::AddChild(const Core::Ref<Node>& child) {
    if (!child)
        return;
    child->parent = this;
    children.push_back(child);
    child->OnAttached();
}

void Group::RemoveChild(const Core::Ref<Node>& child) {
    for (auto entry = children.begin(); entry != children.end(); ++entry) {
        if (*entry == child) {
            children.erase(entry);
            return;
        }
    }
}

void Group::RemoveAllChildren() {
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->OnDetached();
    // Released from a list that is already empty, so that a child's
    // destructor never sees a half-erased list.
    Core::Vector<Core::Ref<Node>> released;
    released.swap(children);
}

void Group::UpdateChildren(float dt) {
    // By index: an update callback may add a child to this group.
    for (std::size_t i = 0; i < children.size(); ++i) {
        FetchAhead(i);
        children[i]->Update(dt);
    }
}

void Group::FetchAhead(std::size_t i) const {
    // A frame visits every node once, and a scene of thousands of them
    // waits on memory at each first touch. Three visits ahead the memory is
    // asked for a child's object (about a kilobyte: its matrices, bounds,
    // flags and callback); two ahead, once that has come, for its list of
    // children; one ahead, for its first child's object (an object's
    // drawable under its own group). Hints only: the visits and their
    // order are the same.
    const std::size_t count = children.size();
    if (i + 3 < count)
        FetchObject(children[i + 3].Get());
    if (i + 2 < count && !children[i + 2]->IsLeaf()) {
        const auto& list = static_cast<const Group*>(children[i + 2].Get())->children;
        if (!list.empty())
            __builtin_prefetch(list.data());
    }
    if (i + 1 < count && !children[i + 1]->IsLeaf()) {
        const auto& list = static_cast<const Group*>(children[i + 1].Get())->children;
        if (!list.empty())
            FetchObject(list.front().Get());
    }
}

void Group::FetchObject(const Node* node) {
    const auto* bytes = reinterpret_cast<const char*>(node);
    for (std::size_t offset = 0; offset < FetchAheadBytes; offset += 64)
        __builtin_prefetch(bytes + offset);
}

Core::Ref<Node> Group::GetChild(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return {};
    return children[static_cast<std::size_t>(index)];
}

} // namespace Engine
