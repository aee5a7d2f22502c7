// A skinned image and a string drawn by the GUI on the real OpenGL renderer
// (SDL's offscreen driver, Mesa's software rasteriser), read back from the
// back buffer before Present. Both use nearest-texel filtering and quads that
// map texels to pixels one to one in their borders and glyphs, so the colours
// are exact. The frame is written as "gui-frame.png" in the build folder for
// a person to look at.

#include "support/OpenGLFrame.h"
#include "support/TestDisplay.h"

#include "core/Core_File.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_StringRenderContext.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"
#include "gui/Gui_SkinFile.h"
#include "core/Core_Path.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GuiPixelTest {

constexpr int Width = 800;
constexpr int Height = 600;

using OrvaneTest::Rgb;

constexpr Rgb Background{51, 51, 102}; // the clear, (0.2, 0.2, 0.4)
constexpr Rgb Border{204, 0, 0};
constexpr Rgb Middle{0, 204, 0};
constexpr Rgb Corner{0, 0, 204};   // the skin's top-left corner only
constexpr Rgb Yellow{255, 255, 0}; // white glyphs in the colour (1, 1, 0)

// An RGBA image written as PNG, rows top-down as the file stores them.
struct Image {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h * 4), 0) {}
    void Fill(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = 255;
            }
    }
    void Write(const std::string& path) const {
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0)
            << path;
    }
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The skin: 64 x 64, 16-pixel red borders around a green middle, the
// top-left corner blue; one frame over all of it.
void WriteSkin(const std::string& base) {
    Image image(64, 64);
    image.Fill(0, 0, 64, 64, Border);
    image.Fill(16, 16, 32, 32, Middle);
    image.Fill(0, 0, 16, 16, Corner);
    image.Write(base + ".png");
    Core::MemoryFile table;
    const GUI::SkinFrame frame{.x = 0,
                               .y = 0,
                               .width = 64,
                               .height = 64,
                               .innerLeft = 16,
                               .innerRight = 48,
                               .innerBottom = 16,
                               .innerTop = 48};
    GUI::WriteSkinFrames(table, std::span<const GUI::SkinFrame>(&frame, 1));
    WriteFile(base + ".gui", std::vector<std::uint8_t>(table.GetBuffer().bytes.begin(),
                                                       table.GetBuffer().bytes.end()));
}

// The font: 16-pixel cells, 10 a row from the image's top; "H" a white 12 x
// 12 block two pixels in from its cell's corner, everything else clear.
// Every glyph advances 16 with no spacing and no offset.
void WriteFont(const std::string& base) {
    Image image(160, 160);
    const int i = 'H' - 32;
    image.Fill((i % 10) * 16 + 2, (i / 10) * 16 + 2, 12, 12, {255, 255, 255});
    image.Write(base + ".png");
    std::vector<std::uint8_t> out;
    const auto put = [&out](const auto value) {
        std::uint8_t raw[sizeof(value)];
        std::memcpy(raw, &value, sizeof(value));
        out.insert(out.end(), raw, raw + sizeof(value));
    };
    put(std::uint32_t{0});
    for (const std::int32_t field : {0, 0, 0, 16, 0, 0, 16, 0})
        put(field);
    for (int g = 0; g < Engine::BitmapFont::GlyphCount; ++g) {
        put(static_cast<std::uint16_t>(32 + g));
        for (const std::int32_t field : {12, 16, 12, 0, 0})
            put(field);
        put(0.0f);
        put(std::int32_t{0});
        put(std::int32_t{0});
    }
    WriteFile(base + ".zbf", out);
}

class GuiOnOpenGL : public OrvaneTest::OpenGLWindowTest {
protected:
    GuiOnOpenGL()
        : OpenGLWindowTest(std::filesystem::path(ORVANE_BUILD_DIR) / "gui-frame-fixtures") {}

    void SetUp() override {
        OpenGLWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        queue = std::make_unique<Engine::RenderQueue>();
        queue->SetRenderer(renderer.Get());
        graphics = std::make_unique<GUI::Graphics>();
        GUI::GetRecord().graphics = graphics.get();
    }
    void TearDown() override {
        GUI::GetRecord().graphics = nullptr;
        graphics.reset();
        queue.reset();
        OpenGLWindowTest::TearDown();
    }

    std::unique_ptr<Engine::RenderQueue> queue;
    std::unique_ptr<GUI::Graphics> graphics;
};

TEST_F(GuiOnOpenGL, ASkinnedImageAndAStringShowWithExactColours) {
    WriteSkin(Fixture("Skin"));
    WriteFont(Fixture("Font"));
    {
        // A 200 x 100 image at (100, 100), under the string.
        const Core::Ref<GUI::GuiImage> image(
            new GUI::GuiImage(Core::String(Fixture("Skin")), Math::Point2D(200.0f, 100.0f)));
        image->SetPosition({100.0f, 100.0f});
        image->SetDepth(1.0f);
        const Core::Ref<Engine::BitmapFont> font(new Engine::BitmapFont(Fixture("Font").c_str()));
        const Core::Ref<Engine::StringRenderContext> text(new Engine::StringRenderContext());

        renderer->ClearBuffers({0.2f, 0.2f, 0.4f, 1.0f}, 1.0f, 0);
        image->Render({0.0f, 0.0f, static_cast<float>(Width), static_cast<float>(Height)});
        graphics->Reset();
        graphics->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
        graphics->SetDepth(2.0f);
        graphics->DrawText(text, 400.0f, 300.0f, "HH", font);
        graphics->SubmitText(text);
        queue->RenderScreenObjects();
    }
    const OrvaneTest::FrameReadback frame(*renderer, Width, Height);
    frame.WritePng((std::filesystem::path(ORVANE_BUILD_DIR) / "gui-frame.png").string());

    // The image spans x 100 to 299 and y 100 to 199: 16-pixel borders, the
    // top-left corner blue (the skin's top rows at the top on screen).
    EXPECT_EQ(frame.CountOther(100, 184, 115, 199, Corner), 0);
    EXPECT_EQ(frame.CountOther(100, 100, 115, 115, Border), 0); // bottom left
    EXPECT_EQ(frame.CountOther(284, 184, 299, 199, Border), 0); // top right
    EXPECT_EQ(frame.CountOther(116, 184, 283, 199, Border), 0); // top edge, stretched
    EXPECT_EQ(frame.CountOther(120, 120, 279, 179, Middle), 0); // the middle
    EXPECT_EQ(frame.At(99, 150), Background);
    EXPECT_EQ(frame.At(300, 150), Background);
    EXPECT_EQ(frame.At(150, 200), Background);

    // "HH" from (400, 300): each block covers x +2 to +13 and y +2 to +13 of
    // its 16-pixel cell; the clear texels around it are discarded.
    EXPECT_EQ(frame.CountOther(402, 302, 413, 313, Yellow), 0);
    EXPECT_EQ(frame.CountOther(418, 302, 429, 313, Yellow), 0);
    EXPECT_EQ(frame.At(400, 300), Background);
    EXPECT_EQ(frame.At(415, 307), Background);
    EXPECT_EQ(frame.At(407, 315), Background);
}


// A skin of solid frames, 16 x 16 each, side by side, 4-pixel borders; its
// ".png" and ".gui" at the skin's path in the program's resource folder.
void WriteSolidSkin(const char* skin, const std::vector<Rgb>& colours) {
    const std::string base(Core::ToNativePath(std::string(GUI::GetSkinPath(skin))));
    std::filesystem::create_directories(std::filesystem::path(base).parent_path());
    const int count = static_cast<int>(colours.size());
    Image image(16 * count, 16);
    std::vector<GUI::SkinFrame> frames;
    for (int i = 0; i < count; ++i) {
        image.Fill(16 * i, 0, 16, 16, colours[static_cast<std::size_t>(i)]);
        frames.push_back({.x = 16.0f * static_cast<float>(i), .y = 0, .width = 16, .height = 16,
                          .innerLeft = 4, .innerRight = 12, .innerBottom = 4, .innerTop = 12});
    }
    image.Write(base + ".png");
    Core::MemoryFile table;
    GUI::WriteSkinFrames(table, frames);
    WriteFile(base + ".gui", std::vector<std::uint8_t>(table.GetBuffer().bytes.begin(),
                                                    table.GetBuffer().bytes.end()));
}

constexpr Rgb White{255, 255, 255};
constexpr Rgb Gray{128, 128, 128};
constexpr Rgb FormBlue{2, 106, 254};    // the active form's colour on white
constexpr Rgb ButtonRed{200, 0, 0};     // the button's focused frame
constexpr Rgb CloseYellow{255, 255, 0}; // the close button's normal frame

TEST_F(GuiOnOpenGL, ADefaultFormWithAButtonShowsItsSkinPictureAndButton) {
    // Form frames: caption, left, right, bottom white (tinted by the form's
    // colour); 4 the close button's normal look; 5 and 6 its others.
    WriteSolidSkin("DefaultFormSkin", {White, White, White, White, CloseYellow, Middle, Corner});
    // The button shows frame 3, its focused look: the form's first frame
    // gives it the focus.
    WriteSolidSkin("DefaultButtonSkin", {Middle, Corner, White, ButtonRed, Border});
    {
        Image gray(4, 4);
        gray.Fill(0, 0, 4, 4, Gray);
        gray.Write(std::string(Core::ToNativePath(std::string(GUI::GetSkinFilePath("Gray.png")))));
    }
    auto hud = std::make_unique<GUI::HUD>();
    {
        // The form at (100, 100): 256 x 256, caption y 324..355, client
        // (108, 108, 240, 216); the button at client (20, 20), 100 x 30.
        const Core::Ref<GUI::Form> form(new GUI::Form());
        form->SetPosition(100.0f, 100.0f);
        const Core::Ref<GUI::Button> button(new GUI::Button());
        button->SetPosition(20.0f, 20.0f);
        button->SetControlSize(100.0f, 30.0f);
        form->AddControl(button);
        hud->AddForm(form);
        renderer->ClearBuffers({0.2f, 0.2f, 0.4f, 1.0f}, 1.0f, 0);
        hud->Update(1.0f / 60.0f);
        hud->Render();
        const OrvaneTest::FrameReadback frame(*renderer, Width, Height);
        frame.WritePng((std::filesystem::path(ORVANE_BUILD_DIR) / "gui-form-frame.png").string());

        EXPECT_EQ(frame.CountOther(100, 330, 300, 350, FormBlue), 0);  // caption
        EXPECT_EQ(frame.CountOther(100, 100, 355, 107, FormBlue), 0);  // bottom border
        EXPECT_EQ(frame.CountOther(100, 108, 107, 323, FormBlue), 0);  // left border
        EXPECT_EQ(frame.CountOther(348, 108, 355, 323, FormBlue), 0);  // right border
        EXPECT_EQ(frame.CountOther(110, 170, 345, 320, Gray), 0);      // the picture
        EXPECT_EQ(frame.CountOther(128, 128, 227, 157, ButtonRed), 0); // the button
        EXPECT_EQ(frame.CountOther(334, 334, 353, 353, CloseYellow), 0);
        EXPECT_EQ(frame.At(99, 200), Background);
        EXPECT_EQ(frame.At(356, 200), Background);
        EXPECT_EQ(frame.At(200, 356), Background);
        EXPECT_EQ(frame.At(228, 140), Gray);
    }
    hud.reset();
}

} // namespace GuiPixelTest
