// The emitters: the random draws they use, where each shape places a new
// particle and where it sends it, the scripted base, and their records.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleEmitter.h"
#include "framework/Orvane_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ParticleEmitterTest {

using namespace Orvane;

// Drives the emitters from plain number draws up to scripts. The first tests pin down how the
// random helpers spread and share their draws. The shape tests then call GetPositionAndDirection
// many times and check geometry that has to hold for any draw. The record tests save, cut, reload
// and clone emitters and compare the bytes, with one table feeding the shape checks and another
// the record checks. The last group runs Lua scripts on emitters and checks what reaches the
// caller, the saved record and a clone. The random generator is shared by the tests, so those that
// depend on its sequence seed it first.
constexpr float Tolerance = 1e-4f;

// --- Random draws

TEST(ParticleRandom, RandIntStaysInRangeWithItsEndsHalfAsLikely) {
    // The fixed seed makes the counts the same on each run. For 40000 draws a share of 1/3 has a
    // standard deviation of about 0.0024, so the 0.01 allowed below is more than four of them.
    Core::SeedRandom(7);
    int counts[4] = {};
    constexpr int Draws = 40000;
    for (int i = 0; i < Draws; ++i) {
        const int value = RandInt(3);
        // The value indexes counts, so the two fatal assertions have to come before the increment:
        // a draw outside 0 to 3 ends the test instead of writing past the array.
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        ++counts[value];
    }
    // 0 and 3 cover half a unit of [0, 3] each, 1 and 2 a whole unit.
    EXPECT_NEAR(counts[0] / double(Draws), 1.0 / 6.0, 0.01);
    // The share of 2 needs no line of its own: the four shares add up to one, so the other three
    // fix it to within 0.03 of 1/3.
    EXPECT_NEAR(counts[1] / double(Draws), 1.0 / 3.0, 0.01);
    EXPECT_NEAR(counts[3] / double(Draws), 1.0 / 6.0, 0.01);
}

// No seed is set, because the limits have to hold wherever earlier tests left the generator.
TEST(ParticleRandom, RandIntOfANegativeBoundStaysBetweenItAndZero) {
    for (int i = 0; i < 2000; ++i) {
        const int value = RandInt(-3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 0);
    }
    EXPECT_EQ(RandInt(0), 0);
}

TEST(ParticleRandom, RandRangeOfEqualEndsIsThatValueAndReversedEndsStayBetween) {
    for (int i = 0; i < 200; ++i) {
        // Compared without a tolerance: equal ends have to give that very value, not one rounded
        // near it.
        EXPECT_EQ(RandRange(5.0f, 5.0f), 5.0f);
        // The larger end comes first here, so the first argument is the upper limit in the checks
        // that follow.
        const float value = RandRange(4.0f, -2.0f);
        EXPECT_LE(value, 4.0f);
        EXPECT_GE(value, -2.0f);
    }
}

TEST(ParticleRandom, VectorsAndColoursMoveAllComponentsTogether) {
    for (int i = 0; i < 200; ++i) {
        // One fraction has to drive both components. With a fraction of 0.25 x is 0.25 and y is
        // 12.5, which is 10 + 10 * x; separate draws for x and y would break that relation.
        const Math::Vector2D v = RandVector({0.0f, 10.0f}, {1.0f, 20.0f});
        EXPECT_NEAR(v.y, 10.0f + 10.0f * v.x, Tolerance);
        const Math::Color c = RandColor({0, 0, 0, 0}, {1, 2, 3, 4});
        EXPECT_NEAR(c.g, 2.0f * c.r, Tolerance);
        EXPECT_NEAR(c.a, 4.0f * c.r, Tolerance);
    }
}

// Counts draws by replaying the sequence. The second raw value is noted, the generator is seeded
// again, and RandColor is left to use up the first value. If it drew once per component, the next
// draw would be the fifth value and not the noted one.
TEST(ParticleRandom, EachDrawTakesOneGeneratorValue) {
    Core::SeedRandom(99);
    Core::Random();
    const int second = Core::Random();
    Core::SeedRandom(99);
    RandColor({0, 0, 0, 0}, {1, 1, 1, 1});
    // A range as wide as the generator's own maps a raw value back onto itself, which makes the
    // draw comparable with the noted integer. The tolerance covers float rounding.
    EXPECT_NEAR(RandRange(0.0f, float(Core::RandomMax)), float(second), 0.01f);
}

// --- Shapes

struct ShapeCase {
    const char* name;
    // A factory rather than a finished emitter, so the static table holds no emitters and each one
    // is created, and released, while the test runs.
    std::function<Core::Ref<ParticleEmitter>()> make;
    // Checks one answer; a failure message names the case.
    std::function<void(const Math::Point2D&, const Math::Vector2D&)> check;
};

// The end points are set after default construction, and the returned reference takes over the raw
// pointer.
Core::Ref<ParticleEmitter> Line(float ax, float ay, float bx, float by) {
    auto* line = new LineEmitter();
    line->pointA = {ax, ay};
    line->pointB = {bx, by};
    return Core::Ref<ParticleEmitter>(line);
}

void ExpectUnit(const Math::Vector2D& d) {
    EXPECT_NEAR(d.Length(), 1.0f, Tolerance);
}

// The rectangle (10, 20, 30, 40): corners (10, 20), (40, 20), (40, 60),
// (10, 60).
void CheckOnSideWithNormal(const Math::Point2D& p, const Math::Vector2D& d) {
    // The direction tells which side was chosen, and that side fixes one coordinate: (0, -1) means
    // the side from (10, 20) to (40, 20), so y must be 20. The comparisons are exact, so a normal
    // that is only nearly axis-aligned falls through to the last branch and fails.
    if (d == Math::Vector2D(0.0f, -1.0f)) {
        EXPECT_FLOAT_EQ(p.y, 20.0f);
    } else if (d == Math::Vector2D(1.0f, 0.0f)) {
        EXPECT_FLOAT_EQ(p.x, 40.0f);
    } else if (d == Math::Vector2D(0.0f, 1.0f)) {
        EXPECT_FLOAT_EQ(p.y, 60.0f);
    } else {
        // A fatal assertion leaves only this function, not the test that called it; the caller's
        // loop looks for failures itself.
        ASSERT_EQ(d, Math::Vector2D(-1.0f, 0.0f));
        EXPECT_FLOAT_EQ(p.x, 10.0f);
    }
    // The branches fix one coordinate only. These limits keep the other within the side's length,
    // with room for rounding.
    EXPECT_GE(p.x, 10.0f - Tolerance);
    EXPECT_LE(p.x, 40.0f + Tolerance);
    EXPECT_GE(p.y, 20.0f - Tolerance);
    EXPECT_LE(p.y, 60.0f + Tolerance);
}

// Each check runs on hundreds of draws, so it may only state what holds for every outcome, not for
// a likely one.
const ShapeCase shapeCases[] = {
    {.name = "a line along x emits up from points on it",
     .make = [] { return Line(0, 0, 10, 0); },
     .check =
         [](const Math::Point2D& p, const Math::Vector2D& d) {
             EXPECT_EQ(p.y, 0.0f);
             EXPECT_GE(p.x, 0.0f);
             EXPECT_LE(p.x, 10.0f);
             // The direction is the segment from A to B turned a quarter, (x, y) to (-y, x), and
             // then scaled to length one. Here (10, 0) becomes (0, 10) and then (0, 1); in the
             // next row (0, 10) becomes (-10, 0) and then (-1, 0). The very short segment further
             // down is turned but not scaled.
             EXPECT_EQ(d, Math::Vector2D(0.0f, 1.0f));
         }},
    {.name = "a line along y emits towards -x",
     .make = [] { return Line(0, 0, 0, 10); },
     .check =
         [](const Math::Point2D& p, const Math::Vector2D& d) {
             EXPECT_EQ(p.x, 0.0f);
             EXPECT_EQ(d, Math::Vector2D(-1.0f, 0.0f));
         }},
    {.name = "the leaves' line from (-224, 0) to (0, 0) emits towards +y",
     .make = [] { return Line(-224, 0, 0, 0); },
     .check = [](const Math::Point2D&,
                 const Math::Vector2D& d) { EXPECT_EQ(d, Math::Vector2D(0.0f, 1.0f)); }},
    {.name = "a segment shorter than the tolerance keeps its turned vector",
     .make = [] { return Line(0, 0, 0.0001f, 0); },
     .check = [](const Math::Point2D&,
                 const Math::Vector2D& d) { EXPECT_EQ(d, Math::Vector2D(-0.0f, 0.0001f)); }},
    {.name = "a point with angles 90 to 90 emits up from its position",
     .make =
         [] {
             auto* point = new PointEmitter();
             // Equal limits leave a single possible angle, which makes the random direction
             // predictable: 90 degrees is (0, 1).
             point->minAngle = point->maxAngle = 90.0f;
             point->position = {3.0f, 4.0f};
             return Core::Ref<ParticleEmitter>(point);
         },
     .check =
         [](const Math::Point2D& p, const Math::Vector2D& d) {
             EXPECT_EQ(p, Math::Point2D(3.0f, 4.0f));
             // The cosine of 90 degrees does not come out as exactly zero in floats, hence a
             // tolerance where the position is compared exactly.
             EXPECT_NEAR(d.x, 0.0f, Tolerance);
             EXPECT_NEAR(d.y, 1.0f, Tolerance);
         }},
    {.name = "a circle emits from its outline outwards",
     .make =
         [] {
             auto* circle = new CircleEmitter();
             // The radius is left at its default, so this row also pins that default to the 100
             // used in the check.
             circle->center = {5.0f, -5.0f};
             return Core::Ref<ParticleEmitter>(circle);
         },
     .check =
         [](const Math::Point2D& p, const Math::Vector2D& d) {
             const Math::Vector2D out = p - Math::Point2D(5.0f, -5.0f);
             EXPECT_NEAR(out.Length(), 100.0f, 1e-3f);
             ExpectUnit(d);
             // Dividing the offset from the centre by the radius gives the outward unit vector,
             // which the direction must match. A direction pointing inwards would have the
             // opposite signs.
             EXPECT_NEAR(out.x / 100.0f, d.x, Tolerance);
             EXPECT_NEAR(out.y / 100.0f, d.y, Tolerance);
         }},
    {.name = "a disk emits from inside outwards",
     .make =
         [] {
             auto* disk = new DiskEmitter();
             disk->radius = 20.0f;
             return Core::Ref<ParticleEmitter>(disk);
         },
     .check =
         [](const Math::Point2D& p, const Math::Vector2D& d) {
             const Math::Vector2D out = p - Math::Point2D(0.0f, 0.0f);
             EXPECT_LE(out.Length(), 20.0f + Tolerance);
             ExpectUnit(d);
             // Along the direction: the cross product vanishes, the dot is
             // not negative.
             EXPECT_NEAR(out.x * d.y - out.y * d.x, 0.0f, 1e-3f);
             // The cross product alone would accept an inward direction. For an offset of (3, 4),
             // both (0.6, 0.8) and (-0.6, -0.8) give zero, but the dot products are 5 and -5. The
             // slack covers points at the centre, where the offset is about zero.
             EXPECT_GE(out.Dot(d), -Tolerance);
         }},
    {.name = "a rectangle emits from a side along its outward normal",
     .make = [] { return Core::Ref<ParticleEmitter>(new RectangleEmitter(10, 20, 30, 40)); },
     .check = &CheckOnSideWithNormal},
    {.name = "a filled rectangle emits from inside along an axis",
     .make = [] { return Core::Ref<ParticleEmitter>(new FilledRectangleEmitter(10, 20, 30, 40)); },
     .check =
         [](const Math::Point2D& p, const Math::Vector2D& d) {
             EXPECT_GE(p.x, 10.0f);
             EXPECT_LE(p.x, 40.0f);
             EXPECT_GE(p.y, 20.0f);
             EXPECT_LE(p.y, 60.0f);
             // Any of the four axes is accepted wherever the point lies; unlike the outline, the
             // inside has no side to tie the direction to.
             EXPECT_TRUE(d == Math::Vector2D(0, -1) || d == Math::Vector2D(1, 0) ||
                         d == Math::Vector2D(0, 1) || d == Math::Vector2D(-1, 0));
         }},
};

TEST(EmitterShapes, PlaceAndAimEveryParticleAsTheirShapeSays) {
    for (const ShapeCase& shape : shapeCases) {
        SCOPED_TRACE(shape.name);
        const Core::Ref<ParticleEmitter> emitter = shape.make();
        for (int i = 0; i < 300; ++i) {
            Math::Point2D position;
            Math::Vector2D direction;
            emitter->GetPositionAndDirection(0.016f, position, direction);
            shape.check(position, direction);
            // Stops at the first bad draw, so that one broken shape does not report the same
            // failure up to 300 times. It also catches fatal assertions inside a check, which
            // return only from the check.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Side i starts at corner i and its normal has the same index, so corners and normals have to keep
// one order. The constructor takes a position and a size: (1, 2, 3, 4) ends at x = 1 + 3 = 4 and y
// = 2 + 4 = 6.
TEST(EmitterShapes, RectangleSideNormalsFollowTheCornerOrder) {
    EXPECT_EQ(RectangleEmitter::SideNormal(0), Math::Vector2D(0, -1));
    EXPECT_EQ(RectangleEmitter::SideNormal(1), Math::Vector2D(1, 0));
    EXPECT_EQ(RectangleEmitter::SideNormal(2), Math::Vector2D(0, 1));
    EXPECT_EQ(RectangleEmitter::SideNormal(3), Math::Vector2D(-1, 0));
    const RectangleEmitter rectangle(1, 2, 3, 4);
    EXPECT_EQ(rectangle.corners[0], Math::Point2D(1, 2));
    EXPECT_EQ(rectangle.corners[1], Math::Point2D(4, 2));
    EXPECT_EQ(rectangle.corners[2], Math::Point2D(4, 6));
    EXPECT_EQ(rectangle.corners[3], Math::Point2D(1, 6));
}

// The shape table would also pass if one side were picked each time, since it checks a point only
// against the side it claims. This counts the sides by their normals. An even choice gives about
// 100 of 400 to each, and a single hit is enough here.
TEST(EmitterShapes, EverySideOfARectangleIsUsed) {
    RectangleEmitter rectangle(10, 20, 30, 40);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        Math::Point2D p;
        Math::Vector2D d;
        rectangle.GetPositionAndDirection(0.0f, p, d);
        for (int side = 0; side < 4; ++side)
            seen[side] += d == RectangleEmitter::SideNormal(side) ? 1 : 0;
    }
    for (int side = 0; side < 4; ++side)
        EXPECT_GT(seen[side], 0) << side;
}

TEST(ParticleEmitterBase, WithoutAScriptLeavesTheCallersValuesAlone) {
    ParticleEmitter emitter;
    // The starting values are not zero, so an emitter that cleared its outputs would be noticed
    // too.
    Math::Point2D position(7.0f, 8.0f);
    Math::Vector2D direction(0.5f, 0.25f);
    emitter.GetPositionAndDirection(0.1f, position, direction);
    EXPECT_EQ(position, Math::Point2D(7.0f, 8.0f));
    EXPECT_EQ(direction, Math::Vector2D(0.5f, 0.25f));
}

// --- Records and the class registry

TEST(EmitterRecords, EveryEmitterNameCreatesItsClass) {
    for (const char* name : {"Orvane::ParticleEmitter", "Orvane::PointEmitter",
                             "Orvane::LineEmitter", "Orvane::CircleEmitter", "Orvane::DiskEmitter",
                             "Orvane::RectangleEmitter", "Orvane::FilledRectangleEmitter"}) {
        const Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        // Catches a name registered for the wrong class, such as a shape's name that creates the
        // plain base, which the cast below would let through.
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_NE(dynamic_cast<ParticleEmitter*>(object.Get()), nullptr) << name;
    }
}

TEST(EmitterRecords, APointEmitterComesBackWithItsAnglesAndPosition) {
    PointEmitter saved;
    saved.minAngle = 10.0f;
    saved.maxAngle = 80.0f;
    saved.position = {-3.0f, 9.5f};
    saved.SetScript("leaf.lua");
    Core::MemoryFile file;
    // The script name takes four bytes and then the eight characters of leaf.lua. The shape takes
    // four floats, two for the position and one for each angle. Together with the three flags the
    // record is 31 bytes long.
    saved.Save(file);
    // The base part: attached flag, the name, two flags; then three floats'
    // worth of shape (a point and two angles).
    EXPECT_EQ(file.GetBuffer().GetSize(), 1u + 4u + 8u + 1u + 1u + 16u);

    PointEmitter loaded;
    loaded.Load(file);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded.minAngle, 10.0f);
    EXPECT_EQ(loaded.maxAngle, 80.0f);
    EXPECT_EQ(loaded.position, Math::Point2D(-3.0f, 9.5f));
    // The name comes back although no script was ever run: it is stored as data, and leaf.lua need
    // not exist for this test.
    EXPECT_EQ(loaded.GetScriptName(), "leaf.lua");
}

TEST(EmitterRecords, EveryShapeKeepsItsFieldsThroughTheObjectGraph) {
    const Core::Ref<LineEmitter> line(new LineEmitter());
    line->pointA = {1, 2};
    line->pointB = {3, 4};
    const Core::Ref<DiskEmitter> disk(new DiskEmitter());
    disk->center = {5, 6};
    disk->radius = 7;
    const Core::Ref<FilledRectangleEmitter> filled(new FilledRectangleEmitter(1, 1, 2, 2));
    Core::MemoryFile saved;
    // The records follow each other in one file, so they have to be read back in the order they
    // are written here.
    saved.WriteObject(line.Get());
    saved.WriteObject(disk.Get());
    saved.WriteObject(filled.Get());
    Core::MemoryFile file(saved.GetBuffer().GetData(), saved.GetBuffer().GetSize());

    const Core::Ref<LineEmitter> line2(file.ReadObjectAs<LineEmitter>());
    const Core::Ref<DiskEmitter> disk2(file.ReadObjectAs<DiskEmitter>());
    const Core::Ref<FilledRectangleEmitter> filled2(file.ReadObjectAs<FilledRectangleEmitter>());
    ASSERT_TRUE(line2 && disk2 && filled2);
    EXPECT_EQ(line2->pointB, Math::Point2D(3, 4));
    EXPECT_EQ(disk2->center, Math::Point2D(5, 6));
    EXPECT_EQ(disk2->radius, 7.0f);
    // Built from position (1, 1) and size (2, 2), so the corner opposite the first is (3, 3).
    EXPECT_EQ(filled2->corners[2], Math::Point2D(3, 3));
    // Nothing may be left over. A record that read fewer bytes than it wrote would also shift the
    // start of the next one.
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(EmitterRecords, ATruncatedRecordChangesNoShapeField) {
    LineEmitter saved;
    saved.pointA = {1, 2};
    saved.pointB = {3, 4};
    Core::MemoryFile whole;
    saved.Save(whole);
    // Tries each proper prefix of the record, from an empty file to one byte short of complete. A
    // point that took only one coordinate from the cut data would differ from its default of (0,
    // 0).
    for (std::uint32_t cut = 0; cut < whole.GetBuffer().GetSize(); ++cut) {
        Core::MemoryFile part(whole.GetBuffer().GetData(), cut);
        LineEmitter loaded;
        loaded.Load(part);
        EXPECT_TRUE(part.Failed()) << cut;
        EXPECT_EQ(loaded.pointB, Math::Point2D(0, 0)) << cut;
    }
}

// Each shape with fields away from its defaults, and the bytes its fields
// take at the end of its record.
struct RecordCase {
    const char* className;
    // ShapeBytes cuts this many bytes off the end of a record, so it has to change whenever a
    // shape saves more or fewer fields.
    std::uint32_t fieldBytes;
    // Returns a new emitter that nobody owns yet; the caller has to put it into a reference at
    // once.
    std::function<ParticleEmitter*()> make;
};

// The byte counts are four for each float: two points take 16, a centre and a radius take 12, and
// four corners take 32.
const RecordCase recordCases[] = {
    {"Orvane::PointEmitter", 16,
     [] {
         auto* point = new PointEmitter();
         point->minAngle = 15.0f;
         point->maxAngle = 30.0f;
         point->position = {-1.5f, 2.0f};
         return point;
     }},
    {"Orvane::LineEmitter", 16,
     [] {
         auto* line = new LineEmitter();
         line->pointA = {1, 2};
         line->pointB = {-3, 4};
         return line;
     }},
    {"Orvane::CircleEmitter", 12,
     [] {
         auto* circle = new CircleEmitter();
         circle->center = {5, -6};
         circle->radius = 7.5f;
         return circle;
     }},
    {"Orvane::DiskEmitter", 12,
     [] {
         auto* disk = new DiskEmitter();
         disk->center = {-8, 9};
         disk->radius = 0.25f;
         return disk;
     }},
    {"Orvane::RectangleEmitter", 32, [] { return new RectangleEmitter(10, 20, 30, 40); }},
    {"Orvane::FilledRectangleEmitter", 32, [] { return new FilledRectangleEmitter(-5, -6, 7, 8); }},
};

std::vector<std::uint8_t> Bytes(ParticleEmitter& emitter) {
    Core::MemoryFile file;
    emitter.Save(file);
    return {file.GetBuffer().GetData(), file.GetBuffer().GetData() + file.GetBuffer().GetSize()};
}

// Relies on the shape's fields being the last thing in the record and on the record being at least
// that long; a larger count would step back past its beginning.
std::vector<std::uint8_t> ShapeBytes(ParticleEmitter& emitter, std::uint32_t fieldBytes) {
    const std::vector<std::uint8_t> all = Bytes(emitter);
    return {all.end() - fieldBytes, all.end()};
}

TEST(EmitterRecords, EveryShapeCopiesItsClassAndFields) {
    for (const RecordCase& c : recordCases) {
        const Core::Ref<ParticleEmitter> source(c.make());
        const Core::Ref<ParticleEmitter> copy(source->Clone());
        ASSERT_TRUE(copy) << c.className;
        // The bytes alone cannot tell the classes apart: the record holds no class name, and both
        // rectangles save 32 bytes of corners.
        EXPECT_STREQ(copy->GetClassName(), c.className);
        EXPECT_EQ(Bytes(*copy), Bytes(*source)) << c.className;
    }
}

// A record cut anywhere fails the load; the shape's fields are all read
// or all left at their defaults.
TEST(EmitterRecords, EveryShapeLoadsItsFieldsWholeOrLeavesThemAlone) {
    for (const RecordCase& c : recordCases) {
        const Core::Ref<ParticleEmitter> source(c.make());
        const std::vector<std::uint8_t> whole = Bytes(*source);
        // The end is included, so the last round loads the complete record and must succeed while
        // every shorter one must fail.
        for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
            const Core::Ref<Core::Object> object(Core::CreateObject(c.className));
            auto& loaded = static_cast<ParticleEmitter&>(*object);
            // Taken from the same object before loading, so the comparison needs no list of
            // default values.
            const std::vector<std::uint8_t> defaults = ShapeBytes(loaded, c.fieldBytes);
            Core::MemoryFile part(whole.data(), static_cast<std::uint32_t>(cut));
            loaded.Load(part);
            if (cut == whole.size()) {
                EXPECT_FALSE(part.Failed()) << c.className;
                EXPECT_EQ(Bytes(loaded), whole) << c.className;
            } else {
                EXPECT_TRUE(part.Failed()) << c.className << " cut at " << cut;
                // Only the shape's bytes are compared, since a cut behind the base part may
                // already have changed the script name or the flags.
                EXPECT_EQ(ShapeBytes(loaded, c.fieldBytes), defaults)
                    << c.className << " cut at " << cut;
            }
        }
    }
}

// --- The scripted base and the save gates

// A test's script name as the engine's string.
Core::String Script(const std::string& name) {
    return Core::String(name.c_str());
}

class EmitterScriptTest : public ScriptTest::ScriptEngineTest {
protected:
    GameTest::ScriptFiles scripts;
};

TEST_F(EmitterScriptTest, TheBaseAsksItsScriptForPositionAndDirection) {
    ParticleEmitter emitter;
    emitter.SetScript(Script(scripts.Write("emit", R"(
        function GetPositionAndDirection(dt)
            return CreatePoint(dt * 10, 2), CreateVector(0, -1)
        end)")));
    // Running the chunk is what defines the function, so it has to come before the emitter is
    // asked for a position.
    ASSERT_TRUE(emitter.RunScript());
    Math::Point2D position;
    Math::Vector2D direction;
    emitter.GetPositionAndDirection(0.5f, position, direction);
    EXPECT_EQ(position, Math::Point2D(5.0f, 2.0f));
    EXPECT_EQ(direction, Math::Vector2D(0.0f, -1.0f));
    // Both results must be off the stack again: an emitter is asked over and over, and leftovers
    // would pile up on its thread.
    EXPECT_EQ(lua_gettop(emitter.GetScript()->GetThread()), 0);
}

// The chunk's top level already finds the emitter as "self", whether the
// script compiles its file (the first emitter) or loads the chunk the first
// one compiled (the second).
TEST_F(EmitterScriptTest, AScriptsTopLevelSeesItsEmitterAsSelf) {
    // Both emitters use the same script name, which is what lets the second take over the first
    // one's chunk.
    const std::string name = scripts.Write("self", "atTopLevel = self");
    PointEmitter first;
    LineEmitter second;
    for (ParticleEmitter* emitter :
         {static_cast<ParticleEmitter*>(&first), static_cast<ParticleEmitter*>(&second)}) {
        SCOPED_TRACE(emitter->GetClassName());
        emitter->SetScript(Script(name));
        ASSERT_TRUE(emitter->RunScript());
        lua_State* thread = emitter->GetScript()->GetThread();
        // Reads the globals as this emitter's own thread sees them, so each round finds the value
        // its own run stored.
        lua_getfield(thread, LUA_GLOBALSINDEX, "atTopLevel");
        EXPECT_EQ(ScriptUserdata::To<ParticleEmitter>(thread, -1), emitter);
        lua_pop(thread, 1);
    }
    EXPECT_EQ(second.GetScriptSource(), first.GetScript());
}

TEST_F(EmitterScriptTest, AFailingOrRecursiveScriptLeavesTheCallersValues) {
    ParticleEmitter failing;
    failing.SetScript(Script(scripts.Write("failing", R"(
        function GetPositionAndDirection(dt) error("no") end)")));
    ASSERT_TRUE(failing.RunScript());
    Math::Point2D position(1, 1);
    Math::Vector2D direction(1, 0);
    failing.GetPositionAndDirection(0.0f, position, direction);
    EXPECT_EQ(position, Math::Point2D(1, 1));
    EXPECT_EQ(direction, Math::Vector2D(1, 0));
    // The error path has to clear the stack as well, error message included.
    EXPECT_EQ(lua_gettop(failing.GetScript()->GetThread()), 0);

    // A script asking its own emitter again gets nothing for the inner call
    // instead of recursing until the stack runs out.
    ParticleEmitter recursive;
    recursive.SetScript(Script(scripts.Write("recursive", R"(
        function GetPositionAndDirection(dt)
            local p, d = self:GetPositionAndDirection(dt)
            return CreatePoint(4, 4), CreateVector(1, 0)
        end)")));
    ASSERT_TRUE(recursive.RunScript());
    // The position still holds (1, 1) from the failing script. Reading (4, 4) afterwards shows
    // that the outer call finished and delivered its result although the inner one returned
    // nothing.
    recursive.GetPositionAndDirection(0.0f, position, direction);
    EXPECT_EQ(position, Math::Point2D(4, 4));
}

TEST_F(EmitterScriptTest, ARunningScriptNotMarkedToRestartLeavesTheRecordInStep) {
    // Without the restart flag the reader reads no script data: the writer
    // must not put any there, or the shape would be read from it.
    LineEmitter saved;
    saved.pointA = {1, 2};
    saved.pointB = {3, 4};
    saved.SetScript(Script(scripts.Write("managed", "function Save() end")));
    ASSERT_TRUE(saved.RunScript());
    // Gives the running script something that could be saved; without a managed object the test
    // would show less about stray data in the record.
    saved.AddManagedObject(new Orvane::GameObject(), "helper");
    Core::MemoryFile file;
    saved.Save(file);

    LineEmitter loaded;
    loaded.Load(file);
    EXPECT_FALSE(file.Failed());
    // Script data written without being read would show up here as leftover bytes, or in the
    // points below as wrong coordinates.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded.pointA, Math::Point2D(1, 2));
    EXPECT_EQ(loaded.pointB, Math::Point2D(3, 4));
    EXPECT_EQ(loaded.GetScript(), nullptr);
}

TEST_F(EmitterScriptTest, ARestartingScriptSavesAndReloadsItsManagedObjects) {
    const std::string name = scripts.Write("restart", R"(
        loads = 0
        function Constructor() self:AddManagedObject(CreateHelper(), "helper") end
        function Load() loads = loads + 1 end)");
    // The script's constructor needs a game object: one made here.
    const Core::Ref<Orvane::GameObject> helper(new Orvane::GameObject());
    helper->SetPosition(6, 7);
    // A Lua C function is a plain function pointer, so the lambda cannot capture the helper. The
    // pointer travels as the closure's first upvalue instead.
    lua_pushlightuserdata(Main(), helper.Get());
    lua_pushcclosure(
        Main(),
        [](lua_State* state) {
            auto* object =
                static_cast<Orvane::GameObject*>(lua_touserdata(state, lua_upvalueindex(1)));
            return object->PushToScript(state);
        },
        1);
    lua_setglobal(Main(), "CreateHelper");

    LineEmitter saved;
    saved.pointB = {9, 9};
    saved.SetScript(Script(name));
    // Has to be set before saving, since it decides whether script data goes into the record and
    // whether loading starts the script.
    saved.SetRunScriptOnLoad(true);
    ASSERT_TRUE(saved.RunScript());
    // Shows that RunScript called the script's Constructor; otherwise there would be no managed
    // object to save.
    ASSERT_EQ(saved.GetManagedObjects().size(), 1u);
    Core::MemoryFile file;
    saved.Save(file);

    LineEmitter loaded;
    loaded.Load(file);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded.pointB, Math::Point2D(9, 9));
    ASSERT_NE(loaded.GetScript(), nullptr);
    lua_getfield(loaded.GetScript()->GetThread(), LUA_GLOBALSINDEX, "loads");
    // The top level sets loads to 0 and Load adds one, so 1 means that loading ran the chunk and
    // then called Load exactly once.
    EXPECT_EQ(lua_tonumber(loaded.GetScript()->GetThread(), -1), 1.0);
    lua_pop(loaded.GetScript()->GetThread(), 1);
}

TEST_F(EmitterScriptTest, AnAttachedEmitterWithoutItsScriptWritesTheGateClear) {
    // Attached and marked to restart, but with no script on this side (as
    // loaded from a record that did not restart it): the reader would look
    // for script data, so the attached flag goes out clear.
    LineEmitter source;
    source.pointA = {5, 5};
    source.SetScript(Script(scripts.Write("gate", "x = 1")));
    ASSERT_TRUE(source.RunScript());
    Core::MemoryFile first;
    source.Save(first);
    LineEmitter middle;
    middle.Load(first);
    ASSERT_TRUE(middle.IsScriptAttached());
    ASSERT_EQ(middle.GetScript(), nullptr);
    // Completes the combination under test: attached, marked to restart, and without a script.
    middle.SetRunScriptOnLoad(true);

    Core::MemoryFile second;
    middle.Save(second);
    // The attached flag is the first byte of the record.
    EXPECT_EQ(second.GetBuffer().GetData()[0], 0u);
    LineEmitter last;
    last.Load(second);
    EXPECT_FALSE(second.Failed());
    EXPECT_EQ(last.pointA, Math::Point2D(5, 5));
}

TEST_F(EmitterScriptTest, AScriptedCloneGetsAScriptOfItsOwnAndHearsOnClone) {
    CircleEmitter source;
    source.radius = 12.0f;
    source.SetScript(Script(scripts.Write("clone", R"(
        constructed = (constructed or 0) + 1
        function Constructor() constructorRuns = 1 end
        function OnClone(from) clonedFrom = from end)")));
    ASSERT_TRUE(source.RunScript());
    // The name given here is also the global under which the script finds the object, which is
    // checked on the copy below.
    source.AddManagedObject(new Orvane::GameObject(), "helper");

    const Core::Ref<ParticleEmitter> copy(source.Clone());
    ASSERT_NE(copy->GetScript(), nullptr);
    EXPECT_NE(copy->GetScript(), source.GetScript());
    EXPECT_TRUE(copy->IsCloneScriptPending());
    EXPECT_TRUE(copy->IsScriptAttached());
    EXPECT_EQ(copy->GetScriptSource(), source.GetScript());
    EXPECT_EQ(static_cast<CircleEmitter&>(*copy).radius, 12.0f);
    ASSERT_EQ(copy->GetManagedObjects().size(), 1u);
    // The managed object is copied too, so source and copy do not share one helper.
    EXPECT_NE(copy->GetManagedObjects()[0], source.GetManagedObjects()[0]);

    // The three values read below are left on the stack one above the other, so -1 is the newest
    // each time, and one call clears them at the end.
    lua_State* thread = copy->GetScript()->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "constructorRuns");
    // The source's own constructor did set this global, so nil also shows that the copy has
    // globals separate from the source's.
    EXPECT_TRUE(lua_isnil(thread, -1)); // the copy's constructor does not run
    lua_getfield(thread, LUA_GLOBALSINDEX, "clonedFrom");
    EXPECT_EQ(ScriptUserdata::To<ParticleEmitter>(thread, -1), &source);
    lua_getfield(thread, LUA_GLOBALSINDEX, "helper");
    EXPECT_EQ(ScriptUserdata::To<Orvane::GameObject>(thread, -1), copy->GetManagedObjects()[0]);
    lua_settop(thread, 0);
}

TEST_F(EmitterScriptTest, TheSixRowsWorkFromAScript) {
    const Core::Ref<LineEmitter> line(new LineEmitter());
    line->pointB = {10, 0};
    line->PushToScript(Main());
    lua_setglobal(Main(), "line");
    EXPECT_EQ(ScriptTest::RunLua(Main(), R"(
        p, d = line:GetPositionAndDirection(0)
        copy = line:Clone())"),
              "");
    EXPECT_EQ(ScriptTest::Number(Main(), "p.Y"), 0.0);
    EXPECT_EQ(ScriptTest::Number(Main(), "d.Y"), 1.0);
    // Leaving out the time step gives no results at all, rather than a point and a vector.
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "line:GetPositionAndDirection()"), 0);
    lua_getglobal(Main(), "copy");
    auto* copy = ScriptUserdata::To<LineEmitter>(Main(), -1);
    lua_pop(Main(), 1);
    ASSERT_NE(copy, nullptr);
    // The pointer was borrowed from a script value; this reference keeps the clone alive whatever
    // Lua does with its own.
    const Core::Ref<LineEmitter> keep(copy);
    EXPECT_EQ(copy->pointB, Math::Point2D(10, 0));
    // The shapes are accepted as the base.
    lua_getglobal(Main(), "copy");
    EXPECT_NE(ScriptUserdata::To<ParticleEmitter>(Main(), -1), nullptr);
    lua_pop(Main(), 1);
}

} // namespace ParticleEmitterTest
