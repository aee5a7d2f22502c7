#pragma once

// Collision2D::ZelRect: the axis-aligned rectangle of the collision library,
// in world units with x to the right and y upward, so a well-formed rectangle
// has left <= right and bottom <= top.
//
// Bounding rectangles of frames, dynamic objects, tile maps and layers, the
// rectangle contact record and the broad phase all use it. It is a plain
// value: the overlap and union tests run once per pair in the broad phase and
// stay inline. Files hold it as top, left, right, bottom (4-byte floats).

#include <cstdint>

struct lua_State;
class LuaScript;
struct BindingTable;

namespace Core {
class File;
}

namespace Collision2D {

struct ZelRect {
    float top = 0.0f;    // greatest y
    float left = 0.0f;   // smallest x
    float right = 0.0f;  // greatest x
    float bottom = 0.0f; // smallest y

    constexpr ZelRect() = default;
    constexpr ZelRect(float top, float left, float right, float bottom)
        : top(top), left(left), right(right), bottom(bottom) {}

    constexpr bool operator==(const ZelRect&) const = default;

    // 16 bytes: top, left, right, bottom.
    void Save(Core::File& file) const;
    // All four or nothing: a short stream, or a side that is not finite,
    // leaves the rectangle as it was and the stream marked failed.
    void Load(Core::File& file);

    LuaScript* GetScript() const { return nullptr; }
    // A userdata holding this rectangle's address with the metatable
    // "ZelRect"; returns 1. A binding that returns a rectangle by value
    // pushes a copy owned by the userdata instead (see the script tables).
    int PushToScript(lua_State* state);
    // "ZelRect": the properties top, left, right and bottom; scripts own the
    // copies the getters return.
    static const BindingTable scriptBindings;
};

// Inclusive overlap: rectangles that share only an edge or a corner overlap.
// Written as the three-way test of each axis (b's right end in a's range, b's
// left end in a's range, or a inside b) so that it gives the same answers for
// rectangles that are not well-formed as for those that are.
constexpr bool RectanglesOverlap(const ZelRect& a, const ZelRect& b) {
    const bool x = (b.right >= a.left && b.right <= a.right) || (b.left >= a.left && b.left <= a.right) ||
                   (a.left >= b.left && a.right <= b.right);
    if (!x)
        return false;
    return (b.bottom >= a.bottom && b.bottom <= a.top) || (b.top >= a.bottom && b.top <= a.top) ||
           (a.top <= b.top && a.bottom >= b.bottom);
}

// out := the common part of a and b (written whatever the result). True only
// when that part is at least one whole unit wide and tall: its width and
// height truncated toward zero must be above 0, so an overlap of 0.6 units
// counts as none. (The comparison with 1 is that truncation, without
// converting a huge or NaN difference to an integer.)
constexpr bool GetRectangleIntersection(const ZelRect& a, const ZelRect& b, ZelRect& out) {
    out.right = a.right < b.right ? a.right : b.right;
    out.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    out.left = a.left > b.left ? a.left : b.left;
    out.top = a.top < b.top ? a.top : b.top;
    return out.right - out.left >= 1.0f && out.top - out.bottom >= 1.0f;
}

// out := the smallest rectangle holding a and b.
constexpr void GetRectangleUnion(const ZelRect& a, const ZelRect& b, ZelRect& out) {
    out.top = a.top > b.top ? a.top : b.top;
    out.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    out.left = a.left < b.left ? a.left : b.left;
    out.right = a.right > b.right ? a.right : b.right;
}

// out := the axis-aligned rectangle around local turned by angle degrees
// about the local origin, then moved by (x, y). An angle of exactly 0 or 360
// copies local; any other angle (-360 and 720 included) rotates the four
// corners in single precision and takes their bounds. No offset is applied:
// the caller's pose is the rectangle's origin.
void TransformBoundingRectangle(const ZelRect& local, ZelRect& out, float x, float y, float angle);

} // namespace Collision2D
