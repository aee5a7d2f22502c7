#pragma once

// Physics2D::JointSpring: the nail joint (Physics_JointNail.h) under the name a
// spring goes by (give it a stiffness); same fields, rows and record.

#include "physics/Physics_JointNail.h"

namespace Physics2D {

class JointSpring : public JointNail {
public:
    JointSpring() : JointNail(SpringType) {}
    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(JointSpring); }
};

} // namespace Physics2D
