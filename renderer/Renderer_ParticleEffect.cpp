#include "renderer/Renderer_ParticleEffect.h"

namespace Renderer {

void ParticleEffect::Update() {
    if (!blendingState)
        return;
    blendingState->sourceFactor = srcBlendFactor;
    blendingState->destinationFactor = dstBlendFactor;
}

ParticleEffect* ParticleEffect::Clone() {
    auto* copy = new (__FILE__, __LINE__) ParticleEffect();
    CopyInto(*copy);
    copy->srcBlendFactor = srcBlendFactor;
    copy->dstBlendFactor = dstBlendFactor;
    if (!blendingState)
        return copy;
    // Clones keep the order of techniques, passes and states, so the state
    // at the original's position is the clone of its blending state.
    for (std::int32_t t = 0; t < GetCount(); ++t) {
        const Core::Ref<Technique> technique = GetTechnique(t);
        for (std::int32_t p = 0; p < technique->GetCount(); ++p) {
            const Core::Ref<Pass> pass = technique->GetPass(p);
            for (std::int32_t s = 0; s < pass->GetCount(); ++s)
                if (pass->GetState(s) == blendingState) {
                    Core::Ref<State> linked = copy->GetTechnique(t)->GetPass(p)->GetState(s);
                    copy->blendingState = static_cast<AlphaBlendingState*>(linked.Get());
                    return copy;
                }
        }
    }
    return copy;
}

} // namespace Renderer
