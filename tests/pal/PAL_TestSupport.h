#pragma once

// Shared helpers of the platform layer's tests.

#include "support/HeapInUse.h"

#include <SDL.h>

#include <cstddef>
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

// A file in memory as the decoder reads it, watched: how many bytes it
// handed on, the most the heap held above where it stood at the start,
// sampled at every read (what the decoder keeps, it holds while it reads on:
// a picture taken before its data is read is counted at that read), and
// the largest block SDL was asked for since the last of them began (a
// surface, whenever it is taken).
class WatchedSource {
public:
    explicit WatchedSource(const std::vector<std::uint8_t>& bytes);
    ~WatchedSource();
    WatchedSource(const WatchedSource&) = delete;
    WatchedSource& operator=(const WatchedSource&) = delete;

    Surface Decode(std::uint64_t limit = NoLimit);
    std::size_t Given() const { return given; }
    std::uint64_t HeapPeak() const { return heap.Bytes(); }
    std::uint64_t LargestSdlBlock() const;

private:
    static WatchedSource& Of(SDL_RWops* self);

    const std::vector<std::uint8_t>& bytes;
    SDL_RWops* source;
    std::size_t at = 0;
    std::size_t given = 0;
    OrvaneTest::HeapPeak heap;
};

} // namespace PalTest
