/*
 * Turns one touching point of two bodies into a normal row and a friction row for the solver.
 * Prepare measures how far the bodies have moved since detection, BuildRows carries the contact
 * point along and writes the rows, and UpdatePenetration later measures the depth that is left.
 * That last step relies on the points and local points stored by BuildRows, so the order matters.
 * Save and Load keep this working geometry too, so a restored contact can go on from where it was.
 */
#include "physics/Physics_Contact.h"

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
Core::ClassRegistration contactRegistration("Physics2D::Contact",
                                            &Core::CreateInstance<Contact>);
} // namespace

Contact::Contact(const Math::Point2D& contactPoint, const Math::Vector2D& normal,
                 const Math::Point2D& position1, const Math::Point2D& position2,
                 float penetration, float restitution, float friction, bool dynamicPair)
    : Joint(ContactType, 2), contactPoint(contactPoint), normal(normal), position1(position1),
      position2(position2), penetration(penetration), restitution(restitution),
      friction(friction), dynamicPair(dynamicPair ? 1 : 0) {
    contactFlag = 1;
    this->normal.Normalize();
    // Taken from the normalised member, not the parameter of the same name, so it has unit length
    // too. It is the normal turned a quarter: (1, 0) gives (0, 1).
    tangent = {-this->normal.y, this->normal.x};
}

void Contact::Prepare() {
    if (!body1 || !body2)
        return;
    displacement1 = body1->GetPosition() - position1;
    displacement2 = body2->GetPosition() - position2;
}

void Contact::BuildRows() {
    const float invStep = PhysicsEngine::GetSimulationInverseStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();

    point1 = contactPoint + displacement1;
    point2 = contactPoint + displacement2;
    arm1 = point1 - body1->GetCenterOfMass();
    arm2 = point2 - body2->GetCenterOfMass();
    // Fixing the points in each body's own coordinates now lets UpdatePenetration find them again
    // after the bodies have moved or turned.
    localPoint1 = body1->GetInverseMatrix() * point1;
    localPoint2 = body2->GetInverseMatrix() * point2;

    // The row measures the velocity of body 1 relative to body 2 at the contact, along the normal.
    // The cross products add the part that comes from rotation.
    const float row0[6] = {normal.x, normal.y, Math::Cross(arm1, normal),
                           -normal.x, -normal.y, -Math::Cross(arm2, normal)};
    const float row1[6] = {tangent.x, tangent.y, Math::Cross(arm1, tangent),
                           -tangent.x, -tangent.y, -Math::Cross(arm2, tangent)};

    const Math::Vector2D& v1 = body1->GetVelocity();
    const Math::Vector2D& v2 = body2->GetVelocity();
    // The Jacobian's angular entries expect radians, while GetAngularVelocity gives degrees.
    const float w1 = body1->GetAngularVelocity() * Math::DegreesToRadians;
    const float w2 = body2->GetAngularVelocity() * Math::DegreesToRadians;
    const float approach = row0[0] * v1.x + row0[1] * v1.y + row0[2] * w1 + row0[3] * v2.x +
                           row0[4] * v2.y + row0[5] * w2;

    // Approaching bodies give a negative approach, so the minus sign yields a separating target:
    // approach -4 with restitution 0.3 gives 1.2. In position mode the depth over the step is the
    // speed that would clear it in one step.
    const float normalBias = positionMode != 0 ? invStep * penetration : -(restitution * approach);
    WriteRow(0, row0, normalBias, 0.0f, 0.0f, infinity);
    // These fixed bounds are only starting values: for a linked row, Solve replaces them in every
    // sweep with the normal impulse times friction.
    WriteRow(1, row1, 0.0f, 0.0f, -friction, friction);
    LinkRow(1, 0, friction);
}

float Contact::UpdatePenetration() {
    if (!body1 || !body2)
        return 0.0f;
    currentPoint1 = body1->GetMatrix() * localPoint1;
    currentPoint2 = body2->GetMatrix() * localPoint2;
    separation = currentPoint2 - currentPoint1;
    // This compares with the points of the last BuildRows, not with the previous call.
    previousSeparation = point2 - point1;
    // A positive product means the gap still points roughly the same way. With normal (0, 1), an
    // earlier gap (0, 0.2) and a present one (0, 0.05), the product is 0.01 and the depth 0.05. A
    // zero earlier gap ends in the 0 below.
    if (Math::Dot(previousSeparation, separation) > 0.0f) {
        const float depth = Math::Dot(separation, normal);
        return depth < 0.0f ? 0.0f : depth;
    }
    return 0.0f;
}

int Contact::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Contact");
}

Core::File& Contact::Save(Core::File& file) {
    // The base part comes first, and Load reads the fields in this same order; a field added to
    // one must go at the same place in the other.
    Joint::Save(file);
    file << contactPoint << normal << tangent << position1 << position2 << displacement1
         << displacement2 << previousSeparation << separation << reservedPoint << reserved1
         << reserved2 << localPoint1 << localPoint2 << point1 << point2 << currentPoint1
         << currentPoint2 << arm1 << arm2 << penetration << restitution << friction
         << dynamicPair;
    return file;
}

Core::File& Contact::Load(Core::File& file) {
    Joint::Load(file);
    file >> contactPoint >> normal >> tangent >> position1 >> position2 >> displacement1 >>
        displacement2 >> previousSeparation >> separation >> reservedPoint >> reserved1 >>
        reserved2 >> localPoint1 >> localPoint2 >> point1 >> point2 >> currentPoint1 >>
        currentPoint2 >> arm1 >> arm2 >> penetration >> restitution >> friction >> dynamicPair;
    // Every value goes into the contact's rows (the next velocity pass
    // solves the contacts of the last position pass): the geometry and the
    // depth within the world's extent, restitution and friction factors of
    // either sign (physics/Physics_Ranges.h; the game's rules give values
    // from 0 to 1, and a negative friction bounds the sliding by its size).
    if (file.Failed())
        return file;
    // Takes points and vectors alike, since both have x and y, and fails as soon as one pair is
    // out of range.
    const auto inRange = [](const auto&... pairs) {
        return (Ranges::AreState({pairs.x, pairs.y}) && ...);
    };
    Core::RequireUsable(
        file, Ranges::AreState({reserved1, reserved2, penetration}) &&
                  Ranges::IsFactor(restitution) && Ranges::IsFactor(friction) &&
                  inRange(contactPoint, normal, tangent, position1, position2, displacement1,
                          displacement2, previousSeparation, separation, reservedPoint, localPoint1,
                          localPoint2, point1, point2, currentPoint1, currentPoint2, arm1, arm2));
    return file;
}

const char* Contact::GetClassName() const {
    return "Physics2D::Contact";
}

} // namespace Physics2D
