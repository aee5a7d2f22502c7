#pragma once

// Renderer::RendererBase: the state every renderer keeps, kept once.
//
// It sits between IRenderer and the backends (the OpenGL renderer, the
// recording renderer, the tests' counting renderer) and owns what the
// interface lets a caller set and read back: the 25 render states, the
// texture, light and buffer slots, the client arrays, the primitive kind,
// the matrices, the viewport, the line stipple, the settings and the current
// colour. It makes every range check and answers every getter, so no two
// backends can differ on what a call keeps or what a getter answers.
//
// Each operation first counts itself (and reports itself through OnCall to
// a renderer that records), then checks its arguments, keeps the value, and only then hands it
// to a protected Send... hook that the backend implements. A value equal to
// the kept one is not handed on: backends see changes only, which is what
// keeps a frame's OpenGL traffic small. So the kept state must be true of
// the device: a backend calls ResendKeptState once its device is ready (and
// again whenever the device may have lost it), which hands every kept value
// on, changed or not.
//
// Things the kept state cannot see are said where they happen: a draw with a
// colour array leaves the device's current colour undefined, so the next
// SetCurrentColor is always handed on; a texture-unit state is handed on
// again whenever the texture it was applied to has changed, since filters
// and wraps belong to the texture.
//
// The hooks do nothing here, so the smallest backend (a renderer that counts)
// overrides SendDraw and nothing else.

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_Operation.h"
#include "renderer/Renderer_RenderStates.h"

#include <cstdint>

namespace Renderer {

// The 25 render states, in the interface's order.
enum class StateKind : std::uint8_t {
    Material,
    NormalizeNormals,
    Lighting,
    TextureUnit7,
    TextureUnit6,
    TextureUnit5,
    TextureUnit4,
    TextureUnit3,
    TextureUnit2,
    TextureUnit1,
    TextureUnit0,
    Line,
    Point,
    Dithering,
    TriangleOffset,
    StencilBuffer,
    DepthBuffer,
    Shading,
    Filling,
    Fog,
    Culling,
    AlphaTesting,
    AlphaBlending,
    Scissor,
    ColorMask,
};
inline constexpr int StateKindCount = 25;

// The texture unit a texture-unit state kind addresses (TextureUnit0 -> 0).
constexpr std::int32_t UnitOf(StateKind kind) {
    return static_cast<std::int32_t>(StateKind::TextureUnit0) - static_cast<std::int32_t>(kind);
}
constexpr bool IsTextureUnitState(StateKind kind) {
    return kind >= StateKind::TextureUnit7 && kind <= StateKind::TextureUnit0;
}
// The texture-unit state kind of unit (0 to 7).
constexpr StateKind UnitStateKind(std::int32_t unit) {
    return static_cast<StateKind>(static_cast<std::int32_t>(StateKind::TextureUnit0) - unit);
}

// The client arrays a renderer takes pointers to.
enum class ClientArray : std::uint8_t { Vertex, Normal, Color, SecondaryColor, TexCoord };

class RendererBase : public IRenderer {
public:
    // Texture slots, unit indices 0 to 31.
    static constexpr std::int32_t TextureSlotCount = 32;
    // Texture matrices and texture-unit states, units 0 to 7.
    static constexpr std::int32_t TextureMatrixCount = 8;
    static constexpr std::int32_t LightCount = 8;
    static constexpr std::int32_t VertexBufferCount = 16;

    // --- Kept state beyond what the interface's getters give.

    const RenderStates& GetStates() const { return states; }
    // Units the device has (1 to 32); with 1 every unit's state and texture
    // land on unit 0.
    std::int32_t GetTextureUnitCount() const { return textureUnitCount; }
    // The unit that texture-unit states, textures and texture matrices last
    // selected (always 0 with a single unit).
    std::int32_t GetCurrentTextureUnit() const { return currentTextureUnit; }
    Math::Matrix4 GetModelviewMatrix() const { return modelview; }
    // The rectangle as SetViewport kept it (GetViewport answers what the
    // device kept).
    ViewportRect GetKeptViewport() const { return viewport; }
    Math::Vector4D GetTexGenPlane() const { return texGenPlane; }
    const float* GetVertexArray() const { return vertexArray; }
    const float* GetNormalArray() const { return normalArray; }
    const float* GetColorArray() const { return colorArray; }
    const float* GetSecondaryColorArray() const { return secondaryColorArray; }
    // Null for a unit outside 0 to 31.
    const float* GetTexCoordArray(std::int32_t unit) const;
    // The index array and whether it is 16-bit; null when none is set.
    const void* GetIndexArray() const { return indexArray; }
    bool HasIndices16() const { return indices16; }
    Core::Ref<IBuffer> GetVertexBuffer(std::int32_t index) const;
    // Whether any vertex-buffer slot holds a buffer (the arrays are then
    // offsets into it), without a look at each slot.
    bool AnyVertexBufferBound() const { return vertexBuffersBound != 0; }
    Core::Ref<IBuffer> GetIndexBuffer() const { return indexBuffer; }

    // --- IRenderer: every operation, in the interface's order.

    void SetMaterial(const Material& state) final;
    void SetNormalizeNormals(const NormalizeNormalsState& state) final;
    void SetLighting(const LightingState& state) final;
    void SetTextureUnit7(const TextureUnit7State& state) final;
    void SetTextureUnit6(const TextureUnit6State& state) final;
    void SetTextureUnit5(const TextureUnit5State& state) final;
    void SetTextureUnit4(const TextureUnit4State& state) final;
    void SetTextureUnit3(const TextureUnit3State& state) final;
    void SetTextureUnit2(const TextureUnit2State& state) final;
    void SetTextureUnit1(const TextureUnit1State& state) final;
    void SetTextureUnit0(const TextureUnit0State& state) final;
    void SetLine(const LineState& state) final;
    void SetPoint(const PointState& state) final;
    void SetDithering(const DitheringState& state) final;
    void SetTriangleOffset(const TriangleOffsetState& state) final;
    void SetStencilBuffer(const StencilBufferState& state) final;
    void SetDepthBuffer(const DepthBufferState& state) final;
    void SetShading(const ShadingState& state) final;
    void SetFilling(const FillingState& state) final;
    void SetFog(const FogState& state) final;
    void SetCulling(const CullingState& state) final;
    void SetAlphaTesting(const AlphaTestingState& state) final;
    void SetAlphaBlending(const AlphaBlendingState& state) final;
    void SetScissor(const ScissorState& state) final;
    void SetColorMask(const ColorMaskState& state) final;

    void GetMaterial(Material& state) const final;
    void GetNormalizeNormals(NormalizeNormalsState& state) const final;
    void GetLighting(LightingState& state) const final;
    void GetTextureUnit7(TextureUnit7State& state) const final;
    void GetTextureUnit6(TextureUnit6State& state) const final;
    void GetTextureUnit5(TextureUnit5State& state) const final;
    void GetTextureUnit4(TextureUnit4State& state) const final;
    void GetTextureUnit3(TextureUnit3State& state) const final;
    void GetTextureUnit2(TextureUnit2State& state) const final;
    void GetTextureUnit1(TextureUnit1State& state) const final;
    void GetTextureUnit0(TextureUnit0State& state) const final;
    void GetLine(LineState& state) const final;
    void GetPoint(PointState& state) const final;
    void GetDithering(DitheringState& state) const final;
    void GetTriangleOffset(TriangleOffsetState& state) const final;
    void GetStencilBuffer(StencilBufferState& state) const final;
    void GetDepthBuffer(DepthBufferState& state) const final;
    void GetShading(ShadingState& state) const final;
    void GetFilling(FillingState& state) const final;
    void GetFog(FogState& state) const final;
    void GetCulling(CullingState& state) const final;
    void GetAlphaTesting(AlphaTestingState& state) const final;
    void GetAlphaBlending(AlphaBlendingState& state) const final;
    void GetScissor(ScissorState& state) const final;
    void GetColorMask(ColorMaskState& state) const final;

    // Units 0 to 31; others are ignored.
    void SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) final;
    Core::Ref<ITexture> GetTexture(std::int32_t unit) const final;
    // Lights 0 to 7; others are ignored. Always handed on: a light is an
    // object whose fields its owner may have changed in place.
    void SetLight(std::int32_t index, const Core::Ref<Light>& light) final;
    Core::Ref<Light> GetLight(std::int32_t index) const final;
    void SetTexGenPlane(const Math::Vector4D& plane) final;
    void SetCurrentColor(const Math::Color& color) final;
    Math::Color GetCurrentColor() const final;
    void SetVertexArray(const float* positions) final;
    void SetNormalArray(const float* normals) final;
    void SetColorArray(const float* colors) final;
    void SetSecondaryColorArray(const float* colors) final;
    // Units 0 to 31; others are ignored.
    void SetTexCoordArray(std::int32_t unit, const float* coordinates) final;
    void SetIndexArray32(const std::uint32_t* indices) final;
    void SetIndexArray16(const std::uint16_t* indices) final;
    void SetPrimitiveKind(PrimitiveKind kind) final;
    PrimitiveKind GetPrimitiveKind() const final;
    void DrawRange(std::int32_t first, std::int32_t last) final;
    void Draw(std::int32_t count) final;
    void DrawPrimitives(PrimitiveKind kind, std::int32_t first, std::int32_t primitiveCount) final;
    void DrawIndexedPrimitives(PrimitiveKind kind, std::int32_t firstIndex,
                               std::int32_t primitiveCount) final;
    // Slots 0 to 15; others are ignored.
    void SetVertexBuffer(std::int32_t index, const Core::Ref<IBuffer>& buffer) final;
    void SetIndexBuffer(const Core::Ref<IBuffer>& buffer) final;
    void DrawSurface(const DrawSurfaceParameters& parameters) final;
    void DrawRectangle(float x1, float y1, float x2, float y2) final;
    void SetLineStipple(bool enabled) final;
    bool IsLineStipple() const final;
    void SetLineStipplePattern(std::uint16_t pattern) final;
    std::uint16_t GetLineStipplePattern() const final;
    void SetLineStippleFactor(std::int32_t factor) final;
    std::int32_t GetLineStippleFactor() const final;
    void Present() final;
    void SetViewport(const ViewportRect& viewport) final;
    ViewportRect GetViewport() const final;
    void SetWorldMatrix(const Math::Matrix4& matrix) final;
    Math::Matrix4 GetWorldMatrix() const final;
    void SetViewMatrix(const Math::Matrix4& matrix) final;
    Math::Matrix4 GetViewMatrix() const final;
    void SetProjectionMatrix(const Math::Matrix4& matrix) final;
    Math::Matrix4 GetProjectionMatrix() const final;
    // Units 0 to 7; others are ignored.
    void SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) final;
    Math::Matrix4 GetTextureMatrix(std::int32_t unit) const final;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) const final;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const final;
    void ClearColorBuffer(const Math::Color& color) final;
    void ClearDepthBuffer(float depth) final;
    void ClearStencilBuffer(std::int32_t value) final;
    void ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) final;
    void ReadPixels(std::uint8_t* out) const final;
    void SetSettings(const RendererSettings& settings) final;
    RendererSettings GetSettings() const final;
    FixedTriple GetFixedTriple() const final;
    void ToggleFullScreen() final;
    void SetVSync(bool on) final;
    bool GetVSync() const final;

protected:
    // Construction values: identity matrices, the viewport (0, 0, width,
    // height, 0, 1), colour (0, 0, 0, 1), triangles, stipple off with pattern
    // 0xAAAA and factor 1, the default render states, one texture unit.
    explicit RendererBase(const RendererSettings& settings);

    // Units the device has, clamped to 1 to 32. Set before the first
    // texture call.
    void KeepTextureUnitCount(std::int32_t count);
    // Hands every kept value to the hooks, equal or not, so that the device
    // holds what the getters answer. The selected unit stays as it was.
    void ResendKeptState();

    // The texture slot of unit (0 to 31).
    const Core::Ref<ITexture>& TextureSlot(std::int32_t unit) const { return textures[unit]; }
    const Math::Color& KeptCurrentColor() const { return currentColor; }
    // False while the device's current colour is undefined (after a draw
    // with a colour array, until the next SetCurrentColor).
    bool IsCurrentColorHeld() const { return currentColorHeld; }
    // What the device has bound on deviceUnit (0 to 31), and whether the
    // texture-unit state of kind is the one it last took, on that texture.
    const ITexture* DeviceTexture(std::int32_t deviceUnit) const {
        return boundTextures[deviceUnit];
    }
    bool IsUnitStateOnDevice(StateKind kind, std::int32_t deviceUnit) const {
        return appliedUnitState[deviceUnit] == static_cast<std::int8_t>(kind);
    }
    const Core::Ref<Light>& KeptLight(std::int32_t index) const { return lights[index]; }
    const Math::Matrix4& KeptWorld() const { return world; }
    const Math::Matrix4& KeptView() const { return view; }
    const Math::Matrix4& KeptProjection() const { return projection; }
    const Math::Matrix4& KeptTextureMatrix(std::int32_t unit) const {
        return textureMatrices[unit];
    }

    // Every operation made through the interface, getters included.
    mutable std::uint64_t calls = 0;
    // Set by a backend that wants OnCall for every operation (a recording
    // renderer); the others pay no call for it.
    bool reportsCalls = false;

    // --- Hooks. Each runs after the value was checked and kept.

    // Every operation, first thing, getters included, when reportsCalls is
    // set; index is the unit, light or buffer slot the call names, else -1.
    virtual void OnCall(Operation /*operation*/, std::int32_t /*index*/) const {}
    // The kept state of kind changed. A texture-unit state is applied to the
    // selected unit (GetCurrentTextureUnit), which its call selected first.
    virtual void SendState(StateKind /*kind*/) {}
    // The selected texture unit changed (to GetCurrentTextureUnit).
    virtual void SendTextureUnit() {}
    // Binds texture (null: none) on the selected unit.
    virtual void SendTexture(const ITexture* /*texture*/) {}
    virtual void SendLight(std::int32_t /*index*/) {}
    virtual void SendCurrentColor() {}
    // The kept pointer of array changed (unit: the texture-coordinate unit).
    virtual void SendClientArray(ClientArray /*array*/, std::int32_t /*unit*/) {}
    // A draw that passed the checks: count vertices from first, through
    // indices (16- or 32-bit, advanced by first) when not null. operation is
    // the interface's draw that made it.
    virtual void SendDraw(Operation /*operation*/, PrimitiveKind /*kind*/, std::int32_t /*first*/,
                          std::int32_t /*count*/, const void* /*indices*/, bool /*indices16*/) {}
    virtual void SendRectangle(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
    virtual void QueueSurface(const DrawSurfaceParameters& /*parameters*/) {}
    // Enable flag, pattern and factor.
    virtual void SendLineStipple() {}
    virtual void SendPresent() {}
    virtual void SendViewport() {}
    // What the device kept of the viewport; the kept rectangle by default.
    virtual ViewportRect QueryViewport() const { return viewport; }
    // The modelview (view x world) changed.
    virtual void SendModelview() {}
    virtual void SendProjection() {}
    // The texture matrix of unit (0 to 7, the selected one) changed.
    virtual void SendTextureMatrix(std::int32_t /*unit*/) {}
    // Object to window coordinates (inverse: back) with the kept modelview,
    // projection and viewport; the default does the arithmetic in doubles.
    virtual bool TransformPoint(bool inverse, Math::Vector3D& out, const Math::Vector3D& in) const;
    // The buffers named, with their clear values.
    virtual void SendClear(bool /*color*/, bool /*depth*/, bool /*stencil*/,
                           const Math::Color& /*colorValue*/, float /*depthValue*/,
                           std::int32_t /*stencilValue*/) {}
    virtual void ReadBackPixels(std::uint8_t* /*out*/) const {}
    // Switches between window and full screen and sets settings.fullScreen
    // to what the display did.
    virtual void SwitchFullScreen() {}
    // settings.vsync changed or is asked for again.
    virtual void SendVSync() {}

    RendererSettings settings;

private:
    void Note(Operation operation, std::int32_t index) const {
        ++calls;
        if (reportsCalls)
            OnCall(operation, index);
    }
    template <typename T>
    void KeepState(T& kept, const T& state, StateKind kind);
    template <typename T>
    void KeepTextureUnit(T& kept, const T& state, StateKind kind);
    // Selects unit when the device has it, else unit 0.
    void SelectUnit(std::int32_t unit);
    // The device unit a slot index lands on.
    std::int32_t DeviceUnit(std::int32_t unit) const;
    void KeepArray(const float*& kept, const float* pointer, ClientArray array, std::int32_t unit);
    void DrawKept(Operation operation, std::int32_t first, std::int64_t count);
    void SendAnyDraw(Operation operation, PrimitiveKind kind, std::int32_t first,
                     std::int32_t count, const void* indices, bool sixteenBit);

    RenderStates states;
    std::int32_t textureUnitCount = 1;
    std::int32_t currentTextureUnit = 0;
    Core::Ref<ITexture> textures[TextureSlotCount];
    // What the device has bound on each of its units: always the texture of
    // the slot that last bound it, which still holds it.
    const ITexture* boundTextures[TextureSlotCount] = {};
    // And its handle then: a texture loaded again has a new one.
    std::uint32_t boundHandles[TextureSlotCount] = {};
    // Per device unit, the texture-unit state kind last applied to it, or
    // -1 when its texture changed since (a new texture needs its filters).
    std::int8_t appliedUnitState[TextureSlotCount];
    Core::Ref<Light> lights[LightCount];
    Core::Ref<IBuffer> vertexBuffers[VertexBufferCount];
    std::int32_t vertexBuffersBound = 0; // slots holding a buffer
    Core::Ref<IBuffer> indexBuffer;
    Math::Matrix4 world;
    Math::Matrix4 view;
    Math::Matrix4 modelview; // view x world
    Math::Matrix4 projection;
    Math::Matrix4 textureMatrices[TextureMatrixCount];
    ViewportRect viewport;
    Math::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    // False once a draw with a colour array left the device's colour
    // undefined.
    bool currentColorHeld = true;
    Math::Vector4D texGenPlane{0.0f, 0.0f, 0.0f, 0.0f};
    const float* vertexArray = nullptr;
    const float* normalArray = nullptr;
    const float* colorArray = nullptr;
    const float* secondaryColorArray = nullptr;
    const float* texCoordArrays[TextureSlotCount] = {};
    const void* indexArray = nullptr;
    bool indices16 = false;
    PrimitiveKind primitiveKind = PrimitiveTriangles;
    bool lineStipple = false;
    std::uint16_t lineStipplePattern = 0xAAAA;
    std::int32_t lineStippleFactor = 1;
};

} // namespace Renderer
