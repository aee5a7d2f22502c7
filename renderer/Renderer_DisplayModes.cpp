/*
 * Collects the modes SDL reports for display 0 and picks the one nearest to a request. FromDisplay
 * feeds each mode through Add, which fills both the list and the nested map; the depth, resolution
 * and rate getters, FindBestMode and Write read the map alone. GetCurrentDisplayMode stands apart:
 * it asks SDL directly and uses neither.
 */
#include "renderer/Renderer_DisplayModes.h"

#include "pal/PAL_ErrorReport.h"

#include <SDL2/SDL.h>

namespace Renderer {

namespace {

// Bytes, not bits: a 24-bit colour format padded to 4 bytes is the 32-bit
// mode that full-screen requests ask for.
std::int32_t ColorBitsOf(Uint32 format) {
    return 8 * static_cast<std::int32_t>(SDL_BYTESPERPIXEL(format));
}

bool VideoRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

DisplayModes DisplayModes::FromDisplay() {
    DisplayModes result;
    if (!VideoRunning())
        return result;
    const int count = SDL_GetNumDisplayModes(0);
    // A negative count, SDL's answer on failure, skips the loop and leaves the result empty.
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        // One failed query ends the listing; the modes added so far are kept.
        if (SDL_GetDisplayMode(0, index, &mode) != 0)
            break;
        result.Add({mode.w, mode.h, ColorBitsOf(mode.format), mode.refresh_rate});
    }
    return result;
}

DisplayMode DisplayModes::GetCurrentDisplayMode() {
    // These values stay wherever SDL gives nothing better: a format of 0 bits keeps 32, a rate of
    // 0 keeps 60.
    DisplayMode mode{0, 0, 32, 60};
    if (!VideoRunning())
        return mode;
    SDL_DisplayMode desktop;
    PAL::SetErrorContext("SDL_GetDesktopDisplayMode",
                         "Renderer::DisplayModes::GetCurrentDisplayMode", __LINE__,
                         "Renderer_DisplayModes");
    PAL::CheckWin32Error(SDL_GetDesktopDisplayMode(0, &desktop) != 0);
    mode.width = desktop.w;
    mode.height = desktop.h;
    if (ColorBitsOf(desktop.format) != 0)
        mode.colorBits = ColorBitsOf(desktop.format);
    if (desktop.refresh_rate > 0)
        mode.frequency = desktop.refresh_rate;
    return mode;
}

void DisplayModes::Add(const DisplayMode& mode) {
    modes.push_back(mode);
    // operator[] creates the missing levels, so no depth or resolution is left empty. A mode added
    // twice appears twice in the list but once here.
    depths[mode.colorBits][Resolution{mode.width, mode.height}].insert(mode.frequency);
}

Core::Vector<std::int32_t> DisplayModes::GetColorDepths() const {
    Core::Vector<std::int32_t> result;
    for (const auto& [depth, resolutions] : depths)
        result.push_back(depth);
    return result;
}

Core::Vector<Resolution> DisplayModes::GetResolutions(std::int32_t colorBits) const {
    Core::Vector<Resolution> result;
    const auto depth = depths.find(colorBits);
    if (depth != depths.end())
        for (const auto& [resolution, frequencies] : depth->second)
            result.push_back(resolution);
    return result;
}

Core::Vector<std::int32_t> DisplayModes::GetRefreshRates(std::int32_t colorBits,
                                                         const Resolution& resolution) const {
    Core::Vector<std::int32_t> result;
    const auto depth = depths.find(colorBits);
    if (depth == depths.end())
        return result;
    const auto found = depth->second.find(resolution);
    if (found != depth->second.end())
        result.assign(found->second.begin(), found->second.end());
    return result;
}

DisplayMode DisplayModes::FindBestMode(const DisplayMode& wanted) const {
    // Every level of the map holds at least one entry: Add makes all three.
    if (depths.empty())
        return DisplayMode{};
    // With depths 16 and 32, a wanted 24 gives 32, and a wanted 64 falls back to 32.
    auto depth = depths.lower_bound(wanted.colorBits);
    if (depth == depths.end())
        depth = std::prev(depths.end());

    const Resolutions& resolutions = depth->second;
    // Width decides before height, so the result can be lower than wanted: with 1024 x 768 and
    // 1366 x 768 on offer, 1280 x 1024 gives 1366 x 768.
    auto resolution = resolutions.lower_bound(Resolution{wanted.width, wanted.height});
    if (resolution == resolutions.end())
        resolution = std::prev(resolutions.end());

    const Frequencies& frequencies = resolution->second;
    // With 60 and 75 Hz, a wanted 70 gives 75, and so does 144.
    auto frequency = frequencies.lower_bound(wanted.frequency);
    if (frequency == frequencies.end())
        frequency = std::prev(frequencies.end());

    return DisplayMode{resolution->first.width, resolution->first.height, depth->first, *frequency};
}

void DisplayModes::Write(std::FILE* file) const {
    std::fputs("Color Bits    Resolution    Refresh Rates\n", file);
    std::fputs("==========    ==========    =============\n", file);
    for (const auto& [depth, resolutions] : depths) {
        std::fprintf(file, "%d\n", depth);
        for (const auto& [resolution, frequencies] : resolutions) {
            // 17 + 3 + 4 characters end the height at column 24, where the heading Resolution
            // ends; four more spaces put the rates under theirs.
            std::fprintf(file, "%17d", resolution.width);
            std::fputs(" X ", file);
            std::fprintf(file, "%4d", resolution.height);
            std::fputs("    ", file);
            for (std::int32_t frequency : frequencies)
                std::fprintf(file, "%d ", frequency);
            std::fputs("\n", file);
        }
    }
}

} // namespace Renderer
