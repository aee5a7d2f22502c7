/*
 * Pins two bodies at a pair of anchors. Prepare turns the world anchors and axis into body space
 * and notes the starting angle; on a step, CountActiveRows decides between two and three rows, and
 * BuildRows brings the geometry back to world space and writes them. Both ask LimitState whether
 * the angle limit acts, so the bodies' angles must not change between the two calls, or the count
 * and the rows written would disagree.
 */
#include "physics/Physics_JointNail.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "math/Math_Epsilon.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Ranges.h"
#include "physics/Physics_RigidBody.h"

#include <cmath>

namespace Physics2D {

namespace {
Core::ClassRegistration jointNailRegistration("Physics2D::JointNail",
                                              &Core::CreateInstance<JointNail>);

// Margin of the angle limit, degrees.
constexpr float NailLimitMargin = 0.01f;
} // namespace

float JointNail::GetRelativeAngle() const {
    const float turned = body2->GetOrientation() - body1->GetOrientation();
    const float relative = turned - referenceAngle;
    // fmod keeps the sign and drops whole turns: 370 becomes 10 and -370 becomes -10, but 350
    // stays 350 and is not read as -10.
    return std::fmod(relative, 360.0f);
}

int JointNail::LimitState(float& violation) const {
    const float p = GetRelativeAngle();
    // The margin brings the row in just before the limit: with angleLimit 30 it starts below
    // -29.99, and an angle of -32 gives a violation of -2. With a limit of 0 both tests can match,
    // and this one wins, so an angle of 0 returns -1 with no violation.
    if (p < NailLimitMargin - angleLimit) {
        violation = p + angleLimit;
        return -1;
    }
    if (p > angleLimit - NailLimitMargin) {
        violation = p - angleLimit;
        return 1;
    }
    violation = 0.0f;
    return 0;
}

void JointNail::Prepare() {
    if (!body1 || !body2)
        return;
    // With the static body on either side the axis stays fixed in the world; otherwise it turns
    // with body 1. BuildRows makes the same test, and the two must agree, or an axis stored in one
    // frame would be read in the other.
    const RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    if (body1.Get() == staticBody || body2.Get() == staticBody)
        localAxis = worldAxis;
    else
        localAxis = body1->GetInverseMatrix() * worldAxis;
    // Unit length makes the dot products in BuildRows true distances: an axis of (3, 4) becomes
    // (0.6, 0.8).
    localAxis.Normalize();
    localAnchor1 = body1->GetInverseMatrix() * anchor1;
    localAnchor2 = body2->GetInverseMatrix() * anchor2;
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointNail::CountActiveRows() {
    float violation = 0.0f;
    // LimitState dereferences both bodies, so the null test must come first.
    activeRowCount = rowCount + (body1 && body2 && LimitState(violation) != 0 ? 1 : 0);
}

void JointNail::BuildRows() {
    const float h = PhysicsEngine::GetSimulationStep();
    const float invStep = PhysicsEngine::GetSimulationInverseStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();
    const RigidBody* staticBody = PhysicsEngine::GetStaticBody();

    if (body1.Get() == staticBody || body2.Get() == staticBody)
        worldAxis = localAxis;
    else
        worldAxis = body1->GetRotationMatrix() * localAxis;
    anchor1 = body1->GetMatrix() * localAnchor1;
    anchor2 = body2->GetMatrix() * localAnchor2;

    direction = worldAxis;
    normal = {-worldAxis.y, worldAxis.x};
    arm1 = anchor1 - body1->GetCenterOfMass();
    arm2 = anchor2 - body2->GetCenterOfMass();

    const float a = invStep * biasFactor;
    float c0 = a;
    float s0 = 0.0f;
    // A spring replaces biasFactor on row 0 only. With a step of 1/60, stiffness 600 and damping
    // 10, k is 10, so c0 is 60 * 10 / 20 = 30 and the softness s0 is 1 / 20 = 0.05. The sum k +
    // damping must not be 0.
    if (stiffness != 0.0f) {
        const float k = h * stiffness;
        c0 = invStep * k / (k + damping);
        s0 = 1.0f / (k + damping);
    }

    // Both rows have to take their lever arms here, because arm1 is overwritten with the anchors'
    // separation right after.
    const float row0[6] = {direction.x, direction.y, Math::Cross(arm1, direction),
                           -direction.x, -direction.y, -Math::Cross(arm2, direction)};
    const float row1[6] = {normal.x, normal.y, Math::Cross(arm1, normal),
                           -normal.x, -normal.y, -Math::Cross(arm2, normal)};
    // The anchors' separation is kept in arm1 (it is part of the record).
    arm1 = anchor2 - anchor1;
    const Math::Vector2D d = arm1;
    WriteRow(0, row0, c0 * Math::Dot(d, direction), s0, -infinity, infinity);
    WriteRow(1, row1, a * Math::Dot(d, normal), 0.0f, -infinity, infinity);

    float violation = 0.0f;
    const int limit = LimitState(violation);
    if (limit != 0) {
        const float row2[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
        // The violation is in degrees, while the row works on angular velocity in radians.
        const float rowBias = a * violation * Math::DegreesToRadians;
        // The row measures body 1's angular velocity minus body 2's. Below the lower limit only a
        // negative impulse is allowed, which turns body 2 forward relative to body 1; above the
        // upper limit only a positive one. The joint can thus push back towards the allowed range
        // but never hold the bodies at the limit.
        if (limit < 0)
            WriteRow(2, row2, rowBias, 0.0f, -infinity, 0.0f);
        else
            WriteRow(2, row2, rowBias, 0.0f, 0.0f, infinity);
    }
}

int JointNail::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JointNail");
}

Core::File& JointNail::Save(Core::File& file) {
    Joint::Save(file);
    // The order is the record's layout, and Load has to read it back identically.
    file << direction << normal << localAxis << worldAxis << stiffness << damping << angleLimit
         << localAnchor1 << localAnchor2 << anchor1 << anchor2 << arm1 << arm2 << referenceAngle;
    return file;
}

Core::File& JointNail::Load(Core::File& file) {
    Joint::Load(file);
    file >> direction >> normal >> localAxis >> worldAxis >> stiffness >> damping >> angleLimit >>
        localAnchor1 >> localAnchor2 >> anchor1 >> anchor2 >> arm1 >> arm2 >> referenceAngle;
    // Every value goes into the rows the solver reads: the geometry within
    // the world's extent, the spring's coefficients within theirs
    // (physics/Physics_Ranges.h). A stiffness other than 0 is a spring: one
    // below the least factor would vanish in the step's product and leave
    // the row's split of stiffness and damping 0 over 0.
    if (!file.Failed())
        Core::RequireUsable(
            file, Ranges::AreState({direction.x,    direction.y,    normal.x,       normal.y,
                                    localAxis.x,    localAxis.y,    worldAxis.x,    worldAxis.y,
                                    angleLimit,     localAnchor1.x, localAnchor1.y, localAnchor2.x,
                                    localAnchor2.y, anchor1.x,      anchor1.y,      anchor2.x,
                                    anchor2.y,      arm1.x,         arm1.y,         arm2.x,
                                    arm2.y,         referenceAngle}) &&
                      (stiffness == 0.0f ||
                       Core::IsWithin(stiffness, Ranges::MinimumFactor, Ranges::MaximumFactor)) &&
                      Ranges::IsCoefficient(damping));
    return file;
}

const char* JointNail::GetClassName() const {
    return "Physics2D::JointNail";
}

} // namespace Physics2D
