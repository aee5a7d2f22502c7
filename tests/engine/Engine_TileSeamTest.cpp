// A tile map scrolled under the camera by fractions of a pixel on the real
// OpenGL renderer (SDL's offscreen driver, Mesa's software rasteriser): a
// player's camera follows the character to any float position, so the
// cells' edges fall anywhere between pixel centres, and on them when the
// camera stands at a half pixel. Every pixel must show the tile of the cell
// its centre lies in (of either cell when the centre lies on their shared
// edge); a texel of a tile the map does not show there, taken from the
// tile's neighbour in the bank, is a seam across the map.

#include "support/DrawableScenes.h"
#include "support/OpenGLFrame.h"

#include "engine/Engine_TileBank.h"
#include "engine/Engine_TileMap.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace EngineTileSeamTest {

using OrvaneTest::Rgb;

constexpr int Width = 800; // the test window's
constexpr int Height = 600;
constexpr int BankSide = 512; // the game's banks: tiles of 32 texels
constexpr int TileTexels = BankSide / Engine::TileBank::TilesPerSide;
constexpr int Columns = 24;
constexpr int Rows = 16;
constexpr Rgb Background{0, 0, 0};

// A colour for every tile of the bank, none of them the background's: tile
// (a, b) is column a from the left, row b from the image's bottom.
Rgb TileColor(int a, int b) {
    return {a * 16 + 8, b * 16 + 8, (a * 5 + b * 3) % 16 * 16 + 8};
}

// The tile byte of cell (c, r): scattered over the bank, so that a cell's
// neighbours on the screen are never its neighbours in the bank.
std::uint8_t TileOf(int c, int r) {
    const int a = (c * 5 + r * 3 + 1) % 16;
    const int b = (c * 7 + r * 11 + 2) % 16;
    return static_cast<std::uint8_t>(a * 16 + b);
}

// The colour cell (c, r) shows; the background outside the map.
Rgb CellColor(int c, int r) {
    if (c < 0 || r < 0 || c >= Columns || r >= Rows)
        return Background;
    const std::uint8_t tile = TileOf(c, r);
    return TileColor(tile >> 4, tile & 15);
}

class TileSeams : public OrvaneTest::OpenGLWindowTest {
protected:
    TileSeams()
        : OpenGLWindowTest(std::filesystem::path(ORVANE_BUILD_DIR) / "tile-seam-fixtures") {}

    // A bank image, each texel coloured by colour(x, y): its column from the
    // bank's left and its row from the bank's bottom (as the map's y runs),
    // written with rows top-down as the file stores them.
    template <typename Colour>
    void WriteBank(const std::string& path, Colour colour) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(BankSide * BankSide * 4));
        for (int y = 0; y < BankSide; ++y)
            for (int x = 0; x < BankSide; ++x) {
                const Rgb c = colour(x, BankSide - 1 - y);
                std::uint8_t* p = &pixels[static_cast<std::size_t>((y * BankSide + x) * 4)];
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = 255;
            }
        ASSERT_NE(stbi_write_png(path.c_str(), BankSide, BankSide, 4, pixels.data(), BankSide * 4),
                  0);
    }

    // A Columns x Rows map on the bank in the file at path, cell (c, r)
    // showing tile TileOf(c, r).
    static Core::Ref<Engine::TileMap> ScatteredMap(const std::string& path) {
        const Core::Ref<Engine::TileBank> bank(
            new Engine::TileBank(Renderer::TextureRegistry::GetTexture(path, false)));
        const Core::Ref<Engine::TileMap> map(new Engine::TileMap(Columns, Rows, bank));
        for (int c = 0; c < Columns; ++c)
            for (int r = 0; r < Rows; ++r)
                map->SetCell(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r),
                             Engine::TileMapCell(TileOf(c, r)));
        return map;
    }

    // Writes a bank coloured by colour (as WriteBank) as the fixture file
    // bankName, and shows a scattered map on it, its corner at (mapX, mapY),
    // in a scene of one view over the window, against the background.
    template <typename Colour>
    void ShowScatteredMap(const char* bankName, Colour colour, float mapX, float mapY) {
        ASSERT_NO_FATAL_FAILURE(WriteBank(Fixture(bankName), colour));
        scene.emplace(renderer.Get());
        scene->AddView(scene->camera, 0, 0, Width, Height, {0.0f, 0.0f, 0.0f, 1.0f});
        scene->Place(ScatteredMap(Fixture(bankName)), mapX, mapY);
    }

    // The frame the view shows centred on (cameraX, cameraY), scale pixels
    // a unit; the frame is presented after it is read.
    OrvaneTest::FrameReadback LookFrom(float cameraX, float cameraY, float scale) {
        scene->cameraGroup->SetTransform(Math::Matrix4::Translation(
            cameraX, cameraY, OrvaneTest::DrawableScene::CameraDistance / scale));
        scene->Frame(0.0f);
        OrvaneTest::FrameReadback frame(*renderer, Width, Height);
        renderer->Present();
        return frame;
    }

    // Fails the test for a frame whose pixels showed what they should not
    // (what says which and where), writing the first such frame as the
    // fixture file picture; true once four frames have failed, when
    // looking on says no more.
    bool FailFrame(const OrvaneTest::FrameReadback& frame, const std::string& what,
                   const char* picture) {
        ADD_FAILURE() << what;
        if (framesFailed++ == 0)
            frame.WritePng(Fixture(picture));
        return framesFailed >= 4;
    }

    std::optional<OrvaneTest::DrawableScene> scene;
    int framesFailed = 0;
};

// The pixels of frame showing a colour no cell around their centre shows,
// and the first of them in words. The view of 1 / scale units a pixel is
// centred on (cameraX, cameraY); the map's corner stands at (mapX, mapY).
struct Seams {
    int count = 0;
    std::string first;
};
Seams FindSeams(const OrvaneTest::FrameReadback& frame, double scale, double cameraX,
                double cameraY, double mapX, double mapY) {
    // A centre this close to an edge (a hundredth of a pixel) may fall to
    // either cell.
    const double nearEdge = 0.01 / scale;
    Seams seams;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double u = cameraX + (x + 0.5 - Width / 2.0) / scale - mapX;
            const double v = cameraY + (y + 0.5 - Height / 2.0) / scale - mapY;
            const Rgb shown = frame.At(x, y);
            const int column = static_cast<int>(std::floor(u / TileTexels));
            const int row = static_cast<int>(std::floor(v / TileTexels));
            bool fits = shown == CellColor(column, row);
            for (const double du : {-nearEdge, nearEdge})
                for (const double dv : {-nearEdge, nearEdge})
                    fits = fits || shown == CellColor(static_cast<int>(std::floor((u + du) / TileTexels)),
                                                      static_cast<int>(std::floor((v + dv) / TileTexels)));
            if (fits || seams.count++ > 0)
                continue;
            const Rgb own = CellColor(column, row);
            char where[160];
            std::snprintf(where, sizeof where,
                          "pixel (%d, %d) at cell (%.3f, %.3f) shows (%d, %d, %d), not its cell's "
                          "(%d, %d, %d)",
                          x, y, u / TileTexels, v / TileTexels, shown.r, shown.g, shown.b, own.r,
                          own.g, own.b);
            seams.first = where;
        }
    return seams;
}

// The camera at fractions of a pixel across and up (the half pixel and a
// hair either side of it among them), drawing one texel a pixel and
// magnified as a full-screen view may draw: no pixel shows a texel of
// another tile. The first frame with seams is written as "seams.png" in
// the test's folder.
TEST_F(TileSeams, NoCameraPositionShowsATexelOfANeighbouringTile) {
    // Far from the origin, as a level's maps stand: the map's 768 x 512
    // units cover the view and reach past it on every side.
    const float mapX = 2530.0f;
    const float mapY = 1370.0f;
    ASSERT_NO_FATAL_FAILURE(ShowScatteredMap(
        "bank.png", [](int x, int y) { return TileColor(x / TileTexels, y / TileTexels); }, mapX,
        mapY));

    const float across[] = {0.0f, 0.0625f, 0.25f, 0.4999f, 0.5f, 0.5001f, 0.75f, 0.9375f};
    for (const float scale : {1.0f, 1024.0f / 600.0f})
        for (const float dx : across)
            for (const float dy : {0.0f, 0.4999f, 0.5f, 0.75f}) {
                const float cameraX = 2913.0f + dx;
                const float cameraY = 1621.0f + dy;
                const OrvaneTest::FrameReadback frame = LookFrom(cameraX, cameraY, scale);
                const Seams seams = FindSeams(frame, scale, cameraX, cameraY, mapX, mapY);
                if (seams.count == 0)
                    continue;
                std::ostringstream what;
                what << "scale " << scale << ", camera at (" << cameraX << ", " << cameraY
                     << "): " << seams.count << " pixels show another tile; the first: "
                     << seams.first;
                if (FailFrame(frame, what.str(), "seams.png"))
                    return;
            }
}

// A bank whose every texel tells where it lies: red and green its column and
// row inside its tile (the row counted from the tile's bottom, as the map's
// y runs), blue the tile's byte.
Rgb TexelColor(int tile, int x, int y) {
    return {x * 8 + 4, y * 8 + 4, tile};
}

// Drawn one texel a pixel with the cells' edges away from pixel centres (the
// camera a whole, a quarter or three quarters of a pixel off the map's
// grid), every pixel shows the very texel its centre lies on: no column or
// row of a tile is dropped or shown twice. A tile's one-texel border (the
// stand-in stone's outline) then draws the same at every cell edge, rather
// than twice as wide at the few edges where the rasteriser's rounding
// happened to keep both sides' borders.
TEST_F(TileSeams, DrawnOneTexelAPixelEveryPixelShowsTheTexelUnderItsCentre) {
    // An odd corner, as level1's stone backdrop stands (897, -288).
    const float mapX = 2529.0f;
    const float mapY = 1370.0f;
    ASSERT_NO_FATAL_FAILURE(ShowScatteredMap(
        "texels.png",
        [](int x, int y) {
            const int tile = x / TileTexels * 16 + y / TileTexels;
            return TexelColor(tile, x % TileTexels, y % TileTexels);
        },
        mapX, mapY));

    for (const float dx : {0.0f, 0.25f, 0.75f})
        for (const float dy : {0.0f, 0.25f, 0.75f}) {
            const float cameraX = 2913.0f + dx;
            const float cameraY = 1621.0f + dy;
            const OrvaneTest::FrameReadback frame = LookFrom(cameraX, cameraY, 1.0f);
            int wrong = 0;
            std::string first;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x) {
                    const double u = cameraX + (x + 0.5 - Width / 2.0) - mapX;
                    const double v = cameraY + (y + 0.5 - Height / 2.0) - mapY;
                    const int column = static_cast<int>(std::floor(u / TileTexels));
                    const int row = static_cast<int>(std::floor(v / TileTexels));
                    const Rgb expected =
                        column < 0 || row < 0 || column >= Columns || row >= Rows
                            ? Background
                            : TexelColor(TileOf(column, row),
                                         static_cast<int>(std::floor(u)) - column * TileTexels,
                                         static_cast<int>(std::floor(v)) - row * TileTexels);
                    const Rgb shown = frame.At(x, y);
                    if (shown == expected || wrong++ > 0)
                        continue;
                    char where[200];
                    std::snprintf(where, sizeof where,
                                  "pixel (%d, %d) shows texel (%d, %d) of tile %d, not (%d, %d) of "
                                  "tile %d",
                                  x, y, (shown.r - 4) / 8, (shown.g - 4) / 8, shown.b,
                                  (expected.r - 4) / 8, (expected.g - 4) / 8, expected.b);
                    first = where;
                }
            if (wrong == 0)
                continue;
            std::ostringstream what;
            what << "camera at (" << cameraX << ", " << cameraY << "): " << wrong
                 << " pixels show another texel; the first: " << first;
            if (FailFrame(frame, what.str(), "texels-shown.png"))
                return;
        }
}

} // namespace EngineTileSeamTest
