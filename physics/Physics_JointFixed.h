#pragma once

// Physics2D::JointFixed: the two bodies move as one. Rows 0 and 1 hold body
// 2's centre of mass at its offset from body 1's, row 2 holds the relative
// angle. The angular terms of the offset rows sit on body 2 only; body 1 gets
// none.
//
// biasFactor: the share of the position and angle error corrected per step;
// the registry's creator uses 0.7.

#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

class JointFixed : public Joint {
public:
    static constexpr float DefaultBiasFactor = 0.7f;

    JointFixed() : JointFixed(DefaultBiasFactor) {}
    // biasFactor is clamped to [0, 1].
    explicit JointFixed(float biasFactor);

    const Math::Vector2D& GetLocalOffset() const { return localOffset; }
    float GetReferenceAngle() const { return referenceAngle; }

    void Prepare() override;
    void BuildRows() override;

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(JointFixed); }

private:
    Math::Vector2D localOffset;
    Math::Vector2D separation;
    Math::Vector2D offset;
    float referenceAngle = 0.0f;
};

} // namespace Physics2D
