#pragma once

// Internal to the collision library (and its tests): the swept shape tests
// as pure functions. Each takes the object's motion, the sub-step and the
// shapes as plain values and returns the contacts it found, in the order it
// found them, as events for the caller's record to take or drop (the
// earliest-fraction rules live with the records, not here). The member
// functions of DynamicObject place the shapes, call these, and replay the
// events into their records.
//
// Conventions as in Collision_ContactGeometry.h: y up, a segment collides on
// its left normal's side only, angles in degrees.

#include "collision/Collision_ContactGeometry.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>

namespace Collision2D::SweepKernels {

// An object's motion over a pass: its start pose and how far it moves and
// turns by the end. t is the fraction of the motion.
struct SweptPose {
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Vector2D displacement;
    float rotationDelta = 0.0f;

    // A point given in object coordinates, placed at t.
    Math::Point2D At(float t, const Math::Point2D& local) const;
    // A point at rel from the object's position, turned and moved by the
    // motion's first t (about that position).
    Math::Point2D Moved(float t, const Math::Point2D& rel) const;
    // The same form with the motion negated (not its inverse).
    Math::Point2D MovedBack(float t, const Math::Point2D& rel) const;
};

// Sub-step i of n of a motion.
struct SweepStep {
    float step = 1.0f;       // 1 / n
    float t0 = 0.0f;         // the sub-step's start, as a fraction of the motion
    float t1 = 1.0f;         // its end
    float toEnd = 0.0f;      // (n - i) step: from the sub-step's end to the motion's end
    float throughEnd = 1.0f; // (n - i + 1) step: from the sub-step's start
};

SweepStep MakeSweepStep(std::int32_t n, std::int32_t i);

// One contact a kernel found.
enum class SweepEventKind {
    Crossing, // a shape met the other at fraction value of the sub-step
    Overlap,  // the shapes overlapped at the sub-step's start by depth value
    Grazing,  // a contact the sweep cannot time (tangency, sliding along): fraction 1
};

struct SweepEvent {
    SweepEventKind kind = SweepEventKind::Crossing;
    float value = 0.0f;
    // Overlap: a depth equal to the limit counts too. Grazing: the contact
    // joins a record whose earliest fraction is below 1.
    bool inclusive = false;
    int count = 1;
    ContactDetail::ContactPoint points[2];
};

struct SweepEvents {
    // Every end point of the two shapes meets the other at most twice.
    static constexpr int Capacity = 8;
    SweepEvent events[Capacity];
    int count = 0;
    // Some facing condition held: the shapes approached each other.
    bool approach = false;

    void Crossing(float fraction, const ContactDetail::ContactPoint* points, int n);
    void Overlap(float depth, bool inclusive, const ContactDetail::ContactPoint& point);
    void Grazing(const ContactDetail::ContactPoint& point, bool inclusive);
};

// A circle of the moving object, placed.
struct SweptCircle {
    Math::Point2D local;        // its centre in object coordinates
    float radius = 0.0f;
    Math::Point2D startPlaced;  // its centre at the start of the motion
    Math::Point2D c0, c1;       // its centre at the sub-step's start and end
};

// A segment of the moving object, placed.
struct SweptSegment {
    Math::LineSegment2D local; // in object coordinates
    Math::LineSegment2D start; // at the sub-step's start
    Math::LineSegment2D end;   // at its end
};

// --- Against a static circle (penetrations never negative).

// The segment's end shape against the circle.
SweepEvents SweepSegmentAgainstStaticCircle(const SweptPose& pose, const SweepStep& step,
                                            const Math::LineSegment2D& end,
                                            const Math::Circle2D& target);

SweepEvents SweepCircleAgainstStaticCircle(const SweptPose& pose, const SweptCircle& circle,
                                           const Math::Circle2D& target);

// --- Against a static segment (penetrations never negative).

// keepLater: the object turns, so the later of two events is kept too.
SweepEvents SweepSegmentAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                             const SweptSegment& segment,
                                             const Math::LineSegment2D& target, bool keepLater);

SweepEvents SweepCircleAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                            const SweptCircle& circle,
                                            const Math::LineSegment2D& target);

// --- Against a segment of another dynamic object, held still for the
// sub-step. Penetrations as measured (the record keeps them non-negative);
// the points of a two-point event share the first one's normal and depth.
SweepEvents SweepSegmentAgainstSegment(const SweptPose& pose, const SweepStep& step,
                                       const SweptSegment& segment,
                                       const Math::LineSegment2D& held, bool keepLater);

} // namespace Collision2D::SweepKernels
