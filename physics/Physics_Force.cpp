#include "physics/Physics_Force.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Ranges.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

Force::Force(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive)
    : position(position), vector(vector), timeToLive(timeToLive) {}

Force::Force(const Force& other)
    : Core::Object(other), position(other.position), vector(other.vector), time(other.time),
      timeToLive(other.timeToLive) {}

void Force::Initialize(RigidBody* owner) {
    body = owner;
    localPosition = owner != nullptr ? owner->GetInverseMatrix() * position : position;
}

bool Force::Update(float dt) {
    time = time + dt;
    if (body != nullptr) {
        position = body->GetMatrix() * localPosition;
        arm = position - body->GetCenterOfMass();
    }
    Evaluate(dt);
    return timeToLive <= 0.0f || time < timeToLive;
}

int Force::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Force");
}

Core::File& Force::Save(Core::File& file) {
    file << position << vector << localPosition << arm << time << timeToLive << evaluatedForce
         << evaluatedTorque;
    return file;
}

Core::File& Force::Load(Core::File& file) {
    file >> position >> vector >> localPosition >> arm >> time >> timeToLive >> evaluatedForce >>
        evaluatedTorque;
    // Every value goes into the body's force sum: points, arms, the force's
    // own vector, results and times within the world's extent
    // (physics/Physics_Ranges.h); the clock starts at 0 and moves on by steps
    // of at least 0.
    if (!file.Failed())
        Core::RequireUsable(
            file, Ranges::AreState({position.x, position.y, vector.x, vector.y, localPosition.x,
                                    localPosition.y, arm.x, arm.y, timeToLive, evaluatedForce.x,
                                    evaluatedForce.y, evaluatedTorque, time}) &&
                      time >= 0.0f);
    return file;
}

} // namespace Physics2D
