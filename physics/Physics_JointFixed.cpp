/*
 * Locks body 2 to the pose it has relative to body 1. Prepare captures that pose as an offset in
 * body 1's frame and an angle difference; BuildRows then turns the offset with body 1, measures
 * how far the bodies have strayed, and writes three unbounded rows whose bias feeds part of the
 * error back. Prepare has to run with both bodies set before the rows mean anything. Save and Load
 * carry the captured pose, so a loaded joint keeps the pose it was saved with.
 */
#include "physics/Physics_JointFixed.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "math/Math_Epsilon.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Ranges.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

namespace {
Core::ClassRegistration jointFixedRegistration("Physics2D::JointFixed",
                                               &Core::CreateInstance<JointFixed>);
} // namespace

JointFixed::JointFixed(float factor) : Joint(FixedType, 3) {
    SetBiasFactor(factor);
}

void JointFixed::Prepare() {
    if (!body1 || !body2)
        return;
    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    // Stored in body 1's frame so that the target offset turns with body 1 later on.
    localOffset = body1->GetInverseMatrix() * separation;
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointFixed::BuildRows() {
    const float invStep = PhysicsEngine::GetSimulationInverseStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();

    const Math::Vector2D w = body1->GetRotationMatrix() * localOffset;
    offset = w;
    // Body 1's rotation carries the point at w with velocity (-w.y, w.x) times its angular
    // velocity. These rows apply that to body 2's angular velocity instead, which gives the same
    // result while row 2 keeps the two equal.
    const float row0[6] = {1.0f, 0.0f, 0.0f, -1.0f, 0.0f, -w.y};
    const float row1[6] = {0.0f, 1.0f, 0.0f, 0.0f, -1.0f, w.x};
    const float row2[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};

    // Turns an error into a correcting velocity: with an inverse step of 60 and a factor of 0.7, k
    // is 42, so an error of 0.1 asks for 4.2 per second.
    const float k = invStep * biasFactor;
    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    const Math::Vector2D e = separation - body1->GetMatrix() * localOffset;
    offset = e;
    // In degrees and not wrapped: a full extra turn counts as an error of 360. The row below
    // converts it to radians.
    const float angle = (body2->GetOrientation() - body1->GetOrientation()) - referenceAngle;

    WriteRow(0, row0, e.x * k, 0.0f, -infinity, infinity);
    WriteRow(1, row1, e.y * k, 0.0f, -infinity, infinity);
    WriteRow(2, row2, angle * k * Math::DegreesToRadians, 0.0f, -infinity, infinity);
}

int JointFixed::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JointFixed");
}

Core::File& JointFixed::Save(Core::File& file) {
    Joint::Save(file);
    // Load reads the same fields in the same order after the base record, so a change here needs
    // the same change there.
    file << localOffset << separation << offset << referenceAngle;
    return file;
}

Core::File& JointFixed::Load(Core::File& file) {
    Joint::Load(file);
    file >> localOffset >> separation >> offset >> referenceAngle;
    // Every value goes into the rows the solver reads: within the world's
    // extent (physics/Physics_Ranges.h).
    if (!file.Failed())
        Core::RequireUsable(file, Ranges::AreState({localOffset.x, localOffset.y, separation.x,
                                                   separation.y, offset.x, offset.y,
                                                   referenceAngle}));
    return file;
}

const char* JointFixed::GetClassName() const {
    return "Physics2D::JointFixed";
}

} // namespace Physics2D
