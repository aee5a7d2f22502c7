/*
 * Hands the alpha test's settings to a renderer whole, and resets, copies or compares them without
 * one.
 */
#include "renderer/Renderer_AlphaTestingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void AlphaTestingState::Apply(IRenderer& renderer) {
    renderer.SetAlphaTesting(*this);
}

void AlphaTestingState::Fetch(IRenderer& renderer) {
    renderer.GetAlphaTesting(*this);
}

void AlphaTestingState::Reset() {
    *this = AlphaTestingState();
}

AlphaTestingState* AlphaTestingState::Clone() {
    return new (__FILE__, __LINE__) AlphaTestingState(*this);
}

// References must match exactly, without tolerance; a NaN reference makes a state unequal even to
// itself.
bool AlphaTestingState::operator==(const AlphaTestingState& other) const {
    return compareFunction == other.compareFunction && reference == other.reference &&
           isEnabled == other.isEnabled;
}

} // namespace Renderer
