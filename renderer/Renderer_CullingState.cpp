/*
 * Moves the culling settings to and from the renderer, which receives this object itself; Reset
 * assigns a freshly constructed state over it.
 */
#include "renderer/Renderer_CullingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void CullingState::Apply(IRenderer& renderer) {
    renderer.SetCulling(*this);
}

void CullingState::Fetch(IRenderer& renderer) {
    renderer.GetCulling(*this);
}

void CullingState::Reset() {
    *this = CullingState();
}

CullingState* CullingState::Clone() {
    return new (__FILE__, __LINE__) CullingState(*this);
}

// The mode counts even when culling is off in both.
bool CullingState::operator==(const CullingState& other) const {
    return cullMode == other.cullMode && isEnabled == other.isEnabled;
}

} // namespace Renderer
