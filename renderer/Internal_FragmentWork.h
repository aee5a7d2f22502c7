#pragma once

// Renderer::FragmentWork: which per-pixel work of a draw cannot change a
// pixel, so that the OpenGL renderer may switch it off for that draw.
//
// A software rasteriser pays for the depth test, the alpha test and blending
// on every pixel a draw covers, whether or not they change the outcome. For
// a batch of sprites they often cannot:
// - the depth test, when no draw wrote depth since the whole buffer was
//   cleared and every vertex of the draw lies in front of the cleared depth
//   by more than the buffer's resolution (the test then passes everywhere);
// - the alpha test that drops fully transparent fragments, when blending by
//   source alpha would leave their pixels as they were anyway, or when every
//   fragment is opaque;
// - blending by source alpha, when every fragment is opaque (the texture's
//   every texel and every vertex colour);
// - the whole draw, when every fragment has alpha 0, blending leaves the
//   destination as it was for them and nothing writes depth or stencil (a
//   fade that has faded out, say).
// Each answer here errs on the side of "it may change a pixel": a case it
// cannot prove keeps the work.

#include "math/Math_Matrix4.h"
#include "renderer/Renderer_RenderStates.h"

#include <cstdint>

namespace Renderer {

// The vertices one draw reads: count of them from first, through indices
// (16- or 32-bit, advanced by first) when indices is not null. positions
// has three floats a vertex, colors (may be null) four.
struct DrawnVertices {
    const float* positions = nullptr;
    const float* colors = nullptr;
    std::int32_t first = 0;
    std::int32_t count = 0;
    const void* indices = nullptr;
    bool indices16 = false;

    // The array index of the i-th vertex drawn (0 <= i < count).
    std::uint32_t IndexOf(std::int32_t i) const {
        const auto at = static_cast<std::size_t>(first) + static_cast<std::size_t>(i);
        if (indices == nullptr)
            return static_cast<std::uint32_t>(at);
        return indices16 ? static_cast<const std::uint16_t*>(indices)[at]
                         : static_cast<const std::uint32_t*>(indices)[at];
    }
};

// Window depths (after the viewport's depth range) of the drawn vertices.
struct DepthSpan {
    double low = 0.0;
    double high = 0.0;
};

// The span of window depths the draw's fragments take, or false when it
// cannot be bounded by the vertices' own: a vertex on or behind the eye
// plane, outside the near or far plane (clipping would make new vertices),
// or not finite. Inside the clip volume a fragment's depth is an affine
// mix of its triangle's (or line's) vertex depths.
bool DrawnDepthSpan(const DrawnVertices& vertices, const Math::Matrix4& modelview,
                    const Math::Matrix4& projection, float nearDepth, float farDepth,
                    DepthSpan& span);

// Whether a depth test by compareFunction against a buffer that holds
// bufferDepth everywhere passes for every depth in span, with room for the
// buffer's resolution (depthBits; 0: no depth buffer, the test never runs)
// and for rounding.
bool DepthTestPassesEverywhere(std::int32_t compareFunction, const DepthSpan& span,
                               float bufferDepth, std::int32_t depthBits);

// The largest of OpenGL's scale factors (rho: level-0 texels per window
// pixel, the longer of the x and y steps) over the draw's triangles (a
// triangle list), with texture coordinates (two floats a vertex, unit 0,
// identity texture matrix) through a level 0 of texelWidth x texelHeight.
// False when the vertices cannot tell: a vertex on or behind the eye plane,
// a triangle whose vertices' clip w differ (not facing the screen squarely,
// so its texture mapping is not affine), or values that are not finite.
// Triangles without area draw nothing and are passed over.
bool DrawnTexelScale(const DrawnVertices& vertices, const float* texCoords,
                     const Math::Matrix4& modelview, const Math::Matrix4& projection,
                     std::int32_t viewportWidth, std::int32_t viewportHeight,
                     std::int32_t texelWidth, std::int32_t texelHeight, double& scale);

// The window rectangle the draw's viewport covers, for where pixel
// centres are.
struct WindowViewport {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Whether every triangle of the draw (a triangle list; texture coordinates
// as for DrawnTexelScale) maps pixels one to one onto level-0 texels of
// texelWidth x texelHeight with every pixel centre on a texel centre: a
// pixel step is a texel step along an axis (turned by quarter turns or
// mirrored at most), and a pixel centre's texel coordinates are a half
// past whole numbers, within 1/1024 of a texel along each axis. There the
// linear filter weighs the texel under the centre by at least 1 - 2/1024
// (its neighbours together by at most 2/1024, within half a step of 8-bit
// colour) and gives what the nearest filter gives. False when the vertices cannot tell, as for DrawnTexelScale.
bool DrawnTexelsOnPixelCentres(const DrawnVertices& vertices, const float* texCoords,
                               const Math::Matrix4& modelview, const Math::Matrix4& projection,
                               const WindowViewport& viewport, std::int32_t texelWidth,
                               std::int32_t texelHeight);

// What one walk over a draw's triangles (as for the two above) tells: the
// largest scale factor (as DrawnTexelScale) and whether every pixel centre
// falls on a texel centre (as DrawnTexelsOnPixelCentres). False when the
// vertices cannot tell.
struct TexelMapping {
    double scale = 0.0;
    bool onCentres = false;
};
bool DrawnTexelMapping(const DrawnVertices& vertices, const float* texCoords,
                       const Math::Matrix4& modelview, const Math::Matrix4& projection,
                       const WindowViewport& viewport, std::int32_t texelWidth,
                       std::int32_t texelHeight, TexelMapping& mapping);

// Whether sampling level 0 alone with the filter code's own filter gives
// what the mipmapped minification filter gives at a scale factor of at most
// scale: nearest-mipmap-nearest picks level 0 up to a level of detail of
// 0.5; linear-mipmap-linear mixes in at most log2(scale) of level 1, which
// stays within half a step of 8-bit colour up to 1/510.
bool LevelZeroSamplesAlike(std::int32_t filterCode, double scale);

// Whether every drawn vertex colour has alpha 1 (colours are clamped, so
// anything at or above 1 is 1).
bool EveryColorAlphaIsOne(const DrawnVertices& vertices);

// Whether every drawn vertex colour has alpha 0 (anything at or below 0 is
// 0). Between such vertices every fragment's colour has alpha 0 too.
bool EveryColorAlphaIsZero(const DrawnVertices& vertices);

// Whether a texture environment leaves a fragment of alpha 0 at alpha 0,
// whatever the texel: all but replace multiply the fragment's alpha by the
// texel's or keep it as it is.
bool EnvironmentKeepsZeroAlpha(std::int32_t environment);

// Whether an alpha test by compareFunction against reference keeps every
// fragment whose alpha is not 0 and drops at most those with alpha 0.
bool AlphaTestDropsOnlyTransparent(std::int32_t compareFunction, float reference);

// Whether blending with these factors leaves the destination as it was for
// a fragment of alpha 0 (source alpha, one minus source alpha).
bool BlendKeepsDestinationAtZeroAlpha(const AlphaBlendingState& blending);

// Whether blending with these factors writes the source as it is for a
// fragment of alpha 1.
bool BlendWritesSourceAtFullAlpha(const AlphaBlendingState& blending);

} // namespace Renderer
