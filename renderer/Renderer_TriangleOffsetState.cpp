/*
 * Moves the polygon offset settings between this state object and the renderer, and resets, copies
 * and compares them.
 */
#include "renderer/Renderer_TriangleOffsetState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void TriangleOffsetState::Apply(IRenderer& renderer) {
    renderer.SetTriangleOffset(*this);
}

void TriangleOffsetState::Fetch(IRenderer& renderer) {
    renderer.GetTriangleOffset(*this);
}

void TriangleOffsetState::Reset() {
    *this = TriangleOffsetState();
}

TriangleOffsetState* TriangleOffsetState::Clone() {
    return new (__FILE__, __LINE__) TriangleOffsetState(*this);
}

// Floats compare exactly, without a tolerance, so a tiny difference in factor or units counts as
// another state.
bool TriangleOffsetState::operator==(const TriangleOffsetState& other) const {
    return offsetFactor == other.offsetFactor && offsetUnits == other.offsetUnits &&
           isEnabled == other.isEnabled;
}

} // namespace Renderer
