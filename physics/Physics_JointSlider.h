#pragma once

// Physics2D::JointSlider: body 2 slides along a direction fixed in body 1; the
// relative angle is held.
//
// Row 0 holds the relative angle, row 1 keeps body 2's centre of mass on the
// line through its offset from body 1 along the slide direction. Set the
// world slide direction before the joint is added (AddJoint runs Prepare).
// BuildRows keeps the current world slide direction in `direction`, so a
// Prepare run again (after a body is removed) starts from the direction the
// joint slides along now.

#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

class JointSlider : public Joint {
public:
    JointSlider() : Joint(SliderType, 2) {}

    void SetDirection(const Math::Vector2D& worldDirection) { direction = worldDirection; }
    const Math::Vector2D& GetDirection() const { return direction; }
    const Math::Vector2D& GetLocalDirection() const { return localDirection; }
    const Math::Vector2D& GetError() const { return error; }

    void Prepare() override;
    void BuildRows() override;

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(JointSlider); }

private:
    Math::Vector2D localDirection;
    Math::Vector2D direction;
    Math::Vector2D localOffset;
    Math::Vector2D separation;
    Math::Vector2D error;
    float referenceAngle = 0.0f;
};

} // namespace Physics2D
