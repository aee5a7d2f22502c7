#include "game/Cadrith_WaterState.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_MyGame.h"

namespace WaterStateDetail {
// Raining columns from which the interval stays at its shortest.
constexpr std::int8_t FastestRainClouds = 5;

// 6 - clouds seconds: 5 for one raining column down to 1 for five.
float IntervalFor(std::int8_t clouds) {
    return 6.0f - static_cast<float>(clouds);
}
} // namespace WaterStateDetail

void WaterState::Reset() {
    isRaining = 0;
    rainClouds = 0;
    waterLevel = 0;
    lastRiseTime = 0.0f;
    riseInterval = 0.0f;
}

WaterState& GetWaterState() {
    static WaterState state;
    return state;
}

void SaveWaterState(Core::File& file) {
    const WaterState& state = GetWaterState();
    file << state.isRaining << state.rainClouds << state.waterLevel << state.lastRiseTime
         << state.riseInterval;
}

void LoadWaterState(Core::File& file) {
    WaterState read = GetWaterState();
    file >> read.isRaining >> read.rainClouds >> read.waterLevel >> read.lastRiseTime >>
        read.riseInterval;
    // What the rain keeps: 0 to MaxRainClouds raining columns, a water level
    // of 0 to 127 rows (a rise stops at the byte's limit), the game time of
    // the last rise, and an interval of 0 (no rain yet) or 1 to 5 seconds.
    // A time that is not a number would never let the water rise again.
    if (file.Failed() ||
        !Core::RequireUsable(
            file, Core::IsWithin<std::int8_t>(read.rainClouds, 0, WaterState::MaxRainClouds) &&
                      read.waterLevel >= 0 && Core::IsFiniteNonNegative(read.lastRiseTime) &&
                      Core::IsWithin(read.riseInterval, 0.0f, WaterState::FirstRiseInterval)))
        return;
    WaterState& state = GetWaterState();
    state.isRaining = read.isRaining;
    state.rainClouds = read.rainClouds;
    state.waterLevel = read.waterLevel;
    state.lastRiseTime = read.lastRiseTime;
    state.riseInterval = read.riseInterval;
    state.pendingTileChanges.clear();
    state.floatBar = FindBasicSpriteByName("floatBar");
}

float GetRainClock() {
    const MyGame* game = MyGame::GetInstance();
    return game != nullptr ? game->gameTime : 0.0f;
}

void RainCloudAdded() {
    WaterState& state = GetWaterState();
    if (state.isRaining == 0) {
        state.isRaining = 1;
        state.lastRiseTime = GetRainClock();
        state.riseInterval = WaterState::FirstRiseInterval;
        state.rainClouds = 0;
    }
    if (state.rainClouds < WaterState::MaxRainClouds)
        ++state.rainClouds;
    if (state.rainClouds <= WaterStateDetail::FastestRainClouds)
        state.riseInterval = WaterStateDetail::IntervalFor(state.rainClouds);
}

void RainCloudRemoved() {
    WaterState& state = GetWaterState();
    --state.rainClouds;
    if (state.rainClouds <= 0) {
        state.isRaining = 0;
        state.rainClouds = 0;
    } else if (state.isRaining != 0 && state.rainClouds <= WaterStateDetail::FastestRainClouds) {
        state.riseInterval = WaterStateDetail::IntervalFor(state.rainClouds);
    }
}
