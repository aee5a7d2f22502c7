#pragma once

// Engine::BitmapFont: a fixed-pitch grid of 96 glyphs (the printable
// characters 32 to 127) in one texture, with per-glyph metrics.
//
// A font named p is the image p + ".png" (square, cells of cellSize pixels,
// 10 cells a row, glyph i in column i mod 10 and row i / 10 counted from the
// top) and the metrics file p + ".zbf" (little-endian, read field by field):
//
//   u32 N, then N 16-bit values the engine skips;
//   eight int32: reserved0, lineOffsetY, reserved2, cellSize, reserved4,
//                glyphOffsetY, lineHeight, reserved8;
//   96 glyph records of 34 packed bytes (see Glyph).
//
// A missing or short metrics file leaves the missing fields zero; nothing is
// reported. Fonts are shared through Engine::FontCache.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <string_view>

namespace Engine {

// One glyph's metrics, in the order of its 34-byte record.
struct Glyph {
    std::uint16_t code = 0;     // the character code; not interpreted
    std::int32_t width = 0;     // pixels, for measuring
    std::int32_t advance = 0;   // pen advance; the space's is the width of a space
    std::int32_t height = 0;    // pixels, for measuring
    std::int32_t reservedA = 0; // not interpreted
    std::int32_t reservedB = 0; // not interpreted
    float cellOffsetX = 0.0f;   // horizontal offset of the glyph in its cell
    // Added to the pen before a glyph that does not start a line, and taken
    // off its advance.
    std::int32_t spacing = 0;
    std::int32_t offsetY = 0; // added to the glyph's y when measuring
};

// The eight header fields of a metrics file, in file order.
struct FontHeader {
    std::int32_t reserved0 = 0;
    std::int32_t lineOffsetY = 0; // taken off the pen's y for every character measured
    std::int32_t reserved2 = 0;
    std::int32_t cellSize = 0; // side of a glyph cell, pixels; the pen's starting y
    std::int32_t reserved4 = 0;
    std::int32_t glyphOffsetY = 0; // also taken off the y of every glyph measured
    std::int32_t lineHeight = 0;   // distance between lines, pixels
    std::int32_t reserved8 = 0;
};

class BitmapFont : public Core::Object {
public:
    static constexpr int GlyphCount = 96;
    static constexpr int FirstCharacter = 32;
    static constexpr int CellsPerRow = 10;
    // Appended to the executable's folder for the font of the empty name.
    static constexpr std::string_view DefaultFontPath =
        "\\Resources\\Fonts\\DefaultFont\\DefaultFont";

    // Loads the font named name: a path without extension, or the empty
    // string for the default font under the executable's folder. The texture
    // comes from the texture registry, with mipmaps.
    explicit BitmapFont(const Core::String& name);

    Core::Ref<Renderer::ITexture> GetTexture() const { return texture; }
    float GetLineHeight() const { return static_cast<float>(header.lineHeight); }
    // The glyph of a character code; codes outside 32 to 127 (control
    // characters, bytes above 127, negative chars) give glyph 0, the space.
    Glyph GetGlyph(int character) const;
    // The texture coordinates of a character's glyph: (u, v) of its bottom
    // left, bottom right, top right and top left corners.
    void GetGlyphTexCoords(int character, float coordinates[8]) const;
    // The size of the rectangle that holds text as drawn from the pen's start
    // (0, cellSize), y growing downwards. A carriage return sets the pen's x
    // to 0; a line feed moves it down a line without changing x; a tab is
    // four spaces wide. The empty string measures 0 by 0.
    void MeasureString(std::string_view text, float& width, float& height) const;

    // The font's path without extension, as resolved.
    const Core::String& GetFontName() const { return fontName; }
    const FontHeader& GetHeader() const { return header; }

private:
    void ReadMetrics(const Core::String& fileName);
    void ComputeTexCoords();
    static int GlyphIndex(int character);

    Glyph glyphs[GlyphCount];
    float glyphTexCoords[GlyphCount][8] = {};
    Core::String fontName;
    FontHeader header;
    Core::Ref<Renderer::ITexture> texture;
};

} // namespace Engine
