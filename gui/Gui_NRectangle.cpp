/*
 * Computes rectangle overlaps from edges and streams the four stored values in one fixed order,
 * which reading and writing must share.
 */
#include "gui/Gui_NRectangle.h"

#include "core/Core_File.h"
#include "core/Core_FileFloats.h"

#include <algorithm>

namespace GUI {

bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b) {
    // Computed into locals first: out may be a or b.
    const float left = std::max(a.left, b.left);
    const float bottom = std::max(a.bottom, b.bottom);
    const float right = std::min(a.GetRight(), b.GetRight());
    const float top = std::min(a.GetTop(), b.GetTop());
    // Disjoint inputs give a negative size: spans 0 to 10 and 20 to 25 yield left 20, right 10,
    // width -10, so IsValid fails.
    out = NRectangle(left, bottom, right - left, top - bottom);
    return out.IsValid();
}

Core::File& operator<<(Core::File& file, const NRectangle& rectangle) {
    Core::WriteFloats(
        file, {rectangle.left, rectangle.bottom, rectangle.width, rectangle.height});
    return file;
}

Core::File& operator>>(Core::File& file, NRectangle& rectangle) {
    // Read into a local array, so the rectangle changes only after all four values have arrived.
    float values[4] = {rectangle.left, rectangle.bottom, rectangle.width, rectangle.height};
    if (Core::ReadFloats(file, values))
        rectangle = NRectangle(values[0], values[1], values[2], values[3]);
    return file;
}

} // namespace GUI
