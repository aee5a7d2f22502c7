#pragma once

// Physics2D::ConstantForce: a fixed vector, applied by mode:
//   0 at the centre of mass (force = vector, no torque; the default),
//   1 as a pure torque (torque = vector.x, no force),
//   2 at the application point (force = vector, torque = arm x vector).
// Any other mode leaves the last result as it was. The mode is not part of the
// file record, so a loaded constant force acts at the centre of mass.

#include "physics/Physics_Force.h"

#include <cstdint>

namespace Physics2D {

class ConstantForce : public Force {
public:
    enum Mode : std::int32_t { AtCenterOfMass = 0, PureTorque = 1, AtPoint = 2 };

    ConstantForce() : Force({}, {}, 0.0f) {}
    ConstantForce(const Math::Vector2D& vector, float timeToLive, Mode how = AtCenterOfMass)
        : Force({}, vector, timeToLive), mode(how) {}
    ConstantForce(const ConstantForce& other) = default;

    std::int32_t GetMode() const { return mode; }

    ConstantForce* Clone() override;
    void Evaluate(float dt) override;
    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(ConstantForce); }

protected:
    std::int32_t mode = AtCenterOfMass;
};

} // namespace Physics2D
