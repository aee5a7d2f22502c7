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

bool EveryColorAlphaIsOne(const DrawnVertices& vertices) {
    if (vertices.colors == nullptr)
        return false;
    for (std::int32_t i = 0; i < vertices.count; ++i)
        if (!(vertices.colors[4 * static_cast<std::size_t>(vertices.IndexOf(i)) + 3] >= 1.0f))
            return false;
    return true;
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
