#include "framework/Orvane_Random.h"

#include "core/Core_Random.h"

#include <cmath>

namespace Orvane::RandomDetail {

float Draw() {
    return static_cast<float>(Core::Random()) / static_cast<float>(Core::RandomMax);
}

float Mix(float a, float b, float t) {
    return a + t * (b - a);
}

} // namespace Orvane::RandomDetail

namespace Orvane {

float RandRange(float a, float b) {
    return RandomDetail::Mix(a, b, RandomDetail::Draw());
}

int RandInt(int n) {
    // |n| in float: INT_MIN has no positive int but is exact as a float.
    const float magnitude = std::fabs(static_cast<float>(n));
    const float scaled = RandomDetail::Draw() * magnitude;
    // Nearest, with an exact half going down: ceil(x - 0.5).
    const float nearest = std::ceil(scaled - 0.5f);
    const int value = static_cast<int>(std::fmin(nearest, 2147483520.0f));
    return n < 0 ? -value : value;
}

Math::Vector2D RandVector(const Math::Vector2D& a, const Math::Vector2D& b) {
    const float t = RandomDetail::Draw();
    return {RandomDetail::Mix(a.x, b.x, t), RandomDetail::Mix(a.y, b.y, t)};
}

Math::Color RandColor(const Math::Color& a, const Math::Color& b) {
    const float t = RandomDetail::Draw();
    return {RandomDetail::Mix(a.r, b.r, t), RandomDetail::Mix(a.g, b.g, t),
            RandomDetail::Mix(a.b, b.b, t), RandomDetail::Mix(a.a, b.a, t)};
}

} // namespace Orvane
