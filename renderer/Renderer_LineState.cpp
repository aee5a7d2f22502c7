/*
 * Keeps a line width that reaches the renderer only through Apply and is read back from it by
 * Fetch.
 */
#include "renderer/Renderer_LineState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void LineState::Apply(IRenderer& renderer) {
    renderer.SetLine(*this);
}

void LineState::Fetch(IRenderer& renderer) {
    renderer.GetLine(*this);
}

void LineState::Reset() {
    *this = LineState();
}

LineState* LineState::Clone() {
    return new (__FILE__, __LINE__) LineState(*this);
}

// Exact float comparison: widths 1.0 and 1.001 count as different.
bool LineState::operator==(const LineState& other) const {
    return lineWidth == other.lineWidth;
}

} // namespace Renderer
