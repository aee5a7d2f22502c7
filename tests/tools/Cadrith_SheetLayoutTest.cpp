// The generated sheets and tile banks as the game's renderer reads them: each
// sheet is loaded the way the game loads a sprite row (the framework's sprite
// animation over the file), each frame drawn by the real OpenGL renderer
// (SDL's offscreen driver, Mesa's software rasteriser) and compared with the
// picture the generator painted for that frame; each tile bank is drawn in
// every season a map's cells can take, and the seasons must look apart.

#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_TileMapContent.h"

#include "support/DrawableScenes.h"
#include "support/OpenGLFrame.h"

#include "engine/Engine_TileBank.h"
#include "engine/Engine_TileMap.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_TileBankEntry.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SheetLayoutTest {

namespace fs = std::filesystem;
using OrvaneTest::Rgb;

// The clear colour, which no painted picture uses as its own.
constexpr Rgb Clear{255, 0, 255};

// A frame's painted RGBA over the clear colour, as the renderer blends it.
Rgb Over(const std::vector<std::uint8_t>& rgba, std::size_t pixel) {
    const std::uint8_t* p = &rgba[pixel * 4];
    const int a = p[3];
    const auto mix = [a](int painted, int clear) { return (painted * a + clear * (255 - a)) / 255; };
    return {mix(p[0], Clear.r), mix(p[1], Clear.g), mix(p[2], Clear.b)};
}

// The mean difference per channel between the frame's pixels in the
// rectangle whose bottom-left pixel is (x0, y0) and a painted picture of
// that size (top row first).
double MeanDifference(const OrvaneTest::FrameReadback& frame, int x0, int y0, int width,
                      int height, const std::vector<std::uint8_t>& painted) {
    long long total = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Rgb shown = frame.At(x0 + column, y0 + height - 1 - row);
            const Rgb wanted = Over(painted, static_cast<std::size_t>(row) * width + column);
            total += std::abs(shown.r - wanted.r) + std::abs(shown.g - wanted.g) +
                     std::abs(shown.b - wanted.b);
        }
    return static_cast<double>(total) / (3.0 * width * height);
}

class SheetLayoutOnOpenGL : public OrvaneTest::OpenGLWindowTest {
protected:
    SheetLayoutOnOpenGL()
        : OpenGLWindowTest(fs::path(testing::TempDir()) /
                           ("cadrith_sheet_layout_" + std::to_string(::getpid()))) {}

    void SetUp() override {
        OpenGLWindowTest::SetUp();
        ASSERT_TRUE(CadrithContent::WriteContentTree(fixtures));
    }
    void TearDown() override {
        OpenGLWindowTest::TearDown();
        std::error_code ignored;
        fs::remove_all(fixtures, ignored);
    }

    // The engine's path of a file under the tree, as the game builds it.
    std::string EnginePath(const std::string& backslashPath) const {
        return fixtures.string() + backslashPath;
    }

    // One frame of the scene, read back.
    OrvaneTest::FrameReadback Draw(OrvaneTest::DrawableScene& drawables) {
        drawables.Frame(0.0f);
        OrvaneTest::FrameReadback frame(*renderer, Width, Height);
        renderer->Present();
        return frame;
    }

    static constexpr Math::Color ClearColor{1.0f, 0.0f, 1.0f, 1.0f};
};

TEST_F(SheetLayoutOnOpenGL, EveryFrameOfAMultiRowSheetShowsWhatWasPaintedForIt) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    ASSERT_TRUE(plan.errors.empty()) << plan.errors.front();
    int sheetsDrawn = 0;
    // Frames whose picture differs from the frame read from the mirrored
    // row: the ones a sheet read upside down would show wrongly.
    int framesThatTellRowsApart = 0;
    for (const auto& [file, sheet] : plan.sheets) {
        // Sheets of one row read the same either way up; a frame must fit
        // the window with a margin to sit whole in view.
        if (sheet.rows < 2 || sheet.frameWidth > Width - 8 || sheet.frameHeight > Height - 8)
            continue;
        ++sheetsDrawn;
        const Core::Vector<float> delays(static_cast<std::size_t>(sheet.frames), 0.1f);
        const Core::Ref<Orvane::SpriteAnimation> animation(new Orvane::SpriteAnimation(
            Core::String(EnginePath("\\Resources\\Animations\\" + file).c_str()), sheet.columns,
            sheet.rows, delays));
        ASSERT_EQ(animation->GetFrameWidth(), sheet.frameWidth) << file;
        ASSERT_EQ(animation->GetFrameHeight(), sheet.frameHeight) << file;
        for (int k = 0; k < sheet.frames; ++k) {
            OrvaneTest::DrawableScene drawables(renderer.Get());
            drawables.AddView(drawables.camera, 0, 0, Width, Height, ClearColor);
            Engine::Sprite::Animations animations;
            animations.push_back(animation->GetEngineAnimation());
            const Core::Ref<Engine::Sprite> sprite(new Engine::Sprite(animations));
            sprite->SetCurrentFrameIndex(static_cast<std::uint32_t>(k), true);
            // Whole pixels: a frame of odd size is moved by half a pixel so
            // that its texels fall on pixel centres.
            drawables.Place(sprite, (sheet.frameWidth % 2) * 0.5f, (sheet.frameHeight % 2) * 0.5f);
            const OrvaneTest::FrameReadback frame = Draw(drawables);
            const int x0 = Width / 2 - sheet.frameWidth / 2;
            const int y0 = Height / 2 - sheet.frameHeight / 2;
            const std::vector<std::uint8_t> painted = CadrithContent::PaintSheetFrame(sheet, k);
            EXPECT_LT(MeanDifference(frame, x0, y0, sheet.frameWidth, sheet.frameHeight, painted),
                      3.0)
                << file << " frame " << k;
            // The frame a top-first layout would put in this cell.
            const int mirroredRow = sheet.rows - 1 - k / sheet.columns;
            const int mirrored = mirroredRow * sheet.columns + k % sheet.columns;
            if (mirrored != k && mirrored < sheet.frames &&
                CadrithContent::PaintSheetFrame(sheet, mirrored) != painted)
                ++framesThatTellRowsApart;
        }
    }
    EXPECT_GT(sheetsDrawn, 0);
    EXPECT_GT(framesThatTellRowsApart, 0);
}

TEST_F(SheetLayoutOnOpenGL, ASeasonChangeOnATileMapChangesItsPixels) {
    constexpr int Tile = CadrithTerrain::BankTileSize;
    int mapsDrawn = 0;
    std::set<std::string> seen;
    for (const LevelContent::TileMapRow* row : CadrithTerrain::AllTileMapRows()) {
        // The cells a season changes: those on one of the four season rows.
        std::set<int> seasonalColumns;
        for (const CadrithTerrain::TileMapCell& cell : CadrithTerrain::PlanTileMap(*row).cells)
            if (cell.tile.row < 4)
                seasonalColumns.insert(cell.tile.column);
        const std::string name = row->name;
        if (seasonalColumns.empty() || !seen.insert(name).second)
            continue;
        ++mapsDrawn;
        const fs::path bankFile =
            CadrithTerrain::TileMapFolder(fixtures, *row) / ("tileBank_" + name + ".png");
        const Core::Ref<Renderer::ITexture> texture =
            Renderer::TextureRegistry::GetTexture(bankFile.string(), false);
        ASSERT_TRUE(texture) << bankFile;
        const Core::Ref<Engine::TileBank> bank(new Engine::TileBank(texture));
        for (const int column : seasonalColumns) {
            // One cell per season side by side, from (0, 0): pixels 400 up
            // across and 300 up.
            const Core::Ref<Engine::TileMap> map(new Engine::TileMap(4, 1, bank));
            for (std::uint8_t season = 0; season < 4; ++season)
                map->SetCell(season, 0,
                             Engine::TileMapCell(
                                 Orvane::TileBankEntry(static_cast<std::uint8_t>(column), season)
                                     .TileByte()));
            OrvaneTest::DrawableScene drawables(renderer.Get());
            drawables.AddView(drawables.camera, 0, 0, Width, Height, ClearColor);
            drawables.Place(map, 0.0f, 0.0f);
            const OrvaneTest::FrameReadback frame = Draw(drawables);
            const auto cellPixels = [&](int season) {
                std::vector<Rgb> pixels;
                for (int y = 0; y < Tile; ++y)
                    for (int x = 0; x < Tile; ++x)
                        pixels.push_back(frame.At(Width / 2 + season * Tile + x, Height / 2 + y));
                return pixels;
            };
            for (int a = 0; a < 4; ++a) {
                // A tile may be partly clear (a vine, a twig): an eighth of
                // it drawn is something.
                EXPECT_GE(frame.CountOther(Width / 2 + a * Tile, Height / 2,
                                           Width / 2 + a * Tile + Tile - 1, Height / 2 + Tile - 1,
                                           Clear),
                          Tile * Tile / 8)
                    << name << " column " << column << " season " << a << " shows nothing";
                for (int b = a + 1; b < 4; ++b)
                    EXPECT_NE(cellPixels(a), cellPixels(b))
                        << name << " column " << column << ": seasons " << a << " and " << b
                        << " look the same";
            }
        }
    }
    EXPECT_GT(mapsDrawn, 0);
}

} // namespace SheetLayoutTest
