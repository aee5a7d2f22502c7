/*
 * Maps the engine's integer render codes onto OpenGL enumerants through independent switches that
 * hold no state and make no OpenGL call, so they work without a context. A code without a case
 * falls to a valid enumerant, which changes the picture instead of raising GL_INVALID_ENUM; only
 * the primitive mode reports failure.
 */
#include "renderer/Internal_GLCodeTables.h"

#include "renderer/Renderer_CodeTables.h"

#ifndef GL_CLAMP_TO_BORDER
// Headers limited to OpenGL 1.1 lack the two clamp modes, so their standard values are supplied
// here; the guards leave a header's own definitions alone.
#define GL_CLAMP_TO_BORDER 0x812D
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace Renderer {

GLenum ToGLBlendFactor(std::int32_t code) {
    switch (code) {
    case BlendOne:
        return GL_ONE;
    case BlendSourceColor:
        return GL_SRC_COLOR;
    case BlendOneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendDestinationColor:
        return GL_DST_COLOR;
    case BlendOneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendSourceAlpha:
        return GL_SRC_ALPHA;
    case BlendOneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestinationAlpha:
        return GL_DST_ALPHA;
    case BlendOneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendSourceAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    default:
        // Zero has no case of its own: it is reached only through this fallback, which removes its
        // side from the blend sum.
        return GL_ZERO;
    }
}

GLenum ToGLCompareFunction(std::int32_t code) {
    switch (code) {
    case CompareLess:
        return GL_LESS;
    case CompareEqual:
        return GL_EQUAL;
    case CompareLessOrEqual:
        return GL_LEQUAL;
    case CompareGreater:
        return GL_GREATER;
    case CompareGreaterOrEqual:
        return GL_GEQUAL;
    case CompareNotEqual:
        return GL_NOTEQUAL;
    case CompareAlways:
        return GL_ALWAYS;
    default:
        return GL_NEVER;
    }
}

GLenum ToGLStencilOperation(std::int32_t code) {
    switch (code) {
    case StencilZero:
        return GL_ZERO;
    case StencilReplace:
        return GL_REPLACE;
    // GL_INCR and GL_DECR stop at the ends of the range: in an 8-bit stencil buffer 255 stays 255
    // and 0 stays 0, with no wrapping.
    case StencilIncrement:
        return GL_INCR;
    case StencilDecrement:
        return GL_DECR;
    case StencilInvert:
        return GL_INVERT;
    default:
        return GL_KEEP;
    }
}

GLint ToGLTextureEnvironment(std::int32_t code) {
    switch (code) {
    case EnvironmentReplace:
        return GL_REPLACE;
    case EnvironmentDecal:
        return GL_DECAL;
    case EnvironmentModulate:
        return GL_MODULATE;
    default:
        return GL_BLEND;
    }
}

GLint ToGLMagnificationFilter(std::int32_t code) {
    return code == FilterLinear ? GL_LINEAR : GL_NEAREST;
}

// mipmapped must be true only for a texture with a complete set of levels, since OpenGL treats an
// incomplete one as if texturing were off. The fallback ignores it and reads level 0 alone.
GLint ToGLMinificationFilter(std::int32_t code, bool mipmapped) {
    switch (code) {
    case FilterNearest:
        return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    case FilterLinear:
        return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    default:
        return GL_NEAREST;
    }
}

GLint ToGLTextureWrap(std::int32_t code) {
    switch (code) {
    case WrapRepeat:
        return GL_REPEAT;
    case WrapClampToEdge:
        return GL_CLAMP_TO_EDGE;
    case WrapClampToBorder:
        return GL_CLAMP_TO_BORDER;
    default:
        // Unlike GL_CLAMP_TO_EDGE, GL_CLAMP lets a linear filter blend the border colour in at the
        // texture's edge.
        return GL_CLAMP;
    }
}

GLint ToGLFogMode(std::int32_t code) {
    switch (code) {
    case FogLinear:
        return GL_LINEAR;
    case FogExponential:
        return GL_EXP;
    default:
        return GL_EXP2;
    }
}

GLenum ToGLFillMode(std::int32_t code) {
    switch (code) {
    case FillPoints:
        return GL_POINT;
    case FillLines:
        return GL_LINE;
    default:
        return GL_FILL;
    }
}

GLenum ToGLShadeMode(std::int32_t code) {
    return code == ShadeSmooth ? GL_SMOOTH : GL_FLAT;
}

GLenum ToGLCullFace(std::int32_t code) {
    return code == CullBack ? GL_BACK : GL_FRONT;
}

// mode is written only on success. GL_POINTS has the value 0, so a caller that ignores false and
// passes on a zeroed mode would draw points.
bool ToGLPrimitiveMode(std::int32_t kind, GLenum& mode) {
    switch (kind) {
    case PrimitivePoints:
        mode = GL_POINTS;
        return true;
    case PrimitiveLines:
        mode = GL_LINES;
        return true;
    case PrimitiveLineStrip:
        mode = GL_LINE_STRIP;
        return true;
    case PrimitiveTriangles:
        mode = GL_TRIANGLES;
        return true;
    case PrimitiveTriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        return true;
    case PrimitiveTriangleFan:
        mode = GL_TRIANGLE_FAN;
        return true;
    default:
        return false;
    }
}

} // namespace Renderer
