/*
 * Passes the shading mode to and from the renderer, and resets, copies and compares it.
 */
#include "renderer/Renderer_ShadingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void ShadingState::Apply(IRenderer& renderer) {
    renderer.SetShading(*this);
}

void ShadingState::Fetch(IRenderer& renderer) {
    renderer.GetShading(*this);
}

void ShadingState::Reset() {
    *this = ShadingState();
}

ShadingState* ShadingState::Clone() {
    return new (__FILE__, __LINE__) ShadingState(*this);
}

// Compares raw codes: two different codes that both mean flat are unequal.
bool ShadingState::operator==(const ShadingState& other) const {
    return shadingMode == other.shadingMode;
}

} // namespace Renderer
