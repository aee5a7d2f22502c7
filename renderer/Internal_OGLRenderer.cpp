#include "renderer/Internal_OGLRenderer.h"

#include "pal/PAL_Window.h"
#include "renderer/Internal_GLCodeTables.h"
#include "renderer/Internal_GLExtensions.h"
#include "renderer/Internal_TextureOGL.h"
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

OGLRenderer::OGLRenderer(const RendererSettings& initial) : RendererBase(initial) {
    errorLog.Open();

    PAL::Window* window = settings.window;
    int windowX = 0, windowY = 0;
    if (window != nullptr)
        window->GetPosition(windowX, windowY);
    if (settings.fullScreen) {
        adapter->SetWantedMode(
            {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        if (adapter->TestWantedMode())
            adapter->SetFullScreen(true, window);
        // Full screen is on only when the display took it.
        settings.fullScreen = adapter->IsFullScreenActive();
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
    pictureScalable = PictureTarget::IsSupported();
    if (settings.fullScreen && adapter->IsFullScreenOnDesktop() && !pictureScalable) {
        // The display kept its own size, which this driver cannot scale the
        // picture up to: the window stays as it stood, as where no full
        // screen can be had at all.
        adapter->SetFullScreen(false, window);
        if (window != nullptr)
            WindowPlacement::Restore(*window, settings.width, settings.height, windowX, windowY);
        settings.fullScreen = false;
    }

    multitextureSupported = HasGLExtension("GL_ARB_multitexture") &&
                            EntryPoints().glActiveTextureARB != nullptr &&
                            EntryPoints().glClientActiveTextureARB != nullptr;
    if (multitextureSupported) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        KeepTextureUnitCount(units);
    }
    // Swap control is there when the window system takes an interval; 0
    // (no sync) is the one every swap control accepts.
    const auto swapInterval = EntryPoints().swapInterval;
    swapControlSupported = swapInterval != nullptr && swapInterval(0) == 0;
    SendVSync();

    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);

    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    depthBits = bits;

    // OpenGL takes every kept value once, the default render states, the
    // identity matrices and the whole viewport among them: from here on a
    // value equal to the kept one is never sent again.
    ResendKeptState();
    ChooseFrameTarget(PlacePicture());

    // Textures are OpenGL textures made in this context; a file whose bytes
    // equal a living texture's shares its picture.
    textureRegistry = std::make_unique<TextureRegistry>(&TextureOGL::Create, true);
}

OGLRenderer::~OGLRenderer() {
    // A frame never presented is never seen.
    heldDraw = HeldDraw{};
    StopBeingCurrent();
    PAL::Window* window = context ? context->GetWindow() : settings.window;
    // Textures still referenced after this leave OpenGL alone.
    textureRegistry.reset();
    pictureTarget.Release();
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

void OGLRenderer::SendState(StateKind kind) {
    // A held draw sets unit 0's texturing, its culling and its fragment
    // tests itself (see DrawHeld); any other change of state draws it
    // first, as it was.
    if (kind != StateKind::TextureUnit0 && kind != StateKind::DepthBuffer &&
        kind != StateKind::AlphaTesting && kind != StateKind::AlphaBlending &&
        kind != StateKind::Culling)
        DrawHeld();
    const RenderStates& states = GetStates();
    switch (kind) {
    case StateKind::Material: {
        const Material& state = states.material;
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
        break;
    }
    case StateKind::NormalizeNormals:
        Enable(GL_NORMALIZE, states.normalizeNormals.isEnabled);
        break;
    case StateKind::Lighting: {
        const LightingState& state = states.lighting;
        Enable(GL_LIGHTING, state.isEnabled);
        glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.isLocalViewer ? 1.0f : 0.0f);
        GLfloat ambient[4];
        ToFloats(state.ambient, ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        break;
    }
    case StateKind::TextureUnit7:
    case StateKind::TextureUnit6:
    case StateKind::TextureUnit5:
    case StateKind::TextureUnit4:
    case StateKind::TextureUnit3:
    case StateKind::TextureUnit2:
    case StateKind::TextureUnit1:
    case StateKind::TextureUnit0:
        ApplyTextureUnit(states.TextureUnit(UnitOf(kind)));
        break;
    case StateKind::Line:
        glLineWidth(states.line.lineWidth);
        break;
    case StateKind::Point:
        glPointSize(states.point.pointSize);
        break;
    case StateKind::Dithering:
        Enable(GL_DITHER, states.dithering.isEnabled);
        break;
    case StateKind::TriangleOffset:
        Enable(GL_POLYGON_OFFSET_FILL, states.triangleOffset.isEnabled);
        glPolygonOffset(states.triangleOffset.offsetFactor, states.triangleOffset.offsetUnits);
        break;
    case StateKind::StencilBuffer: {
        const StencilBufferState& state = states.stencilBuffer;
        Enable(GL_STENCIL_TEST, state.isEnabled);
        glStencilMask(state.writeMask);
        glStencilFunc(ToGLCompareFunction(state.compareFunction), state.reference,
                      state.compareMask);
        glStencilOp(ToGLStencilOperation(state.failOperation),
                    ToGLStencilOperation(state.depthFailOperation),
                    ToGLStencilOperation(state.passOperation));
        break;
    }
    case StateKind::DepthBuffer: {
        const DepthBufferState& state = states.depthBuffer;
        Enable(GL_DEPTH_TEST, state.isEnabled);
        glSwitches.depthTest = state.isEnabled;
        glDepthMask(state.isWriteEnabled ? GL_TRUE : GL_FALSE);
        glDepthFunc(ToGLCompareFunction(state.compareFunction));
        break;
    }
    case StateKind::Shading:
        glShadeModel(ToGLShadeMode(states.shading.shadingMode));
        break;
    case StateKind::Filling:
        glPolygonMode(GL_FRONT_AND_BACK, ToGLFillMode(states.filling.fillMode));
        break;
    case StateKind::Fog: {
        const FogState& state = states.fog;
        Enable(GL_FOG, state.isEnabled);
        glFogi(GL_FOG_MODE, ToGLFogMode(state.fogMode));
        GLfloat color[4];
        ToFloats(state.fogColor, color);
        glFogfv(GL_FOG_COLOR, color);
        glFogf(GL_FOG_DENSITY, state.fogDensity);
        glFogf(GL_FOG_START, state.fogStart);
        glFogf(GL_FOG_END, state.fogEnd);
        break;
    }
    case StateKind::Culling:
        Enable(GL_CULL_FACE, states.culling.isEnabled);
        glCullFace(ToGLCullFace(states.culling.cullMode));
        break;
    case StateKind::AlphaTesting:
        Enable(GL_ALPHA_TEST, states.alphaTesting.isEnabled);
        glSwitches.alphaTest = states.alphaTesting.isEnabled;
        glAlphaFunc(ToGLCompareFunction(states.alphaTesting.compareFunction),
                    states.alphaTesting.reference);
        break;
    case StateKind::AlphaBlending:
        Enable(GL_BLEND, states.alphaBlending.isEnabled);
        glSwitches.blending = states.alphaBlending.isEnabled;
        glBlendFunc(ToGLBlendFactor(states.alphaBlending.sourceFactor),
                    ToGLBlendFactor(states.alphaBlending.destinationFactor));
        break;
    case StateKind::Scissor: {
        const ScissorState& state = states.scissor;
        Enable(GL_SCISSOR_TEST, state.isEnabled);
        glScissor(state.x, state.y, state.width, state.height);
        break;
    }
    case StateKind::ColorMask: {
        const ColorMaskState& state = states.colorMask;
        glColorMask(state.writeRed ? GL_TRUE : GL_FALSE, state.writeGreen ? GL_TRUE : GL_FALSE,
                    state.writeBlue ? GL_TRUE : GL_FALSE, state.writeAlpha ? GL_TRUE : GL_FALSE);
        break;
    }
    }
}

// --- Texture units

void OGLRenderer::SendTextureUnit() {
    // Without multitexture every unit is unit 0, which is always selected.
    if (multitextureSupported)
        EntryPoints().glActiveTextureARB(GL_TEXTURE0_ARB +
                                         static_cast<GLenum>(GetCurrentTextureUnit()));
}

OGLRenderer::UnitFilters OGLRenderer::KeptUnitFilters(const TexturingState& state,
                                                      bool mipmapped) {
    return {ToGLMinificationFilter(state.filter, mipmapped),
            ToGLMagnificationFilter(state.filter)};
}

void OGLRenderer::ApplyTextureUnit(const TexturingState& state) {
    const Core::Ref<ITexture>& texture = TextureSlot(GetCurrentTextureUnit());
    // Without a texture the state stays recorded only.
    if (!texture)
        return;
    const GLenum target = state.isOneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    const UnitFilters filters = KeptUnitFilters(state, texture->HasMipmaps());
    Enable(target, state.isEnabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filters.magnification);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filters.minification);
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
        const Math::Vector4D texGenPlane = GetTexGenPlane();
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

void OGLRenderer::SendTexture(const ITexture* texture) {
    if (texture != nullptr) {
        glBindTexture(texture->GetType() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D,
                      texture->GetHandle());
    } else {
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// --- Lights and colour

void OGLRenderer::SendLight(std::int32_t index) {
    DrawHeld();
    const Core::Ref<Light>& light = KeptLight(index);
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

void OGLRenderer::SendCurrentColor() {
    const Math::Color& color = KeptCurrentColor();
    glColor4f(color.r, color.g, color.b, color.a);
}

// --- Client arrays

void OGLRenderer::SendClientArray(ClientArray array, std::int32_t unit) {
    switch (array) {
    case ClientArray::Vertex: {
        const float* positions = GetVertexArray();
        EnableClientArray(GL_VERTEX_ARRAY, positions != nullptr);
        if (positions != nullptr)
            glVertexPointer(3, GL_FLOAT, 0, positions);
        break;
    }
    case ClientArray::Normal: {
        const float* normals = GetNormalArray();
        EnableClientArray(GL_NORMAL_ARRAY, normals != nullptr);
        if (normals != nullptr)
            glNormalPointer(GL_FLOAT, 0, normals);
        break;
    }
    case ClientArray::Color: {
        const float* colors = GetColorArray();
        EnableClientArray(GL_COLOR_ARRAY, colors != nullptr);
        if (colors != nullptr)
            glColorPointer(4, GL_FLOAT, 0, colors);
        break;
    }
    case ClientArray::SecondaryColor: {
        // Without "GL_EXT_secondary_color" OpenGL has no such array.
        const auto pointer = EntryPoints().glSecondaryColorPointerEXT;
        if (pointer == nullptr)
            return;
        const float* colors = GetSecondaryColorArray();
        EnableClientArray(GL_SECONDARY_COLOR_ARRAY_EXT, colors != nullptr);
        if (colors != nullptr)
            pointer(3, GL_FLOAT, 0, colors);
        break;
    }
    case ClientArray::TexCoord: {
        // As with textures, a unit the hardware lacks lands on unit 0.
        const std::int32_t target = unit < GetTextureUnitCount() ? unit : 0;
        if (multitextureSupported && target != clientTextureUnit) {
            EntryPoints().glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(target));
            clientTextureUnit = target;
        }
        const float* coordinates = GetTexCoordArray(unit);
        EnableClientArray(GL_TEXTURE_COORD_ARRAY, coordinates != nullptr);
        if (coordinates != nullptr)
            glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
        break;
    }
    }
}

// --- Draws

void OGLRenderer::SendDraw(Operation /*operation*/, PrimitiveKind kind, std::int32_t first,
                           std::int32_t count, const void* indices, bool indices16) {
    GLenum mode = GL_TRIANGLES;
    if (!ToGLPrimitiveMode(kind, mode))
        return;
    ++shortcutCounts.draws;
    const DrawnVertices drawn{GetVertexArray(), GetColorArray(), first, count, indices, indices16};
    if (fragmentShortcuts && DrawChangesNothing(kind, drawn)) {
        ++shortcutCounts.drawsLeftOut;
        return;
    }
    const FragmentSwitches kept = KeptSwitches();
    const FragmentSwitches wanted = fragmentShortcuts ? SwitchesForDraw(kind, drawn) : kept;
    // A draw that overwrites its pixels may go before a held draw, which
    // then leaves alone the pixels it marked; anything else needs the held
    // draw's pixels first.
    const bool covering = heldDraw.held && OverwritesItsPixels(wanted);
    if (heldDraw.held && !covering)
        DrawHeld();
    shortcutCounts.depthTestsLeftOff += kept.depthTest && !wanted.depthTest ? 1 : 0;
    shortcutCounts.alphaTestsLeftOff += kept.alphaTest && !wanted.alphaTest ? 1 : 0;
    shortcutCounts.blendsLeftOff += kept.blending && !wanted.blending ? 1 : 0;
    ApplySwitches(wanted);
    const TexturingState& unit0 = GetStates().TextureUnit(0);
    // Only a linear filter (texel centres) or a mip chain (level 0 alone)
    // can take a filter shortcut: other draws skip the vertices' walk.
    const ITexture* bound = DeviceTexture(0);
    const bool filterShortcutPossible =
        bound != nullptr && (unit0.filter == FilterLinear || bound->HasMipmaps());
    const TextureOGL* sampled =
        fragmentShortcuts && filterShortcutPossible ? PlainlySampledTexture(kind, drawn) : nullptr;
    // One walk over the triangles answers both filter rules.
    TexelMapping mapping;
    const bool mapped = sampled != nullptr && MapTexels(*sampled, drawn, mapping);
    const bool onCentres = mapped && SamplesTexelCentres(mapping);
    const bool levelZero = mapped && !onCentres && SamplesLikeLevelZero(*sampled, mapping);
    const UnitFilters keptFilters =
        onCentres || levelZero ? KeptUnitFilters(unit0, sampled->HasMipmaps()) : UnitFilters{};
    if (onCentres) {
        ++shortcutCounts.texelCentreSamples;
        SetUnitZeroFilters(GL_NEAREST, GL_NEAREST);
    } else if (levelZero) {
        ++shortcutCounts.levelZeroSamples;
        SetUnitZeroFilters(keptFilters.magnification, 0);
    }
    MakeSampledMipChains(onCentres || levelZero);
    const std::int32_t minification = onCentres    ? GL_NEAREST
                                      : levelZero ? keptFilters.magnification
                                                  : 0;
    // A draw that took a filter shortcut is never held, so nothing is put
    // back here.
    if (nothingDrawnSinceDepthClear && HoldDraw(kind, drawn, sampled, wanted, minification)) {
        nothingDrawnSinceDepthClear = false;
        return;
    }
    nothingDrawnSinceDepthClear = false;
    // The covering draw writes a depth the held one is tested against: the
    // buffer holds one depth everywhere and nothing else writes it before
    // the held draw is drawn (which clears it back).
    if (covering) {
        glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT | GL_ENABLE_BIT);
        const GLclampd mark = pristineDepth > 0.5f ? 0.0 : 1.0;
        glDepthRange(mark, mark);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        heldDraw.covered = true;
    }
    if (indices != nullptr) {
        const std::size_t size = indices16 ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
        const auto* firstIndex =
            static_cast<const std::uint8_t*>(indices) + static_cast<std::size_t>(first) * size;
        glDrawElements(mode, count, indices16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, firstIndex);
    } else {
        glDrawArrays(mode, first, count);
    }
    if (covering)
        glPopAttrib();
    // Back to the filters the unit's state set; the level-0 rule changed
    // only the minification filter.
    if (onCentres || levelZero)
        SetUnitZeroFilters(keptFilters.minification, onCentres ? keptFilters.magnification : 0);
    NoteDrawn();
}

// A software rasteriser shades every pixel of a frame's background, most of
// which the opaque draws that follow (a tile map's ground, say) overwrite
// at once. The first draw after a whole depth clear, when it overwrites its
// pixels and samples unit 0's texture alone, mixing two mip levels a pixel,
// is therefore held: draws that overwrite their own pixels go first and
// mark them in the depth buffer (which holds one depth everywhere and
// which no draw of theirs tests), and
// the held draw is drawn before anything else that touches the picture,
// tested against the marks, so that its fragments under them are dropped
// before they are shaded. Every pixel ends as it would have: the held
// draw's own where nothing covered it, the covering draw's where one did,
// since the covering draws never read what was under them. The depth
// buffer is then cleared back to the depth it held.
bool OGLRenderer::HoldDraw(PrimitiveKind kind, const DrawnVertices& vertices,
                           const TextureOGL* sampled, const FragmentSwitches& wanted,
                           std::int32_t minification) {
    // A background is a quad or a few: the copy stays small.
    constexpr std::int32_t MostVerticesHeld = 96;
    if (!fragmentShortcuts || sampled == nullptr || kind != PrimitiveTriangles ||
        vertices.count <= 0 || vertices.count > MostVerticesHeld || vertices.positions == nullptr)
        return false;
    if (wanted.depthTest || wanted.alphaTest || wanted.blending)
        return false;
    // Holding pays where a pixel's sampling costs far more than the depth
    // test every pixel of the held draw then takes: two levels mixed
    // (measured), not a level 0 sampled alone or texels fetched one each.
    if (minification != 0 || !sampled->HasMipmaps() ||
        GetStates().TextureUnit(0).filter != FilterLinear)
        return false;
    // The marks need a depth buffer that holds a depth the marks' own
    // depth can never be taken for.
    if (depthBits <= 0 || !depthPristine || (pristineDepth != 0.0f && pristineDepth != 1.0f))
        return false;
    const RenderStates& states = GetStates();
    // Lighting and fog would read what the held draw does not keep
    // (normals, the fog's eye distances through other matrices).
    if (states.stencilBuffer.isEnabled || states.lighting.isEnabled || states.fog.isEnabled ||
        states.triangleOffset.isEnabled)
        return false;
    const float* texCoords = GetTexCoordArray(0);
    if (texCoords == nullptr || (vertices.colors == nullptr && !IsCurrentColorHeld()))
        return false;

    HeldDraw& held = heldDraw;
    held.count = vertices.count;
    const auto count = static_cast<std::size_t>(vertices.count);
    held.positions.resize(count * 3);
    held.texCoords.resize(count * 2);
    held.colorArray = vertices.colors != nullptr;
    held.colors.resize(held.colorArray ? count * 4 : 0);
    for (std::int32_t i = 0; i < vertices.count; ++i) {
        const std::size_t at = vertices.IndexOf(i);
        const auto to = static_cast<std::size_t>(i);
        std::copy_n(vertices.positions + at * 3, 3, held.positions.data() + to * 3);
        std::copy_n(texCoords + at * 2, 2, held.texCoords.data() + to * 2);
        if (held.colorArray)
            std::copy_n(vertices.colors + at * 4, 4, held.colors.data() + to * 4);
    }
    if (!held.colorArray)
        ToFloats(KeptCurrentColor(), held.color);
    const TexturingState& unit0 = states.TextureUnit(0);
    const UnitFilters filters = KeptUnitFilters(unit0, sampled->HasMipmaps());
    held.minification = filters.minification;
    held.magnification = filters.magnification;
    held.wrapS = ToGLTextureWrap(unit0.wrapS);
    held.wrapT = ToGLTextureWrap(unit0.wrapT);
    held.environment = ToGLTextureEnvironment(unit0.environment);
    held.modelview = GetModelviewMatrix();
    held.culling = states.culling.isEnabled;
    held.cullFace = static_cast<std::int32_t>(ToGLCullFace(states.culling.cullMode));
    held.texture = Core::Ref<ITexture>(const_cast<TextureOGL*>(sampled));
    held.covered = false;
    held.held = true;
    return true;
}

bool OGLRenderer::OverwritesItsPixels(const FragmentSwitches& wanted) const {
    // Fragments the alpha test drops write neither colour nor mark.
    if (!fragmentShortcuts || wanted.depthTest || wanted.blending)
        return false;
    const RenderStates& states = GetStates();
    const ColorMaskState& mask = states.colorMask;
    return !states.stencilBuffer.isEnabled && !states.triangleOffset.isEnabled &&
           settings.multisampleSamples == 0 && mask.writeRed && mask.writeGreen &&
           mask.writeBlue && mask.writeAlpha;
}

void OGLRenderer::DrawHeld() {
    if (!heldDraw.held)
        return;
    HeldDraw& held = heldDraw;
    held.held = false;
    // What may have changed since the draw was held (unit 0's texturing,
    // the arrays, the colour, the matrix, culling, the fragment tests) is
    // set as it was then, and everything set here is put back after; any
    // other change of state draws the held draw first.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_POLYGON_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Arrays a later draw turned on point at that draw's data, shorter than
    // the held one may be: OpenGL reads every enabled array, used or not.
    glDisableClientState(GL_NORMAL_ARRAY);
    if (EntryPoints().glSecondaryColorPointerEXT != nullptr)
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY_EXT);
    if (multitextureSupported) {
        for (std::int32_t unit = GetTextureUnitCount() - 1; unit > 0; --unit) {
            EntryPoints().glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        EntryPoints().glActiveTextureARB(GL_TEXTURE0_ARB);
        EntryPoints().glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    // The texture's name now: a Release or Reload since the draw was held
    // gave it another (or none), whose chain may be pending again.
    const auto* texture = static_cast<const TextureOGL*>(held.texture.Get());
    if (texture->HasMipmaps() && !texture->HasMipChain()) {
        texture->MakeMipChain();
        ++shortcutCounts.mipChainsMade;
    }
    glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
    GLint parameters[4] = {0, 0, 0, 0};
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                             GL_TEXTURE_WRAP_T};
    const GLint wanted[4] = {held.minification, held.magnification, held.wrapS, held.wrapT};
    for (int i = 0; i < 4; ++i) {
        glGetTexParameteriv(GL_TEXTURE_2D, names[i], &parameters[i]);
        glTexParameteri(GL_TEXTURE_2D, names[i], wanted[i]);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, held.environment);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    Enable(GL_CULL_FACE, held.culling);
    glCullFace(static_cast<GLenum>(held.cullFace));
    glColor4fv(held.color);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, held.positions.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, held.texCoords.data());
    EnableClientArray(GL_COLOR_ARRAY, held.colorArray);
    if (held.colorArray)
        glColorPointer(4, GL_FLOAT, 0, held.colors.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(held.modelview.m);
    if (held.covered) {
        // Only where no covering draw left its mark.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_EQUAL);
        glDepthMask(GL_FALSE);
        glDepthRange(pristineDepth, pristineDepth);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDrawArrays(GL_TRIANGLES, 0, held.count);
    glPopMatrix();
    for (int i = 0; i < 4; ++i)
        glTexParameteri(GL_TEXTURE_2D, names[i], parameters[i]);
    if (held.covered) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearDepth(pristineDepth);
        glClear(GL_DEPTH_BUFFER_BIT);
        ++shortcutCounts.coveredDrawsHeld;
    }
    glPopClientAttrib();
    glPopAttrib();
    held.texture.Reset();
    held.covered = false;
}

// Mipmapped textures hold level 0 alone until a draw may sample below it:
// any draw of one that takes no filter shortcut on its unit. Textures bound
// on units a draw does not sample get their chain too; few draws bind them.
void OGLRenderer::MakeSampledMipChains(bool unitZeroAtLevelZero) {
    const std::int32_t units = GetTextureUnitCount();
    for (std::int32_t unit = unitZeroAtLevelZero ? 1 : 0; unit < units; ++unit) {
        const ITexture* bound = DeviceTexture(unit);
        if (bound == nullptr || !bound->HasMipmaps())
            continue;
        const auto* texture = dynamic_cast<const TextureOGL*>(bound);
        if (texture != nullptr && !texture->HasMipChain()) {
            texture->MakeMipChain();
            ++shortcutCounts.mipChainsMade;
        }
    }
}

template <typename Work> void OGLRenderer::OnUnitZero(Work work) const {
    // Texture parameters go to the selected unit's texture. The selected
    // unit is the kept one: only SendTextureUnit selects units otherwise.
    const std::int32_t selected = multitextureSupported ? GetCurrentTextureUnit() : 0;
    if (selected != 0)
        EntryPoints().glActiveTextureARB(GL_TEXTURE0_ARB);
    work();
    if (selected != 0)
        EntryPoints().glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(selected));
}

void OGLRenderer::SetUnitZeroFilters(std::int32_t minification, std::int32_t magnification) {
    OnUnitZero([minification, magnification] {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
        if (magnification != 0)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
    });
}

// A triangle list from client arrays, sampling unit 0's two-dimensional
// texture alone through its own coordinates (identity texture matrix, no
// texgen) into single-sampled pixels: the draws whose texel steps the
// vertices tell.
const TextureOGL* OGLRenderer::PlainlySampledTexture(PrimitiveKind kind,
                                                     const DrawnVertices& vertices) const {
    // Polygons drawn as their edges or corners sample along lines, whose
    // texel steps the triangles' do not tell.
    const std::int32_t fillMode = GetStates().filling.fillMode;
    if (kind != PrimitiveTriangles || vertices.positions == nullptr ||
        settings.multisampleSamples != 0 || fillMode == FillPoints || fillMode == FillLines)
        return nullptr;
    if (AnyVertexBufferBound())
        return nullptr;
    const RenderStates& states = GetStates();
    const TexturingState& unit0 = states.TextureUnit(0);
    if (!unit0.isEnabled || unit0.isOneDimensional || unit0.isTexGenEnabled ||
        !IsUnitStateOnDevice(StateKind::TextureUnit0, 0) ||
        !(KeptTextureMatrix(0) == Math::Matrix4::Identity()))
        return nullptr;
    // The filters the shortcuts change belong to the texture object: another
    // unit sampling the same texture at its own scale would see them too.
    if (multitextureSupported && !OnlyUnitZeroMayBeOn())
        return nullptr;
    return dynamic_cast<const TextureOGL*>(DeviceTexture(0));
}

// The walk over the draw's triangles through the level 0 OpenGL holds,
// whatever the picture's size was.
bool OGLRenderer::MapTexels(const TextureOGL& texture, const DrawnVertices& vertices,
                            TexelMapping& mapping) const {
    if (texture.GetLevelZeroWidth() <= 0 || texture.GetLevelZeroHeight() <= 0)
        return false;
    const ViewportRect rect = GetKeptViewport();
    return DrawnTexelMapping(vertices, GetTexCoordArray(0), GetModelviewMatrix(), KeptProjection(),
                             {rect.x, rect.y, rect.width, rect.height},
                             texture.GetLevelZeroWidth(), texture.GetLevelZeroHeight(), mapping);
}

// A sprite sheet drawn at its texel size (a scale factor within a hair of
// 1) makes a software rasteriser compute and mix two levels per fragment
// for a weight of level 1 that cannot change an 8-bit colour; sampling
// level 0 alone gives the same colours for a fraction of the work.
bool OGLRenderer::SamplesLikeLevelZero(const TextureOGL& texture,
                                       const TexelMapping& mapping) const {
    return texture.HasMipmaps() &&
           LevelZeroSamplesAlike(GetStates().TextureUnit(0).filter, mapping.scale);
}

// A picture drawn pixel for pixel onto its texels (a background at its
// size on whole pixels, say) costs a software rasteriser four texels and
// their weights per pixel with the linear filter, for a weight of 1 on the
// texel under the pixel: the nearest filter fetches that texel alone.
bool OGLRenderer::SamplesTexelCentres(const TexelMapping& mapping) const {
    return GetStates().TextureUnit(0).filter == FilterLinear && mapping.onCentres;
}

// --- Fragment work that cannot change a pixel

void OGLRenderer::SetFragmentShortcuts(bool on) {
    DrawHeld();
    fragmentShortcuts = on;
    if (!on)
        ApplySwitches(KeptSwitches());
}

OGLRenderer::FragmentSwitches OGLRenderer::KeptSwitches() const {
    const RenderStates& states = GetStates();
    return {states.depthBuffer.isEnabled, states.alphaTesting.isEnabled,
            states.alphaBlending.isEnabled};
}

void OGLRenderer::ApplySwitches(const FragmentSwitches& wanted) {
    if (glSwitches.depthTest != wanted.depthTest)
        Enable(GL_DEPTH_TEST, wanted.depthTest);
    if (glSwitches.alphaTest != wanted.alphaTest)
        Enable(GL_ALPHA_TEST, wanted.alphaTest);
    if (glSwitches.blending != wanted.blending)
        Enable(GL_BLEND, wanted.blending);
    glSwitches = wanted;
}

void OGLRenderer::NoteDrawn() {
    // OpenGL writes depth only with the depth test on; a draw switches the
    // test off only when writes are off.
    const DepthBufferState& depth = GetStates().depthBuffer;
    if (depth.isEnabled && depth.isWriteEnabled)
        depthPristine = false;
}

OGLRenderer::FragmentSwitches OGLRenderer::SwitchesForDraw(PrimitiveKind kind,
                                                           const DrawnVertices& vertices) const {
    const FragmentSwitches kept = KeptSwitches();
    FragmentSwitches wanted = kept;
    if (!kept.depthTest && !kept.alphaTest && !kept.blending)
        return wanted;
    const RenderStates& states = GetStates();
    // With a bound vertex buffer the arrays are offsets into it; stencil
    // operations hear of both tests; samples of a multisampled pixel are
    // not the pixel.
    if (AnyVertexBufferBound())
        return wanted;
    if (states.stencilBuffer.isEnabled || settings.multisampleSamples != 0)
        return wanted;

    const bool opaque = (kept.alphaTest || kept.blending) && EveryFragmentOpaque(kind, vertices);
    const DepthBufferState& depth = states.depthBuffer;
    const bool writesDepth = depth.isEnabled && depth.isWriteEnabled;

    if (kept.blending && opaque && BlendWritesSourceAtFullAlpha(states.alphaBlending))
        wanted.blending = false;

    // A test that drops only fragments of alpha 0 changes nothing when there
    // are none, or when blending leaves their pixels as they were and they
    // would write no depth.
    const AlphaTestingState& alpha = states.alphaTesting;
    if (kept.alphaTest && alpha.compareFunction == CompareAlways)
        wanted.alphaTest = false;
    else if (kept.alphaTest &&
             AlphaTestDropsOnlyTransparent(alpha.compareFunction, alpha.reference) &&
             (opaque || (kept.blending && !writesDepth &&
                         BlendKeepsDestinationAtZeroAlpha(states.alphaBlending))))
        wanted.alphaTest = false;

    // A depth test without writes that every fragment passes: the buffer
    // holds one depth everywhere and every vertex is in front of it.
    if (kept.depthTest && !depth.isWriteEnabled && !states.triangleOffset.isEnabled) {
        if (depth.compareFunction == CompareAlways) {
            wanted.depthTest = false;
        } else if (depthPristine) {
            const ViewportRect rect = GetKeptViewport();
            DepthSpan span;
            if (DrawnDepthSpan(vertices, GetModelviewMatrix(), KeptProjection(), rect.nearDepth,
                               rect.farDepth, span) &&
                DepthTestPassesEverywhere(depth.compareFunction, span, pristineDepth, depthBits))
                wanted.depthTest = false;
        }
    }
    return wanted;
}

bool OGLRenderer::OnlyUnitZeroMayBeOn() const {
    // Every unit but 0 off, as the device holds it, and unit 0 as kept.
    if (!multitextureSupported)
        return false;
    const RenderStates& states = GetStates();
    const std::int32_t deviceUnits = std::min(GetTextureUnitCount(), TextureMatrixCount);
    for (std::int32_t unit = 1; unit < TextureMatrixCount; ++unit) {
        if (states.TextureUnit(unit).isEnabled)
            return false;
        if (unit < deviceUnits && !IsUnitStateOnDevice(UnitStateKind(unit), unit))
            return false;
    }
    return IsUnitStateOnDevice(StateKind::TextureUnit0, 0);
}

// A draw whose every fragment has alpha 0, blended so that alpha 0 leaves
// the destination as it was, changes no pixel; without depth or stencil
// writes it changes nothing at all, and a software rasteriser would still
// shade and blend every pixel it covers (a faded-out full-screen fade is a
// whole screen of such work every frame).
bool OGLRenderer::DrawChangesNothing(PrimitiveKind kind, const DrawnVertices& vertices) const {
    const RenderStates& states = GetStates();
    if (!states.alphaBlending.isEnabled || !BlendKeepsDestinationAtZeroAlpha(states.alphaBlending))
        return false;
    const DepthBufferState& depth = states.depthBuffer;
    if ((depth.isEnabled && depth.isWriteEnabled) || states.stencilBuffer.isEnabled ||
        settings.multisampleSamples != 0)
        return false;
    // With a bound vertex buffer the arrays are offsets into it.
    if (AnyVertexBufferBound())
        return false;
    // Lighting makes its own colours.
    const bool filled = kind == PrimitiveTriangles || kind == PrimitiveTriangleStrip ||
                        kind == PrimitiveTriangleFan;
    if (!filled || states.lighting.isEnabled || !OnlyUnitZeroMayBeOn())
        return false;
    const TexturingState& unit0 = states.TextureUnit(0);
    if (unit0.isEnabled && !EnvironmentKeepsZeroAlpha(unit0.environment))
        return false;
    if (vertices.colors != nullptr)
        return EveryColorAlphaIsZero(vertices);
    return IsCurrentColorHeld() && KeptCurrentColor().a <= 0.0f;
}

bool OGLRenderer::EveryFragmentOpaque(PrimitiveKind kind, const DrawnVertices& vertices) const {
    const RenderStates& states = GetStates();
    // Smoothed points and lines (and polygons drawn as them) carry their
    // coverage in alpha; lighting makes its own colours.
    const bool filled = kind == PrimitiveTriangles || kind == PrimitiveTriangleStrip ||
                        kind == PrimitiveTriangleFan;
    if (!filled || states.filling.fillMode == FillPoints || states.filling.fillMode == FillLines ||
        states.lighting.isEnabled)
        return false;

    if (!OnlyUnitZeroMayBeOn())
        return false;
    // Unit 0 off, or sampling only texels of an opaque texture (every
    // environment keeps alpha 1 from alpha-1 inputs).
    const TexturingState& unit0 = states.TextureUnit(0);
    if (unit0.isEnabled) {
        const auto* texture = dynamic_cast<const TextureOGL*>(DeviceTexture(0));
        const auto insideImage = [](std::int32_t wrap) {
            return wrap == WrapRepeat || wrap == WrapClampToEdge;
        };
        if (texture == nullptr || unit0.isOneDimensional || !texture->IsOpaque() ||
            !insideImage(unit0.wrapS) || !insideImage(unit0.wrapT))
            return false;
    }

    if (vertices.colors != nullptr)
        return EveryColorAlphaIsOne(vertices);
    return IsCurrentColorHeld() && KeptCurrentColor().a >= 1.0f;
}

void OGLRenderer::QueueSurface(const DrawSurfaceParameters& parameters) {
    rasterCommands.push_back(new (__FILE__, __LINE__) DrawSurfaceCommand(parameters));
}

void OGLRenderer::SendRectangle(float x1, float y1, float x2, float y2) {
    DrawHeld();
    nothingDrawnSinceDepthClear = false;
    ApplySwitches(KeptSwitches());
    // A rectangle takes no filter shortcut: its texels (generated ones, say)
    // may lie below level 0.
    MakeSampledMipChains(false);
    glRectf(x1, y1, x2, y2);
    NoteDrawn();
}

void OGLRenderer::SendLineStipple() {
    DrawHeld();
    Enable(GL_LINE_STIPPLE, IsLineStipple());
    glLineStipple(GetLineStippleFactor(), GetLineStipplePattern());
}

// --- Frame

void OGLRenderer::RunRasterPass() {
    DrawHeld();
    nothingDrawnSinceDepthClear = false;
    ApplySwitches(KeptSwitches());
    if (rasterCommands.empty())
        return;
    // Pixel copies are not followed into the depth buffer.
    depthPristine = false;
    // A view without area has no pixels to copy to (and no projection).
    if (GetKeptViewport().width <= 0 || GetKeptViewport().height <= 0) {
        rasterCommands.clear();
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, GetKeptViewport().width, 0.0, GetKeptViewport().height);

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
    matrixMode = GL_MODELVIEW;
}

void OGLRenderer::SendPresent() {
    RunRasterPass();
    PAL::Window* window = GetWindow();
    // The window's size does not change within the swap: one placement
    // serves the picture shown and the next frame's target.
    const Math::Letterbox placement = PlacePicture();
    if (window != nullptr && window->GetHandle() != nullptr) {
        ShowPicture(placement);
        SDL_GL_SwapWindow(window->GetHandle());
    }
    // What the buffers hold after a swap is the window system's business.
    depthPristine = false;
    ChooseFrameTarget(placement);
}

PAL::Window* OGLRenderer::GetWindow() const {
    return context ? context->GetWindow() : settings.window;
}

Math::Letterbox OGLRenderer::PlacePicture() const {
    int width = settings.width;
    int height = settings.height;
    const PAL::Window* window = GetWindow();
    if (window != nullptr && window->GetHandle() != nullptr)
        SDL_GL_GetDrawableSize(window->GetHandle(), &width, &height);
    return pictureScalable
               ? Math::Letterbox::Fit(settings.width, settings.height, width, height)
               : Math::Letterbox::AtOwnSize(settings.width, settings.height, width, height);
}

void OGLRenderer::ChooseFrameTarget(const Math::Letterbox& placement) {
    const bool offWindow = pictureScalable && !placement.IsIdentity() &&
                           pictureTarget.Make(settings.width, settings.height);
    if (offWindow)
        pictureTarget.Bind();
    else
        pictureTarget.Release();
    drawingOffWindow = offWindow;
}

void OGLRenderer::ShowPicture(const Math::Letterbox& placement) {
    if (!drawingOffWindow) {
        if (placement.IsIdentity())
            return;
        // The window had the picture's size as the frame began, or the
        // picture cannot be drawn off it. Should the window have changed its
        // size since (a window manager carrying out full screen), the frame
        // is taken from where it was drawn; without a target, what lies
        // beside the picture is cleared.
        if (!pictureScalable || !pictureTarget.Make(settings.width, settings.height)) {
            ClearBesidePicture(placement);
            return;
        }
        pictureTarget.CopyFromWindow();
    }
    pictureTarget.Show(placement, GetTextureUnitCount());
}

void OGLRenderer::ClearBesidePicture(const Math::Letterbox& placement) {
    const Math::Letterbox shown = Math::Letterbox::AtOwnSize(
        settings.width, settings.height, placement.areaWidth, placement.areaHeight);
    const GLint areaWidth = shown.areaWidth;
    const GLint areaHeight = shown.areaHeight;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    // Right of the picture over the whole height, then above it.
    if (areaWidth > shown.width) {
        glScissor(shown.width, 0, areaWidth - shown.width, areaHeight);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (areaHeight > shown.height) {
        glScissor(0, shown.height, std::min(shown.width, areaWidth), areaHeight - shown.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPopAttrib();
}

void OGLRenderer::SendViewport() {
    DrawHeld();
    const ViewportRect rect = GetKeptViewport();
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glDepthRange(rect.nearDepth, rect.farDepth);
}

ViewportRect OGLRenderer::QueryViewport() const {
    GLint box[4] = {0, 0, 0, 0};
    GLfloat range[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, box);
    glGetFloatv(GL_DEPTH_RANGE, range);
    return {box[0], box[1], box[2], box[3], range[0], range[1]};
}

// --- Matrices

void OGLRenderer::SelectMatrixMode(GLenumValue mode) {
    if (matrixMode == mode)
        return;
    glMatrixMode(mode);
    matrixMode = mode;
}

void OGLRenderer::SendModelview() {
    SelectMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(GetModelviewMatrix().m);
}

void OGLRenderer::SendProjection() {
    DrawHeld();
    SelectMatrixMode(GL_PROJECTION);
    glLoadMatrixf(KeptProjection().m);
}

void OGLRenderer::SendTextureMatrix(std::int32_t unit) {
    DrawHeld();
    SelectMatrixMode(GL_TEXTURE);
    glLoadMatrixf(KeptTextureMatrix(unit).m);
}

bool OGLRenderer::TransformPoint(bool inverse, Math::Vector3D& out,
                                 const Math::Vector3D& in) const {
    const ViewportRect viewport = GetKeptViewport();
    if (!inverse)
        return RunProjection(&gluProject, GetModelviewMatrix(), KeptProjection(), viewport, in,
                             out);
    // GLU divides by the viewport's size.
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    return RunProjection(&gluUnProject, GetModelviewMatrix(), KeptProjection(), viewport, in, out);
}

// --- Clears and read-back

void OGLRenderer::SendClear(bool color, bool depth, bool stencil, const Math::Color& colorValue,
                            float depthValue, std::int32_t stencilValue) {
    DrawHeld();
    GLbitfield mask = 0;
    if (color) {
        glClearColor(colorValue.r, colorValue.g, colorValue.b, colorValue.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glClearDepth(depthValue);
        mask |= GL_DEPTH_BUFFER_BIT;
        NoteDepthClear(depthValue);
    }
    if (stencil) {
        glClearStencil(stencilValue);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

void OGLRenderer::NoteDepthClear(float depthValue) {
    // A clear writes depth only through the depth mask, and only inside the
    // scissor box when the scissor test is on.
    const RenderStates& states = GetStates();
    if (!states.depthBuffer.isWriteEnabled)
        return;
    const float value = std::clamp(depthValue, 0.0f, 1.0f);
    const ScissorState& scissor = states.scissor;
    const bool whole = !scissor.isEnabled ||
                       (scissor.x <= 0 && scissor.y <= 0 &&
                        static_cast<std::int64_t>(scissor.x) + scissor.width >= settings.width &&
                        static_cast<std::int64_t>(scissor.y) + scissor.height >= settings.height);
    if (whole) {
        depthPristine = true;
        pristineDepth = value;
        nothingDrawnSinceDepthClear = true;
    } else if (depthPristine && pristineDepth != value) {
        depthPristine = false;
    }
}

void OGLRenderer::ReadBackPixels(std::uint8_t* out) const {
    // What is read is the picture so far, the held draw's pixels included;
    // drawing them changes nothing the renderer's users can observe.
    const_cast<OGLRenderer*>(this)->DrawHeld();
    // Rows padded to 4 bytes: the pack alignment is never changed.
    if (drawingOffWindow) {
        pictureTarget.BindForReading();
        glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, out);
        pictureTarget.Bind();
        return;
    }
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, out);
}

// --- Settings and display

void OGLRenderer::SendVSync() {
    if (!swapControlSupported)
        return;
    // A refused interval is no reason to stop: the frame lock still paces.
    const auto swapInterval = EntryPoints().swapInterval;
    if (swapInterval != nullptr)
        swapInterval(settings.vsync ? 1 : 0);
}

void OGLRenderer::SwitchFullScreen() {
    DrawHeld();
    const bool changed = placement.Switch(GetWindow(), *adapter, settings, pictureScalable,
                                          [] { glFinish(); });
    if (changed) {
        // The context survives the switch; should a driver have dropped any
        // of its state, the kept state puts it back, so it never lies. The
        // frame under way stays where it is drawn: Present shows it at the
        // window's new size.
        matrixMode = 0;
        clientTextureUnit = -1;
        ResendKeptState();
        depthPristine = false;
    }
    SendVSync();
}

} // namespace Renderer
