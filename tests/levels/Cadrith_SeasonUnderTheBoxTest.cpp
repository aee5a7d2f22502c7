// Where a season lands: a player drags a selection box over a season object
// of a real level, with the view scrolled by the free look or following the
// character, and presses a season key. The cells whose tiles change must be
// exactly the cells under the box as it is drawn (its four corner frames):
// a cell is under the box when its middle is, edges included. That must
// hold whatever the camera, and wherever the object stands against the
// 32-unit grid the box snaps to: level_Tutorial3's lower tree (738, 96)
// stands 2 units right of it, level_Tutorial4's cloud (776, 705) 8 right
// and 1 up, so a box that covers a column but for 2 units must take that
// column, and never the one 2 units of which it touches.

#include "LevelRun.h"

#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_SelectionBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace SeasonUnderTheBoxTest {

constexpr std::uint32_t LevelTutorial3 = 4;
constexpr std::uint32_t LevelTutorial4 = 5;

using Cell = std::pair<int, int>; // column, row
using Cells = std::set<Cell>;

struct Selection {
    const char* what;
    std::uint32_t level = 0;
    Math::Point2D stand;     // where the character stands first
    bool freeLook = false;
    int scrollKeys[2] = {-1, -1}; // held in the free look before the drag
    int scrollFrames = 0;
    bool scrollWhileDragging = false; // the keys stay held through the drag
    const char* object = nullptr;
    Math::Point2D objectAt; // which of the objects of that name
    // The cells the player draws the box over, as they are drawn: first and
    // last column and row, inclusive.
    int firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
};

// Autumn: the tree and the cloud both take it, and both start in another
// season.
constexpr int SeasonKey = Input::Key3;
constexpr int SeasonRow = static_cast<int>(Season::Fall);

std::string Describe(const Cells& cells) {
    std::ostringstream out;
    for (const Cell& cell : cells)
        out << " (" << cell.first << "," << cell.second << ")";
    return cells.empty() ? " none" : out.str();
}

class SeasonUnderTheBox : public LevelTests::LevelRun {
protected:
    // The pointer over a world point by the camera where it stands now.
    void PointAt(Math::Point2D world) {
        const Math::Point2D camera = CameraPosition();
        const int cx = 400 + static_cast<int>(std::lround(world.x - camera.x));
        const int cy = 300 + static_cast<int>(std::lround(world.y - camera.y));
        devices.cursorX = devices.clientArea.x + cx;
        devices.cursorY = devices.clientArea.y + devices.clientArea.height - 1 - cy;
    }
    void HoldLeftButton() {
        devices.buttons |= Input::LeftButtonBit;
        devices.Hold(Input::VirtualKey::LeftButton);
    }
    void ReleaseLeftButton() {
        devices.buttons &= ~static_cast<std::uint32_t>(Input::LeftButtonBit);
        devices.Release(Input::VirtualKey::LeftButton);
    }
    BaseObject* SeasonObject(const char* name, Math::Point2D at) const {
        for (BaseObject* object : ObjectsOf<BaseObject>(name))
            if (object->GetPosition() == at)
                return object;
        return nullptr;
    }
    // The active box, the one a season key acts on.
    SelectionBox* ActiveBox() const {
        for (SelectionBox* box : ObjectsOf<SelectionBox>(SelectionBox::BoxName))
            if (box->isActive != 0 && !box->IsPendingDestruction())
                return box;
        return nullptr;
    }
    // The cells of object whose middles lie inside the rectangle the box's
    // four corner frames are drawn at.
    static Cells CellsUnderDrawnBox(const SelectionBox& box, const BaseObject& object) {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const Math::Point2D at = box.GetCorner(i)->GetPosition();
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            bottom = std::min(bottom, at.y);
            top = std::max(top, at.y);
        }
        Cells cells;
        const Math::Point2D origin = object.GetPosition();
        const float size = BaseObject::TileSize;
        for (int row = 0; row < object.rowsCount; ++row)
            for (int column = 0; column < object.columnsCount; ++column) {
                const float x = origin.x + size * (static_cast<float>(column) + 0.5f);
                const float y = origin.y + size * (static_cast<float>(row) + 0.5f);
                if (x >= left && x <= right && y >= bottom && y <= top)
                    cells.insert({column, row});
            }
        return cells;
    }
    // The bank row of every cell, -1 for a hidden one.
    static std::vector<int> Rows(const BaseObject& object) {
        std::vector<int> rows;
        for (int row = 0; row < object.rowsCount; ++row)
            for (int column = 0; column < object.columnsCount; ++column) {
                const auto c = static_cast<std::uint32_t>(column);
                const auto r = static_cast<std::uint32_t>(row);
                rows.push_back(object.GetVisibleTile(c, r) ? object.GetTile(c, r).Row : -1);
            }
        return rows;
    }
    // Plays s: the scroll, the drag, the season key; checks where it lands.
    void Select(const Selection& s);
};

TEST_F(SeasonUnderTheBox, ASeasonLandsOnExactlyTheCellsUnderTheDrawnBox) {
    // Each case plays the level anew: free look or not, a scroll before or
    // during the drag, a tree or the cloud.
    const Selection selections[] = {
        {.what = "level_Tutorial3's lower tree from the free look scrolled down",
         .level = LevelTutorial3, .stand = {136, 769}, .freeLook = true,
         .scrollKeys = {Input::KeyS, Input::KeyD}, .scrollFrames = 60, .object = "tree",
         .objectAt = {738, 96}, .firstColumn = 3, .firstRow = 5, .lastColumn = 6, .lastRow = 8},
        {.what = "level_Tutorial3's lower tree, the free look scrolling on while dragging",
         .level = LevelTutorial3, .stand = {136, 769}, .freeLook = true,
         .scrollKeys = {Input::KeyS, Input::KeyD}, .scrollFrames = 45, .scrollWhileDragging = true,
         .object = "tree", .objectAt = {738, 96}, .firstColumn = 2, .firstRow = 4,
         .lastColumn = 7, .lastRow = 6},
        {.what = "level_Tutorial3's lower tree, the camera following the character",
         .level = LevelTutorial3, .stand = {900, 130}, .object = "tree", .objectAt = {738, 96},
         .firstColumn = 3, .firstRow = 5, .lastColumn = 6, .lastRow = 8},
        {.what = "level_Tutorial4's whole cloud from the free look scrolled up",
         .level = LevelTutorial4, .stand = {204, 417}, .freeLook = true,
         .scrollKeys = {Input::KeyW, Input::KeyD}, .scrollFrames = 60, .object = "cloud",
         .objectAt = {776, 705}, .firstColumn = 0, .firstRow = 0, .lastColumn = 6, .lastRow = 1},
    };
    for (const Selection& s : selections) {
        SCOPED_TRACE(s.what);
        Select(s);
    }
}

void SeasonUnderTheBox::Select(const Selection& s) {
    Start(s.level);
    ASSERT_TRUE(PlaceAndLand(s.stand.x, s.stand.y));
    devices.pointerOverWindow = true;
    PointAt({s.stand.x, s.stand.y + 100});
    Frames(30);
    CameraClass* camera = FindCameraByName("camera0");
    BaseObject* object = SeasonObject(s.object, s.objectAt);
    ASSERT_TRUE(camera != nullptr && object != nullptr);

    const Math::Point2D before = camera->GetPosition();
    if (s.freeLook) {
        Hold(Input::KeyLeftControl);
        Frame();
        Release(Input::KeyLeftControl);
        Frames(2);
        ASSERT_NE(camera->isPanning, 0);
        for (int key : s.scrollKeys)
            Hold(key);
        Frames(s.scrollFrames);
        if (!s.scrollWhileDragging)
            for (int key : s.scrollKeys)
                Release(key);
        const Math::Point2D after = camera->GetPosition();
        ASSERT_GT(std::hypot(after.x - before.x, after.y - before.y), 200.0f)
            << "the view hardly scrolled";
    }

    // From a few units inside the first cell's lower left corner, as
    // drawn, to a few inside the last cell's upper right one, the
    // pointer re-aimed each frame as a player follows a scrolling view.
    const Math::Point2D origin = object->GetPosition();
    const float size = BaseObject::TileSize;
    const Math::Point2D from{origin.x + size * static_cast<float>(s.firstColumn) + 3.0f,
                             origin.y + size * static_cast<float>(s.firstRow) + 3.0f};
    const Math::Point2D to{origin.x + size * static_cast<float>(s.lastColumn + 1) - 3.0f,
                           origin.y + size * static_cast<float>(s.lastRow + 1) - 3.0f};
    PointAt(from);
    Frame();
    HoldLeftButton();
    PointAt(from);
    Frame();
    constexpr int Steps = 12;
    for (int i = 1; i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        PointAt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Frame();
    }
    ReleaseLeftButton();
    PointAt(to);
    Frames(2);
    for (int key : s.scrollKeys)
        if (key >= 0)
            Release(key);

    SelectionBox* box = ActiveBox();
    ASSERT_NE(box, nullptr) << "the drag left no active box";
    Cells aimed;
    for (int row = s.firstRow; row <= s.lastRow; ++row)
        for (int column = s.firstColumn; column <= s.lastColumn; ++column)
            aimed.insert({column, row});
    const Cells drawn = CellsUnderDrawnBox(*box, *object);
    ASSERT_EQ(drawn, aimed) << "the box is drawn over" << Describe(drawn);

    const std::vector<int> rowsBefore = Rows(*object);
    Hold(SeasonKey);
    Frame();
    Release(SeasonKey);
    Frames(2);
    const std::vector<int> rowsAfter = Rows(*object);
    Cells landed, expected;
    for (int row = 0; row < object->rowsCount; ++row)
        for (int column = 0; column < object->columnsCount; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * object->columnsCount + column);
            if (rowsAfter[i] != rowsBefore[i])
                landed.insert({column, row});
            // A hidden cell, a seasonless tile or one in the season
            // already shows no change.
            const bool changes = rowsBefore[i] >= 0 &&
                                 rowsBefore[i] < BaseObject::FirstSeasonlessBankRow &&
                                 rowsBefore[i] != SeasonRow;
            if (changes && drawn.count({column, row}) != 0)
                expected.insert({column, row});
        }
    ASSERT_FALSE(expected.empty()) << "no cell under the box could show the season";
    EXPECT_EQ(landed, expected) << "the season landed on" << Describe(landed)
                                << "\nunder the drawn box:" << Describe(expected);
    for (const Cell& cell : landed)
        EXPECT_EQ(rowsAfter[static_cast<std::size_t>(cell.second * object->columnsCount +
                                                     cell.first)],
                  SeasonRow);
}

} // namespace SeasonUnderTheBoxTest
