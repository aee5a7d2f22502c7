/*
 * Carries one texture unit's settings to and from the renderer: Apply and Fetch hand the whole
 * state object to the renderer call of their own unit, and the shared base supplies Reset and the
 * comparison.
 */
#include "renderer/Renderer_TexturingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void TexturingState::Reset() {
    environment = EnvironmentDecal;
    filter = FilterNearest;
    wrapS = WrapRepeat;
    wrapT = WrapRepeat;
    isEnabled = false;
}

// Takes in the two flags Reset leaves alone, so a state can still differ from a new one after
// Reset.
bool TexturingState::HasSameValues(const TexturingState& other) const {
    return environment == other.environment && filter == other.filter && wrapS == other.wrapS &&
           wrapT == other.wrapT && isEnabled == other.isEnabled &&
           isTexGenEnabled == other.isTexGenEnabled && isOneDimensional == other.isOneDimensional;
}

// Pastes N into the class and renderer call names, so one body serves eight types. __LINE__ takes
// the line of each expansion, which tells the units' Clone allocations apart.
#define ORVANE_TEXTURE_UNIT_STATE(N)                                                               \
    void TextureUnit##N##State::Apply(IRenderer& renderer) {                                       \
        renderer.SetTextureUnit##N(*this);                                                         \
    }                                                                                              \
    void TextureUnit##N##State::Fetch(IRenderer& renderer) {                                       \
        renderer.GetTextureUnit##N(*this);                                                         \
    }                                                                                              \
    TextureUnit##N##State* TextureUnit##N##State::Clone() {                                        \
        return new (__FILE__, __LINE__) TextureUnit##N##State(*this);                              \
    }

ORVANE_TEXTURE_UNIT_STATE(0)
ORVANE_TEXTURE_UNIT_STATE(1)
ORVANE_TEXTURE_UNIT_STATE(2)
ORVANE_TEXTURE_UNIT_STATE(3)
ORVANE_TEXTURE_UNIT_STATE(4)
ORVANE_TEXTURE_UNIT_STATE(5)
ORVANE_TEXTURE_UNIT_STATE(6)
ORVANE_TEXTURE_UNIT_STATE(7)

} // namespace Renderer
