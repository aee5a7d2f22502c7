/*
 * Stores the contacts reported by a kernel in a fixed array, in the order they arrive; the three
 * reporting methods all take their slot from Next and then fill in the points.
 */
#include "collision/Collision_SweptMotion.h"

namespace Collision2D::SweepKernels {

using namespace ContactDetail;

SweepEvent* SweepEvents::Next(SweepEventKind kind, float value, bool inclusive, int n) {
    // A full array drops the contact: callers get null and copy no points.
    if (count >= Capacity)
        return nullptr;
    SweepEvent& e = events[count++];
    e.kind = kind;
    e.value = value;
    e.inclusive = inclusive;
    e.count = n;
    return &e;
}

void SweepEvents::Crossing(float fraction, const ContactPoint* points, int n) {
    if (SweepEvent* e = Next(SweepEventKind::Crossing, fraction, false, n))
        for (int k = 0; k < n && k < 2; ++k)
            e->points[k] = points[k];
}

void SweepEvents::Overlap(float depth, bool inclusive, const ContactPoint& point) {
    if (SweepEvent* e = Next(SweepEventKind::Overlap, depth, inclusive, 1))
        e->points[0] = point;
}

void SweepEvents::Grazing(const ContactPoint& point, bool inclusive) {
    if (SweepEvent* e = Next(SweepEventKind::Grazing, 1.0f, inclusive, 1))
        e->points[0] = point;
}

} // namespace Collision2D::SweepKernels
