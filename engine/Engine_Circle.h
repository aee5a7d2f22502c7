#pragma once

// Engine::Circle: the scene-graph leaf that draws a circle outline as line
// segments.
//
// The outline lies in the node's z = 0 plane, centred on its origin, and
// runs counter-clockwise from the +x axis in whole-degree steps: with a step
// s it has floor(360 / s) + 1 segments, the first of zero length; when s
// divides 360 the last ends back at (r, 0, 0) and the circle closes. It is
// drawn as Engine::Lines is (same update, same item), and keeps
// Engine::Node's class name and record.

#include "core/Core_Allocator.h"
#include "engine/Engine_Drawable.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"

#include <cstdint>

namespace Engine {

class Circle : public Drawable {
public:
    // White, opacity 1, then SetRadius(radius, step).
    Circle(float radius, std::int32_t step);
    ~Circle() override;

    // The node's copy, the points, the colour and the opacity.
    Circle* Clone() override;

    // The world matrix becomes the parent's; no callback, no controllers.
    void Update(float dt) override;
    void Render() override;

    // Rebuilds the outline for radius with a step in degrees. A step below 1
    // would never reach 360: it leaves the outline empty.
    void SetRadius(float radius, std::int32_t step);
    std::uint32_t GetSegmentCount() const { return static_cast<std::uint32_t>(points.size() / 2); }
    const Core::Vector<Math::Vector3D>& GetPoints() const { return points; }

    // The owner writes these directly.
    Math::Color color = Math::Color::White;
    float opacity = 1.0f;

private:
    Circle(const Circle& other);

    Core::Vector<Math::Vector3D> points;
};

} // namespace Engine
