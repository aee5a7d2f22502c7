#pragma once

// GUI::NRectangle: the GUI's rectangle in display pixels, origin at the
// display's bottom-left corner, y upwards: left, bottom, width, height.
// Right and top are computed (left + width, bottom + height).
//
// A plain value: nothing is validated. A rectangle narrower or lower than one
// pixel counts as empty for drawing (IsValid).

#include "math/Math_Point2D.h"

struct BindingTable;
struct lua_State;

namespace Core {
class File;
}

namespace GUI {

class NRectangle {
public:
    constexpr NRectangle() = default;
    constexpr NRectangle(float left, float bottom, float width, float height)
        : left(left), bottom(bottom), width(width), height(height) {}

    constexpr float GetLeft() const { return left; }
    constexpr float GetBottom() const { return bottom; }
    constexpr float GetWidth() const { return width; }
    constexpr float GetHeight() const { return height; }
    constexpr float GetRight() const { return left + width; }
    constexpr float GetTop() const { return bottom + height; }
    void SetLeft(float value) { left = value; }
    void SetBottom(float value) { bottom = value; }
    void SetWidth(float value) { width = value; }
    void SetHeight(float value) { height = value; }
    // Left and bottom.
    void SetPosition(const Math::Point2D& position) {
        left = position.x;
        bottom = position.y;
    }
    Math::Point2D GetPosition() const { return {left, bottom}; }

    // Edges included: left <= x <= right and bottom <= y <= top.
    constexpr bool IsInside(float x, float y) const {
        return left <= x && x <= GetRight() && bottom <= y && y <= GetTop();
    }
    // At least one pixel each way: what the GUI draws at all.
    constexpr bool IsValid() const { return width >= 1.0f && height >= 1.0f; }

    // Exact comparison of the four values.
    constexpr bool operator==(const NRectangle&) const = default;

    // Pushes a userdata of the script table "NRectangle" that holds this
    // rectangle's address (borrowed: the script does not own it); returns 1.
    // A TRectangle pushes itself the same way.
    int PushToScript(lua_State* state);
    // The script table "NRectangle" (Gui_NRectangleBindings.cpp).
    static const BindingTable scriptBindings;

    float left = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The overlap of a and b. out is written whatever the answer (its width or
// height may then be below 1, or negative); the answer is out.IsValid().
bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

// File form: left, bottom, width, height as four floats. A read that cannot
// complete leaves the rectangle as it was.
Core::File& operator<<(Core::File& file, const NRectangle& rectangle);
Core::File& operator>>(Core::File& file, NRectangle& rectangle);

} // namespace GUI
