#pragma once

// The static-collision text file of a layer: its static line segments and
// circles, read with formatted extraction (blanks before every field are
// skipped; numbers in the C locale).
//
//   <heading word>
//   n                                  signed count of line segments
//   x1 s y1 s x2 s y2 s z s userId     n times
//   <heading word>
//   m                                  signed count of circles
//   x s y s radius s z s userId        m times
//
// Each s is exactly one non-blank character, read and ignored: "1, 2" and
// "1 ,2" separate, "1 2" does not (the 2 is taken as the separator). z is a
// float whose value truncated toward zero keeps its low 8 bits as the z
// level (257 gives 1, -1.5 gives 255); userId is an unsigned 32-bit number.
// A count of 0 or less means no records of that kind. LF and CR LF alike.
//
// The file is outside input. Reading stops at the first field that cannot
// be read: the records read whole before it are kept, a record cut short is
// dropped. A count above what a collision layer can hold (2,999 shapes of
// each kind) is refused: no record of that kind is read and reading stops.

#include "collision/Collision_ObjectId.h"
#include "math/Math_Point2D.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Orvane::StaticCollision {

struct SegmentRecord {
    Math::Point2D start;
    Math::Point2D end;
    std::uint8_t zLevel = 0;
    std::uint32_t userId = 0;
};

struct CircleRecord {
    Math::Point2D centre;
    float radius = 0.0f;
    std::uint8_t zLevel = 0;
    std::uint32_t userId = 0;
};

// The largest counts accepted: the slots a collision layer has.
inline constexpr std::uint32_t MaximumSegmentRecords = Collision2D::MaxStaticLineSegmentSlot;
inline constexpr std::uint32_t MaximumCircleRecords = Collision2D::MaxStaticCircleSlot;

struct ReadResult {
    std::uint32_t segments = 0; // records handed on
    std::uint32_t circles = 0;
    bool complete = false;      // the whole layout was read
};

// Parses text and hands every whole record on as it is read, segments
// before circles.
ReadResult Read(std::string_view text, const std::function<void(const SegmentRecord&)>& onSegment,
                const std::function<void(const CircleRecord&)>& onCircle);

// The z level of a z field: truncated toward zero, low 8 bits; NaN and
// infinities give 0.
std::uint8_t NarrowZLevel(float z);

} // namespace Orvane::StaticCollision
