#pragma once

// LevelRun: one level of the real game, built through the game's own
// factory from the generated tree beside the test program, run on the real
// collision and physics engines at 1/60 s with a scripted keyboard and
// mouse. The level tests of this folder share it.

#include "game/CadrithTestSupport.h"

#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Viewport.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "tools/Cadrith_Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace LevelTests {

using CadrithTest::VirtualKeyOf;

// The terrain the generator wrote for "layer1" of level (no floors for a
// level without terrain).
inline const CadrithTerrain::LayerTerrain& WorldLayer(int level) {
    static const CadrithTerrain::LayerTerrain none{};
    for (const CadrithTerrain::LayerTerrain& layer : CadrithTerrain::TerrainOf(level).layers)
        if (layer.layer == 1)
            return layer;
    return none;
}

// A long open floor to measure the character's movement on:
// level_Tutorial1's portal plateau (608, from x 928 to the level's right
// edge at 2208), east of the portal (983): a walk of a few seconds and a
// jump from OpenFloorX stay on it.
inline constexpr std::uint32_t OpenFloorLevel = 2;
inline constexpr float OpenFloorX = 1100.0f;
inline constexpr float OpenFloorY = 608.0f;

class LevelRun : public ::testing::Test {
protected:
    LevelRun() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Input::SetDeviceSource(&devices);
        devices.clientArea = {0, 0, 800, 600};
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }
    ~LevelRun() override {
        game.Reset();
        levels.Reset();
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
        Input::SetDeviceSource(nullptr);
    }

    // The game with level index built and its first update run; a game
    // started before is dropped first.
    void Start(std::uint32_t index) {
        game.Reset();
        levels.Reset();
        levels = new MyLevelFactory();
        game.Make(levels.Get(), MakeStartupSettings(), index, &MakeRecordingRenderer);
        Frames(3);
        ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(index));
    }
    static Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
        return Renderer::RecordingRenderer::Create(settings);
    }
    void Frame() { game.Frame(); }
    void Frames(int count) { game.Frames(count); }
    void Hold(int key) { devices.Hold(VirtualKeyOf(key)); }
    void Release(int key) { devices.Release(VirtualKeyOf(key)); }

    template <typename T>
    std::vector<T*> ObjectsOf(const char* name = nullptr) const {
        std::vector<T*> out;
        Orvane::Level* level = game->GetCurrentLevel();
        for (std::uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i) {
            Core::Vector<Orvane::GameObject*> objects;
            level->GetLayer(i)->GetGameObjects(objects);
            for (Orvane::GameObject* object : objects)
                if (auto* typed = dynamic_cast<T*>(object))
                    if (name == nullptr || typed->GetName() == name)
                        out.push_back(typed);
        }
        return out;
    }
    CharacterClass* Character() const {
        const auto found = ObjectsOf<CharacterClass>("character");
        return found.empty() ? nullptr : found.front();
    }
    bool OnGround() const {
        CharacterClass* c = Character();
        return c != nullptr && c->GetMovementSM()->GetCurrentStateName() == "OnGround";
    }
    // Frames until the character has climbed no higher for still frames in
    // a row (limit frames at most); the highest y it reached. The keys it
    // climbs with are the caller's.
    float RiseUntilStill(int still, int limit) {
        float highest = -1e9f;
        int unchanged = 0;
        for (int i = 0; i < limit && unchanged < still; ++i) {
            Frame();
            const float y = Character()->GetPosition().y;
            unchanged = y > highest + 0.5f ? 0 : unchanged + 1;
            highest = std::max(highest, y);
        }
        return highest;
    }
    // Where the level's first camera stands: the centre of the 800 x 600
    // view.
    Math::Point2D CameraPosition() const {
        if (Orvane::Viewport* viewport = game->GetCurrentLevel()->GetViewport(0))
            if (Orvane::Camera* camera = viewport->GetCamera())
                return camera->GetPosition();
        return {};
    }
    // Whether (x, y) lies on the view, at least the margins inside its edges.
    bool OnScreen(float x, float y, float marginX, float marginY) const {
        const Math::Point2D camera = CameraPosition();
        return std::abs(x - camera.x) <= 400 - marginX && std::abs(y - camera.y) <= 300 - marginY;
    }
    // Frames until a character that died is alive again at the flag (limit
    // frames at most).
    bool BackInPlay(int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            const CharacterClass* c = Character();
            if (c != nullptr && c->isDead == 0 && c->GetDeadSM()->GetCurrentStateName() == "Alive")
                return true;
            Frame();
        }
        return false;
    }
    // The level with the long open floor started and the character settled
    // on it at OpenFloorX; the height it stands at.
    float StandOnTheOpenFloor() {
        Start(OpenFloorLevel);
        EXPECT_NE(Character(), nullptr);
        if (Character() == nullptr)
            return 0.0f;
        EXPECT_TRUE(PlaceAndLand(OpenFloorX, OpenFloorY + 40.0f));
        Frames(10);
        return Character()->GetPosition().y;
    }
    // Puts the character at (x, y), still, and lets it land.
    bool PlaceAndLand(float x, float y, int frames = 60) {
        CharacterClass* c = Character();
        // Old and new position alike: no sweep through the walls between.
        c->SetPosition(Math::Point2D(x, y));
        c->SetOldPosition(Math::Point2D(x, y));
        c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (i > 2 && OnGround())
                return true;
        }
        return false;
    }

    OrvaneTest::FakeDeviceSource devices;
    Core::Ref<MyLevelFactory> levels;
    // The game and its 1/60 s clock.
    Orvane::GameSession<MyGame> game;
};

} // namespace LevelTests
