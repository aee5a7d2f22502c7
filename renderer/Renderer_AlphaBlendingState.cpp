/*
 * Passes the blending values to and from a renderer as one object; Reset, Clone and comparison
 * work on the object alone.
 */
#include "renderer/Renderer_AlphaBlendingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void AlphaBlendingState::Apply(IRenderer& renderer) {
    renderer.SetAlphaBlending(*this);
}

void AlphaBlendingState::Fetch(IRenderer& renderer) {
    renderer.GetAlphaBlending(*this);
}

void AlphaBlendingState::Reset() {
    *this = AlphaBlendingState();
}

AlphaBlendingState* AlphaBlendingState::Clone() {
    return new (__FILE__, __LINE__) AlphaBlendingState(*this);
}

// The factors count even while blending is off, so two disabled states can differ.
bool AlphaBlendingState::operator==(const AlphaBlendingState& other) const {
    return sourceFactor == other.sourceFactor && destinationFactor == other.destinationFactor &&
           isEnabled == other.isEnabled;
}

} // namespace Renderer
