#include "renderer/Internal_OGLRenderer.h"

#include "pal/PAL_Window.h"
#include "renderer/Internal_GLCodeTables.h"
#include "renderer/Internal_GLExtensions.h"
#include "renderer/Renderer_Diagnostics.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>

namespace Renderer {

namespace {

const ExtensionEntryPoints& EntryPoints() {
    return GetExtensionEntryPoints();
}

void Enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void EnableClientArray(GLenum array, bool on) {
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void ToFloats(const Math::Color& color, GLfloat (&out)[4]) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

void ToDoubles(const Math::Matrix4& matrix, GLdouble (&out)[16]) {
    for (int i = 0; i < 16; ++i)
        out[i] = matrix.m[i];
}

// gluProject and gluUnProject, which take the same arguments.
using GLUProjection = GLint (*)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*,
                                const GLint*, GLdouble*, GLdouble*, GLdouble*);

// Carries in through project with the given transform and viewport; false
// (out untouched) when GLU refuses.
bool RunProjection(GLUProjection project, const Math::Matrix4& modelview,
                   const Math::Matrix4& projection, const ViewportRect& viewport,
                   const Math::Vector3D& in, Math::Vector3D& out) {
    GLdouble model[16], proj[16];
    ToDoubles(modelview, model);
    ToDoubles(projection, proj);
    const GLint box[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    if (project(in.x, in.y, in.z, model, proj, box, &x, &y, &z) != GL_TRUE)
        return false;
    out = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    return true;
}

const char* GLString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

} // namespace

// --- LightParameters and the error log

const LightParameters& LightParameters::Default() {
    static const LightParameters defaults;
    return defaults;
}

void OpenGLErrorLog::Open() {
    Close();
    if (diagnosticsEnabled)
        file = OpenDiagnosticsFile("OpenGLErrors.txt");
}

void OpenGLErrorLog::Close() {
    if (file != nullptr)
        std::fclose(file);
    file = nullptr;
    errors.clear();
}

// --- Construction and destruction

Core::Ref<OGLRenderer> OGLRenderer::Create(const RendererSettings& settings) {
    Core::Ref<OGLRenderer> renderer(new (__FILE__, __LINE__) OGLRenderer(settings));
    SetCurrentRenderer(renderer.Get());
    return renderer;
}

OGLRenderer::OGLRenderer(const RendererSettings& initial) : settings(initial) {
    viewport = {0, 0, settings.width, settings.height, 0.0f, 1.0f};
    errorLog.Open();

    PAL::Window* window = settings.window;
    if (settings.fullScreen) {
        adapter->SetWantedMode(
            {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        if (adapter->TestWantedMode())
            adapter->SetFullScreen(true, window);
        else
            settings.fullScreen = false;
    }

    PixelFormat request;
    request.colorBits = settings.colorBits;
    request.depthBits = settings.depthBits;
    request.stencilBits = settings.stencilBits;
    request.samples = settings.multisampleSamples;
    request.sampleBuffers = settings.multisampleSamples != 0;
    request.swapMethod = SwapMethodExchange;
    const std::int32_t pixelFormat = adapter->ChoosePixelFormat(request);
    if (window != nullptr)
        window->SetPixelFormat(pixelFormat);

    context = new (__FILE__, __LINE__) RenderingContext(window);
    context->MakeCurrent(window);

    FillExtensionLists();
    if (diagnosticsEnabled)
        WriteInformationFile();

    multitextureSupported = HasGLExtension("GL_ARB_multitexture") &&
                            EntryPoints().glActiveTextureARB != nullptr &&
                            EntryPoints().glClientActiveTextureARB != nullptr;
    if (multitextureSupported) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnitCount = std::clamp<GLint>(units, 1, 32);
    }
    // Swap control is there when the window system takes an interval; 0
    // (no sync) is the one every swap control accepts.
    const auto swapInterval = EntryPoints().swapInterval;
    swapControlSupported = swapInterval != nullptr && swapInterval(0) == 0;
    ApplyVSync();

    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);

    SetWorldMatrix(Math::Matrix4());
    SetViewMatrix(Math::Matrix4());
    SetProjectionMatrix(Math::Matrix4());
    SetTextureMatrix(0, Math::Matrix4());
    SetViewport({0, 0, settings.width, settings.height, 0.0f, 1.0f});

    textureRegistry = std::make_unique<TextureRegistry>();
}

OGLRenderer::~OGLRenderer() {
    StopBeingCurrent();
    PAL::Window* window = context ? context->GetWindow() : settings.window;
    // Textures still referenced after this leave OpenGL alone.
    textureRegistry.reset();
    context.Reset();
    if (settings.fullScreen)
        adapter->SetFullScreen(false, window);
    errorLog.Close();
}

// --- Extensions and diagnostics

void OGLRenderer::FillExtensionLists() {
    FillExtensionList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), glExtensions);
    FillExtensionList(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)), gluExtensions);
    FillExtensionList(GetWindowSystemExtensionString(), windowSystemExtensions);
}

bool OGLRenderer::HasGLExtension(std::string_view name) const {
    return HasExtensionName(glExtensions, name);
}

void OGLRenderer::DisableGLExtension(std::string_view name) {
    std::erase(glExtensions, name);
}

void OGLRenderer::WriteInformationFile() const {
    std::FILE* file = OpenDiagnosticsFile("OpenGL Information.txt");
    if (file == nullptr)
        return;
    auto section = [file](const char* title, const char* rule) {
        std::fputs(title, file);
        std::fputs(rule, file);
    };
    auto names = [file](const Core::Vector<Core::String>& list) {
        for (const Core::String& name : list)
            std::fprintf(file, "%s\n", name.c_str());
        std::fputs("\n", file);
    };
    section("Vendor\n", "------\n");
    std::fprintf(file, "%s\n\n", GLString(GL_VENDOR));
    section("Renderer\n", "--------\n");
    std::fprintf(file, "%s\n\n", GLString(GL_RENDERER));
    section("OpenGL Version\n", "--------------\n");
    std::fprintf(file, "%s\n\n", GLString(GL_VERSION));
    section("GL Extensions\n", "-------------\n");
    names(glExtensions);
    section("GLU Version\n", "-----------\n");
    const auto* gluVersion = reinterpret_cast<const char*>(gluGetString(GLU_VERSION));
    std::fprintf(file, "%s\n\n", gluVersion != nullptr ? gluVersion : "");
    section("GLU Extensions\n", "--------------\n");
    names(gluExtensions);
    // The window system's names (EGL's or GLX's), under the heading the
    // file has always had.
    section("WGL Extensions\n", "--------------\n");
    names(windowSystemExtensions);
    std::fclose(file);
}

// --- Render states

void OGLRenderer::SetMaterial(const Material& state) {
    states.material = state;
    GLfloat color[4];
    ToFloats(state.ambient, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, color);
    ToFloats(state.diffuse, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
    ToFloats(state.specular, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, color);
    ToFloats(state.emission, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, color);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

void OGLRenderer::SetNormalizeNormals(const NormalizeNormalsState& state) {
    states.normalizeNormals = state;
    Enable(GL_NORMALIZE, state.isEnabled);
}

void OGLRenderer::SetLighting(const LightingState& state) {
    states.lighting = state;
    Enable(GL_LIGHTING, state.isEnabled);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.isLocalViewer ? 1.0f : 0.0f);
    GLfloat ambient[4];
    ToFloats(state.ambient, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void OGLRenderer::SetLine(const LineState& state) {
    states.line = state;
    glLineWidth(state.lineWidth);
}

void OGLRenderer::SetPoint(const PointState& state) {
    states.point = state;
    glPointSize(state.pointSize);
}

void OGLRenderer::SetDithering(const DitheringState& state) {
    states.dithering = state;
    Enable(GL_DITHER, state.isEnabled);
}

void OGLRenderer::SetTriangleOffset(const TriangleOffsetState& state) {
    states.triangleOffset = state;
    Enable(GL_POLYGON_OFFSET_FILL, state.isEnabled);
    glPolygonOffset(state.offsetFactor, state.offsetUnits);
}

void OGLRenderer::SetStencilBuffer(const StencilBufferState& state) {
    states.stencilBuffer = state;
    Enable(GL_STENCIL_TEST, state.isEnabled);
    glStencilMask(state.writeMask);
    glStencilFunc(ToGLCompareFunction(state.compareFunction), state.reference, state.compareMask);
    glStencilOp(ToGLStencilOperation(state.failOperation),
                ToGLStencilOperation(state.depthFailOperation),
                ToGLStencilOperation(state.passOperation));
}

void OGLRenderer::SetDepthBuffer(const DepthBufferState& state) {
    states.depthBuffer = state;
    Enable(GL_DEPTH_TEST, state.isEnabled);
    glDepthMask(state.isWriteEnabled ? GL_TRUE : GL_FALSE);
    glDepthFunc(ToGLCompareFunction(state.compareFunction));
}

void OGLRenderer::SetShading(const ShadingState& state) {
    states.shading = state;
    glShadeModel(ToGLShadeMode(state.shadingMode));
}

void OGLRenderer::SetFilling(const FillingState& state) {
    states.filling = state;
    glPolygonMode(GL_FRONT_AND_BACK, ToGLFillMode(state.fillMode));
}

void OGLRenderer::SetFog(const FogState& state) {
    states.fog = state;
    Enable(GL_FOG, state.isEnabled);
    glFogi(GL_FOG_MODE, ToGLFogMode(state.fogMode));
    GLfloat color[4];
    ToFloats(state.fogColor, color);
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_DENSITY, state.fogDensity);
    glFogf(GL_FOG_START, state.fogStart);
    glFogf(GL_FOG_END, state.fogEnd);
}

void OGLRenderer::SetCulling(const CullingState& state) {
    states.culling = state;
    Enable(GL_CULL_FACE, state.isEnabled);
    glCullFace(ToGLCullFace(state.cullMode));
}

void OGLRenderer::SetAlphaTesting(const AlphaTestingState& state) {
    states.alphaTesting = state;
    Enable(GL_ALPHA_TEST, state.isEnabled);
    glAlphaFunc(ToGLCompareFunction(state.compareFunction), state.reference);
}

void OGLRenderer::SetAlphaBlending(const AlphaBlendingState& state) {
    states.alphaBlending = state;
    Enable(GL_BLEND, state.isEnabled);
    glBlendFunc(ToGLBlendFactor(state.sourceFactor), ToGLBlendFactor(state.destinationFactor));
}

void OGLRenderer::SetScissor(const ScissorState& state) {
    states.scissor = state;
    Enable(GL_SCISSOR_TEST, state.isEnabled);
    glScissor(state.x, state.y, state.width, state.height);
}

void OGLRenderer::SetColorMask(const ColorMaskState& state) {
    states.colorMask = state;
    glColorMask(state.writeRed ? GL_TRUE : GL_FALSE, state.writeGreen ? GL_TRUE : GL_FALSE,
                state.writeBlue ? GL_TRUE : GL_FALSE, state.writeAlpha ? GL_TRUE : GL_FALSE);
}

#define ORVANE_OGL_GETTER(Name, Type, member)                                                      \
    void OGLRenderer::Get##Name(Type& state) const {                                               \
        state = states.member;                                                                     \
    }

ORVANE_OGL_GETTER(Material, Material, material)
ORVANE_OGL_GETTER(NormalizeNormals, NormalizeNormalsState, normalizeNormals)
ORVANE_OGL_GETTER(Lighting, LightingState, lighting)
ORVANE_OGL_GETTER(TextureUnit7, TextureUnit7State, textureUnit7)
ORVANE_OGL_GETTER(TextureUnit6, TextureUnit6State, textureUnit6)
ORVANE_OGL_GETTER(TextureUnit5, TextureUnit5State, textureUnit5)
ORVANE_OGL_GETTER(TextureUnit4, TextureUnit4State, textureUnit4)
ORVANE_OGL_GETTER(TextureUnit3, TextureUnit3State, textureUnit3)
ORVANE_OGL_GETTER(TextureUnit2, TextureUnit2State, textureUnit2)
ORVANE_OGL_GETTER(TextureUnit1, TextureUnit1State, textureUnit1)
ORVANE_OGL_GETTER(TextureUnit0, TextureUnit0State, textureUnit0)
ORVANE_OGL_GETTER(Line, LineState, line)
ORVANE_OGL_GETTER(Point, PointState, point)
ORVANE_OGL_GETTER(Dithering, DitheringState, dithering)
ORVANE_OGL_GETTER(TriangleOffset, TriangleOffsetState, triangleOffset)
ORVANE_OGL_GETTER(StencilBuffer, StencilBufferState, stencilBuffer)
ORVANE_OGL_GETTER(DepthBuffer, DepthBufferState, depthBuffer)
ORVANE_OGL_GETTER(Shading, ShadingState, shading)
ORVANE_OGL_GETTER(Filling, FillingState, filling)
ORVANE_OGL_GETTER(Fog, FogState, fog)
ORVANE_OGL_GETTER(Culling, CullingState, culling)
ORVANE_OGL_GETTER(AlphaTesting, AlphaTestingState, alphaTesting)
ORVANE_OGL_GETTER(AlphaBlending, AlphaBlendingState, alphaBlending)
ORVANE_OGL_GETTER(Scissor, ScissorState, scissor)
ORVANE_OGL_GETTER(ColorMask, ColorMaskState, colorMask)

#undef ORVANE_OGL_GETTER

// --- Texture units

void OGLRenderer::SelectTextureUnit(std::int32_t unit) {
    if (!multitextureSupported) {
        currentTextureUnit = 0;
        return;
    }
    // A unit the hardware lacks falls back to unit 0 on OpenGL too, so the
    // kept unit and OpenGL's active one never part.
    currentTextureUnit = unit >= 0 && unit < textureUnitCount ? unit : 0;
    EntryPoints().glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(currentTextureUnit));
}

void OGLRenderer::ApplyTextureUnit(const TexturingState& state) {
    const Core::Ref<ITexture>& texture = textures[currentTextureUnit];
    // Without a texture the state stays recorded only.
    if (!texture)
        return;
    const GLenum target = state.isOneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    const bool mipmapped = texture->HasMipmaps();
    Enable(target, state.isEnabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, ToGLMagnificationFilter(state.filter));
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, ToGLMinificationFilter(state.filter, mipmapped));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ToGLTextureEnvironment(state.environment));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, ToGLTextureWrap(state.wrapS));
    if (!state.isOneDimensional)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, ToGLTextureWrap(state.wrapT));

    if (state.isTexGenEnabled && !state.isOneDimensional) {
        static const GLfloat planes[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
        static const GLenum generators[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                             GL_TEXTURE_GEN_Q};
        for (int i = 0; i < 4; ++i) {
            glEnable(generators[i]);
            glTexGenfv(coordinates[i], GL_EYE_PLANE, planes[i]);
            glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        }
    } else if (state.isTexGenEnabled) {
        const GLfloat plane[4] = {texGenPlane.x, texGenPlane.y, texGenPlane.z, texGenPlane.w};
        glEnable(GL_TEXTURE_GEN_S);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    } else if (!state.isOneDimensional) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
    }
}

#define ORVANE_OGL_TEXTURE_UNIT(N)                                                                 \
    void OGLRenderer::SetTextureUnit##N(const TextureUnit##N##State& state) {                      \
        states.textureUnit##N = state;                                                             \
        SelectTextureUnit(N);                                                                      \
        ApplyTextureUnit(state);                                                                   \
    }

ORVANE_OGL_TEXTURE_UNIT(0)
ORVANE_OGL_TEXTURE_UNIT(1)
ORVANE_OGL_TEXTURE_UNIT(2)
ORVANE_OGL_TEXTURE_UNIT(3)
ORVANE_OGL_TEXTURE_UNIT(4)
ORVANE_OGL_TEXTURE_UNIT(5)
ORVANE_OGL_TEXTURE_UNIT(6)
ORVANE_OGL_TEXTURE_UNIT(7)

#undef ORVANE_OGL_TEXTURE_UNIT

void OGLRenderer::SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) {
    if (unit < 0 || unit >= 32)
        return;
    SelectTextureUnit(unit);
    textures[unit] = texture;
    if (texture) {
        glBindTexture(texture->GetType() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D,
                      texture->GetHandle());
    } else {
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

Core::Ref<ITexture> OGLRenderer::GetTexture(std::int32_t unit) const {
    return unit >= 0 && unit < 32 ? textures[unit] : Core::Ref<ITexture>();
}

// --- Lights

void OGLRenderer::SetLight(std::int32_t index, const Core::Ref<Light>& light) {
    if (index < 0 || index >= 8)
        return;
    lights[index] = light;
    if (!light) {
        ApplyLight(index, LightParameters::Default());
        return;
    }
    LightParameters parameters;
    parameters.ambient = light->ambient;
    parameters.diffuse = light->diffuse;
    parameters.specular = light->specular;
    parameters.enabled = light->isEnabled;
    if (const auto* directional = dynamic_cast<const DirectionalLight*>(light.Get())) {
        parameters.kind = LightParameters::Directional;
        parameters.direction = directional->direction;
    } else if (const auto* point = dynamic_cast<const PointLight*>(light.Get())) {
        parameters.kind = LightParameters::Point;
        parameters.position = point->position;
        parameters.constantAttenuation = point->constantAttenuation;
        parameters.linearAttenuation = point->linearAttenuation;
        parameters.quadraticAttenuation = point->quadraticAttenuation;
    } else if (const auto* spot = dynamic_cast<const SpotLight*>(light.Get())) {
        parameters.kind = LightParameters::Spot;
        parameters.position = spot->position;
        parameters.direction = spot->direction;
        parameters.exponent = spot->exponent;
        parameters.cutoff = spot->cutoff;
        parameters.constantAttenuation = spot->constantAttenuation;
        parameters.linearAttenuation = spot->linearAttenuation;
        parameters.quadraticAttenuation = spot->quadraticAttenuation;
    } else {
        return; // a kind the renderer does not know
    }
    ApplyLight(index, parameters);
}

void OGLRenderer::ApplyLight(std::int32_t index, const LightParameters& parameters) {
    if (index < 0 || index >= 8)
        return;
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
    Enable(light, parameters.enabled);
    GLfloat values[4];
    ToFloats(parameters.ambient, values);
    glLightfv(light, GL_AMBIENT, values);
    ToFloats(parameters.diffuse, values);
    glLightfv(light, GL_DIFFUSE, values);
    ToFloats(parameters.specular, values);
    glLightfv(light, GL_SPECULAR, values);
    if (parameters.kind == LightParameters::Directional) {
        // OpenGL points at the light; the engine gives the way it travels.
        const GLfloat position[4] = {-parameters.direction.x, -parameters.direction.y,
                                     -parameters.direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position);
    } else {
        const GLfloat position[4] = {parameters.position.x, parameters.position.y,
                                     parameters.position.z, 1.0f};
        glLightfv(light, GL_POSITION, position);
        if (parameters.kind == LightParameters::Spot) {
            const GLfloat direction[3] = {parameters.direction.x, parameters.direction.y,
                                          parameters.direction.z};
            glLightf(light, GL_SPOT_CUTOFF, parameters.cutoff);
            glLightfv(light, GL_SPOT_DIRECTION, direction);
            glLightf(light, GL_SPOT_EXPONENT, parameters.exponent);
        } else {
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    glLightf(light, GL_CONSTANT_ATTENUATION, parameters.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, parameters.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, parameters.quadraticAttenuation);
}

Core::Ref<Light> OGLRenderer::GetLight(std::int32_t index) const {
    return index >= 0 && index < 8 ? lights[index] : Core::Ref<Light>();
}

void OGLRenderer::SetTexGenPlane(const Math::Vector4D& plane) {
    texGenPlane = plane;
}

void OGLRenderer::SetCurrentColor(const Math::Color& color) {
    currentColor = color;
    glColor4f(color.r, color.g, color.b, color.a);
}

Math::Color OGLRenderer::GetCurrentColor() const {
    return currentColor;
}

// --- Client arrays

void OGLRenderer::SetVertexArray(const float* positions) {
    vertexArray = positions;
    EnableClientArray(GL_VERTEX_ARRAY, positions != nullptr);
    if (positions != nullptr)
        glVertexPointer(3, GL_FLOAT, 0, positions);
}

void OGLRenderer::SetNormalArray(const float* normals) {
    EnableClientArray(GL_NORMAL_ARRAY, normals != nullptr);
    if (normals != nullptr)
        glNormalPointer(GL_FLOAT, 0, normals);
}

void OGLRenderer::SetColorArray(const float* colors) {
    EnableClientArray(GL_COLOR_ARRAY, colors != nullptr);
    if (colors != nullptr)
        glColorPointer(4, GL_FLOAT, 0, colors);
}

void OGLRenderer::SetSecondaryColorArray(const float* colors) {
    // Without "GL_EXT_secondary_color" OpenGL has no such array.
    const auto pointer = EntryPoints().glSecondaryColorPointerEXT;
    if (pointer == nullptr)
        return;
    EnableClientArray(GL_SECONDARY_COLOR_ARRAY_EXT, colors != nullptr);
    if (colors != nullptr)
        pointer(3, GL_FLOAT, 0, colors);
}

void OGLRenderer::SetTexCoordArray(std::int32_t unit, const float* coordinates) {
    if (unit < 0 || unit >= 32)
        return;
    if (multitextureSupported) {
        // As with textures, a unit the hardware lacks lands on unit 0.
        const std::int32_t target = unit < textureUnitCount ? unit : 0;
        EntryPoints().glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(target));
    }
    EnableClientArray(GL_TEXTURE_COORD_ARRAY, coordinates != nullptr);
    if (coordinates != nullptr)
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
}

void OGLRenderer::SetIndexArray32(const std::uint32_t* indices) {
    indexArray = indices;
    indices16 = false;
}

void OGLRenderer::SetIndexArray16(const std::uint16_t* indices) {
    indexArray = indices;
    indices16 = true;
}

void OGLRenderer::SetPrimitiveKind(PrimitiveKind kind) {
    primitiveKind = kind;
}

PrimitiveKind OGLRenderer::GetPrimitiveKind() const {
    return primitiveKind;
}

// --- Draws

void OGLRenderer::DrawKept(std::int32_t first, std::int32_t count) {
    GLenum mode = GL_TRIANGLES;
    if (!ToGLPrimitiveMode(primitiveKind, mode))
        return;
    if (indexArray != nullptr) {
        const std::size_t size = indices16 ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
        const auto* firstIndex =
            static_cast<const std::uint8_t*>(indexArray) + static_cast<std::size_t>(first) * size;
        glDrawElements(mode, count, indices16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, firstIndex);
    } else {
        glDrawArrays(mode, first, count);
    }
}

void OGLRenderer::Draw(std::int32_t count) {
    if (vertexArray != nullptr && count > 0)
        DrawKept(0, count);
}

void OGLRenderer::DrawRange(std::int32_t first, std::int32_t last) {
    const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
    if (vertexArray != nullptr && count > 0 && count <= INT32_MAX && first >= 0)
        DrawKept(first, static_cast<std::int32_t>(count));
}

void OGLRenderer::DrawPrimitives(PrimitiveKind kind, std::int32_t first,
                                 std::int32_t primitiveCount) {
    const std::int64_t count = VerticesForPrimitives(kind, primitiveCount);
    GLenum mode = GL_TRIANGLES;
    if (count <= 0 || count > INT32_MAX || first < 0 || !ToGLPrimitiveMode(kind, mode))
        return;
    glDrawArrays(mode, first, static_cast<GLsizei>(count));
}

void OGLRenderer::DrawIndexedPrimitives(PrimitiveKind kind, std::int32_t firstIndex,
                                        std::int32_t primitiveCount) {
    const std::int64_t count = VerticesForPrimitives(kind, primitiveCount);
    GLenum mode = GL_TRIANGLES;
    // Without an index buffer there is nothing to read the indices from.
    if (!indexBuffer || indexBuffer->GetData() == nullptr || count <= 0 || count > INT32_MAX ||
        firstIndex < 0 || !ToGLPrimitiveMode(kind, mode))
        return;
    const bool indices32 = indexBuffer->UsesIndices32();
    const std::size_t size = indices32 ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    const auto* first = static_cast<const std::uint8_t*>(indexBuffer->GetData()) +
                        static_cast<std::size_t>(firstIndex) * size;
    glDrawElements(mode, static_cast<GLsizei>(count),
                   indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, first);
}

void OGLRenderer::SetVertexBuffer(std::int32_t index, const Core::Ref<IBuffer>& buffer) {
    if (index < 0 || index >= 16)
        return;
    if (vertexBuffers[index])
        vertexBuffers[index]->Unbind();
    vertexBuffers[index] = buffer;
    if (buffer)
        buffer->Bind();
}

void OGLRenderer::SetIndexBuffer(const Core::Ref<IBuffer>& buffer) {
    if (indexBuffer)
        indexBuffer->Unbind();
    indexBuffer = buffer;
    if (buffer)
        buffer->Bind();
}

void OGLRenderer::DrawSurface(const DrawSurfaceParameters& parameters) {
    rasterCommands.push_back(new (__FILE__, __LINE__) DrawSurfaceCommand(parameters));
}

void OGLRenderer::DrawRectangle(float x1, float y1, float x2, float y2) {
    glRectf(x1, y1, x2, y2);
}

// --- Line stipple

void OGLRenderer::SetLineStipple(bool enabled) {
    lineStipple = enabled;
    Enable(GL_LINE_STIPPLE, enabled);
}

bool OGLRenderer::IsLineStipple() const {
    return lineStipple;
}

void OGLRenderer::SetLineStipplePattern(std::uint16_t pattern) {
    lineStipplePattern = pattern;
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

std::uint16_t OGLRenderer::GetLineStipplePattern() const {
    return lineStipplePattern;
}

void OGLRenderer::SetLineStippleFactor(std::int32_t factor) {
    lineStippleFactor = factor;
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

std::int32_t OGLRenderer::GetLineStippleFactor() const {
    return lineStippleFactor;
}

// --- Frame

void OGLRenderer::RunRasterPass() {
    if (rasterCommands.empty())
        return;
    // A view without area has no pixels to copy to (and no projection).
    if (viewport.width <= 0 || viewport.height <= 0) {
        rasterCommands.clear();
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, viewport.width, 0.0, viewport.height);

    DepthBufferState saved;
    GetDepthBuffer(saved);
    DepthBufferState off;
    off.compareFunction = CompareLess;
    off.isEnabled = false;
    off.isWriteEnabled = false;
    SetDepthBuffer(off);

    // Commands queued while these run wait for the next frame.
    Core::Vector<Core::Ref<RasterCommand>> commands;
    commands.swap(rasterCommands);
    for (const Core::Ref<RasterCommand>& command : commands)
        command->Execute(*this);

    SetDepthBuffer(saved);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void OGLRenderer::Present() {
    RunRasterPass();
    PAL::Window* window = context ? context->GetWindow() : nullptr;
    if (window != nullptr && window->GetHandle() != nullptr)
        SDL_GL_SwapWindow(window->GetHandle());
}

void OGLRenderer::SetViewport(const ViewportRect& rect) {
    viewport = rect;
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glDepthRange(rect.nearDepth, rect.farDepth);
}

ViewportRect OGLRenderer::GetViewport() const {
    GLint box[4] = {0, 0, 0, 0};
    GLfloat range[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, box);
    glGetFloatv(GL_DEPTH_RANGE, range);
    return {box[0], box[1], box[2], box[3], range[0], range[1]};
}

// --- Matrices

void OGLRenderer::LoadModelview() {
    modelview = view * world;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview.m);
}

void OGLRenderer::SetWorldMatrix(const Math::Matrix4& matrix) {
    world = matrix;
    LoadModelview();
}

Math::Matrix4 OGLRenderer::GetWorldMatrix() const {
    return world;
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4& matrix) {
    view = matrix;
    LoadModelview();
}

Math::Matrix4 OGLRenderer::GetViewMatrix() const {
    return view;
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4& matrix) {
    projection = matrix;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
}

Math::Matrix4 OGLRenderer::GetProjectionMatrix() const {
    return projection;
}

void OGLRenderer::SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) {
    // Eight matrices are kept: a unit beyond them would write past the end.
    if (unit < 0 || unit >= 8)
        return;
    SelectTextureUnit(unit);
    textureMatrices[unit] = matrix;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.m);
}

Math::Matrix4 OGLRenderer::GetTextureMatrix(std::int32_t unit) const {
    return unit >= 0 && unit < 8 ? textureMatrices[unit] : Math::Matrix4();
}

bool OGLRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in) const {
    return RunProjection(&gluProject, modelview, projection, viewport, in, out);
}

bool OGLRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in) const {
    // GLU divides by the viewport's size.
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    return RunProjection(&gluUnProject, modelview, projection, viewport, in, out);
}

// --- Clears and read-back

void OGLRenderer::ClearColorBuffer(const Math::Color& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepthBuffer(float depth) {
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencilBuffer(std::int32_t value) {
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ReadPixels(std::uint8_t* out) const {
    if (out == nullptr || settings.width <= 0 || settings.height <= 0)
        return;
    // Rows padded to 4 bytes: the pack alignment is never changed.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, out);
}

// --- Settings and display

void OGLRenderer::SetSettings(const RendererSettings& newSettings) {
    settings = newSettings;
}

RendererSettings OGLRenderer::GetSettings() const {
    return settings;
}

FixedTriple OGLRenderer::GetFixedTriple() const {
    return {};
}

void OGLRenderer::ApplyVSync() {
    if (!swapControlSupported)
        return;
    // A refused interval is no reason to stop: the frame lock still paces.
    const auto swapInterval = EntryPoints().swapInterval;
    if (swapInterval != nullptr)
        swapInterval(settings.vsync ? 1 : 0);
}

void OGLRenderer::SetVSync(bool on) {
    settings.vsync = on;
    ApplyVSync();
}

bool OGLRenderer::GetVSync() const {
    return settings.vsync;
}

void OGLRenderer::ToggleFullScreen() {
    PAL::Window* window = context ? context->GetWindow() : settings.window;
    if (!settings.fullScreen) {
        adapter->SetWantedMode(
            {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        if (window == nullptr || !adapter->TestWantedMode()) {
            ApplyVSync();
            return;
        }
        glFinish();
        int x = 0, y = 0;
        window->GetPosition(x, y);
        savedWindowX = x;
        savedWindowY = y;
        window->SetVisible(false);
        adapter->SetFullScreen(true, window);
        window->SetBorder(false);
        window->SetPosition(0, 0);
        window->SetClientSize(settings.width, settings.height);
        window->SetVisible(true);
        window->SetTopMost(true);
        settings.fullScreen = true;
    } else {
        glFinish();
        adapter->SetFullScreen(false, window);
        if (window != nullptr) {
            window->SetBorder(true);
            window->SetClientSize(settings.width, settings.height);
            window->SetPosition(savedWindowX, savedWindowY);
            window->SetVisible(true);
            window->SetTopMost(false);
        }
        settings.fullScreen = false;
    }
    ApplyVSync();
}

} // namespace Renderer
