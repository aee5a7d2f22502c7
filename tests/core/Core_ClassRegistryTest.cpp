/*
 * Checks creation of objects by class name. Two classes register under one name at namespace
 * scope, before a test body runs, and the tests then pass names to Core::CreateObject and inspect
 * the object or the null that comes back. A Ref holds each created object, so it is destroyed when
 * its scope ends.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_Object.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct First : Core::Object {
    const char* GetClassName() const override { return "Test::Duplicate"; }
};
struct Second : Core::Object {
    const char* GetClassName() const override { return "Test::Duplicate"; }
    int marker = 42;
};

// Objects in one source file are initialised in the order of their definitions, so First registers
// before Second. FirstRegistrationOfANameStays depends on this order.
Core::ClassRegistration firstRegistration("Test::Duplicate", &Core::CreateInstance<First>);
Core::ClassRegistration secondRegistration("Test::Duplicate", &Core::CreateInstance<Second>);

TEST(CoreClassRegistry, EveryRegisteredNameCreatesItsObject) {
    const auto names = Core::ClassRegistry::GetNames();
    ASSERT_FALSE(names.empty());
    for (const char* name : names) {
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_EQ(object->GetReferenceCount(), 1) << name;
    }
}

TEST(CoreClassRegistry, ObjectIsRegistered) {
    Core::Ref<Core::Object> object(Core::CreateObject("Object"));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetClassName(), "Object");
}

TEST(CoreClassRegistry, UnknownNamesYieldNullAndChangeNothing) {
    const auto before = Core::ClassRegistry::GetNames();
    // A temporary name, as the stream reader passes: nothing may keep it.
    for (int i = 0; i < 2; ++i) {
        std::string name = "Never::Registered";
        EXPECT_EQ(Core::CreateObject(name.c_str()), nullptr);
    }
    EXPECT_EQ(Core::CreateObject(""), nullptr);
    EXPECT_EQ(Core::CreateObject(nullptr), nullptr);
    EXPECT_EQ(Core::ClassRegistry::GetNames(), before);
}

TEST(CoreClassRegistry, FirstRegistrationOfANameStays) {
    Core::Ref<Core::Object> object(Core::CreateObject("Test::Duplicate"));
    ASSERT_TRUE(object);
    // Both classes return the same class name, so only the dynamic type shows which factory ran.
    EXPECT_NE(dynamic_cast<First*>(object.Get()), nullptr);
}

} // namespace
