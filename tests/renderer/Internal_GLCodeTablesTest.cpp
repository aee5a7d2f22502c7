/*
 * Pins down how the renderer's integer codes become OpenGL constants, including what codes outside
 * the tables give. The tests are plain calls that need no OpenGL context. Tables that run from
 * code 0 without gaps go through one template, which walks the expected list and then tries codes
 * beyond it. Filters also depend on a mipmap flag, and primitive kinds report failure through
 * their return value, so these two have tests of their own.
 */
#include "renderer/Internal_GLCodeTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Renderer;

// Each table from code 0 upward, then what a code outside it gives.
template <typename F>
void CheckTable(F translate, const std::vector<GLint>& codes, GLint fallback) {
    // The position in the list is the code, so the order of the expected constants matters: in the
    // blend list, entry 6 says that code 6 gives GL_SRC_ALPHA.
    for (std::size_t code = 0; code < codes.size(); ++code)
        EXPECT_EQ(static_cast<GLint>(translate(static_cast<std::int32_t>(code))), codes[code])
            << "code " << code;
    // The list's size is the first code past its end. For the fill modes that is 2, so GL_FILL is
    // checked for 2, -1 and 1000.
    for (std::int32_t outside : {static_cast<std::int32_t>(codes.size()), -1, 1000})
        EXPECT_EQ(static_cast<GLint>(translate(outside)), fallback) << "code " << outside;
}

TEST(RendererGLCodeTables, Translations) {
    CheckTable(ToGLBlendFactor,
               {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
                GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
                GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE},
               GL_ZERO);
    CheckTable(
        ToGLCompareFunction,
        {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS},
        GL_NEVER);
    CheckTable(ToGLStencilOperation, {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT},
               GL_KEEP);
    CheckTable(ToGLTextureEnvironment, {GL_REPLACE, GL_DECAL, GL_MODULATE}, GL_BLEND);
    CheckTable(ToGLTextureWrap,
               {GL_REPEAT, GL_CLAMP, 0x812F /* clamp to edge */, 0x812D /* clamp to border */},
               GL_CLAMP);
    CheckTable(ToGLFogMode, {GL_LINEAR, GL_EXP}, GL_EXP2);
    CheckTable(ToGLFillMode, {GL_POINT, GL_LINE}, GL_FILL);
    CheckTable(ToGLCullFace, {GL_BACK}, GL_FRONT);
    EXPECT_EQ(ToGLShadeMode(1), static_cast<GLenum>(GL_SMOOTH));
    EXPECT_EQ(ToGLShadeMode(0), static_cast<GLenum>(GL_FLAT));
    EXPECT_EQ(ToGLShadeMode(2), static_cast<GLenum>(GL_FLAT));
}

TEST(RendererGLCodeTables, FiltersDependOnMipmaps) {
    EXPECT_EQ(ToGLMagnificationFilter(0), GL_NEAREST);
    EXPECT_EQ(ToGLMagnificationFilter(1), GL_LINEAR);
    EXPECT_EQ(ToGLMagnificationFilter(2), GL_NEAREST);
    EXPECT_EQ(ToGLMinificationFilter(0, false), GL_NEAREST);
    EXPECT_EQ(ToGLMinificationFilter(0, true), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(ToGLMinificationFilter(1, false), GL_LINEAR);
    EXPECT_EQ(ToGLMinificationFilter(1, true), GL_LINEAR_MIPMAP_LINEAR);
    // An unknown filter gives plain GL_NEAREST even with mipmaps, not the mipmapped variant that
    // code 0 gets.
    EXPECT_EQ(ToGLMinificationFilter(7, true), GL_NEAREST);
}

TEST(RendererGLCodeTables, PrimitiveModes) {
    const std::pair<std::int32_t, GLenum> drawn[] = {{0, GL_POINTS},         {1, GL_LINES},
                                                     {2, GL_LINE_STRIP},     {4, GL_TRIANGLES},
                                                     {5, GL_TRIANGLE_STRIP}, {6, GL_TRIANGLE_FAN}};
    for (const auto& [kind, mode] : drawn) {
        GLenum got = 0;
        EXPECT_TRUE(ToGLPrimitiveMode(kind, got));
        EXPECT_EQ(got, mode);
    }
    for (std::int32_t kind : {3, 7, -1}) {
        // A start value that is no expected mode shows that a refused kind leaves the output as it
        // was.
        GLenum got = 12345;
        EXPECT_FALSE(ToGLPrimitiveMode(kind, got));
        EXPECT_EQ(got, 12345u);
    }
}

} // namespace
