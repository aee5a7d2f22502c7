#pragma once

// GUI::ImageEffect: the effect every GUI image and glyph is drawn with.
//
// One technique with one pass: texture unit 0 modulating the colour, clamped
// to the edge, filtered by `filter`; depth test "less" without depth writes
// (screen objects are ordered by their depth value, not by the depth
// buffer); source-alpha blending; alpha test "not equal 0", so fully clear
// texels leave nothing behind; lighting off.
//
// The filter reaches the texture state only when Update runs: the GUI's
// drawing context runs it once after choosing linear filtering, and the
// image render context runs it just before each quad it draws.

#include "core/Core_Ref.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_TexturingState.h"

#include <cstdint>

namespace GUI {

class ImageEffect : public Renderer::Effect {
public:
    // Nearest-texel filtering (filter 0).
    ImageEffect();
    ~ImageEffect() override;

    // Copies filter into the pass's texture state.
    void Update() override;
    // A new image effect with its own pass and the same filter, already
    // pushed into its texture state.
    ImageEffect* Clone() override;

    const Core::Ref<Renderer::TextureUnit0State>& GetTextureState() const { return textureState; }

    // Renderer::TextureFilter: 0 nearest texel, 1 linear (mipmapped
    // minification when the texture has mipmaps). Owners write it, then call
    // Update.
    std::int32_t filter = Renderer::FilterNearest;

private:
    Core::Ref<Renderer::TextureUnit0State> textureState;
};

} // namespace GUI
