/*
 * Passes the stencil settings to and from the renderer; Reset assigns a newly constructed object,
 * so the defaults live only in the member initialisers.
 */
#include "renderer/Renderer_StencilBufferState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void StencilBufferState::Apply(IRenderer& renderer) {
    renderer.SetStencilBuffer(*this);
}

void StencilBufferState::Fetch(IRenderer& renderer) {
    renderer.GetStencilBuffer(*this);
}

void StencilBufferState::Reset() {
    *this = StencilBufferState();
}

StencilBufferState* StencilBufferState::Clone() {
    return new (__FILE__, __LINE__) StencilBufferState(*this);
}

// The other fields count even while the test is off: two disabled states with references 0 and 1
// are unequal.
bool StencilBufferState::operator==(const StencilBufferState& other) const {
    return compareFunction == other.compareFunction && failOperation == other.failOperation &&
           depthFailOperation == other.depthFailOperation && passOperation == other.passOperation &&
           reference == other.reference && compareMask == other.compareMask &&
           writeMask == other.writeMask && isEnabled == other.isEnabled;
}

} // namespace Renderer
