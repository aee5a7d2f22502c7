/*
 * Stores a tile's animation frames as three parallel arrays of one length, and writes and reads
 * them as one record. SetFrames replaces the frames and restarts the animation from the first.
 * Load fills a separate tile and moves it over this one once the checks have passed, so a refused
 * record leaves the tile as it was.
 */
#include "collision/Collision_Tile.h"

#include "collision/Collision_CollisionBase.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

#include <utility>

namespace Collision2D {

// The three arrays must each hold n values; with n at 0 or below the tile ends up without frames.
void Tile::SetFrames(std::int32_t n, const std::int32_t* images, const float* durations,
                     const std::uint8_t* ids) {
    if (n < 0)
        n = 0;
    frameImages.assign(images, images + n);
    frameDurations.assign(durations, durations + n);
    frameIds.assign(ids, ids + n);
    frameCount = n;
    currentFrame = 0;
    elapsedTime = 0.0f;
    isActivated = 1;
}

int Tile::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "Tile");
}

void Tile::Save(Core::File& file) const {
    file << frameCount;
    for (std::int32_t i = 0; i < frameCount; ++i)
        file << frameImages[i] << frameDurations[i] << frameIds[i];
    file << currentFrame << elapsedTime << isActivated;
}

bool Tile::Load(Core::File& file) {
    // A frame takes 4 bytes of image, 4 of duration and 1 of id, so a count of 3 needs 27 bytes
    // left. Testing this first keeps a damaged count from sizing the arrays.
    constexpr std::uint64_t frameBytes = 9;
    std::int32_t count = 0;
    file >> count;
    if (file.Failed() || count < 0 || static_cast<std::uint64_t>(count) * frameBytes > file.GetRemaining()) {
        file.MarkFailed();
        return false;
    }
    Tile loaded;
    loaded.frameImages.resize(static_cast<std::size_t>(count));
    loaded.frameDurations.resize(static_cast<std::size_t>(count));
    loaded.frameIds.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        file >> loaded.frameImages[i] >> loaded.frameDurations[i] >> loaded.frameIds[i];
    loaded.frameCount = count;
    file >> loaded.currentFrame >> loaded.elapsedTime >> loaded.isActivated;
    // The current frame indexes the frame arrays; a tile without frames
    // keeps 0. The clock and the frame lengths are times: finite, not below
    // 0 (a clock that is not a number never reaches its frame's end).
    bool frameValid = count == 0 ? loaded.currentFrame == 0
                                 : loaded.currentFrame >= 0 && loaded.currentFrame < count;
    frameValid = frameValid && Core::IsFiniteNonNegative(loaded.elapsedTime);
    for (const float duration : loaded.frameDurations)
        frameValid = frameValid && Core::IsFiniteNonNegative(duration);
    if (file.Failed() || !frameValid) {
        file.MarkFailed();
        return false;
    }
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
