/*
 * Keeps segments as consecutive pairs in one flat point array and submits the array as a single
 * item, placed by the world matrix the last Update stored.
 */
#include "engine/Engine_Lines.h"

#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"

namespace Engine {

Lines::Lines() = default;

// Colour and opacity are absent from the list, so the copy takes their in-class defaults.
Lines::Lines(const Lines& other) : Drawable(other), points(other.points) {}

Lines::~Lines() = default;

Lines* Lines::Clone() {
    return new (__FILE__, __LINE__) Lines(*this);
}

void Lines::Update(float) {
    // Nothing is merged into the parent's box, so segments never widen the group's bounds.
    worldMatrix = GetParentWorldMatrix();
}

void Lines::Render() {
    if (!visible || points.empty())
        return;
    // The points are not copied: they stay unchanged until the queue is
    // flushed.
    RenderItem item = MakeLinesItem(points, worldMatrix, {color.r, color.g, color.b, opacity});
    Submit(item);
}

void Lines::AddSegment(const Math::Vector3D& a, const Math::Vector3D& b) {
    points.push_back(a);
    points.push_back(b);
}

void Lines::SetPointA(std::uint32_t segment, const Math::Vector3D& point) {
    if (Math::Vector3D* target = GetPointA(segment))
        *target = point;
}

void Lines::SetPointB(std::uint32_t segment, const Math::Vector3D& point) {
    if (Math::Vector3D* target = GetPointB(segment))
        *target = point;
}

Math::Vector3D* Lines::GetPointA(std::uint32_t segment) {
    // With 8 points, segment 3 gives index 6 and segment 4 gives null. The pointer lasts only
    // until AddSegment reallocates the array.
    return segment < GetSegmentCount() ? &points[2 * static_cast<std::size_t>(segment)] : nullptr;
}

Math::Vector3D* Lines::GetPointB(std::uint32_t segment) {
    return segment < GetSegmentCount() ? &points[2 * static_cast<std::size_t>(segment) + 1]
                                       : nullptr;
}

} // namespace Engine
