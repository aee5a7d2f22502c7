// The particle system's script table: its 146 rows in their order, the game
// object's rows working on a particle system, and the particle rows.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"

#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ParticleScriptTest {

using Orvane::ParticleSystem;
using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::RunLua;
using ScriptTest::True;

// Pins the table by name and by position: a renamed, missing, extra or swapped row fails. A row
// added to the binding table has to be added to this list at the same index, and the count below
// raised with it.
TEST(ParticleSystemTable, HasItsRowsInTheirFixedOrder) {
    const std::vector<std::string> expected = {"ObjectFunction",
                                               "Mount",
                                               "GetMount",
                                               "UnMount",
                                               "GetMountsCount",
                                               "IsMounted",
                                               "GetMountSupport",
                                               "GetLayer",
                                               "SetName",
                                               "GetName",
                                               "GetID",
                                               "SetLifeTime",
                                               "GetLifeTime",
                                               "GetAge",
                                               "ResetAge",
                                               "SetVisible",
                                               "GetVisible",
                                               "Destroy",
                                               "IsDestroyed",
                                               "SetPosition",
                                               "SetPositionX",
                                               "SetPositionY",
                                               "GetPosition",
                                               "GetPositionX",
                                               "GetPositionY",
                                               "SetOldPosition",
                                               "SetZOrder",
                                               "GetZOrder",
                                               "SetRotationAngle",
                                               "SetOldRotationAngle",
                                               "GetRotationAngle",
                                               "SetDirection",
                                               "SetDirectionX",
                                               "SetDirectionY",
                                               "GetDirection",
                                               "GetDirectionX",
                                               "GetDirectionY",
                                               "SetScale",
                                               "SetScaleX",
                                               "SetScaleY",
                                               "GetScale",
                                               "GetScaleX",
                                               "GetScaleY",
                                               "SetCenter",
                                               "SetCenterX",
                                               "SetCenterY",
                                               "GetCenter",
                                               "GetCenterX",
                                               "GetCenterY",
                                               "SetModulationColor",
                                               "SetModulationR",
                                               "SetModulationG",
                                               "SetModulationB",
                                               "GetModulationColor",
                                               "GetModulationR",
                                               "GetModulationG",
                                               "GetModulationB",
                                               "SetOpacity",
                                               "GetOpacity",
                                               "AddCollision",
                                               "RemoveCollision",
                                               "ObjectInCollision",
                                               "GetCollisionId",
                                               "GetCollisionObject",
                                               "GetTileMapCollisionObject",
                                               "AddPhysicalProperties",
                                               "RemovePhysicalProperties",
                                               "SetMassProperties",
                                               "GetMassProperties",
                                               "GetCenterOfMass",
                                               "SetVelocity",
                                               "GetVelocity",
                                               "SetAngularVelocity",
                                               "GetAngularVelocity",
                                               "SetSpeed",
                                               "GetSpeed",
                                               "SetVelocityDirection",
                                               "GetVelocityDirection",
                                               "AddForce",
                                               "RemoveForce",
                                               "RemoveAllForces",
                                               "GetPhysicsId",
                                               "GetNetworkKeyboard",
                                               "GetNetworkMouse",
                                               "GetNetworkOwner",
                                               "GetNumberOfCollidedSprites",
                                               "GetNumberOfCollidedCircles",
                                               "GetNumberOfCollidedLineSegments",
                                               "GetNumberOfCollidedTileMaps",
                                               "GetCollidedSprite",
                                               "GetCollidedTileMap",
                                               "IsCollidedWithSprite",
                                               "IsCollidedWithSpriteLineSegment",
                                               "IsCollidedWithSpriteCircle",
                                               "IsCollidedWithLineSegment",
                                               "IsCollidedWithCircle",
                                               "IsCollidedWithTileMap",
                                               "IsMyLineSegmentCollided",
                                               "IsMyCircleCollided",
                                               "GetTileMapNewEntries_UsingBoundingRectangle",
                                               "GetTileMapStaticEntries_UsingBoundingRectangle",
                                               "GetTileMapNewEntries_UsingHotSpot",
                                               "GetTileMapStaticEntries_UsingHotSpot",
                                               "AddManagedObject",
                                               "SetScript",
                                               "RunScript",
                                               "SaveNetworkData",
                                               "LoadNetworkData",
                                               "SetSrcBlendFactor",
                                               "GetSrcBlendFactor",
                                               "SetDstBlendFactor",
                                               "GetDstBlendFactor",
                                               "IsInViewport",
                                               "SetHUDObject",
                                               "IsHUDObject",
                                               "SetUseLocalCoordinates",
                                               "GetUseLocalCoordinates",
                                               "SetEmitter",
                                               "GetEmitter",
                                               "SetGravity",
                                               "GetGravity",
                                               "SetEmissionRate",
                                               "GetEmissionRate",
                                               "SetRecycleParticles",
                                               "GetRecycleParticles",
                                               "SetDestroyIfNotRecycling",
                                               "GetDestroyIfNotRecycling",
                                               "SetParticleStartingColor",
                                               "GetParticleStartingColor",
                                               "SetParticleEndingColor",
                                               "GetParticleEndingColor",
                                               "SetParticleLifeTime",
                                               "GetParticleLifeTime",
                                               "SetParticleRotationSpeed",
                                               "GetParticleRotationSpeed",
                                               "SetParticleSpeed",
                                               "GetParticleSpeed",
                                               "SetParticleStartingScale",
                                               "GetParticleStartingScale",
                                               "SetParticleEndingScale",
                                               "GetParticleEndingScale",
                                               "SetParticleDirection",
                                               "GetParticleDirection",
                                               "Reset",
                                               "Clone",
                                               "WarmUp"};
    // Checks the list itself before the table is read. ASSERT ends the test here, so a slip made
    // while editing the list shows up as a wrong count and not as a long mismatch between two
    // vectors.
    ASSERT_EQ(expected.size(), 146u);
    std::vector<std::string> names;
    // The table carries no length; a row with a null name marks its end. Without that closing row
    // the loop would run past the array.
    for (const ScriptMethod* row = ParticleSystem::scriptBindings.methods; row->name != nullptr;
         ++row) {
        names.push_back(row->name);
        // EXPECT lets the walk go on after a null function, so one run reports each such row, with
        // its name in the message.
        EXPECT_NE(row->function, nullptr) << row->name;
    }
    // Vector equality compares length first and then element by element, which is what makes the
    // order count as well as the set of names.
    EXPECT_EQ(names, expected);
}

// The base emitter is checked along with the six concrete shapes, and all of them must expose the
// same six rows in the same order. A row added to one emitter class alone therefore fails here.
TEST(EmitterTables, EverySevenClassesHasTheSixRowsUnderItsScriptName) {
    // Runs parallel to scriptNames: index i in both arrays must mean the same class. A new emitter
    // needs an entry in each array and a higher bound in the loop, which is written as a plain 7.
    const BindingTable* tables[] = {
        &Orvane::ParticleEmitter::scriptBindings,       &Orvane::PointEmitter::scriptBindings,
        &Orvane::LineEmitter::scriptBindings,           &Orvane::CircleEmitter::scriptBindings,
        &Orvane::DiskEmitter::scriptBindings,           &Orvane::RectangleEmitter::scriptBindings,
        &Orvane::FilledRectangleEmitter::scriptBindings};
    const char* scriptNames[] = {"ParticleEmitter",       "PointEmitter", "LineEmitter",
                                 "CircleEmitter",         "DiskEmitter",  "RectangleEmitter",
                                 "FilledRectangleEmitter"};
    const std::vector<std::string> rows = {"ObjectFunction", "GetPositionAndDirection",
                                           "Clone",          "SetScript",
                                           "RunScript",      "AddManagedObject"};
    for (int i = 0; i < 7; ++i) {
        // Compares the characters and not the pointers, so the table's literal and the one in this
        // test need not share an address.
        EXPECT_STREQ(tables[i]->scriptName, scriptNames[i]);
        std::vector<std::string> names;
        for (const ScriptMethod* row = tables[i]->methods; row->name != nullptr; ++row)
            names.push_back(row->name);
        // The class name is added to the message because the expected rows are the same on each
        // pass and would not tell which table differed.
        EXPECT_EQ(names, rows) << scriptNames[i];
    }
}

// Gives each test its own four-slot system, reachable from C++ as system and from Lua as the
// global ps. GoogleTest builds a new fixture object for each test, so a rate, flag or emitter
// changed in one test does not carry over into the next.
class ParticleScriptTest : public ScriptTest::ScriptEngineTest {
protected:
    // The base class is constructed first, so Main() can be used in this body. PushToScript leaves
    // the object on the Lua stack and lua_setglobal takes it off again, which keeps the stack
    // level for the test that follows. The gravity of (0, 9.8) is the value the wrong-argument
    // test expects to find untouched.
    ParticleScriptTest() : system(new ParticleSystem("", 4, 64.0f, {0.0f, 9.8f})) {
        system->PushToScript(Main());
        lua_setglobal(Main(), "ps");
    }
    // Lets the tests look at the same object the script changes, without going back through Lua.
    Core::Ref<ParticleSystem> system;
};

// Writes through Lua and reads mostly through C++, so a setter and a getter that were wrong in the
// same way could not hide each other. The last check covers the way back into Lua.
TEST_F(ParticleScriptTest, TheGameObjectsRowsWorkOnAParticleSystem) {
    EXPECT_EQ(RunLua(Main(), "ps:SetPosition(CreatePoint(4, 5)); ps:SetName('rain')"), "");
    EXPECT_EQ(system->GetPosition(), Math::Point2D(4, 5));
    EXPECT_EQ(system->GetName(), "rain");
    // X is 4 and Y is 5, so a row bound to the wrong axis would give 4 here.
    EXPECT_EQ(Number(Main(), "ps:GetPositionY()"), 5.0);
}

// Sets a group of values in one chunk, then reads some back through Lua and others from the
// object. Where a pair is checked its two halves differ, so swapped minimum and maximum values
// would be noticed.
TEST_F(ParticleScriptTest, RangesColoursScalesAndFlagsGoInAndComeBack) {
    // The results are stored in globals, not locals: a local would be gone when the chunk ends,
    // and the later Number calls evaluate their expressions in chunks of their own.
    EXPECT_EQ(RunLua(Main(), R"(
        ps:SetEmissionRate(2, 3)
        ps:SetParticleLifeTime(0.5, 1.5)
        ps:SetParticleSpeed(10, 20)
        ps:SetParticleRotationSpeed(-5, 5)
        ps:SetGravity(CreateVector(1, -2))
        ps:SetParticleStartingColor(CreateColor(1, 0, 0, 1), CreateColor(0, 1, 0, 0.5))
        ps:SetParticleEndingScale(CreateVector(2, 3), CreateVector(4, 5))
        ps:SetRecycleParticles(false)
        ps:SetUseLocalCoordinates(false)
        ps:SetHUDObject(true)
        ps:SetParticleDirection(1)
        ps:SetSrcBlendFactor(1)
        lo, hi = ps:GetEmissionRate()
        g = ps:GetGravity()
        c1, c2 = ps:GetParticleStartingColor()
        s1, s2 = ps:GetParticleEndingScale())"),
              "");
    EXPECT_EQ(Number(Main(), "lo"), 2.0);
    EXPECT_EQ(Number(Main(), "hi"), 3.0);
    EXPECT_EQ(Number(Main(), "g.Y"), -2.0);
    // The second colour has alpha 0.5 and the first has alpha 1, so this tells the two returned
    // colours apart.
    EXPECT_EQ(Number(Main(), "c2.A"), 0.5);
    EXPECT_EQ(Number(Main(), "s2.X"), 4.0);
    // 1.5 is exact in binary floating point, so plain equality is enough and no tolerance is
    // needed.
    EXPECT_EQ(system->GetLifeTimeMax(), 1.5f);
    EXPECT_EQ(system->GetRotationSpeedMin(), -5.0f);
    EXPECT_FALSE(system->GetRecycleParticles());
    // Read from the drawable, because the flag set on the system has to arrive there.
    EXPECT_FALSE(system->GetDrawable()->GetUseLocalCoordinates());
    EXPECT_TRUE(system->IsHUDObject());
    EXPECT_EQ(Number(Main(), "ps:GetParticleDirection()"), 1.0);
    EXPECT_EQ(Number(Main(), "ps:GetSrcBlendFactor()"), 1.0);
    // The script sets only the source factor. The destination factor must still read 7, which
    // shows that the two are stored apart.
    EXPECT_EQ(Number(Main(), "ps:GetDstBlendFactor()"), 7.0);
    EXPECT_FALSE(True(Main(), "ps:GetRecycleParticles()"));
}

// Each setter gets too few arguments or one of the wrong type and has to leave the old value
// alone. The calls must also not raise a Lua error, since that would end the chunk and leave the
// later ones untried.
TEST_F(ParticleScriptTest, MissingOrWrongArgumentsChangeNothing) {
    EXPECT_EQ(RunLua(Main(), R"(
        ps:SetEmissionRate(2)
        ps:SetGravity(3)
        ps:SetParticleStartingColor(CreateColor(1, 0, 0, 1))
        ps:SetParticleEndingScale(CreateVector(1, 1), 4)
        ps:SetEmitter(5)
        ps:SetEmitter(ps))"),
              "");
    // A setter that took the single argument as the minimum would leave 2 here.
    EXPECT_EQ(system->GetEmissionRateMin(), 4.0f);
    EXPECT_EQ(system->GetGravity(), Math::Vector2D(0.0f, 9.8f));
    // One valid colour out of the two required is not applied on its own; had it been, this would
    // be red.
    EXPECT_EQ(system->GetStartColorMin(), Math::Color::White);
    EXPECT_EQ(system->GetEndScaleMax(), Math::Vector2D(1, 1));
    // Neither the number nor ps, an object of another class, may replace the emitter. The system
    // still has one, so the pointer can be followed.
    EXPECT_STREQ(system->GetEmitter()->GetClassName(), "Orvane::PointEmitter");
    // Counts the returned values: for this string the call gives back nothing at all, which a
    // script can tell from false only by counting. The next check, with a number, asks only that
    // the result is not true.
    EXPECT_EQ(ResultCount(Main(), "ps:IsInViewport('main')"), 0);
    EXPECT_FALSE(True(Main(), "ps:IsInViewport(7)"));
}

// Hands one emitter to the system by way of Lua, then checks two things: that the same object
// comes back, and that its geometry decides where particles start.
TEST_F(ParticleScriptTest, AnEmitterMadeInAScriptDrivesTheSystem) {
    const Core::Ref<Orvane::LineEmitter> line(new Orvane::LineEmitter());
    line->pointB = {10, 0};
    line->PushToScript(Main());
    lua_setglobal(Main(), "line");
    EXPECT_EQ(RunLua(Main(), "ps:SetEmitter(line); e = ps:GetEmitter()"), "");
    // Compares addresses, so SetEmitter has to share the emitter with the script; a copy with
    // equal fields would fail.
    EXPECT_EQ(system->GetEmitter().Get(), line.Get());
    lua_getglobal(Main(), "e");
    // The typed lookup must find a LineEmitter behind e. It reads index -1, so it has to come
    // before the pop that removes the value.
    EXPECT_EQ(ScriptUserdata::To<Orvane::LineEmitter>(Main(), -1), line.Get());
    lua_pop(Main(), 1);

    // Equal minimum and maximum take the randomness out. A rate of 400 over 0.5 seconds asks for
    // 200 particles, far more than the four slots, and a lifetime of 9 outlasts the warm-up, so
    // each slot should be filled and still alive afterwards.
    EXPECT_EQ(RunLua(Main(),
                     "ps:SetEmissionRate(400, 400); ps:SetParticleLifeTime(9, 9); ps:WarmUp(0.5)"),
              "");
    for (const Orvane::ParticleState& slot : system->GetParticles()) {
        EXPECT_EQ(slot.alive, 1u);
        // The segment's end was set to (10, 0), so particles may start at different x values but
        // must all have y at 0.
        EXPECT_EQ(slot.emitPosition.y, 0.0f);
    }
}

// Covers an emitter that is dropped by its own callback: FrameUpdate calls the script's Update,
// which makes the system let go of the very emitter whose code is still running. The update has to
// finish regardless.
TEST_F(ParticleScriptTest, AnEmitterWhoseScriptReplacesItselfLivesThroughThatUpdate) {
    GameTest::ScriptFiles scripts;
    const Core::Ref<Orvane::LineEmitter> next(new Orvane::LineEmitter());
    next->PushToScript(Main());
    lua_setglobal(Main(), "nextEmitter");
    Core::Ref<Orvane::PointEmitter> first(new Orvane::PointEmitter());
    // The script finds ps and nextEmitter by name when Update runs, so both globals must exist
    // before the first FrameUpdate. The string from Write only has to last until SetScript
    // returns.
    first->SetScript(scripts
                         .Write("replace", R"(
        function Update(dt) ps:SetEmitter(nextEmitter) end
        function GetPositionAndDirection(dt) return CreatePoint(0, 0), CreateVector(1, 0) end)")
                         .c_str());
    // Stops the test if the script did not start, because then nothing would swap the emitter and
    // the checks below would mean nothing.
    ASSERT_TRUE(first->RunScript());
    system->SetEmitter(first);
    // Kept for comparing addresses only. The object may be gone after the update, so this pointer
    // must not be followed.
    Orvane::ParticleEmitter* firstEmitter = first.Get();
    // Gives up the test's own reference, which would otherwise keep the emitter alive and hide the
    // case under test. It comes after SetEmitter so that the system already holds one.
    first.Reset();

    system->SetEmissionRate(100.0f, 100.0f);
    system->FrameUpdate(0.1f);
    EXPECT_EQ(system->GetEmitter().Get(), next.Get());
    EXPECT_NE(system->GetEmitter().Get(), firstEmitter);
    // A rate of 100 over 0.1 seconds asks for 10 particles, but there are four slots, so the count
    // stops at 4. It also shows that emission went on in the same update as the swap.
    EXPECT_EQ(system->GetEmittedCount(), 4u);
    // Runs one more step with the replacement in place. Nothing is checked afterwards; the step
    // only has to complete.
    system->FrameUpdate(0.1f);
}

TEST_F(ParticleScriptTest, CloneGivesANewSystemOutsideAnyLayer) {
    EXPECT_EQ(RunLua(Main(), "copy = ps:Clone()"), "");
    lua_getglobal(Main(), "copy");
    auto* copy = ScriptUserdata::To<ParticleSystem>(Main(), -1);
    // Popped before the ASSERT, which may leave the test early, so the stack is level either way.
    // The global copy still refers to the object, so the pointer stays usable.
    lua_pop(Main(), 1);
    ASSERT_NE(copy, nullptr);
    // Holds a reference from C++ for the remaining checks, so they do not depend on what Lua's
    // garbage collector does.
    const Core::Ref<ParticleSystem> keep(copy);
    EXPECT_NE(copy, system.Get());
    // The clone takes over the capacity of 4 given in the fixture.
    EXPECT_EQ(copy->GetParticles().size(), 4u);
    EXPECT_EQ(copy->GetLayer(), nullptr);
}

// Sends a number, a string and a point through one memory stream and reads them back in the order
// they were saved. The loading call names no types, so the stream has to carry enough to rebuild
// each value.
TEST_F(ParticleScriptTest, NetworkValuesGoThroughTheObjectsStream) {
    Core::MemoryFile stream;
    system->SetNetworkStream(&stream);
    EXPECT_EQ(RunLua(Main(), "ps:SaveNetworkData(1, 'two', CreatePoint(3, 4))"), "");
    // Puts reading at the start of the buffer, so that loading begins with the first saved value.
    stream.GetBuffer().readPosition = 0;
    EXPECT_EQ(RunLua(Main(), "a, b, c = ps:LoadNetworkData()"), "");
    EXPECT_EQ(Number(Main(), "a"), 1.0);
    EXPECT_EQ(Number(Main(), "c.Y"), 4.0);
    // Serves two ends: it sets up the check below, where loading without a stream must return no
    // values, and it detaches the local stream, which is destroyed before the fixture's system is.
    system->SetNetworkStream(nullptr);
    EXPECT_EQ(ResultCount(Main(), "ps:LoadNetworkData()"), 0);
}

} // namespace ParticleScriptTest
