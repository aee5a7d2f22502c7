#pragma once

// OrvaneTest::CountingRenderer: a renderer that draws nothing and records
// nothing, for measuring and allocation tests of the engine's own work.
//
// It keeps the state a caller reads back (render states, matrices,
// viewport, settings, bound textures and arrays) the way a real renderer
// keeps it, and counts its calls, draws and the vertices those draws would
// send. It never allocates after construction. It becomes the current
// renderer when made and stops being current when destroyed.

#include "core/Core_Ref.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_RenderStates.h"

#include <cstdint>

namespace OrvaneTest {

class CountingRenderer : public Renderer::IRenderer {
public:
    static Core::Ref<CountingRenderer> Create(std::int32_t width, std::int32_t height) {
        Core::Ref<CountingRenderer> renderer(new CountingRenderer(width, height));
        Renderer::SetCurrentRenderer(renderer.Get());
        return renderer;
    }
    ~CountingRenderer() override { StopBeingCurrent(); }

    // Every call made through the interface, getters included.
    mutable std::uint64_t calls = 0;
    // Draw calls, and the vertices (or indices) they would send.
    std::uint64_t draws = 0;
    std::uint64_t vertices = 0;

    void ResetCounts() { calls = draws = vertices = 0; }

#define ORVANE_COUNTING_STATE(Name, Type, field)                                                   \
    void Set##Name(const Renderer::Type& state) override {                                         \
        ++calls;                                                                                   \
        states.field = state;                                                                      \
    }                                                                                              \
    void Get##Name(Renderer::Type& state) const override {                                         \
        ++calls;                                                                                   \
        state = states.field;                                                                      \
    }
    ORVANE_COUNTING_STATE(Material, Material, material)
    ORVANE_COUNTING_STATE(NormalizeNormals, NormalizeNormalsState, normalizeNormals)
    ORVANE_COUNTING_STATE(Lighting, LightingState, lighting)
    ORVANE_COUNTING_STATE(TextureUnit7, TextureUnit7State, textureUnit7)
    ORVANE_COUNTING_STATE(TextureUnit6, TextureUnit6State, textureUnit6)
    ORVANE_COUNTING_STATE(TextureUnit5, TextureUnit5State, textureUnit5)
    ORVANE_COUNTING_STATE(TextureUnit4, TextureUnit4State, textureUnit4)
    ORVANE_COUNTING_STATE(TextureUnit3, TextureUnit3State, textureUnit3)
    ORVANE_COUNTING_STATE(TextureUnit2, TextureUnit2State, textureUnit2)
    ORVANE_COUNTING_STATE(TextureUnit1, TextureUnit1State, textureUnit1)
    ORVANE_COUNTING_STATE(TextureUnit0, TextureUnit0State, textureUnit0)
    ORVANE_COUNTING_STATE(Line, LineState, line)
    ORVANE_COUNTING_STATE(Point, PointState, point)
    ORVANE_COUNTING_STATE(Dithering, DitheringState, dithering)
    ORVANE_COUNTING_STATE(TriangleOffset, TriangleOffsetState, triangleOffset)
    ORVANE_COUNTING_STATE(StencilBuffer, StencilBufferState, stencilBuffer)
    ORVANE_COUNTING_STATE(DepthBuffer, DepthBufferState, depthBuffer)
    ORVANE_COUNTING_STATE(Shading, ShadingState, shading)
    ORVANE_COUNTING_STATE(Filling, FillingState, filling)
    ORVANE_COUNTING_STATE(Fog, FogState, fog)
    ORVANE_COUNTING_STATE(Culling, CullingState, culling)
    ORVANE_COUNTING_STATE(AlphaTesting, AlphaTestingState, alphaTesting)
    ORVANE_COUNTING_STATE(AlphaBlending, AlphaBlendingState, alphaBlending)
    ORVANE_COUNTING_STATE(Scissor, ScissorState, scissor)
    ORVANE_COUNTING_STATE(ColorMask, ColorMaskState, colorMask)
#undef ORVANE_COUNTING_STATE

    void SetTexture(std::int32_t unit, const Core::Ref<Renderer::ITexture>& texture) override {
        ++calls;
        if (unit >= 0 && unit < 8)
            textures[unit] = texture;
    }
    Core::Ref<Renderer::ITexture> GetTexture(std::int32_t unit) const override {
        ++calls;
        return unit >= 0 && unit < 8 ? textures[unit] : nullptr;
    }
    void SetLight(std::int32_t, const Core::Ref<Renderer::Light>&) override {
        ++calls;
    }
    Core::Ref<Renderer::Light> GetLight(std::int32_t) const override {
        ++calls;
        return nullptr;
    }
    void SetTexGenPlane(const Math::Vector4D&) override {
        ++calls;
    }
    void SetCurrentColor(const Math::Color& color) override {
        ++calls;
        currentColor = color;
    }
    Math::Color GetCurrentColor() const override {
        ++calls;
        return currentColor;
    }
    void SetVertexArray(const float* positions) override {
        ++calls;
        vertexArray = positions;
    }
    void SetNormalArray(const float*) override {
        ++calls;
    }
    void SetColorArray(const float*) override {
        ++calls;
    }
    void SetSecondaryColorArray(const float*) override {
        ++calls;
    }
    void SetTexCoordArray(std::int32_t, const float*) override {
        ++calls;
    }
    void SetIndexArray32(const std::uint32_t*) override {
        ++calls;
    }
    void SetIndexArray16(const std::uint16_t*) override {
        ++calls;
    }
    void SetPrimitiveKind(Renderer::PrimitiveKind kind) override {
        ++calls;
        primitiveKind = kind;
    }
    Renderer::PrimitiveKind GetPrimitiveKind() const override {
        ++calls;
        return primitiveKind;
    }
    void DrawRange(std::int32_t first, std::int32_t last) override {
        ++calls;
        if (vertexArray != nullptr && last >= first)
            CountDraw(last - first + 1);
    }
    void Draw(std::int32_t count) override {
        ++calls;
        if (vertexArray != nullptr && count > 0)
            CountDraw(count);
    }
    void DrawPrimitives(Renderer::PrimitiveKind, std::int32_t, std::int32_t) override {
        ++calls;
    }
    void DrawIndexedPrimitives(Renderer::PrimitiveKind, std::int32_t, std::int32_t) override {
        ++calls;
    }
    void SetVertexBuffer(std::int32_t, const Core::Ref<Renderer::IBuffer>&) override {
        ++calls;
    }
    void SetIndexBuffer(const Core::Ref<Renderer::IBuffer>&) override {
        ++calls;
    }
    void DrawSurface(const Renderer::DrawSurfaceParameters&) override {
        ++calls;
    }
    void DrawRectangle(float, float, float, float) override {
        ++calls;
    }
    void SetLineStipple(bool) override {
        ++calls;
    }
    bool IsLineStipple() const override {
        ++calls;
        return false;
    }
    void SetLineStipplePattern(std::uint16_t) override {
        ++calls;
    }
    std::uint16_t GetLineStipplePattern() const override {
        ++calls;
        return 0xFFFF;
    }
    void SetLineStippleFactor(std::int32_t) override {
        ++calls;
    }
    std::int32_t GetLineStippleFactor() const override {
        ++calls;
        return 1;
    }
    void Present() override {
        ++calls;
    }
    void SetViewport(const Renderer::ViewportRect& rect) override {
        ++calls;
        viewport = rect;
    }
    Renderer::ViewportRect GetViewport() const override {
        ++calls;
        return viewport;
    }
    void SetWorldMatrix(const Math::Matrix4& matrix) override {
        ++calls;
        world = matrix;
    }
    Math::Matrix4 GetWorldMatrix() const override {
        ++calls;
        return world;
    }
    void SetViewMatrix(const Math::Matrix4& matrix) override {
        ++calls;
        view = matrix;
    }
    Math::Matrix4 GetViewMatrix() const override {
        ++calls;
        return view;
    }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override {
        ++calls;
        projection = matrix;
    }
    Math::Matrix4 GetProjectionMatrix() const override {
        ++calls;
        return projection;
    }
    void SetTextureMatrix(std::int32_t, const Math::Matrix4&) override {
        ++calls;
    }
    Math::Matrix4 GetTextureMatrix(std::int32_t) const override {
        ++calls;
        return {};
    }
    bool Project(Math::Vector3D&, const Math::Vector3D&) const override {
        ++calls;
        return false;
    }
    bool Unproject(Math::Vector3D&, const Math::Vector3D&) const override {
        ++calls;
        return false;
    }
    void ClearColorBuffer(const Math::Color&) override {
        ++calls;
    }
    void ClearDepthBuffer(float) override {
        ++calls;
    }
    void ClearStencilBuffer(std::int32_t) override {
        ++calls;
    }
    void ClearBuffers(const Math::Color&, float, std::int32_t) override {
        ++calls;
    }
    void ReadPixels(std::uint8_t*) const override {
        ++calls;
    }
    void SetSettings(const Renderer::RendererSettings& newSettings) override {
        ++calls;
        settings = newSettings;
    }
    Renderer::RendererSettings GetSettings() const override {
        ++calls;
        return settings;
    }
    Renderer::FixedTriple GetFixedTriple() const override {
        ++calls;
        return {};
    }
    void ToggleFullScreen() override {
        ++calls;
    }
    void SetVSync(bool) override {
        ++calls;
    }
    bool GetVSync() const override {
        ++calls;
        return false;
    }

private:
    CountingRenderer(std::int32_t width, std::int32_t height)
        : settings(width, height), viewport{0, 0, width, height, 0.0f, 1.0f} {}

    void CountDraw(std::int32_t count) {
        ++draws;
        vertices += static_cast<std::uint64_t>(count);
    }

    Renderer::RenderStates states;
    Renderer::RendererSettings settings;
    Renderer::ViewportRect viewport;
    Core::Ref<Renderer::ITexture> textures[8];
    Math::Matrix4 world;
    Math::Matrix4 view;
    Math::Matrix4 projection;
    Math::Color currentColor = Math::Color::White;
    Renderer::PrimitiveKind primitiveKind = Renderer::PrimitiveTriangles;
    const float* vertexArray = nullptr;
};

} // namespace OrvaneTest
