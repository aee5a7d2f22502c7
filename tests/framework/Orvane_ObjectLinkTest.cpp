// Object links: a link to a game object reads it while it lives, and null
// from the moment it is destroyed, through its removal from the layer and
// after the layer has freed it.

#include "GameTestSupport.h"

#include "framework/Orvane_Layer.h"
#include "framework/Orvane_ObjectLink.h"

#include <gtest/gtest.h>

namespace {

using GameTest::GameFixture;
using Orvane::GameObject;
using Orvane::Layer;
using Orvane::ObjectLink;

// Says when it is freed.
class Watched : public GameObject {
public:
    explicit Watched(bool& freed) : freed(freed) {}
    ~Watched() override { freed = true; }

private:
    bool& freed;
};

class ObjectLinkTest : public GameFixture {
protected:
    Core::Ref<Layer> layer{new Layer(0.0f)};
};

TEST_F(ObjectLinkTest, ALinkReadsItsObjectWhileItLivesAndCopiesReadTheSame) {
    Core::Ref<GameObject> object(new GameObject());
    ObjectLink<GameObject> link(object.Get());
    EXPECT_EQ(link.Get(), object.Get());
    EXPECT_TRUE(link);
    const ObjectLink<GameObject> copy = link;
    EXPECT_EQ(copy.Get(), object.Get());
    EXPECT_EQ(object->GetReferenceCount(), 1) << "a link does not count its object";

    ObjectLink<GameObject> none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none);
    none = object.Get();
    EXPECT_EQ(none, object.Get());
    none.Reset();
    EXPECT_EQ(none, nullptr);
}

TEST_F(ObjectLinkTest, AnObjectWhoseLifeRunsOutReadsAsMissingUntilAndAfterItIsFreed) {
    bool freed = false;
    ObjectLink<GameObject> link;
    {
        Core::Ref<GameObject> object(new Watched(freed));
        object->SetLifeTime(0.05f);
        ASSERT_TRUE(layer->AddGameObject(object.Get()));
        link = object.Get();
    }
    layer->Update(1.0f / 60.0f); // entered
    ASSERT_NE(link.Get(), nullptr);
    for (int update = 0; update < 3; ++update)
        layer->Update(1.0f / 60.0f);
    // Its life ran out in this update: removal asked for, not done yet.
    EXPECT_EQ(link.Get(), nullptr);
    EXPECT_FALSE(freed);
    layer->Update(1.0f / 60.0f); // taken out of the world, kept one more update
    EXPECT_EQ(link.Get(), nullptr);
    layer->Update(1.0f / 60.0f);
    ASSERT_TRUE(freed);
    EXPECT_EQ(link.Get(), nullptr);
    EXPECT_EQ(link, nullptr);
}

TEST_F(ObjectLinkTest, ACopyOfALinkedObjectHasALifeOfItsOwn) {
    Core::Ref<GameObject> object(new GameObject());
    const ObjectLink<GameObject> link(object.Get());
    Core::Ref<GameObject> copy(object->Clone());
    const ObjectLink<GameObject> toCopy(copy.Get());
    copy->Destroy();
    EXPECT_EQ(toCopy.Get(), nullptr);
    EXPECT_EQ(link.Get(), object.Get());
    copy.Reset();
    EXPECT_EQ(toCopy.Get(), nullptr);
    EXPECT_EQ(link.Get(), object.Get());
}

} // namespace
