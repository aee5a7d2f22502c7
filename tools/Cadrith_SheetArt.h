#pragma once

// CadrithArt: what each stand-in sprite sheet shows, frame by frame. Every
// sheet the rows name is painted by its file name: buttons and pages with
// their words, the character as a small figure, the season objects and
// props with shapes a player knows, the splash with the game's and engine's
// names. A sheet without a picture of its own gets a framed patch in a
// colour of its name.

#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_Painter.h"

#include <string>
#include <string_view>

namespace CadrithArt {

// One frame of sheet, frameWidth x frameHeight; transparent outside the
// sheet's painted part (its shapes' bounds when it has any).
CadrithPaint::Canvas PaintFrame(const CadrithContent::SheetPlan& sheet, int frame);

// The words painted into a frame: the text (lines split at '\n') centred in
// the box at the largest scale up to maxScale that fits, in ink. Empty text
// for a frame without words.
struct Words {
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int maxScale = 1;
    CadrithPaint::Colour ink;
};
Words FrameWords(const CadrithContent::SheetPlan& sheet, int frame);

// The looks of a button's frames, in the order the game shows them.
enum class ButtonLook { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
// The colour a button of that look is filled with: blue, yellow under the
// pointer, dark blue pressed in.
CadrithPaint::Colour ButtonFill(ButtonLook look);

} // namespace CadrithArt

namespace CadrithArt {

// Bank tile (column, row) of the tile map named mapName ("ground", "tree",
// "vine", "cloud", "water", "mushroom", "spikes", or any other): rows 0 to
// 3 are the map's spring, summer, autumn and winter looks, rows 4 and below
// never change with a season. 32 x 32, top row first.
CadrithPaint::Canvas PaintBankTile(std::string_view mapName, int column, int row, int size);

} // namespace CadrithArt
