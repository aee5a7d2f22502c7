#pragma once

// Renderer::ParticleEffect: an effect whose blend factors are set per item.
//
// The render queue writes an item's two blend factors into srcBlendFactor and
// dstBlendFactor and runs Update, which copies them into blendingState: the
// alpha-blending state that the effect's pass holds, so the pass applies them.

#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Renderer {

class ParticleEffect : public Effect {
public:
    // Copies the two factors into blendingState (when there is one); nothing
    // reaches the renderer until the pass is applied.
    void Update() override;

    // As Effect's clone, with the same factors; the copy's blendingState is
    // the alpha-blending state in the copy's own passes that stands where the
    // original's stands, so the copy's Update drives its own pass.
    ParticleEffect* Clone() override;

    Core::Ref<AlphaBlendingState> blendingState;
    std::int32_t srcBlendFactor = BlendSourceAlpha;         // BlendFactor code
    std::int32_t dstBlendFactor = BlendOneMinusSourceAlpha; // BlendFactor code
};

} // namespace Renderer
