/*
 * Carries one colour to and from the renderer. Unlike states that hand over the whole object,
 * Apply passes the bare colour and Fetch stores the returned one, so equality rests on that value
 * alone.
 */
#include "renderer/Renderer_CurrentColorState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void CurrentColorState::Apply(IRenderer& renderer) {
    renderer.SetCurrentColor(currentColor);
}

void CurrentColorState::Fetch(IRenderer& renderer) {
    currentColor = renderer.GetCurrentColor();
}

void CurrentColorState::Reset() {
    currentColor = Math::Color::White;
}

CurrentColorState* CurrentColorState::Clone() {
    return new (__FILE__, __LINE__) CurrentColorState(*this);
}

bool CurrentColorState::operator==(const CurrentColorState& other) const {
    return currentColor == other.currentColor;
}

} // namespace Renderer
