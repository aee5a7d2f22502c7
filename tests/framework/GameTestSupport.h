#pragma once

// Shared helpers of the game-object tests: a game on the recording renderer
// (offscreen driver, silent audio), whose collision-pair query a test can
// script, and a folder of script files next to the executable, where game
// objects read their scripts.

#include "support/TestDisplay.h"
#include "support/TestLevelFactory.h"

#include "core/Core_Path.h"
#include "framework/Lua_ScriptStartup.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace GameTest {

inline Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(
    const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

inline Engine::ApplicationSettings SmallWindow() {
    Engine::ApplicationSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.refreshRate = 60;
    settings.fullScreen = false;
    settings.vsync = false;
    return settings;
}

// A game whose pair query a test replaces; it counts the calls.
class TestGame : public Orvane::Game {
public:
    using PairQuery =
        std::function<bool(Orvane::GameObject*, Orvane::GameObject*, float&, float&)>;

    // Without a factory of its own the game gets an empty test factory.
    explicit TestGame(Orvane::LevelFactory* factory = new OrvaneTest::TestLevelFactory(),
                      std::uint32_t startingLevel = 0)
        : Orvane::Game(factory, SmallWindow(), startingLevel, &MakeRecordingRenderer) {}

    bool CanCollide(Orvane::GameObject* a, Orvane::GameObject* b, float& first,
                    float& second) override {
        ++pairQueries;
        return query ? query(a, b, first, second)
                     : Orvane::Game::CanCollide(a, b, first, second);
    }

    PairQuery query;
    int pairQueries = 0;
};

// A running game for the test's length; ids restart at 0 for each test.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Orvane::GameObject::nextObjectId = 0;
        game = new TestGame();
    }
    ~GameFixture() override { game.Reset(); }

    Core::Ref<TestGame> game;
};

// Script files under the executable's "Resources\Scripts", named per
// process so that tests running side by side never share one.
class ScriptFiles {
public:
    ScriptFiles()
        : folder(std::filesystem::path(std::string(Core::ToNativePath(
                     PAL::GetExecutableDirectory()))) /
                 "Resources" / "Scripts") {
        std::filesystem::create_directories(folder);
    }
    ~ScriptFiles() {
        std::error_code ignored;
        for (const std::string& name : written)
            std::filesystem::remove(folder / name, ignored);
    }
    // Writes the script and returns its file name.
    std::string Write(const std::string& stem, const std::string& text) {
        const std::string name = stem + "_" + std::to_string(::getpid()) + ".lua";
        std::ofstream(folder / name, std::ios::binary) << text;
        written.push_back(name);
        return name;
    }

private:
    std::filesystem::path folder;
    std::vector<std::string> written;
};

} // namespace GameTest
