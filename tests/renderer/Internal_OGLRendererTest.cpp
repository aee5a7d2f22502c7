// The OpenGL renderer on a real context: what each operation leaves in
// OpenGL, read back through glGet and glReadPixels.

#include "OGLTestSupport.h"
#include "RendererTestSupport.h"

#include "renderer/Internal_GLExtensions.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Renderer;
using RendererTest::Rgb;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Fit for state that has a single value. glGetIntegerv writes as many values as the state holds,
// so the polygon mode (two) and the scissor box (four) are read into arrays instead.
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLfloat Float(GLenum name) {
    GLfloat value = 0.0f;
    glGetFloatv(name, &value);
    return value;
}

// The buffer has room for a matrix, the largest state read through this helper, whatever count
// asks for; the cut comes after the read. A count above 16 would add zeros that OpenGL never
// wrote.
std::vector<GLfloat> Floats(GLenum name, int count) {
    std::vector<GLfloat> values(16, 0.0f);
    glGetFloatv(name, values.data());
    values.resize(count);
    return values;
}

std::vector<GLfloat> ColorOf(const Math::Color& color) {
    return {color.r, color.g, color.b, color.a};
}

// Copies the elements in storage order, which has to be OpenGL's column-major order for the
// comparisons to hold: the translation sits in elements 12 to 14.
std::vector<GLfloat> MatrixOf(const Math::Matrix4& matrix) {
    return std::vector<GLfloat>(matrix.m, matrix.m + 16);
}

bool Enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

// Gives the shared fixture a local name, from which the fixtures for textures, draws, surfaces,
// swap control and full screen derive.
class OGLRenderer : public RendererTest::WithOpenGLRenderer {};

// --- Construction

TEST_F(OGLRenderer, ConstructionSendsTheDefaultsItKeeps) {
    DepthBufferState depth;
    // Starts opposite to the expected answer, so that a getter which wrote nothing would fail the
    // check below.
    depth.isEnabled = false;
    renderer->GetDepthBuffer(depth);
    EXPECT_TRUE(depth.isEnabled);
    EXPECT_TRUE(depth.isWriteEnabled);
    EXPECT_EQ(depth.compareFunction, CompareLess);
    CullingState culling;
    renderer->GetCulling(culling);
    EXPECT_TRUE(culling.isEnabled);
    // OpenGL holds what the getters answer from the start, so that a setter
    // of an equal value may send nothing.
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(Enabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);

    // The fixed set-up.
    EXPECT_EQ(Integer(GL_LIGHT_MODEL_TWO_SIDE), GL_TRUE);
    EXPECT_EQ(Integer(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SEPARATE_SPECULAR_COLOR);
    EXPECT_EQ(Integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(Integer(GL_FOG_HINT), GL_NICEST);
    EXPECT_TRUE(Enabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(Enabled(GL_POINT_SMOOTH));
    EXPECT_THAT(Floats(GL_MODELVIEW_MATRIX, 16), ElementsAreArray(MatrixOf(Math::Matrix4())));
    EXPECT_THAT(Floats(GL_PROJECTION_MATRIX, 16), ElementsAreArray(MatrixOf(Math::Matrix4())));
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{0, 0, Width, Height, 0.0f, 1.0f}));

    EXPECT_EQ(GetRenderer().Get(), renderer.Get());
    EXPECT_EQ(window->GetPixelFormat(), 1);
    EXPECT_EQ(renderer->GetRenderingContext()->GetPixelFormat(), 1);
    const FixedTriple triple = renderer->GetFixedTriple();
    EXPECT_THAT(triple.values, ElementsAre(0, 1, 0));
    EXPECT_EQ(renderer->GetCurrentColor(), (Math::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(renderer->GetPrimitiveKind(), PrimitiveTriangles);
    EXPECT_FALSE(renderer->IsLineStipple());
    EXPECT_EQ(renderer->GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(renderer->GetLineStippleFactor(), 1);
    ASSERT_NE(TextureRegistry::GetInstance(), nullptr);
}

TEST_F(OGLRenderer, AValueEqualToTheKeptOneSendsNothing) {
    DepthBufferState depth;
    renderer->GetDepthBuffer(depth);
    // Behind the renderer's back: an equal value does not put it right.
    glDisable(GL_DEPTH_TEST);
    renderer->SetDepthBuffer(depth);
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    // One changed field sends the enable switch along with it: only the compare function differs
    // here, yet the depth test comes back on.
    depth.compareFunction = CompareLessOrEqual;
    renderer->SetDepthBuffer(depth);
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
}

TEST_F(OGLRenderer, LoadingATextureLeavesTheBindingAsTheRendererKeptIt) {
    RendererTest::ScratchFolder folder;
    RendererTest::WritePng(folder.Path("bound.png"), RendererTest::Image(2, 2, 50));
    RendererTest::WritePng(folder.Path("loaded.png"), RendererTest::Image(2, 2, 90));
    const Core::Ref<ITexture> bound = TextureRegistry::GetTexture(folder.Path("bound.png"), false);
    ASSERT_TRUE(bound);
    renderer->SetTexture(0, bound);
    // The renderer binds nothing twice, so an upload must not move the
    // binding behind its back.
    const Core::Ref<ITexture> loaded =
        TextureRegistry::GetTexture(folder.Path("loaded.png"), false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), bound->GetHandle());
}

TEST_F(OGLRenderer, ExtensionListsHoldTheDriversNames) {
    const auto& gl = renderer->GetGLExtensions();
    ASSERT_FALSE(gl.empty());
    // Mesa ends its list with a blank, which starts no name.
    EXPECT_FALSE(gl.back().empty());
    EXPECT_TRUE(renderer->HasGLExtension("GL_ARB_multitexture"));
    EXPECT_TRUE(IsExtensionSupported("GL_ARB_multitexture"));
    // The start of an existing name must not count as a match, which a plain substring search in
    // the driver's list would allow.
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multi"));
    EXPECT_FALSE(renderer->GetGLUExtensions().empty());
    // EGL's, under the offscreen driver.
    EXPECT_FALSE(renderer->GetWindowSystemExtensions().empty());

    EXPECT_TRUE(renderer->IsMultitextureSupported());
    EXPECT_EQ(renderer->GetTextureUnitCount(), Integer(GL_MAX_TEXTURE_UNITS_ARB));
    EXPECT_NE(GetExtensionEntryPoints().glActiveTextureARB, nullptr);

    // Disabling through the renderer also changes the answer of the free function
    // IsExtensionSupported. The upload size test further down relies on this to reach the scaling
    // path.
    renderer->DisableGLExtension("GL_ARB_multitexture");
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitexture"));
}

TEST_F(OGLRenderer, RendererStopsBeingCurrentWhenDestroyed) {
    RendererTest::ScratchFolder folder;
    RendererTest::WritePng(folder.Path("kept.png"), RendererTest::Image(4, 4, 50));
    Core::Ref<ITexture> kept = TextureRegistry::GetTexture(folder.Path("kept.png"), false);
    ASSERT_TRUE(kept);
    // Slot 0 now refers to the texture as well. The test's own reference is what keeps it alive
    // once the renderer is gone.
    renderer->SetTexture(0, kept);
    // Gives up the fixture's reference, which destroys the renderer. The three checks that follow
    // cover what has to go with it: the current renderer, the texture registry and the current
    // OpenGL context.
    renderer.Reset();
    EXPECT_FALSE(GetRenderer());
    EXPECT_EQ(TextureRegistry::GetInstance(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    // A texture that outlives the renderer goes without touching OpenGL.
    kept.Reset();
}

// --- Every state setter, read back from OpenGL

TEST_F(OGLRenderer, MaterialReachesBothFaces) {
    // The four colours differ from one another, so two of them swapped on the way to OpenGL would
    // show up in the read-back.
    const Material material({0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f},
                            {0.9f, 0.8f, 0.7f, 0.6f}, {0.25f, 0.5f, 0.75f, 1.0f}, 32.0f);
    renderer->SetMaterial(material);
    // OpenGL takes GL_FRONT_AND_BACK when a material is set but not when it is queried, so the
    // faces are read one at a time.
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        GLfloat values[4];
        glGetMaterialfv(face, GL_AMBIENT, values);
        EXPECT_THAT(values, ElementsAreArray(ColorOf(material.ambient)));
        glGetMaterialfv(face, GL_DIFFUSE, values);
        EXPECT_THAT(values, ElementsAreArray(ColorOf(material.diffuse)));
        glGetMaterialfv(face, GL_SPECULAR, values);
        EXPECT_THAT(values, ElementsAreArray(ColorOf(material.specular)));
        glGetMaterialfv(face, GL_EMISSION, values);
        EXPECT_THAT(values, ElementsAreArray(ColorOf(material.emission)));
        glGetMaterialfv(face, GL_SHININESS, values);
        EXPECT_FLOAT_EQ(values[0], 32.0f);
    }
    // Starts with a shininess of 0 against the 32 that was set, so the comparison cannot pass
    // unless GetMaterial fills the object.
    Material fetched({}, {}, {}, {}, 0.0f);
    renderer->GetMaterial(fetched);
    EXPECT_EQ(fetched, material);
}

TEST_F(OGLRenderer, SwitchesAndModesReadBack) {
    NormalizeNormalsState normalize;
    normalize.isEnabled = true;
    renderer->SetNormalizeNormals(normalize);
    EXPECT_TRUE(Enabled(GL_NORMALIZE));

    LightingState lighting;
    lighting.isEnabled = true;
    lighting.isLocalViewer = false;
    lighting.ambient = {0.3f, 0.2f, 0.1f, 1.0f};
    renderer->SetLighting(lighting);
    EXPECT_TRUE(Enabled(GL_LIGHTING));
    EXPECT_EQ(Integer(GL_LIGHT_MODEL_LOCAL_VIEWER), GL_FALSE);
    EXPECT_THAT(Floats(GL_LIGHT_MODEL_AMBIENT, 4), ElementsAreArray(ColorOf(lighting.ambient)));

    LineState line;
    line.lineWidth = 3.0f;
    renderer->SetLine(line);
    EXPECT_FLOAT_EQ(Float(GL_LINE_WIDTH), 3.0f);

    PointState point;
    point.pointSize = 5.0f;
    renderer->SetPoint(point);
    EXPECT_FLOAT_EQ(Float(GL_POINT_SIZE), 5.0f);

    DitheringState dithering;
    // OpenGL has dithering on by default, so the test turns it off; a setter that sent nothing
    // would otherwise pass.
    dithering.isEnabled = false;
    renderer->SetDithering(dithering);
    EXPECT_FALSE(Enabled(GL_DITHER));

    TriangleOffsetState offset;
    offset.isEnabled = true;
    offset.offsetFactor = 1.5f;
    offset.offsetUnits = 4.0f;
    renderer->SetTriangleOffset(offset);
    EXPECT_TRUE(Enabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FLOAT_EQ(Float(GL_POLYGON_OFFSET_FACTOR), 1.5f);
    EXPECT_FLOAT_EQ(Float(GL_POLYGON_OFFSET_UNITS), 4.0f);

    ShadingState shading;
    shading.shadingMode = ShadeFlat;
    renderer->SetShading(shading);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_FLAT);

    FillingState filling;
    filling.fillMode = FillLines;
    renderer->SetFilling(filling);
    // The polygon mode is a pair, front face first and then back face. Both must be GL_LINE, as
    // the filling state has one mode for the two faces.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_THAT(modes, ElementsAre(GL_LINE, GL_LINE));

    CullingState culling;
    // Only the face is changed. The switch keeps the value a new CullingState has, which the next
    // check expects to be on.
    culling.cullMode = CullFront;
    renderer->SetCulling(culling);
    EXPECT_TRUE(Enabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_FRONT);

    ColorMaskState mask;
    // The write mask comes back in the order red, green, blue, alpha. The two fields left alone
    // default to writing, so the expected pattern is on, off, on, off.
    mask.writeGreen = false;
    mask.writeAlpha = false;
    renderer->SetColorMask(mask);
    GLboolean writes[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, writes);
    EXPECT_THAT(writes, ElementsAre(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE));

    // The getters answer what was set.
    LightingState fetchedLighting;
    renderer->GetLighting(fetchedLighting);
    EXPECT_EQ(fetchedLighting, lighting);
    FillingState fetchedFilling;
    renderer->GetFilling(fetchedFilling);
    EXPECT_EQ(fetchedFilling, filling);
    ColorMaskState fetchedMask;
    renderer->GetColorMask(fetchedMask);
    EXPECT_EQ(fetchedMask, mask);
}

TEST_F(OGLRenderer, TestsAndBlendingReadBack) {
    StencilBufferState stencil;
    stencil.isEnabled = true;
    // The write mask differs from the compare mask, and the three operations differ from each
    // other, so an argument passed in the wrong place shows in the values read back.
    stencil.writeMask = 0x0F;
    stencil.compareFunction = CompareGreaterOrEqual;
    stencil.reference = 3;
    stencil.compareMask = 0x07;
    stencil.failOperation = StencilReplace;
    stencil.depthFailOperation = StencilIncrement;
    stencil.passOperation = StencilInvert;
    renderer->SetStencilBuffer(stencil);
    EXPECT_TRUE(Enabled(GL_STENCIL_TEST));
    EXPECT_EQ(Integer(GL_STENCIL_WRITEMASK), 0x0F);
    EXPECT_EQ(Integer(GL_STENCIL_FUNC), GL_GEQUAL);
    EXPECT_EQ(Integer(GL_STENCIL_REF), 3);
    EXPECT_EQ(Integer(GL_STENCIL_VALUE_MASK), 0x07);
    EXPECT_EQ(Integer(GL_STENCIL_FAIL), GL_REPLACE);
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR);
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);

    DepthBufferState depth;
    depth.compareFunction = CompareLessOrEqual;
    // Depth testing stays on while writing is off: the two switches are independent, and the
    // read-back checks them separately.
    depth.isWriteEnabled = false;
    renderer->SetDepthBuffer(depth);
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);

    AlphaTestingState alpha;
    alpha.isEnabled = true;
    alpha.compareFunction = CompareGreater;
    alpha.reference = 0.5f;
    renderer->SetAlphaTesting(alpha);
    EXPECT_TRUE(Enabled(GL_ALPHA_TEST));
    EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
    EXPECT_FLOAT_EQ(Float(GL_ALPHA_TEST_REF), 0.5f);

    AlphaBlendingState blending;
    blending.isEnabled = true;
    blending.sourceFactor = BlendOne;
    blending.destinationFactor = 42; // outside the table: zero
    renderer->SetAlphaBlending(blending);
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ZERO);

    ScissorState scissor;
    scissor.isEnabled = true;
    scissor.x = 2;
    scissor.y = 3;
    // Width and height are sizes, not the far corner: the box covers columns 2 to 21 and rows 3 to
    // 12.
    scissor.width = 20;
    scissor.height = 10;
    renderer->SetScissor(scissor);
    EXPECT_TRUE(Enabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_THAT(box, ElementsAre(2, 3, 20, 10));

    FogState fog;
    fog.isEnabled = true;
    fog.fogMode = FogExponential;
    fog.fogColor = {0.1f, 0.2f, 0.3f, 0.4f};
    fog.fogDensity = 0.25f;
    // Start and end play no part in exponential fog, but they are sent all the same, so a later
    // change of mode finds them in place.
    fog.fogStart = 2.0f;
    fog.fogEnd = 9.0f;
    renderer->SetFog(fog);
    EXPECT_TRUE(Enabled(GL_FOG));
    EXPECT_EQ(Integer(GL_FOG_MODE), GL_EXP);
    EXPECT_THAT(Floats(GL_FOG_COLOR, 4), ElementsAreArray(ColorOf(fog.fogColor)));
    EXPECT_FLOAT_EQ(Float(GL_FOG_DENSITY), 0.25f);
    EXPECT_FLOAT_EQ(Float(GL_FOG_START), 2.0f);
    EXPECT_FLOAT_EQ(Float(GL_FOG_END), 9.0f);

    StencilBufferState fetchedStencil;
    renderer->GetStencilBuffer(fetchedStencil);
    EXPECT_EQ(fetchedStencil, stencil);
    // The getter returns the 42 as it was set. Only the factor sent to OpenGL was replaced, so
    // reading a state and setting it again loses nothing.
    AlphaBlendingState fetchedBlending;
    renderer->GetAlphaBlending(fetchedBlending);
    EXPECT_EQ(fetchedBlending, blending);
    FogState fetchedFog;
    renderer->GetFog(fetchedFog);
    EXPECT_EQ(fetchedFog, fog);
}

TEST_F(OGLRenderer, LightsReadBackByKind) {
    Core::Ref<SpotLight> spot(new SpotLight());
    spot->position = {1.0f, 2.0f, 3.0f};
    spot->direction = {0.0f, -1.0f, 0.0f};
    // OpenGL takes a spot cutoff from 0 to 90 degrees, or exactly 180. Another value would be
    // refused and the old one would stay.
    spot->cutoff = 30.0f;
    spot->exponent = 8.0f;
    spot->linearAttenuation = 0.5f;
    renderer->SetLight(2, spot);
    EXPECT_TRUE(Enabled(GL_LIGHT2));
    GLfloat values[4] = {};
    // glLight multiplies a position by the model-view matrix in force at that moment. No matrix
    // has been set since construction, so it is the identity and the eye position read back equals
    // the one given.
    glGetLightfv(GL_LIGHT2, GL_POSITION, values);
    EXPECT_THAT(values, ElementsAre(1.0f, 2.0f, 3.0f, 1.0f));
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, values);
    EXPECT_FLOAT_EQ(values[0], 30.0f);
    glGetLightfv(GL_LIGHT2, GL_SPOT_EXPONENT, values);
    EXPECT_FLOAT_EQ(values[0], 8.0f);
    glGetLightfv(GL_LIGHT2, GL_LINEAR_ATTENUATION, values);
    EXPECT_FLOAT_EQ(values[0], 0.5f);

    Core::Ref<DirectionalLight> sun(new DirectionalLight());
    sun->direction = {0.0f, 0.0f, -1.0f};
    sun->diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    // Slot 0 is filled after slot 2: lights may be set in any order, and the slot number alone
    // picks the OpenGL light.
    renderer->SetLight(0, sun);
    glGetLightfv(GL_LIGHT0, GL_POSITION, values);
    // OpenGL points towards the light: against the way it travels.
    EXPECT_THAT(values, ElementsAre(0.0f, 0.0f, 1.0f, 0.0f));
    // The fourth component, 0 here against 1 for the spot light, is what tells OpenGL that the
    // light is infinitely far away and has a direction instead of a place.
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, values);
    EXPECT_THAT(values, ElementsAreArray(ColorOf(sun->diffuse)));

    Core::Ref<PointLight> bulb(new PointLight());
    bulb->isEnabled = false;
    renderer->SetLight(1, bulb);
    EXPECT_FALSE(Enabled(GL_LIGHT1));
    // 180 is OpenGL's value for a light without a cone. A point light needs it, since a smaller
    // angle left behind by a spot light in the same slot would keep restricting it.
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, values);
    EXPECT_FLOAT_EQ(values[0], 180.0f);

    // An empty slot applies the default: a disabled light.
    renderer->SetLight(2, nullptr);
    EXPECT_FALSE(Enabled(GL_LIGHT2));
    // The default light goes to OpenGL but not into the slot: the getter answers with an empty
    // reference, just as it was set.
    EXPECT_FALSE(renderer->GetLight(2));
    EXPECT_EQ(renderer->GetLight(0).Get(), sun.Get());
    // Slots beyond the eight are ignored.
    renderer->SetLight(8, sun);
    renderer->SetLight(-1, sun);
    // The getter accepts the same index that the setter ignored, and gives an empty reference
    // instead of the light passed in.
    EXPECT_FALSE(renderer->GetLight(8));
}

TEST_F(OGLRenderer, ClientArraysFollowTheirPointers) {
    // Nothing is drawn in this test, so the contents do not matter; the setters need an address
    // that is not null to switch the arrays on.
    const float values[16] = {};
    renderer->SetNormalArray(values);
    renderer->SetColorArray(values);
    renderer->SetSecondaryColorArray(values);
    EXPECT_TRUE(Enabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(Enabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(Enabled(GL_SECONDARY_COLOR_ARRAY_EXT));
    // Four components for the colour and three for the secondary colour, which has no alpha in the
    // array. Data laid out with another count would shift from the second vertex on.
    EXPECT_EQ(Integer(GL_COLOR_ARRAY_SIZE), 4);
    EXPECT_EQ(Integer(GL_SECONDARY_COLOR_ARRAY_SIZE_EXT), 3);
    renderer->SetTexCoordArray(1, values);
    // The texture coordinate switch belongs to the selected client unit. The check after this one,
    // and the last one of the test, speak about unit 1 because SetTexCoordArray leaves that unit
    // selected.
    EXPECT_EQ(Integer(GL_CLIENT_ACTIVE_TEXTURE_ARB), GL_TEXTURE1_ARB);
    EXPECT_TRUE(Enabled(GL_TEXTURE_COORD_ARRAY));
    renderer->SetNormalArray(nullptr);
    renderer->SetColorArray(nullptr);
    renderer->SetSecondaryColorArray(nullptr);
    renderer->SetTexCoordArray(1, nullptr);
    EXPECT_FALSE(Enabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(Enabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(Enabled(GL_SECONDARY_COLOR_ARRAY_EXT));
    EXPECT_FALSE(Enabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(OGLRenderer, CurrentColourAndLineStippleReadBack) {
    // Quarters are exact in binary floating point, which allows the exact comparison below.
    renderer->SetCurrentColor({0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_THAT(Floats(GL_CURRENT_COLOR, 4), ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    renderer->SetLineStipple(true);
    // The pattern is read from the lowest bit up: four bits on, four off, and the same again. With
    // the factor of 3 set next, each bit covers three pixels, so the dashes and gaps are 12 pixels
    // long.
    renderer->SetLineStipplePattern(0x0F0F);
    renderer->SetLineStippleFactor(3);
    EXPECT_TRUE(Enabled(GL_LINE_STIPPLE));
    EXPECT_EQ(Integer(GL_LINE_STIPPLE_PATTERN), 0x0F0F);
    EXPECT_EQ(Integer(GL_LINE_STIPPLE_REPEAT), 3);
    EXPECT_TRUE(renderer->IsLineStipple());
}

// --- Texture units

class OGLRendererTextures : public OGLRenderer {
protected:
    // A 2 x 2 texture of one colour, uploaded through OpenGL.
    Core::Ref<ITexture> MakeTexture(const char* name, bool mipmaps, std::uint8_t red = 200) {
        // Goes through a real file, because the registry is asked by path. Each texture of a test
        // therefore needs its own name, or the second file would replace the first.
        const std::string path = folder.Path(name);
        RendererTest::WritePng(path, RendererTest::Image(2, 2, red));
        return TextureRegistry::GetTexture(path, mipmaps);
    }
    // Reads from the texture bound to the target on the active unit. The texture in question must
    // have been bound last; with none bound, OpenGL answers for its default texture.
    static GLint Parameter(GLenum target, GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(target, name, &value);
        return value;
    }
    RendererTest::ScratchFolder folder;
};

TEST_F(OGLRendererTextures, FilterFollowsTheMipmaps) {
    const Core::Ref<ITexture> plain = MakeTexture("plain.png", false);
    const Core::Ref<ITexture> mipmapped = MakeTexture("mipmapped.png", true);
    TextureUnit0State unit;
    unit.isEnabled = true;
    // Magnification has one expected value, as it never uses mipmaps. Minification has two:
    // FilterLinear gives GL_LINEAR for the plain texture and GL_LINEAR_MIPMAP_LINEAR for the
    // mipmapped one.
    struct Case {
        std::int32_t filter;
        GLint magnification, plainMinification, mipmappedMinification;
    };
    for (const Case& c : {Case{FilterLinear, GL_LINEAR, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
                          Case{FilterNearest, GL_NEAREST, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
                          Case{9, GL_NEAREST, GL_NEAREST, GL_NEAREST}}) {
        unit.filter = c.filter;
        // Binding comes before the unit state, because OpenGL stores filters in the bound texture
        // and not in the unit.
        renderer->SetTexture(0, plain);
        renderer->SetTextureUnit0(unit);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.magnification) << c.filter;
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.plainMinification) << c.filter;
        renderer->SetTexture(0, mipmapped);
        // The same unit value as before, yet it has to be sent: the newly bound texture has not
        // received its filters. Skipping equal values, as the depth state does, would leave the
        // mipmapped texture with whatever it had.
        renderer->SetTextureUnit0(unit);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.mipmappedMinification)
            << c.filter;
    }
}

TEST_F(OGLRendererTextures, UnitStateReachesTheBoundTexture) {
    const Core::Ref<ITexture> texture = MakeTexture("unit.png", false);
    // Binding also selects the unit and leaves it active, so the plain glGet calls below read unit
    // 2.
    renderer->SetTexture(2, texture);
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 2);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE2_ARB);
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), texture->GetHandle());

    TextureUnit2State unit;
    unit.isEnabled = true;
    unit.environment = EnvironmentModulate;
    unit.wrapS = WrapClampToEdge;
    unit.wrapT = WrapRepeat;
    unit.isTexGenEnabled = true;
    renderer->SetTextureUnit2(unit);
    EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(environment, GL_MODULATE);
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    for (GLenum generator :
         {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        EXPECT_TRUE(Enabled(generator));
    GLint mode = 0;
    glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);
    GLfloat plane[4] = {};
    // OpenGL multiplies an eye plane by the inverse model-view matrix when it is set. With the
    // identity it reads back unchanged: the plane for T picks out y.
    glGetTexGenfv(GL_T, GL_EYE_PLANE, plane);
    EXPECT_THAT(plane, ElementsAre(0.0f, 1.0f, 0.0f, 0.0f));

    // Switching off is checked as well, with a second call for the same unit: a setter that only
    // ever enabled things would leave generation running for later draws.
    unit.isTexGenEnabled = false;
    unit.isEnabled = false;
    renderer->SetTextureUnit2(unit);
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(Enabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(Enabled(GL_TEXTURE_GEN_Q));
    TextureUnit2State fetched;
    renderer->GetTextureUnit2(fetched);
    EXPECT_EQ(fetched, unit);
}

TEST_F(OGLRendererTextures, OneDimensionalStateNeverSetsTheSecondWrap) {
    const Core::Ref<ITexture> texture = MakeTexture("line.png", false);
    renderer->SetTexture(0, texture);
    TextureUnit0State unit;
    unit.wrapS = WrapClamp;
    unit.wrapT = WrapClampToEdge;
    renderer->SetTextureUnit0(unit);
    // The later checks compare with this value. If clamp to edge had not reached the 2D texture
    // here, finding it there afterwards would prove nothing, so the test stops.
    ASSERT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

    // The one-dimensional target sees the state; the 2D wrap T stays.
    unit.isOneDimensional = true;
    // Differs from what the 2D texture holds, so a wrap T sent to that target by mistake would be
    // noticed.
    unit.wrapT = WrapRepeat;
    unit.isTexGenEnabled = true;
    unit.isEnabled = true;
    // As an object plane this gives s = 0.5 x + 0.25 w. A vertex at x = 1 with w = 1 would get the
    // coordinate 0.75.
    renderer->SetTexGenPlane({0.5f, 0.0f, 0.0f, 0.25f});
    renderer->SetTextureUnit0(unit);
    EXPECT_TRUE(Enabled(GL_TEXTURE_1D));
    EXPECT_EQ(Parameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(Parameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T), GL_REPEAT); // OpenGL's default
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(Enabled(GL_TEXTURE_GEN_S));
    // A one-dimensional texture has a single coordinate to look up, so generation is on for S and
    // off for T, unlike the two-dimensional case, where all four are on.
    EXPECT_FALSE(Enabled(GL_TEXTURE_GEN_T));
    GLfloat plane[4] = {};
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
    EXPECT_THAT(plane, ElementsAre(0.5f, 0.0f, 0.0f, 0.25f));
}

TEST_F(OGLRendererTextures, UnitStateWithoutTextureTouchesNothing) {
    renderer->SetTexture(0, nullptr);
    TextureUnit0State unit;
    unit.isEnabled = true;
    unit.filter = FilterLinear;
    renderer->SetTextureUnit0(unit);
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    TextureUnit0State fetched;
    renderer->GetTextureUnit0(fetched);
    // The state is kept although nothing was sent. After such a call the getter and OpenGL
    // disagree until the state is set again with a texture bound.
    EXPECT_EQ(fetched, unit);

    // Binding afterwards does not apply the recorded state.
    const Core::Ref<ITexture> texture = MakeTexture("late.png", false);
    // The order matters to callers: bind first, then set the unit state. Binding alone neither
    // enables texturing nor hands over the filter recorded above.
    renderer->SetTexture(0, texture);
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    EXPECT_NE(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(OGLRendererTextures, UnitsBeyondTheHardwareLandOnUnitZero) {
    const Core::Ref<ITexture> texture = MakeTexture("far.png", false);
    // Leaves unit 3 active, so that the move to unit 0 in the next step is a visible change.
    renderer->SetTexture(3, texture); // unit 3 exists
    ASSERT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE3_ARB);
    // Units count from 0, so the count itself is the first index without hardware behind it. The
    // call needs a driver with fewer than 32 units, since slot 32 would be ignored.
    renderer->SetTexture(renderer->GetTextureUnitCount(), texture);
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 0);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    // The texture is still filed under the index that was asked for; only the OpenGL unit falls
    // back to 0.
    EXPECT_EQ(renderer->GetTexture(renderer->GetTextureUnitCount()).Get(), texture.Get());
    // Slot indices outside 0 to 31 are ignored.
    renderer->SetTexture(32, texture);
    renderer->SetTexture(-1, texture);
    EXPECT_FALSE(renderer->GetTexture(32));
}

TEST_F(OGLRendererTextures, NonPowerOfTwoSupportDecidesTheUploadSize) {
    RendererTest::WritePng(folder.Path("wide.png"), RendererTest::Image(300, 200, 90));
    // The same picture under a second path, so that the second request cannot be answered with the
    // texture already loaded for the first.
    RendererTest::WritePng(folder.Path("wide2.png"), RendererTest::Image(300, 200, 90));
    // Asks OpenGL for the size of level 0, since the texture object reports the size of its
    // picture. It binds directly, past the renderer, which is harmless here because nothing is
    // drawn afterwards.
    auto levelSize = [](const Core::Ref<ITexture>& texture) {
        glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        return std::pair(width, height);
    };
    ASSERT_TRUE(IsExtensionSupported("GL_ARB_texture_non_power_of_two"));
    const Core::Ref<ITexture> exact = TextureRegistry::GetTexture(folder.Path("wide.png"), false);
    EXPECT_EQ(levelSize(exact), std::pair(300, 200));

    renderer->DisableGLExtension("GL_ARB_texture_non_power_of_two");
    const Core::Ref<ITexture> scaled = TextureRegistry::GetTexture(folder.Path("wide2.png"), false);
    // Each side goes to the closer power of two: 300 is 44 above 256 but 212 below 512, and 200 is
    // 56 below 256 but 72 above 128.
    EXPECT_EQ(levelSize(scaled), std::pair(256, 256));
    // The object keeps reporting the picture's own size, so callers that lay things out by it do
    // not notice the scaling.
    EXPECT_EQ(scaled->GetWidth(), 300);
    EXPECT_EQ(scaled->GetHeight(), 200);
}

TEST_F(OGLRendererTextures, TexturedQuadShowsTheTexel) {
    // Uploads set no filters; the unit state applied after binding makes
    // the texture complete, so the quad shows its texels.
    const Core::Ref<ITexture> texture = MakeTexture("quad.png", false, 180);
    renderer->SetTexture(0, texture);
    TextureUnit0State unit;
    unit.isEnabled = true;
    // Replacing ignores the vertex colour, so the pixel must equal the texel of 180 whatever
    // current colour is set.
    unit.environment = EnvironmentReplace;
    renderer->SetTextureUnit0(unit);
    // With identity matrices these corners span the whole view. They run counter-clockwise,
    // OpenGL's default for a front face, which matters because culling is on from construction.
    const float corners[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const float coordinates[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    renderer->SetVertexArray(corners);
    renderer->SetTexCoordArray(0, coordinates);
    renderer->ClearBuffers(Math::Color::Black, 1.0f, 0);
    // The last argument counts triangles, not vertices: two triangles of a fan take 2 + 2 = 4
    // vertices, which are the four corners.
    renderer->DrawPrimitives(PrimitiveTriangleFan, 0, 2);
    EXPECT_EQ(PixelAt(Width / 2, Height / 2), (Rgb{180, 180, 180}));
    // The renderer was given addresses of arrays local to this test. They are taken back before
    // the arrays go out of scope, so that no later draw reads them.
    renderer->SetVertexArray(nullptr);
    renderer->SetTexCoordArray(0, nullptr);
    EXPECT_FALSE(Enabled(GL_VERTEX_ARRAY));
}

// --- Draws, counted through OpenGL's feedback mode

class OGLRendererDraws : public OGLRenderer {
protected:
    // Also the width of the viewport, which makes one vertex step exactly one pixel. Changing it
    // moves the vertices, the projection and the view together.
    static constexpr int VertexCount = 32;

    void SetUp() override {
        // Must come first: the base class creates the renderer that the rest of this method uses.
        OGLRenderer::SetUp();
        // Vertex i sits at x = i in a projection of 0 to 32 across.
        for (int i = 0; i < VertexCount; ++i) {
            // The half puts each vertex in the middle of its pixel, so that small rounding errors
            // in the transformation cannot change the number found by truncating.
            positions[3 * i] = static_cast<float>(i) + 0.5f;
            positions[3 * i + 1] = 1.0f;
            positions[3 * i + 2] = 0.0f;
        }
        // Scale by 2/32, then shift by -1. Vertex 21 at x = 21.5 goes to 0.34375, and the 32-pixel
        // view turns that into 1.34375 * 16 = 21.5 again. For y, 1 * 0.5 - 0.5 = 0 lies in the
        // middle of the view, so no vertex is clipped away.
        Math::Matrix4 projection = Math::Matrix4::Scale(2.0f / VertexCount, 0.5f, 1.0f);
        projection.m[12] = -1.0f;
        projection.m[13] = -0.5f;
        renderer->SetProjectionMatrix(projection);
        renderer->SetViewport({0, 0, VertexCount, 4, 0.0f, 1.0f});
    }

    // The vertices that reach the rasteriser while draw runs, in order.
    std::vector<int> Feedback(const std::function<void()>& draw) {
        std::vector<GLfloat> buffer(4096);
        // GL_2D records x and y for a vertex, which fixes the steps of two used below. The buffer
        // has to be named before feedback mode is entered, or OpenGL refuses the switch.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns the number of values written. Had the buffer been too
        // small the result would be negative, and the loop below would report no vertices.
        const GLint count = glRenderMode(GL_RENDER);
        std::vector<int> vertices;
        // Truncating the window x gives back the vertex number: 21.5 becomes 21.
        auto vertex = [&](GLint at) { vertices.push_back(static_cast<int>(buffer[at])); };
        for (GLint at = 0; at < count;) {
            const auto token = static_cast<GLint>(buffer[at++]);
            if (token == GL_POINT_TOKEN) {
                vertex(at);
                at += 2;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                // A reset token marks a segment at which the stipple pattern starts anew, such as
                // the first of a strip. Its data is laid out like that of a plain line: two
                // vertices, four values.
                vertex(at);
                vertex(at + 2);
                at += 4;
            } else if (token == GL_POLYGON_TOKEN) {
                // Polygons have no fixed length: the vertex count comes first, followed by two
                // values for each vertex.
                const auto n = static_cast<GLint>(buffer[at++]);
                for (GLint i = 0; i < n; ++i)
                    vertex(at + 2 * i);
                at += 2 * n;
            } else {
                // The length of an unknown entry is not known either, so there is no way to step
                // over it; reading on would take coordinates for tokens.
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return vertices;
    }

    float positions[3 * VertexCount];
};

TEST_F(OGLRendererDraws, DrawRangeSendsItsIndicesFromFirstToLast) {
    // Entry i holds 31 - i, so a draw that took positions in the list for vertex numbers would
    // give different results.
    std::uint16_t indices[VertexCount];
    for (int i = 0; i < VertexCount; ++i)
        indices[i] = static_cast<std::uint16_t>(VertexCount - 1 - i);
    renderer->SetVertexArray(positions);
    renderer->SetIndexArray16(indices);
    renderer->SetPrimitiveKind(PrimitiveLines);
    // Indices 10 to 19 name vertices 21 down to 12: five lines.
    EXPECT_THAT(Feedback([&] { renderer->DrawRange(10, 19); }),
                ElementsAre(21, 20, 19, 18, 17, 16, 15, 14, 13, 12));

    std::uint32_t wide[VertexCount];
    std::copy(std::begin(indices), std::end(indices), wide);
    // From here on the 32-bit list is the one that is read: its entries 0 to 2 are 31, 30 and 29.
    renderer->SetIndexArray32(wide);
    renderer->SetPrimitiveKind(PrimitivePoints);
    EXPECT_THAT(Feedback([&] { renderer->DrawRange(0, 2); }), ElementsAre(31, 30, 29));
    // Without indices the range names vertices.
    renderer->SetIndexArray32(nullptr);
    // Clearing the 32-bit list does not bring back the 16-bit list set earlier, whose entries 5 to
    // 7 would have given 26, 25 and 24.
    EXPECT_THAT(Feedback([&] { renderer->DrawRange(5, 7); }), ElementsAre(5, 6, 7));
    // An empty or reversed range, or a kind that draws nothing, sends nothing.
    EXPECT_THAT(Feedback([&] { renderer->DrawRange(7, 5); }), ElementsAre());
    // Kind 3 is the gap in the table of primitive modes: ToGLPrimitiveMode refuses it, so there is
    // no mode to draw with.
    renderer->SetPrimitiveKind(static_cast<PrimitiveKind>(3));
    EXPECT_THAT(Feedback([&] { renderer->DrawRange(0, 3); }), ElementsAre());
}

TEST_F(OGLRendererDraws, DrawCountsFromTheFirstVertex) {
    renderer->SetVertexArray(positions);
    renderer->SetPrimitiveKind(PrimitivePoints);
    EXPECT_THAT(Feedback([&] { renderer->Draw(4); }), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(Feedback([&] { renderer->Draw(0); }), ElementsAre());
    // Without positions a draw must do nothing at all. The same count of 4 drew four points above,
    // so the missing array is what makes the difference.
    renderer->SetVertexArray(nullptr);
    EXPECT_THAT(Feedback([&] { renderer->Draw(4); }), ElementsAre());
}

TEST_F(OGLRendererDraws, DrawPrimitivesCountsVerticesByKind) {
    renderer->SetVertexArray(positions);
    // Three segments of a line strip take four vertices.
    EXPECT_THAT(Feedback([&] { renderer->DrawPrimitives(PrimitiveLineStrip, 2, 3); }),
                ElementsAre(2, 3, 3, 4, 4, 5));
    // The kind decides what the count means: two points take two vertices, while the three
    // segments above took four.
    EXPECT_THAT(Feedback([&] { renderer->DrawPrimitives(PrimitivePoints, 6, 2); }),
                ElementsAre(6, 7));
    EXPECT_THAT(Feedback([&] { renderer->DrawPrimitives(static_cast<PrimitiveKind>(3), 0, 3); }),
                ElementsAre());
    // A negative first vertex would lie before the array, so the call draws nothing instead of
    // starting at 0.
    EXPECT_THAT(Feedback([&] { renderer->DrawPrimitives(PrimitivePoints, -1, 2); }), ElementsAre());
}

class IndexBuffer : public IBuffer {
public:
    // The list is taken by value and moved into the member, so the buffer owns its indices and the
    // caller's list can go.
    explicit IndexBuffer(std::vector<std::uint16_t> indices) : indices(std::move(indices)) {}
    // Counts the calls instead of touching OpenGL, so a test can tell how often the renderer bound
    // and released the buffer.
    void Bind() override { ++binds; }
    void Unbind() override { ++unbinds; }
    // Has to match the element type of the vector: the indices behind GetData are 16 bits wide,
    // and reading them as 32 bits would join two into one.
    bool UsesIndices32() const override { return false; }
    // The address stays good as long as the buffer lives and its vector is not resized.
    const void* GetData() const override { return indices.data(); }
    std::vector<std::uint16_t> indices;
    int binds = 0, unbinds = 0;
};

TEST_F(OGLRendererDraws, IndexedPrimitivesReadTheIndexBuffer) {
    renderer->SetVertexArray(positions);
    // No index buffer is set yet, so an indexed draw sends nothing; it does not fall back to
    // drawing the vertices in their own order.
    EXPECT_THAT(Feedback([&] { renderer->DrawIndexedPrimitives(PrimitivePoints, 0, 2); }),
                ElementsAre());
    Core::Ref<IndexBuffer> buffer(new IndexBuffer({9, 8, 7, 6}));
    renderer->SetIndexBuffer(buffer);
    EXPECT_EQ(buffer->binds, 1);
    // Starts at entry 1 and takes two points, thus entries 1 and 2 of the list, which name
    // vertices 8 and 7.
    EXPECT_THAT(Feedback([&] { renderer->DrawIndexedPrimitives(PrimitivePoints, 1, 2); }),
                ElementsAre(8, 7));
    // Removing the buffer releases it. The test holds its own reference, so the counter can still
    // be read after the renderer has let go.
    renderer->SetIndexBuffer(nullptr);
    EXPECT_EQ(buffer->unbinds, 1);
}

TEST_F(OGLRenderer, RectangleFillsThroughTheCurrentMatrices) {
    renderer->ClearBuffers(Math::Color::Black, 1.0f, 0);
    renderer->SetCurrentColor({1.0f, 0.0f, 0.0f, 1.0f});
    // The left half of the view, moved right by a quarter of it.
    renderer->SetWorldMatrix(Math::Matrix4::Translation(0.5f, 0.0f, 0.0f));
    // The corners run from x = -1 to 0, and the world matrix moves them to -0.5 to 0.5. In a view
    // 63 pixels wide that is about pixel 15.75 to 47.25: columns 31 and 17 are inside, 2 and 60
    // outside.
    renderer->DrawRectangle(-1.0f, -1.0f, 0.0f, 1.0f);
    const auto pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, Width / 2, Height / 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(pixels, Width / 4 + 2, 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(pixels, 2, Height / 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(pixels, Width - 3, Height / 2), (Rgb{0, 0, 0}));
}

// --- Matrices and viewport

TEST_F(OGLRenderer, MatricesReachTheirStacks) {
    const Math::Matrix4 world = Math::Matrix4::Translation(3.0f, 4.0f, 0.0f);
    const Math::Matrix4 view = Math::Matrix4::Scale(2.0f, 2.0f, 1.0f);
    renderer->SetWorldMatrix(world);
    renderer->SetViewMatrix(view);
    // The world matrix acts first and the view second: translation by (3, 4) followed by a scale
    // of 2 gives a translation of (6, 8). The other order would leave it at (3, 4).
    EXPECT_THAT(Floats(GL_MODELVIEW_MATRIX, 16), ElementsAreArray(MatrixOf(view * world)));
    EXPECT_EQ(renderer->GetWorldMatrix(), world);
    EXPECT_EQ(renderer->GetViewMatrix(), view);

    const Math::Matrix4 projection = Math::Matrix4::Scale(0.5f, 0.25f, 1.0f);
    renderer->SetProjectionMatrix(projection);
    EXPECT_THAT(Floats(GL_PROJECTION_MATRIX, 16), ElementsAreArray(MatrixOf(projection)));

    const Math::Matrix4 shift = Math::Matrix4::Translation(0.5f, 0.0f, 0.0f);
    renderer->SetTextureMatrix(1, shift);
    // The call leaves the texture stack and unit 1 selected. The read of GL_TEXTURE_MATRIX below
    // depends on that unit, as each unit has its own matrix.
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_TEXTURE);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE1_ARB);
    EXPECT_THAT(Floats(GL_TEXTURE_MATRIX, 16), ElementsAreArray(MatrixOf(shift)));
    EXPECT_EQ(renderer->GetTextureMatrix(1), shift);

    // Eight texture matrices are kept; other units are ignored.
    renderer->SetTextureMatrix(8, projection);
    renderer->SetTextureMatrix(31, projection);
    renderer->SetTextureMatrix(-1, projection);
    // An index outside the kept eight reads as the identity, not as the matrix that was passed in.
    EXPECT_EQ(renderer->GetTextureMatrix(8), Math::Matrix4());
    EXPECT_EQ(renderer->GetTextureMatrix(1), shift);
    // The ignored calls did not even select another unit, so they leave no trace in OpenGL.
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE1_ARB);
}

TEST_F(OGLRenderer, ViewportSetsTheDepthRangeAndReadsOpenGLBack) {
    renderer->SetViewport({4, 5, 30, 20, 0.25f, 0.75f});
    // GetViewport asks OpenGL, whereas GetKeptViewport further down answers with the last request.
    // The two agree until OpenGL refuses a value.
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{4, 5, 30, 20, 0.25f, 0.75f}));
    // OpenGL refuses a negative width and keeps what it had.
    renderer->SetViewport({1, 1, -10, 8, 0.0f, 1.0f});
    const ViewportRect kept = renderer->GetViewport();
    EXPECT_EQ(kept.width, 30);
    EXPECT_EQ(kept.height, 20);
    // The refused request is still recorded, so this value says what was asked for and not what is
    // in force.
    EXPECT_EQ(renderer->GetKeptViewport().width, -10);
}

TEST_F(OGLRenderer, ProjectAndUnprojectRoundTrip) {
    renderer->SetProjectionMatrix(Math::Matrix4::Scale(0.1f, 0.1f, 0.1f));
    renderer->SetWorldMatrix(Math::Matrix4::Translation(1.0f, 2.0f, 0.0f));
    Math::Vector3D window{};
    ASSERT_TRUE(renderer->Project(window, {3.0f, -1.0f, 0.0f}));
    // (3, -1) + (1, 2) = (4, 1), scaled by 0.1, mapped to the 63 x 47 view.
    EXPECT_NEAR(window.x, (1.0 + 0.4) * Width / 2.0, 1e-4);
    // The expected position comes to about (44.1, 25.85) in window coordinates, which count from
    // the bottom left corner.
    EXPECT_NEAR(window.y, (1.0 + 0.1) * Height / 2.0, 1e-4);
    Math::Vector3D object{};
    ASSERT_TRUE(renderer->Unproject(object, window));
    EXPECT_NEAR(object.x, 3.0f, 1e-4);
    EXPECT_NEAR(object.y, -1.0f, 1e-4);

    const Math::Vector3D untouched{7.0f, 8.0f, 9.0f};
    // Holds values that no failed call should touch: on failure the result has to stay as the
    // caller left it.
    Math::Vector3D out = untouched;
    renderer->SetProjectionMatrix(Math::Matrix4::Scale(0.0f, 1.0f, 1.0f)); // singular
    EXPECT_FALSE(renderer->Unproject(out, window));
    EXPECT_EQ(out, untouched);
    // Brings back a matrix that can be inverted, so the next refusal can only come from the view,
    // whose width of 0 would mean a division by zero.
    renderer->SetProjectionMatrix(Math::Matrix4());
    renderer->SetViewport({0, 0, 0, 10, 0.0f, 1.0f});
    EXPECT_FALSE(renderer->Unproject(out, window));
    EXPECT_EQ(out, untouched);
}

// --- Clears and read-back

TEST_F(OGLRenderer, ClearsReachTheirBuffers) {
    renderer->ClearBuffers({1.0f, 0.5f, 0.0f, 1.0f}, 0.25f, 9);
    // The clear value 0.5 becomes 0.5 * 255 = 127.5, which is expected to round up to 128.
    EXPECT_EQ(PixelAt(0, 0), (Rgb{255, 128, 0}));
    GLfloat depth = 0.0f;
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-6);
    GLubyte stencil = 0;
    glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 9);

    // The single clears use other values than the combined one above, so what ClearBuffers left
    // behind cannot pass for their result.
    renderer->ClearColorBuffer({0.0f, 0.0f, 1.0f, 1.0f});
    renderer->ClearDepthBuffer(1.0f);
    renderer->ClearStencilBuffer(4);
    EXPECT_EQ(PixelAt(Width - 1, Height - 1), (Rgb{0, 0, 255}));
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f);
    glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 4);
}

TEST_F(OGLRenderer, ReadPixelsPadsRowsToFourBytes) {
    renderer->ClearColorBuffer({0.0f, 1.0f, 0.0f, 1.0f});
    // 63 pixels of 3 bytes: 189 bytes a row, padded to 192.
    const std::size_t row = RendererTest::PaddedRowBytes(Width);
    ASSERT_EQ(row, 192u);
    // Four bytes more than the picture needs, with a fill value that the green clear does not
    // produce. Bytes that still hold it afterwards were not written.
    std::vector<std::uint8_t> pixels(row * Height + 4, 0xEE);
    renderer->ReadPixels(pixels.data());
    // Bytes 186 to 188 are the last pixel of the bottom row, 189 to 191 its padding, and 192
    // starts the next row. The padding must be skipped, not filled.
    EXPECT_THAT(std::vector<std::uint8_t>(pixels.begin() + 186, pixels.begin() + 195),
                ElementsAre(0, 255, 0, 0xEE, 0xEE, 0xEE, 0, 255, 0));
    // The last seven bytes are the three padding bytes of the top row and the four spare ones, so
    // this also shows that nothing is written past the end.
    EXPECT_THAT(std::vector<std::uint8_t>(pixels.end() - 7, pixels.end()),
                ElementsAre(0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE));
}

// --- Surface copies

class OGLRendererSurfaces : public OGLRenderer {
protected:
    // Column c is red 10 (c + 1), row r (from the bottom) green 100 (r + 1).
    static Core::Ref<Surface> MakeSurface(int width, int height) {
        Core::Ref<Surface> surface(new Surface(width, height, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Four bytes a pixel with no padding between rows. Row 0 comes first in memory and
                // is the bottom one on the screen.
                std::uint8_t* p = surface->GetPixels() + 4 * (y * width + x);
                // The cast wraps from column 25 on, where 260 becomes 4. Texel uses the same sums
                // and casts, so expected values match even then, but distant columns may share a
                // value.
                p[0] = static_cast<std::uint8_t>(10 * (x + 1));
                p[1] = static_cast<std::uint8_t>(100 * (y + 1));
                p[2] = 0;
                p[3] = 255;
            }
        return surface;
    }
    static Rgb Texel(int column, int row) {
        return {static_cast<std::uint8_t>(10 * (column + 1)),
                static_cast<std::uint8_t>(100 * (row + 1)), 0};
    }
    // The copy drawn on a black screen, read back before presenting.
    std::vector<std::uint8_t> Copy(const DrawSurfaceParameters& parameters) {
        renderer->ClearColorBuffer({0.0f, 0.0f, 0.0f, 1.0f});
        renderer->DrawSurface(parameters);
        // DrawSurface queues the copy and paints nothing yet. The pixels appear when the raster
        // pass runs, which must also empty the queue, or the next frame would repeat the copy.
        EXPECT_EQ(renderer->GetQueuedRasterCommandCount(), 1u);
        renderer->RunRasterPass();
        EXPECT_EQ(renderer->GetQueuedRasterCommandCount(), 0u);
        return ReadBack();
    }
    static DrawSurfaceParameters Parameters(const Core::Ref<Surface>& surface, int x, int y) {
        // Offsets and mirroring keep their defaults, so the result describes the whole surface,
        // unmirrored, with its lower left corner at (x, y).
        DrawSurfaceParameters parameters;
        parameters.surface = surface;
        parameters.x = x;
        parameters.y = y;
        parameters.width = surface->width;
        parameters.height = surface->height;
        return parameters;
    }
    const Rgb black{0, 0, 0};
};

TEST_F(OGLRendererSurfaces, CopiesLandPixelForPixel) {
    const Core::Ref<Surface> surface = MakeSurface(4, 2);
    const auto pixels = Copy(Parameters(surface, 5, 6));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(pixels, 5 + x, 6 + y), Texel(x, y)) << x << ", " << y;
    // The copy covers columns 5 to 8 and rows 6 and 7. The three black pixels lie directly beside
    // and above it and would show a copy that is one pixel too large.
    EXPECT_EQ(PixelAt(pixels, 4, 6), black);
    EXPECT_EQ(PixelAt(pixels, 9, 6), black);
    EXPECT_EQ(PixelAt(pixels, 5, 8), black);
}

TEST_F(OGLRendererSurfaces, MirroringTurnsTheCopyWithinItsRectangle) {
    const Core::Ref<Surface> surface = MakeSurface(4, 2);
    DrawSurfaceParameters parameters = Parameters(surface, 5, 6);
    parameters.flipX = true;
    auto pixels = Copy(parameters);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(pixels, 5 + x, 6), Texel(3 - x, 0)) << x;
    // With a negative pixel zoom OpenGL draws to the left of the raster position, so a mirrored
    // copy easily slips by its own width. The neighbours on both sides show that it stayed in
    // place.
    EXPECT_EQ(PixelAt(pixels, 4, 6), black);
    EXPECT_EQ(PixelAt(pixels, 9, 6), black);

    parameters.flipX = false;
    parameters.flipY = true;
    pixels = Copy(parameters);
    // The rows trade places while the columns stay: the bottom pixel now shows row 1.
    EXPECT_EQ(PixelAt(pixels, 5, 6), Texel(0, 1));
    EXPECT_EQ(PixelAt(pixels, 5, 7), Texel(0, 0));
    EXPECT_EQ(PixelAt(pixels, 5, 8), black);
}

TEST_F(OGLRendererSurfaces, ClippingCutsAtTheViewportsEdges) {
    // OpenGL drops a whole pixel copy when its raster position lies outside the view, so a copy
    // hanging out on the left or below has to be cut before it is drawn.
    const Core::Ref<Surface> surface = MakeSurface(4, 2);
    // Two columns hang out on the left: the copy starts at column 2.
    auto pixels = Copy(Parameters(surface, -2, 0));
    EXPECT_EQ(PixelAt(pixels, 0, 0), Texel(2, 0));
    EXPECT_EQ(PixelAt(pixels, 1, 1), Texel(3, 1));
    EXPECT_EQ(PixelAt(pixels, 2, 0), black);
    // ... and on the right: columns 0 and 1 remain.
    pixels = Copy(Parameters(surface, Width - 2, Height - 1));
    // The copy starts in the top row of the view, so only the surface's row 0 fits, along with its
    // first two columns.
    EXPECT_EQ(PixelAt(pixels, Width - 2, Height - 1), Texel(0, 0));
    EXPECT_EQ(PixelAt(pixels, Width - 1, Height - 1), Texel(1, 0));
    // Mirrored while cut on the left: the kept columns, mirrored in place.
    DrawSurfaceParameters mirrored = Parameters(surface, -2, 0);
    mirrored.flipX = true;
    pixels = Copy(mirrored);
    // The cut comes before the mirroring: columns 2 and 3 are kept and then trade places.
    // Mirroring first would have put columns 1 and 0 here.
    EXPECT_EQ(PixelAt(pixels, 0, 0), Texel(3, 0));
    EXPECT_EQ(PixelAt(pixels, 1, 0), Texel(2, 0));
    // A copy from the left edge that is wider than the view starts at its
    // first column.
    const Core::Ref<Surface> wide = MakeSurface(Width + 7, 1);
    // The surface is 70 columns wide and the view 63, so the last seven are cut off while the
    // start stays at column 0.
    pixels = Copy(Parameters(wide, 0, 3));
    EXPECT_EQ(PixelAt(pixels, 0, 3), Texel(0, 0));
    EXPECT_EQ(PixelAt(pixels, 10, 3), Texel(10, 0));
    // Entirely outside: nothing.
    pixels = Copy(Parameters(surface, Width, 0));
    // Even this copy passes through the queue, as Copy expects one command; running it must draw
    // nothing.
    EXPECT_EQ(PixelAt(pixels, Width - 1, 0), black);
}

TEST_F(OGLRendererSurfaces, SourceOffsetsNeverReadPastTheSurface) {
    const Core::Ref<Surface> surface = MakeSurface(4, 2);
    DrawSurfaceParameters parameters = Parameters(surface, 10, 10);
    // Width and height still ask for the full 4 x 2, but from column 2 and row 1 only 2 x 1 pixels
    // remain. The size has to be cut to that.
    parameters.sourceX = 2;
    parameters.sourceY = 1;
    const auto pixels = Copy(parameters);
    EXPECT_EQ(PixelAt(pixels, 10, 10), Texel(2, 1));
    EXPECT_EQ(PixelAt(pixels, 11, 10), Texel(3, 1));
    // This pixel would need column 4, and the one checked next row 2, neither of which exists in
    // the surface.
    EXPECT_EQ(PixelAt(pixels, 12, 10), black);
    EXPECT_EQ(PixelAt(pixels, 10, 11), black);
}

TEST_F(OGLRendererSurfaces, PresentRunsTheQueueAndRestoresTheState) {
    // The compare function and the world matrix are set away from their defaults, so that a pass
    // which restored defaults instead of the caller's values would be caught.
    DepthBufferState depth;
    depth.compareFunction = CompareGreater;
    renderer->SetDepthBuffer(depth);
    renderer->SetWorldMatrix(Math::Matrix4::Translation(1.0f, 0.0f, 0.0f));
    // The test keeps no reference to the two surfaces. They must live on through the queue until
    // Present has drawn them.
    renderer->DrawSurface(Parameters(MakeSurface(2, 2), 0, 0));
    renderer->DrawSurface(Parameters(MakeSurface(2, 2), 3, 0));
    EXPECT_EQ(renderer->GetQueuedRasterCommandCount(), 2u);
    renderer->Present();
    EXPECT_EQ(renderer->GetQueuedRasterCommandCount(), 0u);
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_GREATER);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_THAT(Floats(GL_MODELVIEW_MATRIX, 16),
                ElementsAreArray(MatrixOf(Math::Matrix4::Translation(1.0f, 0.0f, 0.0f))));
    // A row length or zoom left behind would distort later texture uploads and pixel copies, which
    // read the same OpenGL state.
    EXPECT_EQ(Integer(GL_UNPACK_ROW_LENGTH), 0);
    EXPECT_FLOAT_EQ(Float(GL_ZOOM_X), 1.0f);

    // A view without area shows nothing and keeps nothing queued.
    renderer->SetViewport({0, 0, 0, 0, 0.0f, 1.0f});
    renderer->DrawSurface(Parameters(MakeSurface(2, 2), 0, 0));
    // With no area there is nowhere to draw, but the queue must still be emptied; otherwise old
    // copies would pile up and appear once the view has a size again.
    renderer->RunRasterPass();
    EXPECT_EQ(renderer->GetQueuedRasterCommandCount(), 0u);
}

// --- Vertical sync and full screen

int refusals = 0;
// Answers as SDL does when it fails, with -1. The count lives outside the function because a plain
// function pointer carries no data; tests set it to 0 before they rely on it.
int RefuseSwapInterval(int) {
    ++refusals;
    return -1;
}

TEST_F(OGLRenderer, RefusedSwapIntervalLeavesTheProgramRunning) {
    // The offscreen driver takes intervals; a driver that refuses them is
    // put in its place.
    EXPECT_TRUE(renderer->IsSwapControlSupported());
    refusals = 0;
    // Replaces the entry in the table the renderer calls through, after construction has found
    // swap control to be supported. The table is shared, so the last line of the test puts SDL's
    // function back.
    GetExtensionEntryPoints().swapInterval = &RefuseSwapInterval;
    renderer->SetVSync(true);
    EXPECT_EQ(refusals, 1);
    // A refusal does not undo the request: the getter tells what was asked for, not what the
    // driver does.
    EXPECT_TRUE(renderer->GetVSync());
    renderer->SetVSync(false);
    EXPECT_FALSE(renderer->GetVSync());
    // Switching off asks the driver as well, even though switching on had been refused.
    EXPECT_EQ(refusals, 2);
    GetExtensionEntryPoints().swapInterval = &SDL_GL_SetSwapInterval;
}

class OGLRendererWithoutSwapControl : public OGLRenderer {
protected:
    void SetUp() override {
        refusals = 0;
        // Has to come before the base class creates the renderer, because the probe for swap
        // control runs during construction.
        SetSwapIntervalFunction(&RefuseSwapInterval);
        OGLRenderer::SetUp();
    }
    void TearDown() override {
        // Takes the refusing function out again, so that the probe in the next test is not refused
        // too.
        SetSwapIntervalFunction(nullptr);
        OGLRenderer::TearDown();
    }
};

TEST_F(OGLRendererWithoutSwapControl, VSyncIsOnlyAWish) {
    // The probe at construction was refused: no swap control, no error.
    EXPECT_FALSE(renderer->IsSwapControlSupported());
    // The number of probes is left open; at least one must have happened. What counts is that
    // SetVSync adds none once the driver is known to lack swap control.
    const int probes = refusals;
    EXPECT_GE(probes, 1);
    renderer->SetVSync(true);
    EXPECT_TRUE(renderer->GetVSync());
    EXPECT_EQ(refusals, probes);
}

TEST_F(OGLRenderer, NoFullScreenWithoutARealMode) {
    // The offscreen driver reports one 0 x 0 mode: full screen is refused and
    // the window stays as it was.
    int x = 0, y = 0;
    window->GetPosition(x, y);
    // Asks for a switch that cannot be made. The setting must end up false again, or the next
    // toggle would try to leave a full screen that was never entered.
    renderer->ToggleFullScreen();
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    EXPECT_TRUE(window->HasBorder());
    int afterX = 0, afterY = 0;
    window->GetPosition(afterX, afterY);
    EXPECT_EQ(afterX, x);
    EXPECT_EQ(afterY, y);
    EXPECT_FALSE(GetAdapter()->IsFullScreenActive());
}

TEST_F(OGLRenderer, SettingsAreCopiedWithoutSwitchingTheDisplay) {
    RendererSettings settings = renderer->GetSettings();
    settings.fullScreen = true;
    // Storing the settings does not act on them. The flag and the adapter therefore disagree here:
    // the settings say full screen while the display has not changed.
    renderer->SetSettings(settings);
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    EXPECT_FALSE(GetAdapter()->IsFullScreenActive());
    EXPECT_EQ(renderer->GetSettings(), settings);
    // Brings the settings back in line with the window before the fixture is torn down.
    settings.fullScreen = false;
    renderer->SetSettings(settings);
}

class OGLRendererAskedForFullScreen : public OGLRenderer {
protected:
    // Only the flag differs from the base fixture's settings, so the wish for full screen is
    // already there when the renderer is constructed.
    RendererSettings MakeSettings(PAL::Window* target) const override {
        RendererSettings settings = OGLRenderer::MakeSettings(target);
        settings.fullScreen = true;
        return settings;
    }
};

TEST_F(OGLRendererAskedForFullScreen, StaysInAWindowWithoutARealMode) {
    // The constructor has to clear the flag itself when no mode fits, so that the settings
    // describe the window that was really made.
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    EXPECT_FALSE(GetAdapter()->IsFullScreenActive());
}

// --- Agreement with the recording renderer

TEST_F(OGLRenderer, AgreesWithTheRecordingRenderer) {
    const Core::Ref<RecordingRenderer> recording =
        RecordingRenderer::Create(RendererSettings(Width, Height), false);
    // Both need the same number of units, or the texture for slot 5 might select unit 5 in one
    // renderer and fall back to unit 0 in the other.
    recording->SetTextureUnitCount(renderer->GetTextureUnitCount());
    // Names the OpenGL renderer as the current one, whichever of the two was current after the
    // second was created.
    SetCurrentRenderer(renderer.Get());
    const Core::Ref<ITexture> texture = FakeTexture::Create(4, 4, "fake", false);

    for (IRenderer* target :
         {static_cast<IRenderer*>(renderer.Get()), static_cast<IRenderer*>(recording.Get())}) {
        target->SetTexture(5, texture);
        // Slot 40 and, further down, texture matrix 12 lie outside the kept ranges. The two
        // renderers must ignore them alike, not just agree on valid input.
        target->SetTexture(40, texture);
        // No texture was put in slot 6, so this state is recorded without reaching a texture; the
        // records are compared at the end.
        TextureUnit6State unit;
        unit.environment = EnvironmentBlend;
        target->SetTextureUnit6(unit);
        target->SetTextureMatrix(3, Math::Matrix4::Scale(2.0f, 2.0f, 2.0f));
        target->SetTextureMatrix(12, Math::Matrix4::Scale(3.0f, 3.0f, 3.0f));
        target->SetViewport({2, 3, 40, 30, 0.1f, 0.9f});
        // OpenGL refuses the negative width, and the recording renderer has to imitate that. The
        // depth range differs from the first call, so the two must also agree on what becomes of
        // it.
        target->SetViewport({2, 3, -1, 30, 0.2f, 0.8f});
        target->SetWorldMatrix(Math::Matrix4::Translation(1.0f, 2.0f, 3.0f));
        target->SetProjectionMatrix(Math::Matrix4::Scale(0.5f, 0.5f, 0.5f));
        target->SetCurrentColor({0.1f, 0.2f, 0.3f, 0.4f});
        target->SetLineStippleFactor(4);
    }
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), recording->GetCurrentTextureUnit());
    EXPECT_EQ(renderer->GetTexture(5).Get(), recording->GetTexture(5).Get());
    EXPECT_EQ(renderer->GetTexture(40).Get(), recording->GetTexture(40).Get());
    EXPECT_EQ(renderer->GetTextureMatrix(3), recording->GetTextureMatrix(3));
    EXPECT_EQ(renderer->GetTextureMatrix(12), recording->GetTextureMatrix(12));
    const ViewportRect hardware = renderer->GetViewport();
    const ViewportRect emulated = recording->GetViewport();
    EXPECT_EQ(hardware.width, emulated.width);
    EXPECT_EQ(hardware.height, emulated.height);
    EXPECT_NEAR(hardware.nearDepth, emulated.nearDepth, 1e-6);
    // Compares the last requests, which include the negative width, whereas the checks above
    // compare the views in force.
    EXPECT_EQ(renderer->GetKeptViewport(), recording->GetKeptViewport());
    TextureUnit6State a, b;
    renderer->GetTextureUnit6(a);
    recording->GetTextureUnit6(b);
    EXPECT_EQ(a, b);
    Math::Vector3D viaGl{}, viaRecording{};
    // The point goes to (2, 3, 3) in the world and (1, 1.5, 1.5) after projection, beyond the
    // visible volume in y and z. Project does not clip, so both calls must still succeed and
    // agree.
    ASSERT_TRUE(renderer->Project(viaGl, {1.0f, 1.0f, 0.0f}));
    ASSERT_TRUE(recording->Project(viaRecording, {1.0f, 1.0f, 0.0f}));
    EXPECT_NEAR(viaGl.x, viaRecording.x, 1e-3);
    EXPECT_NEAR(viaGl.y, viaRecording.y, 1e-3);
    EXPECT_NEAR(viaGl.z, viaRecording.z, 1e-3);
}

} // namespace
