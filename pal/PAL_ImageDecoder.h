#pragma once

// The engine's one image decoder: PNG decoded with libpng and JPEG with
// libjpeg-turbo, each straight into an RGBA surface, and BMP through
// SDL2_image. The window's icons and the renderer's surfaces both decode
// here.
//
// Images are outside input. The format is told by content, never by name,
// and only the three formats are decoded. The size is read from the header
// first and checked against the caller's limit; then the file must hold
// enough bytes for a picture of that size by its format's own limits
// (deflate's largest ratio for PNG, the fewest bits a block can take and a
// bound on the scans for JPEG, every row, or a 2-byte run for each 255
// pixels, for BMP), so a size the file cannot back never reaches the
// decoder's allocation. A stream that fails any of this, or to decode,
// gives null.

#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PAL {

enum class ImageFormat { Unknown, Png, Bmp, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    std::int32_t width = 0;  // pixels, positive
    std::int32_t height = 0; // rows, positive (a top-down BMP too)
};

// Reads the format and size from the start of source, which is left where it
// was. False for other formats and for headers that are cut short or give no
// positive size.
bool ReadImageHeader(SDL_RWops* source, ImageHeader& header);

// Decodes the image at the current position of source into an
// SDL_PIXELFORMAT_RGBA32 surface (bytes R, G, B, A; rows top-down, as in the
// file's picture) that the caller frees with SDL_FreeSurface. Null when the
// header is refused, when width x height x 4 exceeds maxPixelBytes, when the
// stream is too short for that size, when the data is damaged, or while
// decoding is stopped. source stays open; where it stands afterwards is
// unspecified (a picture decoded ahead leaves it at its start).
SDL_Surface* DecodeImage(SDL_RWops* source, std::uint64_t maxPixelBytes);

// Memory of the caller's for a decoded picture: given its width and height,
// the first of width x height x 4 bytes that the decoder fills (rows packed,
// top row first), or null for memory of the decoder's own. Asked once the
// picture has passed the limit and its file's bounds, before a row is
// decoded (a BMP, or a picture decoded ahead, is copied there once
// decoded).
using PictureMemory = std::function<void*(std::int32_t width, std::int32_t height)>;

// The same, the pixels decoded into the memory the caller gives, so that a
// caller that keeps them in a buffer of its own holds no second picture:
// the surface returned only points at them, and freeing it leaves them to
// the caller. A decode that fails may have written them.
SDL_Surface* DecodeImage(SDL_RWops* source, std::uint64_t maxPixelBytes,
                         const PictureMemory& memory);

// Whether decoding is stopped for a quit: from the moment the frame loop's
// thread, waiting on a picture, finds that a quit message arrived, for as
// long as it stays queued (QuitFound). A decode on any thread then fails at
// its next read or scan, and none starts: the game ends at its next pump,
// before those pictures would show. On the thread of an ImagesDecodedAhead,
// also once that object goes.
bool DecodingStopped();

// Pictures decoded ahead on a thread of their own while the maker goes on
// (the game's first pictures, while its window and OpenGL context are made:
// the decoder needs no window), in the order listed. While one lives,
// DecodeImage given a file stream at its start on one of these files, the
// very file the thread read (same device, inode, size and modification
// time), hands on the surface decoded there instead of decoding again: the
// same pixels, once the thread is done with that file (not the whole list);
// a file not on the list is decoded at once. A picture the thread could not
// decode, or one over the caller's limit, is decoded again by DecodeImage,
// which refuses it as before. What nobody took goes with the object, and a
// picture the thread is still on then stops at its next read or scan. One at
// a time per process; made and destroyed on the thread that runs the frame
// loop, which, while it waits for the thread, looks out for a quit message
// arriving every 50 ms: a wait one arrives in ends with no picture,
// decoding stopped (DecodingStopped).
class ImagesDecodedAhead {
public:
    // beforeEach, for tests: runs on the thread before it opens a listed
    // file, with the file's index.
    ImagesDecodedAhead(std::vector<std::string> nativePaths, std::uint64_t maxPixelBytes,
                       std::function<void(std::size_t listed)> beforeEach = {});
    ~ImagesDecodedAhead();
    ImagesDecodedAhead(const ImagesDecodedAhead&) = delete;
    ImagesDecodedAhead& operator=(const ImagesDecodedAhead&) = delete;

    // How many of the pictures DecodeImage has handed on (a test's view).
    std::size_t TakenCount() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared;
};

// Work on pictures done ahead, side by side, on a few threads of SDL's
// while the caller takes the results: items 0, 1, 2, ... are prepared (read,
// decoded, converted: no rendering context needed) by the workers in that
// order, and the caller, on its own thread, waits for each and then uses it
// (uploads it), mostly in turn. The items started and not yet passed by the
// caller hold at most aheadBytes of pictures between them, as bytesOf tells
// their sizes (one item alone may exceed it), so decoding ahead holds a
// bounded amount beyond what the caller has taken; item 0 stands outside
// that budget. prepare must not throw. An item no worker has started when
// the caller waits for it the caller prepares itself, in WaitFor: so does it
// every item without worker threads (none asked for, or none made). With
// workers, item 0 is always a worker's, so it may be the longest, started
// first and used last. And while a worker is still on the item it waits
// for, the caller prepares the next ones the budget lets start, rather than
// sit idle.
// A caller that keeps waiting looks out for a quit message arriving
// (PAL::QuitWatch) every 50 ms. Once one has, no item starts any more and
// decoding stops (DecodingStopped): the items under way end at their next
// read, and WaitFor returns without preparing an item nobody had started.
// So a quit during a long load is answered at once.
// Made, used and destroyed on the thread that runs the frame loop.
class ImageWorkAhead {
public:
    using Prepare = std::function<void(std::size_t item)>;
    using BytesOf = std::function<std::uint64_t(std::size_t item)>;

    ImageWorkAhead(std::size_t itemCount, BytesOf bytesOf, Prepare prepare,
                   std::uint64_t aheadBytes, std::size_t threads);
    // Waits for the items already started; starts no more.
    ~ImageWorkAhead();
    ImageWorkAhead(const ImageWorkAhead&) = delete;
    ImageWorkAhead& operator=(const ImageWorkAhead&) = delete;

    // Returns once prepare(item) has returned, its effects visible to the
    // caller (or, after a quit, at once for an item nobody started). The
    // items before it count as passed: their bytes leave the budget, and
    // the work beyond goes on. Items are mostly waited for in order; one
    // passed already may be waited for later (the first, started first and
    // used last), and is waited for until it is prepared.
    void WaitFor(std::size_t item);

    // The worker threads running (0 when the caller prepares each item).
    std::size_t GetThreadCount() const;

    // How many workers a load should use: one fewer than the processors this
    // process may run on (the caller's thread uploads), from 1 to 4.
    static std::size_t DefaultThreadCount();

    struct Shared;

private:
    std::unique_ptr<Shared> shared;
};

} // namespace PAL
