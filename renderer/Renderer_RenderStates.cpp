/*
 * Sets the starting material and turns a unit number into one of eight members that have different
 * types.
 */
#include "renderer/Renderer_RenderStates.h"

namespace Renderer {

RenderStates::RenderStates()
    : material({0.2f, 0.2f, 0.2f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
               {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f) {}

const TexturingState& RenderStates::TextureUnit(std::int32_t unit) const {
    switch (unit) {
    case 1:
        return textureUnit1;
    case 2:
        return textureUnit2;
    case 3:
        return textureUnit3;
    case 4:
        return textureUnit4;
    case 5:
        return textureUnit5;
    case 6:
        return textureUnit6;
    case 7:
        return textureUnit7;
    default:
        // Unit 0 and numbers outside 1 to 7 both end here, so nothing signals a wrong unit.
        return textureUnit0;
    }
}

} // namespace Renderer
