#pragma once

// Renderer::RecordingRenderer: the null backend beside the OpenGL renderer.
//
// It draws nothing and needs no OpenGL context. It records every call made
// through IRenderer, keeps every piece of state the way the OpenGL renderer
// keeps it (current state objects, texture and light slots, client arrays,
// matrices, viewport, stipple, settings), and records every draw that would
// reach the screen together with what was in force at that moment. Its
// texture registry makes fake textures, so code that loads textures runs too.
//
// In a test:
//
//     auto renderer = Renderer::RecordingRenderer::Create(800, 600); // now current
//     renderer->SetTextureSize("\\Resources\\hero.png", 64, 32);       // optional
//     ... code under test draws ...
//     ASSERT_EQ(renderer->GetDraws().size(), 1u);
//     const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
//     EXPECT_EQ(draw.primitiveKind, Renderer::PrimitiveTriangles);
//     EXPECT_EQ(draw.textures[0]->GetWidth(), 64);
//     EXPECT_TRUE(draw.states.alphaBlending.isEnabled);
//     EXPECT_EQ(draw.world, expectedWorld);
//     EXPECT_THAT(renderer->GetCallNames(Renderer::CallFilter::WithoutGetters),
//                 testing::ElementsAre("SetTexture(0)", "SetAlphaBlending", "Draw"));
//     renderer->ClearRecording(); // next frame; state stays
//
// Dropping the last reference destroys it and leaves no current renderer.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "math/Math_Vector2D.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_RenderStates.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "renderer/Renderer_TextureSize.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Renderer {

// Every operation of IRenderer, in the interface's order.
#define ORVANE_RENDERER_OPERATIONS(X)                                                              \
    X(SetMaterial)                                                                                 \
    X(SetNormalizeNormals)                                                                         \
    X(SetLighting)                                                                                 \
    X(SetTextureUnit7)                                                                             \
    X(SetTextureUnit6)                                                                             \
    X(SetTextureUnit5)                                                                             \
    X(SetTextureUnit4)                                                                             \
    X(SetTextureUnit3)                                                                             \
    X(SetTextureUnit2)                                                                             \
    X(SetTextureUnit1)                                                                             \
    X(SetTextureUnit0)                                                                             \
    X(SetLine)                                                                                     \
    X(SetPoint)                                                                                    \
    X(SetDithering)                                                                                \
    X(SetTriangleOffset)                                                                           \
    X(SetStencilBuffer)                                                                            \
    X(SetDepthBuffer)                                                                              \
    X(SetShading)                                                                                  \
    X(SetFilling)                                                                                  \
    X(SetFog)                                                                                      \
    X(SetCulling)                                                                                  \
    X(SetAlphaTesting)                                                                             \
    X(SetAlphaBlending)                                                                            \
    X(SetScissor)                                                                                  \
    X(SetColorMask)                                                                                \
    X(GetMaterial)                                                                                 \
    X(GetNormalizeNormals)                                                                         \
    X(GetLighting)                                                                                 \
    X(GetTextureUnit7)                                                                             \
    X(GetTextureUnit6)                                                                             \
    X(GetTextureUnit5)                                                                             \
    X(GetTextureUnit4)                                                                             \
    X(GetTextureUnit3)                                                                             \
    X(GetTextureUnit2)                                                                             \
    X(GetTextureUnit1)                                                                             \
    X(GetTextureUnit0)                                                                             \
    X(GetLine)                                                                                     \
    X(GetPoint)                                                                                    \
    X(GetDithering)                                                                                \
    X(GetTriangleOffset)                                                                           \
    X(GetStencilBuffer)                                                                            \
    X(GetDepthBuffer)                                                                              \
    X(GetShading)                                                                                  \
    X(GetFilling)                                                                                  \
    X(GetFog)                                                                                      \
    X(GetCulling)                                                                                  \
    X(GetAlphaTesting)                                                                             \
    X(GetAlphaBlending)                                                                            \
    X(GetScissor)                                                                                  \
    X(GetColorMask)                                                                                \
    X(SetTexture)                                                                                  \
    X(GetTexture)                                                                                  \
    X(SetLight)                                                                                    \
    X(GetLight)                                                                                    \
    X(SetTexGenPlane)                                                                              \
    X(SetCurrentColor)                                                                             \
    X(GetCurrentColor)                                                                             \
    X(SetVertexArray)                                                                              \
    X(SetNormalArray)                                                                              \
    X(SetColorArray)                                                                               \
    X(SetSecondaryColorArray)                                                                      \
    X(SetTexCoordArray)                                                                            \
    X(SetIndexArray32)                                                                             \
    X(SetIndexArray16)                                                                             \
    X(SetPrimitiveKind)                                                                            \
    X(GetPrimitiveKind)                                                                            \
    X(DrawRange)                                                                                   \
    X(Draw)                                                                                        \
    X(DrawPrimitives)                                                                              \
    X(DrawIndexedPrimitives)                                                                       \
    X(SetVertexBuffer)                                                                             \
    X(SetIndexBuffer)                                                                              \
    X(DrawSurface)                                                                                 \
    X(DrawRectangle)                                                                               \
    X(SetLineStipple)                                                                              \
    X(IsLineStipple)                                                                               \
    X(SetLineStipplePattern)                                                                       \
    X(GetLineStipplePattern)                                                                       \
    X(SetLineStippleFactor)                                                                        \
    X(GetLineStippleFactor)                                                                        \
    X(Present)                                                                                     \
    X(SetViewport)                                                                                 \
    X(GetViewport)                                                                                 \
    X(SetWorldMatrix)                                                                              \
    X(GetWorldMatrix)                                                                              \
    X(SetViewMatrix)                                                                               \
    X(GetViewMatrix)                                                                               \
    X(SetProjectionMatrix)                                                                         \
    X(GetProjectionMatrix)                                                                         \
    X(SetTextureMatrix)                                                                            \
    X(GetTextureMatrix)                                                                            \
    X(Project)                                                                                     \
    X(Unproject)                                                                                   \
    X(ClearColorBuffer)                                                                            \
    X(ClearDepthBuffer)                                                                            \
    X(ClearStencilBuffer)                                                                          \
    X(ClearBuffers)                                                                                \
    X(ReadPixels)                                                                                  \
    X(SetSettings)                                                                                 \
    X(GetSettings)                                                                                 \
    X(GetFixedTriple)                                                                              \
    X(ToggleFullScreen)                                                                            \
    X(SetVSync)                                                                                    \
    X(GetVSync)

enum class Operation : std::uint8_t {
#define ORVANE_OPERATION_ENUM(name) name,
    ORVANE_RENDERER_OPERATIONS(ORVANE_OPERATION_ENUM)
#undef ORVANE_OPERATION_ENUM
};
inline constexpr int OperationCount = 104;

// "SetMaterial", "Draw", ...
const char* GetOperationName(Operation operation);
// The operations that only read: Get..., Is..., Project and Unproject.
bool IsQuery(Operation operation);

// One call made through IRenderer.
struct RecordedCall {
    Operation operation;
    // The unit, light or buffer slot the call names; -1 for the others.
    std::int32_t index = -1;
    // For a draw operation that drew: its position in GetDraws(); else -1.
    std::int32_t draw = -1;

    // "SetTexture(0)", "SetAlphaBlending", ...
    std::string GetName() const;
};

// One draw that reaches the screen, with what was in force at that moment.
struct RecordedDraw {
    Operation operation = Operation::Draw;            // Draw, DrawRange, DrawPrimitives,
                                                      // DrawIndexedPrimitives or DrawRectangle
    PrimitiveKind primitiveKind = PrimitiveTriangles; // a rectangle is a triangle fan
    std::int32_t first = 0;                           // first vertex, or first index when indexed
    std::int32_t count = 0;                           // vertices (indices when indexed) sent
    bool indexed = false;                   // vertices picked through an index array or buffer
    bool indices16 = false;                 // those indices are 16-bit
    Core::Vector<std::uint32_t> indices;    // the indices sent, when indexed
    Core::Vector<Math::Vector3D> positions; // of the vertices drawn, in order;
                                            // empty without a vertex array
    Core::Vector<Math::Vector2D> texCoords; // unit 0's, when that array is set
    Core::Vector<Math::Color> colors;       // when a colour array is set
    Core::Ref<ITexture> textures[8];        // texture slots 0 to 7
    RenderStates states;
    Math::Color currentColor;
    Math::Matrix4 world;
    Math::Matrix4 view;
    Math::Matrix4 modelview; // view x world
    Math::Matrix4 projection;
    Math::Matrix4 textureMatrices[8];
    ViewportRect viewport; // as kept by SetViewport

    // The texture on unit 0.
    const Core::Ref<ITexture>& GetTexture() const { return textures[0]; }
};

enum class CallFilter { All, WithoutGetters };

class RecordingRenderer : public IRenderer, public ExtensionList {
public:
    // Largest viewport side the emulated hardware keeps (GL_MAX_VIEWPORT_DIMS).
    static constexpr std::int32_t MaxViewportSize = 16384;

    // A recording renderer for a back buffer of width x height, made the
    // current renderer, with a texture registry of fake textures.
    static Core::Ref<RecordingRenderer> Create(std::int32_t width = 800, std::int32_t height = 600);
    // The same from a whole creation record. Without a registry, the caller
    // provides one (a test of OpenGL textures, for one).
    static Core::Ref<RecordingRenderer> Create(const RendererSettings& settings,
                                               bool withTextureRegistry = true);

    // Stops being current and destroys its registry.
    ~RecordingRenderer() override;

    // --- What was recorded.

    const Core::Vector<RecordedCall>& GetCalls() const { return calls; }
    // The calls' names in order; WithoutGetters leaves out the queries.
    std::vector<std::string> GetCallNames(CallFilter filter = CallFilter::All) const;
    std::size_t CountCalls(Operation operation) const;
    const Core::Vector<RecordedDraw>& GetDraws() const { return draws; }
    // Every DrawSurface call's parameters, in order.
    const Core::Vector<DrawSurfaceParameters>& GetSurfaceDraws() const { return surfaceDraws; }
    // Surface copies queued for the next Present.
    std::size_t GetQueuedSurfaceCount() const { return queuedSurfaces.size(); }
    std::int32_t GetPresentCount() const { return presentCount; }
    // Forgets calls, draws and surface draws; every piece of state stays.
    void ClearRecording();

    // --- State beyond what the interface's getters give.

    const RenderStates& GetStates() const { return states; }
    // The unit that texture-unit states, textures and texture matrices last
    // selected (always 0 with a single unit).
    std::int32_t GetCurrentTextureUnit() const { return currentTextureUnit; }
    Math::Matrix4 GetModelviewMatrix() const { return modelview; }
    // The rectangle as SetViewport kept it (GetViewport answers what the
    // hardware kept).
    ViewportRect GetKeptViewport() const { return viewport; }
    Math::Vector4D GetTexGenPlane() const { return texGenPlane; }
    const float* GetVertexArray() const { return vertexArray; }
    const float* GetNormalArray() const { return normalArray; }
    const float* GetColorArray() const { return colorArray; }
    const float* GetSecondaryColorArray() const { return secondaryColorArray; }
    const float* GetTexCoordArray(std::int32_t unit) const;
    // The index array and whether it is 16-bit; null when none is set.
    const void* GetIndexArray() const { return indexArray; }
    bool HasIndices16() const { return indices16; }
    Core::Ref<IBuffer> GetVertexBuffer(std::int32_t index) const;
    Core::Ref<IBuffer> GetIndexBuffer() const { return indexBuffer; }
    Math::Color GetClearColor() const { return clearColor; }
    float GetClearDepth() const { return clearDepth; }
    std::int32_t GetClearStencil() const { return clearStencil; }

    // --- Configuration.

    // The OpenGL extension names the renderer reports (none at start).
    void SetGLExtensions(std::initializer_list<std::string_view> names);
    bool HasGLExtension(std::string_view name) const override;
    // Texture units the emulated hardware has, 1 to 32 (8 at start); with 1
    // it has no multitexture, and every unit's state lands on unit 0.
    void SetTextureUnitCount(std::int32_t count);
    // Whether the display accepts the full-screen mode (true at start); when
    // not, ToggleFullScreen from a window changes nothing.
    void SetFullScreenAvailable(bool available) { fullScreenAvailable = available; }
    // The size of the fake texture the registry makes for fileName. Names
    // without one are measured from the file (PeekSurfaceSize: the image's or
    // raw file's header, else the 256 x 256 default pattern).
    void SetTextureSize(std::string_view fileName, std::int32_t width, std::int32_t height);
    TextureRegistry* GetTextureRegistry() const { return textureRegistry.get(); }

    // --- IRenderer.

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

    void SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) override;
    Core::Ref<ITexture> GetTexture(std::int32_t unit) const override;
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
    void SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(std::int32_t unit) const override;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) const override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const override;
    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(std::int32_t value) override;
    void ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) override;
    // Nothing is rasterised: every pixel is the last clear colour.
    void ReadPixels(std::uint8_t* out) const override;
    void SetSettings(const RendererSettings& settings) override;
    RendererSettings GetSettings() const override;
    FixedTriple GetFixedTriple() const override;
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override;

private:
    RecordingRenderer(const RendererSettings& settings, bool withTextureRegistry);

    void Record(Operation operation, std::int32_t index = -1) const;
    void SelectUnit(std::int32_t unit);
    // Records the draw that the last recorded call makes.
    void RecordDraw(Operation operation, std::int32_t kind, std::int32_t first, std::int32_t count,
                    const void* indices, bool indices16);
    Core::Ref<ITexture> MakeFakeTexture(const Core::String& fileName, bool mipmaps);

    RendererSettings settings;
    std::int32_t textureUnitCount = 8;
    std::int32_t currentTextureUnit = 0;
    RenderStates states;
    Core::Ref<ITexture> textures[32];
    Core::Ref<Light> lights[8];
    Core::Ref<IBuffer> vertexBuffers[16];
    Core::Ref<IBuffer> indexBuffer;
    Math::Matrix4 world;
    Math::Matrix4 view;
    Math::Matrix4 modelview;
    Math::Matrix4 projection;
    Math::Matrix4 textureMatrices[8];
    ViewportRect viewport;         // as kept
    ViewportRect hardwareViewport; // as the hardware would report it
    Math::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector4D texGenPlane{0.0f, 0.0f, 0.0f, 0.0f};
    const float* vertexArray = nullptr;
    const float* normalArray = nullptr;
    const float* colorArray = nullptr;
    const float* secondaryColorArray = nullptr;
    const float* texCoordArrays[32] = {};
    const void* indexArray = nullptr;
    bool indices16 = false;
    PrimitiveKind primitiveKind = PrimitiveTriangles;
    bool lineStipple = false;
    std::uint16_t lineStipplePattern = 0xAAAA;
    std::int32_t lineStippleFactor = 1;
    Math::Color clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepth = 1.0f;
    std::int32_t clearStencil = 0;
    bool fullScreenAvailable = true;
    Core::Vector<Core::String> extensions;
    Core::Map<Core::String, TextureSize, std::less<>> textureSizes;
    std::unique_ptr<TextureRegistry> textureRegistry;

    mutable Core::Vector<RecordedCall> calls;
    Core::Vector<RecordedDraw> draws;
    Core::Vector<DrawSurfaceParameters> surfaceDraws;
    Core::Vector<DrawSurfaceParameters> queuedSurfaces;
    std::int32_t presentCount = 0;
};

} // namespace Renderer
