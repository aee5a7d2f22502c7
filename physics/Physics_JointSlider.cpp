/*
 * Lets body 2 move along one direction fixed in body 1 while holding the relative angle and the
 * sideways offset. Prepare captures the direction, the offset between the centres and the angle
 * difference in body 1's terms; BuildRows turns them with body 1 and writes one row for the angle
 * and one across the slide. Motion along the direction gets no row and stays free. Both bodies
 * must be set before rows are built.
 */
#include "physics/Physics_JointSlider.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "math/Math_Epsilon.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Ranges.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

namespace {
Core::ClassRegistration jointSliderRegistration("Physics2D::JointSlider",
                                                &Core::CreateInstance<JointSlider>);
} // namespace

void JointSlider::Prepare() {
    if (!body1 || !body2)
        return;
    // Takes the world direction as it stands, so it must be set by now; normalizing keeps the
    // sideways error a true distance.
    localDirection = body1->GetInverseMatrix() * direction;
    localDirection.Normalize();
    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localOffset = body1->GetInverseMatrix() * separation;
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointSlider::BuildRows() {
    const float invStep = PhysicsEngine::GetSimulationInverseStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();
    const Math::Point2D& center1 = body1->GetCenterOfMass();
    const Math::Point2D& center2 = body2->GetCenterOfMass();

    // From here separation holds half the distance between the centres, whereas Prepare leaves the
    // whole of it there.
    separation = (center2 - center1) * 0.5f;
    const Math::Vector2D half = separation;
    const Math::Vector2D w = body1->GetRotationMatrix() * localDirection;
    const Math::Vector2D n{-w.y, w.x};
    direction = w;

    const float row0[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    // The sideways row acts at the midpoint between the centres. The arms are half for body 1 and
    // -half for body 2, so the two minus signs cancel and both angular terms are equal. Centres
    // (2, 0) apart with a slide along x give n = (0, 1) and a crossHalf of 1.
    const float crossHalf = Math::Cross(half, n);
    const float row1[6] = {n.x, n.y, crossHalf, -n.x, -n.y, crossHalf};

    const float k = invStep * biasFactor;
    const Math::Vector2D s = center2 - center1;
    const float o = (body2->GetOrientation() - body1->GetOrientation()) - referenceAngle;
    // The offset turned with body 1, against the offset there is now.
    error = s - body1->GetMatrix() * localOffset;

    WriteRow(0, row0, o * k * Math::DegreesToRadians, 0.0f, -infinity, infinity);
    // Only the part of the error along n counts: with a slide along x, an error of (5, 0.2)
    // corrects 0.2 and leaves the 5 as travel.
    WriteRow(1, row1, k * Math::Dot(n, error), 0.0f, -infinity, infinity);
}

int JointSlider::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JointSlider");
}

Core::File& JointSlider::Save(Core::File& file) {
    Joint::Save(file);
    // Load depends on this exact order, after the base joint's record.
    file << localDirection << direction << localOffset << separation << error << referenceAngle;
    return file;
}

Core::File& JointSlider::Load(Core::File& file) {
    Joint::Load(file);
    file >> localDirection >> direction >> localOffset >> separation >> error >> referenceAngle;
    // Every value goes into the rows the solver reads: within the world's
    // extent (physics/Physics_Ranges.h).
    if (!file.Failed())
        Core::RequireUsable(
            file, Ranges::AreState({localDirection.x, localDirection.y, direction.x, direction.y,
                                   localOffset.x, localOffset.y, separation.x, separation.y,
                                   error.x, error.y, referenceAngle}));
    return file;
}

const char* JointSlider::GetClassName() const {
    return "Physics2D::JointSlider";
}

} // namespace Physics2D
