// Each of the ten levels, built through the game's own factory on its
// generated content, saved and loaded back: every collision object keeps
// its offset. The collision record does not hold the offset; the load
// takes it from the owner's centre, so an object whose offset the owner's
// centre does not show would come back without it.

#include "game/CadrithTestSupport.h"

#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace LevelSaveTest {

// The program's game with the load step of a saved game's bytes in reach.
class SavingGame : public MyGame {
public:
    using MyGame::MyGame;
    using Orvane::Game::LoadSavedGameRecord;
};

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

// A collision object by where the engine keeps it: layer, kind, slot.
using Place = std::tuple<std::size_t, char, std::int32_t>;

std::string Describe(const Place& place) {
    return "layer " + std::to_string(std::get<0>(place)) + " " +
           (std::get<1>(place) == 'd' ? "dynamic object" : "tile map") + " " +
           std::to_string(std::get<2>(place));
}

// The offset of every collision object that has one (dynamic objects and
// tile maps; static shapes have none).
std::map<Place, Math::Point2D> Offsets(const Collision2D::CollisionEngine& engine) {
    std::map<Place, Math::Point2D> offsets;
    for (std::size_t l = 0; l < engine.GetLayerCount(); ++l) {
        const Collision2D::CollisionLayer* layer = engine.GetLayer(static_cast<std::uint32_t>(l));
        if (layer == nullptr)
            continue;
        for (std::int32_t slot = 1; slot < layer->dynamicObjectCount; ++slot)
            if (const Collision2D::DynamicObject* object = layer->GetDynamicObject(slot))
                offsets[{l, 'd', slot}] = object->offset;
        for (std::int32_t slot = 1; slot < layer->tileMapCount; ++slot)
            if (const Collision2D::TileMap* map = layer->GetTileMap(slot))
                offsets[{l, 't', slot}] = map->offset;
    }
    return offsets;
}

class LevelSave : public ::testing::TestWithParam<std::int32_t> {
protected:
    LevelSave() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Input::SetDeviceSource(&devices);
        devices.clientArea = {0, 0, 800, 600};
    }
    ~LevelSave() override {
        game.Reset();
        levels.Reset();
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
        Input::SetDeviceSource(nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += CadrithTest::FrameMilliseconds;
            game->Update();
        }
    }

    OrvaneTest::FakeDeviceSource devices;
    Core::Ref<MyLevelFactory> levels;
    Core::Ref<SavingGame> game;
    double clock = 1000.0;
};

TEST_P(LevelSave, EveryCollisionObjectKeepsItsOffsetThroughASaveAndALoad) {
    const std::int32_t index = GetParam();
    levels = new MyLevelFactory();
    game = new SavingGame(levels.Get(), MakeStartupSettings(), static_cast<std::uint32_t>(index),
                          &MakeRecordingRenderer);
    game->SetFrameClock([this] { return clock; });
    // Long enough for the level's objects to be placed and moving.
    Frames(30);
    ASSERT_EQ(game->GetCurrentLevelIndex(), index);

    const std::map<Place, Math::Point2D> before = Offsets(*game->GetCollisionEngine());
    ASSERT_FALSE(before.empty());
    // Offsets that are all zero would pass a load that dropped them: the
    // menu and the play levels each have objects off their owner's centre.
    if (index >= 1 && index <= 8) {
        EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                [](const auto& entry) { return !(entry.second == Math::Point2D()); }));
    }
    Core::MemoryFile record;
    game->Save(record);
    ASSERT_FALSE(record.Failed());
    ASSERT_TRUE(game->LoadSavedGameRecord(record.GetBuffer().GetData(),
                                          record.GetBuffer().GetSize()));
    const std::map<Place, Math::Point2D> after = Offsets(*game->GetCollisionEngine());

    ASSERT_EQ(after.size(), before.size());
    for (const auto& [place, offset] : before) {
        const auto found = after.find(place);
        ASSERT_NE(found, after.end()) << Describe(place);
        EXPECT_EQ(found->second, offset) << Describe(place);
    }
    // And the loaded level runs on.
    Frames(3);
    EXPECT_EQ(game->GetCurrentLevelIndex(), index);
}

INSTANTIATE_TEST_SUITE_P(TheTenLevels, LevelSave,
                         ::testing::Range(LevelIndex::Splash, LevelIndex::End + 1));

} // namespace LevelSaveTest
