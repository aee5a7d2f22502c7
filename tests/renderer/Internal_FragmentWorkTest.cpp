// Fragment work a draw may leave off: the rules on tables of cases, then on
// a real context what OpenGL has on after a draw, and that a frame drawn
// with the shortcuts and without them is the same to the byte.

#include "OGLTestSupport.h"
#include "RendererTestSupport.h"

#include "renderer/Internal_FragmentWork.h"
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_States.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace fragmentWorkTest {

using namespace Renderer;

// --- The rules

// Two triangles of a quad at depth z in eye space, seen through a
// perspective projection from 1 to 100.
struct QuadAt {
    float positions[4 * 3];
    explicit QuadAt(float z) {
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            positions[3 * i] = corners[i][0];
            positions[3 * i + 1] = corners[i][1];
            positions[3 * i + 2] = z;
        }
    }
};

const std::uint16_t QuadIndices[6] = {0, 1, 2, 2, 3, 0};

TEST(FragmentWork, TheDepthSpanIsTheVerticesOwnInsideTheClipVolume) {
    const Math::Matrix4 projection = Math::Matrix4::Perspective(45.0f, 1.0f, 1.0f, 100.0f);
    const Math::Matrix4 identity;
    struct Case {
        const char* name;
        float z;
        bool bounded;
    };
    const Case cases[] = {
        {.name = "between the planes", .z = -10.0f, .bounded = true},
        {.name = "on the far plane's near side", .z = -99.0f, .bounded = true},
        {.name = "beyond the far plane", .z = -101.0f, .bounded = false},
        {.name = "before the near plane", .z = -0.5f, .bounded = false},
        {.name = "behind the eye", .z = 3.0f, .bounded = false},
    };
    for (const Case& c : cases) {
        const QuadAt quad(c.z);
        const DrawnVertices vertices{
            .positions = quad.positions, .count = 6, .indices = QuadIndices, .indices16 = true};
        DepthSpan span;
        EXPECT_EQ(DrawnDepthSpan(vertices, identity, projection, 0.0f, 1.0f, span), c.bounded)
            << c.name;
        if (c.bounded) {
            // The window depth of an eye depth z: (f + n + 2fn / z) / (2 (f - n)) + 1/2.
            const double expected = (101.0 + 200.0 / c.z) / 198.0 + 0.5;
            EXPECT_NEAR(span.low, expected, 1e-6) << c.name;
            EXPECT_NEAR(span.high, expected, 1e-6) << c.name;
        }
    }
    // A depth range narrows the span; a NaN position bounds nothing.
    const QuadAt quad(-10.0f);
    DepthSpan whole, narrowed;
    const DrawnVertices vertices{.positions = quad.positions, .count = 4};
    ASSERT_TRUE(DrawnDepthSpan(vertices, identity, projection, 0.0f, 1.0f, whole));
    ASSERT_TRUE(DrawnDepthSpan(vertices, identity, projection, 0.25f, 0.75f, narrowed));
    EXPECT_NEAR(narrowed.high, 0.25 + 0.5 * whole.high, 1e-9);
    QuadAt broken(-10.0f);
    broken.positions[4] = std::numeric_limits<float>::quiet_NaN();
    const DrawnVertices brokenVertices{.positions = broken.positions, .count = 4};
    EXPECT_FALSE(DrawnDepthSpan(brokenVertices, identity, projection, 0.0f, 1.0f, whole));
}

TEST(FragmentWork, ADepthTestPassesEverywhereOnlyWithRoomForTheBuffersSteps) {
    struct Case {
        std::int32_t compare;
        double low, high;
        float buffer;
        std::int32_t bits;
        bool passes;
    };
    const Case cases[] = {
        {.compare = CompareLess,
         .low = 0.2,
         .high = 0.9,
         .buffer = 1.0f,
         .bits = 24,
         .passes = true},
        {.compare = CompareLessOrEqual,
         .low = 0.2,
         .high = 0.9,
         .buffer = 1.0f,
         .bits = 24,
         .passes = true},
        // Within a few steps of the cleared depth: the rasteriser's own
        // rounding could fail it.
        {.compare = CompareLess,
         .low = 0.2,
         .high = 1.0 - 1e-6,
         .buffer = 1.0f,
         .bits = 24,
         .passes = false},
        {.compare = CompareLess,
         .low = 0.2,
         .high = 1.0 - 5e-5,
         .buffer = 1.0f,
         .bits = 16,
         .passes = false},
        {.compare = CompareLess,
         .low = 0.2,
         .high = 1.0 - 5e-5,
         .buffer = 1.0f,
         .bits = 24,
         .passes = true},
        {.compare = CompareLess,
         .low = 0.2,
         .high = 0.9,
         .buffer = 0.5f,
         .bits = 24,
         .passes = false},
        {.compare = CompareGreater,
         .low = 0.2,
         .high = 0.9,
         .buffer = 0.0f,
         .bits = 24,
         .passes = true},
        {.compare = CompareGreaterOrEqual,
         .low = 0.0,
         .high = 0.9,
         .buffer = 0.0f,
         .bits = 24,
         .passes = false},
        {.compare = CompareEqual,
         .low = 0.2,
         .high = 0.9,
         .buffer = 1.0f,
         .bits = 24,
         .passes = false},
        {.compare = CompareNotEqual,
         .low = 0.2,
         .high = 0.9,
         .buffer = 1.0f,
         .bits = 24,
         .passes = false},
        {.compare = CompareNever,
         .low = 0.2,
         .high = 0.9,
         .buffer = 1.0f,
         .bits = 24,
         .passes = false},
        {.compare = CompareAlways,
         .low = 0.2,
         .high = 1.0,
         .buffer = 0.0f,
         .bits = 24,
         .passes = true},
        // Without a depth buffer there is no test.
        {.compare = CompareNever,
         .low = 0.2,
         .high = 0.9,
         .buffer = 1.0f,
         .bits = 0,
         .passes = true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DepthTestPassesEverywhere(c.compare, {c.low, c.high}, c.buffer, c.bits), c.passes)
            << "compare " << c.compare << " span " << c.low << ".." << c.high << " buffer "
            << c.buffer << " bits " << c.bits;
}

TEST(FragmentWork, AlphaTestsAndBlendsAreJudgedByWhatTheyDoToAlphaZeroAndOne) {
    struct AlphaCase {
        std::int32_t compare;
        float reference;
        bool dropsOnlyTransparent;
    };
    const AlphaCase alphaCases[] = {
        {.compare = CompareNotEqual, .reference = 0.0f, .dropsOnlyTransparent = true},
        {.compare = CompareGreater, .reference = 0.0f, .dropsOnlyTransparent = true},
        {.compare = CompareGreater, .reference = -1.0f, .dropsOnlyTransparent = true},
        {.compare = CompareAlways, .reference = 0.5f, .dropsOnlyTransparent = true},
        {.compare = CompareGreater, .reference = 0.5f, .dropsOnlyTransparent = false},
        {.compare = CompareGreaterOrEqual, .reference = 0.0f, .dropsOnlyTransparent = false},
        {.compare = CompareLess, .reference = 1.0f, .dropsOnlyTransparent = false},
    };
    for (const AlphaCase& c : alphaCases)
        EXPECT_EQ(AlphaTestDropsOnlyTransparent(c.compare, c.reference), c.dropsOnlyTransparent)
            << c.compare << " " << c.reference;

    struct BlendCase {
        std::int32_t source, destination;
        bool keepsAtZero, writesAtOne;
    };
    const BlendCase blendCases[] = {
        {.source = BlendSourceAlpha,
         .destination = BlendOneMinusSourceAlpha,
         .keepsAtZero = true,
         .writesAtOne = true},
        {.source = BlendOne, .destination = BlendZero, .keepsAtZero = false, .writesAtOne = true},
        {.source = BlendOne,
         .destination = BlendOneMinusSourceAlpha,
         .keepsAtZero = false,
         .writesAtOne = true},
        {.source = BlendSourceAlpha,
         .destination = BlendOne,
         .keepsAtZero = true,
         .writesAtOne = false},
        {.source = BlendOne, .destination = BlendOne, .keepsAtZero = false, .writesAtOne = false},
        {.source = BlendDestinationColor,
         .destination = BlendZero,
         .keepsAtZero = false,
         .writesAtOne = false},
    };
    for (const BlendCase& c : blendCases) {
        AlphaBlendingState blending;
        blending.sourceFactor = c.source;
        blending.destinationFactor = c.destination;
        EXPECT_EQ(BlendKeepsDestinationAtZeroAlpha(blending), c.keepsAtZero)
            << c.source << " " << c.destination;
        EXPECT_EQ(BlendWritesSourceAtFullAlpha(blending), c.writesAtOne)
            << c.source << " " << c.destination;
    }
}

// A 128 x 128 sheet's 32 x 32 cell on a quad, in a 200 x 100 viewport
// whose projection maps eye units to pixels; the modelview places the quad.
struct CellQuad {
    float positions[4 * 3];
    float texCoords[4 * 2] = {0.0f, 0.0f, 0.25f, 0.0f, 0.25f, 0.25f, 0.0f, 0.25f};
    CellQuad(float width, float height, float z = 0.0f) {
        const float corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
        for (int i = 0; i < 4; ++i) {
            positions[3 * i] = corners[i][0];
            positions[3 * i + 1] = corners[i][1];
            positions[3 * i + 2] = z;
        }
    }
};

TEST(FragmentWork, TheTexelScaleIsTheLongerStepOfAPixelInLevelZeroTexels) {
    const Math::Matrix4 pixels = Math::Matrix4::Scale(2.0f / 200.0f, 2.0f / 100.0f, 1.0f);
    struct Case {
        const char* name;
        CellQuad quad;
        Math::Matrix4 modelview;
        bool told;
        double scale;
        bool linearAlike, nearestAlike;
    };
    const Case cases[] = {
        {"at texel size", CellQuad(32, 32), {}, true, 1.0, true, true},
        {"a hair smaller", CellQuad(32 * 0.99986f, 32 * 0.99986f), {}, true, 1.0 / 0.99986,
         true, true},
        {"magnified", CellQuad(64, 64), {}, true, 0.5, true, true},
        {"turned at texel size", CellQuad(32, 32), Math::Matrix4::RotationZ(45.0f), true, 1.0,
         true, true},
        {"shrunk a little", CellQuad(30, 30), {}, true, 32.0 / 30.0, false, true},
        {"squeezed on one side", CellQuad(32, 16), {}, true, 2.0, false, false},
        {"halved", CellQuad(16, 16), {}, true, 2.0, false, false},
        // Tilted out of the screen's plane under a perspective: not affine.
        {"tilted", CellQuad(32, 32), {}, false, 0.0, false, false},
    };
    for (const Case& c : cases) {
        Math::Matrix4 projection = pixels;
        Math::Matrix4 modelview = c.modelview;
        float positions[12];
        std::copy(std::begin(c.quad.positions), std::end(c.quad.positions), positions);
        if (std::string(c.name) == "tilted") {
            projection = Math::Matrix4::Perspective(45.0f, 2.0f, 1.0f, 100.0f);
            for (int i = 0; i < 4; ++i)
                positions[3 * i + 2] = -10.0f - positions[3 * i] * 0.1f;
        }
        const DrawnVertices vertices{
            .positions = positions, .count = 6, .indices = QuadIndices, .indices16 = true};
        double scale = -1.0;
        ASSERT_EQ(DrawnTexelScale(vertices, c.quad.texCoords, modelview, projection, 200, 100,
                                  128, 128, scale),
                  c.told)
            << c.name;
        if (!c.told)
            continue;
        EXPECT_NEAR(scale, c.scale, 1e-4) << c.name;
        EXPECT_EQ(LevelZeroSamplesAlike(FilterLinear, scale), c.linearAlike) << c.name;
        EXPECT_EQ(LevelZeroSamplesAlike(FilterNearest, scale), c.nearestAlike) << c.name;
    }
    // A vertex behind the eye cannot be told; an unknown filter code has no
    // mipmaps to leave.
    const CellQuad behind(32, 32, 5.0f);
    const DrawnVertices vertices{
        .positions = behind.positions, .count = 6, .indices = QuadIndices, .indices16 = true};
    double scale = 0.0;
    EXPECT_FALSE(DrawnTexelScale(vertices, behind.texCoords, {},
                                 Math::Matrix4::Perspective(45.0f, 2.0f, 1.0f, 100.0f), 200, 100,
                                 128, 128, scale));
    EXPECT_FALSE(LevelZeroSamplesAlike(7, 1.0));
}

TEST(FragmentWork, PixelCentresOnTexelCentresNeedWholeStepsAndAHalfPastWholeOffset) {
    // A projection onto a 200 x 100 viewport's pixels; a 128 x 128 sheet's
    // 32 x 32 cell moved by the modelview.
    const Math::Matrix4 pixels = Math::Matrix4::Orthographic2D(0.0f, 200.0f, 0.0f, 100.0f);
    struct Case {
        const char* name;
        CellQuad quad;
        Math::Matrix4 modelview;
        WindowViewport viewport;
        bool onCentres;
    };
    const WindowViewport whole{0, 0, 200, 100};
    const WindowViewport moved{7, 3, 200, 100};
    const auto at = [](float x, float y) { return Math::Matrix4::Translation(x, y, 0.0f); };
    const Case cases[] = {
        {"on whole pixels", CellQuad(32, 32), at(10, 20), whole, true},
        {"in a viewport off the corner", CellQuad(32, 32), at(10, 20), moved, true},
        {"mirrored", CellQuad(-32, 32), at(42, 20), whole, true},
        {"a quarter turn", CellQuad(32, 32), at(42, 20) * Math::Matrix4::RotationZ(90.0f), whole,
         true},
        {"a 1/1024 pixel off", CellQuad(32, 32), at(10.0f + 1.0f / 1024.0f, 20), whole, true},
        {"a 1/128 pixel off", CellQuad(32, 32), at(10.0f + 1.0f / 128.0f, 20), whole, false},
        {"half a pixel off", CellQuad(32, 32), at(10, 20.5f), whole, false},
        {"a hair larger", CellQuad(32.3f, 32), at(10, 20), whole, false},
        {"magnified twice", CellQuad(64, 64), at(10, 20), whole, false},
        {"turned 45 degrees", CellQuad(32, 32), at(60, 20) * Math::Matrix4::RotationZ(45.0f),
         whole, false},
    };
    for (const Case& c : cases) {
        const DrawnVertices vertices{
            .positions = c.quad.positions, .count = 6, .indices = QuadIndices, .indices16 = true};
        EXPECT_EQ(DrawnTexelsOnPixelCentres(vertices, c.quad.texCoords, c.modelview, pixels,
                                            c.viewport, 128, 128),
                  c.onCentres)
            << c.name;
    }
    // A texture of another size moves the texel centres: 33 texels across
    // 1/4 of the picture is not whole.
    const CellQuad quad(32, 32);
    const DrawnVertices vertices{
        .positions = quad.positions, .count = 6, .indices = QuadIndices, .indices16 = true};
    EXPECT_FALSE(
        DrawnTexelsOnPixelCentres(vertices, quad.texCoords, at(10, 20), pixels, whole, 132, 128));
    // A vertex on the eye's plane under a perspective cannot tell.
    EXPECT_FALSE(DrawnTexelsOnPixelCentres(vertices, quad.texCoords, at(10, 20),
                                           Math::Matrix4::Perspective(45.0f, 2.0f, 1.0f, 100.0f),
                                           whole, 128, 128));
}

TEST(FragmentWork, ColourAlphaIsReadThroughTheIndicesDrawn) {
    const float colors[3 * 4] = {1, 1, 1, 1, 1, 1, 1, 0.5f, 0, 0, 0, 1};
    const std::uint32_t skipHalf[3] = {0, 2, 0};
    const std::uint32_t withHalf[3] = {0, 1, 2};
    EXPECT_TRUE(EveryColorAlphaIsOne({.colors = colors, .count = 3, .indices = skipHalf}));
    EXPECT_FALSE(EveryColorAlphaIsOne({.colors = colors, .count = 3, .indices = withHalf}));
    EXPECT_TRUE(EveryColorAlphaIsOne({.colors = colors, .first = 2, .count = 1}));
    EXPECT_FALSE(EveryColorAlphaIsOne({.colors = colors, .first = 0, .count = 2}));
    EXPECT_FALSE(EveryColorAlphaIsOne({.colors = nullptr, .count = 1}));

    const float faded[4 * 4] = {1, 1, 1, 0, 0, 0, 0, -0.5f, 1, 1, 1, 0.004f, 1, 1, 1, 0};
    const std::uint16_t skipVisible[3] = {0, 1, 3};
    const std::uint16_t withVisible[3] = {0, 2, 3};
    EXPECT_TRUE(EveryColorAlphaIsZero(
        {.colors = faded, .count = 3, .indices = skipVisible, .indices16 = true}));
    EXPECT_FALSE(EveryColorAlphaIsZero(
        {.colors = faded, .count = 3, .indices = withVisible, .indices16 = true}));
    EXPECT_TRUE(EveryColorAlphaIsZero({.colors = faded, .first = 0, .count = 2}));
    EXPECT_FALSE(EveryColorAlphaIsZero({.colors = faded, .first = 1, .count = 2}));
    EXPECT_FALSE(EveryColorAlphaIsZero({.colors = nullptr, .count = 1}));
    const float notANumber[4] = {1, 1, 1, std::numeric_limits<float>::quiet_NaN()};
    EXPECT_FALSE(EveryColorAlphaIsZero({.colors = notANumber, .count = 1}));
    EXPECT_FALSE(EveryColorAlphaIsOne({.colors = notANumber, .count = 1}));

    // Replace takes the texel's alpha; the others multiply by the
    // fragment's or keep it.
    EXPECT_FALSE(EnvironmentKeepsZeroAlpha(EnvironmentReplace));
    for (const std::int32_t environment : {std::int32_t{EnvironmentDecal},
                                           std::int32_t{EnvironmentModulate},
                                           std::int32_t{EnvironmentBlend}, std::int32_t{9}})
        EXPECT_TRUE(EnvironmentKeepsZeroAlpha(environment)) << environment;
}

// --- On a real context

bool Enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

// What OpenGL had on after a draw.
struct Switches {
    bool depthTest, alphaTest, blending;
    bool operator==(const Switches&) const = default;
};
void PrintTo(const Switches& s, std::ostream* out) {
    *out << "depth " << s.depthTest << " alpha " << s.alphaTest << " blend " << s.blending;
}
Switches OnNow() {
    return {Enabled(GL_DEPTH_TEST), Enabled(GL_ALPHA_TEST), Enabled(GL_BLEND)};
}

// The sprite effect's states: depth test without writes, alpha test of
// alpha 0, blending by source alpha, no culling; a perspective camera 10
// units from z = 0.
class FragmentShortcuts : public RendererTest::WithOpenGLRenderer {
protected:
    void SetUp() override {
        WithOpenGLRenderer::SetUp();
        renderer->SetProjectionMatrix(Math::Matrix4::Perspective(45.0f, 1.0f, 1.0f, 100.0f));
        renderer->SetViewMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -10.0f));
        depth.isEnabled = true;
        depth.isWriteEnabled = false;
        depth.compareFunction = CompareLess;
        alpha.isEnabled = true;
        alpha.compareFunction = CompareNotEqual;
        alpha.reference = 0.0f;
        blending.isEnabled = true;
        blending.sourceFactor = BlendSourceAlpha;
        blending.destinationFactor = BlendOneMinusSourceAlpha;
        CullingState culling;
        culling.isEnabled = false;
        renderer->SetCulling(culling);
        ApplyStates();
    }

public:
    // The fixture's renderer, for the cases' set-ups.
    OGLRenderer& Target() { return *renderer; }

    void ApplyStates() {
        renderer->SetDepthBuffer(depth);
        renderer->SetAlphaTesting(alpha);
        renderer->SetAlphaBlending(blending);
    }

    // A quad of side 2 centred on (x, y, z), in colour (through a colour
    // array of four floats a vertex), as two indexed triangles.
    void DrawQuad(float x, float y, float z, const Math::Color& color) {
        const QuadAt unit(0.0f);
        for (int i = 0; i < 4; ++i) {
            positions[3 * i] = unit.positions[3 * i] + x;
            positions[3 * i + 1] = unit.positions[3 * i + 1] + y;
            positions[3 * i + 2] = z;
            colors[4 * i] = color.r;
            colors[4 * i + 1] = color.g;
            colors[4 * i + 2] = color.b;
            colors[4 * i + 3] = color.a;
            texCoords[2 * i] = unit.positions[3 * i] * 0.5f + 0.5f;
            texCoords[2 * i + 1] = unit.positions[3 * i + 1] * 0.5f + 0.5f;
        }
        renderer->SetVertexArray(positions);
        renderer->SetColorArray(colors);
        renderer->SetTexCoordArray(0, texCoords);
        renderer->SetIndexArray16(QuadIndices);
        renderer->SetPrimitiveKind(PrimitiveTriangles);
        renderer->Draw(6);
    }

    // Whole pixels, the world moved to (3, 2), shortcuts on, and unit 0's
    // state sampling linearly, clamped: a 16 x 8 picture drawn as TexelQuad
    // has every pixel centre on a texel centre.
    TextureUnit0State TexelSizedView() {
        renderer->SetProjectionMatrix(
            Math::Matrix4::Orthographic2D(0.0f, static_cast<float>(Width), 0.0f,
                                          static_cast<float>(Height)));
        renderer->SetViewMatrix({});
        renderer->SetWorldMatrix(Math::Matrix4::Translation(3.0f, 2.0f, -0.5f));
        renderer->SetFragmentShortcuts(true);
        return ModulatedLinear(WrapClampToEdge);
    }
    // Unit 0 on, modulating, filtering linearly, wrapped as given.
    static TextureUnit0State ModulatedLinear(std::int32_t wrap) {
        TextureUnit0State unit;
        unit.isEnabled = true;
        unit.environment = EnvironmentModulate;
        unit.filter = FilterLinear;
        unit.wrapS = unit.wrapT = wrap;
        return unit;
    }
    static constexpr float TexelQuad[4 * 3] = {0, 0, 0, 16, 0, 0, 16, 8, 0, 0, 8, 0};
    static constexpr float TexelQuadCoords[4 * 2] = {0, 0, 1, 0, 1, 1, 0, 1};
    static constexpr float TexelQuadWhite[4 * 4] = {1, 1, 1, 1, 1, 1, 1, 1,
                                                    1, 1, 1, 1, 1, 1, 1, 1};

    // Two indexed triangles of the quad's four corners, in the colours and
    // texture coordinates given.
    void DrawIndexedQuad(const float* quad, const float* colours, const float* coords) {
        renderer->SetVertexArray(quad);
        renderer->SetColorArray(colours);
        renderer->SetTexCoordArray(0, coords);
        renderer->SetIndexArray16(QuadIndices);
        renderer->SetPrimitiveKind(PrimitiveTriangles);
        renderer->Draw(6);
    }

    // Depth is cleared only through the depth mask: it is opened for the clear.
    void Clear() {
        DepthBufferState writable = depth;
        writable.isWriteEnabled = true;
        renderer->SetDepthBuffer(writable);
        renderer->ClearBuffers({0.1f, 0.2f, 0.3f, 1.0f}, 1.0f, 0);
        renderer->SetDepthBuffer(depth);
    }

    DepthBufferState depth;
    AlphaTestingState alpha;
    AlphaBlendingState blending;
    float positions[4 * 3] = {};
    float colors[4 * 4] = {};
    float texCoords[4 * 2] = {};
};

TEST_F(FragmentShortcuts, ADrawLeavesOffOnlyWhatCannotChangeItsPixels) {
    Clear();
    DrawQuad(0.0f, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f, 0.5f});
    // Translucent: blending stays; the depth test passes everywhere on a
    // fresh buffer; alpha 0 would blend to nothing.
    EXPECT_EQ(OnNow(), (Switches{false, false, true}));
    DrawQuad(0.5f, 0.0f, -1.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(OnNow(), (Switches{false, false, false}));
    // The kept state never changed, and OpenGL is back to it after Present.
    DepthBufferState kept;
    renderer->GetDepthBuffer(kept);
    EXPECT_TRUE(kept.isEnabled);
    renderer->Present();
    EXPECT_EQ(OnNow(), (Switches{true, true, true}));
}

TEST_F(FragmentShortcuts, WorkThatMayChangeAPixelStaysOn) {
    struct Case {
        const char* name;
        std::function<void(FragmentShortcuts&)> before;
        Math::Color color;
        float z;
        Switches expected;
    };
    const Case cases[] = {
        {.name = "no clear since the renderer was made",
         .before = [](FragmentShortcuts&) {},
         .color = {1, 1, 1, 0.5f},
         .z = 0.0f,
         .expected = {true, false, true}},
        {.name = "depth written since the clear",
         .before =
             [](FragmentShortcuts& t) {
                 t.Clear();
                 t.depth.isWriteEnabled = true;
                 t.ApplyStates();
                 t.DrawQuad(0.0f, 0.0f, 0.0f, {1, 1, 1, 1});
                 t.depth.isWriteEnabled = false;
                 t.ApplyStates();
             },
         .color = {1, 1, 1, 0.5f},
         .z = -1.0f,
         .expected = {true, false, true}},
        {.name = "a clear inside a scissor box",
         .before =
             [](FragmentShortcuts& t) {
                 ScissorState scissor;
                 scissor.isEnabled = true;
                 scissor.width = 10;
                 scissor.height = 10;
                 t.Target().SetScissor(scissor);
                 t.Clear();
                 scissor.isEnabled = false;
                 t.Target().SetScissor(scissor);
             },
         .color = {1, 1, 1, 0.5f},
         .z = 0.0f,
         .expected = {true, false, true}},
        {.name = "a clear without the depth mask clears no depth",
         .before =
             [](FragmentShortcuts& t) {
                 t.Target().ClearBuffers({0.1f, 0.2f, 0.3f, 1.0f}, 1.0f, 0);
             },
         .color = {1, 1, 1, 0.5f},
         .z = 0.0f,
         .expected = {true, false, true}},
        {.name = "a vertex beyond the far plane",
         .before = [](FragmentShortcuts& t) { t.Clear(); },
         .color = {1, 1, 1, 0.5f},
         .z = -95.0f,
         .expected = {true, false, true}},
        {.name = "an alpha test of 0.5",
         .before =
             [](FragmentShortcuts& t) {
                 t.Clear();
                 t.alpha.compareFunction = CompareGreater;
                 t.alpha.reference = 0.5f;
                 t.ApplyStates();
             },
         .color = {1, 1, 1, 1},
         .z = 0.0f,
         .expected = {false, true, false}},
        {.name = "additive blending shows what the alpha test drops",
         .before =
             [](FragmentShortcuts& t) {
                 t.Clear();
                 t.blending.sourceFactor = BlendOne;
                 t.blending.destinationFactor = BlendOne;
                 t.ApplyStates();
             },
         .color = {1, 1, 1, 0.5f},
         .z = 0.0f,
         .expected = {false, true, true}},
        {.name = "a stencil test hears of both tests",
         .before =
             [](FragmentShortcuts& t) {
                 t.Clear();
                 StencilBufferState stencil;
                 stencil.isEnabled = true;
                 t.Target().SetStencilBuffer(stencil);
             },
         .color = {1, 1, 1, 1},
         .z = 0.0f,
         .expected = {true, true, true}},
        {.name = "depth writes keep the alpha test",
         .before =
             [](FragmentShortcuts& t) {
                 t.Clear();
                 t.depth.isWriteEnabled = true;
                 t.ApplyStates();
             },
         .color = {1, 1, 1, 0.5f},
         .z = 0.0f,
         .expected = {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.before(*this);
        DrawQuad(0.0f, 0.0f, c.z, c.color);
        EXPECT_EQ(OnNow(), c.expected);
    }
}

// A quad of alpha 0 blended by source alpha over a cleared frame is not
// sent; each case below may change a pixel, a depth or a stencil value, or
// cannot be judged, and is sent. The frame is the clear's either way where
// nothing can change.
TEST_F(FragmentShortcuts, ADrawThatCannotChangeAPixelIsLeftOut) {
    RendererTest::ScratchFolder folder;
    RendererTest::Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.Set(x, y, 250, 40, static_cast<std::uint8_t>(x * 30), 255);
    RendererTest::WritePng(folder.Path("texel.png"), image);
    const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("texel.png"), true);
    ASSERT_TRUE(texture);
    struct Case {
        const char* name;
        std::function<void(FragmentShortcuts&)> before;
        float alpha;
        bool leftOut;
    };
    const auto textured = [texture](std::int32_t environment) {
        return [texture, environment](FragmentShortcuts& t) {
            TextureUnit0State unit;
            unit.isEnabled = true;
            unit.environment = environment;
            t.Target().SetTexture(0, texture);
            t.Target().SetTextureUnit0(unit);
        };
    };
    const Case cases[] = {
        {.name = "untextured", .before = [](FragmentShortcuts&) {}, .alpha = 0.0f, .leftOut = true},
        {.name = "modulated by a texture",
         .before = textured(EnvironmentModulate),
         .alpha = 0.0f,
         .leftOut = true},
        {.name = "below 0 is 0", .before = [](FragmentShortcuts&) {}, .alpha = -1.0f,
         .leftOut = true},
        {.name = "the texture's alpha replaces the colour's",
         .before = textured(EnvironmentReplace),
         .alpha = 0.0f,
         .leftOut = false},
        {.name = "a hair above 0", .before = [](FragmentShortcuts&) {}, .alpha = 0.002f,
         .leftOut = false},
        {.name = "blending off writes alpha 0",
         .before =
             [](FragmentShortcuts& t) {
                 t.blending.isEnabled = false;
                 t.ApplyStates();
             },
         .alpha = 0.0f,
         .leftOut = false},
        {.name = "additive blending",
         .before =
             [](FragmentShortcuts& t) {
                 t.blending.sourceFactor = BlendOne;
                 t.blending.destinationFactor = BlendOne;
                 t.ApplyStates();
             },
         .alpha = 0.0f,
         .leftOut = false},
        {.name = "depth writes",
         .before =
             [](FragmentShortcuts& t) {
                 t.depth.isWriteEnabled = true;
                 t.alpha.isEnabled = false;
                 t.ApplyStates();
             },
         .alpha = 0.0f,
         .leftOut = false},
        {.name = "stencil operations",
         .before =
             [](FragmentShortcuts& t) {
                 StencilBufferState stencil;
                 stencil.isEnabled = true;
                 t.Target().SetStencilBuffer(stencil);
             },
         .alpha = 0.0f,
         .leftOut = false},
        {.name = "lighting makes its own colours",
         .before =
             [](FragmentShortcuts& t) {
                 LightingState lighting;
                 lighting.isEnabled = true;
                 t.Target().SetLighting(lighting);
             },
         .alpha = 0.0f,
         .leftOut = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Clear();
        const std::vector<std::uint8_t> cleared = ReadBack();
        c.before(*this);
        const std::uint64_t before = renderer->GetShortcutCounts().drawsLeftOut;
        DrawQuad(0.0f, 0.0f, 0.0f, {0.9f, 0.1f, 0.5f, c.alpha});
        EXPECT_EQ(renderer->GetShortcutCounts().drawsLeftOut - before, c.leftOut ? 1u : 0u);
        if (c.leftOut) {
            EXPECT_EQ(ReadBack(), cleared);
        }
    }
    // With the shortcuts off every draw is sent.
    TearDown();
    SetUp();
    renderer->SetFragmentShortcuts(false);
    Clear();
    DrawQuad(0.0f, 0.0f, 0.0f, {0.9f, 0.1f, 0.5f, 0.0f});
    EXPECT_EQ(renderer->GetShortcutCounts().drawsLeftOut, 0u);
}

// Pictures of noise, one mipmapped and one not (and of a size that is not a
// power of two), drawn with the linear filter in pixel units: on whole
// pixels, mirrored and turned a quarter (pixel centres on texel centres:
// the nearest filter), and off by fractions of a pixel or scaled (kept
// linear). The same bytes with the shortcuts and without.
TEST_F(FragmentShortcuts, PixelsOnTexelCentresAreTheSameWithTheNearestFilter) {
    RendererTest::ScratchFolder folder;
    RendererTest::Image noise(20, 12);
    std::uint32_t seed = 12345u;
    const auto next = [&seed]() { return RendererTest::NextNoiseByte(seed); };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            noise.Set(x, y, next(), next(), next(), static_cast<std::uint8_t>(next() | 0x80u));
    RendererTest::WritePng(folder.Path("noise.png"), noise);
    const Core::Ref<ITexture> plain = TextureRegistry::GetTexture(folder.Path("noise.png"), false);
    const Core::Ref<ITexture> mipmapped =
        TextureRegistry::GetTexture(folder.Path("noise.png"), true);
    ASSERT_TRUE(plain && mipmapped);
    RendererTest::Image otherImage(8, 6);
    RendererTest::WritePng(folder.Path("other.png"), otherImage);
    const Core::Ref<ITexture> other = TextureRegistry::GetTexture(folder.Path("other.png"), false);
    ASSERT_TRUE(other);
    TextureUnit1State otherUnit;
    otherUnit.isEnabled = false;
    otherUnit.filter = FilterNearest;
    renderer->SetProjectionMatrix(
        Math::Matrix4::Orthographic2D(0.0f, static_cast<float>(Width), 0.0f,
                                      static_cast<float>(Height)));
    renderer->SetViewMatrix({});
    TextureUnit0State unit;
    unit.isEnabled = true;
    unit.environment = EnvironmentModulate;
    unit.filter = FilterLinear;
    unit.wrapS = unit.wrapT = WrapClampToEdge;
    struct Placement {
        float x, y, width, height, turn;
    };
    const Placement placements[] = {
        {3, 2, 20, 12, 0},     {30, 5, -20, 12, 0},    {40, 20, 20, 12, 90},
        {5.5f, 30, 20, 12, 0}, {31.25f, 28, 20, 12, 0}, {2, 16, 23, 12, 0},
    };
    float quad[4 * 3] = {};
    const float texCoords[4 * 2] = {0, 0, 1, 0, 1, 1, 0, 1};
    const float white[4 * 4] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const auto frame = [&](bool shortcuts) {
        renderer->SetFragmentShortcuts(shortcuts);
        Clear();
        for (const Core::Ref<ITexture>& texture : {plain, mipmapped})
            for (const Placement& p : placements) {
                const float corners[4][2] = {{0, 0}, {p.width, 0}, {p.width, p.height}, {0, p.height}};
                for (int i = 0; i < 4; ++i) {
                    quad[3 * i] = corners[i][0];
                    quad[3 * i + 1] = corners[i][1];
                }
                renderer->SetWorldMatrix(Math::Matrix4::Translation(p.x, p.y, -0.5f) *
                                         Math::Matrix4::RotationZ(p.turn));
                renderer->SetTexture(0, texture);
                renderer->SetTextureUnit0(unit);
                // Unit 1 selected last, holding a picture of another size
                // (off): unit 0's size is still the one that counts.
                renderer->SetTexture(1, other);
                renderer->SetTextureUnit1(otherUnit);
                DrawIndexedQuad(quad, white, texCoords);
            }
        return ReadBack();
    };
    const std::vector<std::uint8_t> reference = frame(false);
    const std::uint64_t before = renderer->GetShortcutCounts().texelCentreSamples;
    const std::vector<std::uint8_t> shortcut = frame(true);
    // Three placements of each picture are on texel centres.
    EXPECT_EQ(renderer->GetShortcutCounts().texelCentreSamples - before, 6u);
    ASSERT_EQ(reference.size(), shortcut.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        differing += reference[i] != shortcut[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// The filters a shortcut changes belong to the texture object: while a
// second unit samples the same picture (at its own scale), no draw takes a
// filter shortcut, since that unit would sample through it too.
TEST_F(FragmentShortcuts, NoFilterShortcutWhileAnotherUnitSamples) {
    RendererTest::ScratchFolder folder;
    RendererTest::Image picture(16, 8);
    RendererTest::WritePng(folder.Path("picture.png"), picture);
    const Core::Ref<ITexture> mipmapped =
        TextureRegistry::GetTexture(folder.Path("picture.png"), true);
    ASSERT_TRUE(mipmapped);
    const TextureUnit0State unit = TexelSizedView();
    const float* quad = TexelQuad;
    const float* texCoords = TexelQuadCoords;
    const float* white = TexelQuadWhite;
    const auto draw = [&](bool secondUnitOn) {
        TextureUnit1State second;
        second.isEnabled = secondUnitOn;
        renderer->SetTexture(0, mipmapped);
        renderer->SetTextureUnit0(unit);
        renderer->SetTexture(1, mipmapped);
        renderer->SetTextureUnit1(second);
        renderer->SetVertexArray(quad);
        renderer->SetColorArray(white);
        renderer->SetTexCoordArray(0, texCoords);
        renderer->SetTexCoordArray(1, texCoords);
        renderer->SetIndexArray16(QuadIndices);
        renderer->SetPrimitiveKind(PrimitiveTriangles);
        renderer->Draw(6);
        const auto& counts = renderer->GetShortcutCounts();
        return counts.texelCentreSamples + counts.levelZeroSamples;
    };
    const std::uint64_t start = draw(false);
    const std::uint64_t alone = draw(false);
    EXPECT_EQ(alone - start, 1u) << "unit 0 alone: the shortcut applies";
    const std::uint64_t shared = draw(true);
    EXPECT_EQ(shared, alone) << "a second unit on: no filter shortcut";
}

// A name whose file has another name's bytes shows that name's texture: the
// renderer binds the one texture, so a draw of either gives the same pixels
// and takes the same shortcut.
TEST_F(FragmentShortcuts, ANameSharingAnotherNamesPictureDrawsAsThatPicture) {
    RendererTest::ScratchFolder folder;
    RendererTest::Image picture(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.Set(x, y, static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 31),
                        static_cast<std::uint8_t>(x ^ y), 255);
    RendererTest::WritePng(folder.Path("picture.png"), picture);
    RendererTest::WritePng(folder.Path("copy.png"), picture);
    const Core::Ref<ITexture> original =
        TextureRegistry::GetTexture(folder.Path("picture.png"), true);
    const Core::Ref<ITexture> copy = TextureRegistry::GetTexture(folder.Path("copy.png"), true);
    ASSERT_TRUE(original && copy);
    ASSERT_EQ(copy->GetPixelSource(), original.Get());
    const TextureUnit0State unit = TexelSizedView();
    const float* quad = TexelQuad;
    const float* texCoords = TexelQuadCoords;
    const float* white = TexelQuadWhite;
    const auto draw = [&](const Core::Ref<ITexture>& texture, std::uint64_t& shortcuts) {
        Clear();
        const std::uint64_t before = renderer->GetShortcutCounts().texelCentreSamples;
        renderer->SetTexture(0, texture);
        renderer->SetTextureUnit0(unit);
        DrawIndexedQuad(quad, white, texCoords);
        shortcuts = renderer->GetShortcutCounts().texelCentreSamples - before;
        return ReadBack();
    };
    std::uint64_t originalShortcuts = 0, copyShortcuts = 0;
    const std::vector<std::uint8_t> originalFrame = draw(original, originalShortcuts);
    const std::vector<std::uint8_t> copyFrame = draw(copy, copyShortcuts);
    EXPECT_EQ(originalShortcuts, 1u);
    EXPECT_EQ(copyShortcuts, 1u);
    EXPECT_TRUE(copyFrame == originalFrame);
}

// Opaque and holed textures, mipmapped; quads at several depths, some
// translucent and some of alpha 0, with a depth-writing quad in the middle that hides a later
// one behind it: the same bytes with the shortcuts and without.
TEST_F(FragmentShortcuts, FramesWithAndWithoutShortcutsAreTheSameToTheByte) {
    RendererTest::ScratchFolder folder;
    RendererTest::Image opaqueImage(32, 32), holedImage(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const auto shade = static_cast<std::uint8_t>(x * 8);
            opaqueImage.Set(x, y, shade, static_cast<std::uint8_t>(y * 8), 90, 255);
            const bool hole = (x / 4 + y / 4) % 3 == 0;
            holedImage.Set(x, y, 200, shade, 40, hole ? 0 : (x < 16 ? 255 : 120));
        }
    RendererTest::WritePng(folder.Path("opaque.png"), opaqueImage);
    RendererTest::WritePng(folder.Path("holed.png"), holedImage);
    const Core::Ref<ITexture> opaqueTexture =
        TextureRegistry::GetTexture(folder.Path("opaque.png"), true);
    const Core::Ref<ITexture> holedTexture =
        TextureRegistry::GetTexture(folder.Path("holed.png"), true);
    ASSERT_TRUE(opaqueTexture && holedTexture);
    const TextureUnit0State unit = ModulatedLinear(WrapClampToEdge);

    const auto frame = [&](bool shortcuts) {
        renderer->SetFragmentShortcuts(shortcuts);
        Clear();
        for (int i = 0; i < 24; ++i) {
            renderer->SetTexture(0, i % 3 == 0 ? holedTexture : opaqueTexture);
            renderer->SetTextureUnit0(unit);
            if (i == 12) {
                depth.isWriteEnabled = true;
                ApplyStates();
            }
            const float x = -3.0f + 0.25f * static_cast<float>(i);
            const float z = i == 13 ? -2.0f : -0.1f * static_cast<float>(i % 5);
            const float a = i % 7 == 3 ? 0.0f : (i % 4 == 0 ? 0.6f : 1.0f);
            DrawQuad(x, 0.3f * static_cast<float>(i % 3) - 0.3f, z,
                     {1.0f, 0.8f + 0.01f * static_cast<float>(i), 0.9f, a});
            if (i == 12) {
                depth.isWriteEnabled = false;
                ApplyStates();
            }
        }
        return ReadBack();
    };
    const std::vector<std::uint8_t> reference = frame(false);
    const std::uint64_t leftOutBefore = renderer->GetShortcutCounts().drawsLeftOut;
    const std::vector<std::uint8_t> shortcut = frame(true);
    // The quads of alpha 0 were not sent.
    EXPECT_EQ(renderer->GetShortcutCounts().drawsLeftOut - leftOutBefore, 3u);
    ASSERT_EQ(reference.size(), shortcut.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        differing += reference[i] != shortcut[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // Both kinds of texture were drawn: the opaque one without blending.
    const auto* opaque = dynamic_cast<const TextureOGL*>(opaqueTexture.Get());
    const auto* holed = dynamic_cast<const TextureOGL*>(holedTexture.Get());
    ASSERT_TRUE(opaque != nullptr && holed != nullptr);
    EXPECT_TRUE(opaque->IsOpaque());
    EXPECT_FALSE(holed->IsOpaque());
}

// A background first, then draws over it: the frame is the same to the byte
// whether the background waits for the draws that overwrite its pixels or
// not, and it waits exactly when the draws after it begin by overwriting.
TEST_F(FragmentShortcuts, AnOpaqueFirstDrawIsShadedOnlyWhereTheDrawsAfterItLeaveItUncovered) {
    RendererTest::ScratchFolder folder;
    RendererTest::Image noiseImage(64, 64), holedImage(32, 32);
    std::uint32_t seed = 7;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            seed = seed * 1103515245u + 12345u;
            noiseImage.Set(x, y, static_cast<std::uint8_t>(seed >> 24),
                           static_cast<std::uint8_t>(seed >> 16), static_cast<std::uint8_t>(x * 4),
                           255);
        }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            holedImage.Set(x, y, 30, static_cast<std::uint8_t>(x * 8), 200,
                           (x / 4 + y / 4) % 3 == 0 ? 0 : (y < 16 ? 255 : 140));
    RendererTest::WritePng(folder.Path("noise.png"), noiseImage);
    RendererTest::WritePng(folder.Path("holes.png"), holedImage);
    const Core::Ref<ITexture> noise = TextureRegistry::GetTexture(folder.Path("noise.png"), true);
    const Core::Ref<ITexture> holes = TextureRegistry::GetTexture(folder.Path("holes.png"), true);
    ASSERT_TRUE(noise && holes);
    const TextureUnit0State unit = ModulatedLinear(WrapRepeat);
    TextureUnit0State nearest = unit;
    nearest.filter = FilterNearest;
    const Math::Color white{1.0f, 1.0f, 1.0f, 1.0f};

    // A background a little behind the screen's plane, past every edge,
    // its texture repeated and minified; it turns its back to the camera,
    // so that culling would drop it.
    const float background[4 * 3] = {-7, -6, -1.5f, -7, 6, -1.5f, 7, 6, -1.5f, 7, -6, -1.5f};
    const float backgroundCoords[4 * 2] = {0, 0, 0, 4.1f, 5.3f, 4.1f, 5.3f, 0};
    // The same magnified: sampled from level 0 alone, a texel fetch or four
    // a pixel, cheaper than the depth test holding would add.
    const float magnifiedCoords[4 * 2] = {0, 0, 0, 0.2f, 0.3f, 0.2f, 0.3f, 0};
    const float backgroundColours[4 * 4] = {1, 1, 1, 1, 0.9f, 1, 1, 1, 1, 0.8f, 1, 1, 1, 1, 0.95f, 1};
    const auto drawBackground = [&](bool magnified) {
        renderer->SetTexture(0, noise);
        renderer->SetTextureUnit0(unit);
        DrawIndexedQuad(background, backgroundColours,
                        magnified ? magnifiedCoords : backgroundCoords);
    };
    const auto cover = [&](float x, float y) {
        renderer->SetTexture(0, noise);
        renderer->SetTextureUnit0(nearest);
        DrawQuad(x, y, -0.2f, white);
    };
    const auto blended = [&](float x, float y) {
        renderer->SetTexture(0, holes);
        renderer->SetTextureUnit0(unit);
        DrawQuad(x, y, 0.0f, {1.0f, 1.0f, 1.0f, 0.7f});
    };
    const auto alphaTestedCover = [&](float x, float y) {
        AlphaBlendingState off = blending;
        off.isEnabled = false;
        renderer->SetAlphaBlending(off);
        renderer->SetTexture(0, holes);
        renderer->SetTextureUnit0(unit);
        DrawQuad(x, y, -0.1f, white);
        renderer->SetAlphaBlending(blending);
    };
    const auto culled = [&](bool on) {
        CullingState culling;
        culling.isEnabled = on;
        renderer->SetCulling(culling);
    };

    struct Case {
        const char* name;
        std::function<void()> after; // what is drawn after the background
        std::uint64_t held;          // background draws held under a cover
        bool magnified = false;      // the background magnified
    };
    const Case cases[] = {
        {"covers overlapping, then a blend over them and the background",
         [&] {
             cover(-1.5f, -1.0f);
             cover(-0.7f, -0.4f);
             cover(2.0f, 1.5f);
             blended(-0.5f, 0.0f);
             cover(0.5f, -2.0f);
         },
         1},
        {"a cover dropping its transparent fragments by the alpha test",
         [&] {
             alphaTestedCover(0.3f, 0.2f);
             blended(1.0f, 1.0f);
         },
         1},
        {"culling changed between the background and the covers",
         [&] {
             culled(true);
             cover(-2.0f, 0.5f);
             culled(false);
             cover(1.0f, -1.0f);
         },
         1},
        {"read back while the background still waits", [&] { cover(0.0f, 0.0f); }, 1},
        {"the background's picture loaded again while it waits",
         [&] {
             noise->Reload();
             alphaTestedCover(0.3f, 0.2f);
         },
         1},
        {"a blend straight after the background", [&] { blended(0.0f, 0.0f); }, 0},
        {"a magnified background", [&] { cover(0.0f, 0.0f); }, 0, true},
        {"a cover writing depth",
         [&] {
             depth.isWriteEnabled = true;
             ApplyStates();
             cover(0.0f, 0.0f);
             depth.isWriteEnabled = false;
             ApplyStates();
             blended(0.4f, 0.4f);
         },
         0},
        {"a state the background keeps changed first",
         [&] {
             FogState fog;
             fog.isEnabled = true;
             fog.fogColor = {0.5f, 0.1f, 0.1f, 1.0f};
             renderer->SetFog(fog);
             cover(0.0f, 0.0f);
             renderer->SetFog(FogState());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The colours, then the depth buffer: the marks are gone.
        std::vector<float> depths[2];
        const auto frame = [&](bool shortcuts) {
            renderer->SetFragmentShortcuts(shortcuts);
            Clear();
            drawBackground(c.magnified);
            c.after();
            const std::vector<std::uint8_t> colours = ReadBack();
            std::vector<float>& depth = depths[shortcuts ? 1 : 0];
            depth.resize(static_cast<std::size_t>(Width) * Height);
            glReadPixels(0, 0, Width, Height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
            return colours;
        };
        const std::vector<std::uint8_t> reference = frame(false);
        const std::uint64_t heldBefore = renderer->GetShortcutCounts().coveredDrawsHeld;
        const std::vector<std::uint8_t> shortcut = frame(true);
        EXPECT_EQ(renderer->GetShortcutCounts().coveredDrawsHeld - heldBefore, c.held);
        ASSERT_EQ(reference.size(), shortcut.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            differing += reference[i] != shortcut[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(depths[0], depths[1]);
    }
}

} // namespace fragmentWorkTest

namespace fragmentWorkTest {

// Every level OpenGL holds for a texture, level 0 first, as RGBA bytes; the
// binding the renderer made stays.
std::vector<std::vector<std::uint8_t>> LevelBytes(const ITexture& texture) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.GetHandle());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::vector<std::uint8_t>> levels;
    for (GLint level = 0; level < 16; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width <= 0 || height <= 0)
            break;
        levels.emplace_back(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return levels;
}

// Pictures drawn in pixel units, sprite-like: unit 0 alone, modulated by
// white, clamped at the edges.
class MipChainOnDemand : public FragmentShortcuts {
protected:
    void SetUp() override {
        FragmentShortcuts::SetUp();
        renderer->SetProjectionMatrix(Math::Matrix4::Orthographic2D(
            0.0f, static_cast<float>(Width), 0.0f, static_cast<float>(Height)));
        renderer->SetViewMatrix({});
    }

    // texture over width x height pixels from (x, y), with filter.
    void DrawPicture(const Core::Ref<ITexture>& texture, float x, float y, float width,
                     float height, std::int32_t filter = FilterLinear) {
        const float quad[4 * 3] = {0, 0, 0, width, 0, 0, width, height, 0, 0, height, 0};
        static const float texCoords[4 * 2] = {0, 0, 1, 0, 1, 1, 0, 1};
        static const float white[4 * 4] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        TextureUnit0State unit;
        unit.isEnabled = true;
        unit.environment = EnvironmentModulate;
        unit.filter = filter;
        unit.wrapS = unit.wrapT = WrapClampToEdge;
        renderer->SetWorldMatrix(Math::Matrix4::Translation(x, y, -0.5f));
        renderer->SetTexture(0, texture);
        renderer->SetTextureUnit0(unit);
        renderer->SetVertexArray(quad);
        renderer->SetColorArray(white);
        renderer->SetTexCoordArray(0, texCoords);
        renderer->SetIndexArray16(QuadIndices);
        renderer->SetPrimitiveKind(PrimitiveTriangles);
        renderer->Draw(6);
    }

    static bool HasChain(const Core::Ref<ITexture>& texture) {
        const auto* ogl = dynamic_cast<const TextureOGL*>(texture.Get());
        return ogl != nullptr && ogl->HasMipChain();
    }

    RendererTest::ScratchFolder folder;
};

// A mipmapped picture holds level 0 alone until a draw may sample below it:
// drawn at its texel size or magnified (along either side or both) it keeps
// level 0 alone; minified by a hair along one side, the chain is made. The
// nearest filter reads level 0 up to a minification of 2^0.49. Without the
// shortcuts every draw samples as OpenGL defines, through the chain.
TEST_F(MipChainOnDemand, TheChainIsMadeByTheFirstDrawThatMaySampleBelowLevelZero) {
    struct Case {
        const char* name;
        float width, height;
        std::int32_t filter;
        bool shortcuts;
        bool chain;
    };
    const Case cases[] = {
        {"texel size", 20, 12, FilterLinear, true, false},
        {"magnified", 50, 30, FilterLinear, true, false},
        {"magnified along one side", 60, 12, FilterLinear, true, false},
        {"a hair smaller along one side", 19.8f, 12, FilterLinear, true, true},
        {"half the size", 10, 6, FilterLinear, true, true},
        {"half the height", 20, 6, FilterLinear, true, true},
        {"nearest, a fifth smaller", 16, 9.6f, FilterNearest, true, false},
        {"nearest, half the size", 10, 6, FilterNearest, true, true},
        {"texel size without the shortcuts", 20, 12, FilterLinear, false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->SetFragmentShortcuts(c.shortcuts);
        const std::string path = folder.Path("picture" + std::to_string(index++) + ".png");
        // A picture of its own each time: files of equal bytes share one
        // texture, whose chain an earlier case may have made.
        RendererTest::WritePng(path, RendererTest::HoledNoise(20, 12, 3u + index));
        const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(path, true);
        ASSERT_TRUE(texture && texture->HasMipmaps());
        ASSERT_FALSE(HasChain(texture));
        EXPECT_EQ(LevelBytes(*texture).size(), 1u);
        Clear();
        const std::uint64_t before = renderer->GetShortcutCounts().mipChainsMade;
        DrawPicture(texture, 4.0f, 3.0f, c.width, c.height, c.filter);
        EXPECT_EQ(HasChain(texture), c.chain);
        EXPECT_EQ(renderer->GetShortcutCounts().mipChainsMade - before, c.chain ? 1u : 0u);
        // Levels down to 1 x 1 once made.
        EXPECT_EQ(LevelBytes(*texture).size(), c.chain ? 5u : 1u);
    }
}

// A rectangle takes no filter shortcut, nor does a polygon drawn as its
// edges (a line's texel steps are not its triangle's): both make the chain,
// even at the picture's texel size.
TEST_F(MipChainOnDemand, RectanglesAndPolygonsDrawnAsEdgesMakeTheChain) {
    for (const bool rectangle : {true, false}) {
        SCOPED_TRACE(rectangle ? "rectangle" : "edges");
        const std::string path = folder.Path(rectangle ? "rectangle.png" : "edges.png");
        RendererTest::WritePng(path, RendererTest::HoledNoise(20, 12, rectangle ? 41u : 42u));
        const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(path, true);
        ASSERT_TRUE(texture && texture->HasMipmaps());
        ASSERT_FALSE(HasChain(texture));
        Clear();
        if (rectangle) {
            TextureUnit0State unit;
            unit.isEnabled = true;
            unit.environment = EnvironmentModulate;
            unit.filter = FilterLinear;
            renderer->SetWorldMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -0.5f));
            renderer->SetTexture(0, texture);
            renderer->SetTextureUnit0(unit);
            renderer->DrawRectangle(4.0f, 3.0f, 24.0f, 15.0f);
        } else {
            FillingState edges;
            edges.fillMode = FillLines;
            renderer->SetFilling(edges);
            DrawPicture(texture, 4.0f, 3.0f, 20.0f, 12.0f);
            renderer->SetFilling(FillingState());
        }
        EXPECT_TRUE(HasChain(texture));
    }
}

// Reloaded (after a lost context, say), a texture holds level 0 alone
// again until a draw needs more; released, it has nothing left to make.
TEST_F(MipChainOnDemand, AReloadStartsAgainFromLevelZeroAlone) {
    const std::string path = folder.Path("reloaded.png");
    RendererTest::WritePng(path, RendererTest::HoledNoise(16, 16, 5u));
    const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(path, true);
    ASSERT_TRUE(texture);
    Clear();
    DrawPicture(texture, 2.0f, 2.0f, 8.0f, 8.0f);
    ASSERT_TRUE(HasChain(texture));
    const auto made = LevelBytes(*texture);
    texture->Reload();
    EXPECT_FALSE(HasChain(texture));
    EXPECT_EQ(LevelBytes(*texture).size(), 1u);
    DrawPicture(texture, 2.0f, 2.0f, 8.0f, 8.0f);
    EXPECT_TRUE(HasChain(texture));
    EXPECT_TRUE(LevelBytes(*texture) == made);
    texture->Reload();
    texture->Release();
    EXPECT_TRUE(HasChain(texture));
}

// A picture drawn at its texel size, then minified, then at its texel size
// and magnified again: the frames of a texture whose chain the minified
// draw made equal those of the same picture with its chain made at load,
// to the byte, as do the levels themselves; with level 0 as decoded and
// as scaled to powers of two, with the shortcuts and without.
TEST_F(MipChainOnDemand, FramesWithTheChainMadeOnDemandEqualFramesWithItMadeAtLoad) {
    struct Case {
        const char* name;
        bool npot;
        bool shortcuts;
    };
    const Case cases[] = {
        {"as decoded", true, true},
        {"as decoded, without the shortcuts", true, false},
        {"scaled to powers of two", false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.npot)
            renderer->DisableGLExtension("GL_ARB_texture_non_power_of_two");
        renderer->SetFragmentShortcuts(c.shortcuts);
        const RendererTest::Image picture = RendererTest::HoledNoise(37, 29, 11u);
        const std::string onDemandPath = folder.Path("later" + std::to_string(index) + ".png");
        const std::string atLoadPath = folder.Path("now" + std::to_string(index++) + ".png");
        RendererTest::WritePng(onDemandPath, picture);
        // Other bytes, the same pixels: two textures, not one shared.
        RendererTest::WritePng(atLoadPath, picture, 0);
        const Core::Ref<ITexture> onDemand = TextureRegistry::GetTexture(onDemandPath, true);
        // Without level ranges the whole chain is made at load, as always.
        renderer->DisableGLExtension("GL_SGIS_texture_lod");
        const Core::Ref<ITexture> atLoad = TextureRegistry::GetTexture(atLoadPath, true);
        ASSERT_TRUE(onDemand && atLoad);
        ASSERT_FALSE(HasChain(onDemand));
        ASSERT_TRUE(HasChain(atLoad));
        const auto frame = [&](const Core::Ref<ITexture>& texture) {
            Clear();
            const float width = static_cast<float>(texture->GetWidth());
            const float height = static_cast<float>(texture->GetHeight());
            DrawPicture(texture, 1.0f, 1.0f, width, height);
            DrawPicture(texture, 40.0f, 2.0f, width * 0.45f, height * 0.6f);
            DrawPicture(texture, 20.0f, 14.0f, width, height);
            DrawPicture(texture, 3.5f, 20.0f, width * 1.5f, height * 1.25f);
            return ReadBack();
        };
        const std::vector<std::uint8_t> atLoadFrame = frame(atLoad);
        const std::vector<std::uint8_t> onDemandFrame = frame(onDemand);
        EXPECT_TRUE(HasChain(onDemand));
        ASSERT_EQ(atLoadFrame.size(), onDemandFrame.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < atLoadFrame.size(); ++i)
            differing += atLoadFrame[i] != onDemandFrame[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        const auto atLoadLevels = LevelBytes(*atLoad);
        const auto onDemandLevels = LevelBytes(*onDemand);
        EXPECT_EQ(atLoadLevels.size(), 6u);
        EXPECT_TRUE(atLoadLevels == onDemandLevels);
    }
}

// A picture whose chain a draw made gets its chain with level 0 the next
// time the same place (a level) loads it, made ahead with the bytes the draw
// made, so the frame is the same and no draw makes a chain. A picture only
// ever drawn at its texel size is loaded with level 0 alone again, and so
// is the drawn one at another place, which may not draw it smaller, or
// without a place. A place set for loads made at once (the first level's)
// is remembered too.
TEST_F(MipChainOnDemand, APictureDrawnMinifiedBeforeIsLoadedWithItsChain) {
    const std::string minifiedPath = folder.Path("minified.png");
    const std::string texelSizePath = folder.Path("texel size.png");
    RendererTest::WritePng(minifiedPath, RendererTest::HoledNoise(37, 29, 61u));
    RendererTest::WritePng(texelSizePath, RendererTest::HoledNoise(20, 12, 62u));
    struct Visit {
        const char* name;
        std::int64_t place;
        bool chainAtLoad;
        // Loaded at once, outside a stretch of put-off loads, as the first
        // level is at start-up, with its place set.
        bool atOnce = false;
    };
    const Visit visits[] = {
        {"first load", 1, false},
        {"next load of the place", 1, true},
        {"first load at another place", 2, false},
        {"back at the first place", 1, true},
        // Loads of no place remember nothing.
        {"no place", TextureRegistry::NoPlace, false},
        {"no place again", TextureRegistry::NoPlace, false},
        // A load at once makes no chain ahead, but what its draws need is
        // remembered for its place.
        {"at once at place 3", 3, false, true},
        {"put off at place 3", 3, true},
    };
    std::vector<std::uint8_t> firstFrame;
    std::vector<std::vector<std::uint8_t>> firstLevels;
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.name);
        Core::Ref<ITexture> minified, texelSize;
        GLint boundBefore = -1, alignmentBefore = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignmentBefore);
        if (visit.atOnce) {
            TextureRegistry::SetLoadedPlace(visit.place);
            minified = TextureRegistry::GetTexture(minifiedPath, true);
            texelSize = TextureRegistry::GetTexture(texelSizePath, true);
        } else {
            const TextureRegistry::DeferredLoads loads(visit.place);
            minified = TextureRegistry::GetTexture(minifiedPath, true);
            texelSize = TextureRegistry::GetTexture(texelSizePath, true);
        }
        ASSERT_TRUE(minified && texelSize);
        EXPECT_EQ(HasChain(minified), visit.chainAtLoad);
        EXPECT_FALSE(HasChain(texelSize));
        // Its range covers its levels, and the load left the binding and
        // the unpacking as they were.
        GLint bound = -1, alignment = 0, maxLevel = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glBindTexture(GL_TEXTURE_2D, minified->GetHandle());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        EXPECT_EQ(maxLevel, visit.chainAtLoad ? 5 : 0);
        EXPECT_EQ(bound, boundBefore);
        EXPECT_EQ(alignment, alignmentBefore);
        const std::uint64_t before = renderer->GetShortcutCounts().mipChainsMade;
        Clear();
        DrawPicture(texelSize, 1.0f, 1.0f, 20.0f, 12.0f);
        DrawPicture(minified, 30.0f, 2.0f, 37.0f * 0.45f, 29.0f * 0.6f);
        const std::vector<std::uint8_t> frame = ReadBack();
        EXPECT_TRUE(HasChain(minified));
        EXPECT_FALSE(HasChain(texelSize));
        EXPECT_EQ(renderer->GetShortcutCounts().mipChainsMade - before,
                  visit.chainAtLoad ? 0u : 1u);
        if (firstFrame.empty()) {
            firstFrame = frame;
            firstLevels = LevelBytes(*minified);
            EXPECT_EQ(firstLevels.size(), 6u);
        } else {
            EXPECT_TRUE(frame == firstFrame);
            EXPECT_TRUE(LevelBytes(*minified) == firstLevels);
        }
        // Both go, so the next visit loads them again.
        renderer->SetTexture(0, Core::Ref<ITexture>());
        minified.Reset();
        texelSize.Reset();
        ASSERT_EQ(TextureRegistry::GetInstance()->Find(minifiedPath), nullptr);
        ASSERT_EQ(TextureRegistry::GetInstance()->Find(texelSizePath), nullptr);
    }
}

} // namespace fragmentWorkTest
