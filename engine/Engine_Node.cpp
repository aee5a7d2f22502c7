/*
 * Gives scene-graph nodes their default behaviour: one update step, copying, the saved record and
 * the bounds display. An update runs the callback and controllers, then pulls the world matrix
 * down from the parent and pushes the world box up into it, so the parent must have stored its own
 * matrix first. The parent link and the controllers' links back to the node are uncounted, so
 * attaching and destroying keep them in step.
 */
#include "engine/Engine_Node.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"

namespace Engine {

namespace {
Core::ClassRegistration nodeRegistration("Engine::Node", &Core::CreateInstance<Engine::Node>);
// Lives as long as the program because GetParentWorldMatrix returns a reference to it.
const Math::Matrix4 identity;
} // namespace

Node::Node() = default;

Node::Node(const Node& other)
    : Core::Object(other), worldMatrix(other.worldMatrix), parent(other.parent),
      boundingVolume(other.boundingVolume), storedFlag(other.storedFlag),
      mergeBoundsIntoParent(other.mergeBoundsIntoParent), showBounds(other.showBounds),
      visible(other.visible), hudObject(other.hudObject),
      orderAtDepth(other.orderAtDepth), updateCallback(other.updateCallback),
      name(other.name) {
    // The controllers are cloned rather than shared, because each one is linked to a single node.
    // The counted copy releases a clone that turns out not to be a Controller.
    for (const Core::Ref<Controller>& controller : other.controllers) {
        Core::Ref<Core::Object> copy(controller->Clone());
        if (auto* typed = dynamic_cast<Controller*>(copy.Get()))
            AddController(Core::Ref<Controller>(typed));
    }
}

// Someone else may still count a controller, so its link to this node is cleared before the node
// goes.
Node::~Node() {
    for (const Core::Ref<Controller>& controller : controllers)
        controller->SetNode(nullptr);
}

Node* Node::Clone() {
    return new (__FILE__, __LINE__) Node(*this);
}

Core::File& Node::Save(Core::File& file) {
    file << worldMatrix;
    file.WriteObject(parent);
    file << storedFlag << mergeBoundsIntoParent << showBounds << visible << hudObject;
    file << name;
    return file;
}

// Reads in the order Save writes. The parent reference has to be consumed even though it is not
// used, or the flags would be read from the wrong place.
Core::File& Node::Load(Core::File& file) {
    file >> worldMatrix;
    // The parent link follows ownership: the group that takes this node as
    // its child sets it, in its own load (the recorded parent, when it holds
    // this node, is read inside this one and takes it then). A group named
    // here that does not hold the node is no parent of it; the stream
    // destroys it unless someone counts it. The link stays as it was when
    // this node already hangs in a group.
    file.SkipObject();
    file >> storedFlag >> mergeBoundsIntoParent >> showBounds >> visible >> hudObject;
    file >> name;
    return file;
}

const char* Node::GetClassName() const {
    return "Engine::Node";
}

std::uint32_t Node::GetSize() const {
    return sizeof(Node);
}

int Node::GetKind() const {
    return KindNode;
}

bool Node::IsLeaf() const {
    return true;
}

void Node::SetSceneGraph(SceneGraph*) {}

Math::Matrix4 Node::GetWorldMatrix() const {
    return worldMatrix;
}

Core::Ref<Node> Node::FindByName(const Core::String& wanted) {
    return wanted == name ? Core::Ref<Node>(this) : Core::Ref<Node>();
}

void Node::Notify() {}

void Node::Update(float dt) {
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    UpdateControllers(dt);
    // Read after the callback and controllers, so a parent change they make already counts in this
    // update.
    worldMatrix = GetParentWorldMatrix();
    MergeIntoParent();
}

void Node::Draw(const Math::Frustum&) {}

void Node::Render() {
    if (showBounds)
        boundingVolume.UpdateDebugMesh();
}

void Node::RenderTree() {}

void Node::OnAttached() {}

void Node::OnDetached() {}

void Node::SetSubtreeVisible(bool newVisible) {
    visible = newVisible;
}

void Node::SetSubtreeShowBounds(bool show) {
    showBounds = show;
}

void Node::UpdateControllers(float dt) {
    // By index: a controller may add another one while it runs.
    for (std::size_t i = 0; i < controllers.size(); ++i)
        controllers[i]->Update(dt);
}

// The recursive path goes through the virtual call, which groups pass on to their children. The
// other path sets this node's flag alone and leaves the flags below it as they were.
void Node::SetVisible(bool newVisible, bool recursive) {
    if (recursive)
        SetSubtreeVisible(newVisible);
    else
        visible = newVisible;
}

void Node::SetShowBounds(bool show, bool recursive) {
    if (recursive)
        SetSubtreeShowBounds(show);
    else
        showBounds = show;
}

void Node::AddController(const Core::Ref<Controller>& controller) {
    if (!controller)
        return;
    // A second entry would run the controller twice per update.
    for (const Core::Ref<Controller>& present : controllers)
        if (present == controller)
            return;
    controllers.push_back(controller);
    controller->SetNode(this);
}

Core::Ref<Controller> Node::GetController(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= controllers.size())
        return {};
    return controllers[static_cast<std::size_t>(index)];
}

Core::Ref<Node> Node::RunUpdateCallback(float dt) {
    if (updateCallback == nullptr)
        return {};
    // Counted before the call, so the node survives a callback that drops the last other
    // reference. The caller must hold the returned reference until its update ends.
    Core::Ref<Node> self(this);
    updateCallback(self, dt);
    return self;
}

const Math::Matrix4& Node::GetParentWorldMatrix() const {
    // The result refers to the parent's own matrix, so it changes with the parent's next update;
    // copy it to keep it.
    return parent != nullptr ? static_cast<const Node*>(parent)->worldMatrix : identity;
}

// Asks through the virtual GetWorldMatrix, so the answer can be newer than the matrix the parent
// last stored. It is returned by value because it may be computed on the spot.
Math::Matrix4 Node::ComputeParentWorldMatrix() const {
    return parent != nullptr ? static_cast<const Node*>(parent)->GetWorldMatrix() : identity;
}

// Merging only enlarges the parent's box. The parent therefore resets its box before it updates
// its children, or this contribution would be lost.
void Node::MergeIntoParent() {
    if (mergeBoundsIntoParent && parent != nullptr)
        static_cast<Node*>(parent)->boundingVolume.Merge(boundingVolume.GetWorldBox());
}

void Node::SubmitBoundsItem(const Core::Ref<Renderer::Effect>& effect) {
    // Done before the queue is looked up, so the debug mesh is refreshed even when there is no
    // queue to draw it.
    boundingVolume.UpdateDebugMesh();
    RenderQueue* queue = RenderQueue::GetInstance();
    if (queue == nullptr)
        return;
    RenderItem item;
    item.effect = effect;
    item.mesh = boundingVolume.GetDebugMesh();
    item.subMeshIndex = 0;
    item.primitiveKind = Renderer::PrimitiveTriangles;
    queue->Submit(item);
}

} // namespace Engine
