#pragma once

// Helpers of the collision tests: byte images of saved records, streams
// built field by field, and a small actor shared with the fuzz seeds.

#include "support/CollisionActors.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicObject.h"
#include "core/Core_File.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace CollisionTest {

using Bytes = std::vector<std::uint8_t>;

// The bytes that saving value writes.
template <typename T>
Bytes SavedBytes(const T& value) {
    Core::MemoryFile file;
    value.Save(file);
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// A stream holding bytes, read from the start.
class ReadStream : public Core::MemoryFile {
public:
    explicit ReadStream(const Bytes& bytes)
        : Core::MemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())) {}
};

// Little-endian fields appended to a byte image.
class ByteWriter {
public:
    template <typename T>
    ByteWriter& operator<<(T value) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    ByteWriter& Append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Bytes bytes;
};

template <typename T>
T ReadAt(const Bytes& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Bytes without their last count bytes.
inline Bytes Truncated(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() > count ? bytes.size() - count : 0);
    return bytes;
}

// A sprite's collision actor: animation 0 with a standing frame (a box of
// segments, one circle, two hot spots at the feet) and a crouching frame
// with more segments; animation 1 with one empty frame. Every shape is
// mirrored as the level content builds them. The caller destroys it with
// Collision2D::DestroyCollisionActorTree.
inline Collision2D::CollisionActor* MakeTestActor() {
    using Collision2D::CollisionFrame;
    auto* stand = new CollisionFrame();
    stand->SetBoundingRectangle({20.0f, -10.0f, 10.0f, -20.0f}, true);
    stand->AddLineSegment({-10.0f, -20.0f}, {10.0f, -20.0f}, 1, true);
    stand->AddLineSegment({10.0f, 20.0f}, {-10.0f, 20.0f}, 2, true);
    stand->AddCircle({0.0f, 5.0f}, 8.0f, 4, true);
    stand->AddHotSpot({-5.0f, -20.0f}, true);
    stand->AddHotSpot({5.0f, -20.0f}, true);

    auto* crouch = new CollisionFrame();
    crouch->SetBoundingRectangle({5.0f, -12.0f, 12.0f, -20.0f}, true);
    crouch->AddLineSegment({-12.0f, -20.0f}, {12.0f, -20.0f}, 1, true);
    crouch->AddLineSegment({12.0f, -20.0f}, {12.0f, 5.0f}, 2, true);
    crouch->AddLineSegment({12.0f, 5.0f}, {-12.0f, 5.0f}, 0, true);
    crouch->AddHotSpot({0.0f, -20.0f}, true);

    auto* empty = new CollisionFrame();
    empty->SetBoundingRectangle({1.0f, -1.0f, 1.0f, -1.0f}, false);

    auto* walk = new Collision2D::CollisionAnimation();
    walk->AddCollisionFrame(stand);
    walk->AddCollisionFrame(crouch);
    auto* idle = new Collision2D::CollisionAnimation();
    idle->AddCollisionFrame(empty);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(walk);
    actor->AddCollisionAnimation(idle);
    return actor;
}

} // namespace CollisionTest

namespace CollisionTest {

// Points and vectors compared coordinate by coordinate.
inline void ExpectNear(const Math::Point2D& actual, const Math::Point2D& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
inline void ExpectNear(const Math::Vector2D& actual, const Math::Vector2D& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace CollisionTest

namespace CollisionTest {

// The box actor and the owning pointer every suite shares.
using OrvaneTest::ActorPointer;
using OrvaneTest::MakeBoxActor;

// One frame's motion of object, from `from` turned fromDegrees to `to`
// turned toDegrees, then the pass's preparation of it.
inline void MoveAndPrepare(Collision2D::DynamicObject& object, Math::Point2D from, Math::Point2D to,
                           float fromDegrees = 0.0f, float toDegrees = 0.0f) {
    object.SetOldPosition(from);
    object.SetPosition(to);
    object.SetOldOrientation(fromDegrees);
    object.SetOrientation(toDegrees);
    object.PrepareForCollision();
}

} // namespace CollisionTest

namespace CollisionTest {

struct FrameSegment {
    Math::Point2D a, b;
    std::int32_t userId = 0;
};
struct FrameCircle {
    Math::Point2D center;
    float radius = 1.0f;
    std::int32_t userId = 0;
};

// An actor of one animation with one frame holding the given segments and
// circles (mirrored variants as the content builds them) and a bounding
// rectangle of 100 units about the origin.
inline Collision2D::CollisionActor* MakeShapeActor(const std::vector<FrameSegment>& segments,
                                                   const std::vector<FrameCircle>& circles = {}) {
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle({100.0f, -100.0f, 100.0f, -100.0f}, true);
    for (const FrameSegment& s : segments)
        frame->AddLineSegment(s.a, s.b, s.userId, true);
    for (const FrameCircle& c : circles)
        frame->AddCircle(c.center, c.radius, c.userId, true);
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

} // namespace CollisionTest
