// The whole layer pass on a seeded crowd, frame after frame: every record,
// partner list and pose it leaves, folded into one hash per scene and
// compared with the hash the pass gave before it was reorganised for speed.
// A change in any record's value, any fraction, any partner or the order of
// a partner list changes the hash. If the pass is meant to give different
// results, the expected values below are what must be reviewed and renewed.

#include "collision/Collision_BRECT_C.h"
#include "collision/Collision_COLLISION_C.h"
#include "collision/Collision_DGEO_C.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

#include "CollisionTestSupport.h"

#include "core/Core_Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CollisionPassRecordTest {

using namespace Collision2D;
using CollisionTest::ActorPointer;

// FNV-1a over bytes.
class Hash {
public:
    // Each byte is xored in before the multiply, so the result depends on the order of the bytes
    // as well as their values. The product wraps modulo 2^64, which is defined for unsigned
    // arithmetic.
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    // Folds the value as it lies in memory, so 0.0f and -0.0f count as different. A type passed
    // here must hold no padding and no pointers, or the hash would vary from run to run.
    template <typename T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
    std::uint64_t value = 14695981039346656037ull;
};

struct SceneCase {
    // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::uint32_t seed;
    int objects;
    std::uint64_t expectedHash;
};

// The test's own account of one object's motion. Step pushes it into the engine and never reads a
// position back, so contacts do not change the paths.
struct Mover {
    CollisionObjectId id = 0;
    Math::Point2D position;
    Math::Vector2D velocity;
    float orientation = 0.0f;
    float turn = 0.0f;
    int idleEvery = 0; // holds still every idleEvery-th frame (0: never)
};

// Takes one number from the shared generator. Adding, removing or reordering calls in Build shifts
// all values drawn later, and with them the hash.
float Uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(Core::Random()) / static_cast<float>(Core::RandomMax);
}

class PassRecords : public ::testing::TestWithParam<SceneCase> {
protected:
    static constexpr float WorldSize = 1600.0f;
    static constexpr int Frames = 60;

    PassRecords()
        : boxActor(CollisionTest::MakeBoxActor(16, 16)), wideActor(CollisionTest::MakeBoxActor(30, 12)),
          spriteActor(CollisionTest::MakeTestActor()) {
        engine.Clear();
        engine.AddLayer();
    }
    // Runs before the members are destroyed, so the engine is cleared while the actors and owner
    // slots that its objects point to still exist.
    ~PassRecords() override { engine.Clear(); }

    // Fills layer 0, made by the constructor, from the scene's seed. Run calls it once, before the
    // first Step.
    void Build(const SceneCase& scene) {
        Core::SeedRandom(scene.seed);
        // 1600 units in cells of 100 give a grid of 16 by 16 cells.
        engine.SetLayerGrid(0, {0, 0}, static_cast<std::int32_t>(WorldSize),
                                static_cast<std::int32_t>(WorldSize), 100);
        // Sized in full before the loop, because each object keeps the address of its slot.
        // Growing the vector later would leave those pointers dangling.
        owners.assign(static_cast<std::size_t>(scene.objects), 0);
        for (int i = 0; i < scene.objects; ++i) {
            auto* object = new DynamicObject();
            // One draw picks both the actor and the type: kind 0 is the wide box with type 0,
            // which pairs by rectangles, while kinds 1 and 2 get type 1 and pair by shapes.
            const int kind = Core::Random() % 3;
            // Rectangles only, a box of segments, or segments and a circle.
            CollisionActor* actor = kind == 0 ? wideActor.get() : kind == 1 ? boxActor.get() : spriteActor.get();
            object->AddCollisionData(actor, 0, 0);
            object->SetCollisionType(kind == 0 ? 0 : 1);
            // Levels run from 0 to 2, and the loop below accepts each level with a chance of four
            // in five, so the crowd also holds pairs that the tables turn away.
            object->SetZCollision(static_cast<std::uint8_t>(Core::Random() % 3));
            for (std::uint8_t z = 0; z < 3; ++z)
                object->SetCanCollid(z, Core::Random() % 5 != 0);
            object->SetUpdateOnIdle(Core::Random() % 4 == 0);
            object->SetOwner(&owners[static_cast<std::size_t>(i)]);
            Mover mover;
            // Braces evaluate their elements from left to right, so x is drawn before y. Starts
            // may lie up to 50 units outside the grid, which brings objects beyond its border into
            // the scene.
            mover.position = {Uniform(-50.0f, WorldSize + 50.0f), Uniform(-50.0f, WorldSize + 50.0f)};
            mover.velocity = {Uniform(-12.0f, 12.0f), Uniform(-12.0f, 12.0f)};
            if (Core::Random() % 4 == 0)
                mover.turn = Uniform(-9.0f, 9.0f);
            // About one mover in three pauses, with a period from 2 to 6. A period of 3 holds it
            // still on frames 0, 3, 6 and so on.
            mover.idleEvery = Core::Random() % 3 == 0 ? 2 + Core::Random() % 5 : 0;
            mover.id = engine.AddObject(*object, 0, mover.position);
            object->CommitPose();
            movers.push_back(mover);
        }
        for (int i = 0; i < 24; ++i) {
            auto* circle = new StaticCollisionCircle();
            circle->SetCircle(new Math::Circle2D({Uniform(0.0f, WorldSize), Uniform(0.0f, WorldSize)},
                                                 Uniform(8.0f, 40.0f)));
            circle->SetZCollision(static_cast<std::uint8_t>(Core::Random() % 3));
            // The circle is already in world coordinates, so the object itself is placed at the
            // origin. The same goes for the segment below.
            engine.AddObject(*circle, 0, {0, 0});
            auto* segment = new StaticCollisionLineSegment();
            // Named because the other end is drawn relative to it, up to 200 units away on each
            // axis.
            const Math::Point2D a{Uniform(0.0f, WorldSize), Uniform(0.0f, WorldSize)};
            segment->SetLineSegment(
                new Math::LineSegment2D(a, {a.x + Uniform(-200.0f, 200.0f), a.y + Uniform(-200.0f, 200.0f)}));
            segment->SetZCollision(static_cast<std::uint8_t>(Core::Random() % 3));
            engine.AddObject(*segment, 0, {0, 0});
        }
    }

    // Moves the crowd by one frame and runs the pass once. An idle mover gets no pose at all this
    // frame, so its object stays where it was.
    void Step(int frame) {
        for (Mover& mover : movers) {
            if (mover.idleEvery != 0 && frame % mover.idleEvery == 0)
                continue;
            // The velocity flips after the move, so the next move leads back inside: from 1655 at
            // speed 10 a mover reaches 1665, flips, and returns to 1655 instead of flipping again.
            mover.position += mover.velocity;
            // Bounce off the world's edges (a little beyond them).
            if (mover.position.x < -60.0f || mover.position.x > WorldSize + 60.0f)
                mover.velocity.x = -mover.velocity.x;
            if (mover.position.y < -60.0f || mover.position.y > WorldSize + 60.0f)
                mover.velocity.y = -mover.velocity.y;
            mover.orientation += mover.turn;
            engine.SetObjectPosition(mover.id, mover.position);
            engine.SetObjectOrientation(mover.id, mover.orientation);
        }
        engine.Update(1.0f / 60.0f);
    }

    void FoldCommon(Hash& hash, const COLLISION_C& record) {
        hash.Add(record.id);
        hash.Add(record.contactPosition);
        hash.Add(record.contactOrientation);
        hash.Add(record.penetrationDistance);
    }
    // Folds all MaxPoints slots, not just the first numberOfIntersectedPoints. What the pass
    // leaves in the unused slots is therefore part of the expected result too.
    void FoldShape(Hash& hash, const ShapeContactRecord& record) {
        FoldCommon(hash, record);
        hash.Add(OwnerIndex(record.collidedOwner));
        hash.Add(record.numberOfIntersectedPoints);
        hash.Add(record.userId);
        for (int k = 0; k < ShapeContactRecord::MaxPoints; ++k) {
            hash.Add(record.contactPoint[k]);
            hash.Add(record.normal[k]);
            hash.Add(record.myCircleUserId[k]);
            hash.Add(record.myLineSegmentUserId[k]);
        }
    }
    template <typename Record>
    void FoldShapes(Hash& hash, const Core::Vector<Record>& records, std::int32_t count) {
        // The count goes in first and also bounds the loop: entries past it are not part of this
        // frame's result.
        hash.Add(count);
        for (std::int32_t k = 0; k < count; ++k)
            FoldShape(hash, records[static_cast<std::size_t>(k)]);
    }

    // Everything the pass leaves on one object: its poses along the motion,
    // its partner list in order, and every record with its nested records.
    void Fold(Hash& hash, const DynamicObject& object) {
        hash.Add(object.hasMoved);
        hash.Add(object.interpolationSteps);
        hash.Add(object.interpolatedPosition);
        hash.Add(object.oldBoundingRectangle);
        hash.Add(object.currentBoundingRectangle);
        hash.Add(object.interpolatedBoundingRectangle);
        hash.Add(object.collidedObjectsNumber);
        for (std::int32_t k = 0; k < object.collidedObjectsNumber; ++k)
            hash.Add(object.collidedObjects[static_cast<std::size_t>(k)]);
        const CollisionResults& results = object.collisionResults;
        hash.Add(results.currentBoundingRectanglesNumber);
        for (std::int32_t k = 0; k < results.currentBoundingRectanglesNumber; ++k) {
            const BRECT_C& record = results.boundingRectangles[static_cast<std::size_t>(k)];
            // Rectangle records are folded field by field instead of through FoldCommon, with
            // rectangleIntersection and without a penetration distance.
            hash.Add(record.id);
            hash.Add(record.rectangleIntersection);
            hash.Add(record.contactPosition);
            hash.Add(record.contactOrientation);
            hash.Add(OwnerIndex(record.collidedOwner));
        }
        hash.Add(results.currentDynamicGeometriesNumber);
        for (std::int32_t k = 0; k < results.currentDynamicGeometriesNumber; ++k) {
            const DGEO_C& record = results.dynamicGeometries[static_cast<std::size_t>(k)];
            FoldCommon(hash, record);
            hash.Add(OwnerIndex(record.collidedOwner));
            FoldShapes(hash, record.lineSegments, record.currentLineSegmentsNumber);
            FoldShapes(hash, record.circles, record.currentCirclesNumber);
        }
        FoldShapes(hash, results.circles, results.currentCirclesNumber);
        FoldShapes(hash, results.lineSegments, results.currentLineSegmentsNumber);
        // These totals grow over all objects and frames. They stay out of the hash and serve the
        // test's check that the scene had enough contacts.
        rectangleRecords += results.currentBoundingRectanglesNumber;
        geometryRecords += results.currentDynamicGeometriesNumber;
        staticRecords += results.currentCirclesNumber + results.currentLineSegmentsNumber;
        partners += object.collidedObjectsNumber;
    }

    // Turns an owner pointer into its slot number, since addresses differ between runs and would
    // spoil the hash. A null owner gives -1; any other must point into owners.
    std::int64_t OwnerIndex(const void* owner) const {
        if (owner == nullptr)
            return -1;
        return static_cast<const int*>(owner) - owners.data();
    }

    // One hash runs through all frames, so a difference in an early frame still shows at the end.
    // Objects are folded after each Step, in the order Build added them.
    std::uint64_t Run(const SceneCase& scene) {
        Build(scene);
        Hash hash;
        for (int frame = 0; frame < Frames; ++frame) {
            Step(frame);
            for (const Mover& mover : movers)
                Fold(hash, *engine.GetDynamicObject(mover.id));
        }
        return hash.value;
    }

    // Declared before the engine and so destroyed after it, because the engine's objects were
    // given plain pointers to these actors.
    ActorPointer boxActor, wideActor, spriteActor;
    CollisionEngine engine;
    std::vector<int> owners;
    std::vector<Mover> movers;
    std::int64_t rectangleRecords = 0, geometryRecords = 0, staticRecords = 0, partners = 0;
};

TEST_P(PassRecords, EveryRecordAndPartnerListIsAsThePassGaveBefore) {
    const SceneCase& scene = GetParam();
    const std::uint64_t hash = Run(scene);
    // The scene does exercise what the hash covers.
    EXPECT_GT(rectangleRecords, 100);
    EXPECT_GT(geometryRecords, 100);
    EXPECT_GT(partners, 1000);
    EXPECT_GT(staticRecords, 20);
    // On a mismatch the message prints the new hash in hexadecimal, ready to be copied into the
    // scene's entry if the change is intended.
    EXPECT_EQ(hash, scene.expectedHash) << std::hex << "0x" << hash;
}

// Both scenes fill the same 1600 by 1600 world, so the second is twice as dense as the first.
INSTANTIATE_TEST_SUITE_P(
    SeededCrowds, PassRecords,
    ::testing::Values(SceneCase{.name = "crowd", .seed = 5, .objects = 300, .expectedHash = 0x99203ca800f5ececull},
                      SceneCase{.name = "packed", .seed = 91, .objects = 600, .expectedHash = 0x5f919ca0638fa6f4ull}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

} // namespace CollisionPassRecordTest
