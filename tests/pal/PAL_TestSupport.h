#pragma once

// Shared helpers of the platform layer's tests.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PalTest {

// Starts SDL's video subsystem on the named driver ("dummy" or "offscreen")
// for a scope, whatever SDL_VIDEODRIVER says.
class VideoScope {
public:
    explicit VideoScope(const char* driver);
    ~VideoScope();
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;
    bool Started() const { return started; }

private:
    bool started = false;
};

// Drops every pending event.
void DrainEvents();

// Posts a window event for the window with the given id.
void PushWindowEvent(Uint32 windowId, Uint8 event, int data1 = 0, int data2 = 0);

// What the binary's message-box hook saw last. The binary installs, before
// any test runs, a hook that records the box, writes it to standard error
// (so that death tests can read it) and presses no button.
struct RecordedBox {
    std::string caption;
    std::string text;
    Uint32 flags = 0;
    std::vector<int> buttonIds;
    std::vector<std::string> labels;
    std::vector<Uint32> buttonFlags;
};
RecordedBox& LastBox();
int RecordingHook(const SDL_MessageBoxData* data, int* buttonId);

// A fresh empty folder under the system's temporary folder, removed by the
// destructor with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// The PNG file of width x height RGBA texels, rows top-down.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

// A decoded surface, freed with it.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// More than any test picture needs.
constexpr std::uint64_t NoLimit = 256ull * 1024 * 1024;

// The image in bytes decoded by the engine's decoder, or null.
Surface DecodeBytes(const std::vector<std::uint8_t>& bytes);

// Every row's RGBA bytes, packed, top row first.
std::vector<std::uint8_t> SurfaceTexels(const Surface& surface);

} // namespace PalTest
