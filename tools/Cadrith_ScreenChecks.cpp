/*
 * Compares live sprites and tiles with a picture of the window and returns the faults as
 * sentences, an empty list when there are none to report. ViewSprite is the common step: it gets
 * the pixels of a sprite's current frame from the generator's plan or the sheet file and works out
 * where they stand in the window. The sprite checks hand that view to CompareCell and judge the
 * share that matches. Positions, frames and the camera are read when a check runs, so the picture
 * must show the game's present state. CheckAreaChanged needs no sprites, just two pictures.
 */
#include "tools/Cadrith_ScreenChecks.h"

#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_LevelObjects.h"

#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_CollisionQuery.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_TileMap.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MyGame.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_set>

namespace CadrithShots {

namespace ScreenChecksDetail {

// The generator's plan of the sheets, made once.
const CadrithContent::ContentPlan& GeneratedPlan() {
    static const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    return plan;
}

// Falls back to the origin when the game, its level, viewport 0 or the camera is absent; world
// points are then placed like HUD points.
Math::Point2D CameraPosition() {
    Orvane::Game* game = GetGame();
    if (Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr)
        if (Orvane::Viewport* viewport = level->GetViewport(0))
            if (Orvane::Camera* eye = viewport->GetCamera())
                return eye->GetPosition();
    return {};
}

// Window pixels (from the top-left corner) of a world or HUD point.
void WindowPoint(Math::Point2D point, bool hud, int width, int height, int& x, int& y) {
    // World y grows upwards and window rows downwards, hence the subtraction. In an 800 by 600
    // window with the camera at (100, 50), the world point (130, 70) lands at x = 400 + 30 = 430,
    // y = 300 - 20 = 280; as a HUD point it would land at (530, 230).
    const Math::Point2D camera = hud ? Math::Point2D() : CameraPosition();
    x = width / 2 + static_cast<int>(std::lround(point.x - camera.x));
    y = height / 2 - static_cast<int>(std::lround(point.y - camera.y));
}

std::string Named(const SpriteView& view) {
    return "\"" + view.name + "\" (frame " + std::to_string(view.frame) + ")";
}

// The mostly opaque pixels of the view's cell inside the picture, as the
// picture shows them: a panel drawn slightly see-through (a sign's card)
// counts with its words, not its words alone.
std::unordered_set<std::uint32_t> ShownColours(const Picture& picture, const SpriteView& view) {
    std::unordered_set<std::uint32_t> colours;
    for (int row = 0; row < view.cell.height; ++row)
        for (int column = 0; column < view.cell.width; ++column) {
            // The fourth byte of a pixel is its alpha. Below 128 mostly the background shows, and
            // its colours would make a flat patch look varied.
            if (view.cell.rgba[(static_cast<std::size_t>(row) * view.cell.width + column) * 4 + 3] <
                128)
                continue;
            const int x = view.left + (view.flipHorizontal ? view.cell.width - 1 - column : column);
            const int y = view.top + row;
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
                continue;
            const std::uint8_t* q =
                &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            colours.insert(static_cast<std::uint32_t>(q[0]) << 16 |
                           static_cast<std::uint32_t>(q[1]) << 8 | q[2]);
        }
    return colours;
}

} // namespace ScreenChecksDetail

// Fills view from the sprite's live state. On false only part of it is set, such as the name and
// visibility, and the cell's place is not.
bool ViewSprite(const Orvane::Sprite& sprite, int windowWidth, int windowHeight, SpriteView& view) {
    using namespace ScreenChecksDetail;
    view = SpriteView{};
    view.name = sprite.GetName().c_str();
    view.visible = sprite.GetVisible();
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    if (!drawable)
        return false;
    const Core::Ref<Engine::SpriteAnimation> animation = drawable->GetCurrentAnimation();
    if (!animation || !animation->GetTexture())
        return false;
    view.frame = static_cast<int>(sprite.GetCurrentFrameIndex());
    const Engine::SpriteAnimationFrame& frame =
        animation->GetFrame(static_cast<std::uint32_t>(view.frame));
    const int width = static_cast<int>(animation->GetFrameWidth());
    const int height = static_cast<int>(animation->GetFrameHeight());
    const std::string path = animation->GetTexture()->GetFileName().c_str();
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken as the file name.
    const std::string file = path.substr(path.find_last_of("\\/") + 1);
    const CadrithContent::ContentPlan& plan = GeneratedPlan();
    const auto planned = plan.sheets.find(file);
    // The plan serves only when its frame size matches the animation's and it has this frame;
    // otherwise the cell is read from the sheet file. That second way leaves otherFrames empty, so
    // CheckSpritesShown then has no other frames to compare with.
    if (planned != plan.sheets.end() && planned->second.frameWidth == width &&
        planned->second.frameHeight == height && view.frame < planned->second.frames) {
        const CadrithContent::SheetPlan& sheet = planned->second;
        const auto painted = [&sheet](int index) {
            return SheetCell{sheet.frameWidth, sheet.frameHeight,
                             CadrithContent::PaintSheetFrame(sheet, index)};
        };
        view.cell = painted(view.frame);
        for (int other = 0; other < sheet.frames; ++other)
            if (other != view.frame)
                view.otherFrames.push_back(painted(other));
    } else if (!ReadSheetCell(path, width, height, static_cast<int>(frame.column),
                              static_cast<int>(frame.row), view.cell)) {
        return false;
    }
    view.flipHorizontal = sprite.GetFlipHorizontal();
    // Scaling and vertical flips are not carried into the cell, so such a sprite cannot be matched
    // pixel for pixel and CheckSpritesLegible passes over it.
    view.plain = sprite.GetScaleX() == 1.0f && sprite.GetScaleY() == 1.0f &&
                 !sprite.GetFlipVertical();
    int x = 0, y = 0;
    WindowPoint(sprite.GetPosition(), sprite.IsHUDObject(), windowWidth, windowHeight, x, y);
    // The sprite's position is its middle. A cell 33 wide at x = 400 starts at 400 - 16 = 384.
    view.left = x - width / 2;
    view.top = y - height / 2;
    return true;
}

std::vector<std::string> CheckSpritesShown(const Picture& picture,
                                           const std::vector<std::string>& names, int frame) {
    std::vector<std::string> faults;
    for (const std::string& name : names) {
        const Orvane::Sprite* sprite = FindSpriteByName(name.c_str());
        SpriteView view;
        if (sprite == nullptr || !ViewSprite(*sprite, picture.width, picture.height, view)) {
            faults.push_back("no sprite \"" + name + "\" with a readable sheet");
            continue;
        }
        if (!view.visible) {
            faults.push_back(ScreenChecksDetail::Named(view) + " is hidden");
            continue;
        }
        // A negative frame accepts any frame. A wrong frame does not end the judging, so one
        // sprite can yield two faults.
        if (frame >= 0 && view.frame != frame)
            faults.push_back(ScreenChecksDetail::Named(view) + " is not in frame " +
                             std::to_string(frame));
        const ShownCell shown =
            CompareCell(picture, view.cell, view.left, view.top, view.flipHorizontal,
                        ShownTolerance);
        if (shown.opaque == 0 || shown.Share() < MinShownShare) {
            char share[32];
            std::snprintf(share, sizeof share, "%.0f%%", shown.Share() * 100.0);
            faults.push_back(ScreenChecksDetail::Named(view) + " shows " + share + " of its " +
                             std::to_string(shown.opaque + shown.outside) +
                             " opaque pixels where it stands");
            continue;
        }
        // Frames of a sheet may differ in few pixels: if 10 of 1000 differ, the wrong frame still
        // matches 99% of the cell. Comparing just the pixels that tell two frames apart brings
        // that out. The first look-alike ends the loop.
        for (std::size_t other = 0; other < view.otherFrames.size(); ++other) {
            const ShownCell apart =
                CompareCellApart(picture, view.cell, view.otherFrames[other], view.left, view.top,
                                 view.flipHorizontal, ShownTolerance);
            if (apart.opaque > 0 && apart.Share() < MinShownShare) {
                faults.push_back(ScreenChecksDetail::Named(view) +
                                 " looks like another frame of its sheet: " +
                                 std::to_string(apart.matching) + " of the " +
                                 std::to_string(apart.opaque) + " pixels that tell them apart");
                break;
            }
        }
    }
    return faults;
}

std::vector<std::string> CheckSpritesLegible(const Picture& picture) {
    using namespace ScreenChecksDetail;
    std::vector<std::string> faults;
    // The skips below are silent, so without this count a picture in which no sprite can be
    // recognised would pass.
    int checked = 0;
    for (const Orvane::Sprite* sprite : CadrithLevel::ObjectsOf<Orvane::Sprite>()) {
        SpriteView view;
        if (!ViewSprite(*sprite, picture.width, picture.height, view) || !view.visible ||
            !view.plain)
            continue;
        const ShownCell shown = CompareCell(picture, view.cell, view.left, view.top,
                                            view.flipHorizontal, ShownTolerance);
        // Off the window in part, or covered: nothing to judge it by. A
        // cell of a few pixels (a tick, a dot) has no room for a picture.
        if (shown.outside > 0 || shown.opaque < 64 || shown.Share() < MinShownShare)
            continue;
        ++checked;
        // Colours are counted in the picture, not in the sheet. One fill and one lettering colour
        // make 2 and are a fault; a third colour passes.
        const std::size_t colours = ShownColours(picture, view).size();
        if (colours <= 2)
            faults.push_back(Named(view) + " shows " + std::to_string(colours) +
                             " colour(s) over its picture: a flat patch");
    }
    if (checked == 0)
        faults.push_back("no sprite is shown whole to judge");
    return faults;
}

std::vector<std::string> CheckAreaChanged(const Picture& before, const Picture& after, float x,
                                          float y, int side, int minChanged,
                                          const std::string& what) {
    if (before.width != after.width || before.height != after.height || before.IsEmpty())
        return {what + ": the two pictures are missing or of different sizes"};
    // The point is given from the picture's middle with y up. At 800 by 600 with x = 100, y = 50
    // and side = 32, the square starts at column 400 + 100 - 16 = 484 and row 300 - 50 - 16 = 234.
    const int left = before.width / 2 + static_cast<int>(std::lround(x)) - side / 2;
    const int top = before.height / 2 - static_cast<int>(std::lround(y)) - side / 2;
    int inside = 0;
    int changed = 0;
    for (int row = std::max(top, 0); row < std::min(top + side, before.height); ++row)
        for (int column = std::max(left, 0); column < std::min(left + side, before.width);
             ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * before.width + column) * 3;
            ++inside;
            // A difference of 1 in one channel is enough, so a camera that moved between the
            // pictures would count as change too.
            if (before.rgb[at] != after.rgb[at] || before.rgb[at + 1] != after.rgb[at + 1] ||
                before.rgb[at + 2] != after.rgb[at + 2])
                ++changed;
        }
    // minChanged is a number of pixels, not a share, so a square cut by the picture's edge must
    // still reach it in full. A square wholly outside is a fault even when minChanged is 0.
    if (inside == 0 || changed < minChanged)
        return {what + ": " + std::to_string(changed) + " of " + std::to_string(inside) +
                " pixels changed"};
    return {};
}

// Finds the feet from the lowest opaque row of the character's frame and the floor from the tile
// maps, then compares the two in window rows. An empty list can also mean that the character could
// not be judged.
std::vector<std::string> CheckCharacterOnFloor(const Picture& picture) {
    using namespace ScreenChecksDetail;
    CharacterClass* character = FindCharacterByName("character");
    SpriteView view;
    // Standing on a static floor only: a box or an ice block is a sprite of
    // its own, with no tile under its top.
    if (character == nullptr || !character->GetVisible() || !character->IsOnGround(0.0f) ||
        character->GetCollisionQuery().IsCollidedWithSpriteLineSegment(0) ||
        !ViewSprite(*character, picture.width, picture.height, view))
        return {};
    // The character's lowest opaque row and its middle column, in window
    // pixels.
    int lowest = -1;
    // Rows run downwards, so the last one stored is the lowest. Only alpha 255 counts, which keeps
    // soft edges out of the feet.
    for (int row = 0; row < view.cell.height; ++row)
        for (int column = 0; column < view.cell.width; ++column)
            if (view.cell.rgba[(static_cast<std::size_t>(row) * view.cell.width + column) * 4 + 3] ==
                255)
                lowest = row;
    if (lowest < 0)
        return {"the standing character's frame " + std::to_string(view.frame) +
                " has no opaque pixel"};
    const ShownCell shown = CompareCell(picture, view.cell, view.left, view.top,
                                        view.flipHorizontal, ShownTolerance);
    // Under the fade or the pause menu: nothing to judge it by.
    if (shown.Share() < MinShownShare)
        return {};
    const int feet = view.top + lowest; // the window row of its lowest pixel
    // Only x is used, to pick the tile column; the height of the feet comes from the frame's
    // pixels.
    const Math::Point2D feetWorld = character->GetPosition();
    // The top edges of drawn cells under the character's middle, within 40
    // pixels of its feet; the nearest is the floor it stands on.
    std::optional<int> nearest;
    const int tile = BaseObject::TileSize;
    for (Orvane::TileMap* map : CadrithLevel::ObjectsOf<Orvane::TileMap>()) {
        if (!map->GetVisible())
            continue;
        const Math::Point2D origin = map->GetPosition();
        // A point just left of the map gives a quotient such as -0.01, which a bare cast would
        // turn into column 0; floor makes it -1, which is rejected next.
        const int column = static_cast<int>(std::floor((feetWorld.x - origin.x) / tile));
        if (column < 0 || column >= static_cast<int>(map->GetColumnsCount()))
            continue;
        // Row 0 is the bottom row: the top edge of a row lies (row + 1) * tile above the map's
        // position.
        for (std::uint32_t row = 0; row < map->GetRowsCount(); ++row) {
            if (!map->GetVisibleTile(static_cast<std::uint32_t>(column), row))
                continue;
            int x = 0, y = 0;
            WindowPoint(Math::Point2D(origin.x, origin.y + static_cast<float>((row + 1) * tile)),
                        false, picture.width, picture.height, x, y);
            // The cell's top pixel row is y; the character's feet rest on it
            // when its lowest row is the one above.
            const int gap = y - 1 - feet;
            // A positive gap means the feet are above the tile's top. With y = 300, feet at row
            // 295 give 300 - 1 - 295 = 4, and feet at 301 give -2, sunk in by two rows.
            if (std::abs(gap) <= 40 && (!nearest || std::abs(gap) < std::abs(*nearest)))
                nearest = gap;
        }
    }
    // Up to 2 pixels either way pass, so a gap of 4 is reported and one of -2 is not. With no tile
    // top within 40 pixels nearest stays empty and nothing is reported.
    if (nearest && std::abs(*nearest) > 2)
        return {"the standing character's lowest row is " + std::to_string(*nearest) +
                " pixels " + (*nearest > 0 ? "above" : "below") +
                " the top of the tiles drawn under it"};
    return {};
}

} // namespace CadrithShots
