/*
 * Cuts a textured rectangle to a clip area and stores it as twelve floats. Clip finds the overlap,
 * turns each lost edge into a share of the size and shifts the texture coordinates by that share.
 */
#include "gui/Gui_TRectangle.h"

#include "core/Core_File.h"
#include "core/Core_FileFloats.h"

namespace GUI {

void TRectangle::SetTexCoord(int corner, const float (&pair)[2]) {
    SetTexCoord(corner, pair[0], pair[1]);
}

void TRectangle::SetTexCoord(int corner, float u, float v) {
    if (corner < 0 || corner >= CornerCount)
        return;
    texCoords[corner][0] = u;
    texCoords[corner][1] = v;
}

const float* TRectangle::GetTexCoord(int corner) const {
    // Falling back to corner 0 keeps the result a valid pointer; it points into this rectangle and
    // lasts no longer than it.
    return texCoords[corner >= 0 && corner < CornerCount ? corner : 0];
}

bool TRectangle::Clip(TRectangle& out, const TRectangle& in, const NRectangle& clip) {
    NRectangle r;
    // Returning here leaves out untouched. An overlap of at least one pixel each way also means
    // that the width and height divided by below are not zero.
    if (!Intersect(r, in, clip))
        return false;
    // The differences keep their sign: a mirrored picture with u from 1 to 0 has du = -1, and its
    // coordinates still move inwards.
    const float du = in.texCoords[1][0] - in.texCoords[0][0];
    const float dv = in.texCoords[3][1] - in.texCoords[0][1];
    // Shares of the width and height that each edge lost.
    const float cutLeft = (r.GetLeft() - in.GetLeft()) / in.width;
    // For example, a bottom edge raised by 25 on a height of 100 gives 0.25, so v from 0 to 1
    // becomes 0.25 to 1.
    const float cutBottom = (r.GetBottom() - in.GetBottom()) / in.height;
    const float cutRight = (in.GetRight() - r.GetRight()) / in.width;
    const float cutTop = (in.GetTop() - r.GetTop()) / in.height;
    const float(&t)[CornerCount][2] = in.texCoords;
    const float clipped[CornerCount][2] = {
        {t[0][0] + cutLeft * du, t[0][1] + cutBottom * dv},
        {t[1][0] - cutRight * du, t[1][1] + cutBottom * dv},
        {t[2][0] - cutRight * du, t[2][1] - cutTop * dv},
        {t[3][0] + cutLeft * du, t[3][1] - cutTop * dv},
    };
    // Written only after clipped is complete, because out may be the same object as in.
    static_cast<NRectangle&>(out) = r;
    for (int k = 0; k < CornerCount; ++k)
        out.SetTexCoord(k, clipped[k]);
    return true;
}

Core::File& operator<<(Core::File& file, const TRectangle& rectangle) {
    const float(&t)[TRectangle::CornerCount][2] = rectangle.texCoords;
    Core::WriteFloats(file, {rectangle.left, rectangle.bottom, rectangle.width,
                                     rectangle.height, t[0][0], t[0][1], t[1][0], t[1][1], t[2][0],
                                     t[2][1], t[3][0], t[3][1]});
    return file;
}

Core::File& operator>>(Core::File& file, TRectangle& rectangle) {
    const float(&t)[TRectangle::CornerCount][2] = rectangle.texCoords;
    float values[12] = {rectangle.left, rectangle.bottom, rectangle.width, rectangle.height,
                        t[0][0],        t[0][1],          t[1][0],         t[1][1],
                        t[2][0],        t[2][1],          t[3][0],         t[3][1]};
    if (!Core::ReadFloats(file, values))
        return file;
    static_cast<NRectangle&>(rectangle) = NRectangle(values[0], values[1], values[2], values[3]);
    // Corner k starts at value 4 + 2k, after the four rectangle values: corner 2 reads values 8
    // and 9.
    for (int k = 0; k < TRectangle::CornerCount; ++k)
        rectangle.SetTexCoord(k, values[4 + 2 * k], values[5 + 2 * k]);
    return file;
}

} // namespace GUI
