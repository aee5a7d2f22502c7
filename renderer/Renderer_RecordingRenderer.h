#pragma once

// Renderer::RecordingRenderer: the null backend beside the OpenGL renderer.
//
// It draws nothing and needs no OpenGL context. It records every call made
// through IRenderer and every draw that would reach the screen together with
// what was in force at that moment; the state itself is kept by RendererBase,
// as for the OpenGL renderer. Its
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
#include "renderer/Renderer_Operation.h"
#include "renderer/Renderer_RenderStates.h"
#include "renderer/Renderer_RendererBase.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "renderer/Renderer_TextureSize.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Renderer {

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

class RecordingRenderer : public RendererBase, public ExtensionList {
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

    // --- State beyond what the interface's getters give (the kept state's
    // own inspection is RendererBase's).

    Math::Color GetClearColor() const { return clearColor; }
    float GetClearDepth() const { return clearDepth; }
    std::int32_t GetClearStencil() const { return clearStencil; }

    // --- Configuration.

    // The OpenGL extension names the renderer reports (none at start).
    void SetGLExtensions(std::initializer_list<std::string_view> names);
    bool HasGLExtension(std::string_view name) const override;
    // Texture units the emulated hardware has, 1 to 32 (8 at start); with 1
    // it has no multitexture, and every unit's state lands on unit 0.
    void SetTextureUnitCount(std::int32_t count) { KeepTextureUnitCount(count); }
    // Whether the display accepts the full-screen mode (true at start); when
    // not, ToggleFullScreen from a window changes nothing.
    void SetFullScreenAvailable(bool available) { fullScreenAvailable = available; }
    // The size of the fake texture the registry makes for fileName. Names
    // without one are measured from the file (PeekSurfaceSize: the image's or
    // raw file's header, else the 256 x 256 default pattern).
    void SetTextureSize(std::string_view fileName, std::int32_t width, std::int32_t height);
    TextureRegistry* GetTextureRegistry() const { return textureRegistry.get(); }

protected:
    void OnCall(Operation operation, std::int32_t index) const override;
    void SendDraw(Operation operation, PrimitiveKind kind, std::int32_t first, std::int32_t count,
                  const void* indices, bool indices16) override;
    // A rectangle takes no arrays: its corners are recorded as a fan.
    void SendRectangle(float x1, float y1, float x2, float y2) override;
    void QueueSurface(const DrawSurfaceParameters& parameters) override;
    // The raster pass runs the queued copies and empties the queue, which
    // releases their surfaces.
    void SendPresent() override;
    // The hardware refuses a negative size and keeps its rectangle; larger
    // sizes are cut to its limit, and the depth range to 0 to 1.
    void SendViewport() override;
    ViewportRect QueryViewport() const override { return hardwareViewport; }
    void SendClear(bool color, bool depth, bool stencil, const Math::Color& colorValue,
                   float depthValue, std::int32_t stencilValue) override;
    // Nothing is rasterised: every pixel is the last clear colour.
    void ReadBackPixels(std::uint8_t* out) const override;
    void SwitchFullScreen() override;

private:
    RecordingRenderer(const RendererSettings& settings, bool withTextureRegistry);

    void RecordDraw(Operation operation, PrimitiveKind kind, std::int32_t first, std::int32_t count,
                    const void* indices, bool indices16, const float* positions,
                    const float* texCoords, const float* colors);
    Core::Ref<ITexture> MakeFakeTexture(const Core::String& fileName, bool mipmaps);

    ViewportRect hardwareViewport; // as the hardware would report it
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
