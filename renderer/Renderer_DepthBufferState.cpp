/*
 * Moves the depth test and depth write settings to and from the renderer as one object, with Reset
 * assigning a fresh one.
 */
#include "renderer/Renderer_DepthBufferState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void DepthBufferState::Apply(IRenderer& renderer) {
    renderer.SetDepthBuffer(*this);
}

void DepthBufferState::Fetch(IRenderer& renderer) {
    renderer.GetDepthBuffer(*this);
}

void DepthBufferState::Reset() {
    *this = DepthBufferState();
}

DepthBufferState* DepthBufferState::Clone() {
    return new (__FILE__, __LINE__) DepthBufferState(*this);
}

// Two states with the test off still differ when their compare functions do.
bool DepthBufferState::operator==(const DepthBufferState& other) const {
    return compareFunction == other.compareFunction && isEnabled == other.isEnabled &&
           isWriteEnabled == other.isWriteEnabled;
}

} // namespace Renderer
