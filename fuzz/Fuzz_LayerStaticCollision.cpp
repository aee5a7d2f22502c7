// The static-collision text file of a layer on any text: the reader must
// stop at the end, never hand on a record it did not read whole, and every
// record it hands on must fit a collision layer and its grid.

#include "FuzzSupport.h"

#include "collision/Collision_Engine.h"
#include "framework/Orvane_LayerStaticCollision.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Aborts instead of using assert, so a broken rule stops the run in builds with NDEBUG as well,
// and libFuzzer keeps the input that broke it.
void Check(bool condition) {
    if (!condition)
        std::abort();
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    seeds.Add("level-layer", "Lines\n2\n10.5,20,30,40,2.9,7\n0,0,100,0,1,8\n"
                             "Circles\n1\n50,50,12.5,0,3\n");
    // The looser spelling of the same layout: CRLF line ends, semicolons with spaces round them,
    // and a fifth field of 257, one more than a byte holds plus one.
    seeds.Add("crlf", "Lines\r\n1\r\n 1 ; 2 ; 3 ; 4 ; 257 ; 9 \r\nCircles\r\n0\r\n");
    seeds.Add("empty", "Lines\n0\nCircles\n0\n");
    // Claims three segments but ends after three of the third one's six numbers, and has no
    // circles part: the case of a record that is not whole.
    seeds.Add("cut", "Lines\n3\n1,1,2,2,0,1\n3,3,4,4,0,2\n5,5,6");
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    // A new engine for each input, so no shape of an earlier input can change what this one does.
    Collision2D::CollisionEngine engine;
    const int layer = engine.AddLayer();
    engine.SetLayerGrid(static_cast<std::uint32_t>(layer), Math::Point2D(0, 0), 800, 600, 100);
    std::uint32_t segments = 0, circles = 0;
    // The reader hands each record to one of the two callbacks as it goes, so the counts below are
    // taken independently of those it returns.
    const auto result = Orvane::StaticCollision::Read(
        std::string_view(reinterpret_cast<const char*>(data), size),
        [&](const Orvane::StaticCollision::SegmentRecord& record) {
            // Holds the order of the file: once a circle has been handed on, no segment may
            // follow.
            Check(circles == 0);
            Check(std::isfinite(record.start.x) && std::isfinite(record.end.y));
            auto* shape = new Collision2D::StaticCollisionLineSegment();
            shape->SetLineSegment(new Math::LineSegment2D(record.start, record.end));
            shape->SetZCollision(record.zLevel);
            shape->SetUserId(record.userId);
            // A zero return stops the run, so it is not enough for a record to parse: the layer
            // with the grid set above must take it too.
            Check(engine.AddObject(*shape, static_cast<std::uint32_t>(layer), {}) != 0);
            ++segments;
        },
        [&](const Orvane::StaticCollision::CircleRecord& record) {
            Check(std::isfinite(record.radius));
            auto* shape = new Collision2D::StaticCollisionCircle();
            shape->SetCircle(new Math::Circle2D(record.centre, record.radius));
            shape->SetZCollision(record.zLevel);
            shape->SetUserId(record.userId);
            Check(engine.AddObject(*shape, static_cast<std::uint32_t>(layer), {}) != 0);
            ++circles;
        });
    // A mismatch means that the reader counted a record it never handed on, or the other way
    // round.
    Check(result.segments == segments && result.circles == circles);
    Check(segments <= Orvane::StaticCollision::MaximumSegmentRecords);
    Check(circles <= Orvane::StaticCollision::MaximumCircleRecords);
    // A pass over the filled layer.
    engine.Update(1.0f / 60.0f);
    // Removal runs after the update, so it works on a layer that has been through a pass, not on
    // one just filled.
    engine.RemoveStaticObjects(static_cast<std::uint32_t>(layer));
    return 0;
}
