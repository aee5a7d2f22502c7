#pragma once

// Engine::Lines: the scene-graph leaf that draws line segments in one
// colour.
//
// Segment i runs from point 2i to point 2i + 1. The points are in the node's
// frame, which is its parent's (the drawable has no transform of its own).
// They are drawn untextured by the render queue's lines effect, straight
// from the point array (no mesh, no copy per frame), in the blended pass and
// without culling. The drawn colour is the colour's red, green and blue with
// the opacity as alpha.
//
// The game's line object and the collision-data displays own these; the
// drawable keeps Engine::Node's class name and record (its points and colour
// are not saved).

#include "core/Core_Allocator.h"
#include "engine/Engine_Drawable.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"

#include <cstdint>

namespace Engine {

class Lines : public Drawable {
public:
    // No points, white, opacity 1.
    Lines();
    ~Lines() override;

    // The node's copy and the points, but white and opacity 1: the owner
    // gives the copy its colour.
    Lines* Clone() override;

    // The world matrix becomes the parent's; no callback, no controllers.
    void Update(float dt) override;
    // One item of every point, unless hidden or empty.
    void Render() override;

    // Appends a, then b.
    void AddSegment(const Math::Vector3D& a, const Math::Vector3D& b);
    // Segments outside the list are ignored by the setters; the getters give
    // null for them.
    void SetPointA(std::uint32_t segment, const Math::Vector3D& point);
    void SetPointB(std::uint32_t segment, const Math::Vector3D& point);
    Math::Vector3D* GetPointA(std::uint32_t segment);
    Math::Vector3D* GetPointB(std::uint32_t segment);
    std::uint32_t GetSegmentCount() const { return static_cast<std::uint32_t>(points.size() / 2); }
    const Core::Vector<Math::Vector3D>& GetPoints() const { return points; }

    // The owner writes these directly.
    Math::Color color = Math::Color::White;
    float opacity = 1.0f;

private:
    Lines(const Lines& other);

    Core::Vector<Math::Vector3D> points;
};

} // namespace Engine
