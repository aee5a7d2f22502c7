#include "physics/Physics_MassProperties.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Ranges.h"

#include <cmath>

namespace Physics2D {

namespace {
float InverseOrZero(float value) {
    return value == 0.0f ? 0.0f : 1.0f / value;
}

// A value the setters store: finite, with a finite inverse (a mass below
// about 3e-39 in size has an infinite one, which would make the body's
// next acceleration infinite or NaN).
bool IsStorable(float value) {
    return std::isfinite(value) && std::isfinite(InverseOrZero(value));
}
} // namespace

MassProperties::MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass)
    : mass(mass), inverseMass(InverseOrZero(mass)), inertia(inertia),
      inverseInertia(InverseOrZero(inertia)), centerOfMass(centerOfMass) {}

MassProperties::MassProperties(const MassProperties& other)
    : MassProperties(other.mass, other.inertia, other.centerOfMass) {}

void MassProperties::SetMass(float value) {
    if (!IsStorable(value))
        return;
    mass = value;
    inverseMass = InverseOrZero(value);
}

void MassProperties::SetInertia(float value) {
    if (!IsStorable(value))
        return;
    inertia = value;
    inverseInertia = InverseOrZero(value);
}

bool MassProperties::IsUsable() const {
    return Ranges::IsMass(mass) && Ranges::IsInertia(inertia) &&
           inverseMass == InverseOrZero(mass) && inverseInertia == InverseOrZero(inertia) &&
           Core::AllWithinMagnitude({centerOfMass.x, centerOfMass.y}, Ranges::MaximumMagnitude);
}

void MassProperties::Save(Core::File& file) const {
    file << mass << inverseMass << inertia << inverseInertia << centerOfMass;
}

void MassProperties::Load(Core::File& file) {
    file >> mass >> inverseMass >> inertia >> inverseInertia >> centerOfMass;
}

} // namespace Physics2D
