#pragma once

// Orvane::Circle: a game object that draws a circle outline centred on its
// position (an Engine::Circle under its node, built in 5-degree steps: 73
// segments, the first of zero length). Colour, opacity and visibility are
// the object's, as for Orvane::Line. Scripts see it as a "GameObject".
//
// Record, after the game object's: the radius (float).
// Main thread only.

#include "core/Core_Ref.h"
#include "engine/Engine_Circle.h"
#include "framework/Orvane_GameObject.h"

namespace Orvane {

class Circle : public GameObject {
public:
    // The outline's step in degrees.
    static constexpr std::int32_t OutlineStep = 5;

    // The registry's circle: no drawable until Load gives it its radius.
    Circle() = default;
    explicit Circle(float radius);
    ~Circle() override;

    Circle* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Circle"; }
    std::uint32_t GetSize() const override { return sizeof(Circle); }
    void PostFrameUpdate(float dt) override;

    // Stores the radius and rebuilds the outline.
    void SetRadius(float value);
    float GetRadius() const { return radius; }
    const Core::Ref<Engine::Circle>& GetDrawable() const { return engineCircle; }

protected:
    Circle(const Circle& source);

private:
    void Attach();

    Core::Ref<Engine::Circle> engineCircle;
    float radius = 0.0f;
};

} // namespace Orvane
