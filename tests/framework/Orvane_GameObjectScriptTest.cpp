// The game object's script table, its hooks and the script side of saving,
// cloning and network records.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"

#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_GameObject.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvane::GameObject;
using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::RunLua;
using ScriptTest::True;

// A subclass pushing itself under a name of its own.
class Special : public GameObject {
public:
    // Goes straight to Core::Object's version with a name of its own, so a value pushed through
    // this virtual carries "Special". The mount test uses that difference.
    int PushToScript(lua_State* state) override {
        return Core::Object::PushToScript(state, "Special");
    }
};

class GameObjectScriptTest : public ScriptTest::ScriptEngineTest {
protected:
    // nextObjectId is a static that outlives a test, so it returns to 0 before the body makes its
    // first object. Ids then don't depend on tests run earlier in the process.
    GameObjectScriptTest() { GameObject::nextObjectId = 0; }

    // Makes object the script global name.
    void Expose(GameObject& object, const char* name) {
        // The push leaves one value on the stack and lua_setglobal pops it. The global adds no
        // counted reference: the managed object test finds a count of 1 on an object that is still
        // exposed. The caller must keep the object alive while Lua may use the name.
        object.PushToScript(Main());
        lua_setglobal(Main(), name);
    }

    GameTest::ScriptFiles scripts;
};

// Positions count as much as names here: a row that is added, dropped, renamed or moved fails the
// comparison.
TEST(GameObjectTable, HasItsRowsInTheirFixedOrder) {
    const std::vector<std::string> expected = {
        "ObjectFunction", "AddManagedObject", "Mount", "GetMount", "UnMount", "GetMountsCount",
        "IsMounted", "GetMountSupport", "GetLayer", "SetName", "GetName", "GetID", "SetLifeTime",
        "GetLifeTime", "GetAge", "ResetAge", "SetVisible", "GetVisible", "Destroy", "IsDestroyed",
        "SetPosition", "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX",
        "GetPositionY", "SetOldPosition", "SetZOrder", "GetZOrder", "SetRotationAngle",
        "SetOldRotationAngle", "GetRotationAngle", "SetDirection", "SetDirectionX",
        "SetDirectionY", "GetDirection", "GetDirectionX", "GetDirectionY", "SetScale",
        "SetScaleX", "SetScaleY", "GetScale", "GetScaleX", "GetScaleY", "SetCenter",
        "SetCenterX", "SetCenterY", "GetCenter", "GetCenterX", "GetCenterY",
        "SetModulationColor", "SetModulationR", "SetModulationG", "SetModulationB",
        "GetModulationColor", "GetModulationR", "GetModulationG", "GetModulationB",
        "SetOpacity", "GetOpacity", "AddCollision", "RemoveCollision", "ObjectInCollision",
        "GetCollisionId", "GetCollisionObject", "GetTileMapCollisionObject",
        "AddPhysicalProperties", "RemovePhysicalProperties", "SetMassProperties",
        "GetMassProperties", "GetCenterOfMass", "SetVelocity", "GetVelocity",
        "SetAngularVelocity", "GetAngularVelocity", "SetSpeed", "GetSpeed",
        "SetVelocityDirection", "GetVelocityDirection", "AddForce", "RemoveForce",
        "RemoveAllForces", "GetPhysicsId", "GetNetworkKeyboard", "GetNetworkMouse",
        "GetNetworkOwner", "ChangeNetworkOwner", "GetNumberOfCollidedSprites",
        "GetNumberOfCollidedCircles", "GetNumberOfCollidedLineSegments",
        "GetNumberOfCollidedTileMaps", "GetCollidedSprite", "GetCollidedTileMap",
        "IsCollidedWithSprite", "IsCollidedWithSpriteLineSegment", "IsCollidedWithSpriteCircle",
        "IsCollidedWithLineSegment", "IsCollidedWithCircle", "IsCollidedWithTileMap",
        "IsMyLineSegmentCollided", "IsMyCircleCollided",
        "GetTileMapNewEntries_UsingBoundingRectangle",
        "GetTileMapStaticEntries_UsingBoundingRectangle", "GetTileMapNewEntries_UsingHotSpot",
        "GetTileMapStaticEntries_UsingHotSpot", "GetCollidedCircleData",
        "GetCollidedLineSegmentData", "GetCollidedTileMapData", "GetCollidedSpriteData",
        "SetScript", "RunScript"};
    // Guards the list above, not the table. A comma lost between two literals would join them
    // without a compile error and leave 110 entries.
    ASSERT_EQ(expected.size(), 111u);
    std::vector<std::string> names;
    // The table carries no length; a row with a null name ends it.
    for (const ScriptMethod* row = GameObject::scriptBindings.methods; row->name != nullptr; ++row)
        names.push_back(row->name);
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(GameObject::scriptBindings.scriptName, "GameObject");
}

TEST_F(GameObjectScriptTest, PlacementRowsTakeTablesOrNumbers) {
    Core::Ref<GameObject> object(new GameObject());
    Expose(*object, "object");
    // A lone number is neither a point table nor a pair. The row raises no Lua error and the
    // position stays at (0, 0).
    ASSERT_EQ(RunLua(Main(), "object:SetPosition(5)"), "");
    EXPECT_EQ(object->GetPosition(), Math::Point2D(0.0f, 0.0f));
    ASSERT_EQ(RunLua(Main(), "object:SetPosition(CreatePoint(3, 4))"), "");
    EXPECT_EQ(object->GetPosition(), Math::Point2D(3.0f, 4.0f));
    ASSERT_EQ(RunLua(Main(), "object:SetPosition(7, 8)"), "");
    EXPECT_EQ(object->GetPosition(), Math::Point2D(7.0f, 8.0f));
    EXPECT_EQ(Number(Main(), "object:GetPosition().Y"), 8.0);
    ASSERT_EQ(RunLua(Main(), "object:SetPositionX(1)"), "");
    EXPECT_EQ(object->GetPosition(), Math::Point2D(1.0f, 8.0f));
    // Just the angle of the vector is kept: (0, 3) gives 90 degrees, and the direction read back
    // is the unit vector (0, 1), so Y is 1 and not 3.
    ASSERT_EQ(RunLua(Main(), "object:SetDirection(CreateVector(0, 3))"), "");
    EXPECT_NEAR(object->GetRotationAngle(), 90.0f, 1e-4f);
    EXPECT_NEAR(Number(Main(), "object:GetDirection().Y"), 1.0, 1e-6);
    // One number isn't taken as a uniform scale; the call is ignored and the scale stays 1.
    ASSERT_EQ(RunLua(Main(), "object:SetScale(2)"), "");
    EXPECT_FLOAT_EQ(object->GetScaleX(), 1.0f);
    ASSERT_EQ(RunLua(Main(), "object:SetScale(2, 3)"), "");
    EXPECT_EQ(Number(Main(), "object:GetScale().Y"), 3.0);
    ASSERT_EQ(RunLua(Main(), "object:SetModulationColor(CreateColor(0.5, 0.25, 1, 1))"), "");
    EXPECT_EQ(Number(Main(), "object:GetModulationG()"), 0.25);
    ASSERT_EQ(RunLua(Main(), "object:SetName('hero') object:SetLifeTime(3)"), "");
    EXPECT_EQ(object->GetName(), "hero");
    EXPECT_TRUE(True(Main(), "object:GetName() == 'hero' and object:GetLifeTime() == 3"));
    // With no collision and no mass properties, both rows return no values at all rather than a
    // nil, a difference that a comparison in Lua would hide.
    EXPECT_EQ(ResultCount(Main(), "object:GetCollidedTileMap(0)"), 0);
    EXPECT_EQ(ResultCount(Main(), "object:GetCenterOfMass()"), 0);
}

TEST_F(GameObjectScriptTest, AMountComesBackAsAPlainGameObject) {
    Core::Ref<GameObject> carrier(new GameObject());
    Core::Ref<Special> rider(new Special());
    carrier->Mount(rider.Get());
    Expose(*carrier, "carrier");
    ASSERT_EQ(RunLua(Main(), "mounted = carrier:GetMount(0)"), "");
    lua_getglobal(Main(), "mounted");
    // Special's own push would have used another name. Finding GameObject's bindings shows that
    // GetMount bypasses the rider's virtual PushToScript, while the next check shows that the
    // pointer is still the rider.
    EXPECT_EQ(Lua::TableOf(Main(), -1), &GameObject::scriptBindings);
    EXPECT_EQ(ScriptUserdata::To<GameObject>(Main(), -1), rider.Get());
    lua_pop(Main(), 1);
    EXPECT_EQ(ResultCount(Main(), "carrier:GetMount(1)"), 0);
    EXPECT_EQ(Number(Main(), "carrier:GetMountsCount()"), 1.0);
    ASSERT_EQ(RunLua(Main(), "carrier:UnMount(mounted)"), "");
    EXPECT_FALSE(rider->IsMounted());
}

TEST_F(GameObjectScriptTest, HooksRunOnlyWithTheScriptEnabled) {
    // Each function adds its own letter, so the final string records which hooks ran, how often
    // and in what order. Update adds its dt too, which shows that the frame time reaches the
    // script.
    const std::string name = scripts.Write("hooks", R"(
        calls = ""
        function Constructor() calls = calls .. "C" end
        function OnStart() calls = calls .. "S" end
        function Update(dt) calls = calls .. "U" .. dt end
        function Destroy() calls = calls .. "D" end
    )");
    Core::Ref<GameObject> object(new GameObject());
    object->SetScript(name.c_str());
    ASSERT_TRUE(object->RunScript(false));
    EXPECT_TRUE(object->IsScriptAttached());
    // The script is attached but not yet enabled, so these two calls must leave no trace;
    // otherwise the string would hold an extra S and U0.5.
    object->OnStart();
    object->FrameUpdate(0.5f);
    object->SetScriptEnabled(true);
    object->OnStart();
    object->FrameUpdate(0.5f);
    object->Destroy();
    // The script's globals are read through its own thread, not Main(). The text from lua_tostring
    // belongs to the stack value, so the pop comes after the comparison.
    lua_State* thread = object->GetScript()->GetThread();
    lua_getglobal(thread, "calls");
    EXPECT_STREQ(lua_tostring(thread, -1), "CSU0.5D");
    lua_pop(thread, 1);
}

TEST_F(GameObjectScriptTest, ANetworkScriptNameMustBeAPlainFileName) {
    const std::string name = scripts.Write("net", "function Constructor() end");
    Core::Ref<GameObject> sender(new GameObject());
    sender->SetScriptEnabled(true);
    // The first name climbs out of its directory, the second is the file just written. The replica
    // stores both names but may load only the second.
    for (const std::string& scriptName : {std::string("..\\..\\evil.lua"), name}) {
        sender->SetScript(scriptName.c_str());
        // A sender whose script is attached: the flag travels with the name.
        Core::MemoryFile file;
        sender->NetworkSave(file);
        auto& bytes = file.GetBuffer().bytes;
        // The sender hasn't run its script, so the attached flag, the last byte of the record, is
        // set by hand. A field added behind it would make this write hit the wrong byte.
        bytes[bytes.size() - 1] = 1;
        Core::Ref<GameObject> replica(new GameObject());
        replica->NetworkLoad(file);
        EXPECT_EQ(std::string(replica->GetScriptName()), scriptName);
        // GetScript is tested before IsLoaded because a refused name may leave the replica without
        // a script object.
        EXPECT_EQ(replica->IsScriptAttached() && replica->GetScript() != nullptr &&
                      replica->GetScript()->IsLoaded(),
                  scriptName == name)
            << scriptName;
    }
}

TEST_F(GameObjectScriptTest, ASavedCloneWithAnUnloadedScriptLoadsInStep) {
    const std::string name = scripts.Write("clone", "function Constructor() end");
    Core::Ref<GameObject> source(new GameObject());
    source->SetScript(name.c_str());
    source->SetScriptEnabled(true);
    ASSERT_TRUE(source->RunScript(false));
    // Clone doesn't load the script: the copy gets an unloaded script object, a pending mark and a
    // link to the source's script, from which LoadClonedScript works later.
    Core::Ref<GameObject> clone(source->Clone());
    EXPECT_TRUE(clone->IsCloneScriptPending());
    ASSERT_NE(clone->GetScript(), nullptr);
    EXPECT_FALSE(clone->GetScript()->IsLoaded());
    EXPECT_EQ(clone->GetScriptSource(), source->GetScript());

    Core::MemoryFile file;
    // Saving in this in-between state must write exactly what Load reads. The marker behind the
    // record shows it: a byte too many or too few would spoil 0xABCD.
    clone->Save(file);
    file << std::uint32_t(0xABCD);
    Core::Ref<GameObject> loaded(new GameObject());
    loaded->Load(file);
    std::uint32_t trailer = 0;
    file >> trailer;
    EXPECT_EQ(trailer, 0xABCDu);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded->GetScript(), nullptr);

    // The clone's script loads from its source's chunk later, even when the
    // source left the world meanwhile.
    source->RemoveFromWorld();
    // Ends the pending state that Clone left; IsLoaded was false until this call.
    EXPECT_TRUE(clone->LoadClonedScript());
    EXPECT_TRUE(clone->GetScript()->IsLoaded());
}

TEST_F(GameObjectScriptTest, TheSharedCloneRowLoadsTheCopysScriptWithoutItsConstructor) {
    // The chunk sets constructed to false and Constructor would set it to true, so the flag tells
    // a run of the chunk from a run of the constructor.
    const std::string name = scripts.Write("cloned", R"(
        constructed = false
        loadedAs = self
        function Constructor() constructed = true end
    )");
    Core::Ref<GameObject> source(new GameObject());
    source->SetScript(name.c_str());
    source->SetScriptEnabled(true);
    ASSERT_TRUE(source->RunScript(true));
    ASSERT_EQ(Orvane::CloneForScript(*source, Main()), 1);
    // The Ref takes hold of the copy while its value is still on the stack, before the pop.
    Core::Ref<GameObject> copy(ScriptUserdata::To<GameObject>(Main(), -1));
    lua_pop(Main(), 1);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), source.Get());
    ASSERT_NE(copy->GetScript(), nullptr);
    EXPECT_TRUE(copy->GetScript()->IsLoaded());
    lua_State* thread = copy->GetScript()->GetThread();
    lua_getglobal(thread, "constructed");
    // A missing global would read as false too; the IsLoaded check above rules that out.
    EXPECT_FALSE(lua_toboolean(thread, -1));
    // self must be the copy, or its script would act on the source.
    lua_getglobal(thread, "self");
    EXPECT_EQ(ScriptUserdata::To<GameObject>(thread, -1), copy.Get());
    lua_pop(thread, 2);
}

TEST_F(GameObjectScriptTest, ALoadedScriptedObjectRunsItsScriptAgain) {
    const std::string name = scripts.Write("saved", R"(
        count = 0
        function Constructor() count = count + 1 end
        function Load() loadedHook = true end
    )");
    Core::Ref<GameObject> object(new GameObject());
    object->SetScript(name.c_str());
    object->SetScriptEnabled(true);
    ASSERT_TRUE(object->RunScript(false));
    Core::MemoryFile file;
    object->Save(file);
    Core::Ref<GameObject> loaded(new GameObject());
    loaded->Load(file);
    EXPECT_FALSE(file.Failed());
    ASSERT_NE(loaded->GetScript(), nullptr);
    lua_State* thread = loaded->GetScript()->GetThread();
    // A fresh run sets count to 0 and one Constructor call makes it 1; a second call would give 2.
    // It is pushed first, so it sits at -2 and loadedHook at -1.
    lua_getglobal(thread, "count");
    lua_getglobal(thread, "loadedHook");
    EXPECT_EQ(lua_tonumber(thread, -2), 1.0);
    EXPECT_TRUE(lua_toboolean(thread, -1));
    lua_pop(thread, 2);
}

TEST_F(GameObjectScriptTest, ManagedObjectsLeaveWithTheirOwnerOnce) {
    Core::Ref<GameObject> owner(new GameObject());
    Core::Ref<GameObject> shared(new GameObject());
    // Held by no Ref: once added, the owner's list keeps it alive, and it dies when the owner lets
    // go. Neither this pointer nor the global may be used after RemoveFromWorld.
    GameObject* unowned = new GameObject();
    Expose(*owner, "owner");
    Expose(*shared, "shared");
    Expose(*unowned, "unowned");
    // The number 5 is no object, so the third call adds nothing and raises no error.
    ASSERT_EQ(RunLua(Main(), "owner:AddManagedObject(shared, 'a') owner:AddManagedObject(unowned, 'b')"
                             " owner:AddManagedObject(5, 'c')"),
              "");
    ASSERT_EQ(owner->GetManagedObjects().size(), 2u);
    EXPECT_EQ(owner->GetManagedObjectNames()[1], "b");
    owner->RemoveFromWorld();
    EXPECT_TRUE(owner->GetManagedObjects().empty());
    // The shared object lives on; the unowned one was destroyed (the leak
    // checker would report it otherwise).
    EXPECT_EQ(shared->GetReferenceCount(), 1);
}

TEST_F(GameObjectScriptTest, PhysicsRowsReachTheGamesPhysicsEngine) {
    OrvaneTest::KeepDisplayAdapter();
    Core::Ref<GameTest::TestGame> game(new GameTest::TestGame());
    Core::Ref<GameObject> object(new GameObject());
    Expose(*object, "object");
    ScriptUserdata::PushOwned(Main(), Physics2D::MassProperties(2.0f, 3.0f, Math::Point2D()));
    lua_setglobal(Main(), "mass");
    Core::Ref<Physics2D::Force> force(new Physics2D::ConstantForce());
    force->PushToScript(Main());
    lua_setglobal(Main(), "force");

    EXPECT_EQ(ResultCount(Main(), "object:GetMassProperties()"), 0);
    // An argument of the wrong type gives no result, while repeating a valid add gives false, so a
    // script can tell the two apart.
    EXPECT_EQ(ResultCount(Main(), "object:AddPhysicalProperties(object, 0)"), 0);
    EXPECT_TRUE(True(Main(), "object:AddPhysicalProperties(mass, 0)"));
    EXPECT_TRUE(True(Main(), "object:AddPhysicalProperties(mass, 0) == false"));
    EXPECT_EQ(Number(Main(), "object:GetPhysicsId()"), 1.0);
    EXPECT_EQ(Number(Main(), "object:GetMassProperties():GetMass()"), 2.0);
    EXPECT_TRUE(True(Main(), "object:SetVelocity(CreateVector(3, 4))"));
    EXPECT_NEAR(Number(Main(), "object:GetSpeed()"), 5.0, 1e-4);
    EXPECT_NEAR(Number(Main(), "object:GetVelocity().Y"), 4.0, 1e-4);
    EXPECT_TRUE(True(Main(), "object:AddForce(force)"));
    EXPECT_TRUE(True(Main(), "object:RemoveForce(0.7)"));
    EXPECT_TRUE(True(Main(), "object:RemovePhysicalProperties()"));
    EXPECT_EQ(ResultCount(Main(), "object:GetVelocity()"), 0);
    // The object is released while the game still exists; the force, a local, outlives both.
    object.Reset();
    game.Reset();
}

} // namespace
