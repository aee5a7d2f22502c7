/*
 * Passes the scissor rectangle to and from the renderer: each override hands over the object
 * itself, which the renderer reads or fills.
 */
#include "renderer/Renderer_ScissorState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void ScissorState::Apply(IRenderer& renderer) {
    renderer.SetScissor(*this);
}

void ScissorState::Fetch(IRenderer& renderer) {
    renderer.GetScissor(*this);
}

void ScissorState::Reset() {
    *this = ScissorState();
}

ScissorState* ScissorState::Clone() {
    return new (__FILE__, __LINE__) ScissorState(*this);
}

// A field added to the class must be added here too.
bool ScissorState::operator==(const ScissorState& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height &&
           isEnabled == other.isEnabled;
}

} // namespace Renderer
