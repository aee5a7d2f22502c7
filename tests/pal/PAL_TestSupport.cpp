/*
 * Supports the PAL tests with scoped SDL video, recorded message boxes, temporary folders and
 * image helpers. A recording hook is installed during static initialization, and the scoped
 * objects undo in their destructors what their constructors set up. A watched source feeds bytes
 * to PAL::DecodeImage through SDL_RWops callbacks that count what is read and sample the heap.
 * Meanwhile SDL's allocation functions are replaced for the whole process: the first live source
 * installs the replacements and the last one removes them.
 */
#include "PAL_TestSupport.h"

#include "pal/PAL_ImageDecoder.h"
#include "pal/PAL_MessageBox.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace PalTest {

VideoScope::VideoScope(const char* driver) {
    // The override priority makes this driver win over one named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

VideoScope::~VideoScope() {
    // SDL counts the starts of a subsystem, so a failed start must not be matched by a quit.
    if (started) {
        DrainEvents();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void DrainEvents() {
    // Pumping first brings waiting system events into the queue, so the flush drops those as well.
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
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&message);
}

// The box is made on first use, so it is ready even for a hook called during static
// initialization. A reference to it shows the next box once that is recorded.
RecordedBox& LastBox() {
    static RecordedBox box;
    return box;
}

int RecordingHook(const SDL_MessageBoxData* data, int* buttonId) {
    RecordedBox& box = LastBox();
    // Clears the lists, or the buttons would be added to those of the previous box.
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
    // mkdtemp replaces the X's in the buffer itself. On failure path stays empty, and the
    // destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (!path.empty()) {
        // With an error code remove_all reports failure without throwing a filesystem error out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector as
    // its context. Rows are width * 4 bytes apart, without padding.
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
    // Rows are copied one by one because the pitch may exceed w * 4, and the padding must not be
    // compared. The surface must have four bytes per texel.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(surface->w) * 4);
    }
    return bytes;
}

namespace WatchedSdlBlocks {

// SDL's own functions while sources are watched, how many are, and the
// largest block asked of them since the last watch began.
SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;
int watching = 0;
std::atomic<std::uint64_t> largest{0};

void Note(std::uint64_t bytes) {
    std::uint64_t seen = largest.load();
    // A failed exchange reloads seen. If 100 is noted over 40 while another thread stores 120, the
    // loop sees 120 and stops, so the maximum never falls.
    while (bytes > seen && !largest.compare_exchange_weak(seen, bytes)) {
    }
}
void* Malloc(std::size_t size) {
    Note(size);
    return sdlMalloc(size);
}
void* Calloc(std::size_t count, std::size_t size) {
    // Widened first, so the product does not wrap where size_t has 32 bits.
    Note(std::uint64_t{count} * size);
    return sdlCalloc(count, size);
}
void* Realloc(void* block, std::size_t size) {
    Note(size);
    return sdlRealloc(block, size);
}

} // namespace WatchedSdlBlocks

WatchedSource::WatchedSource(const std::vector<std::uint8_t>& bytes)
    : bytes(bytes), source(SDL_AllocRW()) {
    // The blocks SDL hands out go through the same functions as before, so
    // those taken before the watch are freed as ever.
    using namespace WatchedSdlBlocks;
    // Only the first source swaps the functions. A second swap would save Malloc as sdlMalloc,
    // which would then call itself without end.
    if (watching++ == 0) {
        SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
        SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, sdlFree);
    }
    largest = 0;
    source->type = SDL_RWOPS_UNKNOWN;
    // The callbacks find the object through this pointer, so it must stay at its address while the
    // source is in use.
    source->hidden.unknown.data1 = this;
    source->size = [](SDL_RWops* self) { return static_cast<Sint64>(Of(self).bytes.size()); };
    source->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        WatchedSource& watched = Of(self);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(watched.at)
                                                    : static_cast<Sint64>(watched.bytes.size());
        // The end itself is a valid position. With 100 bytes and the position at 90, moving on by
        // 20 gives 110, so -1 is returned and the position stays 90.
        if (base + offset < 0 || base + offset > static_cast<Sint64>(watched.bytes.size()))
            return -1;
        watched.at = static_cast<std::size_t>(base + offset);
        return base + offset;
    };
    source->read = [](SDL_RWops* self, void* out, std::size_t size, std::size_t count) {
        WatchedSource& watched = Of(self);
        // Reads are the moments during a decode when this object gets control, so the heap is
        // sampled here.
        watched.heap.Sample();
        // Only whole items are given: with 10 bytes left and items of 4, a request for 5 gives 2.
        // Size 0 is caught before the division.
        const std::size_t items =
            size == 0 ? 0 : std::min(count, (watched.bytes.size() - watched.at) / size);
        std::memcpy(out, watched.bytes.data() + watched.at, items * size);
        watched.at += items * size;
        watched.given += items * size;
        return items;
    };
    source->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) {
        return std::size_t{0};
    };
    // Closing frees nothing, since the destructor frees the SDL_RWops.
    source->close = [](SDL_RWops*) { return 0; };
}

WatchedSource::~WatchedSource() {
    SDL_FreeRW(source);
    using namespace WatchedSdlBlocks;
    if (--watching == 0)
        SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
}

std::uint64_t WatchedSource::LargestSdlBlock() const {
    return WatchedSdlBlocks::largest.load();
}

Surface WatchedSource::Decode(std::uint64_t limit) {
    return Surface(PAL::DecodeImage(source, limit));
}

WatchedSource& WatchedSource::Of(SDL_RWops* self) {
    return *static_cast<WatchedSource*>(self->hidden.unknown.data1);
}

} // namespace PalTest

// Under the X server, SDL starts D-Bus (input methods, screen saver), whose
// library keeps a buffer it never frees. Only the address sanitizer reads
// this.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer finds this function by its unmangled name, and the pattern drops leaks whose
    // stack passes through that library.
    return "leak:libdbus-1.so\n";
}
