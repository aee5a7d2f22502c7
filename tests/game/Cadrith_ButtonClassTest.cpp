// ButtonClass's mouse-over tests on both mappings and its highlight frame,
// and MouseGUI following the screen mouse.

#include "CadrithTestSupport.h"

#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_MouseGUI.h"

#include <gtest/gtest.h>

namespace ButtonClassTest {

using CadrithTest::LevelBuilder;

// One animation of two frames of 100 x 40 (a 400 x 160 sheet of 4 x 4).
inline Core::Vector<Core::Ref<Orvane::SpriteAnimation>> ButtonAnimations(int frames = 2) {
    static constexpr const char* sheet = "\\Animations\\cadrith_button.png";
    LevelBuilder::Recording().SetTextureSize(sheet, 400, 160);
    Core::Vector<Core::Ref<Orvane::SpriteAnimation>> list;
    list.push_back(Core::Ref<Orvane::SpriteAnimation>(new Orvane::SpriteAnimation(
        sheet, 4, 4, Core::Vector<float>(static_cast<std::size_t>(frames), 0.1f))));
    return list;
}

class ButtonClassTest : public CadrithTest::GameFixture {
protected:
    // "world" at (400, 300) in layer1 with the camera there too, so the
    // world mouse reads the client pixel; "screen" at (0, 0) in the HUD,
    // the screen mouse of the client pixel (400, 300).
    void StartMenu() {
        AddLevel("menu", [](LevelBuilder& level) {
            level.Camera().SetPosition(400.0f, 300.0f);
            level.Add(new ButtonClass(ButtonAnimations()), "world", {400.0f, 300.0f});
            level.Add(new ButtonClass(ButtonAnimations()), "screen", level.Hud(), {0.0f, 0.0f});
            level.Add(new ButtonClass(ButtonAnimations(1)), "single", {400.0f, 300.0f});
            level.Add(new MouseGUI(LevelBuilder::Animations()), "mouse_gui", level.Hud());
        });
        Start();
        Frame();
        world = FindButtonByName("world");
        screen = FindButtonByName("screen");
        ASSERT_NE(world, nullptr);
        ASSERT_NE(screen, nullptr);
    }
    // The mouse at client pixel (x, y), seen by the next update.
    void MouseAt(int x, int y) {
        MoveMouse(x, y);
        Frame();
    }

    ButtonClass* world = nullptr;
    ButtonClass* screen = nullptr;
};

TEST_F(ButtonClassTest, TheRegistryMakesTheSpriteClasses) {
    CadrithTest::ExpectCreatedByRegisteredName<ButtonClass>("ButtonClass");
    CadrithTest::ExpectCreatedByRegisteredName<MouseGUI>("MouseGUI");
}

TEST_F(ButtonClassTest, TheAreaIsHalfTheFrameEitherSideBordersIncluded) {
    StartMenu();
    struct Case {
        Math::Point2D mouse;
        bool over;
    };
    const Case cases[] = {
        {.mouse = {450.0f, 320.0f}, .over = true}, // the top right corner
        {.mouse = {350.0f, 280.0f}, .over = true}, // the bottom left corner
        {.mouse = {400.0f, 300.0f}, .over = true},  {.mouse = {451.0f, 300.0f}, .over = false},
        {.mouse = {349.0f, 300.0f}, .over = false}, {.mouse = {400.0f, 321.0f}, .over = false},
        {.mouse = {400.0f, 279.0f}, .over = false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world->IsPointOver(c.mouse), c.over) << c.mouse.x << ", " << c.mouse.y;
}

TEST_F(ButtonClassTest, OddFrameSizesAreHalvedByTruncation) {
    AddLevel("menu", [](LevelBuilder& level) {
        // 101 x 41 frames: 50 and 20 either side.
        LevelBuilder::Recording().SetTextureSize("\\Animations\\cadrith_odd.png", 404, 164);
        Core::Vector<Core::Ref<Orvane::SpriteAnimation>> list;
        list.push_back(Core::Ref<Orvane::SpriteAnimation>(
            new Orvane::SpriteAnimation("\\Animations\\cadrith_odd.png", 4, 4, {0.1f})));
        level.Add(new ButtonClass(list), "odd");
    });
    Start();
    ButtonClass* odd = FindButtonByName("odd");
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->GetFrameWidth(0), 101);
    EXPECT_TRUE(odd->IsPointOver({50.0f, 20.0f}));
    EXPECT_FALSE(odd->IsPointOver({50.5f, 0.0f}));
    EXPECT_FALSE(odd->IsPointOver({0.0f, -20.5f}));
}

TEST_F(ButtonClassTest, TheWorldAndTheScreenMappingsSeeTheSameClient) {
    StartMenu();
    MouseAt(450, 320);
    EXPECT_TRUE(world->IsMouseOver());
    EXPECT_TRUE(screen->IsMouseOverOnScreen());
    // The other mapping misses each: the world button is not at screen
    // (50, 20), the screen button not at world (450, 320).
    EXPECT_FALSE(world->IsMouseOverOnScreen());
    EXPECT_FALSE(screen->IsMouseOver());

    MouseAt(451, 300);
    EXPECT_FALSE(world->IsMouseOver());
    EXPECT_FALSE(screen->IsMouseOverOnScreen());
}

TEST_F(ButtonClassTest, TheTestSetsTheHoverFrameUnforced) {
    StartMenu();
    MouseAt(450, 320);
    EXPECT_TRUE(world->IsMouseOver());
    EXPECT_EQ(world->GetCurrentFrameIndex(), 1u);
    MouseAt(10, 10);
    EXPECT_FALSE(world->IsMouseOver());
    EXPECT_EQ(world->GetCurrentFrameIndex(), 0u);

    // One frame: nothing to switch.
    ButtonClass* single = FindButtonByName("single");
    ASSERT_NE(single, nullptr);
    MouseAt(400, 300);
    EXPECT_TRUE(single->IsMouseOver());
    EXPECT_EQ(single->GetCurrentFrameIndex(), 0u);
}

TEST_F(ButtonClassTest, ASelectedButtonShowsItsHighlightUntilStarted) {
    StartMenu();
    world->Play(false);
    world->isSelected = 1;
    Frame();
    EXPECT_EQ(world->GetCurrentFrameIndex(), 1u);
    world->OnStart();
    EXPECT_EQ(world->isSelected, 0);
}

TEST_F(ButtonClassTest, TheScreenCursorFollowsTheMouseFromTheCentre) {
    StartMenu();
    MouseAt(0, 0);
    MouseGUI* cursor = FindMouseGUIByName("mouse_gui");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetPosition(), Math::Point2D(-400.0f, -300.0f));
    MouseAt(450, 320);
    EXPECT_EQ(cursor->GetPosition(), Math::Point2D(50.0f, 20.0f));
}

TEST_F(ButtonClassTest, TheWrappersSkipObjectsOfOtherClasses) {
    AddLevel("menu", [](LevelBuilder& level) {
        level.AddSprite("start", level.Hud());
        level.Add(new ButtonClass(ButtonAnimations()), "start");
        level.AddSprite("mouse_gui", level.Hud());
    });
    Start();
    ButtonClass* start = FindButtonByName("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetLayer(), CurrentLevel()->FindLayer("layer1"));
    EXPECT_EQ(FindMouseGUIByName("mouse_gui"), nullptr);
}

} // namespace ButtonClassTest
