/*
 * Keeps lighting settings as plain values that change nothing in the renderer until Apply hands
 * them over; Fetch passes the same object for the renderer to fill.
 */
#include "renderer/Renderer_LightingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void LightingState::Apply(IRenderer& renderer) {
    renderer.SetLighting(*this);
}

void LightingState::Fetch(IRenderer& renderer) {
    renderer.GetLighting(*this);
}

// Assigning a fresh object takes the defaults from the header's initialisers, so they are written
// only once.
void LightingState::Reset() {
    *this = LightingState();
}

LightingState* LightingState::Clone() {
    return new (__FILE__, __LINE__) LightingState(*this);
}

bool LightingState::operator==(const LightingState& other) const {
    return ambient == other.ambient && isLocalViewer == other.isLocalViewer &&
           isEnabled == other.isEnabled;
}

} // namespace Renderer
