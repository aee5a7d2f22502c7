/*
 * Moves the polygon fill mode to and from the renderer inside the whole state object; Reset
 * assigns a fresh state, and equality compares the mode alone.
 */
#include "renderer/Renderer_FillingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void FillingState::Apply(IRenderer& renderer) {
    renderer.SetFilling(*this);
}

void FillingState::Fetch(IRenderer& renderer) {
    renderer.GetFilling(*this);
}

void FillingState::Reset() {
    *this = FillingState();
}

FillingState* FillingState::Clone() {
    return new (__FILE__, __LINE__) FillingState(*this);
}

bool FillingState::operator==(const FillingState& other) const {
    return fillMode == other.fillMode;
}

} // namespace Renderer
