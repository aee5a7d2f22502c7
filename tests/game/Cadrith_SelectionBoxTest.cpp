/*
 * Plays the selection box through simulated mouse and keyboard input, one update at a time, and
 * checks what each update leaves behind. A drag takes the waiting box from IDLE through MOUSEDOWN,
 * MOUSEMOVE and MOUSEUP back to IDLE, while a fresh box takes over the waiting. A placed box holds
 * the season objects under it and adds one to the level's selectionsUsed; a season key or a right
 * click takes the box and that one away again. Tests fetch box pointers through the fixture, so a
 * pointer stays useful only until the update that removes its box.
 */
#include "PlayLevelScenes.h"
#include "support/Records.h"

#include "core/Core_File.h"
#include "input/Input_KeyCode.h"

#include <gtest/gtest.h>

namespace SelectionBoxTest {

using Orvane::TileBankEntry;
using PlayLevelTest::LevelBuilder;
using SeasonTest::Filled;

// Adds one season tree to the play level fixture. The pointer stays null until StartWithTree runs,
// so a test that calls only StartPlay must not call FallCells.
class SelectionBoxTest : public PlayLevelTest::PlayFixture {
protected:
    // A 10 x 10 tree at (-200, -200) showing its spring tiles (bank column
    // 1), reaching to (120, 120).
    void StartWithTree() {
        // The builder writes the new tree into the fixture, so tests can read its tiles once the
        // level runs.
        StartPlay([this](LevelBuilder& level) {
            tree = AddSeasonObject(level, "tree", 10, 10, Filled(10, 10, TileBankEntry(1, 0)),
                                   {-200, -200});
        });
    }
    // Counts the tree's cells that show bank entry (1, 2), the tile the fall key leaves. The tree
    // starts with (1, 0) everywhere, so the count is 0 until that key acts on it.
    std::int32_t FallCells() const {
        std::int32_t count = 0;
        for (std::uint32_t row = 0; row < 10; ++row)
            for (std::uint32_t column = 0; column < 10; ++column)
                count += tree->GetTile(column, row) == TileBankEntry(1, 2) ? 1 : 0;
        return count;
    }

    BaseObject* tree = nullptr;
};

TEST_F(SelectionBoxTest, TheRegistryCreatesTheBoxAndThePlayLevel) {
    CadrithTest::ExpectCreatedByRegisteredName<SelectionBox>("SelectionBox");
    CadrithTest::ExpectCreatedByRegisteredName<GameLevel_Class>("GameLevel_Class");
}

TEST_F(SelectionBoxTest, SnapToGridRoundsHalfStepsAwayFromZero) {
    struct Case {
        float value;
        float expected;
    };
    // Whole steps are kept and a remainder of 16 or more adds one step away from zero. 98 is 3
    // steps and 2 over, so 96; 47.9 is 1 step and 15.9 over, so 32; -54 is -32 with -22 over, so
    // -64.
    const Case cases[] = {
        {.value = 15.0f, .expected = 0.0f},    {.value = 16.0f, .expected = 32.0f},
        {.value = 0.0f, .expected = 0.0f},     {.value = -5.0f, .expected = 0.0f},
        {.value = -16.0f, .expected = -32.0f}, {.value = -20.0f, .expected = -32.0f},
        {.value = -32.0f, .expected = -32.0f}, {.value = 64.0f, .expected = 64.0f},
        {.value = 98.0f, .expected = 96.0f},   {.value = -54.0f, .expected = -64.0f},
        {.value = 47.9f, .expected = 32.0f},   {.value = -47.0f, .expected = -32.0f},
    };
    SelectionBox box;
    box.gridSize = 32.0f;
    for (const Case& c : cases)
        EXPECT_EQ(box.SnapToGrid(c.value), c.expected) << c.value;
}

// Half of a 64 grid would be 32, and 20 would then fall to 0. The expected 64 pins the threshold
// to 16 whatever the grid size.
TEST_F(SelectionBoxTest, TheHalfStepStaysSixteenOnAnotherGrid) {
    SelectionBox box;
    box.gridSize = 64.0f;
    EXPECT_EQ(box.SnapToGrid(20.0f), 64.0f) << "16 or more rounds up";
    EXPECT_EQ(box.SnapToGrid(15.0f), 0.0f);
}

TEST_F(SelectionBoxTest, ADragSnapsThePressPointTheSizeAndTheCorners) {
    StartPlay();
    SelectionBox* box = IdleBox();
    ASSERT_NE(box, nullptr);
    // 40 is 8 past 32 and 70 is 6 past 64, so the press point snaps to (32, 64).
    MoveWorld({40, 70});
    HoldButton(0);
    Frame();
    EXPECT_STREQ(box->GetSm1()->GetCurrentStateName().c_str(), "MOUSEDOWN");
    EXPECT_EQ(box->pressPoint, Math::Point2D(32, 64));
    EXPECT_EQ(box->cornerA, Math::Point2D(32, 64));
    EXPECT_EQ(box->GetPosition(), Math::Point2D(32, 64));
    EXPECT_EQ(box->GetScaleX(), 0.0f);
    EXPECT_TRUE(SoundNamed("slice_click")->IsPlaying());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(box->GetCorner(i)->GetVisible()) << "hidden until both sides open";

    // 130 snaps to 128 and 10 to 0. Measured from the press point (32, 64) that gives a width of
    // 96 and a height of -64: the scale keeps the direction of the drag as its sign.
    MoveWorld({130, 10});
    Frame();
    EXPECT_STREQ(box->GetSm1()->GetCurrentStateName().c_str(), "MOUSEMOVE");
    EXPECT_EQ(box->GetScaleX(), 96.0f);
    EXPECT_EQ(box->GetScaleY(), -64.0f);
    // The centre is minus half the signed size: -96 / 2 = -48 and 64 / 2 = 32.
    EXPECT_EQ(box->GetCenter(), Math::Point2D(-48, 32));
    EXPECT_EQ(box->cornerB, Math::Point2D(128, 0));
    // The order is upper left, upper right, lower left, lower right, with y growing upwards.
    const Math::Point2D expected[4] = {{32, 64}, {128, 64}, {32, 0}, {128, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box->GetCorner(i)->GetPosition(), expected[i]) << SelectionBox::CornerNames[i];
        EXPECT_TRUE(box->GetCorner(i)->GetVisible());
    }

    ReleaseButton(0);
    Frame();
    EXPECT_STREQ(box->GetSm1()->GetCurrentStateName().c_str(), "MOUSEUP");
    EXPECT_EQ(box->isActive, 1);
    EXPECT_TRUE(SoundNamed("slice_release")->IsPlaying());
    EXPECT_EQ(Play().selectionsUsed, 1) << "a drag that selects nothing still registers";
    EXPECT_TRUE(box->GetSelection().empty());
    // Finishing takes a second update: the first enters MOUSEUP and registers the box, this one
    // marks it done and returns to IDLE.
    Frame();
    EXPECT_EQ(box->isDone, 1);
    EXPECT_STREQ(box->GetSm1()->GetCurrentStateName().c_str(), "IDLE");
}

TEST_F(SelectionBoxTest, ADragLeftAndDownToAHalfStepDrawsTheBoxBetweenItsCorners) {
    StartPlay();
    SelectionBox* box = IdleBox();
    ASSERT_NE(box, nullptr);
    MoveWorld({100, 100});
    HoldButton(0);
    Frame();
    ASSERT_EQ(box->pressPoint, Math::Point2D(96, 96));
    // 48 lies half a step past 32: it snaps up to 64, though the drag's
    // length, -48, would snap to -64.
    MoveWorld({48, 48});
    Frame();
    EXPECT_EQ(box->cornerB, Math::Point2D(64, 64));
    // The size comes from the snapped corners, 64 - 96 = -32. Snapping the length instead would
    // give -64 and put the far side at 32, away from cornerB.
    EXPECT_EQ(box->GetScaleX(), -32.0f);
    EXPECT_EQ(box->GetScaleY(), -32.0f);
    EXPECT_EQ(box->GetCenter(), Math::Point2D(16, 16));
    // Corners go by their place on screen, not by the drag's direction: the left ones take x from
    // cornerB (64), the upper ones y from the press point (96).
    const Math::Point2D expected[4] = {{64, 96}, {96, 96}, {64, 64}, {96, 64}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box->GetCorner(i)->GetPosition(), expected[i]) << SelectionBox::CornerNames[i];
    ReleaseButton(0);
    Frames(2);
}

TEST_F(SelectionBoxTest, TheBoxForTheNextDragWaitsInIdleWithFreshCorners) {
    StartPlay();
    // Fetched before the drag, because the box that waits now is the one the drag will use up.
    SelectionBox* first = IdleBox();
    Drag({40, 70}, {130, 10});
    const std::vector<SelectionBox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    SelectionBox* next = IdleBox();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    // The successor's machine must point at the successor itself, not at the box it follows.
    EXPECT_EQ(next->GetSm1()->owner, next);
    EXPECT_EQ(next->isActive, 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(next->GetCorner(i), nullptr);
        EXPECT_NE(next->GetCorner(i), first->GetCorner(i));
        EXPECT_EQ(next->GetCorner(i)->GetName(), SelectionBox::CornerNames[i]);
        EXPECT_EQ(first->GetCorner(i)->GetName(), "upperLeftFrame_clone") << "all four alike";
    }
    // The lookup by name finds the new corner because the used box's corners no longer carry the
    // original names.
    EXPECT_EQ(Sprite("upperRightFrame"), next->GetCorner(1));
}

TEST_F(SelectionBoxTest, AClickWithoutADragDestroysTheBoxAndLeavesTheCount) {
    StartPlay();
    SelectionBox* first = IdleBox();
    Click({40, 70});
    EXPECT_TRUE(first->IsPendingDestruction() || first->IsDestroyed());
    EXPECT_EQ(Play().selectionsUsed, 0);
    EXPECT_EQ(Play().GetSelectionBoxesCount(), 0u);
    EXPECT_TRUE(SoundNamed("slice_release")->IsPlaying());
    // One more update clears the removed box and its corners out of the layer before they are
    // counted. The plain pointer to the first box is not read after it.
    Frame();
    EXPECT_EQ(Boxes().size(), 1u) << "only the successor";
    EXPECT_EQ(CountInLayer1("upperLeftFrame_clone"), 0u) << "its corners went with it";
    EXPECT_EQ(CountInLayer1("upperLeftFrame"), 1u);
    ASSERT_NE(IdleBox(), nullptr);
}

TEST_F(SelectionBoxTest, ADragAlongOneAxisOnlyHoldsNothing) {
    StartPlay();
    // Both ends have y 70, which snaps to 64, so the box is 160 wide and 0 high and is dropped
    // like a plain click.
    Drag({40, 70}, {200, 70});
    EXPECT_EQ(Play().selectionsUsed, 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SelectionBoxTest, ADragPastATreesCornerSelectsUpToTheCountAndFallCoversIt) {
    StartWithTree();
    // The drag snaps to -160 and 160. Tiles are 320 / 10 = 32 wide, so the lower cell is (-160 +
    // 200) / 32 = 1.25, cut to 1, and the upper one is 360 / 32 = 11.25, limited to the 10 cells
    // there are.
    Drag({-150, -150}, {150, 150});
    SelectionBox* box = Boxes().front();
    ASSERT_EQ(box->GetSelection().size(), 1u);
    const SelectionBox::SelectedObject& record = box->GetSelection().front();
    EXPECT_EQ(record.object.Get(), tree);
    EXPECT_EQ(record.name, "tree");
    EXPECT_EQ(record.minCell, Math::Point2D(1, 1));
    EXPECT_EQ(record.maxCell, Math::Point2D(10, 10));

    HoldKey(Input::Key3);
    Frame();
    // The upper cell is exclusive: 1 up to but not including 10 gives 9 cells an axis, 9 x 9 = 81.
    // Cell 1 counts though the box covers only part of it.
    EXPECT_EQ(FallCells(), 81) << "cells 1 to 9 on both axes";
    EXPECT_EQ(tree->GetTile(9, 9), TileBankEntry(1, 2));
    EXPECT_EQ(tree->GetTile(0, 0), TileBankEntry(1, 0));
    EXPECT_EQ(Play().selectionsUsed, 0);
    EXPECT_TRUE(box->IsPendingDestruction());
}

TEST_F(SelectionBoxTest, OnlySeasonObjectsAreSelectedWhateverTheirName) {
    StartWithTree();
    // A plain tile map named like a season object lies under the drag too.
    Orvane::TileMap* plain = LevelBuilder::MakeTileMap(4, 4);
    // A selection made by name alone would record two objects here.
    plain->SetName("tree");
    plain->SetPosition({0, 0});
    Layer1().AddGameObject(plain);
    Frame();
    Drag({-150, -150}, {150, 150});
    SelectionBox* box = Boxes().front();
    ASSERT_EQ(box->GetSelection().size(), 1u);
    EXPECT_EQ(box->GetSelection().front().object.Get(), tree);
}

TEST_F(SelectionBoxTest, TouchingEdgesCountAsOverlapping) {
    StartWithTree();
    SelectionBox box;
    // The tree covers (-200, -200) to (120, 120).
    struct Case {
        Math::Point2D a, b;
        bool overlaps;
    };
    const Case cases[] = {
        {.a = {-300, 0}, .b = {-200, 64}, .overlaps = true}, // left edge
        {.a = {-300, 0}, .b = {-201, 64}, .overlaps = false},
        {.a = {120, 120}, .b = {200, 200}, .overlaps = true}, // top-right corner
        {.a = {121, 0}, .b = {200, 64}, .overlaps = false},
        {.a = {0, -300}, .b = {64, -200.5f}, .overlaps = false},
    };
    for (const Case& c : cases) {
        // The corners are set directly because a drag would snap them: -201 and -200.5 would both
        // become -192, inside the tree, and the near misses would be lost.
        box.cornerA = c.a;
        box.cornerB = c.b;
        EXPECT_EQ(box.OverlapsTileMap(*tree), c.overlaps) << c.a.x << "," << c.a.y;
    }
}

TEST_F(SelectionBoxTest, OneAndThreeTogetherApplyFallAndPlayBothSounds) {
    StartWithTree();
    Drag({-150, -150}, {150, 150});
    HoldKey(Input::Key1);
    HoldKey(Input::Key3);
    Frame();
    // The tree already shows spring tiles, so the sound is the only sign that key 1 was handled as
    // well.
    EXPECT_TRUE(SoundNamed("spring")->IsPlaying());
    EXPECT_TRUE(SoundNamed("fall")->IsPlaying());
    EXPECT_FALSE(SoundNamed("summer")->IsPlaying());
    EXPECT_EQ(FallCells(), 81) << "the last key tested wins";
}

TEST_F(SelectionBoxTest, AKeyOfNoSeasonOrANonActiveBoxChangesNothing) {
    StartWithTree();
    Drag({-150, -150}, {150, 150});
    SelectionBox* first = Boxes().front();
    HoldKey(Input::KeyA);
    Frame();
    EXPECT_FALSE(first->IsPendingDestruction());
    ReleaseAll();
    Frame();
    // A second drag elsewhere dims the first; the keys act only on the active one.
    Drag({200, 100}, {300, 200});
    EXPECT_EQ(first->isActive, 0);
    SelectionBox* second = Boxes()[1];
    EXPECT_EQ(second->isActive, 1);
    HoldKey(Input::Key3);
    Frame();
    // The first box still holds the tree but is not active, and the active one holds nothing, so
    // no cell changes.
    EXPECT_EQ(FallCells(), 0);
    EXPECT_FALSE(first->IsPendingDestruction());
    EXPECT_FALSE(second->IsPendingDestruction()) << "an empty selection ignores the keys";
    EXPECT_EQ(Play().selectionsUsed, 2);
}

TEST_F(SelectionBoxTest, ASecondDragDimsTheFirstBoxAndItsCorners) {
    StartPlay();
    Drag({-300, -200}, {-200, -100});
    SelectionBox* first = Boxes().front();
    EXPECT_EQ(first->isActive, 1);
    EXPECT_EQ(first->GetOpacity(), 1.0f);
    Drag({100, 100}, {200, 200});
    EXPECT_EQ(first->isActive, 0);
    EXPECT_FLOAT_EQ(first->GetOpacity(), 0.2f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(first->GetCorner(i)->GetOpacity(), 0.2f);
    const std::vector<SelectionBox*> boxes = Boxes();
    // The sum takes in the waiting box too, so a total of 1 also shows that it is not active.
    int active = 0;
    for (SelectionBox* box : boxes)
        active += box->isActive;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(Play().selectionsUsed, 2);
}

TEST_F(SelectionBoxTest, ARightClickInsideTheActiveBoxRemovesIt) {
    StartPlay();
    Drag({-300, -200}, {-200, -100});
    // Held here: the layer lets the removed box go.
    const Core::Ref<SelectionBox> box(Boxes().front());
    // The box snaps to x from -288 to -192 and y from -192 to -96, so x = -100 misses it while
    // (-250, -150) lies inside.
    Click({-100, -150}, 2); // outside
    EXPECT_FALSE(box->IsPendingDestruction());
    Click({-250, -150}, 2);
    EXPECT_TRUE(box->IsDestroyed()) << "taken out in the update after the click";
    EXPECT_EQ(Play().selectionsUsed, 0);
    EXPECT_EQ(Play().GetSelectionBoxesCount(), 0u);
}

TEST_F(SelectionBoxTest, ASeasonKeyAndARightClickInOneUpdateCountTheBoxOffOnce) {
    StartWithTree();
    Drag({-150, -150}, {150, 150});
    MoveWorld({0, 0});
    HoldKey(Input::Key3);
    HoldButton(2);
    Frame();
    // The key and the click would each remove this box. Counting both would leave -1.
    EXPECT_EQ(Play().selectionsUsed, 0);
    EXPECT_EQ(FallCells(), 81);
}

TEST_F(SelectionBoxTest, TenPlacedBoxesRefuseAnEleventhUntilOneIsRemoved) {
    StartPlay();
    // Every one of the ten drags must keep both sides open after snapping, or it would be dropped
    // as a click. The last runs from 250 to 300 in x, which snaps to 256 and 288, and from -250 to
    // -200 in y, which snaps to -256 and -192.
    auto place = [](int i) {
        return Math::Point2D(-380.0f + 70.0f * static_cast<float>(i), -250.0f);
    };
    for (int i = 0; i < 10; ++i)
        Drag(place(i), place(i) + Math::Vector2D(50, 50));
    EXPECT_EQ(Play().selectionsUsed, 10);
    SelectionBox* idle = IdleBox();
    ASSERT_NE(idle, nullptr);

    Drag({0, 100}, {100, 200});
    EXPECT_EQ(Play().selectionsUsed, 10);
    EXPECT_EQ(IdleBox(), idle) << "no drag started";
    EXPECT_STREQ(idle->GetSm1()->GetCurrentStateName().c_str(), "IDLE");

    // That press dimmed every box; a left click inside the tenth makes it
    // the active one again, and a right click inside it removes it.
    Click(place(9) + Math::Vector2D(20, 20));
    // The index counts from 0, so 9 is the tenth box. The click at (270, -230) lies inside it and
    // only activates it, leaving the count at 10.
    EXPECT_EQ(Play().GetSelectionBox(9)->isActive, 1);
    EXPECT_EQ(Play().selectionsUsed, 10);
    Click(place(9) + Math::Vector2D(20, 20), 2);
    EXPECT_EQ(Play().selectionsUsed, 9);
    Drag({0, 100}, {100, 200});
    EXPECT_EQ(Play().selectionsUsed, 10);
    // The box that was refused earlier is the one that carries this drag, now that the count had
    // dropped to 9.
    EXPECT_EQ(idle->isDone, 1);
}

TEST_F(SelectionBoxTest, NothingActsWhileThePauseMenuIsOpen) {
    StartWithTree();
    Drag({-150, -150}, {150, 150});
    SelectionBox* placed = Boxes().front();
    SelectionBox* idle = IdleBox();
    HoldKey(Input::KeyEscape);
    Frame();
    ReleaseKey(Input::KeyEscape);
    Frame();
    ASSERT_EQ(Play().paused, 1);

    Drag({200, 100}, {300, 200});
    EXPECT_STREQ(idle->GetSm1()->GetCurrentStateName().c_str(), "IDLE");
    EXPECT_EQ(idle->isDone, 0);
    // The placed box is still active and holds the tree, so outside the pause this key would turn
    // 81 cells and the right click at (0, 0) would remove the box.
    HoldKey(Input::Key3);
    Frame();
    ReleaseKey(Input::Key3);
    Click({0, 0}, 2);
    EXPECT_EQ(FallCells(), 0);
    EXPECT_FALSE(placed->IsPendingDestruction());
    EXPECT_EQ(Play().selectionsUsed, 1);
}

TEST_F(SelectionBoxTest, SaveAndLoadKeepTheMachine) {
    StartPlay();
    Core::Ref<SelectionBox> saved(new SelectionBox(LevelBuilder::Animations()));
    saved->GetSm1()->Update(CadrithTest::FrameSeconds);
    // A state set as pending is taken up by the next Update, which brings the machine to MOUSEMOVE
    // without any mouse input.
    saved->GetSm1()->pendingState = SelectionBox::MouseMoveState;
    saved->GetSm1()->Update(CadrithTest::FrameSeconds);
    const Core::Ref<SelectionBox> loaded = OrvaneTest::ReadBack<SelectionBox>(saved.Get());
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetSm1()->GetCurrentStateName().c_str(), "MOUSEMOVE");
    // The owner must be the loaded box; one still pointing at the saved box would tie the two
    // together.
    EXPECT_EQ(loaded->GetSm1()->owner, loaded.Get());
}

} // namespace SelectionBoxTest
