/*
 * Checks the reference count kept inside Core::Object and the Ref that drives it. Ref raises the
 * count when it takes an object and lowers it when it lets go, and the object is destroyed when
 * the count returns to zero. Tracked makes that moment visible through a counter owned by the
 * test, which must outlive the object. The last tests cover cloning and saving a plain object.
 */
#include "core/Core_Object.h"
#include "core/Core_File.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions so the tests can see exactly when counting destroys.
struct Tracked : Core::Object {
    explicit Tracked(int* destroyed) : destroyed(destroyed) {}
    ~Tracked() override { ++*destroyed; }
    int* destroyed;
};

TEST(CoreObject, CopyStartsWithCountZero) {
    Core::Object original;
    original.AddReference();
    original.AddReference();
    original.AddReference();
    Core::Object copy(original);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    Core::Object assigned;
    assigned = original;
    // The count tells how many holders this one object has, so it is not copied with the rest.
    EXPECT_EQ(assigned.GetReferenceCount(), 0);
    EXPECT_EQ(original.GetReferenceCount(), 3);
}

TEST(CoreObject, LastReleaseDestroys) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    {
        Core::Ref<Tracked> first(object);
        EXPECT_EQ(object->GetReferenceCount(), 1);
        {
            Core::Ref<Tracked> second = first;
            EXPECT_EQ(object->GetReferenceCount(), 2);
        }
        EXPECT_EQ(object->GetReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(CoreObject, NullAndSelfAssignmentKeepCounts) {
    Core::Ref<Core::Object> empty;
    empty.Reset();
    EXPECT_FALSE(empty);

    int destroyed = 0;
    Core::Ref<Tracked> ref(new Tracked(&destroyed));
    // A second Ref can be made from the plain pointer because the count lives in the object, not
    // in the Ref.
    Core::Ref<Tracked> same(ref.Get());
    ref = ref;
    ref = same;
    EXPECT_EQ(ref->GetReferenceCount(), 2);
    EXPECT_EQ(destroyed, 0);
}

TEST(CoreObject, AssignmentCountsTheNewObjectBeforeReleasingTheOld) {
    // The inner object is kept alive only by the outer one; assigning the
    // outer's reference to the inner must not destroy the inner.
    struct Holder : Core::Object {
        Core::Ref<Core::Object> inner;
    };
    Core::Ref<Core::Object> ref(new Holder());
    int destroyed = 0;
    auto* inner = new Tracked(&destroyed);
    static_cast<Holder*>(ref.Get())->inner = inner;
    // The source of this assignment lies inside the object being released. Inner goes from 1 to 2
    // as ref takes it, then the outer object is destroyed and its member lets go, leaving 1.
    // Releasing first would destroy inner before it was counted.
    ref = static_cast<Holder*>(ref.Get())->inner;
    EXPECT_EQ(ref.Get(), inner);
    EXPECT_EQ(inner->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    ref.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(CoreObject, MoveTransfersWithoutCounting) {
    int destroyed = 0;
    Core::Ref<Tracked> source(new Tracked(&destroyed));
    Core::Ref<Tracked> target(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(target->GetReferenceCount(), 1);
    Core::Ref<Tracked> other(new Tracked(&destroyed));
    other = std::move(target);
    // The one destruction is the object other held before. The moved one keeps its count of 1.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(other->GetReferenceCount(), 1);
}

TEST(CoreObject, CloneOfPlainObjectIsAFreshObject) {
    Core::Object object;
    object.AddReference();
    Core::Ref<Core::Object> clone(object.Clone());
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.Get(), &object);
    // The original's count of 1 is not carried over: the clone starts at 0 and the Ref adds one.
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_STREQ(clone->GetClassName(), "Object");
    EXPECT_EQ(clone->GetSize(), sizeof(Core::Object));
}

TEST(CoreObject, PlainObjectSavesAndLoadsNothing) {
    Core::Object object;
    Core::MemoryFile file;
    object.Save(file);
    EXPECT_EQ(file.GetBuffer().GetSize(), 0u);
    file << std::uint32_t(7);
    object.Load(file);
    // Load must leave the four bytes written above unread.
    EXPECT_EQ(file.GetBuffer().readPosition, 0u);
}

} // namespace
