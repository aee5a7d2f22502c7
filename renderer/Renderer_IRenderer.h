#pragma once

// Renderer::IRenderer: the engine's only door to the graphics hardware.
//
// Its virtual operations set and fetch every render state, bind textures and
// lights, take vertex arrays, draw, queue 2D raster copies, keep matrices and
// viewport, clear, present, and switch between window and full screen. The
// order of the operations is fixed (it follows those of Core::Object) and
// every implementation keeps it: the OpenGL renderer, and the recording
// renderer that tests draw with ("renderer/Renderer_RecordingRenderer.h").
//
// One renderer is current at a time: its factory makes it current, and it
// stops being current when it is destroyed. Renderers are always held by
// Core::Ref (the factories return one), since GetRenderer counts too.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "math/Math_Vector4D.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_DrawSurfaceParameters.h"
#include "renderer/Renderer_IBuffer.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Light.h"
#include "renderer/Renderer_RendererSettings.h"
#include "renderer/Renderer_States.h"
#include "renderer/Renderer_ViewportRect.h"

#include <cstdint>
#include <string_view>

namespace Renderer {

// What GetFixedTriple answers: always (0, 1, 0).
struct FixedTriple {
    std::int32_t values[3] = {0, 1, 0};
};

class IRenderer : public Core::Object {
public:
    // Stops being the current renderer.
    ~IRenderer() override;

    // 1. State setters. Each copies the given state into the renderer's
    // current object of its class, then applies it.
    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormals(const NormalizeNormalsState& state) = 0;
    virtual void SetLighting(const LightingState& state) = 0;
    virtual void SetTextureUnit7(const TextureUnit7State& state) = 0;
    virtual void SetTextureUnit6(const TextureUnit6State& state) = 0;
    virtual void SetTextureUnit5(const TextureUnit5State& state) = 0;
    virtual void SetTextureUnit4(const TextureUnit4State& state) = 0;
    virtual void SetTextureUnit3(const TextureUnit3State& state) = 0;
    virtual void SetTextureUnit2(const TextureUnit2State& state) = 0;
    virtual void SetTextureUnit1(const TextureUnit1State& state) = 0;
    virtual void SetTextureUnit0(const TextureUnit0State& state) = 0;
    virtual void SetLine(const LineState& state) = 0;
    virtual void SetPoint(const PointState& state) = 0;
    virtual void SetDithering(const DitheringState& state) = 0;
    virtual void SetTriangleOffset(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBuffer(const StencilBufferState& state) = 0;
    virtual void SetDepthBuffer(const DepthBufferState& state) = 0;
    virtual void SetShading(const ShadingState& state) = 0;
    virtual void SetFilling(const FillingState& state) = 0;
    virtual void SetFog(const FogState& state) = 0;
    virtual void SetCulling(const CullingState& state) = 0;
    virtual void SetAlphaTesting(const AlphaTestingState& state) = 0;
    virtual void SetAlphaBlending(const AlphaBlendingState& state) = 0;
    virtual void SetScissor(const ScissorState& state) = 0;
    virtual void SetColorMask(const ColorMaskState& state) = 0;

    // 2. State getters: each fills the given state from the current object of
    // its class, without asking the hardware.
    virtual void GetMaterial(Material& state) const = 0;
    virtual void GetNormalizeNormals(NormalizeNormalsState& state) const = 0;
    virtual void GetLighting(LightingState& state) const = 0;
    virtual void GetTextureUnit7(TextureUnit7State& state) const = 0;
    virtual void GetTextureUnit6(TextureUnit6State& state) const = 0;
    virtual void GetTextureUnit5(TextureUnit5State& state) const = 0;
    virtual void GetTextureUnit4(TextureUnit4State& state) const = 0;
    virtual void GetTextureUnit3(TextureUnit3State& state) const = 0;
    virtual void GetTextureUnit2(TextureUnit2State& state) const = 0;
    virtual void GetTextureUnit1(TextureUnit1State& state) const = 0;
    virtual void GetTextureUnit0(TextureUnit0State& state) const = 0;
    virtual void GetLine(LineState& state) const = 0;
    virtual void GetPoint(PointState& state) const = 0;
    virtual void GetDithering(DitheringState& state) const = 0;
    virtual void GetTriangleOffset(TriangleOffsetState& state) const = 0;
    virtual void GetStencilBuffer(StencilBufferState& state) const = 0;
    virtual void GetDepthBuffer(DepthBufferState& state) const = 0;
    virtual void GetShading(ShadingState& state) const = 0;
    virtual void GetFilling(FillingState& state) const = 0;
    virtual void GetFog(FogState& state) const = 0;
    virtual void GetCulling(CullingState& state) const = 0;
    virtual void GetAlphaTesting(AlphaTestingState& state) const = 0;
    virtual void GetAlphaBlending(AlphaBlendingState& state) const = 0;
    virtual void GetScissor(ScissorState& state) const = 0;
    virtual void GetColorMask(ColorMaskState& state) const = 0;

    // 3. Texture slots, one per unit index 0 to 31; an empty reference
    // unbinds.
    virtual void SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) = 0;
    virtual Core::Ref<ITexture> GetTexture(std::int32_t unit) const = 0;

    // 4. Light slots 0 to 7; an empty reference applies the default light.
    virtual void SetLight(std::int32_t index, const Core::Ref<Light>& light) = 0;
    virtual Core::Ref<Light> GetLight(std::int32_t index) const = 0;

    // 5. Object plane of one-dimensional texture-coordinate generation.
    virtual void SetTexGenPlane(const Math::Vector4D& plane) = 0;

    // 6. The colour of geometry drawn without a colour array.
    virtual void SetCurrentColor(const Math::Color& color) = 0;
    virtual Math::Color GetCurrentColor() const = 0;

    // 7. Client arrays. The caller keeps the data alive until the draw; a
    // null pointer switches the array off. Positions and normals are three
    // floats a vertex, colours four, secondary colours three, texture
    // coordinates two.
    virtual void SetVertexArray(const float* positions) = 0;
    virtual void SetNormalArray(const float* normals) = 0;
    virtual void SetColorArray(const float* colors) = 0;
    virtual void SetSecondaryColorArray(const float* colors) = 0;
    virtual void SetTexCoordArray(std::int32_t unit, const float* coordinates) = 0;
    virtual void SetIndexArray32(const std::uint32_t* indices) = 0;
    virtual void SetIndexArray16(const std::uint16_t* indices) = 0;

    // 8. The primitive kind of Draw and DrawRange.
    virtual void SetPrimitiveKind(PrimitiveKind kind) = 0;
    virtual PrimitiveKind GetPrimitiveKind() const = 0;

    // 9. Draws. DrawRange and Draw use the kept kind and arrays (through the
    // index array when one is set) and need a vertex array; DrawPrimitives
    // and DrawIndexedPrimitives take a kind and a count of primitives, the
    // latter reading indices from the index buffer.
    virtual void DrawRange(std::int32_t first, std::int32_t last) = 0;
    virtual void Draw(std::int32_t count) = 0;
    virtual void DrawPrimitives(PrimitiveKind kind, std::int32_t first,
                                std::int32_t primitiveCount) = 0;
    virtual void DrawIndexedPrimitives(PrimitiveKind kind, std::int32_t firstIndex,
                                       std::int32_t primitiveCount) = 0;

    // 10. Buffer slots: vertex buffers 0 to 15 and one index buffer.
    virtual void SetVertexBuffer(std::int32_t index, const Core::Ref<IBuffer>& buffer) = 0;
    virtual void SetIndexBuffer(const Core::Ref<IBuffer>& buffer) = 0;

    // 11. Queues a copy of a surface to the window; it is drawn by Present.
    virtual void DrawSurface(const DrawSurfaceParameters& parameters) = 0;

    // 12. A filled rectangle in the current matrices.
    virtual void DrawRectangle(float x1, float y1, float x2, float y2) = 0;

    // 13. Line stipple: off, pattern 0xAAAA and factor 1 at start.
    virtual void SetLineStipple(bool enabled) = 0;
    virtual bool IsLineStipple() const = 0;
    virtual void SetLineStipplePattern(std::uint16_t pattern) = 0;
    virtual std::uint16_t GetLineStipplePattern() const = 0;
    virtual void SetLineStippleFactor(std::int32_t factor) = 0;
    virtual std::int32_t GetLineStippleFactor() const = 0;

    // 14. Draws the queued surface copies, then shows the frame.
    virtual void Present() = 0;

    // 15. SetViewport keeps the rectangle; GetViewport answers what the
    // hardware kept (a negative size, for one, is refused there).
    virtual void SetViewport(const ViewportRect& viewport) = 0;
    virtual ViewportRect GetViewport() const = 0;

    // 16. Matrices. The modelview matrix is always view x world. Texture
    // matrices are kept for units 0 to 7.
    virtual void SetWorldMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetWorldMatrix() const = 0;
    virtual void SetViewMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetViewMatrix() const = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetProjectionMatrix() const = 0;
    virtual void SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetTextureMatrix(std::int32_t unit) const = 0;

    // 17. Object to window coordinates and back through the kept modelview,
    // projection and viewport; false (out untouched) when impossible.
    virtual bool Project(Math::Vector3D& out, const Math::Vector3D& in) const = 0;
    virtual bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const = 0;

    // 18. Clears.
    virtual void ClearColorBuffer(const Math::Color& color) = 0;
    virtual void ClearDepthBuffer(float depth) = 0;
    virtual void ClearStencilBuffer(std::int32_t value) = 0;
    virtual void ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) = 0;

    // 19. The back buffer as RGB bytes, bottom row first, settings width x
    // height, each row padded to a multiple of 4 bytes.
    virtual void ReadPixels(std::uint8_t* out) const = 0;

    // 20. SetSettings overwrites the kept record and changes nothing else (no
    // mode switch, no resize); GetSettings gives a copy.
    virtual void SetSettings(const RendererSettings& settings) = 0;
    virtual RendererSettings GetSettings() const = 0;

    // 21. Always (0, 1, 0).
    virtual FixedTriple GetFixedTriple() const = 0;

    // 22. Between window and full screen.
    virtual void ToggleFullScreen() = 0;

    // 23. Vertical sync: stores the wish in the settings and applies it.
    virtual void SetVSync(bool on) = 0;
    virtual bool GetVSync() const = 0;

protected:
    // Stops being the current renderer, when it is. Implementations call it
    // first thing in their destructors, before their members go: a renderer
    // being destroyed must never be handed out (and counted) again.
    void StopBeingCurrent();
};

// The current renderer, or an empty reference when there is none.
Core::Ref<IRenderer> GetRenderer();

// Makes renderer the current one (null: none). Renderer factories call it;
// the current renderer is not counted and stops being current when it is
// destroyed.
void SetCurrentRenderer(IRenderer* renderer);

// True when the current renderer's list of OpenGL extensions holds name.
bool IsExtensionSupported(std::string_view name);

// Renderers that know the driver's extension names implement this beside
// IRenderer; IsExtensionSupported asks the current renderer through it.
class ExtensionList {
public:
    virtual bool HasGLExtension(std::string_view name) const = 0;

protected:
    ~ExtensionList() = default;
};

} // namespace Renderer
