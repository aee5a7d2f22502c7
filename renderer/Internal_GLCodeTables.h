#pragma once

// Translation of the engine's render codes ("renderer/Renderer_CodeTables.h")
// into the OpenGL values the renderer passes. Each function takes any int32
// and gives the table's fallback for a code outside it.

#include <GL/gl.h>

#include <cstdint>

namespace Renderer {

GLenum ToGLBlendFactor(std::int32_t code);
GLenum ToGLCompareFunction(std::int32_t code);
GLenum ToGLStencilOperation(std::int32_t code);
GLint ToGLTextureEnvironment(std::int32_t code);
// Magnification and minification filters; mipmapped selects the mipmap
// minification filters.
GLint ToGLMagnificationFilter(std::int32_t code);
GLint ToGLMinificationFilter(std::int32_t code, bool mipmapped);
GLint ToGLTextureWrap(std::int32_t code);
GLint ToGLFogMode(std::int32_t code);
GLenum ToGLFillMode(std::int32_t code);
GLenum ToGLShadeMode(std::int32_t code);
GLenum ToGLCullFace(std::int32_t code);
// The primitive mode, or false for a kind that draws nothing.
bool ToGLPrimitiveMode(std::int32_t kind, GLenum& mode);

} // namespace Renderer
