#pragma once

// Renderer::Surface: an RGBA image in memory, and the loading of image files.
//
// A surface holds R, G, B, A bytes with its rows stored bottom-up, the order
// OpenGL expects for textures and pixel copies. A surface made from a file
// name tries, in this order:
//   1. an image: a name ending in ".PNG", ".BMP" or ".JPG" (any letter case;
//      ".jpeg" is no image here), decoded by PAL::DecodeImage (the format
//      told by content, whatever the name says) straight into the
//      surface's pixels and converted there, so the picture is held once;
//      fully transparent texels take the average colour of their visible
//      neighbours (the bleed), so that filtering does not darken the edges
//      of sprites;
//   2. a raw surface file: int32 format, width, height and pitch, then the
//      pixel bytes in the surface's own order (width x 4 bytes a row; the
//      pitch is kept as read). A file that does not hold every byte of the
//      picture its header declares is refused before the picture's memory
//      is taken, like a damaged image;
//   3. the 256 x 256 default pattern, grey levels i XOR j at row i, column j
//      (at once while decoding is stopped for a quit, PAL::DecodingStopped).
// Loading never fails: the last source cannot fail.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Renderer {

class Surface : public Core::Object {
public:
    // Largest pixel block a surface takes from a file: a raw header or an
    // image asking for more is refused like a damaged one.
    static constexpr std::uint64_t MaxPixelBytes = 256ull * 1024 * 1024;
    // Size of the default pattern.
    static constexpr std::int32_t DefaultPatternSize = 256;

    // The surface of a file, as described above.
    explicit Surface(std::string_view fileName);
    // A blank surface, every byte 0. A size that is not positive or that
    // exceeds MaxPixelBytes gives an empty 0 x 0 surface.
    Surface(std::int32_t width, std::int32_t height, std::int32_t format);

    // Decodes a PNG, BMP or JPEG file (by name, see above) into this surface;
    // false, with the surface unchanged, when it is no image or cannot be
    // decoded.
    bool LoadImage(std::string_view fileName);
    // The 256 x 256 grey test pattern.
    void MakeDefaultPattern();

    std::uint8_t* GetPixels() { return pixels.data(); }
    const std::uint8_t* GetPixels() const { return pixels.data(); }

    std::int32_t format = 0;           // 0 (RGBA bytes) for every surface the engine makes
    std::int32_t width = 0;            // pixels per row
    std::int32_t height = 0;           // rows
    std::int32_t pitch = 0;            // bytes per row: width x 4
    Core::Vector<std::uint8_t> pixels; // width x height x 4 bytes, bottom row first

private:
    bool ReadRawFile(std::string_view fileName);
};

// True for names that end in ".PNG", ".BMP" or ".JPG", compared upper-cased.
bool IsImageFileName(std::string_view fileName);

// Whether every one of count RGBA texels has alpha 255 (none: false).
bool OpaquePixels(const std::uint8_t* pixels, std::size_t count);

// The colours the bleed replaced in a surface: each changed texel's index
// in the surface's order (bottom row first, ascending) and its red, green
// and blue before the bleed, three bytes a texel. With it the pixels a level
// had before its bleed come back from the bled ones.
struct BleedUndo {
    Core::Vector<std::uint32_t> texels;
    Core::Vector<std::uint8_t> colours;
};

// Decodes an image file and makes the level surfaces of a texture: level 0
// sized as TargetTextureSize(width, height, npot, maxSize) and, with mipmaps,
// every level below it down to 1 x 1. Level 0 is the decoded image (scaled
// with stb_image_resize only when the hardware needs another size); each
// level below is the one above halved with an alpha-weighted box filter,
// from the level above's texels before their bleed. Every level is then
// bled and turned bottom-up, each in its surface's own pixels, where level
// 0 is decoded (or scaled) straight in: no level is held twice. width and
// height receive the decoded size (0 on failure). False when the name is no image or the file cannot be
// decoded.
bool DecodeImageLevels(std::string_view fileName, bool mipmaps, bool npot, std::int32_t maxSize,
                       Core::Vector<Core::Ref<Surface>>& levels, std::int32_t& width,
                       std::int32_t& height);

// Level 0 alone, as DecodeImageLevels makes it (bled, bottom row first), handed
// to use while it lasts: converted in the decoder's own buffer, without a
// surface of its own, which use may change (it is dropped afterwards). With undo, what its bleed changed is noted there:
// enough to make the levels below later from level 0's pixels. width and
// height receive the decoded size, as for DecodeImageLevels.
using LevelZeroUse =
    std::function<void(std::uint8_t* pixels, std::int32_t width, std::int32_t height)>;
bool DecodeImageLevelZero(std::string_view fileName, bool npot, std::int32_t maxSize,
                          const LevelZeroUse& use, BleedUndo* undo, std::int32_t& width,
                          std::int32_t& height);
// The part of DecodeImageLevelZero that needs no rendering context, done
// now (on any thread) and handed to its use later (on the context's): the
// file read and decoded, level 0 sized and converted in the decoder's own
// buffer, which the object holds until Use.
class PreparedLevelZero {
public:
    PreparedLevelZero();
    ~PreparedLevelZero();
    PreparedLevelZero(const PreparedLevelZero&) = delete;
    PreparedLevelZero& operator=(const PreparedLevelZero&) = delete;

    // Decodes and converts as DecodeImageLevelZero does, with its bleed's
    // record noted when noteUndo; false where that gives false.
    bool Prepare(std::string_view fileName, bool npot, std::int32_t maxSize, bool noteUndo);
    // Whether Prepare succeeded and level 0 has not been used yet.
    bool IsReady() const;
    // Hands level 0 to use once, as DecodeImageLevelZero does, then lets
    // its pixels go.
    void Use(const LevelZeroUse& use);

    // The size decoded (0 x 0 before a successful Prepare).
    std::int32_t decodedWidth = 0;
    std::int32_t decodedHeight = 0;
    // Whether every texel of level 0 has alpha 255, found by Prepare on its
    // thread while the pixels are at hand (false before a successful one).
    bool opaque = false;
    // The bleed's record, when noted; Use leaves it for the caller to take.
    BleedUndo undo;

    // Makes the levels below level 0 (down to 1 x 1; none for a single
    // texel) from the prepared level 0 and its bleed's record, as
    // MakeLevelsBelow does, into below; false, with below empty, where
    // MakeLevelsBelow gives false, nothing is prepared or Prepare did not
    // note the record. Level 0 keeps its bytes.
    bool PrepareLevelsBelow();
    // Level 1 first; empty unless PrepareLevelsBelow made them.
    Core::Vector<Core::Ref<Surface>> below;

private:
    struct Source;
    std::unique_ptr<Source> source;
    bool undoNoted = false;
};
// The same into a surface of its own, undo always noted.
bool DecodeImageLevelZero(std::string_view fileName, bool npot, std::int32_t maxSize,
                          Core::Ref<Surface>& levelZero, BleedUndo& undo, std::int32_t& width,
                          std::int32_t& height);

// What a texture load put off prepares on a worker thread (see
// TextureOGL::PrepareLoading): level 0 of fileName as
// PreparedLevelZero::Prepare makes it, its bleed's record noted when
// mipmapped, and with levelsBelow the levels below it too where they can be
// made. A file that does not decode gives an object that is not ready.
// Null without memory for it: the load is then done whole where it is
// finished. Never throws; any thread.
std::unique_ptr<PreparedLevelZero> PrepareLevelZeroAhead(std::string_view fileName, bool npot,
                                                         std::int32_t maxSize, bool mipmapped,
                                                         bool levelsBelow) noexcept;

// Levels 1 and below (down to 1 x 1) of a texture whose level 0 is the
// bled, bottom-up levelZero of width x height (4 bytes a texel) and undo
// its bleed's record: the same bytes DecodeImageLevels makes for them.
// levelZero is read where it lies, with the record's texels changed back
// meanwhile: it holds its own bytes again on return. False, with levels
// empty, for a size without texels or a record that does not fit it.
bool MakeLevelsBelow(std::uint8_t* levelZero, std::int32_t width, std::int32_t height,
                     const BleedUndo& undo, Core::Vector<Core::Ref<Surface>>& levels);
// The same levels, each handed to use in turn (level 1 first) while it
// lasts, converted in a scratch buffer rather than a surface of its own.
// False, without a call, where the other form gives false.
using LevelBelowUse = LevelZeroUse;
bool MakeLevelsBelow(std::uint8_t* levelZero, std::int32_t width, std::int32_t height,
                     const BleedUndo& undo, const LevelBelowUse& use);

// The size that Surface(fileName) would have, read from the image's or the
// raw file's header without decoding pixels (256 x 256 when neither gives
// one). A file whose header is sound but whose data is damaged is measured by
// its header.
void PeekSurfaceSize(std::string_view fileName, std::int32_t& width, std::int32_t& height);

// The size from the header of an image file (by name, as above), without
// decoding pixels; false, leaving width and height alone, when the name is
// no image or the header is refused.
bool ReadImageSize(std::string_view fileName, std::int32_t& width, std::int32_t& height);

} // namespace Renderer
