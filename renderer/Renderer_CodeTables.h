#pragma once

// The integer codes that render-state fields and renderer arguments carry.
//
// Fields keep plain int32 codes: any value is allowed, and a value outside a
// table acts as the table's fallback (named in each comment). The OpenGL
// renderer translates the codes with the functions of
// "renderer/Internal_GLCodeTables.h".

#include <cstdint>

namespace Renderer {

// Source and destination factors of alpha blending; any other code acts as
// BlendZero.
enum BlendFactor : std::int32_t {
    BlendZero = 0,
    BlendOne = 1,
    BlendSourceColor = 2,
    BlendOneMinusSourceColor = 3,
    BlendDestinationColor = 4,
    BlendOneMinusDestinationColor = 5,
    BlendSourceAlpha = 6,
    BlendOneMinusSourceAlpha = 7,
    BlendDestinationAlpha = 8,
    BlendOneMinusDestinationAlpha = 9,
    BlendSourceAlphaSaturate = 10,
};

// Alpha, depth and stencil tests; any other code acts as CompareNever.
enum CompareFunction : std::int32_t {
    CompareNever = 0,
    CompareLess = 1,
    CompareEqual = 2,
    CompareLessOrEqual = 3,
    CompareGreater = 4,
    CompareGreaterOrEqual = 5,
    CompareNotEqual = 6,
    CompareAlways = 7,
};

// What the stencil buffer does on a test outcome; any other code acts as
// StencilKeep.
enum StencilOperation : std::int32_t {
    StencilKeep = 0,
    StencilZero = 1,
    StencilReplace = 2,
    StencilIncrement = 3,
    StencilDecrement = 4,
    StencilInvert = 5,
};

// How a texture unit combines the texel with the incoming colour; any other
// code acts as EnvironmentBlend.
enum TextureEnvironment : std::int32_t {
    EnvironmentReplace = 0,
    EnvironmentDecal = 1,
    EnvironmentModulate = 2,
    EnvironmentBlend = 3,
};

// Texture filtering. With a mipmapped texture the minification filter becomes
// nearest-mipmap-nearest (FilterNearest) or linear-mipmap-linear
// (FilterLinear). Any other code acts as nearest without mipmaps.
enum TextureFilter : std::int32_t {
    FilterNearest = 0,
    FilterLinear = 1,
};

// Texture-coordinate wrapping; any other code acts as WrapClamp.
enum TextureWrap : std::int32_t {
    WrapRepeat = 0,
    WrapClamp = 1,
    WrapClampToEdge = 2,
    WrapClampToBorder = 3,
};

// Fog falloff; any other code acts as FogExponentialSquared.
enum FogMode : std::int32_t {
    FogLinear = 0,
    FogExponential = 1,
    FogExponentialSquared = 2,
};

// Polygon rasterisation of both faces; any other code acts as FillSolid.
enum FillMode : std::int32_t {
    FillPoints = 0,
    FillLines = 1,
    FillSolid = 2,
};

// Colour interpolation across a primitive; any code but ShadeSmooth acts as
// ShadeFlat.
enum ShadeMode : std::int32_t {
    ShadeFlat = 0,
    ShadeSmooth = 1,
};

// Which faces culling removes; any code but CullBack acts as CullFront.
enum CullMode : std::int32_t {
    CullBack = 0,
    CullFront = 1,
};

// Primitive kinds of the draw operations. Code 3 and codes above 6 draw
// nothing.
enum PrimitiveKind : std::int32_t {
    PrimitivePoints = 0,
    PrimitiveLines = 1,
    PrimitiveLineStrip = 2,
    PrimitiveTriangles = 4,
    PrimitiveTriangleStrip = 5,
    PrimitiveTriangleFan = 6,
};

// True for the kinds that draw something.
constexpr bool IsDrawablePrimitiveKind(std::int32_t kind) {
    return kind >= PrimitivePoints && kind <= PrimitiveTriangleFan && kind != 3;
}

// Vertices that primitiveCount primitives of a kind take: n points, 2n for
// lines, n + 1 for a line strip, 3n for triangles, n + 2 for a strip or a
// fan; 0 for a kind that draws nothing.
constexpr std::int64_t VerticesForPrimitives(std::int32_t kind, std::int32_t primitiveCount) {
    const std::int64_t n = primitiveCount;
    switch (kind) {
    case PrimitivePoints:
        return n;
    case PrimitiveLines:
        return 2 * n;
    case PrimitiveLineStrip:
        return n + 1;
    case PrimitiveTriangles:
        return 3 * n;
    case PrimitiveTriangleStrip:
    case PrimitiveTriangleFan:
        return n + 2;
    default:
        return 0;
    }
}

} // namespace Renderer
