#include "engine/Engine_BitmapFont.h"

#include "core/Core_File.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <algorithm>

namespace Engine {

namespace {

// A rectangle of the measuring pass: y grows downwards.
struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The smallest rectangle that holds both (an empty one counts as its corner
// point).
Rectangle Union(const Rectangle& a, const Rectangle& b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char Tab = 9;
constexpr unsigned char Space = 32;

} // namespace

BitmapFont::BitmapFont(const Core::String& name) {
    fontName = name.empty() ? Core::String(PAL::GetExecutableDirectory()) + DefaultFontPath : name;
    texture = Renderer::TextureRegistry::GetTexture(fontName + ".png", true);
    ReadMetrics(fontName + ".zbf");
    ComputeTexCoords();
}

void BitmapFont::ReadMetrics(const Core::String& fileName) {
    Core::DiskFile file(fileName.c_str(), Core::DiskFile::ReadMode);
    if (!file.IsOpen())
        return;
    // The leading table is of no use to the engine: it is skipped by seeking,
    // never allocated, so a damaged count cannot ask for memory. A count
    // beyond the file's end fails the stream, and every field stays zero.
    std::uint32_t tableLength = 0;
    file >> tableLength;
    file.Skip(2ull * tableLength);
    file >> header.reserved0 >> header.lineOffsetY >> header.reserved2 >> header.cellSize >>
        header.reserved4 >> header.glyphOffsetY >> header.lineHeight >> header.reserved8;
    // Glyph records are packed (34 bytes): read field by field, never as a
    // padded struct.
    for (Glyph& glyph : glyphs)
        file >> glyph.code >> glyph.width >> glyph.advance >> glyph.height >> glyph.reservedA >>
            glyph.reservedB >> glyph.cellOffsetX >> glyph.spacing >> glyph.offsetY;
}

void BitmapFont::ComputeTexCoords() {
    const float textureWidth = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    if (textureWidth <= 0.0f)
        return;
    // The font texture is square: both coordinates are divided by its width.
    const float cell = static_cast<float>(header.cellSize);
    for (int i = 0; i < GlyphCount; ++i) {
        const float left = static_cast<float>(i % CellsPerRow) * cell;
        const float top = textureWidth - static_cast<float>(i / CellsPerRow) * cell;
        const float u0 = left / textureWidth, u1 = (left + cell) / textureWidth;
        const float v0 = (top - cell) / textureWidth, v1 = top / textureWidth;
        float* out = glyphTexCoords[i];
        out[0] = u0; // bottom left
        out[1] = v0;
        out[2] = u1; // bottom right
        out[3] = v0;
        out[4] = u1; // top right
        out[5] = v1;
        out[6] = u0; // top left
        out[7] = v1;
    }
}

int BitmapFont::GlyphIndex(int character) {
    return character >= FirstCharacter && character < FirstCharacter + GlyphCount
               ? character - FirstCharacter
               : 0;
}

Glyph BitmapFont::GetGlyph(int character) const {
    return glyphs[GlyphIndex(character)];
}

void BitmapFont::GetGlyphTexCoords(int character, float coordinates[8]) const {
    std::copy_n(glyphTexCoords[GlyphIndex(character)], 8, coordinates);
}

void BitmapFont::MeasureString(std::string_view text, float& width, float& height) const {
    width = 0.0f;
    height = 0.0f;
    if (text.empty())
        return;
    float penX = 0.0f;
    float penY = static_cast<float>(header.cellSize);
    const float lineOffsetY = static_cast<float>(header.lineOffsetY);
    const float space = static_cast<float>(glyphs[0].advance);
    const float tab = 4.0f * space;
    Rectangle bounds;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        Rectangle box;
        if (c == CarriageReturn) {
            penX = 0.0f;
            continue; // no rectangle
        }
        if (c == LineFeed) {
            // The pen goes down a line; its x stays.
            box = {penX, penY, 1.0f, static_cast<float>(header.lineHeight)};
            penY += static_cast<float>(header.lineHeight);
        } else {
            const Glyph& glyph = glyphs[GlyphIndex(c)];
            if (penX != 0.0f)
                penX += static_cast<float>(glyph.spacing);
            if (c == Space) {
                box = {penX, penY - lineOffsetY, space, 1.0f};
                penX += space;
            } else if (c == Tab) {
                box = {penX, penY - lineOffsetY, tab, 1.0f};
                penX += tab;
            } else {
                box = {penX,
                       penY - lineOffsetY - static_cast<float>(header.glyphOffsetY) +
                           static_cast<float>(glyph.offsetY),
                       static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
                // Both come from the file: their difference may not fit in
                // 32 bits.
                penX += static_cast<float>(static_cast<std::int64_t>(glyph.advance) -
                                           static_cast<std::int64_t>(glyph.spacing));
            }
        }
        if (i == 0)
            bounds = box;
        bounds = Union(bounds, box);
    }
    width = bounds.width;
    height = bounds.height;
}

} // namespace Engine
