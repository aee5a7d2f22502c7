// Saved games on any bytes, through the game's own load step: the running
// world (a crowd of falling boxes with bodies and collision objects) is put
// back to a known record, the input is loaded over it, and the world that
// results, loaded or put back, must update, save again and go on.

#include "FuzzSavedGame.h"
#include "FuzzSupport.h"
#include "support/GameScenes.h"
#include "support/TestLevelFactory.h"

#include "core/Core_File.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_GameSession.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Line.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <stdlib.h>

namespace {

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

Engine::ApplicationSettings SmallWindow() {
    Engine::ApplicationSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.refreshRate = 60;
    settings.fullScreen = false;
    settings.vsync = false;
    return settings;
}

class FuzzGame : public Orvane::Game {
public:
    explicit FuzzGame(Orvane::LevelFactory* factory)
        : Orvane::Game(factory, SmallWindow(), 0, &MakeRecordingRenderer) {}
    using Orvane::Game::LoadSavedGameRecord;
};

// Levels: a crowd of four boxes with gravity; a plain level with a line, a
// circle and an object carrying another.
FuzzGame& TheGame() {
    static auto* session = [] {
        // The game opens a window with an OpenGL context (the renderer then
        // only records): the dummy video driver the fuzz runs set has no
        // OpenGL, the offscreen one does, without a display.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 0); // and runs silent

        auto* factory = new OrvaneTest::TestLevelFactory();
        OrvaneTest::AddCrowdLevel(*factory, "crowd", 4, true);
        factory->AddStandardLevel("plain", [](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
            Orvane::Layer* layer = level.FindLayer("layer1");
            layer->AddGameObject(new Orvane::Line(Math::Point2D(0, 0), Math::Point2D(8, 3)));
            layer->AddGameObject(new Orvane::Circle(5.0f));
            Core::Ref<Orvane::GameObject> carrier(new Orvane::GameObject());
            Core::Ref<Orvane::GameObject> rider(new Orvane::GameObject());
            layer->AddGameObject(carrier);
            layer->AddGameObject(rider);
            carrier->Mount(rider);
        });
        // Kept for the whole run, like a game's one application object.
        auto* made = new Orvane::GameSession<FuzzGame>();
        made->Attach(new FuzzGame(factory));
        made->Frames(3);
        return made;
    }();
    return **session;
}

// The world's updates after a load.
void Updates(int count) {
    for (int i = 0; i < count; ++i)
        TheGame().Update(0.016f);
}

// The record every input starts from: the crowd after a few updates.
const Core::Vector<std::uint8_t>& BaseRecord() {
    static const Core::Vector<std::uint8_t> base = Fuzz::SavedRecord(TheGame());
    return base;
}

// The game and its record are built before the first input, not in it.
void BuildGameAndRecord() {
    (void)BaseRecord();
}
ORVANE_FUZZ_STARTUP(BuildGameAndRecord);

void WriteSeeds(Fuzz::Seeds& seeds) {
    FuzzGame& game = TheGame();
    const Core::Vector<std::uint8_t> crowd = Fuzz::SavedRecord(game);
    seeds.Add("crowd", crowd.data(), crowd.size());
    game.GoToLevel(1);
    Updates(2);
    const Core::Vector<std::uint8_t> plain = Fuzz::SavedRecord(game);
    seeds.Add("plain", plain.data(), plain.size());
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    FuzzGame& game = TheGame();
    Fuzz::LoadOwnRecord(game, BaseRecord());
    // Whatever came of it runs, saves and loads again.
    Fuzz::ReadRunSaveReadAgain(game, data, size, 2, &Updates, Fuzz::ReadAgain::Always);
    // What was drawn is of no use here, and a long run would keep every
    // frame's calls.
    static_cast<Renderer::RecordingRenderer&>(*game.GetRenderer()).ClearRecording();
    return 0;
}
