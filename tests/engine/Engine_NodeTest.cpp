// Scene-graph nodes, groups and transformation groups: defaults, the
// operation order, the tree's update walk, searching, the object-graph
// records and the class registry.

#include "EngineTestSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_Circle.h"
#include "engine/Engine_Controller.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Lines.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_ParticleSystem.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_ScreenObject.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_TileMap.h"
#include "engine/Engine_TransformationGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;
using EngineTest::TranslationOf;
using OrvaneTest::SlotOf;

// The arguments are taken by value, so a constructor that keeps a reference would bind to a
// parameter that is gone when Make returns. Classes that hold a reference to a log are therefore
// built with new directly.
template <typename T, typename... Arguments>
Core::Ref<T> Make(Arguments... arguments) {
    return Core::Ref<T>(new T(arguments...));
}

Core::Ref<Node> Named(const char* name) {
    Core::Ref<Node> node = Make<Node>();
    node->SetName(name);
    return node;
}

// --- The class registry and the operation order.

TEST(EngineRegistry, EveryRegisteredNameCreatesItsObject) {
    // Only the presence of these six names is required, so registering further classes does not
    // break the test. The loop after it covers whatever is registered: each name has to create an
    // object that reports the same name.
    const auto names = Core::ClassRegistry::GetNames();
    for (const char* expected : {"Engine::Node", "Engine::Group", "Engine::TransformationGroup",
                                 "Engine::TileBank", "Engine::SpriteAnimation", "Engine::Sprite"})
        EXPECT_NE(std::find_if(names.begin(), names.end(),
                               [&](const char* name) { return std::string(name) == expected; }),
                  names.end())
            << expected;
    for (const char* name : names) {
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

// The drawable base only overrides: every leaf answers the node's
// operations in the node's slots.
template <typename Leaf>
void ExpectNodeSlots(const char* name) {
    // A virtual function keeps its slot only while it overrides the base one. If a leaf changed a
    // signature, it would declare a new function in a later slot, and a call through a Node
    // pointer would no longer reach it.
    EXPECT_EQ(SlotOf(&Leaf::Update), SlotOf(&Node::Update)) << name;
    EXPECT_EQ(SlotOf(&Leaf::Draw), SlotOf(&Node::Draw)) << name;
    EXPECT_EQ(SlotOf(&Leaf::Render), SlotOf(&Node::Render)) << name;
    EXPECT_EQ(SlotOf(&Leaf::RenderTree), SlotOf(&Node::RenderTree)) << name;
    EXPECT_EQ(SlotOf(&Leaf::UpdateControllers), SlotOf(&Node::UpdateControllers)) << name;
}

TEST(EngineNode, DrawablesKeepTheNodesOperationsInTheirSlots) {
    ExpectNodeSlots<Engine::Drawable>("Drawable");
    ExpectNodeSlots<Engine::Sprite>("Sprite");
    ExpectNodeSlots<Engine::TileMap>("TileMap");
    ExpectNodeSlots<Engine::ParticleSystem>("ParticleSystem");
    ExpectNodeSlots<Engine::Lines>("Lines");
    ExpectNodeSlots<Engine::Circle>("Circle");
}

// Slots 0 to 8 come before the node's own operations, which fill 9 to 23 in the order listed.
// Inserting, removing or reordering a virtual function in Node shifts those behind it and those of
// the derived classes, and this test then names the first position that moved.
TEST(EngineNode, OperationsFollowThoseOfObjectInTheirFixedOrder) {
    const std::ptrdiff_t node[] = {SlotOf(&Node::GetKind),
                                   SlotOf(&Node::IsLeaf),
                                   SlotOf(&Node::SetSceneGraph),
                                   SlotOf(&Node::GetWorldMatrix),
                                   SlotOf(&Node::FindByName),
                                   SlotOf(&Node::Notify),
                                   SlotOf(&Node::Update),
                                   SlotOf(&Node::Draw),
                                   SlotOf(&Node::Render),
                                   SlotOf(&Node::RenderTree),
                                   SlotOf(&Node::OnAttached),
                                   SlotOf(&Node::OnDetached),
                                   SlotOf(&Node::SetSubtreeVisible),
                                   SlotOf(&Node::SetSubtreeShowBounds),
                                   SlotOf(&Node::UpdateControllers)};
    for (std::size_t i = 0; i < std::size(node); ++i)
        EXPECT_EQ(node[i], static_cast<std::ptrdiff_t>(9 + i)) << "node operation " << i;

    // The node's fifteen operations end at slot 23, so the scene graph's own start at 24. A new
    // virtual function in a class between the two would push these numbers up.
    EXPECT_EQ(SlotOf(&Engine::SceneGraph::SceneHook), 24);
    EXPECT_EQ(SlotOf(&Engine::SceneGraph::FlushRenderQueue), 25);
    EXPECT_EQ(SlotOf(&Engine::SceneGraph::UpdateRoot), 26);

    // Controllers and screen objects do not build on Node; their own operations start at 9 as
    // well.
    EXPECT_EQ(SlotOf(&Engine::Controller::OnAttach), 9);
    EXPECT_EQ(SlotOf(&Engine::Controller::OnReserved), 10);
    EXPECT_EQ(SlotOf(&Engine::Controller::Update), 11);

    using Engine::ScreenObject;
    const std::ptrdiff_t screen[] = {
        SlotOf(&ScreenObject::GetKind),          SlotOf(&ScreenObject::GetEffect),
        SlotOf(&ScreenObject::GetTexture),       SlotOf(&ScreenObject::GetMatrix),
        SlotOf(&ScreenObject::GetTextureMatrix), SlotOf(&ScreenObject::GetPositions),
        SlotOf(&ScreenObject::GetTexCoords),     SlotOf(&ScreenObject::GetColor),
        SlotOf(&ScreenObject::GetIndices),       SlotOf(&ScreenObject::GetIndexCount),
        SlotOf(&ScreenObject::GetDepth),         SlotOf(&ScreenObject::Reset),
        SlotOf(&ScreenObject::GetStateFlag),     SlotOf(&ScreenObject::HasEffect),
        SlotOf(&ScreenObject::Prepare),          SlotOf(&ScreenObject::GetPrimitiveKind)};
    for (std::size_t i = 0; i < std::size(screen); ++i)
        EXPECT_EQ(screen[i], static_cast<std::ptrdiff_t>(9 + i)) << "screen operation " << i;
}

// --- Defaults and kinds.

TEST(EngineNode, ANewNodeIsAVisibleMergingLeafWithoutName) {
    Core::Ref<Node> node = Make<Node>();
    EXPECT_EQ(node->GetKind(), 0);
    EXPECT_TRUE(node->IsLeaf());
    EXPECT_TRUE(node->GetVisible());
    EXPECT_FALSE(node->GetShowBounds());
    EXPECT_TRUE(node->GetMergeBoundsIntoParent());
    EXPECT_TRUE(node->IsStored());
    EXPECT_FALSE(node->IsHUDObject());
    EXPECT_EQ(node->GetName(), "");
    EXPECT_EQ(node->GetStoredWorldMatrix(), Math::Matrix4());
    EXPECT_EQ(node->GetParent(), nullptr);
    EXPECT_STREQ(node->GetClassName(), "Engine::Node");

    // The search compares names for equality and begins with the node itself, so a node without a
    // name is found by the empty name. Failing to find anything gives null.
    EXPECT_EQ(node->FindByName(""), node);
    EXPECT_EQ(node->FindByName("x"), nullptr);
}

TEST(EngineNode, KindsAndLeavesOfEveryClass) {
    // Declared before the nodes because locals are destroyed in reverse order: the scene graph is
    // built from a plain pointer to the renderer and has to go first.
    auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    const Core::Ref<Node> nodes[] = {Make<Node>(), Make<Engine::Camera>(45.0f, 0.1f, 10000.0f),
                                     Make<Group>(), Make<TransformationGroup>(),
                                     Make<Engine::SceneGraph>(renderer.Get())};
    // A camera reports the class name of a plain node and the scene graph that of a group. The
    // class name alone does not tell them apart; the kind does.
    const struct {
        int kind;
        bool leaf;
        const char* className;
    } expected[] = {{0, true, "Engine::Node"},
                    {1, true, "Engine::Node"},
                    {3, false, "Engine::Group"},
                    {4, false, "Engine::TransformationGroup"},
                    {5, false, "Engine::Group"}};
    for (std::size_t i = 0; i < std::size(nodes); ++i) {
        EXPECT_EQ(nodes[i]->GetKind(), expected[i].kind) << i;
        EXPECT_EQ(nodes[i]->IsLeaf(), expected[i].leaf) << i;
        EXPECT_STREQ(nodes[i]->GetClassName(), expected[i].className) << i;
    }
}

// --- Children.

TEST(EngineGroup, AddingTwiceListsTwiceAndRemovingTakesOnlyTheFirstEntry) {
    Core::Ref<Group> group = Make<Group>();
    Core::Ref<Node> a = Named("a");
    Core::Ref<Node> b = Named("b");
    // Adding null is ignored and leaves no empty entry for the update walk to meet.
    group->AddChild(nullptr);
    EXPECT_EQ(group->GetChildCount(), 0);

    group->AddChild(a);
    group->AddChild(b);
    group->AddChild(a);
    ASSERT_EQ(group->GetChildCount(), 3);
    EXPECT_EQ(a->GetParent(), group.Get());
    // One reference is the local variable, the other two are the two entries in the child list.
    EXPECT_EQ(a->GetReferenceCount(), 3);

    // The list goes from a, b, a to b, a: the first match leaves and the later entries keep their
    // order. One reference is given back, not both.
    group->RemoveChild(a);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0), b);
    EXPECT_EQ(group->GetChild(1), a);
    EXPECT_EQ(a->GetReferenceCount(), 2);
    // The link stays: removal does not tell the child.
    EXPECT_EQ(a->GetParent(), group.Get());

    // Removing a node that the group does not list changes nothing.
    group->RemoveChild(Named("stranger"));
    EXPECT_EQ(group->GetChildCount(), 2);
}

// Writes the attach and detach calls into a log that it shares by reference. The log has to
// outlive the node, so the tests declare it first.
class Recorder : public Node {
public:
    explicit Recorder(std::vector<std::string>& log, const char* tag) : log(log), tag(tag) {}
    void OnAttached() override { log.push_back(std::string("attached ") + tag); }
    void OnDetached() override { log.push_back(std::string("detached ") + tag); }
    std::vector<std::string>& log;
    const char* tag;
};

TEST(EngineGroup, AttachAndDetachAreCalledInChildOrder) {
    std::vector<std::string> log;
    Core::Ref<Group> group = Make<Group>();
    Core::Ref<Node> a(new Recorder(log, "a"));
    Core::Ref<Node> b(new Recorder(log, "b"));
    group->AddChild(a);
    group->AddChild(b);
    // Taking out a single child writes nothing to the log: RemoveChild does not call OnDetached,
    // only RemoveAllChildren does. Adding the child again puts it at the end, which is why b is
    // detached before a.
    group->RemoveChild(a);
    group->AddChild(a);
    group->RemoveAllChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"attached a", "attached b", "attached a", "detached b",
                                             "detached a"}));
    EXPECT_EQ(group->GetChildCount(), 0);
    // Only the local reference is left, so emptying the group gave back the one held by its list.
    EXPECT_EQ(a->GetReferenceCount(), 1);
}

// The link from child to parent does not count as a reference. The group dies when its last owner
// goes, although the child still points at it, so the link has to be cleared at that moment.
TEST(EngineGroup, ADestroyedGroupLeavesNoLinkToItselfInSurvivingChildren) {
    Core::Ref<Node> child = Make<Node>();
    {
        Core::Ref<Group> group = Make<Group>();
        group->AddChild(child);
        ASSERT_EQ(child->GetParent(), group.Get());
    }
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetReferenceCount(), 1);
}

// A removed child keeps its parent link while the group lives (see the test
// above), and a leaf added to a second group names that one; neither link may
// outlive its group. A loaded layer fills these links for every object it
// lists, and an object it later takes out of its group may be kept by
// another object (a selection's corners) after the layer is gone.
TEST(EngineGroup, AParentLinkThatOutlivesItsGroupReadsNull) {
    Core::Ref<Node> removed = Named("removed");
    Core::Ref<Node> shared = Named("shared");
    Core::Ref<Group> keeper = Make<Group>();
    // The keeper takes the leaf first and the other group second, so the link names the later one
    // while both list it.
    keeper->AddChild(shared);
    {
        Core::Ref<Group> group = Make<Group>();
        group->AddChild(removed);
        group->AddChild(shared);
        group->RemoveChild(removed);
        // Now the group lists neither node, yet both still link to it. Clearing the links of the
        // children it holds when it dies would miss both of them.
        group->RemoveChild(shared);
        ASSERT_EQ(removed->GetParent(), group.Get());
        ASSERT_EQ(shared->GetParent(), group.Get());
    }
    EXPECT_EQ(removed->GetParent(), nullptr);
    // The link does not fall back to the keeper, although the keeper still lists the leaf.
    EXPECT_EQ(shared->GetParent(), nullptr);
    // The group that still holds the leaf updates it from no parent.
    keeper->UpdateChildren(0.0f);
    EXPECT_EQ(shared->GetStoredWorldMatrix(), Math::Matrix4());
}

// The record of such a node names no parent: it is the record of a node that
// never had one.
TEST(EngineGroup, ANodeWhoseGroupIsGoneIsSavedWithoutAParent) {
    Core::Ref<Node> removed = Named("removed");
    {
        Core::Ref<Group> group = Make<Group>();
        group->AddChild(removed);
        group->RemoveChild(removed);
    }
    Core::MemoryFile written;
    removed->Save(written);
    Core::MemoryFile expected;
    Named("removed")->Save(expected);
    ASSERT_FALSE(written.Failed());
    // The sizes are compared first because the comparison below walks the second buffer as far as
    // the first one reaches.
    ASSERT_EQ(written.GetBuffer().GetSize(), expected.GetBuffer().GetSize());
    EXPECT_TRUE(std::equal(written.GetBuffer().GetData(),
                           written.GetBuffer().GetData() + written.GetBuffer().GetSize(),
                           expected.GetBuffer().GetData()));
}

TEST(EngineGroup, FindByNameSearchesDepthFirstInChildOrder) {
    // root
    //   left (group)          right (group, named "twin" too)
    //     deep (group)          leaf "twin"
    //       leaf "twin"
    Core::Ref<Group> root = Make<Group>();
    Core::Ref<Group> left = Make<Group>();
    Core::Ref<Group> deep = Make<Group>();
    Core::Ref<Group> right = Make<Group>();
    Core::Ref<Node> deepTwin = Named("twin");
    Core::Ref<Node> rightTwin = Named("twin");
    root->SetName("root");
    right->SetName("right");
    root->AddChild(left);
    root->AddChild(right);
    left->AddChild(deep);
    deep->AddChild(deepTwin);
    right->AddChild(rightTwin);

    // The walk goes root, left, deep and then the leaf below deep. The match on the right lies
    // nearer to the root but comes later in child order, so depth does not decide which one wins.
    EXPECT_EQ(root->FindByName("twin"), deepTwin);
    EXPECT_EQ(root->FindByName("right"), right);
    EXPECT_EQ(root->FindByName("root"), root);
    // Names are compared with regard to case.
    EXPECT_EQ(root->FindByName("Twin"), nullptr);

    // A group that matches answers before its children.
    right->SetName("twin");
    // The group now has the same name as its own leaf and returns itself before it looks at that
    // leaf.
    EXPECT_EQ(right->FindByName("twin"), right);
}

TEST(EngineGroup, VisibilityAndBoundsDisplayReachTheSubtreeOnlyWhenAsked) {
    Core::Ref<Group> root = Make<Group>();
    Core::Ref<Group> middle = Make<TransformationGroup>();
    Core::Ref<Node> leaf = Make<Node>();
    root->AddChild(middle);
    middle->AddChild(leaf);

    // The second argument chooses whether the value is passed down the tree.
    root->SetVisible(false, false);
    EXPECT_FALSE(root->GetVisible());
    EXPECT_TRUE(middle->GetVisible());
    // The root is hidden already, yet the value still has to travel down. Returning early because
    // nothing changes at the root would leave the subtree visible.
    root->SetVisible(false, true);
    EXPECT_FALSE(middle->GetVisible());
    EXPECT_FALSE(leaf->GetVisible());

    root->SetShowBounds(true, true);
    EXPECT_TRUE(leaf->GetShowBounds());
    // Each node has a flag of its own. Clearing it on the middle group alone does not affect the
    // leaf, which keeps what the earlier call gave it.
    middle->SetShowBounds(false, false);
    EXPECT_FALSE(middle->GetShowBounds());
    EXPECT_TRUE(leaf->GetShowBounds());
}

// --- The update walk.

class SceneTree : public EngineTest::Scene {};

TEST_F(SceneTree, NestedTranslationsAddUpInTheSameFrame) {
    Core::Ref<TransformationGroup> outer = Make<TransformationGroup>();
    Core::Ref<TransformationGroup> inner = Make<TransformationGroup>();
    Core::Ref<Node> leaf = Make<Node>();
    outer->SetTransform(Math::Matrix4::Translation(0.0f, 5.0f, 0.0f));
    inner->SetTransform(Math::Matrix4::Translation(10.0f, 0.0f, 0.0f));
    scene->AddChild(outer);
    outer->AddChild(inner);
    inner->AddChild(leaf);

    // One walk from the top gives each parent its world matrix before its children use it: (0, 5,
    // 0) and (10, 0, 0) add up to (10, 5, 0), and the leaf takes over the matrix of its group.
    scene->UpdateRoot(0.016f);
    EXPECT_EQ(TranslationOf(inner->GetStoredWorldMatrix()), Math::Vector3D(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(TranslationOf(inner->GetWorldMatrix()), Math::Vector3D(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(TranslationOf(leaf->GetStoredWorldMatrix()), Math::Vector3D(10.0f, 5.0f, 0.0f));

    // A change of the outer transform reaches the leaf in the next frame's
    // one walk, not a frame later.
    outer->GetTransform() = Math::Matrix4::Translation(0.0f, -3.0f, 2.0f);
    scene->UpdateRoot(0.016f);
    EXPECT_EQ(TranslationOf(leaf->GetStoredWorldMatrix()), Math::Vector3D(10.0f, -3.0f, 2.0f));
}

// The world matrix is the parent's matrix times the local one. The origin is first moved to (10,
// 0) and then turned by 90 degrees to (0, 10); with the factors swapped it would end at (10, 0).
// The angle is given in degrees.
TEST_F(SceneTree, TheLocalTransformAppliesBeforeTheParents) {
    Core::Ref<TransformationGroup> outer = Make<TransformationGroup>();
    Core::Ref<TransformationGroup> inner = Make<TransformationGroup>();
    outer->SetTransform(Math::Matrix4::RotationZ(90.0f));
    inner->SetTransform(Math::Matrix4::Translation(10.0f, 0.0f, 0.0f));
    scene->AddChild(outer);
    outer->AddChild(inner);
    scene->UpdateRoot(0.0f);
    // Rotating the translated point: (10, 0) turns to (0, 10).
    const Math::Vector3D origin = inner->GetStoredWorldMatrix() * Math::Vector3D();
    // The cosine of 90 degrees is not exactly zero in floating point, so the result is compared
    // with a tolerance.
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 10.0f, 1e-5f);
}

TEST(EngineTransformationGroup, WithoutAParentTheWorldMatrixIsTheLocalOne) {
    Core::Ref<TransformationGroup> group = Make<TransformationGroup>();
    const Math::Matrix4 local = Math::Matrix4::Translation(1.0f, 2.0f, 3.0f);
    group->SetTransform(local);
    // The group was never updated, so the matrix has to be worked out when asked for and not read
    // from the stored one.
    EXPECT_EQ(group->GetWorldMatrix(), local);
}

// After a walk a group's world box is its own cube joined with the boxes of the children that
// merge into their parent. The child at x = 100 spans 95 to 105, so the group reaches from -5 to
// 105 in x.
TEST_F(SceneTree, GroupsEncloseTheBoxesOfTheirChildren) {
    Core::Ref<TransformationGroup> group = Make<TransformationGroup>();
    Core::Ref<TransformationGroup> child = Make<TransformationGroup>();
    Core::Ref<Node> loner = Make<Node>();
    loner->SetMergeBoundsIntoParent(false);
    child->SetTransform(Math::Matrix4::Translation(100.0f, 0.0f, 0.0f));
    scene->AddChild(group);
    group->AddChild(child);
    group->AddChild(loner);

    scene->UpdateRoot(0.0f);
    // The group's own cube (-5 to 5) grown to the child's cube about x = 100.
    const Math::BoundingBox& box = group->GetBoundingVolume().GetWorldBox();
    EXPECT_EQ(box.corners[0], Math::Vector3D(105.0f, 5.0f, 5.0f));
    EXPECT_EQ(box.corners[6], Math::Vector3D(-5.0f, -5.0f, -5.0f));
    // Next frame the box is rebuilt from the local box, not grown again.
    child->SetTransform(Math::Matrix4::Translation(20.0f, 0.0f, 0.0f));
    // The child now spans 15 to 25 in x. If the box had only grown from its last state, corner 0
    // would still be at 105.
    scene->UpdateRoot(0.0f);
    EXPECT_EQ(group->GetBoundingVolume().GetWorldBox().corners[0],
              Math::Vector3D(25.0f, 5.0f, 5.0f));
}

// Removes the node it runs for from its group.
Core::Ref<Group> removalGroup;
// The callback is a plain function without a context argument, so the group it acts on has to be a
// global.
void RemoveSelf(const Core::Ref<Node>& node, float) {
    removalGroup->RemoveChild(node);
}

// The callback runs in the middle of the node's own update and takes away the list's reference to
// it. The update has to keep the node alive until it is done, and the parent's walk has to cope
// with a list that became shorter.
TEST_F(SceneTree, ANodeTakenOutOfItsGroupByItsCallbackFinishesItsUpdate) {
    removalGroup = Make<TransformationGroup>();
    scene->AddChild(removalGroup);
    Core::Ref<TransformationGroup> group = Make<TransformationGroup>();
    group->SetUpdateCallback(&RemoveSelf);
    removalGroup->AddChild(group);
    // Without this the local reference would keep the node alive and the test would no longer
    // cover the case.
    group.Reset(); // the group's list is the only owner now

    scene->UpdateRoot(0.0f); // the address sanitizer watches the rest of the update
    EXPECT_EQ(removalGroup->GetChildCount(), 0);
    // As a global it would otherwise hold the group until the program ends.
    removalGroup.Reset();
}

// --- Controllers and clones.

class CountingController : public Engine::Controller {
public:
    explicit CountingController(std::vector<std::string>& log, const char* tag)
        : log(log), tag(tag) {}
    void OnAttach(Node* attached) override {
        log.push_back(std::string(tag) + (attached != nullptr ? " on" : " off"));
    }
    void Update(float) override { log.push_back(std::string(tag) + " update"); }
    CountingController* Clone() override { return new CountingController(log, "copy"); }
    std::vector<std::string>& log;
    const char* tag;
};

TEST(EngineNode, ControllersAttachOnceUpdateInOrderAndAreReleasedWithTheNode) {
    std::vector<std::string> log;
    Core::Ref<Engine::Controller> first(new CountingController(log, "first"));
    Core::Ref<Engine::Controller> second(new CountingController(log, "second"));
    {
        Core::Ref<Node> node = Make<Node>();
        node->AddController(first);
        node->AddController(second);
        // Unlike a child, a controller is listed once however often it is added, and the repeated
        // call does not attach it again. Null is ignored too.
        node->AddController(first);
        node->AddController(nullptr);
        EXPECT_EQ(node->GetControllerCount(), 2);
        EXPECT_EQ(first->GetNode(), node.Get());
        node->UpdateControllers(0.1f);
    }
    // When the node goes, each controller is told so through OnAttach with null, in the order they
    // were added, and its link to the node is cleared. The controllers themselves live on through
    // the references held here.
    EXPECT_EQ(first->GetNode(), nullptr);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "second on", "first update",
                                             "second update", "first off", "second off"}));
}

// Cloning a single node copies its link to the parent but does not add the copy to that parent's
// list. Whoever clones a node has to add it to a group for the update walk to reach it.
TEST(EngineNode, ACloneKeepsParentFlagsAndNameAndDrivesItsOwnControllerCopies) {
    std::vector<std::string> log;
    Core::Ref<Group> parent = Make<Group>();
    Core::Ref<Node> node = Named("hero");
    parent->AddChild(node);
    node->SetVisible(false, false);
    node->SetShowBounds(true, false);
    node->SetHUDObject(true);
    node->SetOrderAtDepth(-3);
    node->SetStored(false);
    node->SetMergeBoundsIntoParent(false);
    node->AddController(Core::Ref<Engine::Controller>(new CountingController(log, "c")));

    Core::Ref<Node> copy(node->Clone());
    EXPECT_EQ(copy->GetOrderAtDepth(), -3);
    // Clone hands out an object that nobody has counted yet; the reference that takes it over is
    // the first.
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(copy->GetParent(), parent.Get());
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(copy->GetName(), "hero");
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_TRUE(copy->GetShowBounds());
    EXPECT_TRUE(copy->IsHUDObject());
    EXPECT_FALSE(copy->IsStored());
    EXPECT_FALSE(copy->GetMergeBoundsIntoParent());
    ASSERT_EQ(copy->GetControllerCount(), 1);
    // The copy gets clones of the controllers, attached to the copy. A shared controller could
    // name only one of the two nodes.
    EXPECT_NE(copy->GetController(0), node->GetController(0));
    EXPECT_EQ(copy->GetController(0)->GetNode(), copy.Get());
    EXPECT_NE(copy->GetBoundingVolume().GetDebugMesh(), node->GetBoundingVolume().GetDebugMesh());
}

TEST(EngineGroup, AClonedTreeHasItsOwnChildrenLinkedToTheCopy) {
    Core::Ref<TransformationGroup> group = Make<TransformationGroup>();
    Core::Ref<Group> inner = Make<Group>();
    Core::Ref<Node> leaf = Named("leaf");
    group->SetTransform(Math::Matrix4::Translation(4.0f, 0.0f, 0.0f));
    group->AddChild(inner);
    inner->AddChild(leaf);

    Core::Ref<TransformationGroup> copy(group->Clone());
    ASSERT_EQ(copy->GetChildCount(), 1);
    Core::Ref<Node> innerCopy = copy->GetChild(0);
    EXPECT_NE(innerCopy, inner);
    // The children are cloned along with the group, and their links are turned to the new parents
    // at every level. A link carried over unchanged would still name a group of the source tree.
    EXPECT_EQ(innerCopy->GetParent(), copy.Get());
    Core::Ref<Node> leafCopy = copy->FindByName("leaf");
    ASSERT_TRUE(leafCopy);
    EXPECT_NE(leafCopy, leaf);
    EXPECT_EQ(leafCopy->GetParent(), innerCopy.Get());
    EXPECT_EQ(copy->GetTransform(), group->GetTransform());
    // The copy also has an effect of its own, so changing the effect of one group does not reach
    // the other.
    EXPECT_NE(copy->GetEffect(), group->GetEffect());
    EXPECT_TRUE(copy->GetEffect()->isBlended);
    EXPECT_EQ(copy->GetStoredMatrixA(), Math::Matrix4());
}

// --- Records.

TEST(EngineNodeRecord, ANodeRoundTripsItsMatrixFlagsAndNameIn77Bytes) {
    Core::Ref<Node> node = Named("abc");
    node->SetVisible(false, false);
    node->SetShowBounds(true, false);
    node->SetHUDObject(true);
    node->SetMergeBoundsIntoParent(false);
    // The box does not reach the record, whatever its size.
    node->GetBoundingVolume().SetBox(
        Engine::BoundingVolume::MakeBox({-100.0f, -1.0f, 0.0f}, {100.0f, 1.0f, 1.0f}));

    Core::MemoryFile file;
    node->Save(file);
    // The matrix takes 64 bytes, the mark for a missing parent one and the flags five, which makes
    // 70. The name takes the other seven: three characters and four bytes besides them.
    ASSERT_EQ(file.GetBuffer().GetSize(), 77u);

    Core::Ref<Node> loaded = Make<Node>();
    loaded->Load(file);
    EXPECT_FALSE(file.Failed());
    // Load read just what Save wrote. A byte left over or missing would shift whatever follows the
    // record in a larger stream.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetName(), "abc");
    EXPECT_FALSE(loaded->GetVisible());
    EXPECT_TRUE(loaded->GetShowBounds());
    EXPECT_TRUE(loaded->IsHUDObject());
    EXPECT_FALSE(loaded->GetMergeBoundsIntoParent());
    EXPECT_TRUE(loaded->IsStored());
    EXPECT_EQ(loaded->GetParent(), nullptr);
    // The loaded node keeps its own default box.
    EXPECT_EQ(loaded->GetBoundingVolume().GetLocalBox().corners[0],
              Math::Vector3D(5.0f, 5.0f, 5.0f));
}

TEST(EngineNodeRecord, AWorldMatrixRoundTripsElementForElement) {
    Core::Ref<Node> node = Make<Node>();
    Core::MemoryFile file;
    Core::Ref<TransformationGroup> parent = Make<TransformationGroup>();
    parent->SetTransform(Math::Matrix4::Translation(3.0f, -4.5f, 7.25f));
    parent->AddChild(node);
    Core::Ref<Group> root = Make<Group>();
    root->AddChild(parent);
    // Fills the stored world matrices without a scene. The numbers used here are exact in binary,
    // so the comparisons need no tolerance.
    root->UpdateChildren(0.0f);
    ASSERT_EQ(TranslationOf(node->GetStoredWorldMatrix()), Math::Vector3D(3.0f, -4.5f, 7.25f));

    file.WriteObject(root.Get());
    Core::Ref<Group> loaded;
    Core::ReadObjectRef(file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(file.Failed());
    auto* loadedParent = dynamic_cast<TransformationGroup*>(loaded->GetChild(0).Get());
    ASSERT_NE(loadedParent, nullptr);
    EXPECT_EQ(loadedParent->GetTransform(), parent->GetTransform());
    EXPECT_EQ(loadedParent->GetParent(), loaded.Get());
    Core::Ref<Node> loadedNode = loadedParent->GetChild(0);
    ASSERT_TRUE(loadedNode);
    // Nothing has updated the loaded tree, so this matrix comes from the record itself.
    EXPECT_EQ(loadedNode->GetStoredWorldMatrix(), node->GetStoredWorldMatrix());
    EXPECT_EQ(loadedNode->GetParent(), loadedParent);
    EXPECT_TRUE(loadedParent->GetEffect());
    EXPECT_TRUE(loadedParent->GetEffect()->isBlended);
}

TEST(EngineNodeRecord, LoadingAGroupLeavesTheParentLinksToTheChildrensOwnRecords) {
    // The child is listed by two groups and names the second as its parent.
    Core::Ref<Group> first = Make<Group>();
    Core::Ref<Group> second = Make<Group>();
    Core::Ref<Node> child = Named("child");
    first->AddChild(child);
    // The second group adds the child last, so the child's link names it. Saving the first group
    // then writes the child, and the child's record brings the second group along as its parent.
    second->AddChild(child);

    Core::MemoryFile file;
    file.WriteObject(first.Get());
    Core::Ref<Group> loaded;
    Core::ReadObjectRef(file, loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetChildCount(), 1);
    Core::Ref<Node> loadedChild = loaded->GetChild(0);
    // The second group came back through the child's record; nothing else
    // holds it, so the test takes it over.
    Core::Ref<Group> loadedSecond(loadedChild->GetParent());
    ASSERT_TRUE(loadedSecond);
    EXPECT_NE(loadedSecond, loaded);
    EXPECT_EQ(loadedSecond->GetChild(0), loadedChild);
}

TEST(EngineNodeRecord, LoadAppendsToTheChildrenAlreadyHeld) {
    // A group's record without its reference header: node part, one child.
    Core::MemoryFile file;
    // The order of a node's record is matrix, parent reference, five flags, name. A group adds the
    // number of its children and then one reference for each.
    file << Math::Matrix4() << std::uint8_t(0); // matrix, no parent
    for (int i = 0; i < 5; ++i)
        file << std::uint8_t(1);
    file << "saved" << std::uint32_t(1);
    // A reference starts with a byte that says whether an object follows, then the class name and
    // a number that identifies the object in this stream. The object's own record comes after
    // that.
    file << std::uint8_t(1) << "Engine::Node" << std::uint32_t(1);
    file << Math::Matrix4() << std::uint8_t(0);
    for (int i = 0; i < 5; ++i)
        file << std::uint8_t(1);
    file << "from file";

    // Read the record into a group that already holds a child.
    Core::Ref<Group> target = Make<Group>();
    target->AddChild(Named("already"));
    target->Load(file);
    EXPECT_FALSE(file.Failed());
    ASSERT_EQ(target->GetChildCount(), 2);
    EXPECT_EQ(target->GetChild(0)->GetName(), "already");
    EXPECT_EQ(target->GetChild(1)->GetName(), "from file");
    // The child's record names no parent, so the group that lists it becomes its parent.
    EXPECT_EQ(target->GetChild(1)->GetParent(), target.Get());
}

TEST(EngineNodeRecord, ATransformationGroupRoundTripsItsThreeMatrices) {
    // The two stored matrices are reachable only through the record: write
    // a record by hand with distinct values.
    Core::MemoryFile file;
    file << std::uint8_t(1) << "Engine::TransformationGroup" << std::uint32_t(1);
    file << Math::Matrix4() << std::uint8_t(0); // node: matrix, no parent
    for (int i = 0; i < 5; ++i)
        file << std::uint8_t(1);      // flags
    file << "tg" << std::uint32_t(0); // name, no children
    // The matrices follow the group part in the order transform, stored matrix A, stored matrix B.
    // Three different translations show up any two that are swapped.
    file << Math::Matrix4::Translation(1, 0, 0) << Math::Matrix4::Translation(2, 0, 0)
         << Math::Matrix4::Translation(3, 0, 0);

    Core::Ref<TransformationGroup> loaded;
    Core::ReadObjectRef(file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded->GetTransform(), Math::Matrix4::Translation(1, 0, 0));
    EXPECT_EQ(loaded->GetStoredMatrixA(), Math::Matrix4::Translation(2, 0, 0));
    EXPECT_EQ(loaded->GetStoredMatrixB(), Math::Matrix4::Translation(3, 0, 0));
    EXPECT_EQ(loaded->GetName(), "tg");

    Core::MemoryFile again;
    again.WriteObject(loaded.Get());
    // Writing the loaded group again gives the same bytes. That also fixes the numbering: the
    // first object in a stream gets number 1, as in the header written by hand.
    EXPECT_EQ(again.GetBuffer().bytes, file.GetBuffer().bytes);

    // A clone starts its stored matrices afresh.
    Core::Ref<TransformationGroup> copy(loaded->Clone());
    // The transform is copied by a clone, but these two matrices start as identity even though the
    // source holds other values.
    EXPECT_EQ(copy->GetStoredMatrixA(), Math::Matrix4());
    EXPECT_EQ(copy->GetStoredMatrixB(), Math::Matrix4());
}

// Writes the record of a group (no parent, empty name) whose child list is
// given as raw object references.
Core::MemoryFile& GroupRecord(Core::MemoryFile& file, std::uint32_t id, std::uint32_t count) {
    file << std::uint8_t(1) << "Engine::Group" << id << Math::Matrix4() << std::uint8_t(0);
    for (int i = 0; i < 5; ++i)
        file << std::uint8_t(1);
    file << "" << count;
    return file;
}

TEST(EngineNodeRecord, AChildListThatLoopsBackIsRefused) {
    struct Case {
        const char* what;
        void (*write)(Core::MemoryFile&);
    } cases[] = {
        {"a group listing itself",
         [](Core::MemoryFile& file) {
             GroupRecord(file, 1, 1);
             // Number 1 is already in use in this stream, so the reference points back to that
             // object and no record follows it.
             file << std::uint8_t(1) << "Engine::Group" << std::uint32_t(1);
         }},
        {"a group listing its own ancestor",
         [](Core::MemoryFile& file) {
             GroupRecord(file, 1, 1);
             GroupRecord(file, 2, 1);
             // Group 1 lists group 2, and group 2 lists group 1. The loop closes one level further
             // down, where comparing a child only with the group that lists it would not find it.
             file << std::uint8_t(1) << "Engine::Group" << std::uint32_t(1);
         }},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        c.write(file);
        Core::Ref<Group> loaded;
        Core::ReadObjectRef(file, loaded);
        EXPECT_TRUE(file.Failed()) << c.what;
        // The reader may hand out the part it has read or nothing at all; both are accepted as
        // long as the stream has failed.
        if (loaded) {
            // Whatever was kept is a tree: walking it ends.
            loaded->UpdateChildren(0.0f);
            // A name that no node has makes the search visit the whole tree. With a loop left in
            // it the search would not come back.
            EXPECT_EQ(loaded->FindByName("missing"), nullptr) << c.what;
        }
    }
}

// Cuts the stream at each length from empty to one byte short, so the end falls into every field
// once: headers, matrices, flags, names and counts. Each cut has to mark the stream as failed,
// whether or not an object was handed out.
TEST(EngineNodeRecord, EveryTruncationOfATreeIsRefusedCleanly) {
    Core::Ref<TransformationGroup> root = Make<TransformationGroup>();
    Core::Ref<Group> group = Make<Group>();
    root->AddChild(group);
    group->AddChild(Named("leaf"));
    root->AddChild(Named("other"));
    Core::MemoryFile whole;
    whole.WriteObject(root.Get());
    const auto& bytes = whole.GetBuffer().bytes;

    for (std::uint32_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile file(bytes.data(), length);
        Core::Ref<TransformationGroup> loaded;
        Core::ReadObjectRef(file, loaded);
        EXPECT_TRUE(file.Failed()) << length;
    }
    // The whole stream has to load without a failure, which shows that the refusals above come
    // from the cut and not from the tree.
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<TransformationGroup> loaded;
    Core::ReadObjectRef(file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(file.Failed());
    EXPECT_TRUE(loaded->FindByName("leaf"));
    EXPECT_TRUE(loaded->FindByName("other"));
}

TEST(EngineNodeRecord, AParentOfAnotherClassIsRefused) {
    // A node whose parent reference names a plain node.
    Core::MemoryFile file;
    file << std::uint8_t(1) << "Engine::Node" << std::uint32_t(1) << Math::Matrix4();
    // The parent's record sits inside the child's, between the matrix and the flags. The outer
    // node's flags and name follow only after the inner record is complete.
    file << std::uint8_t(1) << "Engine::Node" << std::uint32_t(2) << Math::Matrix4()
         << std::uint8_t(0);
    for (int i = 0; i < 5; ++i)
        file << std::uint8_t(1);
    file << "inner";
    for (int i = 0; i < 5; ++i)
        file << std::uint8_t(1);
    file << "outer";
    Core::Ref<Node> loaded;
    Core::ReadObjectRef(file, loaded);
    ASSERT_TRUE(loaded);
    // A parent of the wrong class is dropped but does not fail the stream, unlike a loop in a
    // child list. The inner record still has to be read to its end: the name "outer" comes last
    // and would be wrong if the reader had lost its place.
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded->GetName(), "outer");
    EXPECT_EQ(loaded->GetParent(), nullptr);
}

TEST(EngineSceneGraphRecord, TheRootReportsGroupAndWritesNothing) {
    auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    // The scene graph takes a plain pointer, so the renderer is declared first and is destroyed
    // after it.
    Core::Ref<Engine::SceneGraph> scene(new Engine::SceneGraph(renderer.Get()));
    scene->AddChild(Make<Node>());
    Core::MemoryFile file;
    scene->Save(file);
    // Even with a child in its list the scene graph's Save leaves the file empty, so its children
    // have to be saved on their own.
    EXPECT_EQ(file.GetBuffer().GetSize(), 0u);
    EXPECT_STREQ(scene->GetClassName(), "Engine::Group");
}

} // namespace
