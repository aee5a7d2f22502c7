#pragma once

// Physics2D::JointNail: pins two bodies together at two anchors, along an axis
// and across it, and optionally limits their relative angle.
//
// Row 0 holds the anchors together along the axis (soft when stiffness is not
// 0: a spring with that stiffness and damping), row 1 across it (rigid), and a
// third row appears while the relative angle is beyond +-angleLimit degrees
// (with a 0.01 degree margin, so a limit of 0 always has its third row).
//
// Set the anchors and the axis in world space before the joint is added: the
// engine's AddJoint runs Prepare, which captures them in body space together
// with the current relative angle. biasFactor (0 by default) is the share of
// drift corrected per step; stiffness 0 with biasFactor 0 removes relative
// velocity but never corrects drift.
//
// JointHinge and JointSpring (their own headers) are the same joint under
// other names.

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

class JointNail : public Joint {
public:
    JointNail() : Joint(NailType, 2) {}

    void SetAnchors(const Math::Point2D& first, const Math::Point2D& second) {
        anchor1 = first;
        anchor2 = second;
    }
    void SetWorldAxis(const Math::Vector2D& axis) { worldAxis = axis; }
    // Spring constant of row 0 (0 = rigid) and its damping.
    void SetStiffness(float value) { stiffness = value; }
    void SetDamping(float value) { damping = value; }
    // Degrees either way from the angle at Prepare.
    void SetAngleLimit(float degrees) { angleLimit = degrees; }

    const Math::Point2D& GetAnchor1() const { return anchor1; }
    const Math::Point2D& GetAnchor2() const { return anchor2; }
    const Math::Vector2D& GetWorldAxis() const { return worldAxis; }
    const Math::Vector2D& GetLocalAxis() const { return localAxis; }
    float GetReferenceAngle() const { return referenceAngle; }
    float GetAngleLimit() const { return angleLimit; }

    // The relative angle in degrees, measured from the reference angle, in
    // (-360, 360).
    float GetRelativeAngle() const;

    void Prepare() override;
    void CountActiveRows() override;
    void BuildRows() override;

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(JointNail); }

protected:
    explicit JointNail(std::uint32_t kind) : Joint(kind, 2) {}
    std::uint32_t GetMaximumRowCount() const override { return rowCount + 1; }

private:
    // 0 none, -1 below the lower limit, +1 above the upper; violation in
    // degrees.
    int LimitState(float& violation) const;

    Math::Vector2D direction;
    Math::Vector2D normal;
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float angleLimit = 0.0f;
    Math::Point2D localAnchor1;
    Math::Point2D localAnchor2;
    Math::Point2D anchor1;
    Math::Point2D anchor2;
    Math::Vector2D arm1;
    Math::Vector2D arm2;
    float referenceAngle = 0.0f;
};

} // namespace Physics2D
