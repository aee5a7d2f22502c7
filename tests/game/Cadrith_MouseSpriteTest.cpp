// MouseSprite: the in-world cursor, its four season icons and what they
// show over the season objects of its layer.

#include "SeasonTestSupport.h"

#include "game/Cadrith_MouseSprite.h"

#include <gtest/gtest.h>

#include <array>

namespace MouseSpriteTest {

using CadrithTest::LevelBuilder;
using SeasonTest::Cell;

// A tile of bank row 0 (spring).
inline Orvane::TileBankEntry SpringTile() {
    return Orvane::TileBankEntry{};
}

using IconFrameSet = std::array<std::uint32_t, 4>;

class MouseSpriteTest : public SeasonTest::SeasonFixture {
protected:
    // layer1: the cursor "mouse" and its four icons (two frames each), a
    // 4 x 3 "tree" at (0, 0) whose cells are visible but the last column,
    // and whatever extra adds. The camera stays at the origin: the world
    // mouse is the client pixel less (400, 300). The icons are found.
    void StartCursor(Fill extra = {}) {
        StartLevel([this, extra](LevelBuilder& level) {
            level.Add(new MouseSprite(LevelBuilder::Animations()), "mouse");
            for (const char* name : MouseSprite::IconNames)
                level.AddSprite(name, {}, 2);
            std::vector<Cell> cells = SeasonTest::Filled(3, 3, SpringTile());
            tree = AddSeasonObject(level, "tree", 4, 3, cells);
            if (extra)
                extra(level);
        });
        cursor = FindMouseSpriteByName("mouse");
        ASSERT_NE(cursor, nullptr);
        cursor->FindSeasonIcons();
        for (Orvane::Sprite* icon : Icons())
            ASSERT_NE(icon, nullptr);
        std::fill(std::begin(tree->seasonAllowed), std::end(tree->seasonAllowed), std::uint8_t{0});
        tree->seasonAllowed[0] = 1; // spring
        tree->seasonAllowed[2] = 1; // fall
    }

    std::array<Orvane::Sprite*, 4> Icons() const {
        return {cursor->springIcon, cursor->summerIcon, cursor->fallIcon, cursor->winterIcon};
    }
    std::array<std::uint32_t, 4> IconFrames() const {
        std::array<std::uint32_t, 4> frames{};
        for (std::size_t i = 0; i < 4; ++i)
            frames[i] = Icons()[i]->GetCurrentFrameIndex();
        return frames;
    }
    // The mouse over world point (x, y), seen by the next update.
    void MouseAtWorld(int x, int y) {
        MoveMouse(x + 400, y + 300);
        Frame();
    }

    MouseSprite* cursor = nullptr;
    BaseObject* tree = nullptr;
};

TEST_F(MouseSpriteTest, TheRegistryMakesTheCursor) {
    CadrithTest::ExpectCreatedByRegisteredName<MouseSprite>("MouseSprite");
}

TEST_F(MouseSpriteTest, TheCursorFollowsTheWorldMouseAndCarriesItsIcons) {
    StartCursor();
    MouseAtWorld(10, 20);
    EXPECT_EQ(cursor->GetPosition(), Math::Point2D(10.0f, 20.0f));
    for (Orvane::Sprite* icon : Icons())
        EXPECT_EQ(icon->GetMountSupport(), cursor);
    // The icons keep their offset to the cursor.
    const Math::Vector2D offset = Icons()[0]->GetPosition() - cursor->GetPosition();
    MouseAtWorld(30, -20);
    for (Orvane::Sprite* icon : Icons())
        EXPECT_EQ(icon->GetPosition(), Math::Point2D(30.0f, -20.0f) + offset);
    // Found again, they are not mounted twice.
    cursor->FindSeasonIcons();
    EXPECT_EQ(cursor->GetMountsCount(), 4u);
}

TEST_F(MouseSpriteTest, OutsideTheWindowTheCursorAndItsIconsHide) {
    StartCursor();
    cursor->showSeasonIcons = 1;
    MouseAtWorld(0, 0);
    EXPECT_TRUE(cursor->GetVisible());
    devices.cursorX = -5;
    Frame();
    EXPECT_FALSE(cursor->GetVisible());
    for (Orvane::Sprite* icon : Icons())
        EXPECT_FALSE(icon->GetVisible());
    MouseAtWorld(0, 0);
    EXPECT_TRUE(cursor->GetVisible());
    for (Orvane::Sprite* icon : Icons())
        EXPECT_TRUE(icon->GetVisible());
}

// The icons show with the cursor whatever they show: grey dots that tell
// no season (showSeasonIcons clear, frame 0) as much as lit ones.
TEST_F(MouseSpriteTest, TheIconsShowWithTheCursorWhetherTheyTellSeasonsOrNot) {
    StartCursor();
    cursor->showSeasonIcons = 0;
    cursor->SetSeasonIconsFrame(0);
    MouseAtWorld(0, 0);
    EXPECT_TRUE(cursor->GetVisible());
    for (Orvane::Sprite* icon : Icons()) {
        EXPECT_TRUE(icon->GetVisible()) << "grey, telling nothing";
        EXPECT_EQ(icon->GetCurrentFrameIndex(), 0u) << "the frame given is kept";
    }
}

TEST_F(MouseSpriteTest, TheIconsShowTheSeasonsOfTheVisibleCellUnderTheMouse) {
    StartCursor();
    cursor->SetSeasonIconsFrame(1);
    EXPECT_EQ(IconFrames(), (IconFrameSet{1, 1, 1, 1}));
    cursor->showSeasonIcons = 1;
    struct Case {
        const char* where;
        int x, y;
        IconFrameSet frames;
    };
    const Case cases[] = {
        {.where = "a visible cell", .x = 40, .y = 40, .frames = {1, 0, 1, 0}},
        {.where = "the map's corner", .x = 0, .y = 0, .frames = {1, 0, 1, 0}},
        {.where = "a hidden cell", .x = 100, .y = 40, .frames = {0, 0, 0, 0}},
        {.where = "empty space", .x = -50, .y = 40, .frames = {0, 0, 0, 0}},
        {.where = "above the map", .x = 40, .y = 97, .frames = {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MouseAtWorld(c.x, c.y);
        EXPECT_EQ(IconFrames(), c.frames) << c.where;
    }
    // Without showSeasonIcons the frames are left alone.
    cursor->showSeasonIcons = 0;
    cursor->SetSeasonIconsFrame(1);
    MouseAtWorld(-50, 40);
    EXPECT_EQ(IconFrames(), (IconFrameSet{1, 1, 1, 1}));
}

TEST_F(MouseSpriteTest, FlagsGatherOverObjectsInNameOrder) {
    BaseObject* water = nullptr;
    StartCursor([this, &water](LevelBuilder& level) {
        water = AddSeasonObject(level, "water", 2, 2, SeasonTest::Filled(2, 2, SpringTile()));
    });
    ASSERT_NE(water, nullptr);
    std::fill(std::begin(water->seasonAllowed), std::end(water->seasonAllowed), std::uint8_t{0});
    water->seasonAllowed[1] = 1; // summer
    water->seasonAllowed[2] = 1;
    cursor->showSeasonIcons = 1;
    MouseAtWorld(10, 10);
    EXPECT_EQ(IconFrames(), (IconFrameSet{1, 1, 1, 0}));
}

TEST_F(MouseSpriteTest, APlainTileMapNamedLikeASeasonObjectIsSkipped) {
    StartCursor([](LevelBuilder& level) {
        // As the main menu's decoration: a plain "tree" after the season
        // object, and a "mushroom", asked first; every cell visible.
        level.AddTileMap("tree", 8, 8, {-100.0f, -100.0f});
        level.AddTileMap("mushroom", 8, 8, {-100.0f, -100.0f});
    });
    cursor->showSeasonIcons = 1;
    MouseAtWorld(40, 40);
    EXPECT_EQ(IconFrames(), (IconFrameSet{1, 0, 1, 0}));
    MouseAtWorld(-50, 40);
    EXPECT_EQ(IconFrames(), (IconFrameSet{0, 0, 0, 0}));
}

TEST_F(MouseSpriteTest, MissingIconsAreSkipped) {
    StartLevel([](LevelBuilder& level) {
        level.Add(new MouseSprite(LevelBuilder::Animations()), "mouse");
        level.AddSprite("fallIcon", {}, 2);
    });
    MouseSprite* alone = FindMouseSpriteByName("mouse");
    ASSERT_NE(alone, nullptr);
    alone->FindSeasonIcons();
    EXPECT_EQ(alone->springIcon, nullptr);
    ASSERT_NE(alone->fallIcon, nullptr);
    alone->showSeasonIcons = 1;
    alone->SetSeasonIconsFrame(1);
    EXPECT_EQ(alone->fallIcon->GetCurrentFrameIndex(), 1u);
    MouseAtWorld(0, 0);
    EXPECT_EQ(alone->fallIcon->GetCurrentFrameIndex(), 0u);
}

} // namespace MouseSpriteTest
