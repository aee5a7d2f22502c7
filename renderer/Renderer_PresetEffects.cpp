/*
 * Assembles ready-made effects out of small helpers that each allocate one configured state. Build
 * puts a list of such states into a fresh pass, and Finish wraps the pass in a technique and the
 * technique in the effect. The particle effect fills its pass by hand, because it has to keep hold
 * of one of the states, and joins the others at Finish. States are new objects on each call, so
 * changing one effect's states leaves the other effects alone.
 */
#include "renderer/Renderer_PresetEffects.h"

#include "renderer/Renderer_States.h"

namespace Renderer {

namespace {

Core::Ref<State> Depth() {
    Core::Ref<DepthBufferState> state(new (__FILE__, __LINE__) DepthBufferState());
    state->compareFunction = CompareLess;
    state->isEnabled = true;
    // With writes off, what these effects draw is still hidden by nearer geometry but hides
    // nothing drawn after it, so overlapping items depend on their drawing order.
    state->isWriteEnabled = false;
    return state;
}

Core::Ref<AlphaBlendingState> Blend() {
    Core::Ref<AlphaBlendingState> state(new (__FILE__, __LINE__) AlphaBlendingState());
    state->sourceFactor = BlendSourceAlpha;
    state->destinationFactor = BlendOneMinusSourceAlpha;
    state->isEnabled = true;
    return state;
}

Core::Ref<State> AlphaTest() {
    Core::Ref<AlphaTestingState> state(new (__FILE__, __LINE__) AlphaTestingState());
    state->compareFunction = CompareNotEqual;
    state->reference = 0.0f;
    state->isEnabled = true;
    return state;
}

Core::Ref<State> LightingOff() {
    // Relies on the constructed values of LightingState, so changing those defaults changes the
    // presets that list this state.
    return Core::Ref<State>(new (__FILE__, __LINE__) LightingState());
}

Core::Ref<State> NoCulling() {
    Core::Ref<CullingState> state(new (__FILE__, __LINE__) CullingState());
    // The mode has no effect while culling is disabled; it only names the face to drop if someone
    // enables the state later.
    state->cullMode = CullBack;
    state->isEnabled = false;
    return state;
}

Core::Ref<State> White() {
    Core::Ref<CurrentColorState> state(new (__FILE__, __LINE__) CurrentColorState());
    state->currentColor = Math::Color::White;
    return state;
}

Core::Ref<State> Texture(std::int32_t environment, std::int32_t filter, std::int32_t wrap) {
    Core::Ref<TextureUnit0State> state(new (__FILE__, __LINE__) TextureUnit0State());
    state->environment = environment;
    state->filter = filter;
    state->wrapS = wrap;
    state->wrapT = wrap;
    state->isEnabled = true;
    state->isTexGenEnabled = false;
    state->isOneDimensional = false;
    return state;
}

// Puts the pass into one technique of effect, collects the restore copies
// and sets the flag.
template <typename E>
Core::Ref<E> Finish(Core::Ref<E> effect, const Core::Ref<Pass>& pass, bool isBlended) {
    Core::Ref<Technique> technique(new (__FILE__, __LINE__) Technique());
    technique->AddPass(pass);
    // AddPass has to come first: the technique can only collect restore copies for passes it
    // already holds.
    technique->CollectDefaultStates();
    effect->AddTechnique(technique);
    effect->isBlended = isBlended;
    return effect;
}

Core::Ref<Effect> Build(std::initializer_list<Core::Ref<State>> states, bool isBlended) {
    Core::Ref<Effect> effect(new (__FILE__, __LINE__) Effect());
    Core::Ref<Pass> pass(new (__FILE__, __LINE__) Pass());
    // AddState goes by exact class, so if a list named two states of one class, the later would
    // take the earlier one's place.
    for (const Core::Ref<State>& state : states)
        pass->AddState(state);
    return Finish(effect, pass, isBlended);
}

} // namespace

Core::Ref<Effect> CreateBlendedEffect() {
    // Lists no texture, lighting or alpha test state, so applying this pass leaves those as the
    // renderer last had them.
    return Build({Depth(), Blend(), NoCulling()}, true);
}

Core::Ref<Effect> CreateAlphaTestedTextureEffect() {
    return Build({Texture(EnvironmentModulate, FilterLinear, WrapRepeat), Depth(), Blend(),
                  AlphaTest(), LightingOff(), NoCulling()},
                 false);
}

Core::Ref<Effect> CreateReplaceTextureEffect() {
    return Build({Texture(EnvironmentReplace, FilterLinear, WrapRepeat), Depth()}, false);
}

Core::Ref<Effect> CreateModulatedTextureEffect() {
    return Build({White(), Texture(EnvironmentModulate, FilterLinear, WrapClampToEdge), Depth(),
                  Blend(), AlphaTest(), LightingOff(), NoCulling()},
                 true);
}

Core::Ref<Effect> CreateTileMapEffect() {
    return Build({Texture(EnvironmentModulate, FilterNearest, WrapClampToEdge), Depth(), Blend(),
                  AlphaTest(), LightingOff(), NoCulling()},
                 true);
}

Core::Ref<ParticleEffect> CreateParticleEffect() {
    Core::Ref<ParticleEffect> effect(new (__FILE__, __LINE__) ParticleEffect());
    Core::Ref<Pass> pass(new (__FILE__, __LINE__) Pass());
    // The effect and its pass share the Blend object: Update writes the
    // item's factors into the state the pass applies.
    effect->blendingState = Blend();
    // The elements of this braced list must share one type for the loop to deduce it, hence the
    // explicit conversion of the blending reference; the other helpers used here already return
    // Core::Ref<State>.
    for (const Core::Ref<State>& state :
         {White(), Texture(EnvironmentModulate, FilterLinear, WrapRepeat), Depth(),
          Core::Ref<State>(effect->blendingState), AlphaTest(), LightingOff(), NoCulling()})
        pass->AddState(state);
    return Finish(effect, pass, true);
}

Core::Ref<Effect> CreateUntexturedEffect() {
    return Build({White(), LightingOff(), Depth(), Blend(), AlphaTest()}, false);
}

Core::Ref<Effect> CreateUntexturedEffect2() {
    return Build({White(), LightingOff(), Depth(), Blend(), AlphaTest()}, false);
}

} // namespace Renderer
