#pragma once

// Physics2D::JointHinge: the nail joint (Physics_JointNail.h) under the name a
// hinge goes by; same fields, rows and record.

#include "physics/Physics_JointNail.h"

namespace Physics2D {

class JointHinge : public JointNail {
public:
    JointHinge() : JointNail(HingeType) {}
    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(JointHinge); }
};

} // namespace Physics2D
