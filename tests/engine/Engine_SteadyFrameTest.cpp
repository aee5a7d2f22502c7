// A steady scene allocates nothing per frame: every drawable, two views, a
// background, HUD items and a screen object, counted on the engine's pool
// and on the global allocation forms across a few frames.

#include "support/AllocationCounter.h"
#include "support/CountingRenderer.h"
#include "support/DrawableScenes.h"

#include "core/Core_Allocator.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_PresetEffects.h"

#include <gtest/gtest.h>

namespace {

using OrvaneTest::DrawableScene;

Core::Ref<Renderer::ITexture> Texture(int width, int height) {
    return Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(width, height));
}

TEST(EngineSteadyFrame, NothingAllocatesPerFrame) {
    const auto renderer = OrvaneTest::CountingRenderer::Create(800, 600);
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, 800, 600, {0.1f, 0.1f, 0.2f, 1.0f})
        ->SetBackgroundTexture(Texture(256, 256));
    drawables.AddView(drawables.camera, 600, 450, 200, 150, {0.0f, 0.0f, 0.0f, 1.0f});

    // Sprites that animate and loop, one on the HUD.
    const auto animation = OrvaneTest::LoopingAnimation(Texture(128, 128), 32, 6, 0.05f);
    OrvaneTest::AddSprites(drawables, 50, animation);
    Engine::Sprite::Animations hudAnimations;
    hudAnimations.push_back(animation);
    const Core::Ref<Engine::Sprite> hudSprite(new Engine::Sprite(hudAnimations));
    hudSprite->SetHUDObject(true);
    hudSprite->Play(true);
    drawables.Place(hudSprite, -350.0f, 250.0f);

    // A tile map, partly in view, whose first tiles animate.
    const Core::Ref<Engine::TileBank> bank(new Engine::TileBank(Texture(256, 256)));
    bank->SetAnimation(0, {{1, 0.05f}, {2, 0.05f}});
    bank->SetAnimation(7, {{8, 0.03f}, {9, 0.03f}, {10, 0.03f}});
    OrvaneTest::AddTileMap(drawables, 60, 20, bank, -400.0f, -300.0f);

    OrvaneTest::AddParticles(drawables, 100, Texture(16, 16), 0.0f, 0.0f);

    const Core::Ref<Engine::Lines> lines(new Engine::Lines());
    lines->AddSegment({-100, -100, 0}, {100, 100, 0});
    lines->AddSegment({-100, 100, 0}, {100, -100, 0});
    drawables.Place(lines, 0.0f, 0.0f, 1.0f);
    drawables.Place(Core::Ref<Engine::Node>(new Engine::Circle(50.0f, 5)), 100.0f, 0.0f);

    // Text the GUI would draw: a screen object handed in every frame.
    const Core::Ref<Engine::TextRenderContext> text(new Engine::TextRenderContext());
    text->effect = Renderer::CreateModulatedTextureEffect();
    text->texture = Texture(64, 64);

    Engine::RenderQueue& queue = drawables.scene->GetRenderQueue();
    const auto frame = [&] {
        drawables.Frame(1.0f / 60.0f);
        queue.AddScreenObject(text);
        queue.RenderScreenObjects();
    };
    for (int i = 0; i < 3; ++i)
        frame();

    renderer->ResetCounts();
    const OrvaneTest::PoolSpan pool;
    const OrvaneTest::GlobalNewSpan globalNew;
    constexpr int Frames = 10;
    int frameChanges = 0;
    for (int i = 0; i < Frames; ++i) {
        const std::uint32_t shown = hudSprite->GetCurrentFrameIndex();
        frame();
        frameChanges += hudSprite->GetCurrentFrameIndex() != shown ? 1 : 0;
    }
    EXPECT_EQ(pool.Requests(), 0u);
    EXPECT_EQ(globalNew.Requests(), 0u);
    // The frames did draw everything, every time: the 50 sprites' six
    // corners each, whether one by one or batched.
    EXPECT_GT(renderer->vertices, Frames * 50u * 6u);
    EXPECT_EQ(renderer->draws % Frames, 0u);
    EXPECT_EQ(renderer->vertices % Frames, 0u);
    // The sprites animated meanwhile (a frame every fourth update).
    EXPECT_GE(frameChanges, 2);
}

// The counters themselves see allocations, so the zeros above mean something.
TEST(EngineSteadyFrame, TheCountersSeeAllocations) {
    if (!OrvaneTest::GlobalNewIsCounted)
        GTEST_SKIP() << "the thread sanitizer's runtime serves the global new forms, which the "
                        "counter cannot see";
    const OrvaneTest::PoolSpan pool;
    const OrvaneTest::GlobalNewSpan globalNew;
    const Core::Ref<Engine::Lines> lines(new Engine::Lines());
    lines->AddSegment({0, 0, 0}, {1, 1, 1});
    // A call of the form, not a new-expression, which the compiler may leave
    // out with its delete.
    void* plain = ::operator new(sizeof(int));
    ::operator delete(plain);
    EXPECT_GE(pool.Requests(), 2u);
    EXPECT_EQ(globalNew.Requests(), 1u);
}

} // namespace
