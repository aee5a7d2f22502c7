#pragma once

// OrvaneTest::TestLevelFactory: a level factory for small fixture levels.
//
// A test lists its levels by name, each with a builder that fills a fresh
// level (layers, viewports, objects); CreateLevel names the level, runs the
// builder, then OnLevelCreated, as the game's builders do. The factory
// counts its calls so that tests can check the order in which the game asks.
//
//     OrvaneTest::TestLevelFactory factory;
//     factory.AddLevel("first", [](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
//         level.AddLayer(new Orvane::Layer(0.0f));
//     });
//
// The standard fixture (AddStandardLevel) is the shape of a built game
// level: a HUD layer "<name>_HUD", "layer1" and "layer2", a camera
// "camera0" in layer1 and one 800 x 600 viewport through it.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_LevelFactory.h"
#include "framework/Orvane_Viewport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace OrvaneTest {

class TestLevelFactory : public Orvane::LevelFactory {
public:
    using Builder = std::function<void(Orvane::Level&, TestLevelFactory&)>;
    // Makes the empty level a builder fills (a plain Orvane::Level when
    // unset): tests that trace a level's hooks give their own class.
    using LevelMaker = std::function<Orvane::Level*()>;

    void AddLevel(std::string name, Builder builder) {
        levels.push_back({std::move(name), std::move(builder)});
    }

    // The shape of a built game level (see above); extra fills more.
    void AddStandardLevel(const std::string& name, Builder extra = {}) {
        AddLevel(name, [name, extra](Orvane::Level& level, TestLevelFactory& factory) {
            auto* hud = new Orvane::Layer(0.0f);
            hud->SetName((name + "_HUD").c_str());
            level.AddLayer(hud);
            auto* layer1 = new Orvane::Layer(0.0f);
            layer1->SetName("layer1");
            level.AddLayer(layer1);
            auto* layer2 = new Orvane::Layer(724.264f);
            layer2->SetName("layer2");
            level.AddLayer(layer2);
            auto* camera = new Orvane::Camera(Orvane::Camera::DefaultFieldOfView);
            camera->SetName("camera0");
            layer1->AddGameObject(camera);
            auto* viewport = new Orvane::Viewport(0, 0, 800, 600);
            viewport->SetCamera(camera);
            level.AddViewport(viewport);
            if (extra)
                extra(level, factory);
        });
    }

    std::int32_t GetLevelsCount() override { return static_cast<std::int32_t>(levels.size()); }

    Orvane::Level* CreateLevel(std::uint32_t index) override {
        ++createCalls;
        if (index >= levels.size())
            return nullptr;
        Orvane::Level* level = makeLevel ? makeLevel() : new Orvane::Level();
        level->SetName(levels[index].name.c_str());
        levels[index].builder(*level, *this);
        OnLevelCreated(static_cast<std::int32_t>(index));
        return level;
    }

    void OnLevelCreated(std::int32_t index) override { createdIndexes.push_back(index); }

    void ClearLevelObjects() override { ++clearCalls; }

    bool GetLevelIndex(const Core::String& name, std::int32_t& index) override {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].name == std::string_view(name)) {
                index = static_cast<std::int32_t>(i);
                return true;
            }
        }
        return false;
    }

    LevelMaker makeLevel;
    int createCalls = 0;
    int clearCalls = 0;
    std::vector<std::int32_t> createdIndexes;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> levels;
};

} // namespace OrvaneTest
