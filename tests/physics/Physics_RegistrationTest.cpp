/*
 * Holds the registry's names under one prefix to a fixed list and creates an object from each, so
 * a class that is added, dropped or renamed there fails until the list follows.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(PhysicsRegistration, EveryRegisteredNameCreatesItsObject) {
    const std::set<std::string> expected = {
        "Physics2D::ConstantForce",   "Physics2D::GravityForce",  "Physics2D::DragForce",
        "Physics2D::PhysicsEngine",   "Physics2D::JointNail",     "Physics2D::JointHinge",
        "Physics2D::JointSpring",     "Physics2D::JointSlider",   "Physics2D::JointFixed",
        "Physics2D::JointAngularMotor", "Physics2D::Contact",     "Physics2D::RigidBody",
        "Physics2D::ODESolverEuler",  "Physics2D::ODESolverHeun",
        "Physics2D::ODESolverRungeKuttaN4",
    };
    std::set<std::string> registered;
    // The prefix is 11 characters long, so classes of other modules in the shared registry are
    // passed over.
    for (const char* name : Core::ClassRegistry::GetNames())
        if (std::strncmp(name, "Physics2D::", 11) == 0)
            registered.insert(name);
    EXPECT_EQ(registered, expected);
    for (const std::string& name : registered) {
        Core::Ref<Core::Object> object = Core::CreateObject(name.c_str());
        // Stops here on a null result, which the next line would dereference.
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->GetClassName(), name);
    }
}

} // namespace
