#pragma once

// The rows of a sprite's current frame that the player sees: its drawn quad
// less the transparent rows at the frame's bottom and top in the picture
// file, in world units. A picture with margins (a key cap in a frame wider
// than it, a flag whose pole ends above the frame's edge) is judged by what
// it shows, not by its frame.

#include "core/Core_Path.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "framework/Orvane_Sprite.h"
#include "pal/PAL_ImageDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace LevelTests {

struct VisibleRows {
    float bottom = std::numeric_limits<float>::quiet_NaN();
    float top = std::numeric_limits<float>::quiet_NaN();
};

// The visible rows of sprite now; NaN (with why) when the picture is
// missing.
inline VisibleRows VisibleRowsOf(Orvane::Sprite& sprite, std::string& why) {
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    if (drawable.Get() == nullptr || drawable->GetCurrentAnimation().Get() == nullptr)
        return why = "no drawable", VisibleRows{};
    const Core::Ref<Engine::SpriteAnimation> animation = drawable->GetCurrentAnimation();
    const std::string file(Core::ToNativePath(animation->GetTexture()->GetFileName()));
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (source == nullptr)
        return why = "cannot open " + file, VisibleRows{};
    SDL_Surface* picture = PAL::DecodeImage(source, 64u << 20);
    SDL_RWclose(source);
    if (picture == nullptr)
        return why = "cannot decode " + file, VisibleRows{};
    const int frameWidth = static_cast<int>(animation->GetFrameWidth());
    const int frameHeight = static_cast<int>(animation->GetFrameHeight());
    const Engine::SpriteAnimationFrame& frame = drawable->GetCurrentFrame();
    // Cells count their rows from the bottom of the sheet; the decoded
    // surface's rows run top down.
    const int cellX = static_cast<int>(frame.column) * frameWidth;
    const int cellY = picture->h - (static_cast<int>(frame.row) + 1) * frameHeight;
    const auto opaqueRow = [&](int y) {
        for (int x = 0; x < frameWidth; ++x) {
            const auto* pixel = static_cast<const std::uint8_t*>(picture->pixels) +
                                (cellY + y) * picture->pitch + (cellX + x) * 4;
            if (cellX + x < picture->w && cellY + y >= 0 && pixel[3] != 0)
                return true;
        }
        return false;
    };
    int clearBelow = 0;
    while (clearBelow < frameHeight && !opaqueRow(frameHeight - 1 - clearBelow))
        ++clearBelow;
    int clearAbove = 0;
    while (clearAbove < frameHeight - clearBelow && !opaqueRow(clearAbove))
        ++clearAbove;
    SDL_FreeSurface(picture);
    const Math::BoundingBox box = drawable->GetWorldBoundingBox();
    float low = box.corners[0].y, high = box.corners[0].y;
    for (const Math::Vector3D& corner : box.corners) {
        low = std::min(low, corner.y);
        high = std::max(high, corner.y);
    }
    const float unit = (high - low) / static_cast<float>(frameHeight);
    return {low + static_cast<float>(clearBelow) * unit,
            high - static_cast<float>(clearAbove) * unit};
}

} // namespace LevelTests
