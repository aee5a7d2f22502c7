#pragma once

// Renderer::OGLRenderer: the renderer interface over OpenGL's fixed-function
// pipeline, in an SDL window.
//
// Made once by the rendering application for its window (Create), current
// from then on. Construction chooses the window's pixel format through the
// display adapter, makes the rendering context, reads the extension lists,
// applies vertical sync, sets the fixed OpenGL state and the matrices, and
// makes the texture registry. It records the default render states without
// sending them: OpenGL's own depth test stays off and culling unset until
// the first setter of each state (the first technique that restores them).
//
// Every state setter keeps the given state and sends it to OpenGL; every
// getter answers from the kept states without asking OpenGL. Texture units
// are switched only with "GL_ARB_multitexture"; without it every unit's
// state and texture land on unit 0. Surface copies (DrawSurface) queue until
// Present, which draws them over a pixel projection and then swaps.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Internal_RasterCommand.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_RenderStates.h"
#include "renderer/Renderer_RenderingContext.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace Renderer {

// The renderer's working record of one light.
struct LightParameters {
    enum Kind : std::int32_t { Point = 0, Spot = 1, Directional = 2 };

    std::int32_t kind = Directional;
    Math::Color ambient = Math::Color::Black;
    Math::Color diffuse = Math::Color::White;
    Math::Color specular = Math::Color::White;
    Math::Vector3D position{0.0f, 0.0f, 0.0f};
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    float cutoff = 180.0f; // degrees; 180 spreads in all directions
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;

    // What an empty light slot applies: a disabled directional light.
    static const LightParameters& Default();
};

// The OpenGL error log: "OpenGLErrors.txt", opened (empty) when
// diagnosticsEnabled; OpenGL errors are not queried, so nothing is written.
class OpenGLErrorLog {
public:
    void Open();
    void Close();
    ~OpenGLErrorLog() { Close(); }

private:
    std::FILE* file = nullptr;
    Core::Map<Core::String, std::int32_t> errors;
};

class OGLRenderer : public IRenderer, public ExtensionList {
public:
    // Makes the renderer for settings.window (which must live longer) and
    // makes it the current renderer. A context that cannot be made ends the
    // process through the error report.
    static Core::Ref<OGLRenderer> Create(const RendererSettings& settings);

    // Stops being current; destroys the texture registry, then the context;
    // leaves full screen.
    ~OGLRenderer() override;

    // --- Beyond the interface

    bool HasGLExtension(std::string_view name) const override;
    const Core::Vector<Core::String>& GetGLExtensions() const { return glExtensions; }
    const Core::Vector<Core::String>& GetGLUExtensions() const { return gluExtensions; }
    // EGL's or GLX's extension names.
    const Core::Vector<Core::String>& GetWindowSystemExtensions() const {
        return windowSystemExtensions;
    }
    // Takes a name out of the OpenGL extension list, as a driver without it
    // would report; textures made afterwards follow (to check the fallback
    // of "GL_ARB_texture_non_power_of_two", or to avoid a faulty extension).
    void DisableGLExtension(std::string_view name);

    bool IsMultitextureSupported() const { return multitextureSupported; }
    std::int32_t GetTextureUnitCount() const { return textureUnitCount; }
    bool IsSwapControlSupported() const { return swapControlSupported; }
    std::int32_t GetCurrentTextureUnit() const { return currentTextureUnit; }
    // The viewport as SetViewport kept it (GetViewport asks OpenGL).
    ViewportRect GetKeptViewport() const { return viewport; }
    RenderingContext* GetRenderingContext() const { return context.Get(); }
    std::size_t GetQueuedRasterCommandCount() const { return rasterCommands.size(); }

    // The first step of Present: runs the queued raster commands over a
    // projection of the viewport's pixels with the depth test off, then
    // empties the queue. A viewport without area shows nothing: its commands
    // are dropped.
    void RunRasterPass();

    // --- IRenderer

    void SetMaterial(const Material& state) override;
    void SetNormalizeNormals(const NormalizeNormalsState& state) override;
    void SetLighting(const LightingState& state) override;
    void SetTextureUnit7(const TextureUnit7State& state) override;
    void SetTextureUnit6(const TextureUnit6State& state) override;
    void SetTextureUnit5(const TextureUnit5State& state) override;
    void SetTextureUnit4(const TextureUnit4State& state) override;
    void SetTextureUnit3(const TextureUnit3State& state) override;
    void SetTextureUnit2(const TextureUnit2State& state) override;
    void SetTextureUnit1(const TextureUnit1State& state) override;
    void SetTextureUnit0(const TextureUnit0State& state) override;
    void SetLine(const LineState& state) override;
    void SetPoint(const PointState& state) override;
    void SetDithering(const DitheringState& state) override;
    void SetTriangleOffset(const TriangleOffsetState& state) override;
    void SetStencilBuffer(const StencilBufferState& state) override;
    void SetDepthBuffer(const DepthBufferState& state) override;
    void SetShading(const ShadingState& state) override;
    void SetFilling(const FillingState& state) override;
    void SetFog(const FogState& state) override;
    void SetCulling(const CullingState& state) override;
    void SetAlphaTesting(const AlphaTestingState& state) override;
    void SetAlphaBlending(const AlphaBlendingState& state) override;
    void SetScissor(const ScissorState& state) override;
    void SetColorMask(const ColorMaskState& state) override;

    void GetMaterial(Material& state) const override;
    void GetNormalizeNormals(NormalizeNormalsState& state) const override;
    void GetLighting(LightingState& state) const override;
    void GetTextureUnit7(TextureUnit7State& state) const override;
    void GetTextureUnit6(TextureUnit6State& state) const override;
    void GetTextureUnit5(TextureUnit5State& state) const override;
    void GetTextureUnit4(TextureUnit4State& state) const override;
    void GetTextureUnit3(TextureUnit3State& state) const override;
    void GetTextureUnit2(TextureUnit2State& state) const override;
    void GetTextureUnit1(TextureUnit1State& state) const override;
    void GetTextureUnit0(TextureUnit0State& state) const override;
    void GetLine(LineState& state) const override;
    void GetPoint(PointState& state) const override;
    void GetDithering(DitheringState& state) const override;
    void GetTriangleOffset(TriangleOffsetState& state) const override;
    void GetStencilBuffer(StencilBufferState& state) const override;
    void GetDepthBuffer(DepthBufferState& state) const override;
    void GetShading(ShadingState& state) const override;
    void GetFilling(FillingState& state) const override;
    void GetFog(FogState& state) const override;
    void GetCulling(CullingState& state) const override;
    void GetAlphaTesting(AlphaTestingState& state) const override;
    void GetAlphaBlending(AlphaBlendingState& state) const override;
    void GetScissor(ScissorState& state) const override;
    void GetColorMask(ColorMaskState& state) const override;

    // Units 0 to 31; others are ignored.
    void SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) override;
    Core::Ref<ITexture> GetTexture(std::int32_t unit) const override;
    // Lights 0 to 7; others are ignored.
    void SetLight(std::int32_t index, const Core::Ref<Light>& light) override;
    Core::Ref<Light> GetLight(std::int32_t index) const override;
    void SetTexGenPlane(const Math::Vector4D& plane) override;
    void SetCurrentColor(const Math::Color& color) override;
    Math::Color GetCurrentColor() const override;
    void SetVertexArray(const float* positions) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const float* colors) override;
    void SetSecondaryColorArray(const float* colors) override;
    void SetTexCoordArray(std::int32_t unit, const float* coordinates) override;
    void SetIndexArray32(const std::uint32_t* indices) override;
    void SetIndexArray16(const std::uint16_t* indices) override;
    void SetPrimitiveKind(PrimitiveKind kind) override;
    PrimitiveKind GetPrimitiveKind() const override;
    void DrawRange(std::int32_t first, std::int32_t last) override;
    void Draw(std::int32_t count) override;
    void DrawPrimitives(PrimitiveKind kind, std::int32_t first,
                        std::int32_t primitiveCount) override;
    void DrawIndexedPrimitives(PrimitiveKind kind, std::int32_t firstIndex,
                               std::int32_t primitiveCount) override;
    void SetVertexBuffer(std::int32_t index, const Core::Ref<IBuffer>& buffer) override;
    void SetIndexBuffer(const Core::Ref<IBuffer>& buffer) override;
    void DrawSurface(const DrawSurfaceParameters& parameters) override;
    void DrawRectangle(float x1, float y1, float x2, float y2) override;
    void SetLineStipple(bool enabled) override;
    bool IsLineStipple() const override;
    void SetLineStipplePattern(std::uint16_t pattern) override;
    std::uint16_t GetLineStipplePattern() const override;
    void SetLineStippleFactor(std::int32_t factor) override;
    std::int32_t GetLineStippleFactor() const override;
    void Present() override;
    void SetViewport(const ViewportRect& viewport) override;
    ViewportRect GetViewport() const override;
    void SetWorldMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetWorldMatrix() const override;
    void SetViewMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetViewMatrix() const override;
    void SetProjectionMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetProjectionMatrix() const override;
    // Texture matrices of units 0 to 7; others are ignored. Leaves the
    // matrix mode at GL_TEXTURE.
    void SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(std::int32_t unit) const override;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) const override;
    // False (out untouched) for a singular transform or a viewport without
    // area.
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const override;
    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(std::int32_t value) override;
    void ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) override;
    void ReadPixels(std::uint8_t* out) const override;
    void SetSettings(const RendererSettings& settings) override;
    RendererSettings GetSettings() const override;
    FixedTriple GetFixedTriple() const override;
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override;

private:
    explicit OGLRenderer(const RendererSettings& settings);

    void FillExtensionLists();
    void WriteInformationFile() const;
    void ApplyVSync();
    // Selects unit on OpenGL when multitexture offers it; otherwise unit 0.
    void SelectTextureUnit(std::int32_t unit);
    void ApplyTextureUnit(const TexturingState& state);
    void ApplyLight(std::int32_t index, const LightParameters& parameters);
    // Draws count elements from first with the kept arrays and primitive
    // kind: indices when an index array is set, vertices otherwise.
    void DrawKept(std::int32_t first, std::int32_t count);
    void LoadModelview();

    RendererSettings settings;
    // Held first, released last: the adapter outlives everything below.
    AdapterReference adapter;
    bool multitextureSupported = false;
    std::int32_t textureUnitCount = 1;
    bool swapControlSupported = false;
    Core::Ref<ITexture> textures[32];
    Math::Matrix4 world;
    Math::Matrix4 view;
    Math::Matrix4 modelview; // view x world
    Math::Matrix4 projection;
    Math::Matrix4 textureMatrices[8];
    ViewportRect viewport;
    std::int32_t currentTextureUnit = 0;
    Core::Ref<IBuffer> vertexBuffers[16];
    Core::Ref<IBuffer> indexBuffer;
    const float* vertexArray = nullptr;
    const void* indexArray = nullptr;
    bool indices16 = false;
    PrimitiveKind primitiveKind = PrimitiveTriangles;
    Math::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    RenderStates states;
    Core::Ref<Light> lights[8];
    Core::Vector<Core::Ref<RasterCommand>> rasterCommands;
    Math::Vector4D texGenPlane{0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t savedWindowX = 0;
    std::int32_t savedWindowY = 0;
    bool lineStipple = false;
    std::uint16_t lineStipplePattern = 0xAAAA;
    std::int32_t lineStippleFactor = 1;
    Core::Vector<Core::String> glExtensions;
    Core::Vector<Core::String> gluExtensions;
    Core::Vector<Core::String> windowSystemExtensions;
    Core::Ref<RenderingContext> context;
    OpenGLErrorLog errorLog;
    std::unique_ptr<TextureRegistry> textureRegistry;
};

} // namespace Renderer
