/*
 * Exchanges the four channel write flags with a renderer as one object.
 */
#include "renderer/Renderer_ColorMaskState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void ColorMaskState::Apply(IRenderer& renderer) {
    renderer.SetColorMask(*this);
}

void ColorMaskState::Fetch(IRenderer& renderer) {
    renderer.GetColorMask(*this);
}

// Changes this object only; the renderer keeps its mask until Apply.
void ColorMaskState::Reset() {
    *this = ColorMaskState();
}

// The copy is a new heap object behind a raw pointer, which the caller must take charge of.
ColorMaskState* ColorMaskState::Clone() {
    return new (__FILE__, __LINE__) ColorMaskState(*this);
}

bool ColorMaskState::operator==(const ColorMaskState& other) const {
    return writeRed == other.writeRed && writeGreen == other.writeGreen &&
           writeBlue == other.writeBlue && writeAlpha == other.writeAlpha;
}

} // namespace Renderer
