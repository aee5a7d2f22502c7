#pragma once

// CadrithShots screen checks: what a player must see in a captured frame of
// the running game, read off the frame's pixels against the objects the
// game holds at that moment. Each check answers the faults it found, one
// sentence each; none means the frame passed.
//
// Sprites are placed as the game places them: one world unit a pixel, a
// sprite's middle at its position, HUD sprites from the window's middle,
// world sprites from the first viewport's camera.

#include "tools/Cadrith_Picture.h"
#include "tools/Cadrith_SpriteCheck.h"

#include <string>
#include <vector>

namespace Orvane {
class Sprite;
}

namespace CadrithShots {

// A sprite of the running level as the window should show it.
struct SpriteView {
    std::string name;
    bool visible = false;
    bool plain = false; // one texel a pixel: scale 1, not flipped upside down
    int frame = 0;      // the current frame index of the current animation
    int left = 0;       // window pixels from the top-left corner
    int top = 0;
    bool flipHorizontal = false;
    // What the current frame should show: the generator's picture of it
    // for a sheet the generator paints, else the cell as the engine cuts it.
    SheetCell cell;
    // The generator's pictures of the sheet's other frames (none for a
    // sheet it does not paint): the frame shown must not be one of these.
    std::vector<SheetCell> otherFrames;
};

// The view of sprite; false when its sheet cannot be read.
bool ViewSprite(const Orvane::Sprite& sprite, int windowWidth, int windowHeight, SpriteView& view);

// Each named sprite of the running level is there, visible and shown whole
// in its current frame, told apart from its sheet's other frames where they
// differ; with frame >= 0 its current frame must be that one.
std::vector<std::string> CheckSpritesShown(const Picture& picture,
                                           const std::vector<std::string>& names, int frame);

// Every visible sprite of the running level lying wholly in the window and
// shown there (not covered) has more than two colours over its opaque
// pixels: a picture, not a flat patch. At least one sprite must be checked.
std::vector<std::string> CheckSpritesLegible(const Picture& picture);

// At least minChanged pixels of the square of side pixels around a window
// point (from the middle, y up) differ between two pictures.
std::vector<std::string> CheckAreaChanged(const Picture& before, const Picture& after, float x,
                                          float y, int side, int minChanged,
                                          const std::string& what);

// The character "character", standing on a static floor and shown (not
// under the fade or a menu), has its lowest row on the top edge of the
// nearest tile drawn under it (within 2 pixels; tiles up to 40 pixels away
// count).
std::vector<std::string> CheckCharacterOnFloor(const Picture& picture);

} // namespace CadrithShots
