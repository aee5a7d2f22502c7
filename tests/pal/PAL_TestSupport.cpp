#include "PAL_TestSupport.h"

#include "pal/PAL_ImageDecoder.h"
#include "pal/PAL_MessageBox.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace PalTest {

VideoScope::VideoScope(const char* driver) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

VideoScope::~VideoScope() {
    if (started) {
        DrainEvents();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void DrainEvents() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void PushWindowEvent(Uint32 windowId, Uint8 event, int data1, int data2) {
    SDL_Event message{};
    message.type = SDL_WINDOWEVENT;
    message.window.windowID = windowId;
    message.window.event = event;
    message.window.data1 = data1;
    message.window.data2 = data2;
    SDL_PushEvent(&message);
}

RecordedBox& LastBox() {
    static RecordedBox box;
    return box;
}

int RecordingHook(const SDL_MessageBoxData* data, int* buttonId) {
    RecordedBox& box = LastBox();
    box = RecordedBox();
    box.caption = data->title;
    box.text = data->message;
    box.flags = data->flags;
    for (int i = 0; i < data->numbuttons; ++i) {
        box.buttonIds.push_back(data->buttons[i].buttonid);
        box.labels.push_back(data->buttons[i].text);
        box.buttonFlags.push_back(data->buttons[i].flags);
    }
    std::fprintf(stderr, "[message box \"%s\" flags %u buttons %d]\n%s\n", data->title, data->flags,
                 data->numbuttons, data->message);
    *buttonId = -1;
    return 0;
}

namespace {
// No test may ever open a real box: the recording hook is in place before
// any of them runs.
[[maybe_unused]] const bool hookInstalled = (PAL::SetMessageBoxHook(&RecordingHook), true);
} // namespace

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pal-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

Surface DecodeBytes(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface decoded(PAL::DecodeImage(source, NoLimit));
    SDL_RWclose(source);
    return decoded;
}

std::vector<std::uint8_t> SurfaceTexels(const Surface& surface) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(surface->w) * 4);
    }
    return bytes;
}

} // namespace PalTest

// Under the X server, SDL starts D-Bus (input methods, screen saver), whose
// library keeps a buffer it never frees. Only the address sanitizer reads
// this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
