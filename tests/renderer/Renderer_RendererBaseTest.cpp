/*
 * Checks that a renderer remembers the state it is given and hands on to its device only what
 * changed. A small backend overrides the send hooks and logs their calls, so each test sets values
 * through the public setters and then compares the log with what the device still needed. Because
 * the log grows through a whole test, the expected counts are running totals. A repeated value
 * should add nothing, unless something in between, such as a new texture or a draw with colours,
 * has made the device's copy stale.
 */
#include "renderer/Renderer_RendererBase.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_States.h"

#include <gtest/gtest.h>

#include <vector>

namespace rendererBaseTest {

using namespace Renderer;

// A backend that lists what the kept state hands on.
class SendLog : public RendererBase {
public:
    // Four units is a number the tests count on: unit 7 has to be one the device lacks, and a
    // resend has to bind four times.
    SendLog() : RendererBase(RendererSettings(640, 480)) { KeepTextureUnitCount(4); }
    // Called here because the overrides and the log still exist at this point; in the base
    // destructor virtual calls no longer reach this class.
    ~SendLog() override { StopBeingCurrent(); }

    // Kept in sending order with repeats, so a test can compare the whole sequence and not just a
    // count.
    std::vector<StateKind> states;
    std::vector<const ITexture*> binds;
    int colors = 0;
    int modelviews = 0;
    int viewports = 0;
    int arrays = 0;

    using RendererBase::ResendKeptState;

    // Empties the log only. What the base class keeps is untouched, so a resend afterwards is
    // counted from zero.
    void Forget() {
        states.clear();
        binds.clear();
        colors = modelviews = viewports = arrays = 0;
    }

protected:
    void SendState(StateKind kind) override { states.push_back(kind); }
    void SendTexture(const ITexture* texture) override { binds.push_back(texture); }
    void SendCurrentColor() override { ++colors; }
    void SendModelview() override { ++modelviews; }
    void SendViewport() override { ++viewports; }
    // Which array it was is dropped, so the count is a total over every kind of array.
    void SendClientArray(ClientArray, std::int32_t) override { ++arrays; }
};

class RendererKeptState : public ::testing::Test {
protected:
    Core::Ref<SendLog> renderer{new SendLog()};
};

TEST_F(RendererKeptState, AnEqualStateIsKeptButNotHandedOn) {
    DepthBufferState depth;
    renderer->GetDepthBuffer(depth); // the defaults
    renderer->SetDepthBuffer(depth);
    EXPECT_TRUE(renderer->states.empty());

    depth.isWriteEnabled = false;
    // One differing field is enough to send the state; the second call finds it equal to the kept
    // one, which leaves a single entry.
    renderer->SetDepthBuffer(depth);
    renderer->SetDepthBuffer(depth);
    EXPECT_EQ(renderer->states, std::vector<StateKind>{StateKind::DepthBuffer});
    DepthBufferState kept;
    renderer->GetDepthBuffer(kept);
    EXPECT_FALSE(kept.isWriteEnabled);
}

TEST_F(RendererKeptState, ATextureUnitStateIsAppliedAgainToEachNewTexture) {
    const Core::Ref<ITexture> first = FakeTexture::Create(16, 16);
    const Core::Ref<ITexture> second = FakeTexture::Create(16, 16);
    TextureUnit0State unit;
    unit.isEnabled = true;
    renderer->SetTexture(0, first);
    renderer->SetTextureUnit0(unit);
    renderer->SetTextureUnit0(unit); // the same state on the same texture
    renderer->SetTexture(0, first);  // bound already
    EXPECT_EQ(renderer->states.size(), 1u);
    EXPECT_EQ(renderer->binds.size(), 1u);

    // Filters and wraps belong to the texture: the next one needs them too.
    renderer->SetTexture(0, second);
    // The unit's values are unchanged since the last call, yet they go out because the texture
    // under them is new: one send for each texture makes two.
    renderer->SetTextureUnit0(unit);
    EXPECT_EQ(renderer->states.size(), 2u);
    EXPECT_EQ(renderer->binds.size(), 2u);
}

TEST_F(RendererKeptState, UnitsTheDeviceLacksShareUnitZerosMemory) {
    const Core::Ref<ITexture> texture = FakeTexture::Create(16, 16);
    renderer->SetTexture(0, texture);
    TextureUnit0State zero;
    zero.isEnabled = true;
    TextureUnit7State seven; // unit 7 lands on unit 0 of a four-unit device
    seven.isEnabled = true;
    seven.environment = EnvironmentReplace;
    renderer->SetTextureUnit0(zero);
    renderer->SetTextureUnit7(seven);
    // The missing unit falls back to unit 0; it does not wrap round, which would give 7 mod 4 = 3.
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 0);
    // Unit 0's state was overwritten on the device: it goes again.
    renderer->SetTextureUnit0(zero);
    EXPECT_EQ(renderer->states,
              (std::vector<StateKind>{StateKind::TextureUnit0, StateKind::TextureUnit7,
                                      StateKind::TextureUnit0}));
}

TEST_F(RendererKeptState, TheColourGoesAgainAfterADrawWithAColourArray) {
    renderer->SetCurrentColor(Math::Color::White);
    renderer->SetCurrentColor(Math::Color::White);
    EXPECT_EQ(renderer->colors, 1);

    // Sized for the draws below: three vertices of three floats, and three colours of four.
    const float positions[9] = {};
    const float colors[12] = {};
    renderer->SetVertexArray(positions);
    renderer->Draw(3);
    renderer->SetCurrentColor(Math::Color::White);
    EXPECT_EQ(renderer->colors, 1); // a draw without colours keeps it

    renderer->SetColorArray(colors);
    renderer->Draw(3);
    // Taking the array away does not bring the old colour back, so the same white must be sent a
    // second time.
    renderer->SetColorArray(nullptr);
    renderer->SetCurrentColor(Math::Color::White);
    EXPECT_EQ(renderer->colors, 2); // the device's colour was left undefined
}

TEST_F(RendererKeptState, MatricesViewportsAndArraysGoOnlyWhenTheyChange) {
    const Math::Matrix4 moved = Math::Matrix4::Translation(1.0f, 2.0f, 3.0f);
    renderer->SetWorldMatrix(Math::Matrix4()); // identity already
    renderer->SetWorldMatrix(moved);
    renderer->SetWorldMatrix(moved);
    EXPECT_EQ(renderer->modelviews, 1);
    EXPECT_EQ(renderer->GetModelviewMatrix(), moved);

    renderer->SetViewport({0, 0, 640, 480, 0.0f, 1.0f}); // the construction value
    renderer->SetViewport({0, 0, 320, 240, 0.0f, 1.0f});
    EXPECT_EQ(renderer->viewports, 1);

    const float positions[3] = {};
    renderer->SetVertexArray(positions);
    renderer->SetVertexArray(positions);
    renderer->SetVertexArray(nullptr);
    // Setting the pointer and clearing it count; the repeat between them does not.
    EXPECT_EQ(renderer->arrays, 2);
}

TEST_F(RendererKeptState, ResendingHandsOnEverythingAndKeepsTheSelectedUnit) {
    renderer->SetTextureMatrix(2, Math::Matrix4());
    // Setting a texture matrix also selects its unit. Without a selection other than 0, the last
    // check of this test would prove little.
    ASSERT_EQ(renderer->GetCurrentTextureUnit(), 2);
    renderer->Forget();
    renderer->ResendKeptState();
    EXPECT_EQ(renderer->states.size(), static_cast<std::size_t>(StateKindCount));
    EXPECT_EQ(renderer->binds.size(), 4u); // one a device unit
    EXPECT_EQ(renderer->colors, 1);
    EXPECT_EQ(renderer->modelviews, 1);
    EXPECT_EQ(renderer->viewports, 1);
    EXPECT_EQ(renderer->GetCurrentTextureUnit(), 2);
}

TEST_F(RendererKeptState, SlotsOutsideTheirRangesAreIgnored) {
    const Core::Ref<ITexture> texture = FakeTexture::Create(16, 16);
    // The limits are those of the kept slots, not of the four-unit device: 32 and -1 miss the
    // textures, 8 misses the matrices and the lights.
    renderer->SetTexture(32, texture);
    renderer->SetTexture(-1, texture);
    EXPECT_FALSE(renderer->GetTexture(32));
    EXPECT_TRUE(renderer->binds.empty());
    renderer->SetTextureMatrix(8, Math::Matrix4::Translation(1.0f, 0.0f, 0.0f));
    // Identity is the answer for a slot out of range, so the translation was not stored anywhere
    // this getter reads.
    EXPECT_EQ(renderer->GetTextureMatrix(8), Math::Matrix4());
    renderer->SetLight(8, Core::Ref<Light>());
    EXPECT_FALSE(renderer->GetLight(8));
    renderer->SetTexCoordArray(32, nullptr);
    EXPECT_EQ(renderer->GetTexCoordArray(32), nullptr);
}

} // namespace rendererBaseTest
