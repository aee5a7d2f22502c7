#pragma once

// Fixtures of the GUI tests: a recording renderer of 800 x 600 with a render
// queue and the GUI's drawing context published in the GUI record, a
// scratch folder, and writers for the two file formats the GUI reads (a
// bitmap font's metrics and a skin's frame table).

#include "core/Core_File.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_RenderQueue.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_SkinFile.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace GuiTest {

// A folder of its own under the system's temporary folder, removed at the
// end.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name)
        : path(std::filesystem::temp_directory_path() /
               (std::string("orvane-gui-") + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// Replaces the file at path whole: the bytes go to a file of this process's
// own first and are renamed into place, so a test process reading the same
// shared fixture (the default font, the default skins) never sees it cut
// short while another one writes it.
inline void WriteBytes(const std::string& path, const void* bytes, std::size_t count) {
    const std::string partial = path + "." + std::to_string(::getpid());
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    ASSERT_NE(file, nullptr) << partial;
    if (count > 0) {
        ASSERT_EQ(std::fwrite(bytes, 1, count, file), count);
    }
    ASSERT_EQ(std::fclose(file), 0) << partial;
    std::filesystem::rename(partial, path);
}

// A skin's frame table as the project writes it.
inline void WriteSkinFile(const std::string& path, std::span<const GUI::SkinFrame> frames) {
    Core::MemoryFile file;
    GUI::WriteSkinFrames(file, frames);
    WriteBytes(path, file.GetBuffer().GetData(), file.GetBuffer().GetSize());
}

// The metrics of a small fixture font: 16-pixel cells, line height 20, a
// space 5 pixels wide, every other glyph advancing 10 with spacing 2 and a
// left offset of 1.5 (so its ceiling, 2, shows when it is taken).
struct FixtureFont {
    static constexpr std::int32_t Cell = 16;
    static constexpr std::int32_t LineHeight = 20;
    static constexpr std::int32_t SpaceAdvance = 5;
    static constexpr std::int32_t Advance = 10;
    static constexpr std::int32_t Spacing = 2;
    static constexpr float Offset = 1.5f;
    // Texture side: 10 cells a row, square.
    static constexpr std::int32_t TextureSide = 160;

    // Writes base + ".zbf"; the texture base + ".png" is the recording
    // renderer's fake of TextureSide pixels.
    static void Write(const std::string& base, Renderer::RecordingRenderer& renderer) {
        std::vector<std::uint8_t> out;
        const auto put = [&out](const auto value) {
            std::uint8_t raw[sizeof(value)];
            std::memcpy(raw, &value, sizeof(value));
            out.insert(out.end(), raw, raw + sizeof(value));
        };
        put(std::uint32_t{0});
        for (const std::int32_t field : {0, 0, 0, Cell, 0, 0, LineHeight, 0})
            put(field);
        for (int i = 0; i < Engine::BitmapFont::GlyphCount; ++i) {
            const bool space = i == 0;
            put(static_cast<std::uint16_t>(32 + i));
            put(std::int32_t{space ? SpaceAdvance : 8}); // width
            put(std::int32_t{space ? SpaceAdvance : Advance});
            put(std::int32_t{12}); // height
            put(std::int32_t{0});
            put(std::int32_t{0});
            put(space ? 0.0f : Offset);
            put(std::int32_t{space ? 0 : Spacing});
            put(std::int32_t{0});
        }
        WriteBytes(base + ".zbf", out.data(), out.size());
        renderer.SetTextureSize(base + ".png", TextureSide, TextureSide);
    }
};

// A recording renderer of 800 x 600, a render queue drawing with it, and the
// GUI's drawing context in the GUI record for the test's lifetime.
class Display : public ::testing::Test {
protected:
    Display()
        : renderer(Renderer::RecordingRenderer::Create(800, 600)),
          queue(std::make_unique<Engine::RenderQueue>()),
          graphics(std::make_unique<GUI::Graphics>()) {
        queue->SetRenderer(renderer.Get());
        GUI::GetRecord().graphics = graphics.get();
    }
    ~Display() override {
        GUI::GetRecord().graphics = nullptr;
        graphics.reset();
        queue.reset();
    }

    const Core::Vector<Core::Ref<Engine::ScreenObject>>& Queued() const {
        return queue->GetScreenObjects();
    }

    Core::Ref<Renderer::RecordingRenderer> renderer;
    std::unique_ptr<Engine::RenderQueue> queue;
    std::unique_ptr<GUI::Graphics> graphics;
};

} // namespace GuiTest
