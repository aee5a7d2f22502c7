// Layers: the deferred population and its call sequence, the name and id
// files, the static-collision text file, the debug display, the group
// transform and the record.

#include "GameTestSupport.h"

#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_LayerStaticCollision.h"
#include "framework/Orvane_Line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using GameTest::GameFixture;
using Orvane::GameObject;
using Orvane::Layer;

using Log = std::vector<std::string>;

// A game object that writes its lifecycle calls to a log, and can run a
// piece of code from its OnStart or its Update.
class Traced : public GameObject {
public:
    // The log is held by reference and written up to the object's last callback, so it must
    // outlive the object. The tag is a copy moved into the member.
    Traced(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}

    void OnStart() override {
        // The suffix records whether the node already hangs under a parent when OnStart runs,
        // which lets a test check that the layer links the node before it starts the object.
        log.push_back(tag + ".OnStart" + (GetNode()->GetParent() != nullptr ? "(attached)" : ""));
        // The hook runs after the entry is written, so whatever it triggers is logged behind this
        // object's own line. The test for an empty function is needed because calling one throws.
        if (onStart)
            onStart();
    }
    void OnEnd() override {
        // A parent pointer alone does not count as attached: the parent must also list the node
        // among its children. The null test comes first because IsChildOfParent dereferences the
        // parent.
        log.push_back(tag + ".OnEnd" + (GetNode()->GetParent() != nullptr &&
                                                IsChildOfParent()
                                            ? "(attached)"
                                            : "(detached)"));
    }
    void Update(float) override {
        log.push_back(tag + ".Update");
        if (onUpdate)
            onUpdate();
    }
    void RemoveFromWorld() override {
        // Written only while the object is still in the world, so a repeated call adds no second
        // entry. The question has to come before the base call, which does the removal.
        if (!IsRemovedFromWorld())
            log.push_back(tag + ".RemoveFromWorld");
        GameObject::RemoveFromWorld();
    }

    // Both hooks are empty unless a test sets them. The tests' lambdas capture locals by
    // reference, so the layer must not update such an object after the test body has returned.
    std::function<void()> onStart;
    std::function<void()> onUpdate;

private:
    // Searches the parent's child list for this very node, comparing addresses. The parent must
    // not be null; OnEnd checks that before it calls.
    bool IsChildOfParent() const {
        const Engine::Group* parent = GetNode()->GetParent();
        for (std::int32_t i = 0; i < parent->GetChildCount(); ++i)
            if (parent->GetChild(i).Get() == GetNode().Get())
                return true;
        return false;
    }

    Log& log;
    std::string tag;
};

// Gives each test a fresh game, an empty log and an empty layer at depth 0. Since objects made by
// MakeTraced share the one log, a test can compare the interleaved calls of several objects as a
// single sequence.
class LayerTest : public GameFixture {
protected:
    // Before the layer: the layer's end still writes to it.
    Log log;
    Core::Ref<Layer> layer{new Layer(0.0f)};

    Core::Ref<Traced> MakeTraced(const std::string& tag) {
        return Core::Ref<Traced>(new Traced(log, tag));
    }
    // Dereferences the layer on each call, so it must not be used once a test has reset the layer.
    Collision2D::CollisionLayer& Collision() { return *layer->GetLayerCollision(); }
};

// --- Population

TEST_F(LayerTest, AnObjectAddedAndRemovedWithinOneUpdateRunsTheWholeSequenceInThatUpdate) {
    Core::Ref<Traced> object = MakeTraced("a");
    ASSERT_TRUE(layer->AddGameObject(object));
    // The removal is requested while the addition is still waiting, so a single update has to
    // settle both.
    layer->RemoveGameObject(object);
    EXPECT_TRUE(log.empty());

    layer->Update(0.1f);

    // The object still gets its OnStart, with its node linked, and is unlinked before OnEnd. No
    // Update entry appears, because the object is gone before the live objects are walked.
    EXPECT_EQ(log, (Log{"a.OnStart(attached)", "a.OnEnd(detached)", "a.RemoveFromWorld"}));
    EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
    EXPECT_EQ(layer->GetSceneGroup()->GetChildCount(), 0);
    EXPECT_EQ(object->GetLayer(), nullptr);
}

TEST_F(LayerTest, AnObjectAddedInOnStartStartsInTheSameUpdateAndOneAddedInUpdateInTheNext) {
    Core::Ref<Traced> first = MakeTraced("first");
    Core::Ref<Traced> fromStart = MakeTraced("fromStart");
    Core::Ref<Traced> fromUpdate = MakeTraced("fromUpdate");
    // This adds to the layer while it is working through its waiting objects, so that work has to
    // pick up entries that arrive during it.
    first->onStart = [&] { layer->AddGameObject(fromStart); };
    bool added = false;
    // The first Update makes the addition and keeps its result in the flag; from then on the hook
    // does nothing, although first is updated again.
    first->onUpdate = [&] {
        if (!added)
            added = layer->AddGameObject(fromUpdate);
    };
    layer->AddGameObject(first);

    layer->Update(0.1f);
    // Both starts come before both updates: an object added from an OnStart is settled in the same
    // round, ahead of the walk that calls Update.
    EXPECT_EQ(log, (Log{"first.OnStart(attached)", "fromStart.OnStart(attached)", "first.Update",
                        "fromStart.Update"}));
    log.clear();

    layer->Update(0.1f);
    // fromUpdate was added during the previous walk and so missed that round. It starts at the
    // head of this one and is then updated with the others.
    EXPECT_EQ(log, (Log{"fromUpdate.OnStart(attached)", "first.Update", "fromStart.Update",
                        "fromUpdate.Update"}));
}

TEST_F(LayerTest, ANewObjectIsFoundByNameAtOnceButCountedOnlyAfterTheNextUpdate) {
    Core::Ref<GameObject> object(new GameObject());
    object->SetName("crate");
    layer->AddGameObject(object);

    Core::Vector<GameObject*> found;
    // AddGameObject itself files the name, so the lookup works before any update. The count covers
    // live objects, and this one becomes live when Update settles it.
    layer->GetGameObjects("crate", found);
    EXPECT_EQ(found, Core::Vector<GameObject*>{object.Get()});
    EXPECT_EQ(layer->GetGameObjectsCount(), 0u);

    layer->Update(0.0f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 1u);
}

TEST_F(LayerTest, PlacedDestroyedAndNullObjectsAreRefused) {
    Core::Ref<GameObject> placed(new GameObject());
    Core::Ref<Layer> other(new Layer(0.0f));
    // The other layer is never updated, so the object is merely waiting there. That already counts
    // as placed and makes the second layer refuse it.
    ASSERT_TRUE(other->AddGameObject(placed));
    Core::Ref<GameObject> destroyed(new GameObject());
    // Removed without ever having been in a layer; the destroyed state alone is enough for the
    // refusal.
    destroyed->RemoveFromWorld();

    EXPECT_FALSE(layer->AddGameObject(nullptr));
    EXPECT_FALSE(layer->AddGameObject(placed));
    EXPECT_FALSE(layer->AddGameObject(destroyed));
    // The network game refuses networked objects outside a network game.
    EXPECT_FALSE(layer->AddGameObject(new GameObject(), true, nullptr));
}

TEST_F(LayerTest, DestroyTakesTheObjectOutAtTheNextUpdateAfterItsOnEnd) {
    Core::Ref<Traced> object = MakeTraced("a");
    object->SetName("a");
    layer->AddGameObject(object);
    layer->Update(0.0f);
    // Drops the OnStart and Update entries of the settling round, so the comparison below covers
    // the removal alone.
    log.clear();

    // Destroy takes effect in two steps: the name lookup loses the object at once, while OnEnd and
    // the drop from the live objects wait for the next update.
    object->Destroy();
    Core::Vector<GameObject*> found;
    layer->GetGameObjects("a", found);
    EXPECT_TRUE(found.empty());
    layer->Update(0.0f);

    // The node is already unlinked when OnEnd runs, and the update that takes the object out does
    // not call its Update any more.
    EXPECT_EQ(log, (Log{"a.OnEnd(detached)", "a.RemoveFromWorld"}));
    EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
}

// An object whose release sets a flag.
class ReleaseFlaggedObject : public GameObject {
public:
    // The flag is written from the destructor, so the referenced variable must still exist when
    // the last reference to the object goes.
    explicit ReleaseFlaggedObject(bool& released) : released(released) {}
    ~ReleaseFlaggedObject() override { released = true; }

private:
    bool& released;
};

// The objects updated after a removal read the collision records of the
// last pass, which may still name the object taken out: it stays alive
// until the layer's next update, then goes.
TEST_F(LayerTest, AnObjectTakenOutStaysAliveUntilTheNextUpdate) {
    bool released = false;
    // A raw pointer on purpose: a counted reference held here would keep the object alive and the
    // flag could never turn true at the end.
    auto* object = new ReleaseFlaggedObject(released);
    object->SetName("box");
    ASSERT_TRUE(layer->AddGameObject(object));
    layer->Update(0.0f);

    object->Destroy();
    layer->Update(0.0f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
    // An assertion that ends the test, because the next lines read the object through the raw
    // pointer and would touch freed memory if it were gone.
    ASSERT_FALSE(released);
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(object->GetName(), "box");

    // The layer lets go of the object one update after the one that took it out.
    layer->Update(0.0f);
    EXPECT_TRUE(released);
}

TEST_F(LayerTest, RenamingMovesTheObjectToTheEndOfItsNewNamesList) {
    Core::Ref<GameObject> a(new GameObject()), b(new GameObject());
    a->SetName("old");
    b->SetName("new");
    layer->AddGameObject(a);
    layer->AddGameObject(b);

    // Although a was added first, it joins the list of "new" behind b. The position in a name's
    // list follows the moment of filing, so the expected order is b, a.
    a->SetName("new");

    Core::Vector<GameObject*> found;
    layer->GetGameObjects("old", found);
    EXPECT_TRUE(found.empty());
    layer->GetGameObjects("new", found);
    EXPECT_EQ(found, (Core::Vector<GameObject*>{b.Get(), a.Get()}));
}

TEST_F(LayerTest, AnObjectTakenOutIsNotFiledAgainWhenRenamed) {
    Core::Ref<GameObject> a(new GameObject());
    a->SetName("old");
    layer->AddGameObject(a);
    a->Destroy();
    // The object has been destroyed but no update has run yet. A rename in this gap must not put
    // it back among the names.
    a->SetName("new");
    Core::Vector<GameObject*> found;
    layer->GetGameObjects("new", found);
    EXPECT_TRUE(found.empty());
}

TEST_F(LayerTest, ALaterObjectWithTheSameIdReplacesTheEarlierOneAndItsNode) {
    Core::Ref<GameObject> earlier(new GameObject());
    // Sets the shared id counter back, so the next object made gets the id that earlier already
    // has. The assertion below confirms the clash before the test relies on it.
    Orvane::GameObject::nextObjectId = earlier->GetID();
    Core::Ref<GameObject> later(new GameObject());
    ASSERT_EQ(earlier->GetID(), later->GetID());
    layer->AddGameObject(earlier);
    layer->Update(0.0f);
    // Live objects are filed by id, so settling the second object pushes the first out. Its node
    // has to leave the group too, or the group would keep two children for one live object.
    layer->AddGameObject(later);
    layer->Update(0.0f);

    Core::Vector<GameObject*> live;
    layer->GetGameObjects(live);
    EXPECT_EQ(live, Core::Vector<GameObject*>{later.Get()});
    ASSERT_EQ(layer->GetSceneGroup()->GetChildCount(), 1);
    EXPECT_EQ(layer->GetSceneGroup()->GetChild(0).Get(), later->GetNode().Get());

    // Taking the earlier one out leaves the later one filed.
    layer->RemoveGameObject(earlier);
    // The two share an id, so a removal that went by id alone would throw out the later object
    // here. The count of 1 shows that the object itself is compared.
    layer->Update(0.0f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 1u);
}

TEST_F(LayerTest, UpdateWalksTheLiveObjectsInAscendingId) {
    Core::Ref<Traced> zero = MakeTraced("zero");
    Core::Ref<Traced> one = MakeTraced("one");
    Core::Ref<Traced> two = MakeTraced("two");
    // Ids grow in the order of creation. The objects are then added as two, zero, one, so an
    // update walk in the order of addition would give a different log.
    ASSERT_LT(zero->GetID(), one->GetID());
    layer->AddGameObject(two);
    layer->AddGameObject(zero);
    layer->AddGameObject(one);
    // This round also starts the objects; its entries are cleared so that the comparison sees one
    // plain update walk.
    layer->Update(0.0f);
    log.clear();
    layer->Update(0.0f);
    EXPECT_EQ(log, (Log{"zero.Update", "one.Update", "two.Update"}));
}

TEST_F(LayerTest, UnloadRemovesEveryLiveObjectAndTheStaticShapesOnce) {
    Core::Ref<Traced> object = MakeTraced("a");
    layer->AddGameObject(object);
    layer->Update(0.0f);
    // A circle of radius 5 at z 0 with user id 1. It is the first one stored, and static shapes
    // are numbered from 1, hence GetStaticCircle(1) below.
    layer->AddCollisionData(Math::Point2D(0, 0), 5.0f, 0, 1);
    log.clear();

    layer->Unload();
    layer->Unload();

    // Unload takes live objects out of the world without calling their OnEnd, and the second call
    // adds nothing to the log.
    EXPECT_EQ(log, Log{"a.RemoveFromWorld"});
    EXPECT_EQ(Collision().GetStaticCircle(1), nullptr);
    EXPECT_TRUE(layer->IsUnloaded());
}

TEST_F(LayerTest, ALayerThatGoesLeavesNoLinkBehindInObjectsThatOutliveIt) {
    Core::Ref<GameObject> pending(new GameObject());
    layer->AddGameObject(pending);
    // Drops the layer while the object is still waiting to be settled; the test's own reference
    // keeps the object alive.
    layer.Reset();
    EXPECT_EQ(pending->GetLayer(), nullptr);
    // With the link to the layer cleared, neither call has a layer to report to. There is nothing
    // to compare: had the link survived, these calls would reach into a deleted layer.
    pending->Destroy();
    pending->SetName("still fine");
}

TEST_F(LayerTest, TheGroupTransformIsTranslationTimesRotationTimesScale) {
    // The two scales differ so that the order shows. Turning first would take (1, 1) to (-1, 1)
    // and then to (-2, 3), instead of the (-3, 2) expected here.
    layer->SetScale(2.0f, 3.0f);
    layer->SetRotation(90.0f);
    layer->SetZOrder(7.0f);
    const Math::Vector3D moved = layer->GetSceneGroup()->GetTransform() * Math::Vector3D(1, 1, 0);
    // Scaled to (2, 3), turned to (-3, 2), lifted to z 7.
    EXPECT_NEAR(moved.x, -3.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 7.0f, 1e-4f);
}

TEST_F(LayerTest, TheGridReachesTheEngineRaisedWhileTheLayerKeepsItsOwnCellSize) {
    layer->SetCollisionProperties(Math::Point2D(0, 0), 800, 600, 30);
    EXPECT_EQ(layer->GetGridCellSize(), 30);
    // The engine's grid does not take cells of 30: the value arrives there as 50, while the
    // layer's own getter still answers 30.
    EXPECT_EQ(Collision().grid.cellSize, 50);
}

// --- The static-collision text file

struct StaticFileCase {
    const char* name;
    const char* text;
    // The records expected, in file order; each is start point, end point, z level and user id.
    std::vector<Orvane::StaticCollision::SegmentRecord> segments;
    std::vector<Orvane::StaticCollision::CircleRecord> circles;
    // What Read should report: false when reading stopped early, even if whole records were handed
    // over before the stop.
    bool complete;
};

// Each row gives a text and what Read should make of it. In the row with blanks alone, one
// character after each number is taken as the separator: "20", "30" and "40" each shrink to 0,
// "2.9" to .9 and so z 0, and "7" vanishes, which leaves 8 as the user id. For z, 257 keeps 1 in
// its low 8 bits, and -1.5 becomes -1 and then 255.
const StaticFileCase staticFileCases[] = {
    {.name = "commas separate the fields",
     .text = "Lines\n1\n10.5,20,30,40,2.9,7\nCircles\n1\n1,2,3,4,5\n",
     .segments = {{{10.5f, 20.0f}, {30.0f, 40.0f}, 2, 7}},
     .circles = {{{1.0f, 2.0f}, 3.0f, 4, 5}},
     .complete = true},
    {.name = "blanks around a separator are skipped, CR LF line ends too",
     .text = "Lines\r\n1\r\n 1 ; 2 ; 3 ; 4 ; 0 ; 9 \r\nCircles\r\n0\r\n",
     .segments = {{{1.0f, 2.0f}, {3.0f, 4.0f}, 0, 9}},
     .circles = {},
     .complete = true},
    {.name = "z is truncated toward zero and keeps its low 8 bits",
     .text = "L 3 0,0,1,1,257,1 0,0,1,1,-1.5,2 0,0,1,1,-0.5,3 C 0",
     .segments = {{{0, 0}, {1, 1}, 1, 1}, {{0, 0}, {1, 1}, 255, 2}, {{0, 0}, {1, 1}, 0, 3}},
     .circles = {},
     .complete = true},
    {.name = "a blank alone is no separator: the next number loses its first character",
     .text = "L 1 10.5 20 30 40 2.9 7 8 9 10 11 12 C 0",
     .segments = {{{10.5f, 0.0f}, {0.0f, 0.0f}, 0, 8}},
     .circles = {},
     .complete = false},
    {.name = "a truncated file keeps the whole records read before the cut",
     .text = "L 3 1,1,2,2,0,1 3,3,4,4,0,2 5,5,6",
     .segments = {{{1, 1}, {2, 2}, 0, 1}, {{3, 3}, {4, 4}, 0, 2}},
     .circles = {},
     .complete = false},
    {.name = "text where a number belongs stops the reading",
     .text = "L 2 1,1,2,2,0,1 x,3,4,4,0,2 C 1 1,1,1,0,0",
     .segments = {{{1, 1}, {2, 2}, 0, 1}},
     .circles = {},
     .complete = false},
    {.name = "a count the rest of the text cannot hold is refused",
     .text = "L 2000000000 1,1,2,2,0,1 C 1 1,1,1,0,0",
     .segments = {},
     .circles = {},
     .complete = false},
    {.name = "a count above what a collision layer holds is refused",
     .text = "L 3000 1,1,2,2,0,1 C 1 1,1,1,0,0",
     .segments = {},
     .circles = {},
     .complete = false},
    {.name = "a count of 0 or less reads no records of that kind",
     .text = "L -4 C 1 1,2,3,0,4",
     .segments = {},
     .circles = {{{1.0f, 2.0f}, 3.0f, 0, 4}},
     .complete = true},
    {.name = "an empty file reads nothing",
     .text = "",
     .segments = {},
     .circles = {},
     .complete = false},
};

TEST(StaticCollisionFile, ReadsTheCaseTable) {
    for (const StaticFileCase& test : staticFileCases) {
        // Adds the row's name to each failure message inside the loop, since the line number is
        // the same for all rows.
        SCOPED_TRACE(test.name);
        std::vector<Orvane::StaticCollision::SegmentRecord> segments;
        std::vector<Orvane::StaticCollision::CircleRecord> circles;
        // Read stores nothing itself: it hands each record to one of the two callbacks as it goes,
        // so records read before a stop are in the vectors even when the result is incomplete.
        const auto result = Orvane::StaticCollision::Read(
            test.text, [&](const auto& record) { segments.push_back(record); },
            [&](const auto& record) { circles.push_back(record); });
        EXPECT_EQ(result.complete, test.complete);
        // The sizes must match before the loop runs, because it indexes the expected records with
        // the positions of those read.
        ASSERT_EQ(segments.size(), test.segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_FLOAT_EQ(segments[i].start.x, test.segments[i].start.x) << i;
            EXPECT_FLOAT_EQ(segments[i].start.y, test.segments[i].start.y) << i;
            EXPECT_FLOAT_EQ(segments[i].end.x, test.segments[i].end.x) << i;
            EXPECT_FLOAT_EQ(segments[i].end.y, test.segments[i].end.y) << i;
            EXPECT_EQ(segments[i].zLevel, test.segments[i].zLevel) << i;
            EXPECT_EQ(segments[i].userId, test.segments[i].userId) << i;
        }
        ASSERT_EQ(circles.size(), test.circles.size());
        for (std::size_t i = 0; i < circles.size(); ++i) {
            EXPECT_FLOAT_EQ(circles[i].centre.x, test.circles[i].centre.x) << i;
            EXPECT_FLOAT_EQ(circles[i].centre.y, test.circles[i].centre.y) << i;
            EXPECT_FLOAT_EQ(circles[i].radius, test.circles[i].radius) << i;
            EXPECT_EQ(circles[i].zLevel, test.circles[i].zLevel) << i;
            EXPECT_EQ(circles[i].userId, test.circles[i].userId) << i;
        }
    }
}

TEST_F(LayerTest, TheFileOnDiskFillsTheCollisionLayer) {
    // The process id keeps test processes that run at the same time from writing the same file.
    const std::string path = ::testing::TempDir() + "layer_static_" + std::to_string(::getpid()) +
                             ".txt";
    // The stream is a temporary, closed and flushed at the end of this statement, so the text is
    // on disk before the layer reads it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << "Lines\n1\n10.5,20,30,40,2.9,7\nCircles\n1\n1,2,3,4,5\n";
    layer->ReadInformation_StaticCollision(Core::ToEnginePath(path));
    // Deleted before the checks, so a failed assertion leaves no file behind.
    std::remove(path.c_str());

    Collision2D::StaticCollisionLineSegment* segment = Collision().GetStaticLineSegment(1);
    ASSERT_NE(segment, nullptr);
    EXPECT_FLOAT_EQ(segment->GetLineSegment()->pointB.y, 40.0f);
    EXPECT_EQ(segment->GetZCollision(), 2);
    EXPECT_EQ(segment->GetUserId(), 7u);
    ASSERT_NE(Collision().GetStaticCircle(1), nullptr);
    EXPECT_EQ(Collision().GetStaticCircle(1)->GetUserId(), 5u);

    // A file that cannot be opened leaves the layer's shapes as they were.
    layer->ReadInformation_StaticCollision("\\no\\such\\file.txt");
    // One segment is stored, under index 1, yet the number is 2: it runs one ahead of the segments
    // held.
    EXPECT_EQ(Collision().GetStaticLineSegmentsNumber(), 2);
}

// --- Debug display

TEST_F(LayerTest, TheDebugDisplayShowsEachStaticShapeOnceAndThenOnlyNewOnes) {
    // Turning the display on with no shapes makes no display objects.
    layer->SetVisibleCollisionData(true);
    EXPECT_EQ(layer->GetCollisionCircleObjectsCount(), 0u);

    layer->AddCollisionData(Math::Point2D(100, 50), 20.0f, 0, 1);
    // Two points select the overload for a line segment; the call above, with a point and a
    // radius, stores a circle.
    layer->AddCollisionData(Math::Point2D(0, 0), Math::Point2D(10, 0), 0, 2);
    layer->SetVisibleCollisionData(true);
    // A repeated call makes no second display object for a shape that is already shown.
    layer->SetVisibleCollisionData(true);
    EXPECT_EQ(layer->GetCollisionCircleObjectsCount(), 1u);
    EXPECT_EQ(layer->GetCollisionLineObjectsCount(), 1u);

    layer->AddCollisionData(Math::Point2D(5, 5), 2.0f, 0, 3);
    // One of the two circles is already shown, so this call adds a display object just for the new
    // one and the count goes from 1 to 2.
    layer->SetVisibleCollisionData(true);
    EXPECT_EQ(layer->GetCollisionCircleObjectsCount(), 2u);
    layer->Update(0.0f);

    // Display circle k shows static circle k + 1.
    Core::Vector<GameObject*> live;
    layer->GetGameObjects(live);
    // Two circles and one line. Display objects are ordinary game objects of the layer, so they
    // became live in the update above.
    ASSERT_EQ(live.size(), 3u);
    std::vector<float> radii;
    for (GameObject* object : live)
        if (auto* circle = dynamic_cast<Orvane::Circle*>(object))
            radii.push_back(circle->GetRadius());
    // Live objects are listed by ascending id, which is the order of creation, so the radii come
    // in the order of the static circles.
    EXPECT_EQ(radii, (std::vector<float>{20.0f, 2.0f}));

    // The display count falls to 0 and the objects leave the layer, which takes one update like
    // any other removal.
    layer->SetVisibleCollisionData(false);
    layer->Update(0.0f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
    EXPECT_EQ(layer->GetCollisionCircleObjectsCount(), 0u);
}

TEST_F(LayerTest, RecolouringReachesDisplayObjectsAScriptAlreadyDestroyed) {
    layer->AddCollisionData(Math::Point2D(0, 0), 4.0f, 0, 1);
    layer->SetVisibleCollisionData(true);
    layer->Update(0.0f);
    Core::Vector<GameObject*> live;
    layer->GetGameObjects(live);
    ASSERT_EQ(live.size(), 1u);
    // Destroys the display object without telling the display, which may still have it on its
    // list.
    live[0]->Destroy();
    layer->Update(0.0f);

    // The object has left the layer by now, but recolouring and hiding still have to cope with it.
    // The test has no expectation here: it passes by getting through these calls.
    layer->SetCollisionDataColor(Math::Color(1, 0, 0, 1));
    layer->SetVisibleCollisionData(false);
    layer->Update(0.0f);
}

// --- Lines and circles

TEST_F(GameFixture, ALineDrawsItsPointsInItsObjectsSpaceAndTakesItsColour) {
    Core::Ref<Orvane::Line> line(new Orvane::Line(Math::Point2D(0, 0), Math::Point2D(10, 0)));
    line->SetPosition(5.0f, 5.0f);
    line->SetModulationColor(Math::Color(0.5f, 0.25f, 1.0f, 1.0f));
    line->SetOpacity(0.5f);
    // Position, colour and opacity were set on the game object; the checks on the node and the
    // drawable come after this call, which carries them over.
    line->FrameUpdate(0.0f);

    const Math::Matrix4& placed = line->GetNode()->GetTransform();
    // The drawable keeps the end point as (10, 0) in the object's own space; the node's transform
    // adds the position (5, 5), which gives (15, 5).
    const Math::Vector3D end = placed * *line->GetDrawable()->GetPointB(0);
    EXPECT_NEAR(end.x, 15.0f, 1e-4f);
    EXPECT_NEAR(end.y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(line->GetDrawable()->color.g, 0.25f);
    EXPECT_FLOAT_EQ(line->GetDrawable()->opacity, 0.5f);
}

TEST_F(GameFixture, ACircleRebuildsItsOutlineForANewRadius) {
    Core::Ref<Orvane::Circle> circle(new Orvane::Circle(20.0f));
    EXPECT_EQ(circle->GetDrawable()->GetSegmentCount(), 73u);
    circle->SetRadius(40.0f);
    // The x of point 1 equals the radius, so it tells whether the points were made anew or still
    // belong to the radius of 20.
    EXPECT_NEAR(circle->GetDrawable()->GetPoints()[1].x, 40.0f, 1e-3f);
}

TEST_F(GameFixture, LinesAndCirclesCloneAndRoundTripTheirShape) {
    Core::Ref<Orvane::Line> line(new Orvane::Line(Math::Point2D(1, 2), Math::Point2D(3, 4)));
    // Hidden before saving, so the record has to carry the visibility; it is checked on the
    // drawable of the line read back.
    line->SetVisible(false);
    Core::Ref<Orvane::Circle> circle(new Orvane::Circle(7.5f));

    Core::Ref<Orvane::Line> lineCopy(line->Clone());
    EXPECT_FLOAT_EQ(lineCopy->GetEnd().y, 4.0f);
    // The copy needs a drawable of its own; with a shared one, moving or recolouring one line
    // would change the other.
    EXPECT_NE(lineCopy->GetDrawable().Get(), line->GetDrawable().Get());

    Core::MemoryFile file;
    file.WriteObject(line);
    file.WriteObject(circle);
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    // Objects come back in the order in which they were written, the line before the circle.
    Core::Ref<Orvane::Line> lineRead(in.ReadObjectAs<Orvane::Line>());
    Core::Ref<Orvane::Circle> circleRead(in.ReadObjectAs<Orvane::Circle>());
    ASSERT_TRUE(lineRead);
    ASSERT_TRUE(circleRead);
    EXPECT_FLOAT_EQ(lineRead->GetStart().x, 1.0f);
    EXPECT_FLOAT_EQ(lineRead->GetEnd().y, 4.0f);
    EXPECT_FALSE(lineRead->GetDrawable()->GetVisible());
    EXPECT_FLOAT_EQ(circleRead->GetRadius(), 7.5f);
    EXPECT_EQ(circleRead->GetDrawable()->GetSegmentCount(), 73u);
}

// --- The record

TEST_F(LayerTest, ARecordRoundTripsNamesInByteOrderWithEmptyListsIdsAndPendingObjects) {
    layer->SetName("layer1");
    layer->SetZOrder(724.264f);
    layer->SetScale(2.0f, 0.5f);
    layer->SetRotation(30.0f);
    layer->SetCollisionProperties(Math::Point2D(5, 6), 3760, 4010, 100);
    layer->SetCollisionDataColor(Math::Color(1, 0, 0, 1));
    // The three end up in different states when the layer is saved: b is live, a still waits to be
    // added, and gone is live but marked for removal.
    Core::Ref<GameObject> b(new GameObject()), a(new GameObject()), gone(new GameObject());
    b->SetName("b");
    a->SetName("a");
    gone->SetName("Z");
    layer->AddGameObject(b);
    layer->AddGameObject(gone);
    layer->Update(0.0f);
    layer->AddGameObject(a);
    layer->RemoveGameObject(gone);

    Core::MemoryFile out;
    out.WriteObject(layer);
    const auto& bytes = out.GetBuffer();
    Core::MemoryFile in(bytes.GetData(), bytes.GetSize());
    Core::Ref<Layer> read(in.ReadObjectAs<Layer>());
    ASSERT_TRUE(read);
    EXPECT_FALSE(in.Failed());

    EXPECT_EQ(read->GetName(), "layer1");
    EXPECT_FLOAT_EQ(read->GetZOrder(), 724.264f);
    EXPECT_FLOAT_EQ(read->GetScaleY(), 0.5f);
    EXPECT_EQ(read->GetGridWidth(), 3760);
    EXPECT_FLOAT_EQ(read->GetGridOrigin().y, 6.0f);
    EXPECT_FLOAT_EQ(read->GetCollisionDataColor().r, 1.0f);
    // The object that was still waiting when saved is counted right after reading, without an
    // update; the one marked for removal is not in the record.
    EXPECT_EQ(read->GetGameObjectsCount(), 2u);
    EXPECT_EQ(read->GetSceneGroup()->GetChildCount(), 2);
    Core::Vector<GameObject*> found;
    read->GetGameObjects("a", found);
    EXPECT_EQ(found.size(), 1u);
    // The vector still holds the hit for "a", so an empty result also shows that the lookup clears
    // its output first.
    read->GetGameObjects("Z", found);
    EXPECT_TRUE(found.empty());

    // Saved again it gives the same bytes: names in byte order ("Z" before
    // "a" before "b"), the empty list of "Z" included.
    Core::MemoryFile again;
    again.WriteObject(read);
    // Checked before the comparison, which would otherwise read past the end of the shorter
    // buffer.
    ASSERT_EQ(again.GetBuffer().GetSize(), bytes.GetSize());
    EXPECT_EQ(0, std::memcmp(again.GetBuffer().GetData(), bytes.GetData(), bytes.GetSize()));
    const std::string text(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    // A string is saved as a four-byte length, low byte first, followed by its characters. The
    // explicit size 5 keeps the zero bytes, and the literal for "a" is split because \x00a would
    // be read as one hex escape.
    EXPECT_LT(text.find(std::string("\x01\x00\x00\x00Z", 5)),
              text.find(std::string("\x01\x00\x00\x00" "a", 5)));

    // The pending objects come back pending: the next update settles them.
    read->Update(0.0f);
    // Settling objects that the reading already filed must not count them twice.
    EXPECT_EQ(read->GetGameObjectsCount(), 2u);
}

TEST_F(LayerTest, EveryCutOfARecordIsRefusedWithoutAFault) {
    Core::Ref<GameObject> a(new GameObject());
    a->SetName("a");
    layer->AddGameObject(a);
    layer->Update(0.0f);
    Core::MemoryFile out;
    out.WriteObject(layer);
    const auto& bytes = out.GetBuffer();
    // Tries each shorter length, from the empty buffer up to one byte less than the whole record.
    for (std::uint32_t cut = 0; cut < bytes.GetSize(); ++cut) {
        Core::MemoryFile in(bytes.GetData(), cut);
        Core::Ref<Layer> read(in.ReadObjectAs<Layer>());
        EXPECT_TRUE(in.Failed()) << cut;
    }
}

// The layer's placement turns every object of it: a record that places it
// by a number that is not finite is refused, as is one whose object is so
// placed.
TEST_F(LayerTest, ARecordPlacedByANumberThatIsNotFiniteIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Receives both the layer and its object and spoils one value on one of them.
        std::function<void(Layer&, GameObject&)> place;
    };
    const Case cases[] = {
        {"the layer's z order", [nan](Layer& l, GameObject&) { l.SetZOrder(nan); }},
        {"the layer's scale",
         [](Layer& l, GameObject&) { l.SetScale(std::numeric_limits<float>::infinity(), 1.0f); }},
        {"the layer's rotation", [nan](Layer& l, GameObject&) { l.SetRotation(nan); }},
        {"an object's position", [nan](Layer&, GameObject& o) { o.SetPosition(0.0f, nan); }},
        {"an object's scale", [nan](Layer&, GameObject& o) { o.SetScale(nan, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core::Ref<Layer> saved(new Layer(0.0f));
        Core::Ref<GameObject> object(new GameObject());
        saved->AddGameObject(object);
        saved->Update(0.0f);
        // Applied after the update, so the object is live when the layer is written. The setters
        // take the value as it is; the refusal is expected from the reading.
        c.place(*saved, *object);
        Core::MemoryFile out;
        out.WriteObject(saved);
        Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
        Core::Ref<Layer> read(in.ReadObjectAs<Layer>());
        EXPECT_TRUE(in.Failed());
    }
}

TEST(FrameworkRegistry, EveryRegisteredNameOfThisPartCreatesItsObject) {
    for (const char* name : {"Orvane::Layer", "Orvane::Line", "Orvane::Circle", "Orvane::Level",
                             "Orvane::Camera", "Orvane::Viewport"}) {
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        // A name registered for the wrong class would still create an object, but that object
        // would report a different class name.
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

} // namespace
