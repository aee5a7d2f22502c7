/*
 * Builds the settings record from fixed defaults, then replaces the zeros in refreshRate and
 * colorBits with the desktop's values, so each construction by size queries the display.
 */
#include "renderer/Renderer_RendererSettings.h"

#include "renderer/Renderer_DisplayMode.h"

namespace Renderer {

RendererSettings::RendererSettings(std::int32_t width, std::int32_t height)
    : width(width), height(height), refreshRate(0), multisampleSamples(0), colorBits(0),
      depthBits(24), stencilBits(8), window(nullptr), fullScreen(false), vsync(false) {
    const DisplayMode current = QueryCurrentDisplayMode();
    refreshRate = current.frequency;
    colorBits = current.colorBits;
}

} // namespace Renderer
