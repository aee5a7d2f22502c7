#pragma once

// Physics2D::GravityForce: mass x magnitude along a fixed direction, at the
// centre of mass. The game gives falling objects and the character
// ((0, -1), 9.8). Without a body the last result stays.

#include "physics/Physics_Force.h"

namespace Physics2D {

class GravityForce : public Force {
public:
    // The registry's creator: straight down at 9.8.
    GravityForce() : GravityForce({0.0f, -1.0f}, 9.8f) {}
    // direction is normalised (left as it is when shorter than 0.0005);
    // magnitude in world units / s^2. Never expires.
    GravityForce(const Math::Vector2D& direction, float magnitude);
    GravityForce(const GravityForce& other) = default;

    const Math::Vector2D& GetDirection() const { return direction; }
    float GetMagnitude() const { return magnitude; }

    GravityForce* Clone() override;
    void Evaluate(float dt) override;
    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    // The base record, then direction and magnitude. A load refuses a
    // direction the constructor would not leave (of a length neither about 1
    // nor below 0.0005) and a magnitude beyond the game's gravities
    // (Ranges::MaximumGravity either way; the constructor takes any).
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(GravityForce); }

private:
    // How far from 1 a normalised direction's length may lie: float rounding
    // gives a few units in the last place, far below this.
    static constexpr float UnitTolerance = 1.0e-3f;

    Math::Vector2D direction;
    float magnitude = 0.0f;
};

} // namespace Physics2D
