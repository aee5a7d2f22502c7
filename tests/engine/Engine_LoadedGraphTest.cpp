// Object graphs read back into scene trees: parent links follow ownership,
// a stream never destroys what it handed out, nothing it made is kept by
// nobody, and a node has one owner. The inputs in fuzz/regressions once
// broke these rules.

#include "EngineTestSupport.h"

#include "core/Core_Allocator.h"
#include "core/Core_File.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_TransformationGroup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Engine::Group;
using Engine::Node;
using Kept = std::vector<Core::Ref<Core::Object>>;

std::vector<std::uint8_t> Regression(const char* name) {
    std::ifstream in(std::string(ORVANE_REGRESSION_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Blocks of one pool size class that are handed out.
std::size_t BlocksInUse(std::size_t size) {
    const auto statistics = Core::Allocator::GetInstance().GetStatistics(size);
    return statistics.chunks * statistics.elementsPerChunk - statistics.freeElements;
}

bool Holds(const Group& group, const Node* node) {
    for (std::int32_t i = 0; i < group.GetChildCount(); ++i)
        if (group.GetChild(i).Get() == node)
            return true;
    return false;
}

// The entry points of the stream, each reading until the stream ends.
struct EntryPoint {
    const char* name;
    std::function<void(Core::File&, Kept&)> readOne;
};

const EntryPoint entryPoints[] = {
    {.name = "ReadObject",
     .readOne = [](Core::File& file, Kept& kept) { kept.emplace_back(file.ReadObject()); }},
    {.name = "ReadObjectRef",
     .readOne =
         [](Core::File& file, Kept& kept) {
             Core::Ref<Node> node;
             Core::ReadObjectRef(file, node);
             kept.emplace_back(node.Get());
         }},
    {.name = "ReadObjectPointer",
     .readOne =
         [](Core::File& file, Kept& kept) {
             Group* group = nullptr;
             Core::ReadObjectPointer(file, group);
             kept.emplace_back(group);
         }},
    {.name = "ReadObjectRefVector",
     .readOne =
         [](Core::File& file, Kept& kept) {
             Core::Vector<Core::Ref<Node>> nodes;
             Core::ReadObjectRefVector(file, nodes);
             kept.insert(kept.end(), nodes.begin(), nodes.end());
         }},
};

// Reads the whole input with one entry point and closes the stream.
Kept ReadAll(const std::vector<std::uint8_t>& bytes, const EntryPoint& entry, bool* failed) {
    Kept kept;
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    while (!file.Failed() && file.GetRemaining() > 0)
        entry.readOne(file, kept);
    if (failed != nullptr)
        *failed = file.Failed();
    return kept;
}

// Every child of group, all the way down, names the group that holds it.
void ExpectParentsFollowOwnership(const Group& group, int depth = 0) {
    ASSERT_LT(depth, Core::File::MaxObjectDepth) << "a loop in the tree";
    for (std::int32_t i = 0; i < group.GetChildCount(); ++i) {
        const Core::Ref<Node> child = group.GetChild(i);
        EXPECT_EQ(child->GetParent(), &group) << child->GetClassName();
        if (auto* below = dynamic_cast<const Group*>(child.Get()))
            ExpectParentsFollowOwnership(*below, depth + 1);
    }
}

// Every node reached from the kept objects names as parent only a group
// that holds it; then each object is saved again and the nodes updated and
// drawn in a scene (where freed memory would show under the sanitizers).
void CheckAndExercise(const Kept& kept) {
    for (const Core::Ref<Core::Object>& object : kept) {
        auto* node = dynamic_cast<Node*>(object.Get());
        if (node != nullptr && node->GetParent() != nullptr) {
            EXPECT_TRUE(Holds(*node->GetParent(), node)) << node->GetClassName();
        }
        if (auto* group = dynamic_cast<Group*>(object.Get()))
            ExpectParentsFollowOwnership(*group);
    }
    EngineTest::SceneSetup scene;
    for (const Core::Ref<Core::Object>& object : kept) {
        if (!object)
            continue;
        Core::MemoryFile saved;
        saved.WriteObject(object.Get());
        if (auto* node = dynamic_cast<Node*>(object.Get())) {
            // Hung under the root the node takes the scene as its parent;
            // its own tree is walked as read.
            scene.Add(Core::Ref<Node>(node));
        }
    }
    scene.RenderFrame(0.016f);
    scene.RenderFrame(0.5f);
    scene.scene->RemoveAllChildren();
}

class LoadedGraph : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadedGraph, EveryEntryPointKeepsWhatItHandedOutAndLinksOnlyToOwners) {
    const auto bytes = Regression(GetParam());
    for (const EntryPoint& entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        CheckAndExercise(ReadAll(bytes, entry, nullptr));
    }
}

INSTANTIATE_TEST_SUITE_P(Regressions, LoadedGraph,
                         ::testing::Values("graph-refused-parent.bin", "graph-refused-parent-2.bin",
                                           "graph-parent-only.bin", "graph-shared-children.bin"));

TEST(LoadedGraphRegression, AGroupNamedOnlyAsAParentIsDestroyedWithTheStream) {
    const auto bytes = Regression("graph-parent-only.bin");
    for (const EntryPoint& entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        // The pool keeps its blocks, so a group nobody owns shows only here.
        const std::size_t before = BlocksInUse(sizeof(Group));
        {
            Kept kept = ReadAll(bytes, entry, nullptr);
            CheckAndExercise(kept);
        }
        EXPECT_EQ(BlocksInUse(sizeof(Group)), before);
    }
}

TEST(LoadedGraphRegression, AGroupHeldTwiceIsRefusedAndFailsTheStream) {
    const auto bytes = Regression("graph-shared-children.bin");
    bool failed = false;
    Kept kept = ReadAll(bytes, entryPoints[0], &failed);
    EXPECT_TRUE(failed);
    // The tree that did load is a tree: one update walks each node once.
    CheckAndExercise(kept);
}

TEST(LoadedGraphRegression, ASpriteRecordWhoseParentIsRefusedLaterLeavesNoLinkToIt) {
    const auto bytes = Regression("sprite-record-refused-parent.bin");
    Core::Ref<Engine::Sprite> sprite(new Engine::Sprite());
    {
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        sprite->Load(file);
    }
    if (sprite->GetParent() != nullptr) {
        EXPECT_TRUE(Holds(*sprite->GetParent(), sprite.Get()));
    }
    CheckAndExercise({Core::Ref<Core::Object>(sprite.Get())});
}

// --- The same rules on graphs that the engine wrote itself.

struct Tree {
    Tree() : root(new Group()), moved(new Engine::TransformationGroup()), leaf(new Node()) {
        root->SetName("root");
        moved->SetName("moved");
        leaf->SetName("leaf");
        moved->AddChild(leaf);
        root->AddChild(moved);
    }
    Core::Ref<Group> root;
    Core::Ref<Engine::TransformationGroup> moved;
    Core::Ref<Node> leaf;
};

std::vector<std::uint8_t> Saved(Core::Object* object) {
    Core::MemoryFile file;
    file.WriteObject(object);
    const auto& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST(LoadedGraph, ASavedTreeComesBackWithEveryParentLinkNamingItsGroup) {
    Tree tree;
    const auto bytes = Saved(tree.root.Get());
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<Group> root;
    Core::ReadObjectRef(file, root);
    ASSERT_FALSE(file.Failed());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetParent(), nullptr);
    Core::Ref<Node> moved = root->FindByName("moved");
    Core::Ref<Node> leaf = root->FindByName("leaf");
    ASSERT_TRUE(moved && leaf);
    EXPECT_EQ(moved->GetParent(), root.Get());
    EXPECT_EQ(leaf->GetParent(), moved.Get());
}

TEST(LoadedGraph, ANodeSavedAloneBringsItsGroupWhichLivesOnlyIfCounted) {
    Tree tree;
    const auto bytes = Saved(tree.leaf.Get());
    const std::size_t before = BlocksInUse(sizeof(Group));
    Core::Ref<Node> leaf;
    Core::Ref<Group> keptParent;
    {
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        Core::ReadObjectRef(file, leaf);
        ASSERT_TRUE(leaf);
        // The record's parent came along and holds the leaf.
        ASSERT_NE(leaf->GetParent(), nullptr);
        EXPECT_EQ(leaf->GetParent()->GetName(), "moved");
    }
    // Nobody counted the groups: they went with the stream, and so did the
    // link to them.
    EXPECT_EQ(leaf->GetParent(), nullptr);
    EXPECT_EQ(BlocksInUse(sizeof(Group)), before);

    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::ReadObjectRef(file, leaf);
    keptParent = leaf->GetParent();
    ASSERT_TRUE(keptParent);
    EXPECT_EQ(leaf->GetParent(), keptParent.Get());
}

TEST(LoadedGraph, AChildThatAnotherGroupAlreadyHoldsIsRefused) {
    // Two groups of one tree that both list the same leaf.
    Core::Ref<Group> pair(new Group());
    Core::Ref<Group> first(new Group());
    Core::Ref<Group> second(new Group());
    Core::Ref<Node> leaf(new Node());
    leaf->SetName("leaf");
    first->AddChild(leaf);
    second->AddChild(leaf);
    pair->AddChild(first);
    pair->AddChild(second);
    const auto bytes = Saved(pair.Get());
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<Group> read;
    Core::ReadObjectRef(file, read);
    EXPECT_TRUE(file.Failed());
    ASSERT_TRUE(read);
    // Whichever group read the leaf first holds it; the other never does.
    ExpectParentsFollowOwnership(*read);
    int holders = 0;
    for (std::int32_t i = 0; i < read->GetChildCount(); ++i)
        if (Core::Ref<Node> found = read->GetChild(i)->FindByName("leaf"))
            ++holders;
    EXPECT_LE(holders, 1);
}

TEST(LoadedGraph, ALeafListedTwiceInOneGroupStaysListedTwice) {
    Core::Ref<Group> group(new Group());
    Core::Ref<Node> leaf(new Node());
    group->AddChild(leaf);
    group->AddChild(leaf);
    const auto bytes = Saved(group.Get());
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<Group> read;
    Core::ReadObjectRef(file, read);
    EXPECT_FALSE(file.Failed());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetChildCount(), 2);
    EXPECT_EQ(read->GetChild(0), read->GetChild(1));
}

} // namespace
