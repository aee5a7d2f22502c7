#pragma once

// GUI::TRectangle: a GUI rectangle with a texture coordinate (u, v) at each
// corner, corners in the order (left, bottom), (right, bottom), (right, top),
// (left, top). Constructed with the whole texture, v growing upwards with y:
// (0, 0), (1, 0), (1, 1), (0, 1).
//
// Clip is how every GUI image and glyph is cut to its clip rectangle: the
// texture coordinates move with the cut edges, so the visible part of the
// picture stays where it was on screen.

#include "gui/Gui_NRectangle.h"

namespace Core {
class File;
}

namespace GUI {

class TRectangle : public NRectangle {
public:
    static constexpr int CornerCount = 4;

    constexpr TRectangle() = default;
    constexpr TRectangle(float left, float bottom, float width, float height)
        : NRectangle(left, bottom, width, height) {}
    constexpr explicit TRectangle(const NRectangle& rectangle) : NRectangle(rectangle) {}

    // corner 0 to 3; any other corner is ignored.
    void SetTexCoord(int corner, const float (&pair)[2]);
    void SetTexCoord(int corner, float u, float v);
    // The (u, v) pair of corner 0 to 3; any other corner reads corner 0.
    const float* GetTexCoord(int corner) const;

    // Cuts in to clip. When less than 1 x 1 pixel remains, answers false and
    // leaves out as it was. Otherwise out takes the overlap, with the texture
    // coordinates of in moved in proportion to what each edge lost, and the
    // answer is true. The cut assumes u runs along the bottom edge and v along
    // the left edge (mirrored mappings included, rotated ones not). out may be
    // in.
    static bool Clip(TRectangle& out, const TRectangle& in, const NRectangle& clip);

    constexpr bool operator==(const TRectangle&) const = default;

    float texCoords[CornerCount][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
};

// File form: left, bottom, width, height, then u and v of corners 0 to 3
// (twelve floats). A read that cannot complete leaves the rectangle as it was.
Core::File& operator<<(Core::File& file, const TRectangle& rectangle);
Core::File& operator>>(Core::File& file, TRectangle& rectangle);

} // namespace GUI
