/*
 * Holds one switch that Apply passes to the renderer and Fetch reads back; Reset alone leaves the
 * renderer as it was.
 */
#include "renderer/Renderer_NormalizeNormalsState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void NormalizeNormalsState::Apply(IRenderer& renderer) {
    renderer.SetNormalizeNormals(*this);
}

void NormalizeNormalsState::Fetch(IRenderer& renderer) {
    renderer.GetNormalizeNormals(*this);
}

void NormalizeNormalsState::Reset() {
    *this = NormalizeNormalsState();
}

// The copy starts with the same switch value and is independent afterwards, so changing one leaves
// the other alone.
NormalizeNormalsState* NormalizeNormalsState::Clone() {
    return new (__FILE__, __LINE__) NormalizeNormalsState(*this);
}

bool NormalizeNormalsState::operator==(const NormalizeNormalsState& other) const {
    return isEnabled == other.isEnabled;
}

} // namespace Renderer
