/*
 * Runs short Lua chunks against the physics classes and compares what scripts receive with what
 * the C++ objects hold. The fixture opens a state, installs the bindings and exposes its engine as
 * a global. Give publishes further objects, Run executes statements, and Results turns an
 * expression list into text. That text separates a row that returns nothing, an empty string, from
 * one that returns nil. Bodies are addressed by the ids the engine hands out, starting at 1.
 */
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointNail.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <string>

namespace {

using Core::Ref;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// A script state with every registered table and the value constructors,
// plus the "CreateMatrix" a game's scripts define.
class ScriptBindingsTest : public PhysicsTest::WorldTest {
protected:
    // The state already exists when this body runs, as its member initialiser opened it. The
    // tables have to be installed before the engine is pushed, since a pushed object is given one
    // of them.
    ScriptBindingsTest() {
        luaL_openlibs(state);
        Lua::InstallRegisteredBindings(state);
        Lua::InstallValueConstructors(state);
        Run("function CreateMatrix() return {} end");
        Give("engine", &engine);
    }
    // Closes the state before the members are destroyed, so finalisers that run during the close
    // still find the engine alive.
    ~ScriptBindingsTest() override { lua_close(state); }

    template <typename T>
    void Give(const char* name, T* object) {
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    // ASSERT returns from this function only, so a test carries on after a failed chunk. It also
    // requires a void return type, which is why the helpers that return text report errors
    // differently.
    void Run(const std::string& code) {
        const bool failed =
            luaL_loadstring(state, code.c_str()) != 0 || lua_pcall(state, 0, 0, 0) != 0;
        ASSERT_FALSE(failed) << code << ": " << lua_tostring(state, -1);
    }

    // The results of an expression list, as text joined by spaces ("nil",
    // numbers, "userdata:<metatable name>", tables as "{X,Y}").
    std::string Results(const std::string& code) {
        // The expression list becomes the arguments of pack: the first raw string ends just after
        // the opening bracket and the second begins with the closing one. Counting with select
        // keeps trailing nils, which the length operator could lose. By Lua's rules a call that is
        // not last in the list gives exactly one value, and the last gives as many as it returns.
        const std::string chunk = R"(
            local function describe(v)
                if type(v) == 'table' then return '{' .. tostring(v.X) .. ',' .. tostring(v.Y) .. '}' end
                return tostring(v)
            end
            local function pack(...) return {n = select('#', ...), ...} end
            local results = pack()" + code + R"()
            local out = {}
            for i = 1, results.n do out[#out + 1] = describe(results[i]) end
            return table.concat(out, ' ')
        )";
        if (luaL_loadstring(state, chunk.c_str()) != 0 || lua_pcall(state, 0, 1, 0) != 0) {
            // Copied before the pop, because Lua owns the characters and may free them once the
            // value has left the stack.
            std::string error = lua_tostring(state, -1);
            lua_pop(state, 1);
            return "error: " + error;
        }
        std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    // Goes through a global because Run discards results. The name found is that of the table the
    // value was pushed with, which may be a base class of the object.
    std::string MetatableOf(const std::string& expression) {
        Run("probe = " + expression);
        lua_getglobal(state, "probe");
        const BindingTable* table = Lua::TableOf(state, -1);
        lua_pop(state, 1);
        return table != nullptr ? table->scriptName : "none";
    }

    std::uint32_t Add(Math::Point2D at = {}) {
        return engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, at));
    }

    lua_State* state = luaL_newstate();
    PhysicsEngine engine;
};

// Counts up to the row with a null name that ends a table. Without that row the loop would run
// past the array.
std::size_t RowCount(const BindingTable& table) {
    std::size_t count = 0;
    while (table.methods[count].name != nullptr)
        ++count;
    return count;
}

TEST_F(ScriptBindingsTest, TheFourTablesHaveEveryRow) {
    // Exact counts, so adding or removing a binding means changing its number here.
    EXPECT_EQ(RowCount(Physics2D::Force::scriptBindings), 12u);
    EXPECT_EQ(RowCount(PhysicsEngine::scriptBindings), 39u);
    EXPECT_EQ(RowCount(Physics2D::Joint::scriptBindings), 5u);
    EXPECT_EQ(RowCount(RigidBody::scriptBindings), 19u);
    for (const char* name : {"PhysicsEngine", "RigidBody", "MassProperties", "Force",
                             "ConstantForce", "GravityForce", "DragForce", "Joint", "JointNail",
                             "JointHinge", "JointSpring", "JointSlider", "JointFixed",
                             "JointAngularMotor", "Contact"})
        EXPECT_NE(Lua::FindInstalledTable(state, name), nullptr) << name;
}

TEST_F(ScriptBindingsTest, SetAccuracyTruncatesAndKeepsTenOrMore) {
    struct Case {
        const char* argument;
        std::uint32_t stored;
    };
    // The fraction is dropped, then anything under 10 becomes 10. NaN and negative numbers have to
    // be caught before the conversion, since C++ leaves casting them to an unsigned integer
    // undefined.
    const Case cases[] = {
        {.argument = "5", .stored = 10},
        {.argument = "12.9", .stored = 12},
        {.argument = "-3", .stored = 10},
        {.argument = "0/0", .stored = 10},
        {.argument = "200", .stored = 200},
    };
    for (const Case& c : cases) {
        Run(std::string("engine:SetAccuracy(") + c.argument + ")");
        EXPECT_EQ(engine.GetAccuracy(), c.stored) << c.argument;
        EXPECT_EQ(Results("engine:GetAccuracy()"), std::to_string(c.stored)) << c.argument;
    }
}

TEST_F(ScriptBindingsTest, VelocitiesCrossInInterfaceUnits) {
    const std::uint32_t id = Add();
    Run("engine:SetScale(15)");
    EXPECT_EQ(Results("engine:SetRigidBodyVelocity(" + std::to_string(id) +
                      ", CreateVector(2, 0))"),
              "1");
    // Scripts speak in units that the engine multiplies by its scale: 2 x 15 is stored as 30, and
    // reading divides it back to 2.
    EXPECT_EQ(engine.GetRigidBody(id)->GetVelocity(), Math::Vector2D(30.0f, 0.0f));
    // The getter fills the table it is given and returns 1 for success. Starting from 9 shows that
    // both fields were overwritten, and the unknown id 77 answers 0.
    Run("v = CreateVector(9, 9)");
    EXPECT_EQ(Results("engine:GetRigidBodyVelocity(" + std::to_string(id) + ", v), v"),
              "1 {2,0}");
    EXPECT_EQ(Results("engine:GetRigidBodyVelocity(77, v)"), "0");
    EXPECT_EQ(Results("engine:GetScale()"), "15");
}

TEST_F(ScriptBindingsTest, AddRigidBodyReturnsNothingAndTheListShowsTheBody) {
    Ref<RigidBody> body = PhysicsTest::MakeBody(2.0f);
    Give("body", body.Get());
    EXPECT_EQ(Results("engine:AddRigidBody(body)"), "");
    EXPECT_EQ(engine.GetRigidBody(1), body.Get());
    EXPECT_EQ(Results("engine:GetRigidBodyList()[1] == body"), "false"); // two userdata
    EXPECT_EQ(Results("engine:GetRigidBodyList()[1]:GetPosition()"), "{0,0}");
    // A joint is no body.
    Ref<Physics2D::JointNail> nail = new Physics2D::JointNail();
    Give("nail", nail.Get());
    // An object of the wrong type is passed over without a script error, which Run would report,
    // and the list keeps its single body.
    Run("engine:AddRigidBody(nail)");
    EXPECT_EQ(engine.GetRigidBodyList().size(), 1u);
}

TEST_F(ScriptBindingsTest, MissingBodiesJointsAndContactsComeBackAsNil) {
    const std::uint32_t a = Add();
    Add();
    // Id 1 is now a gap and the other body keeps id 2, so ids held by scripts stay valid after a
    // removal.
    engine.RemoveRigidBody(a);
    EXPECT_EQ(Results("engine:GetRigidBody(1)"), "nil");
    EXPECT_EQ(Results("engine:GetRigidBody(-1)"), "nil");
    // Neither -1 nor 1e300 fits an unsigned id, so the number has to be checked before it is
    // converted.
    EXPECT_EQ(Results("engine:GetRigidBody(1e300)"), "nil");
    // The list has a nil at index 1, and Lua does not define one length for a table with gaps. The
    // test therefore asks only for a length that is not negative. Scripts should not loop up to
    // it.
    EXPECT_EQ(Results("engine:GetRigidBodyList()[1], #engine:GetRigidBodyList() >= 0"),
              "nil true");
    Ref<Physics2D::JointNail> loose = new Physics2D::JointNail();
    Give("loose", loose.Get());
    EXPECT_EQ(Results("loose:GetBody1(), loose:GetBody2()"), "nil nil");
    EXPECT_EQ(Results("engine:AddJoint(0, 0, loose)"), "nil");
    EXPECT_EQ(Results("engine:AddJoint(2, 0, loose) ~= nil"), "true");
    // The nail comes back under the base table, Joint, so a script sees only the common methods on
    // this value.
    EXPECT_EQ(MetatableOf("engine:AddJoint(2, 0, loose)"), "Joint");
    Ref<Physics2D::Contact> contact =
        new Physics2D::Contact({}, {0, 1}, {}, {}, 0.0f, 0.3f, 0.5f, false);
    Give("contact", contact.Get());
    EXPECT_EQ(Results("engine:AddContact(5, 6, contact)"), "nil");
    EXPECT_EQ(MetatableOf("engine:AddContact(2, 0, contact)"), "Contact");
    // The static body exists while its engine does.
    EXPECT_EQ(MetatableOf("engine:GetStaticBody()"), "RigidBody");
}

TEST_F(ScriptBindingsTest, CountedRowsWithTooFewArgumentsDoNothing) {
    const std::uint32_t id = Add();
    engine.GetRigidBody(id)->AddForce(new Physics2D::GravityForce({0, -1}, 9.8f));
    // The empty text shows that the row neither raised an error nor returned nil. The force still
    // in slot 0 shows that it did not run.
    EXPECT_EQ(Results("engine:RemoveAllRigidBodyForces()"), "");
    EXPECT_NE(engine.GetRigidBody(id)->GetForces().GetForce(0), nullptr);
    EXPECT_EQ(Results("engine:RemoveAllRigidBodyForces(1)"), "1");
    EXPECT_EQ(engine.GetRigidBody(id)->GetForces().GetForce(0), nullptr);
    EXPECT_EQ(Results("engine:SetRigidBodyOrientation(1)"), "");
    // Uncounted rows raise the script's argument error instead.
    EXPECT_NE(Results("engine:RemoveRigidBody()").find("number expected, got no value"),
              std::string::npos);
}

TEST_F(ScriptBindingsTest, StubRowsReturnNothingAndChangeNothing) {
    const std::uint32_t id = Add();
    // The saved bytes of the whole engine serve as a snapshot, so a change to any saved value
    // would show in the comparison below.
    const auto before = PhysicsTest::SaveGraph(&engine);
    for (const char* row : {"CloneRigidBody(1, 1)", "GetRigidBodyOrientation(1)",
                            "GetRigidBodyAngularVelocity(1)", "AddRigidBodyForce(1, 2)",
                            "SetContactListUpdate(1)", "SetContactListUpdateData(1)",
                            "GetContactListUpdateData()"})
        EXPECT_EQ(Results(std::string("engine:") + row), "") << row;
    Give("body", engine.GetRigidBody(id));
    EXPECT_EQ(Results("body:SetData(5)"), "");
    EXPECT_EQ(Results("body:GetData()"), "");
    EXPECT_EQ(PhysicsTest::SaveGraph(&engine), before);
    EXPECT_EQ(engine.GetRigidBodyList().size(), 1u);
}

TEST_F(ScriptBindingsTest, IsLimitAnswersWhetherTheJointIsActive) {
    Ref<Physics2D::JointFixed> joint = new Physics2D::JointFixed(0.5f);
    Give("joint", joint.Get());
    EXPECT_EQ(Results("joint:IsActive(), joint:IsLimit()"), "1 1");
    Run("joint:SetActive(0)");
    EXPECT_EQ(Results("joint:IsActive(), joint:IsLimit()"), "0 0");
    // The number is tested against zero as it stands. Cut to an integer first, 0.5 would turn the
    // joint off.
    Run("joint:SetActive(0.5)");
    EXPECT_TRUE(joint->IsActive());
}

TEST_F(ScriptBindingsTest, ABodyShowsItsPoseInInterfaceUnits) {
    const std::uint32_t id = Add();
    Give("body", engine.GetRigidBody(id));
    // The last call passes a number where a point is expected. It is ignored without an error, so
    // the position stays (3, 4).
    Run("body:SetPosition(CreatePoint(3, 4)); body:SetOrientation(90); body:SetPosition(7)");
    EXPECT_EQ(Results("body:GetPosition()"), "{3,4}");
    EXPECT_NEAR(engine.GetRigidBody(id)->GetOrientation(), 90.0f, 1e-4f);
    Run("m = body:GetRotationMatrix()");
    // Adding 0.5 and taking the floor rounds to the nearest integer, which hides the tiny error in
    // the sine and cosine of 90 degrees.
    EXPECT_EQ(Results("math.floor(m.Ma10 + 0.5), math.floor(m.Ma00 + 0.5)"), "1 0");
    EXPECT_EQ(Results("body:GetMatrix().Ma02, body:GetMatrix().Ma12"), "3 4");
    Run("body:SetAngularVelocity(45)");
    EXPECT_NEAR(engine.GetRigidBody(id)->GetAngularVelocityRadians(), 45.0f * 0.017453292f,
                1e-6f);
}

TEST_F(ScriptBindingsTest, MassPropertiesReachScriptsAsCopiesTheyOwn) {
    const std::uint32_t id = Add();
    RigidBody& body = *engine.GetRigidBody(id);
    Give("body", &body);
    // The setters change the script's own copy, so the body keeps mass 1 until the copy is handed
    // back. Scripts need that second call for a change to take effect.
    Run("m = body:GetMassProperties(); m:SetMass(4); m:SetCenterOfMass(CreatePoint(1, 2))");
    EXPECT_EQ(body.GetMassProperties().GetMass(), 1.0f); // a copy
    Run("body:SetMassProperties(m)");
    EXPECT_EQ(body.GetMassProperties().GetMass(), 4.0f);
    EXPECT_EQ(body.GetMassProperties().GetInverseMass(), 0.25f);
    EXPECT_EQ(body.GetMassProperties().GetCenterOfMass(), Math::Point2D(1.0f, 2.0f));
    // Collecting the script's copy must leave the body's values alone, as the two share no
    // storage.
    Run("m = nil; collectgarbage()");
    EXPECT_EQ(Results("engine:GetMassProperties(" + std::to_string(id) +
                      ", body:GetMassProperties())"),
              "1");
}

TEST_F(ScriptBindingsTest, AForceIsAddedAndRemovedBySlot) {
    const std::uint32_t id = Add({2, 0});
    Give("body", engine.GetRigidBody(id));
    Ref<Physics2D::Force> push = new Physics2D::ConstantForce({5, 0}, 0.0f);
    Give("push", push.Get());
    EXPECT_EQ(Results("push:GetBody()"), "nil");
    // The first call returns slot 0. The second passes a body instead of a force and, being last,
    // adds nothing to the text; had it returned nil, the result would read "0 nil".
    EXPECT_EQ(Results("body:AddForce(push), body:AddForce(body)"), "0");
    EXPECT_EQ(MetatableOf("push:GetBody()"), "RigidBody");
    // Bound, it follows the body from the point it had when added.
    Run("body:SetPosition(CreatePoint(5, 0)); push:Update(0.5)");
    EXPECT_EQ(Results("push:GetTime(), push:GetEvaluatedForce(), push:GetPosition()"),
              "0.5 {5,0} {3,0}");
    // The calls run from left to right, so the second finds slot 0 already empty and answers 0, as
    // does the negative slot. Removing all forces answers 1 even with none left.
    EXPECT_EQ(Results("body:RemoveForce(0), body:RemoveForce(0), body:RemoveForce(-1)"),
              "1 0 0");
    EXPECT_EQ(Results("body:RemoveAllForces()"), "1");
}

} // namespace
