/*
 * Moves the dithering switch to and from the renderer, passing the whole object each way; Reset
 * assigns a fresh state, and equality looks at the one flag.
 */
#include "renderer/Renderer_DitheringState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void DitheringState::Apply(IRenderer& renderer) {
    renderer.SetDithering(*this);
}

void DitheringState::Fetch(IRenderer& renderer) {
    renderer.GetDithering(*this);
}

void DitheringState::Reset() {
    *this = DitheringState();
}

DitheringState* DitheringState::Clone() {
    return new (__FILE__, __LINE__) DitheringState(*this);
}

bool DitheringState::operator==(const DitheringState& other) const {
    return isEnabled == other.isEnabled;
}

} // namespace Renderer
