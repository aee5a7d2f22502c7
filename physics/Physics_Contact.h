#pragma once

// Physics2D::Contact: keeps two touching bodies from moving into each other.
// A joint with two rows: the normal row (pushes body 1 along +normal and body
// 2 along -normal, never pulls) and the friction row along the tangent, whose
// impulse is bounded by |friction| x the normal row's impulse of the same
// sweep.
//
// Solved twice: in the position pass of the frame that finds it, where its
// bias is the penetration (the bodies move apart by it in total, shared by
// their inverse masses), and in the next frame's velocity pass, where its bias
// is -restitution x the approach speed (0 stops the approach, 1 bounces back
// at full speed; the game's preset is 0.3 with friction 0.5).
//
// Made by the framework's contact generator from the collision results and
// handed to the engine's AddContact; body 2 is the engine's static body for
// tile maps and static shapes, and position2 is then (0, 0).

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

class Contact : public Joint {
public:
    // The registry's creator: every value 0 but the kind's type and rows.
    Contact() : Joint(ContactType, 2) { contactFlag = 1; }
    // normal is normalised (left as it is when shorter than 0.0005: a zero
    // normal gives two zero rows). position1 and position2 are the bodies'
    // positions when the contact was found.
    Contact(const Math::Point2D& contactPoint, const Math::Vector2D& normal,
            const Math::Point2D& position1, const Math::Point2D& position2, float penetration,
            float restitution, float friction, bool dynamicPair);

    // How far each body has moved since the contact was found.
    void Prepare() override;
    void BuildRows() override;
    // The penetration along the normal of the points the bodies carry, or 0
    // when they have separated or crossed over.
    float UpdatePenetration();

    const Math::Point2D& GetContactPoint() const { return contactPoint; }
    const Math::Vector2D& GetNormal() const { return normal; }
    const Math::Vector2D& GetTangent() const { return tangent; }
    const Math::Point2D& GetPosition1() const { return position1; }
    const Math::Point2D& GetPosition2() const { return position2; }
    void SetPosition1(const Math::Point2D& point) { position1 = point; }
    void SetPosition2(const Math::Point2D& point) { position2 = point; }
    const Math::Vector2D& GetDisplacement1() const { return displacement1; }
    const Math::Vector2D& GetDisplacement2() const { return displacement2; }
    const Math::Point2D& GetPoint1() const { return point1; }
    const Math::Point2D& GetPoint2() const { return point2; }
    float GetPenetration() const { return penetration; }
    void SetPenetration(float depth) { penetration = depth; }
    float GetRestitution() const { return restitution; }
    float GetFriction() const { return friction; }
    bool IsDynamicPair() const { return dynamicPair != 0; }

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(Contact); }

private:
    Math::Point2D contactPoint;
    Math::Vector2D normal;
    Math::Vector2D tangent;
    Math::Point2D position1;
    Math::Point2D position2;
    Math::Vector2D displacement1;
    Math::Vector2D displacement2;
    Math::Vector2D previousSeparation;
    Math::Vector2D separation;
    // Carried by the record only.
    Math::Point2D reservedPoint;
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    Math::Point2D localPoint1;
    Math::Point2D localPoint2;
    Math::Point2D point1;
    Math::Point2D point2;
    Math::Point2D currentPoint1;
    Math::Point2D currentPoint2;
    Math::Vector2D arm1;
    Math::Vector2D arm2;
    float penetration = 0.0f;
    float restitution = 0.0f;
    float friction = 0.0f;
    std::uint8_t dynamicPair = 0;
};

} // namespace Physics2D
