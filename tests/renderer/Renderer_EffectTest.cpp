/*
 * Checks how render states travel from a pass to the renderer and back again. A pass holds one
 * state per class and sets them on Apply; a technique collects one copy per class from its passes,
 * fills the copies from the renderer in Begin and sets them again in End. The calls therefore go
 * CollectDefaultStates, Begin, Apply, End, with the passes filled beforehand. Tests on the
 * recording renderer compare its states and the order of its calls, the others work on the objects
 * alone. The last tests compare pointers to tell what an effect's clone copies from what it
 * shares.
 */
#include "RendererTestSupport.h"

#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_States.h"
#include "renderer/Renderer_Technique.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Renderer;

template <typename T>
Core::Ref<T> Make() {
    return Core::Ref<T>(new T());
}

// Sets all the fields the tests look at, so no expectation about an applied pass rests on the
// defaults of the state.
Core::Ref<AlphaBlendingState> BlendingOn(std::int32_t source, std::int32_t destination) {
    auto state = Make<AlphaBlendingState>();
    state->sourceFactor = source;
    state->destinationFactor = destination;
    state->isEnabled = true;
    return state;
}

// AddState returns the index at which the state ends up: the old one when it replaces a state of
// its class, otherwise the next free one.
TEST(RendererPass, ReplacesOnlyAStateOfTheExactSameClass) {
    Pass pass;
    EXPECT_EQ(pass.AddState(Make<DepthBufferState>()), 0);
    EXPECT_EQ(pass.AddState(Make<TextureUnit0State>()), 1);
    EXPECT_EQ(pass.AddState(Make<CullingState>()), 2);

    auto replacement = Make<DepthBufferState>();
    replacement->isWriteEnabled = false;
    // The replacement takes over index 0 and the count stays at 3, so the indices of the other
    // states remain valid. The pass keeps the very object it was given, not a copy.
    EXPECT_EQ(pass.AddState(replacement), 0);
    EXPECT_EQ(pass.GetCount(), 3);
    EXPECT_EQ(pass.GetState(0), replacement);

    // Another texture unit is another class: it is appended.
    EXPECT_EQ(pass.AddState(Make<TextureUnit1State>()), 3);
    EXPECT_EQ(pass.GetCount(), 4);
    EXPECT_EQ(typeid(*pass.GetState(1)), typeid(TextureUnit0State));
    EXPECT_EQ(pass.Find<DepthBufferState>(), replacement);
    EXPECT_FALSE(pass.Find<ScissorState>());
    // Indices run from 0 to 3 here; one past the end gives an empty reference, as Find does for a
    // class the pass lacks.
    EXPECT_FALSE(pass.GetState(4));
}

TEST(RendererTechnique, CollectsOneResetCopyPerClassFromTheEarliestPass) {
    auto first = Make<Pass>();
    first->AddState(BlendingOn(BlendOne, BlendOne));
    auto fog = Make<FogState>();
    fog->fogColor = {0.1f, 0.2f, 0.3f, 1.0f};
    fog->isEnabled = true;
    first->AddState(fog);
    auto second = Make<Pass>();
    // Blending is in both passes, so the four states give three copies, in the order in which
    // their classes first appear: blending, fog, culling.
    second->AddState(BlendingOn(BlendZero, BlendZero));
    second->AddState(Make<CullingState>());

    Technique technique;
    technique.AddPass(first);
    technique.AddPass(second);
    technique.CollectDefaultStates();
    technique.CollectDefaultStates(); // a second call adds nothing

    const auto& copies = technique.GetRestoreStates();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(typeid(*copies[0]), typeid(AlphaBlendingState));
    EXPECT_EQ(typeid(*copies[1]), typeid(FogState));
    EXPECT_EQ(typeid(*copies[2]), typeid(CullingState));
    // The copies hold reset values, not those of the pass: blending was added enabled and with
    // other factors. The casts rely on the classes checked just above.
    EXPECT_TRUE(static_cast<AlphaBlendingState&>(*copies[0]) == AlphaBlendingState());
    EXPECT_TRUE(static_cast<CullingState&>(*copies[2]) == CullingState());
    // Reset leaves the fog colour alone: it comes from the first pass's state.
    const auto& fogCopy = static_cast<FogState&>(*copies[1]);
    EXPECT_FALSE(fogCopy.isEnabled);
    EXPECT_EQ(fogCopy.fogColor, fog->fogColor);
    // Copies, not the passes' own objects.
    EXPECT_NE(copies[1].Get(), fog.Get());
}

using RendererTechniqueOnRenderer = RendererTest::WithRecordingRenderer;

TEST_F(RendererTechniqueOnRenderer, BeginApplyEndRestoresWhatThePassChanged) {
    auto pass = Make<Pass>();
    pass->AddState(BlendingOn(BlendOne, BlendOne));
    auto depth = Make<DepthBufferState>();
    depth->isWriteEnabled = false;
    pass->AddState(depth);
    auto technique = Make<Technique>();
    technique->AddPass(pass);
    // Has to come after the pass is filled, since the copies made here decide which states Begin
    // reads and End sets again.
    technique->CollectDefaultStates();

    // Given to the renderer before Begin, so that End has to bring back what was set there and not
    // merely the reset values of its copies.
    DepthBufferState before;
    before.compareFunction = CompareLessOrEqual;
    renderer->SetDepthBuffer(before);
    // A copy of the states, which later changes on the renderer do not touch.
    const RenderStates start = renderer->GetStates();
    // Drops the calls made while preparing, so the list compared at the end starts with Begin.
    renderer->ClearRecording();

    technique->Begin();
    pass->Apply();
    EXPECT_TRUE(renderer->GetStates().alphaBlending.isEnabled);
    EXPECT_EQ(renderer->GetStates().alphaBlending.sourceFactor, BlendOne);
    EXPECT_FALSE(renderer->GetStates().depthBuffer.isWriteEnabled);
    technique->End();

    EXPECT_TRUE(renderer->GetStates().alphaBlending == start.alphaBlending);
    EXPECT_TRUE(renderer->GetStates().depthBuffer == start.depthBuffer);
    // Two calls for each step: Begin reads both states, Apply sets those of the pass, End sets the
    // saved ones. A state class that is not in any pass is neither read nor set.
    EXPECT_EQ(renderer->GetCallNames(),
              (std::vector<std::string>{"GetAlphaBlending", "GetDepthBuffer", "SetAlphaBlending",
                                        "SetDepthBuffer", "SetAlphaBlending", "SetDepthBuffer"}));
}

TEST(RendererTechnique, DoesNothingWithoutARenderer) {
    // The test means something only while no renderer exists; one left over from another test
    // would receive the calls.
    ASSERT_FALSE(GetRenderer());
    auto pass = Make<Pass>();
    pass->AddState(BlendingOn(BlendOne, BlendOne));
    Technique technique;
    technique.AddPass(pass);
    technique.CollectDefaultStates();
    technique.Begin();
    pass->Apply();
    technique.End();
    // With no renderer to read from, Begin leaves the copy at its reset values.
    EXPECT_TRUE(static_cast<AlphaBlendingState&>(*technique.GetRestoreStates()[0]) ==
                AlphaBlendingState());
}

TEST_F(RendererTechniqueOnRenderer, ParticleEffectUpdateSetsItsPassOnlyWhenApplied) {
    auto effect = Make<ParticleEffect>();
    auto blending = BlendingOn(BlendSourceAlpha, BlendOneMinusSourceAlpha);
    // The effect and the pass share this one object. That is how Update reaches the pass: it
    // writes the factors into the state, and the next Apply takes them to the renderer.
    effect->blendingState = blending;
    auto pass = Make<Pass>();
    pass->AddState(blending);

    effect->srcBlendFactor = BlendOne;
    effect->dstBlendFactor = BlendOne;
    effect->Update();
    EXPECT_EQ(blending->sourceFactor, BlendOne);
    EXPECT_EQ(blending->destinationFactor, BlendOne);
    // Update changes the object alone, so new factors have no effect on drawing until the pass is
    // applied again.
    EXPECT_TRUE(renderer->GetCalls().empty());

    pass->Apply();
    EXPECT_EQ(renderer->GetStates().alphaBlending.sourceFactor, BlendOne);
    EXPECT_EQ(renderer->GetStates().alphaBlending.destinationFactor, BlendOne);
}

TEST(RendererEffect, CloneCopiesStructureButSharesObjects) {
    auto pass = Make<Pass>();
    pass->AddState(Make<DepthBufferState>());
    auto technique = Make<Technique>();
    technique->AddPass(pass);
    technique->CollectDefaultStates();
    Effect effect;
    effect.AddTechnique(technique);
    effect.isBlended = true;
    Core::Ref<ITexture> texture = FakeTexture::Create(4, 4);
    effect.SetObject(Effect::TextureObject, texture);
    effect.SetObject(32, texture); // outside the entries: ignored
    // Reading outside the entries gives an empty reference, so neither direction needs a range
    // check by the caller.
    EXPECT_FALSE(effect.GetObject(32));

    Core::Ref<Effect> copy(effect.Clone());
    EXPECT_TRUE(copy->isBlended);
    EXPECT_EQ(copy->GetObject(Effect::TextureObject), texture);
    ASSERT_EQ(copy->GetCount(), 1);
    const Core::Ref<Technique> copiedTechnique = copy->GetTechnique(0);
    // The technique, its pass, the state and the restore copy are all new objects, so changing the
    // clone's states leaves the original's alone. The texture above is the same object in both.
    EXPECT_NE(copiedTechnique, technique);
    EXPECT_NE(copiedTechnique->GetPass(0), pass);
    EXPECT_NE(copiedTechnique->GetPass(0)->GetState(0), pass->GetState(0));
    EXPECT_EQ(typeid(*copiedTechnique->GetPass(0)->GetState(0)), typeid(DepthBufferState));
    ASSERT_EQ(copiedTechnique->GetRestoreStates().size(), 1u);
    EXPECT_NE(copiedTechnique->GetRestoreStates()[0], technique->GetRestoreStates()[0]);
}

TEST(RendererEffect, ParticleCloneDrivesItsOwnPass) {
    auto effect = Make<ParticleEffect>();
    auto blending = BlendingOn(BlendSourceAlpha, BlendOneMinusSourceAlpha);
    effect->blendingState = blending;
    auto pass = Make<Pass>();
    pass->AddState(Make<DepthBufferState>());
    pass->AddState(blending);
    auto technique = Make<Technique>();
    technique->AddPass(pass);
    effect->AddTechnique(technique);
    // Set on the effect without calling Update, so the clone has to take the factor from the
    // effect itself; the blending state still holds the old one.
    effect->srcBlendFactor = BlendDestinationColor;

    Core::Ref<ParticleEffect> copy(effect->Clone());
    EXPECT_EQ(copy->srcBlendFactor, BlendDestinationColor);
    EXPECT_EQ(copy->dstBlendFactor, BlendOneMinusSourceAlpha);
    const Core::Ref<State> copiedBlend = copy->GetTechnique(0)->GetPass(0)->GetState(1);
    // The clone's blendingState must point at the state inside its own copied pass, found at index
    // 1 as in the original. If it still pointed at the original's state, Update on the clone would
    // change how the original draws, and the clone's own pass would keep its old factors.
    EXPECT_EQ(copy->blendingState, copiedBlend);
    EXPECT_NE(copy->blendingState, blending);

    copy->dstBlendFactor = BlendZero;
    copy->Update();
    EXPECT_EQ(copy->blendingState->destinationFactor, BlendZero);
    // The original's state keeps its factor although the clone's was changed, which shows that the
    // two no longer share it.
    EXPECT_EQ(blending->destinationFactor, BlendOneMinusSourceAlpha);
}

} // namespace
