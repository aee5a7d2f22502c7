// The game's collision-pair question against the lower bound of a filter:
// MyGame::CanCollide over 10^6 questions of level 8 ("level3", the longest
// rule table), its eight names drawn at random for A and B, side by side with
// Box2D 2.4.1's default b2ContactFilter::ShouldCollide over as many fixture
// pairs (category, mask and group tests only).
//
// One iteration is the whole batch, so the time in milliseconds per
// iteration is nanoseconds per question. Two batches for the game: moving
// pairs only, and with one question in nine against the static geometry
// (B null), where "character" makes the default rule look up the level's
// character.

#include "support/TestDisplay.h"
#include "support/TestLevelFactory.h"

#include "core/Core_Random.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_Sprite.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MyGame.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace CollisionFilterBench {

constexpr int QuestionCount = 1000000;
constexpr std::array<const char*, 8> names = {"character", "box",    "floatBar", "colli1",
                                              "colli2",    "colli4", "colli8",   "colli16"};

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

// Indexes drawn with the engine's generator; names.size() stands for B null
// when statics is set.
std::vector<std::array<int, 2>> DrawPairs(bool statics) {
    Core::SeedRandom(2024);
    const int bChoices = static_cast<int>(names.size()) + (statics ? 1 : 0);
    std::vector<std::array<int, 2>> pairs(QuestionCount);
    for (auto& pair : pairs) {
        pair[0] = Core::Random() % static_cast<int>(names.size());
        pair[1] = Core::Random() % bChoices;
    }
    return pairs;
}

void MyGameCanCollide(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();

    // Nine levels, the last one, index 8, with the player character in it.
    auto* factory = new OrvaneTest::TestLevelFactory();
    for (int level = 0; level < 8; ++level)
        factory->AddStandardLevel("level" + std::to_string(level));
    factory->AddStandardLevel("level3", [](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
        auto* character = new CharacterClass();
        character->SetName("character");
        level.FindLayer("layer1")->AddGameObject(character);
    });
    Engine::ApplicationSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.vsync = false;
    Core::Ref<MyGame> game(new MyGame(factory, settings, 8, &MakeRecordingRenderer));
    game->Update(); // builds level 8
    if (game->GetCurrentLevelIndex() != 8) {
        state.SkipWithError("level 8 was not built");
        return;
    }

    std::vector<Core::Ref<Orvane::Sprite>> objects;
    for (const char* name : names) {
        objects.emplace_back(new Orvane::Sprite());
        objects.back()->SetName(name);
    }
    const auto pairs = DrawPairs(state.range(0) != 0);
    Orvane::Game& hook = *game;
    for (auto _ : state) {
        int contacts = 0;
        for (const auto& pair : pairs) {
            float restitution = 0.3f;
            float friction = 0.5f;
            Orvane::oneWayCollision = false;
            Orvane::GameObject* b =
                pair[1] < static_cast<int>(names.size()) ? objects[pair[1]].Get() : nullptr;
            contacts += hook.CanCollide(objects[pair[0]].Get(), b, restitution, friction) ? 1 : 0;
            benchmark::DoNotOptimize(restitution);
            benchmark::DoNotOptimize(friction);
        }
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["ns_per_question"] = benchmark::Counter(
        static_cast<double>(QuestionCount),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    game->OnExit();
}

// Eight fixtures, one per name, with category bits, masks and a group as a
// game would give them; the filter is called through its base, as Box2D's
// contact manager calls it.
void Box2DShouldCollide(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, -10.0f));
    std::vector<b2Fixture*> fixtures;
    for (std::size_t i = 0; i < names.size(); ++i) {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.position.Set(static_cast<float>(i) * 3.0f, 0.0f);
        b2Body* body = world.CreateBody(&bodyDef);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 1.0f);
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &box;
        fixtureDef.density = 1.0f;
        fixtureDef.filter.categoryBits = static_cast<uint16>(1u << i);
        fixtureDef.filter.maskBits = static_cast<uint16>(0xFFFFu & ~(i >= 3 ? 0xF8u : 0u));
        fixtureDef.filter.groupIndex = static_cast<int16>(i == 2 ? -1 : 0);
        fixtures.push_back(body->CreateFixture(&fixtureDef));
    }
    b2ContactFilter defaultFilter;
    b2ContactFilter* filter = &defaultFilter;
    benchmark::DoNotOptimize(filter);
    const auto pairs = DrawPairs(false);
    for (auto _ : state) {
        int contacts = 0;
        for (const auto& pair : pairs)
            contacts += filter->ShouldCollide(fixtures[pair[0]], fixtures[pair[1]]) ? 1 : 0;
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["ns_per_question"] = benchmark::Counter(
        static_cast<double>(QuestionCount),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace CollisionFilterBench

// Argument: 1 when one question in nine is against the static geometry.
BENCHMARK(CollisionFilterBench::MyGameCanCollide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CollisionFilterBench::Box2DShouldCollide)->Unit(benchmark::kMillisecond);
