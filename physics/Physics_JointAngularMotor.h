#pragma once

// Physics2D::JointAngularMotor: drives the relative angular velocity of the two
// bodies towards speed with a torque of at most maximumTorque either way. A
// motor with maximumTorque 0 cannot act.

#include "physics/Physics_Joint.h"

namespace Physics2D {

class JointAngularMotor : public Joint {
public:
    JointAngularMotor() : Joint(AngularMotorType, 1) {}
    // speed in radians per second; maximumTorque bounds the row's impulse.
    JointAngularMotor(float speed, float maximumTorque)
        : Joint(AngularMotorType, 1), speed(speed), maximumTorque(maximumTorque) {}

    float GetSpeed() const { return speed; }
    float GetMaximumTorque() const { return maximumTorque; }
    void SetSpeed(float radiansPerSecond) { speed = radiansPerSecond; }
    void SetMaximumTorque(float value) { maximumTorque = value; }

    void BuildRows() override;

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(JointAngularMotor); }

private:
    float speed = 0.0f;
    float maximumTorque = 0.0f;
};

} // namespace Physics2D
