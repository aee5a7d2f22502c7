#include "physics/Physics_JointAngularMotor.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Ranges.h"

namespace Physics2D {

namespace {
Core::ClassRegistration jointAngularMotorRegistration("Physics2D::JointAngularMotor",
                                                      &Core::CreateInstance<JointAngularMotor>);
} // namespace

void JointAngularMotor::BuildRows() {
    const float row0[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    // The bias is the speed itself, not a position error over the step.
    WriteRow(0, row0, speed, 0.0f, -maximumTorque, maximumTorque);
}

int JointAngularMotor::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JointAngularMotor");
}

Core::File& JointAngularMotor::Save(Core::File& file) {
    Joint::Save(file);
    return file << speed << maximumTorque;
}

Core::File& JointAngularMotor::Load(Core::File& file) {
    Joint::Load(file);
    file >> speed >> maximumTorque;
    // Both go into the motor's row: a speed within the world's extent, a
    // torque bound not below 0 (the row's lower bound is its negation).
    if (!file.Failed())
        Core::RequireUsable(file, Ranges::AreState({speed, maximumTorque}) && maximumTorque >= 0.0f);
    return file;
}

const char* JointAngularMotor::GetClassName() const {
    return "Physics2D::JointAngularMotor";
}

} // namespace Physics2D
