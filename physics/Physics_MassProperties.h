#pragma once

// Physics2D::MassProperties: mass, rotational inertia about the centre of
// mass, and the centre of mass in body space, with both inverses.
//
// An inverse is 0 when its value is exactly 0: mass 0 makes a body that forces
// cannot move, inertia 0 one that torques cannot turn (the level content uses
// inertia 0 throughout). A plain value type; scripts get copies of their own
// (RigidBody's "GetMassProperties"), which their collector frees.

#include "core/Lua_BindingTable.h"
#include "math/Math_Point2D.h"

namespace Core {
class File;
}

namespace Physics2D {

class MassProperties {
public:
    MassProperties() = default;
    // Derives both inverses by the zero rule.
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    // Copies mass, inertia and centre and derives the inverses again.
    MassProperties(const MassProperties& other);
    // Copies all five values as they are (nothing derived).
    MassProperties& operator=(const MassProperties& other) = default;

    float GetMass() const { return mass; }
    float GetInverseMass() const { return inverseMass; }
    float GetInertia() const { return inertia; }
    float GetInverseInertia() const { return inverseInertia; }
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass; }
    void SetCenterOfMass(const Math::Point2D& point) { centerOfMass = point; }
    // Set a value and its inverse by the zero rule, whatever the value (a
    // negative one too); only a value that is not finite, or whose inverse
    // is not (below about 3e-39 in size), is ignored.
    void SetMass(float value);
    void SetInertia(float value);

    // Whether mass and inertia are within what the engine's arithmetic runs
    // on (physics/Physics_Ranges.h: 0, or from 2^-20 in size, masses to
    // 2^20), each inverse is the one the zero rule gives its value, and the
    // centre lies within the world's extent: what a loaded body may hold.
    bool IsUsable() const;

    // mass, inverse mass, inertia, inverse inertia, centre x, centre y: six
    // 4-byte floats. A load takes all five values as stored (the body that
    // holds them checks them, IsUsable).
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    // Pushes a userdata referring to this value (not a copy) with the
    // metatable "MassProperties"; returns 1.
    int PushToScript(lua_State* state);
    static const BindingTable scriptBindings;

private:
    float mass = 0.0f;
    float inverseMass = 0.0f;
    float inertia = 0.0f;
    float inverseInertia = 0.0f;
    Math::Point2D centerOfMass;
};

} // namespace Physics2D
