// Batches: runs of like quads drawn as one draw, with the pixels of the
// quads drawn one by one.
//
// On the real OpenGL renderer (SDL's offscreen driver, Mesa's software
// rasteriser) a frame of several hundred overlapping sprites on two sheets,
// some turned, some mirrored, tinted and half transparent, with quads of a
// second effect among them, is drawn with batching off and on and read back;
// the two must agree pixel for pixel. On the recording renderer, each batch
// is one draw, and batches never reach across textures, effects or passes.

#include "EngineTestSupport.h"
#include "support/DrawableScenes.h"
#include "support/OpenGLFrame.h"

#include "core/Core_Random.h"
#include "engine/Engine_RenderQueue.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_PresetEffects.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engineBatchTest {

using OrvaneTest::DrawableScene;

constexpr int Width = 800;
constexpr int Height = 600;

// A quad of the queue's unit mesh drawn with an effect of its own (the
// texture in the effect), as drawables other than sprites make them.
class EffectQuad : public Engine::Node {
public:
    EffectQuad(const Core::Ref<Renderer::Effect>& effect, float size, const Math::Color& color)
        : effect(effect), size(size), color(color) {}

    void Draw(const Math::Frustum&) override { Render(); }
    void RenderTree() override { Render(); }
    void Render() override {
        Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance();
        if (queue == nullptr)
            return;
        Engine::RenderItem item;
        item.mesh = queue->GetQuadMesh();
        item.effect = effect;
        item.subMeshIndex = 0;
        item.color = color;
        item.world = GetParentWorldMatrix() * Math::Matrix4::Scale(size, size, 1.0f);
        // The cell (1, 2) of a 4 x 4 sheet.
        item.textureMatrix = Math::Matrix4::Translation(0.25f, 0.5f, 0.0f) *
                             Math::Matrix4::Scale(0.25f, 0.25f, 1.0f);
        queue->Submit(item);
    }

private:
    Core::Ref<Renderer::Effect> effect;
    float size;
    Math::Color color;
};

float Uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(Core::Random()) / Core::RandomMax;
}

// The scene: 360 sprites on two sheets and 60 quads of a second effect,
// overlapping, on four depths, so that the back-to-front order interleaves
// sheets and effects; a third of the sprites turned, some mirrored either
// way, each tinted, some half transparent.
void BuildMixedScene(DrawableScene& drawables, const Core::Ref<Renderer::ITexture>& sheetA,
                     const Core::Ref<Renderer::ITexture>& sheetB) {
    Core::SeedRandom(52);
    const auto animationA = OrvaneTest::LoopingAnimation(sheetA, 32, 16, 0.1f);
    const auto animationB = OrvaneTest::LoopingAnimation(sheetB, 32, 16, 0.1f);
    const Core::Ref<Renderer::Effect> second = Renderer::CreateAlphaTestedTextureEffect();
    second->SetObject(Renderer::Effect::TextureObject, sheetB);

    for (int i = 0; i < 420; ++i) {
        const float x = Uniform(-380.0f, 380.0f);
        const float y = Uniform(-280.0f, 280.0f);
        const float z = -static_cast<float>(Core::Random() % 4);
        Core::Ref<Engine::Node> node;
        if (i % 7 == 6) {
            node = new EffectQuad(second, Uniform(16.0f, 48.0f),
                                  {Uniform(0.5f, 1.0f), Uniform(0.5f, 1.0f), 1.0f, 1.0f});
        } else {
            Engine::Sprite::Animations animations;
            animations.push_back(i % 3 == 0 ? animationB : animationA);
            Core::Ref<Engine::Sprite> sprite(new Engine::Sprite(animations));
            sprite->SetCurrentFrameIndex(static_cast<std::uint32_t>(Core::Random() % 16), true);
            sprite->SetFlipHorizontal(i % 5 == 1);
            sprite->SetFlipVertical(i % 11 == 2);
            sprite->SetModulationColor(
                {Uniform(0.4f, 1.0f), Uniform(0.4f, 1.0f), Uniform(0.4f, 1.0f), 1.0f});
            sprite->SetOpacity(i % 4 == 0 ? 0.5f : 1.0f);
            node = sprite;
        }
        const Core::Ref<Engine::TransformationGroup> group = drawables.Place(node, x, y, z);
        if (i % 3 == 1)
            group->SetTransform(Math::Matrix4::Translation(x, y, z) *
                                Math::Matrix4::RotationZ(Uniform(0.0f, 360.0f)));
    }
}

// A 128 x 128 sheet of 16 cells, each its own colour with a lighter border,
// a clear hole and a half-transparent stripe, so that blending, alpha
// testing and filtering all show; an opaque sheet has neither hole nor
// stripe.
void WriteSheet(const std::string& path, int hue, bool opaque = false) {
    std::vector<std::uint8_t> pixels(128 * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * 128 + x) * 4)];
            const int cell = (x / 32) + 4 * (y / 32);
            const int u = x % 32, v = y % 32;
            const bool border = u < 2 || v < 2 || u > 29 || v > 29;
            p[0] = static_cast<std::uint8_t>(border ? 255 : (cell * 37 + hue) % 256);
            p[1] = static_cast<std::uint8_t>(border ? 255 : (cell * 71 + 2 * hue) % 256);
            p[2] = static_cast<std::uint8_t>(border ? 255 : (cell * 13 + 3 * hue) % 256);
            p[3] = static_cast<std::uint8_t>(opaque                               ? 255
                                             : u > 12 && u < 18 && v > 12 && v < 18 ? 0
                                             : v > 22 && v < 26                   ? 128
                                                                                  : 255);
        }
    ASSERT_NE(stbi_write_png(path.c_str(), 128, 128, 4, pixels.data(), 128 * 4), 0) << path;
}

class EngineBatchOnOpenGL : public OrvaneTest::OpenGLWindowTest {
protected:
    EngineBatchOnOpenGL()
        : OpenGLWindowTest(std::filesystem::path(ORVANE_BUILD_DIR) / "batch-fixtures") {}

    Core::Ref<Renderer::ITexture> Sheet(const char* name, int hue, bool opaque = false) {
        const std::string path = Fixture(name);
        WriteSheet(path, hue, opaque);
        return Renderer::TextureRegistry::GetTexture(path, true);
    }

    std::vector<std::uint8_t> DrawAndRead(DrawableScene& drawables, bool batching) {
        drawables.scene->GetRenderQueue().SetBatching(batching);
        drawables.RenderViews();
        return OrvaneTest::FrameReadback(*renderer, Width, Height).Bytes();
    }
};

TEST_F(EngineBatchOnOpenGL, BatchedAndOneByOneFramesAgreePixelForPixel) {
    const Core::Ref<Renderer::ITexture> sheetA = Sheet("sheet-a.png", 40);
    const Core::Ref<Renderer::ITexture> sheetB = Sheet("sheet-b.png", 160);
    ASSERT_TRUE(sheetA && sheetB);
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    BuildMixedScene(drawables, sheetA, sheetB);
    drawables.scene->UpdateRoot(0.0f);

    const std::vector<std::uint8_t> oneByOne = DrawAndRead(drawables, false);
    const std::vector<std::uint8_t> batched = DrawAndRead(drawables, true);
    ASSERT_EQ(oneByOne.size(), batched.size());
    std::size_t differing = 0;
    std::size_t firstDifference = 0;
    for (std::size_t i = 0; i < batched.size(); ++i)
        if (batched[i] != oneByOne[i] && differing++ == 0)
            firstDifference = i;
    EXPECT_EQ(differing, 0u) << "first at byte " << firstDifference;
    // The frame is not empty: the background shows in few places.
    std::size_t background = 0;
    for (std::size_t i = 0; i + 2 < batched.size(); i += 3)
        background += batched[i] == 51 && batched[i + 1] == 51 && batched[i + 2] == 102 ? 1 : 0;
    EXPECT_LT(background, static_cast<std::size_t>(Width * Height / 2));
}

// The renderer leaves off the depth test, alpha test and blending where they
// cannot change a pixel (the depth buffer untouched since its clear, alpha 0
// blended to nothing, opaque sheets): the frame is the same without that.
TEST_F(EngineBatchOnOpenGL, FramesWithAndWithoutFragmentShortcutsAgreePixelForPixel) {
    for (const bool opaqueSheets : {false, true}) {
        SCOPED_TRACE(opaqueSheets ? "opaque sheets" : "sheets with holes");
        const Core::Ref<Renderer::ITexture> sheetA =
            Sheet(opaqueSheets ? "opaque-a.png" : "sheet-a.png", 40, opaqueSheets);
        const Core::Ref<Renderer::ITexture> sheetB =
            Sheet(opaqueSheets ? "opaque-b.png" : "sheet-b.png", 160, opaqueSheets);
        ASSERT_TRUE(sheetA && sheetB);
        DrawableScene drawables(renderer.Get());
        drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
        BuildMixedScene(drawables, sheetA, sheetB);
        drawables.scene->UpdateRoot(0.0f);

        renderer->SetFragmentShortcuts(false);
        const std::vector<std::uint8_t> reference = DrawAndRead(drawables, true);
        renderer->SetFragmentShortcuts(true);
        const Renderer::OGLRenderer::ShortcutCounts before = renderer->GetShortcutCounts();
        const std::vector<std::uint8_t> shortcut = DrawAndRead(drawables, true);
        const Renderer::OGLRenderer::ShortcutCounts after = renderer->GetShortcutCounts();
        // The frame took the shortcuts it may: no depth is written, alpha 0
        // blends to nothing, and only opaque sheets need no blending.
        const std::uint64_t draws = after.draws - before.draws;
        EXPECT_GT(draws, 0u);
        EXPECT_EQ(after.depthTestsLeftOff - before.depthTestsLeftOff, draws);
        EXPECT_EQ(after.alphaTestsLeftOff - before.alphaTestsLeftOff, draws);
        // The sprites drawn at their texel size sample level 0 alone.
        EXPECT_GT(after.levelZeroSamples - before.levelZeroSamples, 0u);
        if (opaqueSheets)
            EXPECT_GT(after.blendsLeftOff - before.blendsLeftOff, 0u);
        else
            EXPECT_EQ(after.blendsLeftOff - before.blendsLeftOff, 0u);
        ASSERT_EQ(reference.size(), shortcut.size());
        std::size_t differing = 0;
        std::size_t firstDifference = 0;
        for (std::size_t i = 0; i < shortcut.size(); ++i)
            if (shortcut[i] != reference[i] && differing++ == 0)
                firstDifference = i;
        EXPECT_EQ(differing, 0u) << "first at byte " << firstDifference;
    }
}

// --- What reaches the renderer, on the recording renderer.

class EngineBatchRecorded : public ::testing::Test {
protected:
    Core::Ref<Renderer::RecordingRenderer> renderer =
        Renderer::RecordingRenderer::Create(Width, Height);
    Core::Ref<Renderer::ITexture> sheetA = Renderer::FakeTexture::Create(128, 128, "a.png");
    Core::Ref<Renderer::ITexture> sheetB = Renderer::FakeTexture::Create(128, 128, "b.png");
};

std::size_t TrianglesDrawn(const Renderer::RecordingRenderer& renderer) {
    std::size_t vertices = 0;
    for (const Renderer::RecordedDraw& draw : renderer.GetDraws())
        vertices += static_cast<std::size_t>(draw.count);
    return vertices / 3;
}

TEST_F(EngineBatchRecorded, EachBatchIsOneDrawOfItsQuads) {
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    // One sheet, one effect: one run, whatever the depths.
    OrvaneTest::AddSprites(drawables, 40, OrvaneTest::LoopingAnimation(sheetA, 32, 16, 0.1f));
    drawables.Frame(0.0f);
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.count, 40 * 6);
    EXPECT_EQ(draw.GetTexture(), sheetA);
    EXPECT_EQ(draw.positions.size(), 240u);
    EXPECT_EQ(draw.colors.size(), 240u);
    EXPECT_EQ(draw.texCoords.size(), 240u);
    // The corners are in world space, the matrices identities.
    EXPECT_EQ(draw.world, Math::Matrix4());
    EXPECT_EQ(draw.textureMatrices[0], Math::Matrix4());
    EXPECT_TRUE(draw.states.alphaBlending.isEnabled);
}

TEST_F(EngineBatchRecorded, BatchesBreakAtTexturesAndKeepBackToFrontOrder) {
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    const auto animationA = OrvaneTest::LoopingAnimation(sheetA, 32, 16, 0.1f);
    const auto animationB = OrvaneTest::LoopingAnimation(sheetB, 32, 16, 0.1f);
    // Back to front: A A B B A (z -4 to 0). The two runs of A are not
    // neighbours, so they stay apart.
    const struct {
        const Core::Ref<Engine::SpriteAnimation>* animation;
        float z;
    } placed[] = {{&animationA, -4},
                  {&animationA, -3},
                  {&animationB, -2},
                  {&animationB, -1},
                  {&animationA, 0}};
    for (const auto& p : placed) {
        Engine::Sprite::Animations animations;
        animations.push_back(*p.animation);
        drawables.Place(Core::Ref<Engine::Node>(new Engine::Sprite(animations)), 0.0f, 0.0f, p.z);
    }
    drawables.Frame(0.0f);
    const auto& draws = renderer->GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].GetTexture(), sheetA);
    EXPECT_EQ(draws[0].count, 12);
    EXPECT_EQ(draws[1].GetTexture(), sheetB);
    EXPECT_EQ(draws[1].count, 12);
    // A lone quad is a batch of one.
    EXPECT_EQ(draws[2].GetTexture(), sheetA);
    EXPECT_EQ(draws[2].count, 6);
    EXPECT_FLOAT_EQ(draws[2].positions[0].z, 0.0f);
    // The batch's corners carry each sprite's depth.
    EXPECT_FLOAT_EQ(draws[0].positions[0].z, -4.0f);
    EXPECT_FLOAT_EQ(draws[0].positions[6].z, -3.0f);
}

TEST_F(EngineBatchRecorded, TexturesOfEqualPixelsButOtherNamesAreOtherBatches) {
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    const Core::Ref<Renderer::ITexture> twin = Renderer::FakeTexture::Create(128, 128, "twin.png");
    for (const auto& sheet : {sheetA, twin, sheetA}) {
        Engine::Sprite::Animations animations;
        animations.push_back(OrvaneTest::LoopingAnimation(sheet, 32, 16, 0.1f));
        drawables.Place(Core::Ref<Engine::Node>(new Engine::Sprite(animations)), 0.0f, 0.0f);
    }
    drawables.Frame(0.0f);
    EXPECT_EQ(renderer->GetDraws().size(), 3u);
    EXPECT_EQ(TrianglesDrawn(*renderer), 6u);
}

TEST_F(EngineBatchRecorded, FramesAndFlipsGoIntoTexCoordsAndTintsIntoColours) {
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    const auto animation = OrvaneTest::LoopingAnimation(sheetA, 32, 16, 0.1f);
    std::vector<Core::Ref<Engine::Sprite>> sprites;
    for (int i = 0; i < 2; ++i) {
        Engine::Sprite::Animations animations;
        animations.push_back(animation);
        Core::Ref<Engine::Sprite> sprite(new Engine::Sprite(animations));
        drawables.Place(sprite, 100.0f * static_cast<float>(i), 50.0f);
        sprites.push_back(sprite);
    }
    // The second: cell (1, 0), mirrored left to right, tinted and half
    // transparent.
    sprites[1]->SetCurrentFrameIndex(1, true);
    sprites[1]->SetFlipHorizontal(true);
    sprites[1]->SetModulationColor({1.0f, 0.5f, 0.25f, 1.0f});
    sprites[1]->SetOpacity(0.5f);
    drawables.Frame(0.0f);

    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    ASSERT_EQ(draw.count, 12);
    // The unit quad's first corner (-0.5, -0.5) with texture (0, 0), carried:
    // the first sprite's to (-16, 34), cell (0, 0); the mirrored one's to
    // (116, 34), the right edge of cell (1, 0).
    EXPECT_FLOAT_EQ(draw.positions[0].x, -16.0f);
    EXPECT_FLOAT_EQ(draw.positions[0].y, 34.0f);
    EXPECT_FLOAT_EQ(draw.texCoords[0].x, 0.0f);
    EXPECT_FLOAT_EQ(draw.positions[6].x, 116.0f);
    EXPECT_FLOAT_EQ(draw.positions[6].y, 34.0f);
    EXPECT_FLOAT_EQ(draw.texCoords[6].x, 0.25f);
    EXPECT_FLOAT_EQ(draw.texCoords[6].y, 0.0f);
    EXPECT_EQ(draw.colors[0], Math::Color::White);
    EXPECT_EQ(draw.colors[11], (Math::Color{1.0f, 0.5f, 0.25f, 0.5f}));
}

TEST_F(EngineBatchRecorded, BatchesStayInsideTheirPass) {
    DrawableScene drawables(renderer.Get());
    // The scene's camera stands off to the side, so that its view and the
    // overlay camera's differ (their distances are the same).
    drawables.cameraGroup->SetTransform(
        Math::Matrix4::Translation(10.0f, 0.0f, DrawableScene::CameraDistance));
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    const auto animation = OrvaneTest::LoopingAnimation(sheetA, 32, 16, 0.1f);
    for (const bool hud : {false, false, true, true}) {
        Engine::Sprite::Animations animations;
        animations.push_back(animation);
        Core::Ref<Engine::Sprite> sprite(new Engine::Sprite(animations));
        sprite->SetHUDObject(hud);
        drawables.Place(sprite, 0.0f, 0.0f);
    }
    drawables.Frame(0.0f);
    // The scene's two, then the HUD's two under the overlay camera.
    const auto& draws = renderer->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].count, 12);
    EXPECT_EQ(draws[1].count, 12);
    EXPECT_FLOAT_EQ(draws[0].view.m[12], -10.0f);
    EXPECT_FLOAT_EQ(draws[1].view.m[12], 0.0f);
}

TEST_F(EngineBatchRecorded, WithBatchingOffEveryQuadIsADraw) {
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    OrvaneTest::AddSprites(drawables, 10, OrvaneTest::LoopingAnimation(sheetA, 32, 16, 0.1f));
    drawables.scene->GetRenderQueue().SetBatching(false);
    drawables.Frame(0.0f);
    EXPECT_EQ(renderer->GetDraws().size(), 10u);
}

} // namespace engineBatchTest
