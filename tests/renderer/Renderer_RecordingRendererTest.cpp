#include "RendererTestSupport.h"
#include "support/VirtualSlot.h"

#include "renderer/Renderer_DisplayMode.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "renderer/Renderer_States.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Renderer;
using OrvaneTest::SlotOf;
using ::testing::ElementsAre;

TEST(RendererInterface, OperationsFollowThoseOfObjectInTheirFixedOrder) {
    // Core::Object's eight operations take nine slots (two for the destructor).
    ASSERT_EQ(SlotOf(&Core::Object::GetScript), 0);
    ASSERT_EQ(SlotOf(&Core::Object::GetSize), 8);
    // The operation list is expanded through the macro into one slot number per operation, in list
    // order. Adding, removing or moving an operation in the interface without the same change in
    // the list breaks the size or the slot comparison.
    const std::ptrdiff_t slots[] = {
#define ORVANE_SLOT(name) SlotOf(&IRenderer::name),
        ORVANE_RENDERER_OPERATIONS(ORVANE_SLOT)
#undef ORVANE_SLOT
    };
    ASSERT_EQ(std::size(slots), static_cast<std::size_t>(OperationCount));
    // The nine slots of the base class are numbered 0 to 8, so operation 0 must sit in slot 9,
    // operation 1 in slot 10, and so on without gaps. The operation name in the message shows
    // where the order first departs.
    for (int i = 0; i < OperationCount; ++i)
        EXPECT_EQ(slots[i], 9 + i) << GetOperationName(static_cast<Operation>(i));
}

TEST(RendererCurrent, TheFactorySetsItAndDestructionClearsIt) {
    EXPECT_FALSE(GetRenderer());
    {
        const Core::Ref<RecordingRenderer> first = RecordingRenderer::Create();
        EXPECT_EQ(GetRenderer(), first);
        // A count of one shows that being the current renderer holds no reference: the caller's
        // Ref alone keeps the object alive.
        EXPECT_EQ(first->GetReferenceCount(), 1);
        // A second renderer takes over as current although the first still exists. At the closing
        // brace the locals die in reverse order, second before first, and afterwards neither may
        // be left registered.
        const Core::Ref<RecordingRenderer> second = RecordingRenderer::Create();
        EXPECT_EQ(GetRenderer(), second);
    }
    EXPECT_FALSE(GetRenderer());
    EXPECT_EQ(TextureRegistry::GetInstance(), nullptr);
}

TEST(RendererCurrent, ExtensionsAreAskedOfTheCurrentRenderer) {
    // With no current renderer the query must answer false rather than fail.
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitexture"));
    const Core::Ref<RecordingRenderer> renderer = RecordingRenderer::Create();
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitexture"));
    renderer->SetGLExtensions({"GL_ARB_multitexture", "GL_ARB_texture_non_power_of_two"});
    EXPECT_TRUE(IsExtensionSupported("GL_ARB_multitexture"));
    // This name is a prefix of a listed extension, so a plain substring search would wrongly find
    // it; names have to match as a whole.
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multi"));
}

using RendererRecording = RendererTest::WithRecordingRenderer;

TEST_F(RendererRecording, ConstructionDefaults) {
    DepthBufferState depth;
    // Set to the opposite of the expected default, so the check below passes only if the getter
    // really overwrites the caller's object.
    depth.isEnabled = false;
    renderer->GetDepthBuffer(depth);
    EXPECT_EQ(depth.compareFunction, CompareLess);
    EXPECT_TRUE(depth.isEnabled);
    EXPECT_TRUE(depth.isWriteEnabled);

    // Filled with white and a shininess of 5 for the same reason: none of these values may survive
    // the getter.
    Material material(Math::Color::White, Math::Color::White, Math::Color::White,
                      Math::Color::White, 5);
    renderer->GetMaterial(material);
    EXPECT_EQ(material.ambient, (Math::Color{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(material.diffuse, (Math::Color{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(material.shininess, 0.0f);

    EXPECT_EQ(renderer->GetCurrentColor(), (Math::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(renderer->GetPrimitiveKind(), PrimitiveTriangles);
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{0, 0, 800, 600, 0.0f, 1.0f}));
    EXPECT_FALSE(renderer->IsLineStipple());
    EXPECT_EQ(renderer->GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(renderer->GetLineStippleFactor(), 1);
    EXPECT_EQ(renderer->GetWorldMatrix(), Math::Matrix4());
    EXPECT_EQ(renderer->GetTextureMatrix(7), Math::Matrix4());
    EXPECT_FALSE(renderer->GetTexture(0));
    const FixedTriple triple = renderer->GetFixedTriple();
    EXPECT_EQ(triple.values[0], 0);
    EXPECT_EQ(triple.values[1], 1);
    EXPECT_EQ(triple.values[2], 0);
    const RendererSettings settings = renderer->GetSettings();
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.depthBits, 24);
    EXPECT_EQ(settings.stencilBits, 8);
    EXPECT_FALSE(settings.fullScreen);
}

TEST_F(RendererRecording, CallsAreRecordedWithTheirSlotAndCanBeFiltered) {
    renderer->SetTexture(2, FakeTexture::Create(4, 4));
    AlphaBlendingState blending;
    renderer->GetAlphaBlending(blending);
    renderer->SetAlphaBlending(blending);
    renderer->Present();
    EXPECT_THAT(renderer->GetCallNames(),
                ElementsAre("SetTexture(2)", "GetAlphaBlending", "SetAlphaBlending", "Present"));
    // The filter hides GetAlphaBlending but keeps the order of the other calls, which lets tests
    // compare setters and draws without depending on how often state was read.
    EXPECT_THAT(renderer->GetCallNames(CallFilter::WithoutGetters),
                ElementsAre("SetTexture(2)", "SetAlphaBlending", "Present"));
    EXPECT_EQ(renderer->CountCalls(Operation::SetAlphaBlending), 1u);

    // Clears the log of calls only. The texture bound to unit 2 and the count of presented frames
    // must outlast it.
    renderer->ClearRecording();
    EXPECT_TRUE(renderer->GetCalls().empty());
    EXPECT_TRUE(renderer->GetTexture(2)); // state stays
    EXPECT_EQ(renderer->GetPresentCount(), 1);
}

TEST_F(RendererRecording, DrawsKeepWhatWasInForce) {
    const float positions[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const float coordinates[] = {0, 0, 1, 0, 1, 1};
    const Core::Ref<ITexture> texture = FakeTexture::Create(32, 32);
    renderer->SetTexture(0, texture);
    renderer->SetVertexArray(positions);
    renderer->SetTexCoordArray(0, coordinates);
    renderer->SetWorldMatrix(Math::Matrix4::Translation(5, 6, 7));
    renderer->SetViewMatrix(Math::Matrix4::Scale(2, 2, 2));
    renderer->SetCurrentColor({1, 0, 0, 1});
    AlphaBlendingState blending;
    blending.isEnabled = true;
    renderer->SetAlphaBlending(blending);
    // Draw takes its snapshot here, so everything that the checks below expect has to be set
    // before this line.
    renderer->Draw(3);

    // Later changes do not reach the recorded draw.
    blending.isEnabled = false;
    renderer->SetAlphaBlending(blending);
    renderer->SetTexture(0, nullptr);

    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.operation, Operation::Draw);
    EXPECT_EQ(draw.primitiveKind, PrimitiveTriangles);
    EXPECT_EQ(draw.count, 3);
    EXPECT_FALSE(draw.indexed);
    EXPECT_EQ(draw.GetTexture(), texture);
    EXPECT_TRUE(draw.states.alphaBlending.isEnabled);
    EXPECT_EQ(draw.currentColor, (Math::Color{1, 0, 0, 1}));
    EXPECT_EQ(draw.world, Math::Matrix4::Translation(5, 6, 7));
    // The view matrix stands on the left of the world matrix. Since a scale and a translation do
    // not commute, swapping the factors would give a different matrix and fail here.
    EXPECT_EQ(draw.modelview, Math::Matrix4::Scale(2, 2, 2) * Math::Matrix4::Translation(5, 6, 7));
    EXPECT_EQ(draw.viewport, (ViewportRect{0, 0, 800, 600, 0, 1}));
    ASSERT_EQ(draw.positions.size(), 3u);
    EXPECT_EQ(draw.positions[2], (Math::Vector3D{1, 1, 0}));
    ASSERT_EQ(draw.texCoords.size(), 3u);
    EXPECT_EQ(draw.texCoords[1].x, 1.0f);
    // No colour array was set, so the snapshot has none; the single current colour is kept in its
    // own field.
    EXPECT_TRUE(draw.colors.empty());
    // Each recorded call carries the index of the draw it produced, or -1 when it produced none,
    // as for this last SetTexture.
    EXPECT_EQ(renderer->GetCalls().back().draw, -1);
    // Two calls follow the draw, SetAlphaBlending and SetTexture. The draw is therefore third from
    // the end, and it holds index 0, the first entry of the draw list.
    EXPECT_EQ(renderer->GetCalls()[renderer->GetCalls().size() - 3].draw, 0);
}

TEST_F(RendererRecording, DrawsThatReachNothingAreNotDraws) {
    renderer->Draw(3); // no vertex array
    const float positions[30 * 3] = {};
    // From here on a vertex array is present, so the later calls must be rejected for their own
    // reasons: a zero count, a range whose end lies before its start, a primitive kind that draws
    // nothing, or a missing index buffer.
    renderer->SetVertexArray(positions);
    renderer->Draw(0);
    renderer->DrawRange(5, 4);
    renderer->SetPrimitiveKind(static_cast<PrimitiveKind>(3));
    renderer->Draw(3);
    renderer->DrawPrimitives(static_cast<PrimitiveKind>(3), 0, 2);
    renderer->DrawPrimitives(static_cast<PrimitiveKind>(7), 0, 2);
    renderer->DrawIndexedPrimitives(PrimitiveTriangles, 0, 1); // no index buffer
    EXPECT_TRUE(renderer->GetDraws().empty());
    // Rejected draws still appear in the call log: seven draw calls plus SetVertexArray and
    // SetPrimitiveKind make nine.
    EXPECT_EQ(renderer->GetCalls().size(), 9u);
}

TEST_F(RendererRecording, RangesAndPrimitiveCounts) {
    float positions[20 * 3];
    // Each vertex carries its own number as x, so a position in a recorded draw tells which vertex
    // was fetched.
    for (int i = 0; i < 20; ++i) {
        positions[3 * i] = static_cast<float>(i);
        positions[3 * i + 1] = positions[3 * i + 2] = 0;
    }
    std::uint16_t indices[20];
    for (int i = 0; i < 20; ++i)
        indices[i] = static_cast<std::uint16_t>(19 - i);
    renderer->SetVertexArray(positions);
    renderer->SetIndexArray16(indices);
    renderer->SetPrimitiveKind(PrimitiveLines);
    // Both ends are inclusive: 10 to 19 gives ten vertices. The reversed index array maps entry 10
    // to vertex 9 and entry 19 to vertex 0, which is why x runs from 9 down to 0.
    renderer->DrawRange(10, 19);

    // Without an index array the following draws read the vertex array directly, so the strip
    // starting at 2 has x = 2 first.
    renderer->SetIndexArray16(nullptr);
    renderer->DrawPrimitives(PrimitiveLineStrip, 2, 3);
    renderer->DrawPrimitives(PrimitiveTriangleFan, 0, 4);

    ASSERT_EQ(renderer->GetDraws().size(), 3u);
    const RecordedDraw& range = renderer->GetDraws()[0];
    EXPECT_EQ(range.primitiveKind, PrimitiveLines);
    EXPECT_TRUE(range.indexed);
    EXPECT_TRUE(range.indices16);
    EXPECT_EQ(range.first, 10);
    EXPECT_EQ(range.count, 10);
    ASSERT_EQ(range.indices.size(), 10u);
    EXPECT_EQ(range.indices.front(), 9u); // index array entry 10
    EXPECT_EQ(range.positions.front().x, 9.0f);
    EXPECT_EQ(range.positions.back().x, 0.0f);

    const RecordedDraw& strip = renderer->GetDraws()[1];
    EXPECT_EQ(strip.primitiveKind, PrimitiveLineStrip);
    // The argument counts primitives, while the record counts vertices. A strip of three lines
    // needs 3 + 1 = 4 vertices, and the fan of four triangles below needs 4 + 2 = 6.
    EXPECT_EQ(strip.count, 4);
    EXPECT_EQ(strip.positions.front().x, 2.0f);
    EXPECT_EQ(renderer->GetDraws()[2].count, 6);
}

// Index buffer holding two triangles of a quad as 32-bit indices in ordinary memory. It counts
// Bind and Unbind calls so that a test can tell when the renderer attaches and releases it.
class FakeIndexBuffer : public IBuffer {
public:
    void Bind() override { ++binds; }
    void Unbind() override { ++unbinds; }
    bool UsesIndices32() const override { return true; }
    const void* GetData() const override { return indices; }
    std::uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
    int binds = 0;
    int unbinds = 0;
};

TEST_F(RendererRecording, IndexedPrimitivesReadTheIndexBuffer) {
    const float quad[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    renderer->SetVertexArray(quad);
    const Core::Ref<FakeIndexBuffer> buffer(new FakeIndexBuffer);
    renderer->SetIndexBuffer(buffer);
    EXPECT_EQ(buffer->binds, 1);
    // The start is an index position and the last argument a number of triangles: one triangle
    // from position 3 reads entries 3 to 5, which are 2, 3 and 0.
    renderer->DrawIndexedPrimitives(PrimitiveTriangles, 3, 1);
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_FALSE(draw.indices16);
    EXPECT_EQ(std::vector<std::uint32_t>(draw.indices.begin(), draw.indices.end()),
              (std::vector<std::uint32_t>{2, 3, 0}));
    // The second index of that triangle is 3, so its position is the fourth corner of the quad.
    EXPECT_EQ(draw.positions[1], (Math::Vector3D{0, 1, 0}));
    // Setting no buffer must release the one bound before, exactly once.
    renderer->SetIndexBuffer(nullptr);
    EXPECT_EQ(buffer->unbinds, 1);
}

TEST_F(RendererRecording, RectanglesAreFansOfTheirCorners) {
    // The arguments are two opposite corners, (1, 2) and (3, 4), not a corner and a size. The fan
    // visits the four corners starting from the first.
    renderer->DrawRectangle(1, 2, 3, 4);
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.operation, Operation::DrawRectangle);
    EXPECT_EQ(draw.primitiveKind, PrimitiveTriangleFan);
    EXPECT_THAT(std::vector<Math::Vector3D>(draw.positions.begin(), draw.positions.end()),
                ElementsAre(Math::Vector3D{1, 2, 0}, Math::Vector3D{3, 2, 0},
                            Math::Vector3D{3, 4, 0}, Math::Vector3D{1, 4, 0}));
    // The corner positions exist only in the recorded draw; drawing a rectangle must not leave a
    // vertex array set.
    EXPECT_EQ(renderer->GetVertexArray(), nullptr);
}

TEST_F(RendererRecording, TextureUnitsWithAndWithoutMultitexture) {
    const Core::Ref<ITexture> texture = FakeTexture::Create(2, 2);
    renderer->SetTextureUnit3(TextureUnit3State());
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 3);

    // With a single unit, operations aimed at unit 3 can no longer select it, so the current unit
    // must read 0. Their values are still stored under unit 3 and must not spill into unit 0.
    renderer->SetTextureUnitCount(1);
    TextureUnit3State unit3;
    unit3.isEnabled = true;
    renderer->SetTextureUnit3(unit3);
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 0);
    EXPECT_TRUE(renderer->GetStates().textureUnit3.isEnabled); // kept for unit 3
    renderer->SetTexture(3, texture);
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 0);
    EXPECT_EQ(renderer->GetTexture(3), texture);
    EXPECT_FALSE(renderer->GetTexture(0));

    renderer->SetTexture(32, texture); // outside the slots: ignored
    EXPECT_FALSE(renderer->GetTexture(32));
}

TEST_F(RendererRecording, ViewportAsKeptAndAsTheHardwareKeepsIt) {
    renderer->SetViewport({10, 20, 300, 200, 0.25f, 0.75f});
    // The negative width makes the rectangle invalid while the depth range is merely too wide. The
    // kept viewport repeats the request unchanged; the hardware view retains the previous
    // rectangle 10, 20, 300, 200 and clamps the depth range to 0 and 1.
    renderer->SetViewport({1, 2, -5, 100, -1.0f, 2.0f});
    EXPECT_EQ(renderer->GetKeptViewport(), (ViewportRect{1, 2, -5, 100, -1.0f, 2.0f}));
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{10, 20, 300, 200, 0.0f, 1.0f}));
}

TEST_F(RendererRecording, ProjectAndUnprojectThroughTheKeptMatrices) {
    // The projection covers the same 800 by 600 area as the default viewport, so window
    // coordinates equal world units: 10 + 100 = 110 and 20 + 50 = 70. A depth of 0 lands in the
    // middle of the range, at 0.5.
    renderer->SetProjectionMatrix(Math::Matrix4::Orthographic2D(0, 800, 0, 600));
    renderer->SetWorldMatrix(Math::Matrix4::Translation(100, 50, 0));
    Math::Vector3D window;
    ASSERT_TRUE(renderer->Project(window, {10, 20, 0}));
    EXPECT_NEAR(window.x, 110.0f, 1e-3f);
    EXPECT_NEAR(window.y, 70.0f, 1e-3f);
    EXPECT_NEAR(window.z, 0.5f, 1e-6f);

    Math::Vector3D object;
    ASSERT_TRUE(renderer->Unproject(object, window));
    EXPECT_NEAR(object.x, 10.0f, 1e-3f);
    EXPECT_NEAR(object.y, 20.0f, 1e-3f);

    // A zero scale on x flattens the world matrix, so it has no inverse. Unproject must then
    // report failure and leave the output as it was.
    renderer->SetWorldMatrix(Math::Matrix4::Scale(0, 1, 1));
    Math::Vector3D untouched{7, 7, 7};
    EXPECT_FALSE(renderer->Unproject(untouched, window));
    EXPECT_EQ(untouched, (Math::Vector3D{7, 7, 7}));
}

TEST_F(RendererRecording, SurfacesWaitForPresent) {
    DrawSurfaceParameters parameters;
    parameters.surface = new Surface(2, 2, 0);
    parameters.width = parameters.height = 2;
    // The surface is only queued here. Present empties the queue and moves the entry to the list
    // of drawn surfaces, so reading that list before Present would miss it.
    renderer->DrawSurface(parameters);
    EXPECT_EQ(renderer->GetQueuedSurfaceCount(), 1u);
    renderer->Present();
    EXPECT_EQ(renderer->GetQueuedSurfaceCount(), 0u);
    ASSERT_EQ(renderer->GetSurfaceDraws().size(), 1u);
    EXPECT_EQ(renderer->GetSurfaceDraws()[0].surface, parameters.surface);
}

TEST_F(RendererRecording, SettingsFullScreenAndVSync) {
    RendererSettings settings = renderer->GetSettings();
    settings.fullScreen = true;
    renderer->SetSettings(settings);
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    renderer->ToggleFullScreen(); // from full screen
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    // While full screen is unavailable, toggling from a window must leave the settings windowed;
    // once it is available again, the same call succeeds.
    renderer->SetFullScreenAvailable(false);
    renderer->ToggleFullScreen();
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    renderer->SetFullScreenAvailable(true);
    renderer->ToggleFullScreen();
    EXPECT_TRUE(renderer->GetSettings().fullScreen);

    renderer->SetVSync(true);
    EXPECT_TRUE(renderer->GetVSync());
    EXPECT_TRUE(renderer->GetSettings().vsync);
}

TEST(RendererRecordingPixels, ReadPixelsGivesTheClearColourInPaddedRows) {
    const Core::Ref<RecordingRenderer> renderer = RecordingRenderer::Create(3, 2);
    renderer->ClearColorBuffer({1.0f, 0.5f, 0.0f, 1.0f});
    // Three pixels of three bytes make 9 bytes, padded to 12 so that rows start on a multiple of
    // four. The 0xEE filler shows that the padding bytes are not written.
    std::vector<std::uint8_t> pixels(2 * 12, 0xEE);
    renderer->ReadPixels(pixels.data());
    // Green 0.5 becomes 128, as 127.5 is rounded up. The second row has to begin at byte 12, not
    // 9.
    EXPECT_THAT(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 12),
                ElementsAre(255, 128, 0, 255, 128, 0, 255, 128, 0, 0xEE, 0xEE, 0xEE));
    EXPECT_EQ(pixels[12], 255);
}

TEST(RendererSettingsRecord, DefaultsComeFromTheCurrentDisplayMode) {
    // Replaces the query with a fixed mode so the result does not depend on the machine. The
    // previous query is kept because the setting is global and has to be put back.
    const CurrentDisplayModeQuery previous = SetCurrentDisplayModeQuery([] {
        return DisplayMode{1920, 1080, 16, 75};
    });
    const RendererSettings settings(640, 480);
    // Restoring right after construction is enough, since the record has already taken its values.
    // It also has to come before the last two checks, which ask the restored query.
    SetCurrentDisplayModeQuery(previous);
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.height, 480);
    // Refresh rate and colour depth come from the display mode, while width and height come from
    // the arguments and not from its 1920 by 1080.
    EXPECT_EQ(settings.refreshRate, 75);
    EXPECT_EQ(settings.colorBits, 16);
    EXPECT_EQ(settings.multisampleSamples, 0);
    EXPECT_EQ(settings.depthBits, 24);
    EXPECT_EQ(settings.stencilBits, 8);
    EXPECT_EQ(settings.window, nullptr);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_FALSE(settings.vsync);
    // The default query answers with or without a display.
    EXPECT_GT(QueryCurrentDisplayMode().colorBits, 0);
    EXPECT_GT(QueryCurrentDisplayMode().frequency, 0);
}

} // namespace
