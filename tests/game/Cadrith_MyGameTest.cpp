// MyGame: its settings, its clock, the quit chord, the first-frame switch
// to full screen, the mouse in screen and world coordinates and the lookup
// of objects by name; and the fixture the game's tests share.

#include "CadrithTestSupport.h"

#include "physics/Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

namespace MyGameTests {

using CadrithTest::FrameSeconds;
using CadrithTest::LevelBuilder;

class MyGameTest : public CadrithTest::GameFixture {};

TEST_F(MyGameTest, TheConstructorAppliesTheGamesSettings) {
    Start();
    EXPECT_DOUBLE_EQ(game->GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(game->IsFrameRateLocked());
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Physics2D::PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_EQ(game->GetTitle(), Core::String("Cadrith"));
    EXPECT_EQ(game->GetIcon(), game->GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(GetGame(), game.Get());
    EXPECT_EQ(MyGame::GetInstance(), game.Get());
}

TEST_F(MyGameTest, EveryUpdateOfTheFixtureLastsExactlyOneSixtiethOfASecond) {
    AddLevel("only");
    Start();
    EXPECT_EQ(game->gameTime, 0.0f);
    float expected = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        expected += FrameSeconds;
        ASSERT_EQ(game->gameTime, expected) << frame;
    }
}

TEST_F(MyGameTest, FindTakesTheFirstObjectOfTheTypeInLayerOrder) {
    AddLevel("find", [](LevelBuilder& level) {
        level.Add(new Orvane::Camera(), "thing", level.Layer1());
        level.AddSprite("thing", level.Layer2(), {2, 0});
        level.AddSprite("thing", level.Layer1(), {1, 0});
    });
    Start();
    Orvane::Sprite* sprite = FindSpriteByName("thing");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition().x, 1.0f); // layer1 before layer2, after the camera
    EXPECT_NE(dynamic_cast<Orvane::Camera*>(FindGameObjectByName("thing")), nullptr);
    EXPECT_EQ(FindSoundByName("thing"), nullptr);
    EXPECT_EQ(FindSpriteByName("nothing"), nullptr);
}

TEST_F(MyGameTest, TheFixtureBuilderMakesFloorsSoundsAndTileMaps) {
    std::uint32_t floor = 0;
    AddLevel("built", [&floor](LevelBuilder& level) {
        floor = level.AddFloor({-400, -200}, {400, -200});
        level.AddSound("spring");
        Orvane::TileMap* map = level.AddTileMap("tree", 4, 3, {64, 32});
        map->SetTile(1, 2, Orvane::TileBankEntry(2, 0));
    });
    Start();
    EXPECT_NE(floor, 0u);
    Orvane::Sound* sound = FindSoundByName("spring");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->Play(true)); // the tone was written and loaded
    auto* map = FindObjectByName<Orvane::TileMap>("tree");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetColumnsCount(), 4u);
    EXPECT_EQ(map->GetTile(1, 2), Orvane::TileBankEntry(2, 0));
}

} // namespace MyGameTests
