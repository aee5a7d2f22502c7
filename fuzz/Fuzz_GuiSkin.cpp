// Fuzzes the two readers of skin images: the ".gui" frame table (as bytes
// and as a file on disk, through the skin image that reads it) and the skin
// image's saved record. Whatever the bytes, no reader may overrun, hang or
// allocate on a count's word: a table never holds more frames than its bytes
// carry whole, and an image without a current frame draws nothing.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "engine/Engine_RenderQueue.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_SkinFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace FuzzGuiSkin {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// A drawing context and a render queue without a renderer: images fill and
// queue their slices, nothing is drawn.
struct Drawing {
    Drawing() { GUI::GetRecord().graphics = &graphics; }
    ~Drawing() { GUI::GetRecord().graphics = nullptr; }
    Engine::RenderQueue queue;
    GUI::Graphics graphics;
};

Drawing& GetDrawing() {
    static Drawing drawing;
    return drawing;
}

void Exercise(GUI::GuiImage& image) {
    Drawing& drawing = GetDrawing();
    const GUI::NRectangle clips[] = {
        {0, 0, 800, 600}, {-1e30f, -1e30f, 2e30f, 2e30f}, {5, 5, 0, 0}};
    for (const GUI::NRectangle& clip : clips) {
        image.Render(clip);
        // Only slices of at least one pixel are queued, and only with a frame.
        const std::size_t queued = drawing.queue.GetScreenObjects().size();
        Check(queued <= GUI::GuiImage::SliceCount);
        Check(image.HasFrame() || queued == 0);
        drawing.queue.ClearScreenObjects();
    }
    image.SetFrame(1);
    image.SetWidth(17.0f);
    image.SetHeight(3.0f);
    image.SetPosition({-4.0f, 9.0f});
    image.Render(clips[0]);
    drawing.queue.ClearScreenObjects();
}

void ReadAsFrameTable(const std::uint8_t* data, std::size_t size) {
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    GUI::SkinFrames frames;
    const std::uint32_t count = GUI::ReadSkinFrames(file, frames);
    Check(count == frames.size());
    Check(size < 4 || frames.size() <= (size - 4) / GUI::SkinFrame::FileSize);
    if (frames.empty())
        return;
    // The frames read are the bytes after the count, as they stand.
    Core::MemoryFile again;
    GUI::WriteSkinFrames(again, frames);
    Check(std::memcmp(again.GetBuffer().GetData() + 4, data + 4, frames.size() * 32) == 0);
}

void ReadAsSkinFile(const std::uint8_t* data, std::size_t size) {
    // The skin image reads base + ".gui"; its ".png" finds no texture
    // registry here and stays empty.
    static const std::string base = Fuzz::ScratchPath("skin");
    Fuzz::WriteFile(base + ".gui", data, size);
    const Core::Ref<GUI::GuiImage> image(
        new GUI::GuiImage(Core::String(base), Math::Point2D(100.0f, 50.0f)));
    Check(size < 4 || image->GetFrames().size() <= (size - 4) / GUI::SkinFrame::FileSize);
    Exercise(*image);
}

void ReadAsSavedRecord(const std::uint8_t* data, std::size_t size) {
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    const Core::Ref<GUI::GuiImage> image(new GUI::GuiImage());
    image->Load(file);
    if (file.Failed()) {
        // Refused whole: the image is as made.
        Check(image->GetName().empty() && image->GetFrames().empty());
        return;
    }
    Check(image->GetFrames().size() <= size / GUI::SkinFrame::FileSize);
    Exercise(*image);
}

// Frame tables and a saved record as the project's own writers make them.
void WriteSeeds(Fuzz::Seeds& seeds) {
    const GUI::SkinFrame square{0, 0, 64, 64, 16, 48, 16, 48};
    const GUI::SkinFrame button[] = {{0, 0, 64, 32, 8, 56, 8, 24},
                                     {64, 0, 64, 32, 8, 56, 8, 24},
                                     {0, 32, 64, 32, 8, 56, 8, 24},
                                     {64, 32, 64, 32, 8, 56, 8, 24},
                                     {0, 64, 64, 32, 8, 56, 8, 24}};
    Core::MemoryFile one, five, none;
    GUI::WriteSkinFrames(one, std::span<const GUI::SkinFrame>(&square, 1));
    GUI::WriteSkinFrames(five, button);
    GUI::WriteSkinFrames(none, {});
    seeds.Add("table-square", one);
    seeds.Add("table-button", five);
    seeds.Add("table-empty", none);

    const std::string base = Fuzz::ScratchPath("seed-skin");
    Fuzz::WriteFile(base + ".gui", five.GetBuffer().GetData(), five.GetBuffer().GetSize());
    const Core::Ref<GUI::GuiImage> image(
        new GUI::GuiImage(Core::String(base), Math::Point2D(120.0f, 40.0f)));
    image->SetFrame(2);
    image->SetPosition({30.0f, 40.0f});
    image->SetColor({0.5f, 0.25f, 1.0f, 1.0f});
    Core::MemoryFile record;
    image->Save(record);
    seeds.Add("record-button", record);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzGuiSkin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    FuzzGuiSkin::ReadAsFrameTable(data, size);
    FuzzGuiSkin::ReadAsSkinFile(data, size);
    FuzzGuiSkin::ReadAsSavedRecord(data, size);
    return 0;
}
