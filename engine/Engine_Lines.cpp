#include "engine/Engine_Lines.h"

#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"

namespace Engine {

void SubmitLineItem(const Core::Vector<Math::Vector3D>& points, const Math::Matrix4& world,
                    const Math::Color& color, float opacity, bool overlay) {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (points.empty() || queue == nullptr)
        return;
    RenderItem item;
    item.world = world;
    // Not copied: the points stay unchanged until the queue is flushed.
    item.vertexArray = points.data();
    item.vertexCount = static_cast<std::int32_t>(points.size());
    item.color = {color.r, color.g, color.b, opacity};
    item.primitiveKind = Renderer::PrimitiveLines;
    item.isOverlay = overlay;
    queue->Submit(item);
}

Lines::Lines() = default;

Lines::Lines(const Lines& other) : Node(other), points(other.points) {}

Lines::~Lines() = default;

Lines* Lines::Clone() {
    return new (__FILE__, __LINE__) Lines(*this);
}

void Lines::Update(float) {
    worldMatrix = GetParentWorldMatrix();
}

void Lines::Draw(const Math::Frustum&) {
    Render();
}

void Lines::RenderTree() {
    Render();
}

void Lines::Render() {
    if (visible)
        SubmitLineItem(points, worldMatrix, color, opacity, hudObject);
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
    return segment < GetSegmentCount() ? &points[2 * static_cast<std::size_t>(segment)] : nullptr;
}

Math::Vector3D* Lines::GetPointB(std::uint32_t segment) {
    return segment < GetSegmentCount() ? &points[2 * static_cast<std::size_t>(segment) + 1]
                                       : nullptr;
}

} // namespace Engine
