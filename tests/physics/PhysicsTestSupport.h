#pragma once

// Shared pieces of the physics tests: a fixture that puts the class-wide
// values (scale, maximum step, angular limit, position mode) back after each
// test, body makers, and a round trip through a memory stream.

#include "core/Core_File.h"
#include "core/Core_Ref.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace PhysicsTest {

class WorldTest : public ::testing::Test {
protected:
    void TearDown() override {
        Physics2D::PhysicsEngine::SetScale(1.0f);
        Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
        Physics2D::RigidBody::SetMaximumAngularVelocity(6.2831855f);
        Physics2D::Joint::positionMode = 0;
    }
};

inline Core::Ref<Physics2D::RigidBody> MakeBody(float mass, float inertia = 0.0f,
                                                 Math::Point2D position = {},
                                                 std::int32_t kind = Physics2D::RigidBody::Euler) {
    Core::Ref<Physics2D::RigidBody> body = new Physics2D::RigidBody(
        Physics2D::MassProperties(mass, inertia, {0.0f, 0.0f}), kind, nullptr, nullptr, nullptr);
    body->SetPosition(position);
    return body;
}

// The bytes an object writes as the root of an object graph.
inline std::vector<std::uint8_t> SaveGraph(Core::Object* object) {
    Core::MemoryFile file;
    file.WriteObject(object);
    const auto& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

// Reads the root object of bytes; null (and failed) when the stream refuses.
template <typename T>
Core::Ref<T> LoadGraph(const std::vector<std::uint8_t>& bytes, bool* failed = nullptr) {
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<T> object;
    Core::ReadObjectRef(file, object);
    if (failed != nullptr)
        *failed = file.Failed();
    return object;
}

// Builds byte streams field by field, for records a writer cannot produce.
struct Bytes {
    std::vector<std::uint8_t> data;
    template <typename T>
    Bytes& Put(T value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof(T));
        return *this;
    }
    Bytes& Name(const char* text) {
        const auto length = static_cast<std::uint32_t>(std::char_traits<char>::length(text));
        Put(length);
        data.insert(data.end(), text, text + length);
        return *this;
    }
    // The head of an object reference: present, class name, id.
    Bytes& Object(const char* className, std::uint32_t id) {
        return Put<std::uint8_t>(1).Name(className).Put(id);
    }
    Bytes& Null() { return Put<std::uint8_t>(0); }
};

} // namespace PhysicsTest
