/*
 * Checks the ready-made effects against a table that gives, for each factory, the states its
 * single pass must hold. ShortName turns a state into a word and appends a question mark when the
 * values it tests are not the expected ones, so comparing two lists of names covers class, order
 * and those values at once. The same table drives a loop that runs each technique on a recording
 * renderer and compares the renderer's states before and after. Two further tests look at object
 * identity: separate calls must not share states, while the particle effect must share its
 * blending state with its pass.
 */
#include "RendererTestSupport.h"

#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_PresetEffects.h"
#include "renderer/Renderer_States.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeindex>
#include <typeinfo>

namespace {

using namespace Renderer;

// The states a preset's pass holds, by short name and in order, and its flag.
struct Preset {
    const char* name;
    std::function<Core::Ref<Effect>()> factory;
    std::vector<std::string> states;
    // Texture unit 0's environment, filter and wrap, when the pass has one.
    std::int32_t environment, filter, wrap;
    bool isBlended;
};

std::string ShortName(const State& state) {
    // Each branch tests the class first and the values second. A depth state that still writes
    // depth comes back as "Depth?", which matches no table entry, so the failure message names the
    // state that is off.
    if (auto* s = dynamic_cast<const DepthBufferState*>(&state))
        return s->compareFunction == CompareLess && s->isEnabled && !s->isWriteEnabled ? "Depth"
                                                                                       : "Depth?";
    if (auto* s = dynamic_cast<const AlphaBlendingState*>(&state))
        return s->sourceFactor == BlendSourceAlpha &&
                       s->destinationFactor == BlendOneMinusSourceAlpha && s->isEnabled
                   ? "Blend"
                   : "Blend?";
    if (auto* s = dynamic_cast<const AlphaTestingState*>(&state))
        return s->compareFunction == CompareNotEqual && s->reference == 0.0f && s->isEnabled
                   ? "AlphaTest"
                   : "AlphaTest?";
    if (auto* s = dynamic_cast<const LightingState*>(&state))
        return *s == LightingState() ? "LightingOff" : "LightingOff?";
    if (auto* s = dynamic_cast<const CullingState*>(&state))
        return s->cullMode == CullBack && !s->isEnabled ? "NoCulling" : "NoCulling?";
    if (auto* s = dynamic_cast<const CurrentColorState*>(&state))
        return s->currentColor == Math::Color::White ? "White" : "White?";
    // Environment, filter and wrap differ between presets, so they are left out of the name and
    // compared separately against the table row.
    if (auto* s = dynamic_cast<const TextureUnit0State*>(&state))
        return s->isEnabled && !s->isTexGenEnabled && !s->isOneDimensional ? "Texture" : "Texture?";
    // A class without a branch falls back to its implementation-defined type name, which makes the
    // list comparison fail until a branch is added above.
    return typeid(state).name();
}

// The isBlended column is independent of the "Blend" entry: AlphaTestedTexture and Untextured hold
// an enabled blending state yet expect false. Rows without "Texture" carry zeros for environment,
// filter and wrap, and these are not compared because their pass has no unit 0 state.
const Preset presets[] = {
    {"Blended", CreateBlendedEffect, {"Depth", "Blend", "NoCulling"}, 0, 0, 0, true},
    {"AlphaTestedTexture",
     CreateAlphaTestedTextureEffect,
     {"Texture", "Depth", "Blend", "AlphaTest", "LightingOff", "NoCulling"},
     EnvironmentModulate,
     FilterLinear,
     WrapRepeat,
     false},
    {"ReplaceTexture",
     CreateReplaceTextureEffect,
     {"Texture", "Depth"},
     EnvironmentReplace,
     FilterLinear,
     WrapRepeat,
     false},
    {"ModulatedTexture",
     CreateModulatedTextureEffect,
     {"White", "Texture", "Depth", "Blend", "AlphaTest", "LightingOff", "NoCulling"},
     EnvironmentModulate,
     FilterLinear,
     WrapClampToEdge,
     true},
    {"TileMap",
     CreateTileMapEffect,
     {"Texture", "Depth", "Blend", "AlphaTest", "LightingOff", "NoCulling"},
     EnvironmentModulate,
     FilterNearest,
     WrapClampToEdge,
     true},
    {"Particle",
     [] { return Core::Ref<Effect>(CreateParticleEffect()); },
     {"White", "Texture", "Depth", "Blend", "AlphaTest", "LightingOff", "NoCulling"},
     EnvironmentModulate,
     FilterLinear,
     WrapRepeat,
     true},
    {"Untextured",
     CreateUntexturedEffect,
     {"White", "LightingOff", "Depth", "Blend", "AlphaTest"},
     0,
     0,
     0,
     false},
    {"Untextured2",
     CreateUntexturedEffect2,
     {"White", "LightingOff", "Depth", "Blend", "AlphaTest"},
     0,
     0,
     0,
     false},
};

TEST(RendererPresetEffects, StatesInOrderAndFlags) {
    for (const Preset& preset : presets) {
        SCOPED_TRACE(preset.name);
        const Core::Ref<Effect> effect = preset.factory();
        // The factory must hand over the sole reference; a higher count would mean something else
        // still holds the effect.
        EXPECT_EQ(effect->GetReferenceCount(), 1);
        EXPECT_EQ(effect->isBlended, preset.isBlended);
        ASSERT_EQ(effect->GetCount(), 1);
        const Core::Ref<Technique> technique = effect->GetTechnique(0);
        ASSERT_EQ(technique->GetCount(), 1);
        const Core::Ref<Pass> pass = technique->GetPass(0);

        std::vector<std::string> names;
        std::set<std::type_index> classes;
        for (std::int32_t i = 0; i < pass->GetCount(); ++i) {
            names.push_back(ShortName(*pass->GetState(i)));
            // The set drops repeated classes, so equal sizes below prove that no class occurs
            // twice. Two depth states among six states would give six names but only five classes.
            classes.insert(typeid(*pass->GetState(i)));
        }
        EXPECT_EQ(names, preset.states);
        EXPECT_EQ(classes.size(), names.size());

        // For a pass without a unit 0 state Find yields an empty result and the block is skipped.
        // Both wrap directions are held to the one wrap value of the row.
        if (auto unit = pass->Find<TextureUnit0State>()) {
            EXPECT_EQ(unit->environment, preset.environment);
            EXPECT_EQ(unit->filter, preset.filter);
            EXPECT_EQ(unit->wrapS, preset.wrap);
            EXPECT_EQ(unit->wrapT, preset.wrap);
        }

        // One restore copy per class of the pass, at its reset values.
        const auto& copies = technique->GetRestoreStates();
        // Comparing with the number of names works because the names were just shown to be of
        // distinct classes.
        ASSERT_EQ(copies.size(), names.size());
        for (const Core::Ref<State>& copy : copies) {
            EXPECT_EQ(classes.count(typeid(*copy)), 1u);
            if (auto* depth = dynamic_cast<DepthBufferState*>(copy.Get())) {
                EXPECT_TRUE(*depth == DepthBufferState());
            }
            // Only the enable flag is checked for blending; the factors of the restore copy are
            // left open.
            if (auto* blend = dynamic_cast<AlphaBlendingState*>(copy.Get())) {
                EXPECT_FALSE(blend->isEnabled);
            }
            if (auto* unit = dynamic_cast<TextureUnit0State*>(copy.Get())) {
                EXPECT_TRUE(*unit == TextureUnit0State());
            }
        }
    }
}

TEST(RendererPresetEffects, EveryCallBuildsNewObjects) {
    const Core::Ref<Effect> a = CreateTileMapEffect();
    const Core::Ref<Effect> b = CreateTileMapEffect();
    EXPECT_NE(a, b);
    const Core::Ref<Pass> passA = a->GetTechnique(0)->GetPass(0);
    const Core::Ref<Pass> passB = b->GetTechnique(0)->GetPass(0);
    // Every state of one pass is compared with every state of the other, not just those at the
    // same index, so a shared state would be found even at a different position. With six states
    // each that is 36 comparisons.
    for (std::int32_t i = 0; i < passA->GetCount(); ++i)
        for (std::int32_t j = 0; j < passB->GetCount(); ++j)
            EXPECT_NE(passA->GetState(i), passB->GetState(j));
    EXPECT_NE(CreateUntexturedEffect(), CreateUntexturedEffect2());
}

TEST(RendererPresetEffects, ParticleEffectSharesItsBlendWithItsPass) {
    const Core::Ref<ParticleEffect> effect = CreateParticleEffect();
    EXPECT_EQ(effect->srcBlendFactor, BlendSourceAlpha);
    EXPECT_EQ(effect->dstBlendFactor, BlendOneMinusSourceAlpha);
    const Core::Ref<Pass> pass = effect->GetTechnique(0)->GetPass(0);
    // Both must be the same object, not equal copies: this is what lets Update reach the pass in
    // the next step.
    EXPECT_EQ(pass->Find<AlphaBlendingState>(), effect->blendingState);

    // The factors are plain fields of the effect. Update carries them into the shared blending
    // state, where the pass then shows them, and leaves blending enabled.
    effect->srcBlendFactor = BlendOne;
    effect->dstBlendFactor = BlendOne;
    effect->Update();
    const auto blend = pass->Find<AlphaBlendingState>();
    EXPECT_EQ(blend->sourceFactor, BlendOne);
    EXPECT_EQ(blend->destinationFactor, BlendOne);
    EXPECT_TRUE(blend->isEnabled);
}

using RendererPresetOnRenderer = RendererTest::WithRecordingRenderer;

TEST_F(RendererPresetOnRenderer, DrawingWithAPresetLeavesTheStatesAsTheyWere) {
    renderer->SetTexture(0, FakeTexture::Create(8, 8));
    // Taken by value and once, before the loop, so the snapshot stays fixed while presets run and
    // a state leaked by one preset cannot become the baseline for the next.
    const RenderStates before = renderer->GetStates();
    // Compared separately from the render states, since presets with a "White" entry also change
    // the current colour.
    const Math::Color colorBefore = renderer->GetCurrentColor();
    for (const Preset& preset : presets) {
        SCOPED_TRACE(preset.name);
        const Core::Ref<Effect> effect = preset.factory();
        const Core::Ref<Technique> technique = effect->GetTechnique(0);
        technique->Begin();
        technique->GetPass(0)->Apply();
        // Culling is tested only for presets that switch it off. Looking at the last name is
        // enough because "NoCulling" closes each list that contains it; a row that places it
        // elsewhere would skip this check.
        if (!preset.states.empty() && preset.states.back() == "NoCulling") {
            EXPECT_FALSE(renderer->GetStates().culling.isEnabled);
        }
        // Needs no condition, as every row has a "Depth" entry. Both checks must stand between
        // Apply and End, while the pass is in force.
        EXPECT_FALSE(renderer->GetStates().depthBuffer.isWriteEnabled);
        technique->End();

        const RenderStates& after = renderer->GetStates();
        EXPECT_TRUE(after.depthBuffer == before.depthBuffer);
        EXPECT_TRUE(after.alphaBlending == before.alphaBlending);
        EXPECT_TRUE(after.alphaTesting == before.alphaTesting);
        EXPECT_TRUE(after.lighting == before.lighting);
        EXPECT_TRUE(after.culling == before.culling);
        EXPECT_TRUE(after.textureUnit0 == before.textureUnit0);
        EXPECT_EQ(renderer->GetCurrentColor(), colorBefore);
    }
}

} // namespace
