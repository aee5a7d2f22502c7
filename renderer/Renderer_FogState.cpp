/*
 * Moves the fog settings to and from the renderer as one object.
 */
#include "renderer/Renderer_FogState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void FogState::Apply(IRenderer& renderer) {
    renderer.SetFog(*this);
}

void FogState::Fetch(IRenderer& renderer) {
    renderer.GetFog(*this);
}

// Copies field by field because assigning a whole fresh state would lose fogColor. Equality does
// compare the colour, so a reset red fog differs from a new state.
void FogState::Reset() {
    const FogState reset;
    fogMode = reset.fogMode;
    fogStart = reset.fogStart;
    fogEnd = reset.fogEnd;
    fogDensity = reset.fogDensity;
    isEnabled = reset.isEnabled;
}

FogState* FogState::Clone() {
    return new (__FILE__, __LINE__) FogState(*this);
}

bool FogState::operator==(const FogState& other) const {
    return fogMode == other.fogMode && fogColor == other.fogColor && fogStart == other.fogStart &&
           fogEnd == other.fogEnd && fogDensity == other.fogDensity && isEnabled == other.isEnabled;
}

} // namespace Renderer
