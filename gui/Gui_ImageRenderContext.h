#pragma once

// GUI::ImageRenderContext: the quad of one slice of a skin image.
//
// A text render context (four corners, triangles 0-1-2 and 0-2-3) that also
// carries the texture filter it wants: just before the render queue draws
// it, it writes the filter into its GUI::ImageEffect and lets the effect push
// it into its texture state, so images that share one effect can still be
// filtered differently. The GUI keeps filter 0 (nearest texel) on every
// context it makes.

#include "engine/Engine_TextRenderContext.h"

#include <cstdint>

namespace GUI {

class ImageRenderContext : public Engine::TextRenderContext {
public:
    ImageRenderContext() = default;
    ~ImageRenderContext() override;

    // filter 0, then the quad's own reset.
    void Reset() override;
    // Hands filter to the effect when it is a GUI::ImageEffect (any other
    // effect is left alone) and runs the effect's update.
    void Prepare() override;

    std::int32_t filter = 0; // Renderer::TextureFilter code
};

} // namespace GUI
