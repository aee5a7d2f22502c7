// The copies the "Clone" rows hand to scripts: counted while the script
// keeps them, freed once it drops them, never freed twice.

#include "ScriptTestSupport.h"

#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ScriptCloneTest {

using ScriptTest::Number;
using ScriptTest::RunLua;
using ScriptTest::True;

// A game object whose copies count how many of its kind are alive. Its
// table is the game object's rows plus the "Clone" row the sprite, tile-map,
// camera, sound and particle-system tables share.
class Tracked : public Orvane::GameObject {
public:
    Tracked() { ++alive; }
    // Written out because a compiler-made copy constructor would skip the increment while the
    // destructor still decrements, so each clone would leave the count one too low.
    Tracked(const Tracked& source) : Orvane::GameObject(source) { ++alive; }
    ~Tracked() override { --alive; }
    Tracked* Clone() override { return new Tracked(*this); }
    // Pushes under the name that Table() registers, so scripts see the added "Clone" row as well
    // as the game object's own.
    int PushToScript(lua_State* state) override {
        return Core::Object::PushToScript(state, "TrackedObject");
    }

    // Both statics are built on the first call and live until the program ends. The table stores
    // rows.data(), a bare pointer into the vector, so the vector must outlive the table and must
    // not grow afterwards.
    static const BindingTable& Table() {
        static const std::vector<ScriptMethod> rows = [] {
            std::vector<ScriptMethod> list;
            // Stops at the row with a null name without copying it. If that row came along,
            // "Clone" would sit behind the end mark and a walk like this one would never reach it.
            for (const ScriptMethod* row = Orvane::GameObject::scriptBindings.methods;
                 row->name != nullptr; ++row)
                list.push_back(*row);
            list.push_back(Lua::Method<&Orvane::CloneForScript>("Clone"));
            list.push_back(Lua::EndOfMethods);
            return list;
        }();
        static const BindingTable table{.scriptName = "TrackedObject",
                                        .methods = rows.data(),
                                        .base = &Orvane::GameObject::scriptBindings};
        return table;
    }

    static inline int alive = 0;
};

// Counts emitters the same way, but hooks in through MakeCopy() instead of Clone(), so the
// inherited cloning path is what gets tested.
class TrackedEmitter : public Orvane::PointEmitter {
public:
    TrackedEmitter() { ++alive; }
    TrackedEmitter(const TrackedEmitter& source) : Orvane::PointEmitter(source) { ++alive; }
    ~TrackedEmitter() override { --alive; }

    static inline int alive = 0;

protected:
    Orvane::ParticleEmitter* MakeCopy() const override { return new TrackedEmitter(*this); }
};

class ScriptCloneTest : public ScriptTest::ScriptEngineTest {
protected:
    ScriptCloneTest() {
        // The counters are static and outlast a single test, so they are zeroed before source is
        // built. Each test then starts with Tracked::alive at 1.
        Tracked::alive = 0;
        TrackedEmitter::alive = 0;
        // Has to come before the first push, which refers to this table by name.
        Lua::InstallBindingTable(Main(), Tracked::Table());
        source = new Tracked();
        source->PushToScript(Main());
        lua_setglobal(Main(), "source");
    }

    // Collects everything the scripts dropped and releases it, as the
    // game's update does.
    void Collect() {
        EXPECT_EQ(RunLua(Main(), "collectgarbage('collect')"), "");
        ScriptUserdata::ReleaseCollected();
    }

    // Holds the only count on the original. The "source" global is a borrowed push and adds none.
    Core::Ref<Tracked> source;
};

TEST_F(ScriptCloneTest, ACloneTheScriptDropsIsFreedOnceCollected) {
    // The block ends the local's scope, leaving the copy unreachable but not yet collected, hence
    // 2 alive: the source and its clone.
    EXPECT_EQ(RunLua(Main(), "do local copy = source:Clone() end"), "");
    EXPECT_EQ(Tracked::alive, 2);
    Collect();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(source->GetReferenceCount(), 1);
}

TEST_F(ScriptCloneTest, AKeptCloneHoldsOneCountAndWorksAsAnObject) {
    EXPECT_EQ(RunLua(Main(), "kept = source:Clone(); kept:SetPositionX(7)"), "");
    // The global still refers to the clone, so this collection must leave it alone.
    Collect();
    lua_getglobal(Main(), "kept");
    EXPECT_TRUE(ScriptUserdata::IsCounted(Main(), -1));
    EXPECT_FALSE(ScriptUserdata::IsOwned(Main(), -1));
    // The raw pointer stays usable after the pop because the global "kept" still holds the
    // object's single count.
    auto* copy = ScriptUserdata::To<Orvane::GameObject>(Main(), -1);
    lua_pop(Main(), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(Number(Main(), "kept:GetPositionX()"), 7.0);
    // A borrowed push of the same object owns nothing.
    source->PushToScript(Main());
    EXPECT_FALSE(ScriptUserdata::IsCounted(Main(), -1));
    lua_pop(Main(), 1);

    EXPECT_EQ(RunLua(Main(), "kept = nil"), "");
    Collect();
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(ScriptCloneTest, TwoDroppedClonesAreBothFreedByOneCollection) {
    EXPECT_EQ(RunLua(Main(), "local a = source:Clone(); local b = source:Clone(); a, b = nil, nil"),
              "");
    EXPECT_EQ(Tracked::alive, 3);
    // Calls the collector directly instead of Collect(), so the state between collection and
    // release can be checked: two entries queued, three objects still alive.
    EXPECT_EQ(RunLua(Main(), "collectgarbage('collect')"), "");
    // Nothing is freed inside the collection itself.
    EXPECT_EQ(ScriptUserdata::CollectedCount(), 2u);
    EXPECT_EQ(Tracked::alive, 3);
    ScriptUserdata::ReleaseCollected();
    EXPECT_EQ(ScriptUserdata::CollectedCount(), 0u);
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(ScriptCloneTest, ACloneAddedToALayerLivesOnThere) {
    Core::Ref<Orvane::Layer> layer(new Orvane::Layer(0.0f));
    layer->PushToScript(Main());
    lua_setglobal(Main(), "layer");
    EXPECT_EQ(RunLua(Main(), "do local copy = source:Clone(); layer:AddGameObject(copy) end"), "");
    // Drops the script's count first, so from here the clone survives only through the layer.
    Collect();
    layer->Update(0.0f);
    Core::Vector<Orvane::GameObject*> objects;
    layer->GetGameObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(objects[0]->GetLayer(), layer.Get());
    // The script's "layer" is a borrowed push, so this Ref is the last count. The layer goes and
    // takes the clone with it, from 2 alive to 1.
    layer.Reset();
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(ScriptCloneTest, ACloneDestroyedWhileTheScriptHoldsItIsFreedOnce) {
    Core::Ref<Orvane::Layer> layer(new Orvane::Layer(0.0f));
    layer->PushToScript(Main());
    lua_setglobal(Main(), "layer");
    EXPECT_EQ(RunLua(Main(), "copy = source:Clone(); layer:AddGameObject(copy)"), "");
    layer->Update(0.0f);
    EXPECT_EQ(RunLua(Main(), "copy:Destroy()"), "");
    layer->Update(0.0f);
    EXPECT_TRUE(True(Main(), "copy:IsDestroyed()"));
    // The layer has let go of the destroyed clone by now or soon will, but the script's count
    // keeps it alive and its methods callable.
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(RunLua(Main(), "copy = nil"), "");
    Collect();
    // The layer keeps what it took out until its next update.
    layer->Update(0.0f);
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(ScriptCloneTest, AnEmitterCloneIsCountedLikeAGameObjectCopy) {
    Core::Ref<TrackedEmitter> emitter(new TrackedEmitter());
    emitter->PushToScript(Main());
    lua_setglobal(Main(), "emitter");
    // Makes one clone that is dropped and one that is kept. With the original that is 3 alive,
    // then 2 after the first collection and 1 once "kept" is cleared and collected.
    EXPECT_EQ(RunLua(Main(), "do local copy = emitter:Clone() end; kept = emitter:Clone()"), "");
    EXPECT_EQ(TrackedEmitter::alive, 3);
    Collect();
    EXPECT_EQ(TrackedEmitter::alive, 2);
    EXPECT_EQ(RunLua(Main(), "kept = nil"), "");
    Collect();
    EXPECT_EQ(TrackedEmitter::alive, 1);
}

} // namespace ScriptCloneTest
