#pragma once

// Collision2D::Tile: an animated tile of a collision tile map. Each frame has
// the image it shows (a tile-bank slot), its duration in seconds and the
// 8-bit id the collision results report for cells showing it. Only activated
// tiles with more than one frame advance, at most one frame per update.
//
// A plain value with no base class; the map owns its tiles.

#include "core/Core_Allocator.h"

#include <cstdint>

struct lua_State;
struct BindingTable;
class LuaScript;

namespace Core {
class File;
}

namespace Collision2D {

class Tile {
public:
    // The id of a cell without a tile, and of a tile without frames.
    static constexpr std::uint8_t NoTileId = 255;

    // n frames; currentFrame 0, elapsedTime 0, activated.
    void SetFrames(std::int32_t n, const std::int32_t* images, const float* durations, const std::uint8_t* ids);

    // Adds dt; when the current frame's duration is reached, the next frame
    // (excess time dropped). Inactive tiles and tiles of fewer than two
    // frames stay.
    void Update(float dt) {
        if (isActivated == 0 || frameCount <= 1)
            return;
        elapsedTime += dt;
        if (frameDurations[currentFrame] <= elapsedTime) {
            elapsedTime = 0.0f;
            currentFrame = (currentFrame + 1) % frameCount;
        }
    }

    // The current frame's id (255 without frames) and image (0 without).
    std::uint8_t CurrentId() const { return frameCount > 0 ? frameIds[currentFrame] : NoTileId; }
    std::int32_t CurrentImage() const { return frameCount > 0 ? frameImages[currentFrame] : 0; }

    LuaScript* GetScript() const { return nullptr; }
    int PushToScript(lua_State* state); // metatable "Tile"
    // The script table "Tile" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // frameCount, per frame image, duration and id (1 byte), then
    // currentFrame, elapsedTime and isActivated (1 byte).
    void Save(Core::File& file) const;
    // Refuses (false, stream marked failed, tile unchanged) a negative frame
    // count, one the bytes left cannot hold, a current frame outside the
    // frames, and a short record.
    bool Load(Core::File& file);

    Core::Vector<std::int32_t> frameImages;
    Core::Vector<float> frameDurations;
    Core::Vector<std::uint8_t> frameIds;
    std::int32_t frameCount = 0;
    std::int32_t currentFrame = 0;
    float elapsedTime = 0.0f;
    std::uint8_t isActivated = 0;
};

} // namespace Collision2D
