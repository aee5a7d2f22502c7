// Sprites and sprite animations: the frame clock, looping and its ranges,
// the play state, the quad and its texture matrix, culling, cloning, and the
// records of both classes.

#include "EngineTestSupport.h"

#include "core/Core_File.h"
#include "engine/Engine_RenderingApplication.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "engine/Engine_TileBank.h"
#include "renderer/Renderer_FakeTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using Engine::Sprite;
using Engine::SpriteAnimation;
using Engine::SpriteAnimationFrame;

Core::Ref<SpriteAnimation> Animation(std::vector<float> delays, const char* name = "",
                                     int sheetWidth = 256, int sheetHeight = 128) {
    SpriteAnimation::Frames frames;
    for (std::size_t i = 0; i < delays.size(); ++i)
        frames.push_back(
            {static_cast<std::uint32_t>(i % 4), static_cast<std::uint32_t>(i / 4), delays[i]});
    Core::Ref<SpriteAnimation> animation(
        new SpriteAnimation(Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(
                                sheetWidth, sheetHeight, "sheet.png")),
                            64, 64, frames));
    animation->SetName(name);
    return animation;
}

Core::Ref<Sprite> MakeSprite(std::initializer_list<Core::Ref<SpriteAnimation>> animations) {
    return Core::Ref<Sprite>(new Sprite(Sprite::Animations(animations)));
}

// The frame after each update of dt, and whether that update marked the end.
struct Step {
    std::uint32_t frame;
    bool end;
    bool playing;
    bool operator==(const Step&) const = default;
};
void PrintTo(const Step& step, std::ostream* out) {
    *out << "{" << step.frame << (step.end ? ", end" : "") << (step.playing ? ", playing}" : "}");
}

std::vector<Step> Advance(Sprite& sprite, float dt, int updates) {
    std::vector<Step> steps;
    for (int i = 0; i < updates; ++i) {
        sprite.Update(dt);
        steps.push_back(
            {sprite.GetCurrentFrameIndex(), sprite.IsEndOfAnimation(), sprite.IsPlaying()});
    }
    return steps;
}

TEST(EngineSprite, FrameTable) {
    struct Case {
        const char* what;
        std::vector<float> delays;
        bool loop;
        std::uint32_t loopStart, loopEnd;
        float speed, dt;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // A frame changes once its clock exceeds its delay (0.12 > 0.1).
        {"once through",
         {0.1f, 0.1f},
         false,
         0,
         1,
         1.0f,
         0.06f,
         {{0, false, true},
          {1, false, true},
          {1, false, true},
          {1, true, false},
          {1, true, false}}},
        // A large dt still passes one frame per update.
        {"large steps",
         {0.1f, 0.1f, 0.1f},
         false,
         0,
         2,
         1.0f,
         1.0f,
         {{1, false, true}, {2, false, true}, {2, true, false}}},
        // Looping over frames 1 to 2: the wrap is marked for one update.
        {"loop 1 to 2",
         {0.1f, 0.1f, 0.1f, 0.1f},
         true,
         1,
         2,
         1.0f,
         0.2f,
         {{1, false, true}, {2, false, true}, {1, true, true}, {2, false, true}, {1, true, true}}},
        // A loop range beyond the frames ends at the last frame.
        {"range past the end",
         {0.1f, 0.1f, 0.1f},
         true,
         7,
         9,
         1.0f,
         0.2f,
         {{1, false, true}, {2, false, true}, {2, true, true}, {2, true, true}}},
        // Speed 0 freezes the frame but the sprite keeps playing.
        {"speed 0", {0.1f, 0.1f}, true, 0, 1, 0.0f, 1.0f, {{0, false, true}, {0, false, true}}},
        // The speed scales dt: 0.05 x 3 = 0.15 > 0.1.
        {"speed 3", {0.1f, 0.1f}, true, 0, 1, 3.0f, 0.05f, {{1, false, true}, {0, true, true}}},
    };
    for (const Case& c : cases) {
        Core::Ref<SpriteAnimation> animation = Animation(c.delays);
        animation->SetLoopStartingFrame(c.loopStart);
        animation->SetLoopEndingFrame(c.loopEnd);
        const Core::Ref<Sprite> sprite = MakeSprite({animation});
        sprite->SetLoop(c.loop);
        sprite->SetAnimationSpeed(c.speed);
        sprite->Play(true);
        EXPECT_EQ(Advance(*sprite, c.dt, static_cast<int>(c.steps.size())), c.steps) << c.what;
        EXPECT_LT(sprite->GetCurrentFrameIndex(), animation->GetFramesCount()) << c.what;
    }
}

TEST(EngineSprite, PlayStopAndPause) {
    const Core::Ref<Sprite> sprite = MakeSprite({Animation({0.1f, 0.1f, 0.1f})});
    // Stopped: the clock does not move.
    sprite->Update(1.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_FLOAT_EQ(sprite->GetFrameClock(), 0.0f);

    sprite->Play(true);
    sprite->Update(0.2f);
    sprite->Update(0.05f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    sprite->Pause();
    EXPECT_TRUE(sprite->IsPaused());
    sprite->Update(1.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    // Playing again from the pause goes on from the same frame.
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(sprite->IsPaused());

    // Stopping rewinds to frame 0 and keeps the frame clock.
    sprite->Play(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_FLOAT_EQ(sprite->GetFrameClock(), 0.05f);

    // A sprite that ran to its end starts again at frame 0.
    sprite->SetLoop(false);
    sprite->Play(true);
    for (int i = 0; i < 6; ++i)
        sprite->Update(0.2f);
    ASSERT_TRUE(sprite->IsEndOfAnimation());
    ASSERT_FALSE(sprite->IsPlaying());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
}

TEST(EngineSprite, AnimationAndFrameSelection) {
    const Core::Ref<Sprite> sprite =
        MakeSprite({Animation({0.1f, 0.1f}, "walk"), Animation({0.1f, 0.1f, 0.1f}, "jump"),
                    Animation({}, "empty")});
    sprite->SetCurrentFrameIndex(1, false);
    sprite->Play(true);
    sprite->Update(0.05f);

    sprite->SetCurrentAnimationName("jump", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_FLOAT_EQ(sprite->GetFrameClock(), 0.0f);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "jump");

    // The current animation again without force: nothing; with force: its
    // first frame.
    sprite->SetCurrentFrameIndex(2, false);
    sprite->SetCurrentAnimationIndex(1, false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    sprite->SetCurrentAnimationIndex(1, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);

    // A name no animation bears selects the first animation.
    sprite->SetCurrentAnimationName("swim", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    // Indices outside the lists are ignored.
    sprite->SetCurrentAnimationIndex(3, true);
    sprite->SetCurrentFrameIndex(2, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);

    // An animation without frames is selected but keeps the frame as it was;
    // the sprite then neither advances nor draws.
    sprite->SetCurrentAnimationName("empty", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 2u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    sprite->GoToFirstFrame(true);
    sprite->Update(1.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(sprite->GetFrameTextureMatrix(), Math::Matrix4());

    EngineTest::SceneSetup scene;
    scene.Add(sprite);
    scene.RenderFrame();
    EXPECT_TRUE(scene.renderer->GetDraws().empty());

    // Nor does a sprite without any animation.
    const Core::Ref<Sprite> bare(new Sprite(Sprite::Animations()));
    bare->Play(true);
    bare->Update(1.0f);
    scene.Add(bare);
    scene.RenderFrame();
    EXPECT_TRUE(scene.renderer->GetDraws().empty());
    EXPECT_FALSE(bare->GetCurrentAnimation());
}

TEST(EngineSprite, TextureMatrixSelectsTheCellFromTheBottomLeft) {
    SpriteAnimation::Frames frames = {{3, 1, 0.1f}, {259, 257, 0.1f}};
    const Core::Ref<SpriteAnimation> animation(new SpriteAnimation(
        Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(256, 128)), 64, 64, frames));
    const Core::Ref<Sprite> sprite = MakeSprite({animation});

    const Math::Matrix4 expected =
        Math::Matrix4::Translation(0.75f, 0.5f, 0.0f) * Math::Matrix4::Scale(0.25f, 0.5f, 1.0f);
    EXPECT_EQ(sprite->GetFrameTextureMatrix(), expected);
    // Only the low 8 bits of the column and row count.
    sprite->SetCurrentFrameIndex(1, false);
    EXPECT_EQ(sprite->GetFrameTextureMatrix(), expected);
}

class EngineSpriteView : public EngineTest::Scene {
protected:
    Core::Ref<Sprite> AddSprite(float x, float y) {
        group = new Engine::TransformationGroup();
        group->SetTransform(Math::Matrix4::Translation(x, y, 0.0f));
        Core::Ref<Sprite> sprite = MakeSprite({Animation({0.1f, 0.1f})});
        group->AddChild(sprite);
        scene->AddChild(group);
        return sprite;
    }

    Core::Ref<Engine::TransformationGroup> group;
};

TEST_F(EngineSpriteView, OneTintedQuadScaledAndFlippedToTheFrame) {
    const Core::Ref<Sprite> sprite = AddSprite(10.0f, 20.0f);
    sprite->SetModulationColor({0.5f, 0.25f, 1.0f, 0.0f});
    sprite->SetOpacity(0.75f);
    sprite->SetFlipHorizontal(true);
    sprite->SetCurrentFrameIndex(1, false);
    RenderFrame();

    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    // The queue's unit quad, scaled to the 64 x 64 frame, x negated: its
    // second corner (0.5, -0.5) lands at (10 - 32, 20 - 32), carried on the
    // processor, and the world matrix is left as the identity.
    EXPECT_EQ(draw.world, Math::Matrix4());
    EXPECT_EQ(draw.positions[1], Math::Vector3D(-22.0f, -12.0f, 0.0f));
    // The opacity is the alpha; the modulation colour's alpha is not used.
    // The colour goes with each corner.
    ASSERT_EQ(draw.colors.size(), 6u);
    EXPECT_EQ(draw.colors[1], (Math::Color{0.5f, 0.25f, 1.0f, 0.75f}));
    // The frame's texture matrix, Translation(0.25, 0) x Scale(0.25, 0.5),
    // carries the corner's texture coordinates (1, 0) to (0.5, 0).
    EXPECT_EQ(draw.textureMatrices[0], Math::Matrix4());
    EXPECT_EQ(draw.texCoords[1], (Math::Vector2D{0.5f, 0.0f}));
    EXPECT_EQ(draw.GetTexture()->GetWidth(), 256);
    EXPECT_TRUE(draw.states.alphaBlending.isEnabled);

    // The culling box is flipped with the quad: x from 42 to -22 around 10.
    const Math::BoundingBox box = sprite->GetWorldBoundingBox();
    EXPECT_EQ(box.corners[0], Math::Vector3D(-22, 52, 0));
    EXPECT_EQ(box.corners[1], Math::Vector3D(42, 52, 0));
}

TEST_F(EngineSpriteView, SpritesOutsideTheViewAreCulledButHudSpritesNever) {
    // Its right edge at x = -401, past the view's left edge at -400.
    const Core::Ref<Sprite> sprite = AddSprite(-433.0f, 0.0f);
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());

    // Partly inside: drawn.
    group->SetTransform(Math::Matrix4::Translation(-420.0f, 0.0f, 0.0f));
    RenderFrame();
    EXPECT_EQ(renderer->GetDraws().size(), 1u);

    renderer->ClearRecording();
    group->SetTransform(Math::Matrix4::Translation(-5000.0f, 0.0f, 0.0f));
    sprite->SetHUDObject(true);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    EXPECT_NEAR(renderer->GetDraws()[0].view.m[14], -OrvaneTest::DrawableScene::CameraDistance,
                1e-3f);

    renderer->ClearRecording();
    sprite->SetVisible(false, false);
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());
}

TEST(EngineSprite, CloneSharesTheAnimationsAndCopiesTheState) {
    const Core::Ref<SpriteAnimation> animation = Animation({0.1f, 0.1f, 0.1f});
    const Core::Ref<Sprite> sprite = MakeSprite({animation});
    sprite->Play(true);
    sprite->Update(0.2f);
    sprite->Update(0.05f);
    sprite->SetFlipVertical(true);
    sprite->SetOpacity(0.5f);
    sprite->SetAnimationSpeed(2.0f);

    const Core::Ref<Sprite> copy(sprite->Clone());
    EXPECT_EQ(copy->GetAnimation(0).Get(), animation.Get());
    EXPECT_EQ(copy->GetCurrentFrameIndex(), 1u);
    EXPECT_FLOAT_EQ(copy->GetFrameClock(), 0.05f);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_TRUE(copy->GetFlipVertical());
    EXPECT_FLOAT_EQ(copy->GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(copy->GetAnimationSpeed(), 2.0f);
    EXPECT_EQ(copy->GetBoundingVolume().GetLocalBox().corners[0], Math::Vector3D(0.5f, 0.5f, 0.0f));
}

// --- Records.

std::vector<std::uint8_t> Bytes(const Core::MemoryFile& file) {
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST(EngineSprite, RecordsRoundTripByteForByte) {
    const auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    const Core::Ref<SpriteAnimation> walk(new SpriteAnimation(
        Renderer::TextureRegistry::GetTexture("C:\\Game\\Resources\\Animations\\walk.png", true),
        32, 48, {{0, 0, 0.1f}, {1, 0, 0.2f}, {2, 1, 0.3f}}));
    walk->SetName("walk");
    walk->SetLoopStartingFrame(1);
    const Core::Ref<Sprite> sprite = MakeSprite({walk, walk});
    sprite->SetName("hero");
    sprite->SetModulationColor({0.1f, 0.2f, 0.3f, 0.4f});
    sprite->SetCurrentFrameIndex(2, false);
    sprite->SetLoop(false);
    sprite->Play(true);
    sprite->Update(0.1f);
    sprite->SetFlipHorizontal(true);

    Core::MemoryFile first;
    first.WriteObject(sprite.Get());
    const std::vector<std::uint8_t> bytes = Bytes(first);

    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const Core::Ref<Sprite> loaded(reader.ReadObjectAs<Sprite>());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetRemaining(), 0u);
    ASSERT_EQ(loaded->GetAnimationsCount(), 2u);
    // One animation object, shared, as in the sprite that was saved.
    EXPECT_EQ(loaded->GetAnimation(0).Get(), loaded->GetAnimation(1).Get());
    const Core::Ref<SpriteAnimation> animation = loaded->GetAnimation(0);
    EXPECT_EQ(animation->GetName(), "walk");
    EXPECT_EQ(animation->GetFrame(2), (SpriteAnimationFrame{2, 1, 0.3f}));
    EXPECT_EQ(animation->GetLoopStartingFrame(), 1u);
    EXPECT_EQ(animation->GetLoopEndingFrame(), 2u);
    EXPECT_EQ(animation->GetFrameHeight(), 48u);
    // Only the file name was kept: it is asked for under the (empty)
    // resource folder.
    EXPECT_EQ(animation->GetTexture()->GetFileName(), "\\walk.png");
    EXPECT_TRUE(animation->GetTexture()->HasMipmaps());
    EXPECT_EQ(loaded->GetName(), "hero");
    EXPECT_EQ(loaded->GetCurrentFrameIndex(), 2u);
    EXPECT_FLOAT_EQ(loaded->GetFrameClock(), 0.1f);
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_FALSE(loaded->GetLoop());
    EXPECT_TRUE(loaded->GetFlipHorizontal());
    EXPECT_EQ(loaded->GetModulationColor(), (Math::Color{0.1f, 0.2f, 0.3f, 0.4f}));

    Core::MemoryFile second;
    second.WriteObject(loaded.Get());
    EXPECT_EQ(Bytes(second), bytes);

    // Every truncation fails cleanly, without a crash or an overread.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile cut(bytes.data(), static_cast<std::uint32_t>(length));
        const Core::Ref<Core::Object> partial(cut.ReadObject());
        EXPECT_TRUE(cut.Failed()) << length;
    }
}

TEST(EngineSprite, RegistryMadeSpriteIsBlackAndLoadsItsState) {
    const Core::Ref<Sprite> sprite(new Sprite());
    EXPECT_EQ(sprite->GetModulationColor(), (Math::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(sprite->GetAnimationsCount(), 0u);
    // The default box of every node, not the unit quad's.
    EXPECT_EQ(sprite->GetBoundingVolume().GetLocalBox().corners[0], Math::Vector3D(5, 5, 5));

    // A current frame loaded past the end of its animation counts as the
    // last frame.
    const Core::Ref<Sprite> source = MakeSprite({Animation({0.1f, 0.1f})});
    Core::MemoryFile file;
    source->Save(file);
    std::vector<std::uint8_t> bytes = Bytes(file);
    // The record ends with the current frame, the current animation (u32
    // each) and six flag bytes.
    const std::uint32_t farFrame = 40;
    std::memcpy(bytes.data() + bytes.size() - 6 - 4 - 4, &farFrame, 4);
    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    sprite->Load(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 40u);
    EXPECT_EQ(sprite->GetCurrentFrame(), (SpriteAnimationFrame{1, 0, 0.1f}));
    sprite->Play(true);
    sprite->Update(0.05f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
}

TEST(EngineSpriteAnimation, NewAnimationLoopsOverAllItsFrames) {
    EXPECT_EQ(Animation({0.1f, 0.2f, 0.3f})->GetLoopEndingFrame(), 2u);
    EXPECT_EQ(Animation({})->GetLoopEndingFrame(), 0u);
    const SpriteAnimation empty;
    EXPECT_EQ(empty.GetFrame(5), SpriteAnimationFrame());
    EXPECT_FALSE(empty.GetTexture());
}

// The loaders put the rendering application's resource folder before the
// names they read.
Core::Ref<Renderer::IRenderer> RecordingRendererFor(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

TEST(EngineSpriteAnimation, LoadersReadUnderTheResourceFolder) {
    OrvaneTest::KeepDisplayAdapter();
    const Core::Ref<Engine::RenderingApplication> application(new Engine::RenderingApplication(
        {.width = 64, .height = 48}, &RecordingRendererFor));
    application->resourceFolder = "C:\\Game\\Resources\\Animations";

    Core::MemoryFile file;
    Animation({0.1f})->Save(file);
    Core::Ref<Engine::TileBank>(new Engine::TileBank(Renderer::TextureRegistry::GetTexture(
                                    "\\TileMaps\\a\\bank.png", false)))
        ->Save(file);

    SpriteAnimation animation;
    animation.Load(file);
    EXPECT_EQ(animation.GetTexture()->GetFileName(), "C:\\Game\\Resources\\Animations\\sheet.png");
    Engine::TileBank bank;
    bank.Load(file);
    EXPECT_EQ(bank.GetTexture()->GetFileName(),
              "C:\\Game\\Resources\\Animations\\TileMaps\\a\\bank.png");
    EXPECT_FALSE(bank.GetTexture()->HasMipmaps());

    // A bank image outside "TileMaps" is stored relative to the folder.
    EXPECT_EQ(Engine::TileBank::StoredImagePath("C:\\Game\\Resources\\Animations\\Banks\\b.png"),
              "Banks\\b.png");
}

TEST(EngineSpriteAnimation, ATextureNameThatClimbsOutGivesTheDefaultPattern) {
    const auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    Core::MemoryFile file;
    file << std::uint32_t(0) << "walk"
         << "..\\..\\save.png";
    file << std::uint32_t(0) << std::uint32_t(0) << std::uint32_t(8) << std::uint32_t(8);
    SpriteAnimation animation;
    animation.Load(file);
    EXPECT_FALSE(file.Failed());
    ASSERT_TRUE(animation.GetTexture());
    EXPECT_EQ(animation.GetTexture()->GetFileName(), "");
}

// A frame's delay is the time a sprite's frame clock must pass: one that is
// not a number (or below 0) would hold the frame for good, and no animation
// the game makes has one; a frame wider or taller than any sheet is no frame
// either. Such a record is refused.
TEST(EngineSpriteAnimation, LoadRefusesADelayNoClockPassesAndAFrameLargerThanAnySheet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float delay;
        std::uint32_t side;
        bool refused;
    };
    const Case cases[] = {
        {.what = "a delay of 0.1 s", .delay = 0.1f, .side = 64, .refused = false},
        {.what = "a frame as large as a sheet may be", .delay = 0.0f,
         .side = SpriteAnimation::MaxFrameSide, .refused = false},
        {.what = "a delay that is not a number", .delay = nan, .side = 64, .refused = true},
        {.what = "an endless delay", .delay = std::numeric_limits<float>::infinity(), .side = 64,
         .refused = true},
        {.what = "a delay below 0", .delay = -1.0f, .side = 64, .refused = true},
        {.what = "a frame wider than any sheet", .delay = 0.1f,
         .side = SpriteAnimation::MaxFrameSide + 1, .refused = true},
        {.what = "a frame of 2^32 - 1 texels", .delay = 0.1f, .side = 0xFFFFFFFFu,
         .refused = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core::MemoryFile file;
        file << std::uint32_t(1) << std::uint32_t(0) << std::uint32_t(0) << c.delay << "walk" << "";
        file << std::uint32_t(0) << std::uint32_t(0) << c.side << std::uint32_t(8);
        SpriteAnimation animation;
        animation.Load(file);
        EXPECT_EQ(file.Failed(), c.refused);
    }
}

} // namespace
