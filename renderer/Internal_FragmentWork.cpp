#include "renderer/Internal_FragmentWork.h"

#include "renderer/Renderer_CodeTables.h"

#include <algorithm>
#include <cmath>

namespace Renderer {

bool DrawnDepthSpan(const DrawnVertices& vertices, const Math::Matrix4& modelview,
                    const Math::Matrix4& projection, float nearDepth, float farDepth,
                    DepthSpan& span) {
    if (vertices.positions == nullptr || vertices.count <= 0)
        return false;
    // Only the clip z and w rows of projection x modelview matter, in
    // doubles so that this side's rounding is far below the margin.
    double zRow[4], wRow[4];
    for (int column = 0; column < 4; ++column) {
        double z = 0.0, w = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double entry = modelview.m[4 * column + k];
            z += static_cast<double>(projection.m[4 * k + 2]) * entry;
            w += static_cast<double>(projection.m[4 * k + 3]) * entry;
        }
        zRow[column] = z;
        wRow[column] = w;
    }
    // OpenGL clamps the depth range to [0, 1].
    const double nearWindow = std::clamp(static_cast<double>(nearDepth), 0.0, 1.0);
    const double farWindow = std::clamp(static_cast<double>(farDepth), 0.0, 1.0);
    double low = 2.0, high = -1.0;
    for (std::int32_t i = 0; i < vertices.count; ++i) {
        const float* p = vertices.positions + 3 * static_cast<std::size_t>(vertices.IndexOf(i));
        const double x = p[0], y = p[1], z = p[2];
        const double clipZ = zRow[0] * x + zRow[1] * y + zRow[2] * z + zRow[3];
        const double clipW = wRow[0] * x + wRow[1] * y + wRow[2] * z + wRow[3];
        // Written so that NaN fails too.
        if (!(clipW > 0.0) || !(clipZ >= -clipW && clipZ <= clipW))
            return false;
        const double ndc = clipZ / clipW;
        const double window = nearWindow + (farWindow - nearWindow) * (ndc + 1.0) * 0.5;
        low = std::min(low, window);
        high = std::max(high, window);
    }
    span = {low, high};
    return true;
}

bool DepthTestPassesEverywhere(std::int32_t compareFunction, const DepthSpan& span,
                               float bufferDepth, std::int32_t depthBits) {
    if (depthBits <= 0 || compareFunction == CompareAlways)
        return true;
    // A few steps of the buffer, and never less than 2^-16: the rasteriser
    // computes each fragment's depth in single precision from its own
    // transform of the vertices.
    const double step = std::ldexp(1.0, -std::min(depthBits, 32));
    const double margin = std::max(4.0 * step, std::ldexp(1.0, -16));
    const double buffer = std::clamp(static_cast<double>(bufferDepth), 0.0, 1.0);
    switch (compareFunction) {
    case CompareLess:
    case CompareLessOrEqual:
        return span.high <= buffer - margin;
    case CompareGreater:
    case CompareGreaterOrEqual:
        return span.low >= buffer + margin;
    default:
        return false;
    }
}

namespace {

// One drawn triangle: its vertices' window coordinates (pixels from the
// window's bottom-left corner) and level-0 texel coordinates.
struct WindowTriangle {
    double window[3][2];
    double texel[3][2];
};

// Calls visit(triangle) for every triangle of a triangle list in window
// and texel coordinates; false when the vertices cannot tell (a vertex on
// or behind the eye plane, a triangle not facing the screen squarely, a
// value that is not finite) or visit returns false.
template <typename Visit>
bool ForEachWindowTriangle(const DrawnVertices& vertices, const float* texCoords,
                           const Math::Matrix4& modelview, const Math::Matrix4& projection,
                           const WindowViewport& viewport, std::int32_t texelWidth,
                           std::int32_t texelHeight, Visit visit) {
    if (vertices.positions == nullptr || texCoords == nullptr || vertices.count <= 0 ||
        vertices.count % 3 != 0 || viewport.width <= 0 || viewport.height <= 0 ||
        texelWidth <= 0 || texelHeight <= 0)
        return false;
    // The x, y and w rows of projection x modelview, in doubles.
    double rows[3][4];
    const int clipRows[3] = {0, 1, 3};
    for (int r = 0; r < 3; ++r)
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(projection.m[4 * k + clipRows[r]]) *
                       static_cast<double>(modelview.m[4 * column + k]);
            rows[r][column] = sum;
        }
    const double halfWidth = 0.5 * viewport.width, halfHeight = 0.5 * viewport.height;
    for (std::int32_t t = 0; t < vertices.count; t += 3) {
        WindowTriangle triangle;
        double w[3];
        for (int v = 0; v < 3; ++v) {
            const std::uint32_t index = vertices.IndexOf(t + v);
            const float* p = vertices.positions + 3 * static_cast<std::size_t>(index);
            double clip[3];
            for (int r = 0; r < 3; ++r)
                clip[r] = rows[r][0] * p[0] + rows[r][1] * p[1] + rows[r][2] * p[2] + rows[r][3];
            // Written so that NaN fails too.
            if (!(clip[2] > 0.0))
                return false;
            w[v] = clip[2];
            triangle.window[v][0] = viewport.x + halfWidth * (clip[0] / clip[2] + 1.0);
            triangle.window[v][1] = viewport.y + halfHeight * (clip[1] / clip[2] + 1.0);
            const float* uv = texCoords + 2 * static_cast<std::size_t>(index);
            triangle.texel[v][0] = static_cast<double>(uv[0]) * texelWidth;
            triangle.texel[v][1] = static_cast<double>(uv[1]) * texelHeight;
        }
        if (std::abs(w[1] - w[0]) > 1e-9 * w[0] || std::abs(w[2] - w[0]) > 1e-9 * w[0])
            return false;
        if (!visit(triangle))
            return false;
    }
    return true;
}

// The texel step of one pixel along x (steps[0], steps[1]) and along y
// (steps[2], steps[3]) over a triangle: T = S E^-1 with E and S the edges
// from vertex 0 in window and texel space. False for a triangle without
// area or values that are not finite (finite says which).
bool TexelSteps(const WindowTriangle& triangle, double (&steps)[4], bool& finite) {
    const auto& window = triangle.window;
    const auto& texel = triangle.texel;
    const double e00 = window[1][0] - window[0][0], e01 = window[2][0] - window[0][0];
    const double e10 = window[1][1] - window[0][1], e11 = window[2][1] - window[0][1];
    const double determinant = e00 * e11 - e01 * e10;
    finite = std::isfinite(determinant);
    if (!finite || std::abs(determinant) < 1e-12)
        return false;
    const double s00 = texel[1][0] - texel[0][0], s01 = texel[2][0] - texel[0][0];
    const double s10 = texel[1][1] - texel[0][1], s11 = texel[2][1] - texel[0][1];
    steps[0] = (s00 * e11 - s01 * e10) / determinant;
    steps[1] = (s10 * e11 - s11 * e10) / determinant;
    steps[2] = (s01 * e00 - s00 * e01) / determinant;
    steps[3] = (s11 * e00 - s10 * e01) / determinant;
    finite = std::isfinite(steps[0]) && std::isfinite(steps[1]) && std::isfinite(steps[2]) &&
             std::isfinite(steps[3]);
    return finite;
}

} // namespace

namespace {

// Whether a triangle with these texel steps puts every pixel centre on a
// texel centre (see DrawnTexelsOnPixelCentres).
bool StepsKeepPixelCentresOnTexelCentres(const WindowTriangle& triangle,
                                         const double (&steps)[4]) {
    constexpr double Off = 1.0 / 1024.0;
    // The steps rounded to whole numbers must be a quarter-turn or mirror
    // of the identity, and the map that exactly.
    double whole[4];
    for (int i = 0; i < 4; ++i) {
        whole[i] = std::round(steps[i]);
        if (std::abs(steps[i] - whole[i]) > 1e-6 || std::abs(whole[i]) > 1.0)
            return false;
    }
    const bool straight = whole[1] == 0.0 && whole[2] == 0.0 && whole[0] != 0.0 && whole[3] != 0.0;
    const bool turned = whole[0] == 0.0 && whole[3] == 0.0 && whole[1] != 0.0 && whole[2] != 0.0;
    if (!straight && !turned)
        return false;
    // g(p) = T(p) - 1/2 - whole (p - 1/2) is a whole number at a pixel
    // centre exactly when T(p) - 1/2 is. g is affine: within 1/1024 of one
    // whole number at the three vertices, it is so all over the triangle.
    double nearest[2] = {0.0, 0.0};
    for (int v = 0; v < 3; ++v) {
        const double x = triangle.window[v][0] - 0.5, y = triangle.window[v][1] - 0.5;
        const double g[2] = {triangle.texel[v][0] - 0.5 - whole[0] * x - whole[2] * y,
                             triangle.texel[v][1] - 0.5 - whole[1] * x - whole[3] * y};
        for (int axis = 0; axis < 2; ++axis) {
            if (v == 0)
                nearest[axis] = std::round(g[axis]);
            // Written so that NaN fails too.
            if (!(std::abs(g[axis] - nearest[axis]) <= Off))
                return false;
        }
    }
    return true;
}

} // namespace

bool DrawnTexelMapping(const DrawnVertices& vertices, const float* texCoords,
                       const Math::Matrix4& modelview, const Math::Matrix4& projection,
                       const WindowViewport& viewport, std::int32_t texelWidth,
                       std::int32_t texelHeight, TexelMapping& mapping) {
    // The squares of the steps' lengths, one root at the end: a batch of
    // sprites has tens of thousands of triangles. Steps too long to square
    // (far beyond any scale a rule takes) cannot be told.
    double largestSquared = 0.0;
    bool onCentres = true;
    const bool told = ForEachWindowTriangle(
        vertices, texCoords, modelview, projection, viewport, texelWidth, texelHeight,
        [&largestSquared, &onCentres](const WindowTriangle& triangle) {
            double steps[4];
            bool finite = true;
            if (!TexelSteps(triangle, steps, finite))
                return finite; // without area: nothing drawn
            const double squared = std::max(steps[0] * steps[0] + steps[1] * steps[1],
                                            steps[2] * steps[2] + steps[3] * steps[3]);
            largestSquared = std::max(largestSquared, squared);
            onCentres = onCentres && StepsKeepPixelCentresOnTexelCentres(triangle, steps);
            return std::isfinite(squared);
        });
    if (told)
        mapping = {std::sqrt(largestSquared), onCentres};
    return told;
}

bool DrawnTexelScale(const DrawnVertices& vertices, const float* texCoords,
                     const Math::Matrix4& modelview, const Math::Matrix4& projection,
                     std::int32_t viewportWidth, std::int32_t viewportHeight,
                     std::int32_t texelWidth, std::int32_t texelHeight, double& scale) {
    TexelMapping mapping;
    if (!DrawnTexelMapping(vertices, texCoords, modelview, projection,
                           {0, 0, viewportWidth, viewportHeight}, texelWidth, texelHeight, mapping))
        return false;
    scale = mapping.scale;
    return true;
}

bool DrawnTexelsOnPixelCentres(const DrawnVertices& vertices, const float* texCoords,
                               const Math::Matrix4& modelview, const Math::Matrix4& projection,
                               const WindowViewport& viewport, std::int32_t texelWidth,
                               std::int32_t texelHeight) {
    TexelMapping mapping;
    return DrawnTexelMapping(vertices, texCoords, modelview, projection, viewport, texelWidth,
                             texelHeight, mapping) &&
           mapping.onCentres;
}

bool LevelZeroSamplesAlike(std::int32_t filterCode, double scale) {
    switch (filterCode) {
    case FilterNearest:
        // Level 0 up to a level of detail of 0.5, kept clear of the edge.
        return scale <= std::exp2(0.49);
    case FilterLinear:
        return scale <= std::exp2(1.0 / 510.0);
    default:
        return false;
    }
}

namespace {

// Whether every drawn vertex colour's alpha passes the test (a NaN never
// does, whatever the test).
template <typename Test> bool EveryColorAlpha(const DrawnVertices& vertices, Test test) {
    if (vertices.colors == nullptr)
        return false;
    for (std::int32_t i = 0; i < vertices.count; ++i)
        if (!test(vertices.colors[4 * static_cast<std::size_t>(vertices.IndexOf(i)) + 3]))
            return false;
    return true;
}

} // namespace

bool EveryColorAlphaIsOne(const DrawnVertices& vertices) {
    return EveryColorAlpha(vertices, [](float alpha) { return alpha >= 1.0f; });
}

bool EveryColorAlphaIsZero(const DrawnVertices& vertices) {
    return EveryColorAlpha(vertices, [](float alpha) { return alpha <= 0.0f; });
}

bool EnvironmentKeepsZeroAlpha(std::int32_t environment) {
    // Codes past the known ones act as blend, which multiplies.
    return environment != EnvironmentReplace;
}

bool AlphaTestDropsOnlyTransparent(std::int32_t compareFunction, float reference) {
    // OpenGL clamps the reference to [0, 1]; alpha itself is never below 0.
    switch (compareFunction) {
    case CompareAlways:
        return true;
    case CompareNotEqual:
    case CompareGreater:
        return reference <= 0.0f;
    default:
        return false;
    }
}

bool BlendKeepsDestinationAtZeroAlpha(const AlphaBlendingState& blending) {
    // Source times 0, destination times 1, on every channel alpha included.
    const bool sourceVanishes =
        blending.sourceFactor == BlendSourceAlpha || blending.sourceFactor == BlendZero;
    const bool destinationStays = blending.destinationFactor == BlendOne ||
                                  blending.destinationFactor == BlendOneMinusSourceAlpha;
    return sourceVanishes && destinationStays;
}

bool BlendWritesSourceAtFullAlpha(const AlphaBlendingState& blending) {
    // Source times 1, destination times 0.
    const bool sourceStays =
        blending.sourceFactor == BlendSourceAlpha || blending.sourceFactor == BlendOne;
    const bool destinationVanishes = blending.destinationFactor == BlendZero ||
                                     blending.destinationFactor == BlendOneMinusSourceAlpha;
    return sourceStays && destinationVanishes;
}

} // namespace Renderer
