// Water, ice and stone as a player meets them, drawn by the game on OpenGL
// (SDL's offscreen driver, Mesa's software rasteriser) with the generated
// content: each alone over what stands behind it in its level (the sky and
// the hills, level3's cave), the rest of the level hidden, so that the
// picture is the look itself. A player must tell the three apart at a
// glance: their colours lie far apart, the water shows none of the lines
// of a grid that mark stone, and the cells winter leaves under its ice
// still look like water, so that only what carries looks like ice. The
// spikes under level3's water must stand out from the water drawn over
// them.

#include "DrawnLevelRun.h"

#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_CameraClass.h"
#include "tools/Cadrith_CapturingRenderer.h"
#include "tools/Cadrith_Picture.h"
#include "tools/Cadrith_SheetArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace MaterialLooksTest {

constexpr std::uint32_t Level1 = 6;
constexpr std::uint32_t Level3 = 8;
constexpr int Width = 800;
constexpr int Height = 600;
constexpr float Cell = 32.0f;

// A part of a picture, in window pixels (x from the left, y from the top),
// the maximum exclusive.
struct Patch {
    int left = 0, top = 0, right = Width, bottom = Height;
};

// What a patch of a picture looks like: its mean colour and how strongly
// it shows a grid: lines both down and across it (the spread of the mean
// brightness of its columns, and of its rows, the smaller of the two).
// Stone's mortar runs through whole columns and whole rows and darkens
// them; ripples, specks and glints line up neither way, and a band of
// foam or a row of ice runs one way only.
struct Look {
    double r = 0.0, g = 0.0, b = 0.0;
    double grid = 0.0;
};

double Luma(const std::uint8_t* p) {
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

const std::uint8_t* PixelAt(const CadrithShots::Picture& picture, int x, int y) {
    return &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
}

Look LookOf(const CadrithShots::Picture& picture, const Patch& patch) {
    Look look;
    std::vector<double> columns(static_cast<std::size_t>(patch.right - patch.left), 0.0);
    std::vector<double> rows(static_cast<std::size_t>(patch.bottom - patch.top), 0.0);
    for (int y = patch.top; y < patch.bottom; ++y)
        for (int x = patch.left; x < patch.right; ++x) {
            const std::uint8_t* p = PixelAt(picture, x, y);
            look.r += p[0];
            look.g += p[1];
            look.b += p[2];
            columns[static_cast<std::size_t>(x - patch.left)] += Luma(p);
            rows[static_cast<std::size_t>(y - patch.top)] += Luma(p);
        }
    const double count = static_cast<double>(columns.size() * rows.size());
    look.r /= count;
    look.g /= count;
    look.b /= count;
    for (double& sum : columns)
        sum /= static_cast<double>(rows.size());
    for (double& sum : rows)
        sum /= static_cast<double>(columns.size());
    const auto spread = [](const std::vector<double>& means) {
        const auto [low, high] = std::minmax_element(means.begin(), means.end());
        return *high - *low;
    };
    look.grid = std::min(spread(columns), spread(rows));
    return look;
}

double Distance(const Look& a, const Look& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

std::string Describe(const Look& look) {
    return "(" + std::to_string(static_cast<int>(look.r)) + ", " +
           std::to_string(static_cast<int>(look.g)) + ", " +
           std::to_string(static_cast<int>(look.b)) + ") with a grid of " +
           std::to_string(static_cast<int>(look.grid));
}

// Colours this far apart (in RGB steps) read as different things at a
// glance: stone's grey against deep water's blue is about 80, ice's white
// against the water around it above 90; the water's own hues from season
// to season lie within 25 of each other.
constexpr double ApartAtAGlance = 60.0;
constexpr double AlikeAtAGlance = 40.0;

class MaterialLooks : public LevelTests::DrawnLevelRun {
protected:
    MaterialLooks() {
        // The cursor off the picture: nothing of it in the looks.
        devices.pointerOverWindow = false;
    }
    // Every object of the level hidden but those named (the sky's picture,
    // "background1", always stays).
    void ShowOnly(std::set<std::string> names) {
        names.insert("background1");
        for (Orvane::GameObject* object : ObjectsOf<Orvane::GameObject>())
            object->SetVisible(names.contains(object->GetName().c_str()));
    }
    // The camera held with its centre on (x, y), as the free look holds it.
    void LookAt(float x, float y) {
        CameraClass* camera = ObjectsOf<CameraClass>("camera0").front();
        camera->isPanning = 1;
        for (int i = 0; i < 3; ++i) {
            camera->SetPosition(Math::Point2D(x, y));
            Frame();
        }
        camera->SetPosition(Math::Point2D(x, y));
    }
    BaseObject* Water() {
        const std::vector<BaseObject*> waters = ObjectsOf<BaseObject>("water");
        EXPECT_FALSE(waters.empty());
        return waters.empty() ? nullptr : waters.front();
    }
    // The window rows of the world band from y to y + height, the camera's
    // centre at cameraY, inset by inset on both sides.
    static std::pair<int, int> RowsOf(float y, float height, float cameraY, int inset) {
        const int top = static_cast<int>(std::lround(Height / 2.0f - (y + height - cameraY)));
        return {top + inset, top + static_cast<int>(height) - inset};
    }
};

// The stone of level1's backdrop and level3's deep water (the sea over its
// cave), each filling the view.
struct StoneAndDeepWater {
    Look stone;
    Look deepWater;
};

TEST_F(MaterialLooks, DeepWaterLooksNothingLikeStone) {
    StoneAndDeepWater looks;
    StartDrawn(Level1);
    ShowOnly({"tileMap0"});
    const std::vector<Orvane::TileMap*> stones = ObjectsOf<Orvane::TileMap>("tileMap0");
    ASSERT_FALSE(stones.empty());
    const Orvane::TileMap& stone = *stones.front();
    LookAt(stone.GetPosition().x + Cell * static_cast<float>(stone.GetColumnsCount()) / 2.0f,
           stone.GetPosition().y + Cell * static_cast<float>(stone.GetRowsCount()) / 2.0f);
    looks.stone = LookOf(Take(), Patch{});

    StartDrawn(Level3);
    ShowOnly({"cave", "water"});
    // The middle of the cave, deep under the water's top.
    const std::vector<Orvane::TileMap*> caves = ObjectsOf<Orvane::TileMap>("cave");
    ASSERT_FALSE(caves.empty());
    const Orvane::TileMap& cave = *caves.front();
    LookAt(cave.GetPosition().x + Cell * static_cast<float>(cave.GetColumnsCount()) / 2.0f,
           cave.GetPosition().y + Cell * static_cast<float>(cave.GetRowsCount()) / 2.0f);
    looks.deepWater = LookOf(Take(), Patch{});

    SCOPED_TRACE("stone " + Describe(looks.stone) + ", deep water " + Describe(looks.deepWater));
    EXPECT_GE(Distance(looks.stone, looks.deepWater), ApartAtAGlance);
    // Stone's mortar draws the grid of its blocks; the water over the cave
    // may not show a third of it.
    EXPECT_GE(looks.stone.grid, 20.0);
    EXPECT_LT(3.0 * looks.deepWater.grid, looks.stone.grid);
}

// Winter on the top rows of level3's sea: the top cell of each column
// freezes into ice that carries the character; the selected cells under it
// stay water. The ice looks like nothing else (not the water beside and
// under it, not stone), and the water under it looks as it did before.
TEST_F(MaterialLooks, OnlyTheIceThatCarriesLooksLikeIce) {
    StartDrawn(Level1);
    ShowOnly({"tileMap0"});
    const Orvane::TileMap& stoneMap = *ObjectsOf<Orvane::TileMap>("tileMap0").front();
    LookAt(stoneMap.GetPosition().x + Cell * static_cast<float>(stoneMap.GetColumnsCount()) / 2.0f,
           stoneMap.GetPosition().y + Cell * static_cast<float>(stoneMap.GetRowsCount()) / 2.0f);
    const Look stone = LookOf(Take(), Patch{});

    StartDrawn(Level3);
    BaseObject* water = Water();
    ASSERT_NE(water, nullptr);
    // Columns 40 to 60, clear of the start's ledge (up to column 35), the
    // top three rows.
    const std::uint32_t rows = water->GetRowsCount();
    const float top = water->GetPosition().y + Cell * static_cast<float>(rows);
    const float left = water->GetPosition().x + Cell * 40.0f;
    const float cameraX = left + 400.0f;
    const float cameraY = top - 100.0f;
    ShowOnly({"cave", "water", "colli1"});
    LookAt(cameraX, cameraY);
    const auto [iceTop, iceBottom] = RowsOf(top - Cell, Cell, cameraY, 6);
    const auto [underTop, underBottom] = RowsOf(top - 3.0f * Cell, 2.0f * Cell, cameraY, 4);
    const Patch iceRow{0, iceTop, Width, iceBottom};
    const Patch underRows{0, underTop, Width, underBottom};
    const Look waterBefore = LookOf(Take(), underRows);

    water->ApplySeason(Season::Winter, Math::Point2D(40.0f, static_cast<float>(rows - 3)),
                       Math::Point2D(70.0f, static_cast<float>(rows)));
    ShowOnly({"cave", "water", "colli1"});
    LookAt(cameraX, cameraY);
    const CadrithShots::Picture frozen = Take();
    const Look ice = LookOf(frozen, iceRow);
    const Look waterUnder = LookOf(frozen, underRows);

    SCOPED_TRACE("ice " + Describe(ice) + ", the water under it " + Describe(waterUnder) +
                 ", the same water before winter " + Describe(waterBefore) + ", stone " +
                 Describe(stone));
    EXPECT_GE(Distance(ice, waterUnder), ApartAtAGlance);
    EXPECT_GE(Distance(ice, waterBefore), ApartAtAGlance);
    EXPECT_GE(Distance(ice, stone), ApartAtAGlance);
    EXPECT_LT(Distance(waterUnder, waterBefore), AlikeAtAGlance);
    EXPECT_LT(3.0 * ice.grid, stone.grid);
}

// Spikes stand behind level3's water (z 0 against its 0.41), which lays
// its tint over them. Each bed of spikes down in the sea is drawn and then
// hidden: at least half of the spikes' own pixels (where their tiles'
// pictures are opaque) must change by 40 steps of brightness or more, so
// that the spikes show as shapes of their own, not a faint pattern in the
// water.
TEST_F(MaterialLooks, SpikesUnderLevel3sWaterStandOutFromTheWaterOverThem) {
    StartDrawn(Level3);
    const std::vector<Orvane::TileMap*> caves = ObjectsOf<Orvane::TileMap>("cave");
    ASSERT_FALSE(caves.empty());
    const float caveTop =
        caves.front()->GetPosition().y + Cell * static_cast<float>(caves.front()->GetRowsCount());
    int beds = 0;
    for (Orvane::TileMap* spikes : ObjectsOf<Orvane::TileMap>("spikes")) {
        const int columns = static_cast<int>(spikes->GetColumnsCount());
        const int rows = static_cast<int>(spikes->GetRowsCount());
        const float width = Cell * static_cast<float>(columns);
        const float height = Cell * static_cast<float>(rows);
        // The beds wholly in the cave, under the water, drawn at their
        // size and small enough to show whole.
        if (spikes->GetPosition().y < 0.0f || spikes->GetPosition().y + height > caveTop ||
            spikes->GetScaleX() != 1.0f || spikes->GetScaleY() != 1.0f || width > 700.0f ||
            height > 500.0f)
            continue;
        ++beds;
        SCOPED_TRACE("the spikes at (" + std::to_string(spikes->GetPosition().x) + ", " +
                     std::to_string(spikes->GetPosition().y) + ")");
        ShowOnly({"cave", "water"});
        spikes->SetVisible(true);
        LookAt(spikes->GetPosition().x + width / 2.0f, spikes->GetPosition().y + height / 2.0f);
        const CadrithShots::Picture with = Take();
        spikes->SetVisible(false);
        Frame();
        const CadrithShots::Picture without = Take();
        // The bed's top-left corner in the window, where the level's edge
        // let the camera stand; at z 0 a texel is drawn on a pixel.
        const Math::Point2D camera = CameraPosition();
        const int left = static_cast<int>(std::lround(Width / 2.0f + spikes->GetPosition().x - camera.x));
        const int top = static_cast<int>(
            std::lround(Height / 2.0f - (spikes->GetPosition().y + height - camera.y)));
        int texels = 0;
        int seen = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const auto r = static_cast<std::uint32_t>(row), c = static_cast<std::uint32_t>(column);
                if (!spikes->GetVisibleTile(c, r))
                    continue;
                const Orvane::TileBankEntry tile = spikes->GetTile(c, r);
                const CadrithPaint::Canvas picture =
                    CadrithArt::PaintBankTile("spikes", tile.Column, tile.Row, static_cast<int>(Cell));
                const int cellLeft = left + column * static_cast<int>(Cell);
                const int cellTop = top + (rows - 1 - row) * static_cast<int>(Cell);
                for (int ty = 0; ty < picture.height; ++ty)
                    for (int tx = 0; tx < picture.width; ++tx) {
                        const int x = cellLeft + tx, y = cellTop + ty;
                        if (picture.Get(tx, ty).a < 128 || x < 0 || y < 0 || x >= Width || y >= Height)
                            continue;
                        ++texels;
                        const double step =
                            std::abs(Luma(PixelAt(with, x, y)) - Luma(PixelAt(without, x, y)));
                        seen += step >= 40.0 ? 1 : 0;
                    }
            }
        ASSERT_GT(texels, 0);
        EXPECT_GE(2 * seen, texels) << seen << " of the spikes' " << texels << " pixels stand out";
    }
    EXPECT_GE(beds, 3);
}

} // namespace MaterialLooksTest
