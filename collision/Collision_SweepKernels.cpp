/*
 * Appends the contacts a sweep kernel reports to a fixed array in call order; count is not reset
 * here, so each kernel call needs a fresh collector.
 */
#include "collision/Collision_SweepKernels.h"

namespace Collision2D::SweepKernels {

using namespace ContactDetail;

void SweepEvents::Crossing(float fraction, const ContactPoint* points, int n) {
    // With eight events held, a ninth is dropped without notice and the earlier ones stay.
    if (count >= Capacity)
        return;
    SweepEvent& e = events[count++];
    e.kind = SweepEventKind::Crossing;
    e.value = fraction;
    e.count = n;
    for (int k = 0; k < n && k < 2; ++k)
        e.points[k] = points[k];
}

void SweepEvents::Overlap(float depth, bool inclusive, const ContactPoint& point) {
    if (count >= Capacity)
        return;
    SweepEvent& e = events[count++];
    e.kind = SweepEventKind::Overlap;
    // A distance here, whereas the other two kinds store a fraction.
    e.value = depth;
    e.inclusive = inclusive;
    e.count = 1;
    e.points[0] = point;
}

void SweepEvents::Grazing(const ContactPoint& point, bool inclusive) {
    if (count >= Capacity)
        return;
    SweepEvent& e = events[count++];
    e.kind = SweepEventKind::Grazing;
    // The contact has no time of its own, so it counts as met at the sub-step's end.
    e.value = 1.0f;
    e.inclusive = inclusive;
    e.count = 1;
    e.points[0] = point;
}

} // namespace Collision2D::SweepKernels
