#pragma once

// OrvaneTest::MovingBoxScene: the broad-phase scene shared by the collision
// tests and benchmarks: boxes of 32 to 64 units moving up to 20 units a
// frame in a 3,760 x 4,010 world, bouncing off its walls. The engine's
// random generator draws them, so a seed gives the same scene everywhere.

#include "collision/Collision_ZelRect.h"
#include "core/Core_Random.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>
#include <vector>

namespace OrvaneTest {

class MovingBoxScene {
public:
    static constexpr float WorldWidth = 3760.0f;
    static constexpr float WorldHeight = 4010.0f;
    static constexpr float MaxSpeed = 20.0f; // units a frame, per axis at most

    struct Box {
        Math::Point2D oldPosition;
        Math::Point2D position;
        Math::Vector2D velocity;
        float halfWidth;
        float halfHeight;
    };

    MovingBoxScene(int count, std::uint32_t seed) {
        Core::SeedRandom(seed);
        boxes.resize(static_cast<std::size_t>(count));
        for (Box& box : boxes) {
            box.halfWidth = Uniform(16, 32);
            box.halfHeight = Uniform(16, 32);
            box.position = {Uniform(box.halfWidth, WorldWidth - box.halfWidth),
                            Uniform(box.halfHeight, WorldHeight - box.halfHeight)};
            box.oldPosition = box.position;
            box.velocity = {Uniform(-MaxSpeed, MaxSpeed), Uniform(-MaxSpeed, MaxSpeed)};
        }
    }

    // One frame: every box moves by its velocity and turns back at a wall.
    void Step() {
        for (Box& box : boxes) {
            box.oldPosition = box.position;
            box.position += box.velocity;
            if (box.position.x < box.halfWidth || box.position.x > WorldWidth - box.halfWidth)
                box.velocity.x = -box.velocity.x;
            if (box.position.y < box.halfHeight || box.position.y > WorldHeight - box.halfHeight)
                box.velocity.y = -box.velocity.y;
        }
    }

    // The box's rectangle at its current position.
    static Collision2D::ZelRect Rectangle(const Box& box) {
        return {box.position.y + box.halfHeight, box.position.x - box.halfWidth, box.position.x + box.halfWidth,
                box.position.y - box.halfHeight};
    }
    // The rectangle swept from the old position to the current one.
    static Collision2D::ZelRect SweptRectangle(const Box& box) {
        const Collision2D::ZelRect before{box.oldPosition.y + box.halfHeight, box.oldPosition.x - box.halfWidth,
                                          box.oldPosition.x + box.halfWidth, box.oldPosition.y - box.halfHeight};
        Collision2D::ZelRect swept;
        Collision2D::GetRectangleUnion(before, Rectangle(box), swept);
        return swept;
    }

    std::vector<Box> boxes;

private:
    static float Uniform(float low, float high) {
        return low + (high - low) * static_cast<float>(Core::Random()) / static_cast<float>(Core::RandomMax);
    }
};

} // namespace OrvaneTest
