// The collision library's script tables and the result records as script
// tables, driven from Lua on a bare state with every registered table
// installed. The result constructors are the game scripts' own: the tests
// define them.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_ResultsScript.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <string>

using namespace Collision2D;
using namespace CollisionTest;

namespace CollisionTest {

// What the game's scripts define: empty record tables, and array builders
// that keep their values under 1, 2, ... with the count in "n".
constexpr const char* ResultConstructors = R"(
for _, name in ipairs({"BRECT_C", "CIR_C", "LNS_C", "DGEO_C", "TMAP_C", "TMAP_DATA", "TMAP_DATA_BASE"}) do
    _G["Create" .. name] = function() return {kind = name} end
end
function CreateArrayTable(t, ...)
    arrayTableArguments = select('#', ...) + 1
    for i = 1, select('#', ...) do t[i] = select(i, ...) end
    t.n = select('#', ...)
end
function CreateArrayTableVar(t, ...)
    for i = 1, select('#', ...) do t[i] = select(i, ...) end
    t.n = select('#', ...)
end
)";

// Each test gets its own Lua state, actor and one-layer engine, with the engine and actor as Lua
// globals. The helpers run script text and leave the Lua stack empty, so tests can mix script
// calls and direct C++ checks freely.
struct ScriptState : ::testing::Test {
    ScriptState() : state(luaL_newstate()), actor(MakeTestActor()) {
        luaL_openlibs(state);
        Lua::InstallValueConstructors(state);
        // The tables have to be installed before the engine and the actor are pushed further down,
        // and the constructors must exist before a test pushes a result record.
        Lua::InstallRegisteredBindings(state);
        Run(ResultConstructors);
        engine.Clear();
        // AddObject and most tests work on layer 0, which exists only after this call.
        engine.AddLayer();
        engine.PushToScript(state);
        lua_setglobal(state, "engine");
        actor->PushToScript(state);
        lua_setglobal(state, "actor");
    }
    ~ScriptState() override {
        // The Lua state goes first, while the engine and the actor that its globals refer to still
        // exist.
        lua_close(state);
        engine.Clear();
        // The limit is static and outlives the fixture, so a test that changes it would otherwise
        // alter what the next one sees.
        DynamicObject::SetMaximumInterpolationValue(
            DynamicObject::DefaultMaximumInterpolationValue);
    }

    void Run(const std::string& code) {
        const bool failed = luaL_dostring(state, code.c_str()) != 0;
        // The message is fetched only on failure, as a successful run leaves no error text on the
        // stack. It must be read before the stack is cleared.
        EXPECT_FALSE(failed) << (failed ? lua_tostring(state, -1) : "") << "\n" << code;
        lua_settop(state, 0);
    }
    double Number(const std::string& expression) {
        // Assigning to a global keeps the first value of a call and drops the rest; Results is
        // there for counting them.
        Run("result = " + expression);
        lua_getglobal(state, "result");
        // Lua turns nil and other values that are not numeric into 0 here, so an expected 0 does
        // not by itself prove that a number came back.
        const double value = lua_tonumber(state, -1);
        lua_settop(state, 0);
        return value;
    }
    bool Boolean(const std::string& expression) {
        Run("result = " + expression);
        lua_getglobal(state, "result");
        // This follows Lua's own truth rule: nil and false are false, and every other value is
        // true, the number 0 included.
        const bool value = lua_toboolean(state, -1) != 0;
        lua_settop(state, 0);
        return value;
    }
    // Results of a call, counted.
    int Results(const std::string& call) {
        // The count separates a call that returns nothing, 0, from one that returns nil, 1. A
        // plain assignment would show nil for both.
        return static_cast<int>(Number("select('#', " + call + ")"));
    }
    // An error raised by the code, or "".
    std::string Error(const std::string& code) {
        std::string error;
        if (luaL_dostring(state, code.c_str()) != 0)
            error = lua_tostring(state, -1);
        // The text has already been copied into the string, so clearing the stack cannot take it
        // away.
        lua_settop(state, 0);
        return error;
    }

    // The table at index (left on the stack by a record push) as a global.
    void Keep(int index, const char* name) {
        // Pushing a null record answers -1, which must not reach lua_pushvalue as an index, where
        // it would mean the top of the stack.
        ASSERT_GT(index, 0);
        // Setting a global pops the value on top, so the table is first copied there from wherever
        // the push left it.
        lua_pushvalue(state, index);
        lua_setglobal(state, name);
        lua_settop(state, 0);
    }

    CollisionObjectId AddObject(std::uint8_t z = 0) {
        auto* object = new DynamicObject();
        object->SetZCollision(z);
        const CollisionObjectId id = engine.AddObject(*object, 0, {0, 0});
        // The globals id and object always describe the latest object, so a second call in the
        // same test replaces both.
        lua_pushnumber(state, id);
        lua_setglobal(state, "id");
        object->PushToScript(state);
        lua_setglobal(state, "object");
        return id;
    }

    // Members are destroyed in reverse order, so the engine goes before the actor whose frames its
    // objects may still point to.
    lua_State* state;
    ActorPointer actor;
    CollisionEngine engine;
};

} // namespace CollisionTest

TEST_F(ScriptState, TheMaximumInterpolationValueIgnoresValuesBelowTwo) {
    // The value 1 is dropped, not raised to 2: the limit still reads 20 afterwards, and 2 is the
    // lowest one taken.
    Run("engine:SetMaximumInterpolationValue(1)");
    EXPECT_EQ(Number("engine:GetMaximumInterpolationValue()"), 20);
    Run("engine:SetMaximumInterpolationValue(2)");
    EXPECT_EQ(Number("engine:GetMaximumInterpolationValue()"), 2);
}

TEST_F(ScriptState, AnIdKeepsTheLevelItWasMadeWith) {
    const CollisionObjectId id = AddObject(5);
    // The call answers a new id with level 7 packed in, but the global id keeps the old one with
    // level 5.
    EXPECT_EQ(Number("engine:SetObjectZCollision(id, 7)"), PackCollisionObjectId(9536, 0, 7));
    // The level is read out of the id itself, so the old id still answers 5 while the object
    // already holds 7.
    EXPECT_EQ(Number("engine:GetObjectZCollision(id)"), 5);
    EXPECT_EQ(engine.GetDynamicObject(id)->zCollision, 7);
}

TEST_F(ScriptState, DynamicSettingsByIdActOnDynamicObjectsOnly) {
    const CollisionObjectId id = AddObject();
    // The level keeps its low 8 bits: 259 - 256 = 3.
    Run("engine:SetDynamicObjectCanCollid(id, 259, true)"); // level 3
    EXPECT_TRUE(engine.GetDynamicObject(id)->GetCanCollid(3));
    EXPECT_TRUE(Boolean("engine:GetDynamicObjectCanCollid(id, 3)"));
    Run("engine:SetDynamicObjectCollisionType(id, true)");
    EXPECT_TRUE(Boolean("engine:GetDynamicObjectCollisionType(id)"));
    Run("engine:SetDynamicObjectUpdateOnIdle(id, true) engine:SetDynamicObjectUpdateOnIdle(id)");
    EXPECT_FALSE(Boolean("engine:GetDynamicObjectUpdateOnIdle(id)")); // a missing flag is false
    Run("engine:SetDynamicObjectCollisionThickness(id, 2.5)");
    EXPECT_EQ(Number("engine:GetDynamicObjectCollisionThickness(id)"), 2.5);
    Run("engine:SetDynamicObjectBoundingRectangleCheckingTileMap(id, false)");
    EXPECT_FALSE(Boolean("engine:GetDynamicObjectBoundingRectangleCheckingTileMap(id)"));
    // Ids of nothing answer the defaults; too few arguments answer nothing.
    EXPECT_FALSE(Boolean("engine:GetDynamicObjectCanCollid(536, 3)"));
    EXPECT_EQ(Number("engine:GetDynamicObjectCollisionThickness(9999)"), 0);
    // With the level missing the call returns no value at all, which Boolean could not tell from
    // false.
    EXPECT_EQ(Results("engine:GetDynamicObjectCanCollid(id)"), 0);
    // An argument of the wrong type raises a script error, unlike a missing argument in the check
    // above.
    EXPECT_NE(Error("engine:GetDynamicObjectCollisionType('x')"), "");
}

TEST_F(ScriptState, TheLayersStaticShapesReachScriptsInSlotOrder) {
    for (float x : {10.0f, 20.0f, 30.0f}) {
        auto* circle = new StaticCollisionCircle();
        circle->SetCircle(new Math::Circle2D({x, 50}, 5));
        engine.AddObject(*circle, 0, {0, 0});
    }
    // This removes the second of the three circles, leaving a gap between the first and the third.
    engine.RemoveObject(PackCollisionObjectId(537, 0, 0));
    EXPECT_EQ(Number("#engine:GetStaticCircles(0)"), 2);
    // The number does not drop on removal and is not the count of shapes: three additions bring it
    // to 4, while the table above lists the two circles left.
    EXPECT_EQ(Number("engine:GetStaticCirclesNumber(0)"), 4);
    // The table closes the gap, so entry 2 is the third circle added, with its center at X = 30.
    EXPECT_EQ(Number("engine:GetStaticCircles(0)[2]:GetCircle():GetCenter().X"), 30);
    EXPECT_EQ(Number("engine:GetStaticCircles(256)[1]:GetId()"), 1); // low 8 bits of the layer
    EXPECT_EQ(Number("#engine:GetStaticLineSegments(0)"), 0);
    engine.RemoveStaticObjects(0);
    // After the removal the getter returns no value, whereas the line segments, which never had a
    // shape, gave an empty table.
    EXPECT_EQ(Results("engine:GetStaticCircles(0)"), 0); // released table
    engine.layers[0]->PushToScript(state);
    lua_setglobal(state, "layer");
    EXPECT_EQ(Number("layer:GetCirclesNumber()"), 4);
    EXPECT_EQ(Results("layer:GetCircles()"), 0);
}

TEST_F(ScriptState, RectanglesAreScriptOwnedCopies) {
    const CollisionObjectId id = AddObject();
    // The values run top, left, right, bottom, so this rectangle has top 10 and left -5.
    engine.SetObjectBoundingRectangle(id, {10, -5, 5, -10});
    Run("r = engine:GetObjectBoundingRectangle(id)");
    // Changing the engine's rectangle after the read shows whether r is a copy: its top must stay
    // 10.
    engine.SetObjectBoundingRectangle(id, {1, 1, 1, 1});
    EXPECT_EQ(Number("r.top"), 10);
    EXPECT_EQ(Number("r.left"), -5);
    // Writing to r changes the script's copy alone; the object takes the new top when the
    // rectangle is handed back.
    Run("r.top = 40 engine:SetObjectBoundingRectangle(id, r)");
    EXPECT_EQ(engine.GetObjectBoundingRectangle(id), ZelRect(40, -5, 5, -10));
    // An id that belongs to no object answers a rectangle of zeros, so a script can read its
    // fields without checking for nil.
    EXPECT_EQ(Number("engine:GetCurrentObjectBoundingRectangle(12).right"), 0);
    EXPECT_NE(Error("engine:GetCurrentObjectBoundingRectangle()"), ""); // no count check
}

TEST_F(ScriptState, ZLevelsKeepTheLowEightBits) {
    const CollisionObjectId id = AddObject();
    struct Case {
        const char* value;
        std::uint8_t stored;
    };
    // The fraction is dropped and the low 8 bits are kept: 256.7 becomes 256 and then 0, and 300
    // becomes 44. Both 255 and -1 give 255 in 8 bits, which a dynamic object stores as 254.
    const Case cases[] = {{"255", 254}, {"256.7", 0}, {"300", 44}, {"-1", 254}};
    for (const Case& c : cases) {
        Run(std::string("object:SetZCollision(") + c.value + ")");
        EXPECT_EQ(engine.GetDynamicObject(id)->zCollision, c.stored) << c.value;
    }
}

TEST_F(ScriptState, EveryNumberIsATrueCollisionType) {
    const CollisionObjectId id = AddObject();
    // Zero counts as true here, as it does in Lua conditions, so a script has to pass false to
    // switch the type off.
    Run("object:SetCollisionType(0)");
    EXPECT_EQ(engine.GetDynamicObject(id)->collisionType, 1);
    Run("object:SetCollisionType(false)");
    EXPECT_EQ(engine.GetDynamicObject(id)->collisionType, 0);
    // Leaving out the flag means false, while the 0 given below is a number and therefore true.
    Run("object:SetCanCollid(3)");
    EXPECT_FALSE(engine.GetDynamicObject(id)->GetCanCollid(3));
    Run("object:SetCanCollid(3, 0)");
    EXPECT_TRUE(Boolean("object:GetCanCollid(3)"));
}

TEST_F(ScriptState, AddCollisionDataTakesMissingIndicesAsZero) {
    const CollisionObjectId id = AddObject();
    DynamicObject& object = *engine.GetDynamicObject(id);
    Run("object:AddCollisionData(actor, 0, 1)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), actor->GetFrame(0, 1));
    // The first index picks the animation and the second the frame, so a single 1 means frame 0 of
    // animation 1.
    Run("object:AddCollisionData(actor, 1)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), actor->GetFrame(1, 0));
    Run("object:AddCollisionData(actor)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), actor->GetFrame(0, 0));
    // The engine is a table as well, but of the wrong kind. The call is ignored and the actor set
    // before stays in place.
    Run("object:AddCollisionData(engine)"); // not an actor
    EXPECT_EQ(object.GetCollisionActor(), actor.get());
}

TEST_F(ScriptState, TheObjectsShapesAndPoints) {
    const CollisionObjectId id = AddObject();
    EXPECT_EQ(Results("object:GetCircles()"), 0); // no frame yet
    Run("object:SetCollisionActor(actor, 0, 0)");
    Run("object:SetPosition({X = 100, Y = 200})");
    // The current shapes and points asked for below are those of the position set just above, so
    // the update has to run before they are read.
    engine.Update(0.0f);
    EXPECT_EQ(Number("#object:GetLineSegments()"), 2);
    EXPECT_EQ(Number("#object:GetCircles()"), 1);
    EXPECT_EQ(Number("object:GetCircles()[1]:GetUserId()"), 4);
    EXPECT_EQ(Number("#object:GetHotSpots()"), 2);
    EXPECT_EQ(Number("object:GetHotSpots()[2]:GetHotSpotHFlip().X"), -5);
    // The hot spot lies at (5, -20) from the object, so an object at (100, 200) puts it at (105,
    // 180).
    EXPECT_EQ(Number("object:GetCurrentHotSpot(1).X"), 105);
    EXPECT_EQ(Number("object:GetCurrentHotSpot(1).Y"), 180);
    EXPECT_EQ(Number("object:GetCurrentHotSpot(300).X"), 0); // index 44
    EXPECT_EQ(Number("object:GetCurrentCircles()[1]:GetCenter().Y"), 205);
    EXPECT_GE(Number("#object:GetCurrentLineSegments()"), 2);
    EXPECT_EQ(Number("object:GetCurrentHotSpots()[1].X"), 95);
    // Tables count from 1 while GetCurrentHotSpot counts from 0, so entry 2 here is the same point
    // as index 1 above.
    EXPECT_EQ(Number("engine:GetCurrentDynamicObjectHotSpots(id)[2].X"), 105);
    EXPECT_EQ(Number("#engine:GetDynamicObjectLineSegments(id)"), 2);
    Run("box = object:GetCurrentBoundingRectangle()");
    // Moving the object after box was taken shows that the rectangle is a snapshot: box keeps 100
    // - 10 = 90, and a new call gives 0 - 10 = -10.
    engine.SetObjectPosition(id, {0, 0});
    engine.Update(0.0f);
    EXPECT_EQ(Number("box.left"), 90); // taken at the call
    EXPECT_EQ(Number("object:GetCurrentBoundingRectangle().left"), -10);
}

TEST_F(ScriptState, StaticShapeTables) {
    auto* circle = new StaticCollisionCircle();
    const CollisionObjectId id = engine.AddObject(*circle, 0, {0, 0});
    circle->PushToScript(state);
    lua_setglobal(state, "circle");
    // A shape with no geometry yet answers nil, through the method and through the property alike.
    EXPECT_TRUE(Boolean("circle:GetCircle() == nil"));
    EXPECT_TRUE(Boolean("circle.circle == nil"));
    // The level keeps 8 bits, 300 - 256 = 44, and the user id keeps 32, so 4294967297, which is
    // 2^32 + 1, becomes 1.
    Run("circle:SetZCollision(300) circle:SetUserId(4294967297)");
    EXPECT_EQ(engine.GetStaticCircle(id)->zCollision, 44);
    EXPECT_EQ(Number("circle:GetUserId()"), 1);
    Run("circle:SetZCollision(-1)");
    // A static shape stores 255 as it is, while a dynamic object turns the same input into 254.
    EXPECT_EQ(Number("circle:GetZ_Collision()"), 255);
    EXPECT_EQ(Number("circle:GetId()"), circle->GetShapeNumber());
}

// Both static shapes take a copy of the geometry given, by their method
// and by their property, into geometry of their own; other values are
// ignored.
TEST_F(ScriptState, StaticShapesCopyTheGeometryGivenByMethodAndByProperty) {
    auto* circle = new StaticCollisionCircle();
    auto* segment = new StaticCollisionLineSegment();
    engine.AddObject(*circle, 0, {0, 0});
    engine.AddObject(*segment, 0, {0, 0});
    circle->PushToScript(state);
    lua_setglobal(state, "circle");
    segment->PushToScript(state);
    lua_setglobal(state, "segment");
    Math::Circle2D round({3, 4}, 5);
    Math::LineSegment2D straight({1, 2}, {6, 8});
    round.PushToScript(state);
    lua_setglobal(state, "round");
    straight.PushToScript(state);
    lua_setglobal(state, "straight");

    // Each value has the wrong type for its target: a segment for the circle, a circle for the
    // segment, and a plain number for the property. None may create geometry or raise an error.
    Run("circle:SetCircle(straight) segment:SetLineSegment(round) segment.lineSegment = 7");
    EXPECT_EQ(circle->GetCircle(), nullptr);
    EXPECT_EQ(segment->GetLineSegment(), nullptr);

    Run("circle:SetCircle(round) segment.lineSegment = straight");
    ASSERT_NE(circle->GetCircle(), nullptr);
    ASSERT_NE(segment->GetLineSegment(), nullptr);
    // The shape holds geometry of its own, so its pointer must differ from the one the script
    // passed in, even though the values are equal.
    EXPECT_NE(circle->GetCircle(), &round);
    EXPECT_NE(segment->GetLineSegment(), &straight);
    EXPECT_EQ(circle->GetCircle()->center, Math::Point2D(3, 4));
    EXPECT_EQ(segment->GetLineSegment()->pointB, Math::Point2D(6, 8));
    EXPECT_EQ(Number("circle.circle:GetRadius()"), 5);
    EXPECT_EQ(Number("segment:GetLineSegment():GetPointA().X"), 1);

    // A second copy goes into the geometry already held.
    const Math::Circle2D* held = circle->GetCircle();
    // The script table refers to this C++ circle, so the change to 9 is what the next assignment
    // copies.
    round.radius = 9;
    Run("circle.circle = round segment:SetLineSegment(straight)");
    // The copy overwrites the geometry in place, so a pointer taken earlier stays valid and sees
    // the new radius of 9.
    EXPECT_EQ(circle->GetCircle(), held);
    EXPECT_EQ(circle->GetCircle()->radius, 9.0f);
    Run("segment:SetZCollision(3) segment:SetUserId(12)");
    EXPECT_EQ(Number("segment:GetZ_Collision()"), 3);
    EXPECT_EQ(Number("segment:GetUserId()"), 12);
    EXPECT_EQ(Number("segment:GetId()"), segment->GetShapeNumber());
}

TEST_F(ScriptState, TileMapCellAndTileTables) {
    auto* map = new TileMap();
    engine.AddObject(*map, 0, {0, 0});
    map->PushToScript(state);
    lua_setglobal(state, "map");
    // The four numbers are top, left, right and bottom, and the level 257 wraps to 1.
    Run("map:SetBoundingRectangle(64, 0, 96, 0) map:SetPosition({X = 10, Y = 20}) "
        "map:SetZCollision(257)");
    EXPECT_EQ(map->GetBoundingRectangle(), ZelRect(64, 0, 96, 0));
    EXPECT_EQ(map->position, Math::Point2D(10, 20));
    EXPECT_EQ(map->zCollision, 1);
    EXPECT_EQ(Number("map:GetBoundingRectangle().right"), 96);
    // A map without cells returns no value for the cell itself but a plain false for its used
    // flag, so a script can ask for the flag first.
    EXPECT_EQ(Results("map:GetCell(0, 0)"), 0); // no cells
    EXPECT_FALSE(Boolean("map:GetCellUsed(0, 0)"));
    // No cell is found here, and the answer is 255, the same id that a default cell reports
    // further down.
    EXPECT_EQ(Number("map:GetCollidedCellId({X = 0, Y = 0}, 1)"), 255);
    EXPECT_EQ(Number("#map:GetCollidedCellsIDWithHotSpots(object, 1)"), 0);
    Cell cell;
    cell.PushToScript(state);
    lua_setglobal(state, "cell");
    EXPECT_EQ(Number("cell:Id()"), 255);
    EXPECT_TRUE(Boolean("cell.MyTile == nil"));
    Run("cell.isUsed = true cell.myTileIndex = -1");
    EXPECT_EQ(cell.isUsed, 1);
}

TEST_F(ScriptState, FramesAreBuiltFromScripts) {
    auto* frame = new CollisionFrame();
    auto* animation = new CollisionAnimation();
    auto* built = new CollisionActor();
    // The pointer takes over the actor alone. The frame and the animation are attached to it by
    // the script below.
    ActorPointer owner(built);
    frame->PushToScript(state);
    lua_setglobal(state, "frame");
    animation->PushToScript(state);
    lua_setglobal(state, "animation");
    built->PushToScript(state);
    lua_setglobal(state, "built");
    AddObject();
    // The arguments decide what is added: a point with a flag makes a hot spot, two points with an
    // id a line segment, and a point with a radius and an id a circle. The fourth call lacks its
    // closing flag and adds nothing.
    Run(R"(
        frame:AddCollisionData({X = 1, Y = 2}, true)
        frame:AddCollisionData({X = 0, Y = 0}, {X = 10, Y = 0}, 3, false)
        frame:AddCollisionData({X = 0, Y = 5}, 4, 7, true)
        frame:AddCollisionData({X = 0, Y = 5}, 4, 7)
        frame:SetBoundingRectangle(object:GetBoundingRectangle(), false)
        animation:AddCollisionFrame(frame)
        built:AddCollisionAnimation(animation)
    )");
    EXPECT_EQ(frame->hotSpots.size(), 1u);
    EXPECT_EQ(frame->lineSegments.size(), 1u);
    // One circle and not two, because the call without the flag was ignored.
    EXPECT_EQ(frame->circles.size(), 1u);
    // The actor holds the very frame that the script filled and not a copy of it.
    EXPECT_EQ(built->GetFrame(0, 0), frame);
    // The hot spot was given with true, so its horizontal variant is mirrored: X = 1 becomes -1
    // and Y stays 2.
    EXPECT_EQ(frame->hotSpots[0]->hotSpotHFlip, Math::Point2D(-1, 2));
}

// --- Result records as tables

TEST_F(ScriptState, ANullRecordPushesNothing) {
    // The cast picks the overload for this record type, since a bare nullptr would not say which
    // one is meant.
    EXPECT_EQ(PushToScript(state, static_cast<const CIR_C*>(nullptr)), -1);
    EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(ScriptState, AShapeRecordTableCarriesEveryField) {
    CIR_C record;
    record.id = static_cast<std::int32_t>(PackCollisionObjectId(540, 2, 3));
    // All 32 bits are set so that a user id passed on as a signed value would arrive as -1 and
    // fail the check below.
    record.userId = 0xFFFFFFFFu;
    record.contactPoint[1] = {4, 5};
    record.normal[0] = {0, 1};
    record.numberOfIntersectedPoints = 2;
    record.myLineSegmentUserId[0] = 9;
    Keep(PushToScript(state, &record), "t");
    EXPECT_EQ(Number("t.userId"), 4294967295.0);
    // C++ slot 0 becomes entry 1 in Lua. This slot was never written, so it shows the default that
    // a new record carries.
    EXPECT_EQ(Number("t.myCircleUserId[1]"), 192038273);
    EXPECT_EQ(Number("t.myLineSegmentUserId[1]"), 9);
    EXPECT_EQ(Number("t.contactPoint[2].Y"), 5);
    EXPECT_EQ(Number("t.normal[1].Y"), 1);
    EXPECT_EQ(Number("t.id"), PackCollisionObjectId(540, 2, 3));
    EXPECT_EQ(Number("t.numberOfIntersectedPoints"), 2);
    // The script builder counts its arguments, the table included: one table and four values make
    // 5, so all four slots of an array arrive in one call.
    EXPECT_EQ(Number("arrayTableArguments"), 5);
    EXPECT_TRUE(Boolean("t.kind == 'CIR_C'"));
}

TEST_F(ScriptState, RecordArraysHoldTheWholeBuffer) {
    DGEO_C geometry;
    Keep(PushToScript(state, &geometry), "g");
    TMAP_C map;
    Keep(PushToScript(state, &map), "m");
    EXPECT_EQ(Number("g.lineSegments.n"), 5);
    EXPECT_EQ(Number("g.circles.n"), 5);
    // All five records are in the table although none is in use, so scripts have to stop at this
    // count and not at n.
    EXPECT_EQ(Number("g.currentLineSegmentsNumber"), 0);
    EXPECT_TRUE(Boolean("g.circles[5].kind == 'CIR_C'"));
    EXPECT_EQ(Number("m.newEntries.n"), 20);
    EXPECT_EQ(Number("m.staticEntries.n"), 20);
    EXPECT_TRUE(Boolean("m.newEntries[1].kind == 'TMAP_DATA'"));
    EXPECT_EQ(Number("m.staticEntries[1].id"), 0);

    // The fifth commit grows the buffer from 5 to 10 and the sixth brings the count to 6. The
    // table then lists all 10 records, free ones included.
    for (int i = 0; i < 6; ++i)
        geometry.CommitCircleResult();
    Keep(PushToScript(state, &geometry), "g");
    EXPECT_EQ(Number("g.circles.n"), 10);
    EXPECT_EQ(Number("g.currentCirclesNumber"), 6);
}

TEST_F(ScriptState, ARectangleRecordAndEntriesAsTables) {
    BRECT_C rectangle;
    rectangle.rectangleIntersection = {4, 1, 3, 2};
    rectangle.contactOrientation = 45;
    Keep(PushToScript(state, &rectangle), "r");
    TMAP_DATA entry;
    // The id is above 127 and the cell below is negative, so each value checks that its field
    // reaches the script with the right sign.
    entry.id = 200;
    entry.cellX = -3;
    entry.normal = {1, 0};
    Keep(PushToScript(state, &entry), "e");
    EXPECT_EQ(Number("r.rectangleIntersection.top"), 4);
    EXPECT_EQ(Number("r.contactOrientation"), 45);
    EXPECT_EQ(Number("e.id"), 200);
    EXPECT_EQ(Number("e.cellX"), -3);
    EXPECT_EQ(Number("e.normal.X"), 1);
}

// A missing constructor leaves its error where the table would be; the next
// assignment raises a script error in the calling script.
TEST_F(ScriptState, AMissingConstructorRaisesAScriptError) {
    Run("CreateBRECT_C = nil");
    // The push runs inside a C function so that the script error it raises has a protected call
    // around it. Outside of one, Lua would treat the error as fatal.
    lua_pushcfunction(state, [](lua_State* s) {
        BRECT_C record;
        PushToScript(s, &record);
        return 0;
    });
    EXPECT_NE(lua_pcall(state, 0, 0, 0), 0);
}

TEST_F(ScriptState, ARectangleAloneIsMirroredIntoTheFlippedVariants) {
    const CollisionObjectId id = AddObject();
    Run("object:AddCollisionData(actor, 0, 0)");
    const CollisionFrame& frame = *engine.GetDynamicObject(id)->GetCurrentCollisionFrame();
    engine.SetObjectBoundingRectangle(id, {10, -2, 6, -4});
    // Without a flag the rectangle is mirrored for the horizontal flip: left and right swap and
    // change sign, so -2 and 6 become -6 and 2, while top and bottom stay.
    Run("object:SetBoundingRectangle(engine:GetObjectBoundingRectangle(id))");
    EXPECT_EQ(frame.boundingRectangleNoFlip, ZelRect(10, -2, 6, -4));
    EXPECT_EQ(frame.boundingRectangleHFlip, ZelRect(10, -6, 2, -4));
    // With false the flipped variant takes the rectangle unchanged, replacing the mirrored one set
    // above.
    Run("object:SetBoundingRectangle(engine:GetObjectBoundingRectangle(id), false)");
    EXPECT_EQ(frame.boundingRectangleHFlip, ZelRect(10, -2, 6, -4));
    Run("object:SetBoundingRectangle(7)"); // not a rectangle: nothing
    EXPECT_EQ(frame.boundingRectangleNoFlip, ZelRect(10, -2, 6, -4));
}
