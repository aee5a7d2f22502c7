#pragma once

// Physics2D::DragForce: slows a body in proportion to its speed:
// force = -linearCoefficient x velocity, torque = -angularCoefficient x the
// angular velocity in degrees per second. The velocity read is the stored one,
// which the engine keeps multiplied by its scale. Without a body the last
// result stays. A drag force made by class name has both coefficients 0 (no
// drag) until it is loaded.

#include "physics/Physics_Force.h"

namespace Physics2D {

class DragForce : public Force {
public:
    DragForce() : Force({}, {}, 0.0f) {}
    DragForce(float linear, float angular)
        : Force({}, {}, 0.0f), linearCoefficient(linear), angularCoefficient(angular) {}
    DragForce(const DragForce& other) = default;

    float GetLinearCoefficient() const { return linearCoefficient; }
    float GetAngularCoefficient() const { return angularCoefficient; }

    DragForce* Clone() override;
    void Evaluate(float dt) override;
    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    // The base record, then the linear and the angular coefficient.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(DragForce); }

private:
    float linearCoefficient = 0.0f;
    float angularCoefficient = 0.0f;
};

} // namespace Physics2D
