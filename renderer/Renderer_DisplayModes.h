#pragma once

// Renderer::DisplayModes: every mode the display offers, and the choice of
// the mode closest to a wanted one for full screen.
//
// The modes are kept twice: as a list in the order the display reports them,
// and as a map colour depth (ascending) -> resolution (by width, then height)
// -> frequencies (ascending), which the best-mode choice walks.

#include "core/Core_Allocator.h"
#include "renderer/Renderer_DisplayMode.h"

#include <compare>
#include <cstdint>
#include <cstdio>

namespace Renderer {

struct Resolution {
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0; // pixels

    constexpr auto operator<=>(const Resolution&) const = default;
};

class DisplayModes {
public:
    // No modes.
    DisplayModes() = default;

    // The modes SDL reports for the first display; none when SDL's video
    // subsystem is not running. Colour depth counts the bytes of a pixel
    // (a 24-bit format padded to 4 bytes is 32); a format SDL cannot name
    // gives 0. The frequency is 0 where the display does not tell it.
    static DisplayModes FromDisplay();

    // The desktop's mode now: SDL's desktop mode of the first display while
    // SDL's video subsystem runs (a failure there ends the process through
    // the error report), otherwise a 32-bit, 60 Hz mode of size 0 x 0. A
    // frequency the display does not tell is taken as 60 Hz.
    static DisplayMode GetCurrentDisplayMode();

    // Appends a mode to the list and enters it into the map.
    void Add(const DisplayMode& mode);

    const Core::Vector<DisplayMode>& GetModes() const { return modes; }
    bool IsEmpty() const { return modes.empty(); }

    // The map's keys in ascending order; empty for a depth or resolution
    // that is not there (asking adds nothing).
    Core::Vector<std::int32_t> GetColorDepths() const;
    Core::Vector<Resolution> GetResolutions(std::int32_t colorBits) const;
    Core::Vector<std::int32_t> GetRefreshRates(std::int32_t colorBits,
                                               const Resolution& resolution) const;

    // The mode closest to wanted:
    //   1. the smallest depth not below wanted.colorBits, else the largest;
    //   2. of that depth's resolutions in ascending (width, height) order,
    //      the first that is not below the wanted one (same width and height,
    //      a larger width, or the same width and a larger height), else the
    //      largest;
    //   3. of that resolution's frequencies, the smallest not below
    //      wanted.frequency, else the largest.
    // With no modes at all, the 0 x 0 mode of depth and frequency 0.
    DisplayMode FindBestMode(const DisplayMode& wanted) const;

    // The modes as the diagnostics file "DisplayModes.txt" shows them: a
    // header, then each depth and under it each resolution with its
    // frequencies.
    void Write(std::FILE* file) const;

private:
    using Frequencies = Core::Set<std::int32_t>;
    using Resolutions = Core::Map<Resolution, Frequencies>;

    Core::Vector<DisplayMode> modes;
    Core::Map<std::int32_t, Resolutions> depths;
};

} // namespace Renderer
