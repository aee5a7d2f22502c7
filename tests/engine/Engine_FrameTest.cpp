// One whole frame on the real OpenGL renderer (SDL's offscreen driver, Mesa's
// software rasteriser): a tile map, an animated sprite, a particle system,
// lines, a circle, bitmap-font text on a screen object and a HUD sprite over
// two viewports. The back buffer is read before Present and checked pixel by
// pixel: exact colours and footprints where the pipeline is exact (clears,
// untextured lines, nearest-filtered tiles, solid quads drawn one texel a
// pixel), a small tolerance where filtering or blending mixes colours. The
// frame is written as "drawables-frame.png" in the build folder for a person
// to look at.

#include "EngineTestSupport.h"
#include "support/DrawableScenes.h"
#include "support/OpenGLFrame.h"

#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_ScreenObject.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_PresetEffects.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using OrvaneTest::DrawableScene;

constexpr int Width = 800;
constexpr int Height = 600;

using OrvaneTest::Rgb;

// Colours that the 8-bit buffers hold exactly (multiples of 0.2 and 0 or 1).
constexpr Rgb Background{51, 51, 102};      // (0.2, 0.2, 0.4): the main view's clear
constexpr Rgb InsetBackground{102, 0, 102}; // (0.4, 0, 0.4): the inset's clear
constexpr Rgb SheetRed{204, 0, 0};          // frame 0 of the sprite sheet
constexpr Rgb SheetGreen{0, 204, 0};        // frame 1
constexpr Rgb HudBlue{0, 0, 204};
constexpr Rgb LineOrange{255, 153, 0}; // (1, 0.6, 0)
constexpr Rgb CircleCyan{0, 255, 255};
constexpr Rgb ParticleYellow{255, 255, 0};
constexpr Rgb TextColor{255, 255, 51}; // (1, 1, 0.2) on white glyphs

// --- Image fixtures, written as PNG files (rows top-down, RGBA).

struct Image {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h * 4), 0) {}
    // (x, y) with y counted from the image's top, as the file stores it.
    void Set(int x, int y, Rgb c, int alpha = 255) {
        std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
        p[0] = static_cast<std::uint8_t>(c.r);
        p[1] = static_cast<std::uint8_t>(c.g);
        p[2] = static_cast<std::uint8_t>(c.b);
        p[3] = static_cast<std::uint8_t>(alpha);
    }
    void Fill(int x0, int y0, int w, int h, Rgb c, int alpha = 255) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Set(x, y, c, alpha);
    }
    void Write(const std::string& path) const {
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0)
            << path;
    }
};

// The colour of tile (column a, row b) of the bank: distinct for every tile.
Rgb TileColor(int a, int b) {
    return {a * 16 + 8, b * 16 + 8, 128};
}

// The tile bank: 16 x 16 tiles of 16 texels, each one colour, except tile
// 0x35, whose left half is white: a flip shows which way it was drawn.
// Rows of tiles count from the image's bottom.
Image TileBankImage() {
    Image image(256, 256);
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
            image.Fill(a * 16, (15 - b) * 16, 16, 16, TileColor(a, b));
    image.Fill(3 * 16, (15 - 5) * 16, 8, 16, {255, 255, 255});
    return image;
}

// The bitmap font: 16-pixel cells, 10 a row from the image's top; "H" a full
// 12 x 12 block, "I" a bar 4 wide, both white; everything else clear.
void WriteFont(const std::string& base) {
    Image image(256, 256);
    const auto cell = [](char c, int& x, int& y) {
        const int i = c - 32;
        x = (i % 10) * 16;
        y = (i / 10) * 16;
    };
    int x = 0, y = 0;
    cell('H', x, y);
    image.Fill(x + 2, y + 2, 12, 12, {255, 255, 255});
    cell('I', x, y);
    image.Fill(x + 6, y + 2, 4, 12, {255, 255, 255});
    image.Write(base + ".png");

    // Metrics: no table, cell size 16, line height 16; every glyph 12 wide,
    // 16 apart.
    std::FILE* file = std::fopen((base + ".zbf").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const auto put32 = [&](std::int32_t value) { std::fwrite(&value, 4, 1, file); };
    put32(0);
    for (const std::int32_t value : {0, 0, 0, 16, 0, 0, 16, 0})
        put32(value);
    for (int i = 0; i < Engine::BitmapFont::GlyphCount; ++i) {
        const std::uint16_t code = static_cast<std::uint16_t>(32 + i);
        std::fwrite(&code, 2, 1, file);
        for (const std::int32_t value : {12, 16, 12, 0, 0})
            put32(value);
        const float offset = 0.0f;
        std::fwrite(&offset, 4, 1, file);
        put32(0);
        put32(0);
    }
    std::fclose(file);
}

// --- Text on a screen object, as the GUI draws it: one quad a glyph, in
// pixels from the display's bottom-left corner.

class TextObject : public Engine::ScreenObject {
public:
    static constexpr int MaxGlyphs = 16;

    TextObject(const Core::Ref<Engine::BitmapFont>& font, const char* text, float x, float y,
               const Math::Color& color)
        : effect(Renderer::CreateAlphaTestedTextureEffect()), texture(font->GetTexture()),
          color(color) {
        for (; *text != '\0' && count < MaxGlyphs; ++text, ++count, x += 16.0f) {
            Math::Vector3D* corner = &positions[4 * count];
            corner[0] = {x, y, 0};
            corner[1] = {x + 16, y, 0};
            corner[2] = {x + 16, y + 16, 0};
            corner[3] = {x, y + 16, 0};
            font->GetGlyphTexCoords(*text, &texCoords[8 * count]);
            const auto base = static_cast<std::uint16_t>(4 * count);
            const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k)
                indices[6 * count + k] = static_cast<std::uint16_t>(base + quad[k]);
        }
    }

    int GetKind() const override { return 1; }
    Core::Ref<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Ref<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4& GetMatrix() const override { return matrix; }
    const Math::Matrix4& GetTextureMatrix() const override { return matrix; }
    const Math::Vector3D* GetPositions() const override { return positions; }
    const float* GetTexCoords() const override { return texCoords; }
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override { return indices; }
    std::int32_t GetIndexCount() const override { return 6 * count; }
    float GetDepth() const override { return 0.0f; }
    void Reset() override {}
    std::uint8_t GetStateFlag() const override { return 1; }
    bool HasEffect() const override { return static_cast<bool>(effect); }
    void Prepare() override {}
    std::int32_t GetPrimitiveKind() const override { return Renderer::PrimitiveTriangles; }

private:
    Core::Ref<Renderer::Effect> effect;
    Core::Ref<Renderer::ITexture> texture;
    Math::Color color;
    Math::Matrix4 matrix;
    int count = 0;
    Math::Vector3D positions[4 * MaxGlyphs];
    float texCoords[8 * MaxGlyphs] = {};
    std::uint16_t indices[6 * MaxGlyphs] = {};
};

class EngineFrameOnOpenGL : public OrvaneTest::OpenGLWindowTest {
protected:
    EngineFrameOnOpenGL()
        : OpenGLWindowTest(std::filesystem::path(ORVANE_BUILD_DIR) / "drawables-frame-fixtures") {}

    Core::Ref<Renderer::ITexture> Texture(const char* name, const Image& image, bool mipmaps) {
        image.Write(Fixture(name));
        return Renderer::TextureRegistry::GetTexture(Fixture(name), mipmaps);
    }
};

TEST_F(EngineFrameOnOpenGL, EveryDrawableShowsInOneFrame) {
    DrawableScene drawables(renderer.Get());
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    // The inset: a camera twice as far, so one unit is half a pixel there.
    Core::Ref<Engine::Camera> insetCamera(new Engine::Camera(45.0f, 0.1f, 10000.0f));
    drawables.Place(insetCamera, 0.0f, 0.0f, DrawableScene::CameraDistance / 2.0f);
    drawables.AddView(insetCamera, 560, 20, 200, 150, {0.4f, 0.0f, 0.4f, 1.0f});

    // The tile map: 8 x 4 tiles of 16 texels from (-380, -280), that is
    // pixels 20 to 147 across and 20 to 83 up.
    const Core::Ref<Engine::TileBank> bank(
        new Engine::TileBank(Texture("tiles.png", TileBankImage(), false)));
    const Core::Ref<Engine::TileMap> map(new Engine::TileMap(8, 4, bank));
    for (std::uint32_t c = 0; c < 8; ++c)
        for (std::uint32_t r = 0; r < 4; ++r)
            map->SetCell(c, r, Engine::TileMapCell(static_cast<std::uint8_t>(c * 16 + r)));
    // Tile 0x35 as it is at (0, 3) and flipped across at (1, 3).
    map->SetCell(0, 3, Engine::TileMapCell(0x35));
    map->SetCell(1, 3,
                 Engine::TileMapCell(
                     Engine::TileMapCell::Visible | Engine::TileMapCell::FlipHorizontal, 0x35));
    map->SetVisibleTile(7, 0, false);
    drawables.Place(map, -380.0f, -280.0f);

    // The animated sprite: 32 x 32 frames of a 64 x 32 sheet, red then
    // green, at the origin. The frame's update moves it to green.
    Image sheet(64, 32);
    sheet.Fill(0, 0, 32, 32, SheetRed);
    sheet.Fill(32, 0, 32, 32, SheetGreen);
    const auto animation =
        OrvaneTest::LoopingAnimation(Texture("sheet.png", sheet, true), 32, 2, 0.05f);
    Engine::Sprite::Animations animations;
    animations.push_back(animation);
    const Core::Ref<Engine::Sprite> sprite(new Engine::Sprite(animations));
    sprite->Play(true);
    drawables.Place(sprite, 0.0f, 0.0f);

    // The particles: 32 x 32 quads of a white texture at (250, 100): one
    // yellow, one magenta turned 45 degrees, one half-transparent yellow.
    Image white(16, 16);
    white.Fill(0, 0, 16, 16, {255, 255, 255});
    const Core::Ref<Engine::ParticleSystem> particles(
        new Engine::ParticleSystem(Texture("particle.png", white, true), 3));
    particles->SetBoundingSize(256.0f);
    Engine::Particle* records = particles->GetParticles();
    records[0] = {{0, 0, 0}, 2.0f, 2.0f, 0.0f, {1, 1, 0, 1}};
    records[1] = {{80, 0, 0}, 2.0f, 2.0f, 45.0f, {1, 0, 1, 1}};
    records[2] = {{-80, 0, 0}, 2.0f, 2.0f, 0.0f, {1, 1, 0, 0.5f}};
    drawables.Place(particles, 250.0f, 100.0f);

    // Lines through pixel centres: row 500 from x 100 to 299 and column 49
    // from y 420 to 479.
    const Core::Ref<Engine::Lines> lines(new Engine::Lines());
    lines->AddSegment({-300.0f, 200.5f, 0}, {-100.0f, 200.5f, 0});
    lines->AddSegment({-350.5f, 120.0f, 0}, {-350.5f, 180.0f, 0});
    lines->color = {1.0f, 0.6f, 0.0f, 0.0f};
    drawables.Place(lines, 0.0f, 0.0f);

    // A circle of radius 60 around the centre of pixel (200, 350).
    const Core::Ref<Engine::Circle> circle(new Engine::Circle(60.0f, 5));
    circle->color = {0.0f, 1.0f, 1.0f, 1.0f};
    drawables.Place(circle, -199.5f, 50.5f);

    // The HUD sprite: 32 x 32, blue, 300 right of and 250 above the
    // display's centre: pixels 684 to 715 across and 534 to 565 up.
    Image blue(32, 32);
    blue.Fill(0, 0, 32, 32, HudBlue);
    const auto hudAnimation =
        OrvaneTest::LoopingAnimation(Texture("hud.png", blue, true), 32, 1, 1.0f);
    Engine::Sprite::Animations hudAnimations;
    hudAnimations.push_back(hudAnimation);
    const Core::Ref<Engine::Sprite> hud(new Engine::Sprite(hudAnimations));
    hud->SetHUDObject(true);
    drawables.Place(hud, 300.0f, 250.0f);

    // Text at pixels (20, 560) from the bottom-left corner.
    WriteFont(Fixture("font"));
    const Core::Ref<Engine::BitmapFont> font(new Engine::BitmapFont(Fixture("font").c_str()));
    const Core::Ref<TextObject> text(new TextObject(font, "HI", 20.0f, 560.0f, {1, 1, 0.2f, 1}));

    // One frame: the update (the sprite passes to its second frame), both
    // views, then the GUI's screen objects.
    drawables.Frame(0.1f);
    drawables.scene->GetRenderQueue().AddScreenObject(text);
    drawables.scene->GetRenderQueue().RenderScreenObjects();
    const OrvaneTest::FrameReadback frame(*renderer, Width, Height);
    renderer->Present();
    const std::string png = std::string(ORVANE_BUILD_DIR) + "/drawables-frame.png";
    frame.WritePng(png);
    std::printf("frame written to %s\n", png.c_str());

    // The clears: the main view, and the inset's rectangle over it.
    EXPECT_EQ(frame.At(5, 5), Background);
    EXPECT_EQ(frame.At(795, 595), Background);
    EXPECT_EQ(frame.At(560, 20), InsetBackground);
    EXPECT_EQ(frame.At(759, 169), InsetBackground);
    EXPECT_EQ(frame.At(559, 20), Background);
    EXPECT_EQ(frame.At(760, 169), Background);
    EXPECT_EQ(frame.At(560, 170), Background);

    // The sprite: exactly pixels 384 to 415 by 284 to 315, in its second
    // frame's colour.
    EXPECT_EQ(frame.CountOther(384, 284, 415, 315, SheetGreen), 0);
    for (const auto& [x, y] :
         {std::pair{383, 300}, std::pair{416, 300}, std::pair{400, 283}, std::pair{400, 316}})
        EXPECT_EQ(frame.At(x, y), Background) << x << ", " << y;

    // The tiles, nearest-filtered: cell (c, r) shows tile (c, r) exactly
    // over its 16 x 16 pixels.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 3; ++r) {
            if (c == 7 && r == 0)
                continue;
            const int x0 = 20 + 16 * c, y0 = 20 + 16 * r;
            EXPECT_EQ(frame.CountOther(x0, y0, x0 + 15, y0 + 15, TileColor(c, r)), 0)
                << c << ", " << r;
        }
    // The hidden cell shows the background; the map ends where it should.
    EXPECT_EQ(frame.CountOther(132, 20, 147, 35, Background), 0);
    EXPECT_EQ(frame.At(19, 30), Background);
    EXPECT_EQ(frame.At(30, 19), Background);
    EXPECT_EQ(frame.At(148, 40), Background);
    EXPECT_EQ(frame.At(30, 84), Background);
    // Tile 0x35, white on its left half; flipped across, on its right half.
    const int top = 20 + 16 * 3;
    EXPECT_EQ(frame.CountOther(20, top, 27, top + 15, Rgb{255, 255, 255}), 0);
    EXPECT_EQ(frame.CountOther(28, top, 35, top + 15, TileColor(3, 5)), 0);
    EXPECT_EQ(frame.CountOther(36, top, 43, top + 15, TileColor(3, 5)), 0);
    EXPECT_EQ(frame.CountOther(44, top, 51, top + 15, Rgb{255, 255, 255}), 0);

    // The lines, one pixel wide and untextured.
    EXPECT_EQ(frame.CountOther(101, 500, 298, 500, LineOrange), 0);
    EXPECT_EQ(frame.At(200, 501), Background);
    EXPECT_EQ(frame.At(200, 499), Background);
    EXPECT_EQ(frame.CountOther(49, 421, 49, 478, LineOrange), 0);
    EXPECT_EQ(frame.At(48, 450), Background);
    EXPECT_EQ(frame.At(50, 450), Background);

    // The circle passes near its four quarter points and leaves its centre;
    // its slanted segments are smoothed into the background.
    EXPECT_TRUE(frame.NearAround(260, 350, 1, CircleCyan, 40));
    EXPECT_TRUE(frame.NearAround(200, 410, 1, CircleCyan, 40));
    EXPECT_TRUE(frame.NearAround(140, 350, 1, CircleCyan, 40));
    EXPECT_TRUE(frame.NearAround(200, 290, 1, CircleCyan, 40));
    EXPECT_EQ(frame.At(200, 350), Background);
    EXPECT_EQ(frame.At(230, 350), Background);

    // The particles around pixel (650, 400): filtering and blending allow a
    // little slack.
    EXPECT_TRUE(frame.Near(650, 400, ParticleYellow, 2));
    EXPECT_TRUE(frame.Near(637, 413, ParticleYellow, 2));
    EXPECT_EQ(frame.At(650, 420), Background);
    // The turned one: a diamond, reaching 22 pixels along the axes...
    EXPECT_TRUE(frame.Near(730 + 20, 400, Rgb{255, 0, 255}, 2));
    EXPECT_TRUE(frame.Near(730, 400 - 20, Rgb{255, 0, 255}, 2));
    // ... but not into the corners of the square it was.
    EXPECT_EQ(frame.At(730 + 14, 400 + 14), Background);
    // Half yellow over the background.
    EXPECT_TRUE(frame.Near(570, 400, Rgb{153, 153, 51}, 2));

    // The inset sees the sprite at half size around its centre (660, 95).
    EXPECT_TRUE(frame.Near(660, 95, SheetGreen, 2));
    EXPECT_EQ(frame.At(650, 95), InsetBackground);

    // The HUD sprite, over everything, exactly.
    EXPECT_EQ(frame.CountOther(684, 534, 715, 565, HudBlue), 0);
    EXPECT_EQ(frame.At(683, 550), Background);
    EXPECT_EQ(frame.At(716, 550), Background);

    // The text: "H" a block at 22 to 33, "I" a bar at 42 to 45.
    EXPECT_TRUE(frame.Near(27, 567, TextColor, 2));
    EXPECT_TRUE(frame.Near(43, 567, TextColor, 2));
    EXPECT_EQ(frame.At(38, 567), Background);
    EXPECT_EQ(frame.At(27, 556), Background);
}

} // namespace
