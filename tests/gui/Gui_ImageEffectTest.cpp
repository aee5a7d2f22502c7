/*
 * Checks the render states that GUI images are drawn with and the path a texture filter takes to
 * reach them. An effect holds one technique with one pass, and the pass holds five states, one of
 * them the texture state the effect also hands out directly. A filter set on the effect waits
 * there until Update copies it into that state. A render context carries its own filter and passes
 * it on in Prepare, so Prepare has to come before the draw.
 */
#include "gui/Gui_ImageEffect.h"
#include "gui/Gui_ImageRenderContext.h"

#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_States.h"
#include "renderer/Renderer_Technique.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace GuiImageEffectTest {

using GUI::ImageEffect;

TEST(GuiImageEffect, OnePassTexturesBlendsAndAlphaTestsWithoutDepthWritesOrLighting) {
    const Core::Ref<ImageEffect> effect(new ImageEffect());
    ASSERT_EQ(effect->GetCount(), 1);
    const Core::Ref<Renderer::Technique> technique = effect->GetTechnique(0);
    ASSERT_EQ(technique->GetCount(), 1);
    const Core::Ref<Renderer::Pass> pass = technique->GetPass(0);
    ASSERT_EQ(pass->GetCount(), 5);
    // In this order: texture, depth, blending, alpha test, lighting.
    EXPECT_EQ(typeid(*pass->GetState(0)), typeid(Renderer::TextureUnit0State));
    EXPECT_EQ(typeid(*pass->GetState(1)), typeid(Renderer::DepthBufferState));
    EXPECT_EQ(typeid(*pass->GetState(2)), typeid(Renderer::AlphaBlendingState));
    EXPECT_EQ(typeid(*pass->GetState(3)), typeid(Renderer::AlphaTestingState));
    EXPECT_EQ(typeid(*pass->GetState(4)), typeid(Renderer::LightingState));

    const auto texture = pass->Find<Renderer::TextureUnit0State>();
    // Both must be the same object, or a filter set through the effect would never reach the pass
    // that draws.
    EXPECT_EQ(texture, effect->GetTextureState());
    EXPECT_TRUE(texture->isEnabled);
    EXPECT_EQ(texture->environment, Renderer::EnvironmentModulate);
    EXPECT_EQ(texture->filter, Renderer::FilterNearest);
    EXPECT_EQ(texture->wrapS, Renderer::WrapClampToEdge);
    EXPECT_EQ(texture->wrapT, Renderer::WrapClampToEdge);
    EXPECT_FALSE(texture->isTexGenEnabled);

    const auto depth = pass->Find<Renderer::DepthBufferState>();
    EXPECT_EQ(depth->compareFunction, Renderer::CompareLess);
    EXPECT_TRUE(depth->isEnabled);
    // Images are still tested against the depth already drawn, but leave no depth behind, so their
    // transparent parts cannot hide what is drawn later.
    EXPECT_FALSE(depth->isWriteEnabled);

    const auto blending = pass->Find<Renderer::AlphaBlendingState>();
    // With a source alpha of 0.25 the result is 0.25 of the image plus 0.75 of what lies behind
    // it.
    EXPECT_EQ(blending->sourceFactor, Renderer::BlendSourceAlpha);
    EXPECT_EQ(blending->destinationFactor, Renderer::BlendOneMinusSourceAlpha);
    EXPECT_TRUE(blending->isEnabled);

    const auto alphaTest = pass->Find<Renderer::AlphaTestingState>();
    // Drops the pixels whose alpha is exactly 0; faint ones still pass and are blended.
    EXPECT_EQ(alphaTest->compareFunction, Renderer::CompareNotEqual);
    EXPECT_EQ(alphaTest->reference, 0.0f);
    EXPECT_TRUE(alphaTest->isEnabled);

    const auto lighting = pass->Find<Renderer::LightingState>();
    EXPECT_FALSE(lighting->isEnabled);
    EXPECT_TRUE(lighting->isLocalViewer);
    EXPECT_EQ(lighting->ambient, (Math::Color{0.2f, 0.2f, 0.2f, 1.0f}));

    // The technique restores what the pass changes.
    EXPECT_EQ(technique->GetRestoreStates().size(), 5u);
}

TEST(GuiImageEffect, TheFilterReachesTheTextureStateOnlyThroughUpdate) {
    const Core::Ref<ImageEffect> effect(new ImageEffect());
    effect->filter = Renderer::FilterLinear;
    EXPECT_EQ(effect->GetTextureState()->filter, Renderer::FilterNearest);
    effect->Update();
    EXPECT_EQ(effect->GetTextureState()->filter, Renderer::FilterLinear);
}

TEST(GuiImageEffect, ACloneIsAnImageEffectWithItsOwnStateAndTheSameFilter) {
    const Core::Ref<ImageEffect> effect(new ImageEffect());
    effect->filter = Renderer::FilterLinear;
    const Core::Ref<ImageEffect> copy(effect->Clone());
    EXPECT_EQ(copy->filter, Renderer::FilterLinear);
    // Update was never called on the source, whose texture state still has the nearest filter, so
    // cloning has to apply the filter itself and not just copy the state.
    EXPECT_EQ(copy->GetTextureState()->filter, Renderer::FilterLinear);
    EXPECT_NE(copy->GetTextureState(), effect->GetTextureState());
}

TEST(GuiImageRenderContext, PreparingHandsItsFilterToTheEffectJustBeforeTheDraw) {
    const Core::Ref<ImageEffect> effect(new ImageEffect());
    const Core::Ref<GUI::ImageRenderContext> context(new GUI::ImageRenderContext());
    context->effect = effect;
    context->filter = Renderer::FilterLinear;
    // The test does not call Update, so Prepare alone must take the filter all the way to the
    // texture state.
    context->Prepare();
    EXPECT_EQ(effect->GetTextureState()->filter, Renderer::FilterLinear);

    // Reset lets go of the effect and returns the context to its starting values, so a reused
    // context does not keep the last image's filter or colour. The local reference keeps the
    // effect itself alive.
    context->Reset();
    EXPECT_EQ(context->filter, 0);
    EXPECT_FALSE(context->effect);
    EXPECT_EQ(context->GetStateFlag(), 1);
    EXPECT_EQ(context->color, Math::Color::Black);
}

} // namespace GuiImageEffectTest
