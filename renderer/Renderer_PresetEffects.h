#pragma once

// The preset effects that the scene graph, the render queue, tile maps and
// the GUI draw with. Each factory builds a new effect (nothing is cached) of
// one technique with one pass, fills the pass with a fixed list of states,
// collects the restore copies and sets the blended flag:
//
//   CreateBlendedEffect               Depth, Blend, No culling                  blended
//   CreateAlphaTestedTextureEffect    Texture(modulate, linear, repeat), Depth,
//                                     Blend, Alpha test, Lighting off, No culling
//   CreateReplaceTextureEffect        Texture(replace, linear, repeat), Depth
//   CreateModulatedTextureEffect      White, Texture(modulate, linear, clamp to
//                                     edge), Depth, Blend, Alpha test, Lighting
//                                     off, No culling                           blended
//   CreateTileMapEffect               Texture(modulate, nearest, clamp to edge),
//                                     Depth, Blend, Alpha test, Lighting off,
//                                     No culling                                blended
//   CreateParticleEffect              White, Texture(modulate, linear, repeat),
//                                     Depth, Blend, Alpha test, Lighting off,
//                                     No culling                                blended
//   CreateUntexturedEffect(2)         White, Lighting off, Depth, Blend, Alpha test
//
// Depth: test on with "less", writes off. Blend: source alpha, one minus
// source alpha, on. Alpha test: "not equal" 0, on (only fragments with some
// alpha). Lighting off: as constructed. No culling: back faces, off. White:
// the current colour white. Texture: unit 0 on, two-dimensional, no
// coordinate generation.

#include "core/Core_Ref.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ParticleEffect.h"

namespace Renderer {

Core::Ref<Effect> CreateBlendedEffect();
Core::Ref<Effect> CreateAlphaTestedTextureEffect();
Core::Ref<Effect> CreateReplaceTextureEffect();
Core::Ref<Effect> CreateModulatedTextureEffect();
Core::Ref<Effect> CreateTileMapEffect();
// The Blend state of its pass is also the effect's blendingState.
Core::Ref<ParticleEffect> CreateParticleEffect();
Core::Ref<Effect> CreateUntexturedEffect();
// The same effect as CreateUntexturedEffect, for point items.
Core::Ref<Effect> CreateUntexturedEffect2();

} // namespace Renderer
