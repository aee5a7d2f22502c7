#pragma once

// CadrithPaint: the drawing the stand-in pictures are made with. A canvas of
// RGBA pixels (top row first), filled with rectangles, discs, triangles and
// thick lines, and written on with the game's own 5 x 8 dot font. Integer
// arithmetic only: the same calls give the same bytes on every build.

#include <cstdint>
#include <string_view>
#include <vector>

namespace CadrithPaint {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

// FNV-1a of a name: stable across builds and platforms, so generated
// content keyed by names comes out the same everywhere.
std::uint32_t NameHash(std::string_view name);

// A colour of its own per name (a hash of it), never too dark or too light
// for an outline or words over it to show.
Colour NameColour(std::string_view name);

// Lighter (delta > 0) or darker, each channel clamped.
Colour Shade(Colour c, int delta);
// percent of b over a.
Colour Mix(Colour a, Colour b, int percent);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, top row first

    Canvas(int w, int h, Colour fill);

    void Set(int x, int y, Colour c);
    Colour Get(int x, int y) const;
    void Fill(int x, int y, int w, int h, Colour c);
    void Outline(int x, int y, int w, int h, int thickness, Colour c);
    // Every pixel whose centre lies inside the ellipse around (cx, cy), in
    // half pixels so that even sizes centre on a pixel corner.
    void Ellipse(int cx2, int cy2, int rx2, int ry2, Colour c);
    void Disc(int cx, int cy, int radius, Colour c) { Ellipse(2 * cx + 1, 2 * cy + 1, 2 * radius, 2 * radius, c); }
    // Every pixel whose centre lies inside the triangle.
    void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Colour c);
    // A line of the given thickness between two pixel centres.
    void Line(int x0, int y0, int x1, int y1, int thickness, Colour c);
    // A rectangle with rounded corners.
    void RoundRect(int x, int y, int w, int h, int radius, Colour c);
};

// --- The dot font: printable characters 32 to 127, 5 dots wide, 7 high
// above the baseline and one row below it for the tails of g, j, p, q, y
// and the commas; a column of space after each.
inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 8;
inline constexpr int GlyphAdvance = 6;
// Eight rows of five bits (bit 4 the left dot), top row first.
const std::uint8_t* GlyphRows(char character);

void DrawGlyph(Canvas& canvas, int x, int y, char character, int scale, Colour colour);
void DrawText(Canvas& canvas, int x, int y, std::string_view text, int scale, Colour colour);
// Pixels across text at scale, without the last glyph's trailing space.
int TextWidth(std::string_view text, int scale);

// Where DrawCentred puts a line of text in a box: the largest scale up to
// maxScale at which it fits with a margin, at least 1.
struct TextPlace {
    int x = 0;
    int y = 0;
    int scale = 1;
};
TextPlace PlaceCentred(int boxX, int boxY, int boxWidth, int boxHeight, std::string_view text,
                       int maxScale);
// The lines of text (split at '\n'), centred in the box one under another.
void DrawCentred(Canvas& canvas, int boxX, int boxY, int boxWidth, int boxHeight,
                 std::string_view text, int maxScale, Colour colour);

} // namespace CadrithPaint
