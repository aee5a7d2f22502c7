#include "math/Math_Letterbox.h"

#include <algorithm>
#include <climits>

namespace Math {

namespace LetterboxDetail {

// numerator / denominator rounded toward minus infinity; denominator > 0.
long long FloorDivide(long long numerator, long long denominator) {
    const long long quotient = numerator / denominator;
    return numerator % denominator < 0 ? quotient - 1 : quotient;
}

std::int32_t ToInt32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Sizes beyond any display (16M pixels) are taken as that, and pixel
// indices as at most four such sizes off: every product below stays far
// inside 64 bits.
constexpr long long MaxSize = 1 << 24;
constexpr long long MaxIndex = 4 * MaxSize;

long long LimitSize(std::int32_t size) {
    return std::min<long long>(size, MaxSize);
}

// The pixel of the other side's scale under the centre of pixel index:
// (index + 1/2) * to / from, rounded down.
std::int32_t MapCentre(long long index, long long from, long long to) {
    index = std::clamp(index, -MaxIndex, MaxIndex);
    return ToInt32(FloorDivide((2 * index + 1) * to, 2 * from));
}

// The box of a picture and an area with nothing placed yet; one of them
// without a size places nothing.
Letterbox Unplaced(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth,
                   std::int32_t areaHeight) {
    Letterbox box;
    box.pictureWidth = pictureWidth;
    box.pictureHeight = pictureHeight;
    box.areaWidth = areaWidth;
    box.areaHeight = areaHeight;
    return box;
}

bool HasSizes(const Letterbox& box) {
    return box.pictureWidth > 0 && box.pictureHeight > 0 && box.areaWidth > 0 && box.areaHeight > 0;
}

} // namespace LetterboxDetail

Letterbox Letterbox::Fit(std::int32_t pictureWidth, std::int32_t pictureHeight,
                         std::int32_t areaWidth, std::int32_t areaHeight) {
    using namespace LetterboxDetail;
    Letterbox box = Unplaced(pictureWidth, pictureHeight, areaWidth, areaHeight);
    if (!HasSizes(box))
        return box;
    const long long pw = LimitSize(pictureWidth);
    const long long ph = LimitSize(pictureHeight);
    const long long aw = LimitSize(areaWidth);
    const long long ah = LimitSize(areaHeight);
    // The area's width limits the scale when aw / pw <= ah / ph; the other
    // side is then rounded to the nearest pixel (and never exceeds the area).
    if (aw * ph <= ah * pw) {
        box.width = ToInt32(aw);
        box.height = ToInt32(std::min(ah, (2 * aw * ph + pw) / (2 * pw)));
    } else {
        box.height = ToInt32(ah);
        box.width = ToInt32(std::min(aw, (2 * ah * pw + ph) / (2 * ph)));
    }
    box.x = (areaWidth - box.width) / 2;
    box.y = (areaHeight - box.height) / 2;
    return box;
}

Letterbox Letterbox::AtOwnSize(std::int32_t pictureWidth, std::int32_t pictureHeight,
                               std::int32_t areaWidth, std::int32_t areaHeight) {
    using namespace LetterboxDetail;
    Letterbox box = Unplaced(pictureWidth, pictureHeight, areaWidth, areaHeight);
    if (!HasSizes(box))
        return box;
    box.width = ToInt32(LimitSize(pictureWidth));
    box.height = ToInt32(LimitSize(pictureHeight));
    box.y = ToInt32(static_cast<long long>(areaHeight) - box.height);
    return box;
}

bool Letterbox::ToPicture(std::int32_t areaX, std::int32_t areaY, std::int32_t& pictureX,
                          std::int32_t& pictureY) const {
    using namespace LetterboxDetail;
    if (width <= 0 || height <= 0) {
        pictureX = 0;
        pictureY = 0;
        return false;
    }
    const long long column = static_cast<long long>(areaX) - x;
    const long long row = static_cast<long long>(areaY) - y;
    pictureX = MapCentre(column, width, LimitSize(pictureWidth));
    pictureY = MapCentre(row, height, LimitSize(pictureHeight));
    return column >= 0 && row >= 0 && column < width && row < height;
}

void Letterbox::ToArea(std::int32_t pictureX, std::int32_t pictureY, std::int32_t& areaX,
                       std::int32_t& areaY) const {
    using namespace LetterboxDetail;
    if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        areaX = x;
        areaY = y;
        return;
    }
    areaX =
        ToInt32(x + static_cast<long long>(MapCentre(pictureX, LimitSize(pictureWidth), width)));
    areaY =
        ToInt32(y + static_cast<long long>(MapCentre(pictureY, LimitSize(pictureHeight), height)));
}

} // namespace Math
