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

using RandomDetail::Draw;
using RandomDetail::Mix;

float RandRange(float a, float b) {
    return Mix(a, b, Draw());
}

int RandInt(int n) {
    // |n| in float: INT_MIN has no positive int but is exact as a float.
    const float magnitude = std::fabs(static_cast<float>(n));
    const float scaled = Draw() * magnitude;
    // Nearest, with an exact half going down: ceil(x - 0.5).
    const float nearest = std::ceil(scaled - 0.5f);
    const int value = static_cast<int>(std::fmin(nearest, 2147483520.0f));
    return n < 0 ? -value : value;
}

Math::Vector2D RandVector(const Math::Vector2D& a, const Math::Vector2D& b) {
    const float t = Draw();
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}

Math::Color RandColor(const Math::Color& a, const Math::Color& b) {
    const float t = Draw();
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

} // namespace Orvane
