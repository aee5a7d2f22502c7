#pragma once

// Math::Letterbox: where a picture of a fixed size shows in an area of
// another size (a window, a screen): scaled by one factor on both axes, as
// large as the area allows, centred, with the area's rest left to bars.
//
// A game that draws a fixed 800 x 600 picture shows it so in a full screen
// of 1280 x 1024 (1280 x 960 with bars of 32 pixels above and below) or of
// 1920 x 1080 (1440 x 1080 with bars of 240 pixels either side). Whatever
// draws the picture there and whatever maps the pointer back into it must
// use the same placement, or the cursor drifts off the pointer: both take
// it from here.
//
// All values are whole pixels with y counted down from the area's top row,
// as windows count them; an OpenGL user turns the top edge into a bottom one
// with Bottom.

#include <cstdint>

namespace Math {

struct Letterbox {
    std::int32_t pictureWidth = 0; // the picture's own size, pixels
    std::int32_t pictureHeight = 0;
    std::int32_t areaWidth = 0; // the area it shows in, pixels
    std::int32_t areaHeight = 0;
    std::int32_t x = 0;     // the shown picture's left column in the area
    std::int32_t y = 0;     // its top row in the area
    std::int32_t width = 0; // its size in the area; 0 when either size is empty
    std::int32_t height = 0;

    // The largest placement that keeps the picture's aspect, rounded to
    // whole pixels and centred (an odd pixel left over goes to the right or
    // bottom bar). A picture or an area without pixels shows nowhere.
    static Letterbox Fit(std::int32_t pictureWidth, std::int32_t pictureHeight,
                         std::int32_t areaWidth, std::int32_t areaHeight);
    // The picture at its own size in the area's bottom-left corner, as
    // OpenGL draws a picture into a window of another size that it cannot
    // scale: cut off at the top and the right where the area is smaller. A
    // picture or an area without pixels shows nowhere.
    static Letterbox AtOwnSize(std::int32_t pictureWidth, std::int32_t pictureHeight,
                               std::int32_t areaWidth, std::int32_t areaHeight);

    // The picture fills the area pixel for pixel.
    bool IsIdentity() const {
        return width == pictureWidth && height == pictureHeight && width == areaWidth &&
               height == areaHeight;
    }
    // The bottom edge counted up from the area's bottom row.
    std::int32_t Bottom() const { return areaHeight - y - height; }

    // The picture pixel under the centre of area pixel (areaX, areaY); a
    // pixel on a bar or beyond the area gives the picture pixel the line
    // through it would reach (columns and rows below 0 or past the last
    // one). True when the area pixel shows the picture. Without a shown
    // picture: (0, 0) and false.
    bool ToPicture(std::int32_t areaX, std::int32_t areaY, std::int32_t& pictureX,
                   std::int32_t& pictureY) const;
    // The area pixel under the centre of picture pixel (pictureX, pictureY):
    // ToPicture of it gives that picture pixel back whenever the picture is
    // shown at its size or larger. Without a shown picture: (x, y).
    void ToArea(std::int32_t pictureX, std::int32_t pictureY, std::int32_t& areaX,
                std::int32_t& areaY) const;
};

} // namespace Math
