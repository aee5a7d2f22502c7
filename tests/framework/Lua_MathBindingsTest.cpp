/*
 * Checks the script methods of rays, lines, segments and circles against shapes whose answers can
 * be worked out by hand. A test builds shapes in C++, hands them to scripts as globals, and either
 * compares the text that Results makes of the returned values or looks at the C++ shape after a
 * setter ran. Shapes given this way stay owned by the test, while shapes returned by a method
 * belong to Lua.
 */
#include "framework/ScriptTestSupport.h"

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

namespace {

using namespace Math;
using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::RunLua;
using ScriptTest::True;

// Shapes made by the engine and handed to the shared globals by name; the
// scripts below use them and the shapes that the bindings return.
class MathBindingsTest : public ScriptTest::ScriptEngineTest {
protected:
    // The global refers to the caller's shape rather than a copy, so the shape has to stay alive
    // while scripts use the name.
    template <typename Shape>
    void Give(const char* name, Shape& shape) {
        shape.PushToScript(Main());
        lua_setglobal(Main(), name);
    }

    // Runs code and returns its results joined by spaces (points as "(x,y)",
    // shapes by their getters).
    std::string Results(const std::string& code) {
        // The code is spliced between braces, so a call at its end keeps all its results. Tables
        // are printed as points, a userdata with GetPointB as a segment, and any other userdata as
        // a ray, so a call returning another shape cannot be described here.
        const std::string describe = R"(
            local function describe(v)
                if type(v) == 'table' then return '(' .. v.X .. ',' .. v.Y .. ')' end
                if type(v) == 'userdata' then
                    if v.GetPointB then
                        return 'seg[' .. describe(v:GetPointA()) .. describe(v:GetPointB()) .. ']'
                    end
                    return 'ray[' .. describe(v:GetOrigin()) .. describe(v:GetDirection()) .. ']'
                end
                return tostring(v)
            end
            local out = {}
            local results = {)" + code + R"(}
            for i = 1, select('#', unpack(results)) do out[#out + 1] = describe(results[i]) end
            return table.concat(out, ' ')
        )";
        const std::string error = RunLua(Main(), describe);
        EXPECT_EQ(error, "") << code;
        // The text is copied before the stack is cleared, because Lua may free the string once
        // nothing refers to it.
        std::string text = lua_isstring(Main(), -1) ? lua_tostring(Main(), -1) : "";
        lua_settop(Main(), 0);
        return text;
    }
};

TEST_F(MathBindingsTest, OpposingRaysOverlap) {
    Ray2D a({0, 0}, {1, 0}), b({5, 0}, {-1, 0});
    Give("a", a);
    Give("b", b);
    // The rays start at 0 and 5 and face each other, so they share the stretch from (0,0) to
    // (5,0). The point and ray slots have no part in this outcome and come back as zeros, which
    // keeps the result count fixed.
    EXPECT_EQ(Results("a:ClassifyToRay(b)"), "22 (0,0) seg[(0,0)(5,0)] ray[(0,0)(0,0)]");
}

TEST_F(MathBindingsTest, ARayMissingACircleGivesTwoZeroPoints) {
    Ray2D ray({0, 5}, {1, 0});
    Circle2D circle({0, 0}, 1);
    Give("ray", ray);
    Give("circle", circle);
    // The ray runs at height 5 and the circle reaches only to 1. The points are still returned, so
    // a script has to look at the code before using them.
    EXPECT_EQ(Results("ray:ClassifyToCircle(circle)"), "1 (0,0) (0,0)");
}

TEST_F(MathBindingsTest, AnglesAreDegreesForRaysAndRadiansForSegments) {
    Ray2D x({0, 0}, {1, 0}), y({0, 0}, {0, 1});
    LineSegment2D sx({0, 0}, {1, 0}), sy({0, 0}, {0, 1});
    Give("x", x);
    Give("y", y);
    Give("sx", sx);
    Give("sy", sy);
    EXPECT_NEAR(Number(Main(), "x:AngleBetween(y)"), 90, 1e-4);
    // The same right angle as above, here as pi / 2.
    EXPECT_NEAR(Number(Main(), "sx:AngleBetween(sy)"), 1.5707964, 1e-6);
    EXPECT_TRUE(True(Main(), "x:Perpendicular(y) and not x:Parallel(y)"));
    EXPECT_TRUE(True(Main(), "sx:Perpendicular(sy) and not sx:Alligned(sy)"));
}

TEST_F(MathBindingsTest, SettersChangeTheEngineShape) {
    Ray2D ray({0, 0}, {1, 0});
    Line2D line({0, 0}, {1, 0});
    Circle2D circle;
    LineSegment2D segment;
    Give("ray", ray);
    Give("line", line);
    Give("circle", circle);
    Give("segment", segment);
    ASSERT_EQ(RunLua(Main(), "ray:SetDirection(CreateVector(0, 5)) ray:SetOrigin(CreatePoint(1, 2))"),
              "");
    EXPECT_EQ(ray.direction, Vector2D(0, 5)) << "stored without normalising";
    EXPECT_EQ(ray.origin, Point2D(1, 2));
    EXPECT_EQ(Results("ray:GetDirection()"), "(0,5)");
    EXPECT_TRUE(True(Main(), "ray:GetDirection().className == 'Vector2D'"));
    EXPECT_TRUE(True(Main(), "ray:GetOrigin().className == 'Point2D'"));

    ASSERT_EQ(RunLua(Main(), "circle:SetCenter(CreatePoint(3, 4)) circle:SetRadius(2.5) "
                          "segment:SetPointA(CreatePoint(1, 1)) segment:SetPointB(CreatePoint(2, 2)) "
                          "line:SetPoint(CreatePoint(0, 7))"),
              "");
    EXPECT_EQ(circle.center, Point2D(3, 4));
    EXPECT_EQ(circle.radius, 2.5f);
    EXPECT_EQ(segment.pointA, Point2D(1, 1));
    EXPECT_EQ(segment.pointB, Point2D(2, 2));
    EXPECT_EQ(line.point, Point2D(0, 7));
    EXPECT_EQ(Number(Main(), "circle:GetRadius()"), 2.5);

    // Without an argument: the ray's direction becomes (0, 0), the line's
    // stays, the other setters change nothing; a non-table point is (0, 0).
    ASSERT_EQ(RunLua(Main(), "ray:SetDirection() line:SetDirection() ray:SetOrigin() "
                          "circle:SetRadius() segment:SetPointA(5)"),
              "");
    EXPECT_EQ(ray.direction, Vector2D(0, 0));
    EXPECT_EQ(line.direction, Vector2D(1, 0));
    EXPECT_EQ(ray.origin, Point2D(1, 2));
    EXPECT_EQ(circle.radius, 2.5f);
    EXPECT_EQ(segment.pointA, Point2D(0, 0));
    EXPECT_NE(RunLua(Main(), "circle:SetRadius('wide')"), "") << "a number check";
}

TEST_F(MathBindingsTest, TwoPointsServeAsASegment) {
    LineSegment2D segment({0, 0}, {1, 1}), other({0, 1}, {1, 0});
    Give("segment", segment);
    Give("other", other);
    const std::string withShape = Results("segment:ClassifyToLineSegment(other)");
    // The diagonals y = x and y = 1 - x cross at x = 0.5. The overlap slot is unused and stays a
    // zero segment.
    EXPECT_EQ(withShape, "0 (0.5,0.5) seg[(0,0)(0,0)]");
    EXPECT_EQ(Results("segment:ClassifyToLineSegment(CreatePoint(0, 1), CreatePoint(1, 0))"),
              withShape);
}

TEST_F(MathBindingsTest, APointAndARadiusServeAsACircle) {
    Circle2D circle({0, 0}, 1), other({1, 0}, 1);
    Give("circle", circle);
    Give("other", other);
    const std::string withShape = Results("circle:ClassifyToCircle(other)");
    // Unit circles one apart cross at x = 0.5 and y = ±0.866, which prints untidily, so only the
    // code is spelled out; the next check compares the whole text.
    EXPECT_EQ(withShape.substr(0, 3), "15 ");
    EXPECT_EQ(Results("circle:ClassifyToCircle(CreatePoint(1, 0), 1)"), withShape);
}

TEST_F(MathBindingsTest, CrossShapeTestsFollowTheNativeOperations) {
    Ray2D ray({-5, 0}, {1, 0});
    Line2D line({0, -5}, {0, 1});
    LineSegment2D segment({0, -1}, {0, 1});
    Circle2D circle({0, 0}, 1);
    Give("ray", ray);
    Give("line", line);
    Give("segment", segment);
    Give("circle", circle);
    struct Case {
        const char* call;
        const char* expected;
    };
    // The line and the segment both lie on x = 0, so each pair of them coincides and gives 19 with
    // a zero point. The ray runs along y = 0, meets them at the origin, and cuts the unit circle
    // at (-1,0) and (1,0). Two crossings of the circle give 15 for a ray or a segment but 0 for a
    // line, so a code has to be read together with its pair of shapes.
    const Case cases[] = {
        {"ray:ClassifyToLine(line)", "0 (0,0)"},
        {"line:ClassifyToRay(ray)", "0 (0,0)"},
        {"ray:ClassifyToLineSegment(segment)", "0 (0,0) seg[(0,0)(0,0)]"},
        {"segment:ClassifyToRay(ray)", "0 (0,0) seg[(0,0)(0,0)]"},
        {"segment:ClassifyToLine(line)", "19 (0,0)"},
        {"line:ClassifyToLineSegment(segment)", "19 (0,0)"},
        {"ray:ClassifyToCircle(circle)", "15 (-1,0) (1,0)"},
        {"segment:ClassifyToCircle(circle)", "15 (0,-1) (0,1)"},
        {"circle:ClassifyToLineSegment(segment)", "15 (0,-1) (0,1)"},
        {"line:ClassifyToCircle(circle)", "0 (0,-1) (0,1)"},
        {"line:ClassifyToLine(line)", "19 (0,0)"},
        {"line:Tangent(circle)", "false (0,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Results(c.call), c.expected) << c.call;
}

TEST_F(MathBindingsTest, ATangentReportsItsPoint) {
    Ray2D ray({-5, 1}, {1, 0});
    LineSegment2D segment({-5, 1}, {5, 1});
    Circle2D circle({0, 0}, 1);
    Give("ray", ray);
    Give("segment", segment);
    Give("circle", circle);
    // At height 1 the path touches the unit circle only at its top, (0,1), which lies ahead of the
    // ray's start and within the segment's span.
    EXPECT_EQ(Results("ray:Tangent(circle)"), "true (0,1)");
    EXPECT_EQ(Results("segment:Tangent(circle)"), "true (0,1)");
}

TEST_F(MathBindingsTest, EntriesWithoutTheirArgumentOrWithAWrongShapeGiveNothing) {
    Ray2D ray;
    Circle2D circle;
    LineSegment2D segment;
    Line2D line;
    Give("ray", ray);
    Give("circle", circle);
    Give("segment", segment);
    Give("line", line);
    // The shapes keep their default values, since each call has to stop before any geometry. The
    // last one passes a table that merely carries the className of a line, which is not enough to
    // pass as one.
    for (const char* call :
         {"ray:ClassifyToRay()", "ray:ClassifyToRay(circle)", "ray:ClassifyToCircle(ray)",
          "ray:Perpendicular(segment)", "ray:AngleBetween(line)", "segment:Alligned(ray)",
          "segment:ClassifyToLineSegment(line)", "circle:ClassifyToCircle(segment)",
          "circle:ClassifyToLineSegment(circle)", "line:ClassifyToLine(ray)", "line:Tangent(line)",
          "ray:ClassifyToLine({className = 'Line2D'})"})
        EXPECT_EQ(ResultCount(Main(), call), 0) << call;
}

// Result shapes belong to the script: they work as arguments, and the
// collector frees them.
TEST_F(MathBindingsTest, ResultShapesAreScriptOwned) {
    Ray2D a({0, 0}, {1, 0}), b({5, 0}, {-1, 0});
    Give("a", a);
    Give("b", b);
    // Every call makes a new segment and a new ray, so the loop drops 40,000 shapes. Only the
    // overlap in the global "kept" has to survive; the inner ray is used as the object of a call
    // to show that result shapes have working methods.
    ASSERT_EQ(RunLua(Main(), R"(
        local _, _, overlap, inner = a:ClassifyToRay(b)
        kept = overlap
        innerCode = inner:ClassifyToRay(a)
        for i = 1, 20000 do a:ClassifyToRay(b) end
    )"),
              "");
    EXPECT_EQ(Results("kept:GetPointB()"), "(5,0)");
    lua_gc(Main(), LUA_GCCOLLECT, 0);
    EXPECT_LT(lua_gc(Main(), LUA_GCCOUNT, 0), 1024) << "kilobytes: dropped shapes are collected";
    // Read again after the full collection: the global alone kept this shape alive.
    EXPECT_EQ(Results("kept:GetPointA()"), "(0,0)");
}

} // namespace
