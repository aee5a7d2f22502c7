/*
 * Checks the render state classes: their constructed values, copying, resetting, and the round
 * trip through a renderer. Most tests loop over one object of each class, change its fields with
 * Scramble, run the operation and compare by value with SameValues. These three helpers each list
 * the classes by hand, so a new state class has to be added to all of them. Scramble reports a
 * class it does not know and SameValues calls it unequal, but a class left out of OneOfEach is
 * simply not tested by the loops.
 */
#include "RendererTestSupport.h"

#include "renderer/Renderer_States.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Renderer;

// The ambient colour of a constructed lighting state and also of a material after Reset.
const Math::Color Grey{0.2f, 0.2f, 0.2f, 1.0f};
// Black with full alpha. It is what Reset gives a material's other colours, and Scramble uses it
// as a value that differs from the white that fog and the current colour start with.
const Math::Color Opaque{0.0f, 0.0f, 0.0f, 1.0f};

TEST(RendererState, ConstructionValues) {
    EXPECT_FALSE(NormalizeNormalsState().isEnabled);

    const LightingState lighting;
    EXPECT_EQ(lighting.ambient, Grey);
    EXPECT_TRUE(lighting.isLocalViewer);
    EXPECT_FALSE(lighting.isEnabled);

    // One unit stands for all eight here; the loops further down go through each of them.
    const TextureUnit3State unit;
    EXPECT_EQ(unit.environment, EnvironmentDecal);
    EXPECT_EQ(unit.filter, FilterNearest);
    EXPECT_EQ(unit.wrapS, WrapRepeat);
    EXPECT_EQ(unit.wrapT, WrapRepeat);
    EXPECT_FALSE(unit.isEnabled);
    EXPECT_FALSE(unit.isTexGenEnabled);
    EXPECT_FALSE(unit.isOneDimensional);

    EXPECT_EQ(LineState().lineWidth, 1.0f);
    EXPECT_EQ(PointState().pointSize, 1.0f);
    EXPECT_TRUE(DitheringState().isEnabled);

    const TriangleOffsetState offset;
    EXPECT_EQ(offset.offsetFactor, 0.0f);
    EXPECT_EQ(offset.offsetUnits, 0.0f);
    EXPECT_FALSE(offset.isEnabled);

    const StencilBufferState stencil;
    EXPECT_EQ(stencil.compareFunction, CompareAlways);
    EXPECT_EQ(stencil.failOperation, StencilKeep);
    EXPECT_EQ(stencil.depthFailOperation, StencilKeep);
    EXPECT_EQ(stencil.passOperation, StencilKeep);
    EXPECT_EQ(stencil.reference, 0);
    // All 32 bits set, so neither mask holds back a stencil bit.
    EXPECT_EQ(stencil.compareMask, 0xFFFFFFFFu);
    EXPECT_EQ(stencil.writeMask, 0xFFFFFFFFu);
    EXPECT_FALSE(stencil.isEnabled);

    const DepthBufferState depth;
    EXPECT_EQ(depth.compareFunction, CompareLess);
    // Depth testing, like dithering and culling, starts switched on, while the other states with
    // an enable flag start off. Scramble therefore has to turn these three off to change them.
    EXPECT_TRUE(depth.isEnabled);
    EXPECT_TRUE(depth.isWriteEnabled);

    EXPECT_EQ(ShadingState().shadingMode, ShadeSmooth);
    EXPECT_EQ(FillingState().fillMode, FillSolid);

    const FogState fog;
    EXPECT_EQ(fog.fogMode, FogLinear);
    EXPECT_EQ(fog.fogColor, Math::Color::White);
    EXPECT_EQ(fog.fogStart, 0.0f);
    EXPECT_EQ(fog.fogEnd, 100.0f);
    EXPECT_EQ(fog.fogDensity, 0.0f);
    EXPECT_FALSE(fog.isEnabled);

    const CullingState culling;
    EXPECT_EQ(culling.cullMode, CullBack);
    EXPECT_TRUE(culling.isEnabled);

    const AlphaTestingState alphaTest;
    EXPECT_EQ(alphaTest.compareFunction, CompareAlways);
    EXPECT_EQ(alphaTest.reference, 0.0f);
    EXPECT_FALSE(alphaTest.isEnabled);

    const AlphaBlendingState blending;
    EXPECT_EQ(blending.sourceFactor, BlendSourceAlpha);
    EXPECT_EQ(blending.destinationFactor, BlendOneMinusSourceAlpha);
    EXPECT_FALSE(blending.isEnabled);

    const ScissorState scissor;
    EXPECT_EQ(scissor.x, 0);
    EXPECT_EQ(scissor.y, 0);
    EXPECT_EQ(scissor.width, 640);
    EXPECT_EQ(scissor.height, 480);
    EXPECT_FALSE(scissor.isEnabled);

    const ColorMaskState mask;
    EXPECT_TRUE(mask.writeRed && mask.writeGreen && mask.writeBlue && mask.writeAlpha);

    EXPECT_EQ(CurrentColorState().currentColor, Math::Color::White);

    // Seventeen different numbers, so two swapped arguments or colour channels would show up in
    // the comparisons.
    const Material material({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, 17);
    EXPECT_EQ(material.ambient, (Math::Color{1, 2, 3, 4}));
    EXPECT_EQ(material.diffuse, (Math::Color{5, 6, 7, 8}));
    EXPECT_EQ(material.specular, (Math::Color{9, 10, 11, 12}));
    EXPECT_EQ(material.emission, (Math::Color{13, 14, 15, 16}));
    EXPECT_EQ(material.shininess, 17.0f);
}

// Changes every field of a state away from its constructed value.
void Scramble(State& state) {
    // The casts are tried in turn and the first match wins. Every value chosen must differ from
    // both the constructed and the reset value, or the tests below could not tell that an
    // operation did anything.
    if (auto* s = dynamic_cast<Material*>(&state)) {
        s->ambient = s->diffuse = s->specular = s->emission = {0.5f, 0.5f, 0.5f, 0.5f};
        s->shininess = 9;
    } else if (auto* s = dynamic_cast<NormalizeNormalsState*>(&state)) {
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<LightingState*>(&state)) {
        s->ambient = Math::Color::White;
        s->isLocalViewer = false;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<TexturingState*>(&state)) {
        // One branch serves all eight texture units, since they share this base class.
        s->environment = EnvironmentModulate;
        s->filter = FilterLinear;
        s->wrapS = WrapClamp;
        // Unlike wrapS on purpose of the comparison: if the two were mixed up on the way through a
        // renderer, equal values would hide it.
        s->wrapT = WrapClampToEdge;
        s->isEnabled = s->isTexGenEnabled = s->isOneDimensional = true;
    } else if (auto* s = dynamic_cast<LineState*>(&state)) {
        s->lineWidth = 3;
    } else if (auto* s = dynamic_cast<PointState*>(&state)) {
        s->pointSize = 4;
    } else if (auto* s = dynamic_cast<DitheringState*>(&state)) {
        s->isEnabled = false;
    } else if (auto* s = dynamic_cast<TriangleOffsetState*>(&state)) {
        s->offsetFactor = s->offsetUnits = 2;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<StencilBufferState*>(&state)) {
        s->compareFunction = CompareEqual;
        s->failOperation = s->depthFailOperation = s->passOperation = StencilInvert;
        s->reference = 5;
        // Only the low four bits remain, against all 32 in a constructed state.
        s->compareMask = s->writeMask = 0x0F;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<DepthBufferState*>(&state)) {
        s->compareFunction = CompareAlways;
        s->isEnabled = s->isWriteEnabled = false;
    } else if (auto* s = dynamic_cast<ShadingState*>(&state)) {
        s->shadingMode = ShadeFlat;
    } else if (auto* s = dynamic_cast<FillingState*>(&state)) {
        s->fillMode = FillLines;
    } else if (auto* s = dynamic_cast<FogState*>(&state)) {
        s->fogMode = FogExponential;
        s->fogColor = Opaque;
        s->fogStart = 1;
        s->fogEnd = 2;
        s->fogDensity = 0.5f;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<CullingState*>(&state)) {
        s->cullMode = CullFront;
        s->isEnabled = false;
    } else if (auto* s = dynamic_cast<AlphaTestingState*>(&state)) {
        s->compareFunction = CompareGreater;
        s->reference = 0.5f;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<AlphaBlendingState*>(&state)) {
        // BlendOne is neither of the constructed factors, so a single value changes both fields.
        s->sourceFactor = s->destinationFactor = BlendOne;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<ScissorState*>(&state)) {
        s->x = s->y = 1;
        s->width = s->height = 2;
        s->isEnabled = true;
    } else if (auto* s = dynamic_cast<ColorMaskState*>(&state)) {
        s->writeRed = s->writeGreen = s->writeBlue = s->writeAlpha = false;
    } else if (auto* s = dynamic_cast<CurrentColorState*>(&state)) {
        s->currentColor = Opaque;
    } else {
        // FAIL returns from this function only, which is why it must return void. The test is
        // marked as failed, but the caller's loop goes on with the unchanged state.
        FAIL() << "no scrambler for " << typeid(state).name();
    }
}

// One of each state class, as constructed.
std::vector<Core::Ref<State>> OneOfEach() {
    // Each call builds new objects owned by the returned references, so a test may change them
    // freely. In a range-for over the call, the vector lives until the loop ends. The material is
    // the one built with arguments, and its colours differ from those that Scramble and Reset
    // give.
    return {new Material({0.3f, 0.3f, 0.3f, 1}, {0.8f, 0.8f, 0.8f, 1}, Opaque, Opaque, 5),
            new NormalizeNormalsState,
            new LightingState,
            new TextureUnit0State,
            new TextureUnit1State,
            new TextureUnit2State,
            new TextureUnit3State,
            new TextureUnit4State,
            new TextureUnit5State,
            new TextureUnit6State,
            new TextureUnit7State,
            new LineState,
            new PointState,
            new DitheringState,
            new TriangleOffsetState,
            new StencilBufferState,
            new DepthBufferState,
            new ShadingState,
            new FillingState,
            new FogState,
            new CullingState,
            new AlphaTestingState,
            new AlphaBlendingState,
            new ScissorState,
            new ColorMaskState,
            new CurrentColorState};
}

// Field-wise equality through the classes' own operators.
bool SameValues(const State& a, const State& b) {
    // On a reference to a polymorphic object typeid gives the class of the object itself. Once
    // both match, casting b to the class found for a is valid.
    if (typeid(a) != typeid(b))
        return false;
// The type must match exactly before the cast, and the class's own operator then compares the
// fields. The macro returns from the function on a match, so at most one comparison runs.
#define ORVANE_COMPARE(T)                                                                          \
    if (typeid(a) == typeid(T))                                                                    \
        return static_cast<const T&>(a) == static_cast<const T&>(b);
    // The texture units are missing from this list because they are compared together through
    // their base class after it.
    ORVANE_COMPARE(Material)
    ORVANE_COMPARE(NormalizeNormalsState)
    ORVANE_COMPARE(LightingState)
    ORVANE_COMPARE(LineState)
    ORVANE_COMPARE(PointState)
    ORVANE_COMPARE(DitheringState)
    ORVANE_COMPARE(TriangleOffsetState)
    ORVANE_COMPARE(StencilBufferState)
    ORVANE_COMPARE(DepthBufferState)
    ORVANE_COMPARE(ShadingState)
    ORVANE_COMPARE(FillingState)
    ORVANE_COMPARE(FogState)
    ORVANE_COMPARE(CullingState)
    ORVANE_COMPARE(AlphaTestingState)
    ORVANE_COMPARE(AlphaBlendingState)
    ORVANE_COMPARE(ScissorState)
    ORVANE_COMPARE(ColorMaskState)
    ORVANE_COMPARE(CurrentColorState)
#undef ORVANE_COMPARE
    if (auto* unit = dynamic_cast<const TexturingState*>(&a))
        return unit->HasSameValues(static_cast<const TexturingState&>(b));
    // A class that is not listed counts as different even from an equal copy, so the clone test
    // fails for it instead of passing unnoticed.
    return false;
}

TEST(RendererState, CloneKeepsClassAndValuesAndIsIndependent) {
    for (const Core::Ref<State>& original : OneOfEach()) {
        // Done before cloning, since a Clone that merely built a new object would otherwise look
        // right.
        Scramble(*original);
        Core::Ref<State> copy(original->Clone());
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_NE(copy.Get(), original.Get());
        // The reference just made is the only holder, so Clone left no count of its own behind and
        // the copy is freed with it.
        EXPECT_EQ(copy->GetReferenceCount(), 1);
        EXPECT_TRUE(SameValues(*copy, *original)) << typeid(*original).name();
        // Resetting the copy must leave the original scrambled. If the two shared their values
        // they would still be equal after this.
        copy->Reset();
        EXPECT_FALSE(SameValues(*copy, *original)) << typeid(*original).name();
    }
}

TEST(RendererState, ResetGivesTheResetValuesAndKeepsWhatItMustKeep) {
    for (const Core::Ref<State>& state : OneOfEach()) {
        Scramble(*state);
        state->Reset();
        const char* name = typeid(*state).name();
        // A material, a texture unit and a fog state each need a branch of their own, because
        // their reset values are not simply the constructed ones.
        if (auto* material = dynamic_cast<Material*>(state.Get())) {
            EXPECT_EQ(material->ambient, Grey);
            EXPECT_EQ(material->diffuse, Opaque);
            EXPECT_EQ(material->specular, Opaque);
            EXPECT_EQ(material->emission, Opaque);
            EXPECT_EQ(material->shininess, 0.0f);
        } else if (auto* unit = dynamic_cast<TexturingState*>(state.Get())) {
            EXPECT_EQ(unit->environment, EnvironmentDecal) << name;
            EXPECT_EQ(unit->filter, FilterNearest);
            EXPECT_EQ(unit->wrapS, WrapRepeat);
            EXPECT_EQ(unit->wrapT, WrapRepeat);
            EXPECT_FALSE(unit->isEnabled);
            // Coordinate generation and the target stay as they were.
            EXPECT_TRUE(unit->isTexGenEnabled);
            EXPECT_TRUE(unit->isOneDimensional);
        } else if (auto* fog = dynamic_cast<FogState*>(state.Get())) {
            FogState expected;
            // Scramble stored this colour in place of the constructed white, so finding it here
            // shows that Reset left it alone, while start, end and density went back to 0, 100 and
            // 0.
            expected.fogColor = Opaque; // the colour stays
            EXPECT_TRUE(*fog == expected);
        } else {
            // Every other class resets to its constructed values.
            Core::Ref<State> constructed;
            // Searches a second set for the object of the same class. The reference keeps that
            // object alive after the set is gone, and a match is certain because the state came
            // from the same function.
            for (const Core::Ref<State>& fresh : OneOfEach())
                if (typeid(*fresh) == typeid(*state))
                    constructed = fresh;
            EXPECT_TRUE(SameValues(*state, *constructed)) << name;
        }
    }
}

TEST(RendererState, MaterialResetDropsTheRenderersDiffuse) {
    Material material(Grey, {0.8f, 0.8f, 0.8f, 1.0f}, Opaque, Opaque, 0.0f);
    material.Reset();
    // The diffuse goes from 0.8 to black; it does not return to the value given to the
    // constructor.
    EXPECT_EQ(material.diffuse, Opaque);
    EXPECT_EQ(material.ambient, Grey);
}

TEST(RendererState, StatesAreUnregisteredObjects) {
    DepthBufferState depth;
    // The state class reports the name and size of its base, not its own, so neither can be used
    // to tell the states apart. The other tests use typeid for that.
    EXPECT_STREQ(depth.GetClassName(), "Object");
    EXPECT_EQ(depth.GetSize(), sizeof(Core::Object));
}

using RendererStateOnRenderer = RendererTest::WithRecordingRenderer;

TEST_F(RendererStateOnRenderer, ApplyAndFetchReachTheirOwnSetterAndGetter) {
    for (const Core::Ref<State>& state : OneOfEach()) {
        // One renderer serves the whole loop, so the calls of the previous state must go before
        // these are counted.
        renderer->ClearRecording();
        Scramble(*state);
        state->Apply(*renderer);
        Core::Ref<State> fetched(state->Clone());
        // Puts the clone back to other values, so that the equality below depends on Fetch having
        // read them from the renderer.
        fetched->Reset();
        fetched->Fetch(*renderer);
        EXPECT_TRUE(SameValues(*fetched, *state)) << typeid(*state).name();
        // One call from Apply and one from Fetch; Clone and Reset add none. The assertion also
        // guards the two indexed reads that follow.
        ASSERT_EQ(renderer->GetCalls().size(), 2u);
        const std::string set = renderer->GetCalls()[0].GetName();
        const std::string get = renderer->GetCalls()[1].GetName();
        EXPECT_EQ(set.substr(0, 3), "Set");
        // The rest of the name must agree: after SetX only GetX will do, so a state that reads
        // from a different slot than it writes is caught.
        EXPECT_EQ(get, "Get" + set.substr(3));
    }
    // Each unit's state reaches its own unit.
    TextureUnit5State unit5;
    unit5.environment = EnvironmentReplace;
    // Copied before Apply, because the loop above has left scrambled values in the renderer. The
    // neighbours are compared with these, not with constructed states.
    const TextureUnit4State unit4 = renderer->GetStates().textureUnit4;
    const TextureUnit6State unit6 = renderer->GetStates().textureUnit6;
    unit5.Apply(*renderer);
    EXPECT_EQ(renderer->GetStates().textureUnit5.environment, EnvironmentReplace);
    EXPECT_TRUE(renderer->GetStates().textureUnit4 == unit4);
    EXPECT_TRUE(renderer->GetStates().textureUnit6 == unit6);
}

TEST_F(RendererStateOnRenderer, FetchThenApplyLeavesTheRendererUnchanged) {
    // Gives the renderer something other than constructed values. If Fetch did nothing, the Apply
    // in the loop would put BlendSourceAlpha back in place of BlendOne and the first comparison
    // would fail.
    AlphaBlendingState blending;
    blending.isEnabled = true;
    blending.sourceFactor = BlendOne;
    renderer->SetAlphaBlending(blending);
    // Held by value, so what the loop applies cannot alter it.
    const Renderer::RenderStates before = renderer->GetStates();

    for (const Core::Ref<State>& state : OneOfEach()) {
        // Fetch has to come first: it replaces the constructed values with the renderer's, and
        // Apply then hands the same ones back.
        state->Fetch(*renderer);
        state->Apply(*renderer);
    }
    const Renderer::RenderStates& after = renderer->GetStates();
    EXPECT_TRUE(after.alphaBlending == before.alphaBlending);
    EXPECT_TRUE(after.material == before.material);
    EXPECT_TRUE(after.depthBuffer == before.depthBuffer);
    EXPECT_TRUE(after.textureUnit7 == before.textureUnit7);
    EXPECT_TRUE(after.scissor == before.scissor);
}

} // namespace
