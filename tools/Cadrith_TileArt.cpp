// The tile banks' pictures: each season object's four looks and the
// seasonless ground, trunk, spikes, cave rock and stone.

#include "tools/Cadrith_SheetArt.h"

#include "game/Cadrith_Season.h"

#include <algorithm>

namespace CadrithArt {

namespace TileArtDetail {

using CadrithPaint::Canvas;
using CadrithPaint::Colour;
using CadrithPaint::Mix;
using CadrithPaint::Shade;

constexpr Colour Clear{0, 0, 0, 0};

// A season as the index of its colour in the tables below.
constexpr int Index(Season season) {
    return static_cast<int>(season);
}

// A pseudo-random but fixed speckle: the same tile always gets the same
// dots.
int Speckle(int x, int y, int seed) {
    // Unsigned throughout: the products wrap, as a hash wants.
    unsigned v = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(seed) * 83492791u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return static_cast<int>(v % 100u);
}

void Dirt(Canvas& c, int top, int seed) {
    const Colour soil{124, 84, 48, 255};
    c.Fill(0, top, c.width, c.height - top, soil);
    for (int y = top; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int s = Speckle(x, y, seed);
            if (s < 6)
                c.Set(x, y, Shade(soil, -30));
            else if (s < 9)
                c.Set(x, y, Colour{150, 140, 130, 255}); // pebbles
        }
}

// Grass (or, in winter, snow) on top of the soil.
void GroundTop(Canvas& c, Season season) {
    Dirt(c, 0, 1);
    const Colour tops[4] = {{96, 186, 70, 255}, {64, 150, 44, 255}, {170, 130, 50, 255},
                            {244, 248, 255, 255}};
    const Colour top = tops[Index(season)];
    const int depth = c.height / 4;
    c.Fill(0, 0, c.width, depth, top);
    for (int x = 0; x < c.width; x += 3)
        c.Fill(x, depth, 2, 2 + (x * 7) % 4, top);
    c.Fill(0, 0, c.width, 2, Shade(top, 30));
}

// Two broad steel spikes a tile, each a dark rim round a lit left face and
// a shaded right one, on a dark base. They stand behind level3's water
// (its z 0.41 against their 0), which lays its tint over them: broad
// faces much lighter than the dark cave rock and the water keep them
// plain to see there, as on open ground.
void Spikes(Canvas& c) {
    const Colour rim{34, 34, 44, 255};
    const Colour lit{232, 236, 244, 255};
    const Colour shaded{150, 158, 174, 255};
    const int n = 2;
    const int w = c.width / n;
    const int tip = 2;
    const int foot = c.height - 1;
    for (int i = 0; i < n; ++i) {
        const int left = i * w;
        const int middle = left + w / 2;
        c.Triangle(left, foot, left + w - 1, foot, middle, tip, rim);
        c.Triangle(left + 1, foot, middle, foot, middle, tip + 2, lit);
        c.Triangle(middle, foot, left + w - 2, foot, middle, tip + 2, shaded);
    }
    c.Fill(0, c.height - 2, c.width, 2, rim);
}

void Bark(Canvas& c) {
    const Colour bark{110, 72, 40, 255};
    c.Fill(0, 0, c.width, c.height, bark);
    for (int x = 2; x < c.width; x += 6)
        c.Fill(x, 0, 2, c.height, Shade(bark, -25));
    for (int y = 5; y < c.height; y += 11)
        c.Fill(c.width / 3, y, 3, 2, Shade(bark, 30));
}

// Stone blocks: the mortar between them runs two texels wide through the
// middle of the tile, never along its edges. A backdrop map stands a little
// behind the world (level1's stone at z = -1 is drawn at 0.998 of its size
// under the perspective camera), so now and then a column or row of texels
// at a cell's edge is drawn twice or not at all; a line there would change
// its width from cell to cell, while plain stone looks the same either way.
void Stone(Canvas& c, int seed) {
    const Colour stone{128, 128, 136, 255};
    c.Fill(0, 0, c.width, c.height, stone);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (Speckle(x, y, seed) < 7)
                c.Set(x, y, Shade(stone, 25));
    const Colour mortar = Shade(stone, -40);
    c.Fill(0, c.height / 2 - 1, c.width, 2, mortar);
    c.Fill(c.width / 2 - 1, 0, 2, c.height, mortar);
}

// The rock of level3's cave, which the sea fills (its map stands behind
// the water, at z -1): dark, dull and shapeless, with no mortar, so that
// the water over it reads as deep water, and the shaft summer dries as a
// cave's back wall, never as a wall of stone blocks.
void CaveRock(Canvas& c, int seed) {
    const Colour rock{54, 52, 58, 255};
    c.Fill(0, 0, c.width, c.height, rock);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int s = Speckle(x / 3, y / 3, seed);
            if (s < 18)
                c.Set(x, y, Shade(rock, -10));
            else if (s > 88)
                c.Set(x, y, Shade(rock, 8));
        }
}

// A tree's crown: a leafy mass in spring (with blossom), summer (deep
// green) and autumn (orange and brown); bare snowy twigs in winter.
void Crown(Canvas& c, Season season, int column) {
    if (season == Season::Winter) {
        const Colour twig{96, 70, 50, 255};
        c.Line(0, c.height - 4, c.width - 1, 6, 2, twig);
        c.Line(c.width / 2, c.height / 2, c.width / 3, 0, 2, twig);
        c.Line(4, 8, c.width - 6, c.height - 2, 1, twig);
        for (int x = 2; x < c.width; x += 7)
            c.Fill(x, (x * 5 + column * 3) % c.height, 4, 2, Colour{250, 252, 255, 255});
        return;
    }
    const Colour leaf[3] = {{92, 170, 70, 255}, {40, 120, 40, 255}, {214, 120, 36, 255}};
    const Colour base = leaf[Index(season)];
    c.Fill(0, 0, c.width, c.height, Shade(base, -25));
    for (int i = 0; i < 7; ++i) {
        const int x = (i * 13 + column * 7) % c.width;
        const int y = (i * 9 + column * 5) % c.height;
        c.Disc(x, y, 6, base);
        c.Disc(x - 1, y - 1, 3, Shade(base, 30));
    }
    if (season == Season::Spring)
        for (int i = 0; i < 5; ++i)
            c.Disc((i * 11 + 5) % c.width, (i * 17 + 3) % c.height, 2, Colour{250, 170, 200, 255});
    if (season == Season::Fall)
        for (int i = 0; i < 4; ++i)
            c.Disc((i * 9 + 7) % c.width, (i * 13 + 9) % c.height, 3, Colour{150, 70, 30, 255});
}

// A vine: a stem down the middle with leaves; green, darker green,
// withered brown, frozen blue.
void Vine(Canvas& c, Season season) {
    const Colour stems[4] = {{60, 140, 50, 255}, {40, 110, 40, 255}, {120, 84, 40, 255},
                             {150, 200, 230, 255}};
    const Colour leaves[4] = {{110, 200, 80, 255}, {50, 150, 50, 255}, {170, 110, 50, 255},
                              {220, 240, 255, 255}};
    const int mid = c.width / 2;
    for (int y = 0; y < c.height; ++y)
        c.Fill(mid - 2 + (y / 8) % 2, y, 4, 1, stems[Index(season)]);
    for (int i = 0; i < 3; ++i) {
        const int y = 4 + i * 11;
        const int side = i % 2 == 0 ? -1 : 1;
        c.Ellipse(2 * (mid + side * 7), 2 * y + 1, 12, 6, leaves[Index(season)]);
    }
    if (season == Season::Spring)
        c.Disc(mid + 6, 26, 2, Colour{250, 240, 120, 255});
}

// A cloud: white and fluffy in spring, thin in summer, grey with rain in
// autumn, heavy with snow in winter.
void Cloud(Canvas& c, Season season, int column) {
    const Colour body[4] = {{250, 252, 255, 255}, {236, 244, 252, 200}, {120, 124, 136, 255},
                            {214, 226, 240, 255}};
    const Colour b = body[Index(season)];
    c.Fill(0, c.height / 3, c.width, c.height / 2, b);
    c.Disc(c.width / 3, c.height / 3 + 2, c.height / 3, b);
    c.Disc(c.width * 2 / 3 + (column % 2) * 3, c.height / 3, c.height / 3 + 2, b);
    c.Fill(0, c.height * 5 / 6 - 2, c.width, 2, Shade(b, -30));
    if (season == Season::Fall)
        for (int x = 3; x < c.width; x += 8)
            c.Line(x, c.height * 5 / 6 + 1, x - 2, c.height - 1, 1, Colour{90, 140, 220, 255});
    if (season == Season::Winter)
        for (int x = 4; x < c.width; x += 9)
            c.Fill(x, c.height - 3, 2, 2, Colour{255, 255, 255, 255});
}

// Water: see-through blue crossed by light ripples, in every season (the
// season shifts its hue; winter's water is colder, and only the ice that
// winter forms on the top of a column, the "C" sprites, looks like ice).
// The water map is drawn at half opacity over whatever stands behind it:
// sky, hills, or level3's dark cave rock, which it turns a deep blue. The
// top row is a light band under a line of foam, its blue thinner still so
// the ice formed there shows white through it. The ripples are short
// strokes, staggered from tile to tile and clear of the tile's edges, so
// the water never shows the lines of a grid, which is stone's mark.
void Water(Canvas& c, Season season, bool surface) {
    const Colour water[4] = {{56, 128, 214, 255}, {40, 148, 186, 255}, {44, 96, 160, 255},
                             {60, 108, 168, 255}};
    const Colour w = water[Index(season)];
    const Colour ripple = Mix(w, Colour{236, 246, 255, 255}, 70);
    if (surface) {
        c.Fill(0, 0, c.width, c.height, Colour{w.r, w.g, w.b, 110});
        for (int x = 0; x < c.width; ++x) {
            const int crest = 1 + (x / 4) % 2;
            c.Fill(x, crest, 1, 2, Colour{240, 248, 255, 255});
        }
        c.Fill(4, c.height / 2 + 2, 9, 1, Colour{ripple.r, ripple.g, ripple.b, 200});
        c.Fill(20, c.height / 2 + 8, 8, 1, Colour{ripple.r, ripple.g, ripple.b, 200});
        return;
    }
    c.Fill(0, 0, c.width, c.height, Colour{w.r, w.g, w.b, 220});
    // Three short ripples a tile, a gentle wave each, at three heights and
    // three places across, so that no row or column of the water is
    // lighter than the others.
    const struct {
        int x, y, length;
    } ripples[] = {{3, 5, 8}, {19, 14, 8}, {9, 25, 8}};
    for (const auto& r : ripples)
        for (int i = 0; i < r.length; ++i)
            c.Set(r.x + i, r.y + ((i / 3) % 2), ripple);
}

// The mushroom's halves: big stalk (0, 0) (1, 0), big cap (2, 0) (3, 0),
// the small mushroom (0, 1) (1, 1); the other seasons' rows carry the same
// shapes in other shades.
void Mushroom(Canvas& c, int column, int row) {
    const Colour cap{206, 48, 40, 255};
    const Colour stalk = Shade(Colour{240, 228, 200, 255}, -12 * row);
    const bool left = column % 2 == 0;
    const int edge = left ? c.width : 0; // the middle of the mushroom
    const Colour tint = row < 2 ? cap : Shade(cap, row == 2 ? -40 : 40);
    if (row == 1 || row == 3) { // small: cap over a short stalk
        c.Fill(left ? edge - 6 : 0, c.height / 2, 6, c.height / 2, stalk);
        c.Ellipse(2 * edge, c.height + 2, 2 * c.width - 4, c.height - 4, tint);
        c.Disc(left ? edge - 12 : 10, c.height / 3 + 2, 2, Colour{255, 255, 255, 255});
        c.Fill(0, c.height / 2 + 2, c.width, 1, Clear);
        return;
    }
    if (column < 2) { // the big stalk
        c.Fill(left ? edge - 10 : 0, 0, 10, c.height, stalk);
        c.Fill(left ? edge - 10 : 8, 0, 2, c.height, Shade(stalk, -30));
    } else { // the big cap
        c.Ellipse(2 * edge, 2 * c.height, 2 * c.width - 2, 2 * c.height - 4, tint);
        c.Disc(left ? edge - 14 : 12, c.height / 2, 3, Colour{255, 255, 255, 255});
        c.Disc(left ? edge - 6 : 22, c.height / 4 + 2, 2, Colour{255, 255, 255, 255});
    }
}

} // namespace TileArtDetail

CadrithPaint::Canvas PaintBankTile(std::string_view mapName, int column, int row, int size) {
    using namespace TileArtDetail;
    Canvas c(size, size, Clear);
    const bool seasonal = row < 4;
    const Season season = seasonal ? static_cast<Season>(row) : Season::Spring;
    if (!seasonal) {
        // Seasonless tiles: ground with its top edge, soil, trunk, spikes,
        // the cave's rock, stone.
        if (mapName == "spikes" && column == 0)
            Spikes(c);
        else if (mapName == "tree" && column == 0)
            Bark(c);
        else if (mapName == "ground" && column == 0)
            GroundTop(c, Season::Spring);
        else if (column == 1)
            Dirt(c, 0, row);
        else if (mapName == "cave")
            CaveRock(c, column * 16 + row);
        else
            Stone(c, column * 16 + row);
        return c;
    }
    if (mapName == "tree")
        Crown(c, season, column);
    else if (mapName == "vine")
        Vine(c, season);
    else if (mapName == "cloud")
        Cloud(c, season, column);
    else if (mapName == "water")
        Water(c, season, column % 4 < 2);
    else if (mapName == "mushroom")
        Mushroom(c, column % 4, row);
    else
        GroundTop(c, season);
    return c;
}

} // namespace CadrithArt
