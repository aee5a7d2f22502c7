// FadeClass: the overlay that fades a level in, the pop-ups that stay put
// until asked, restarts, the last value kept, the animation played at full
// opacity, copies and records.

#include "CadrithTestSupport.h"
#include "support/Records.h"

#include "game/Cadrith_FadeClass.h"

#include <gtest/gtest.h>

namespace FadeClassTests {

using CadrithTest::FrameSeconds;
using CadrithTest::LevelBuilder;

// Runs FadeClass objects inside a running level and compares their opacity, flags and curve times
// with values worked out from the number of updates. Most tests call StartFadeLevel first, which
// fills the two pointers and already spends one update, so later frame counts on the overlay start
// from one. The fade-in curve goes from 1 to 0 and the fade-out curve from 0 to 1, each over one
// second of 60 updates.
class FadeClassTest : public CadrithTest::GameFixture {
protected:
    // A level with the overlay "fade" in the HUD and a pop-up "sign1" of a
    // four-frame animation, shown at popUpOpacity, in layer1; run up to the
    // end of the first update, in which the layers start their objects.
    void StartFadeLevel(float popUpOpacity = 0.25f) {
        // The opacity is captured by value, so the builder has its own copy whenever it runs.
        AddLevel("fades", [popUpOpacity](LevelBuilder& level) {
            level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
            FadeClass* popUp = level.Add(new FadeClass(LevelBuilder::Animations({4})), "sign1");
            popUp->SetOpacity(popUpOpacity);
            popUp->Play(false);
        });
        Start();
        Frame();
        overlay = FindFadeByName("fade");
        popUp = FindFadeByName("sign1");
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(popUp, nullptr);
    }

    // Both stay null until StartFadeLevel looks the objects up by name; GoogleTest builds a fresh
    // fixture for each test.
    FadeClass* overlay = nullptr;
    FadeClass* popUp = nullptr;
};

TEST_F(FadeClassTest, TheOverlayFadesInFromTheStartAndAPopUpKeepsItsOpacity) {
    StartFadeLevel();
    EXPECT_TRUE(overlay->isFadingIn);
    EXPECT_FALSE(overlay->isFadingOut);
    EXPECT_FALSE(popUp->isFadingIn);
    EXPECT_FALSE(overlay->fadeIn.isLooping);
    EXPECT_FALSE(overlay->fadeOut.isLooping);
    // One update has run, so the opacity is 1 - 1/60, about 0.983.
    EXPECT_FLOAT_EQ(overlay->GetOpacity(), 1.0f - FrameSeconds);
    Frames(30);
    // The start's update plus these 30 make 31; the tolerance absorbs rounding from summing the
    // frame times.
    EXPECT_NEAR(overlay->GetOpacity(), 1.0f - 31.0f / 60.0f, 1e-5f);
    // 91 updates in total, well past the curve's 60.
    Frames(60);
    EXPECT_EQ(overlay->GetOpacity(), 0.0f); // the curve's end, kept
    EXPECT_EQ(popUp->GetOpacity(), 0.25f);
}

TEST_F(FadeClassTest, BothCurvesAdvanceWhicheverDrivesTheOpacity) {
    StartFadeLevel();
    Frames(30);
    EXPECT_FLOAT_EQ(overlay->fadeOut.currentTime, overlay->fadeIn.currentTime);
    // The pop-up is not fading, yet its fade-out time has moved on by 31 updates. A fade must
    // therefore reset the time when it starts, or it would begin partway through.
    EXPECT_NEAR(popUp->fadeOut.currentTime, 31.0f * FrameSeconds, 1e-5f);
}

TEST_F(FadeClassTest, ASecondFadeOutStartsTheCurveAgainFromZero) {
    StartFadeLevel();
    popUp->StartFadeOut();
    Frames(30);
    // Exactly 30 of 60 updates: the call reset the time, so the start's update does not count
    // here.
    EXPECT_NEAR(popUp->GetOpacity(), 0.5f, 1e-5f);
    popUp->StartFadeOut();
    // The reset happens in the call itself, before another update runs.
    EXPECT_EQ(popUp->fadeOut.currentTime, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(popUp->GetOpacity(), FrameSeconds);
}

TEST_F(FadeClassTest, AFinishedFadeOutStaysAtOneAndPlaysTheAnimation) {
    StartFadeLevel();
    popUp->StartFadeOut();
    Frames(30);
    EXPECT_FALSE(popUp->GetDrawable()->IsPlaying()); // not yet fully shown
    // 70 updates since the call, so the curve has passed its end at 60.
    Frames(40);
    EXPECT_EQ(popUp->GetOpacity(), 1.0f);
    EXPECT_TRUE(popUp->GetDrawable()->IsPlaying());
    Frames(120);
    EXPECT_EQ(popUp->GetOpacity(), 1.0f);
}

TEST_F(FadeClassTest, StartingAFadeRewindsAnAnimationOfSeveralFrames) {
    StartFadeLevel();
    // Index 3 is the last of the four frames, which makes the rewind to 0 visible.
    popUp->SetCurrentFrameIndex(3, false);
    popUp->StartFadeIn();
    EXPECT_EQ(popUp->GetCurrentFrameIndex(), 0u);
    EXPECT_TRUE(popUp->isFadingIn);
    EXPECT_FALSE(popUp->isFadingOut);
    Frame();
    // The fade-in drives the opacity from 1, whatever it was before: 0.25 becomes about 0.983.
    EXPECT_FLOAT_EQ(popUp->GetOpacity(), 1.0f - FrameSeconds);
}

TEST_F(FadeClassTest, AFadeWithoutKeysDrivesTheOpacityToZero) {
    AddLevel("keyless", [](LevelBuilder& level) {
        level.Add(new FadeClass(), "fade", level.Hud()); // the registry's: no key file read
    });
    Start();
    Frame();
    // A local pointer, because this test builds its own level and leaves the fixture's fields
    // null.
    FadeClass* overlay = FindFadeByName("fade");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->fadeIn.GetKeys().empty());
    // With keys, one update would still leave about 0.983, so the zero comes from the empty curve.
    EXPECT_EQ(overlay->GetOpacity(), 0.0f);
}

TEST_F(FadeClassTest, AFadeBeingEditedCountsAsPausedAndReadsZero) {
    StartFadeLevel();
    overlay->fadeIn.BeginKeys();
    Frame();
    EXPECT_EQ(overlay->GetOpacity(), 0.0f);
}

TEST_F(FadeClassTest, ACloneSharesTheKeysButIsNotFading) {
    StartFadeLevel();
    Frames(10);
    const Core::Ref<FadeClass> copy(overlay->Clone());
    EXPECT_TRUE(copy->fadeIn.SharesKeysWith(overlay->fadeIn));
    EXPECT_TRUE(copy->fadeOut.SharesKeysWith(overlay->fadeOut));
    EXPECT_EQ(copy->fadeIn.currentTime, overlay->fadeIn.currentTime);
    EXPECT_FALSE(copy->fadeIn.isLooping);
    // The overlay is still fading in after 11 updates, so a copied flag would show up here.
    EXPECT_FALSE(copy->isFadingIn);
    EXPECT_FALSE(copy->isFadingOut);
    EXPECT_STREQ(copy->GetClassName(), "FadeClass");
}

TEST_F(FadeClassTest, ARecordRoundTripsTheCurvesAndTheFlags) {
    StartFadeLevel();
    popUp->StartFadeOut();
    // A third of the way through, so the time compared below is neither zero nor the curve's end.
    Frames(20);
    const Core::Ref<FadeClass> read = OrvaneTest::ReadBack<FadeClass>(popUp);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), Core::String("sign1"));
    ASSERT_EQ(read->fadeOut.GetKeys().size(), 2u);
    EXPECT_EQ(read->fadeOut.GetKeys()[1].value, 1.0f);
    EXPECT_EQ(read->fadeOut.currentTime, popUp->fadeOut.currentTime);
    EXPECT_EQ(read->fadeIn.endTime, 1.0f);
    EXPECT_FALSE(read->fadeOut.isLooping);
    // Loaded mid-fade (a replay's start), it goes on fading.
    EXPECT_TRUE(read->isFadingOut);
    EXPECT_FALSE(read->isFadingIn);
    EXPECT_EQ(read->GetAnimationsCount(), 1u);
}

TEST_F(FadeClassTest, ATruncatedRecordIsRefused) {
    StartFadeLevel();
    OrvaneTest::ExpectCutRecordsRefused<FadeClass>(overlay, {.step = 3, .lastBytes = 40});
}

TEST(FadeClassRegistry, TheRegisteredNameCreatesAFadeWithoutKeys) {
    CadrithTest::ExpectCreatedByRegisteredName<FadeClass>("FadeClass");
    const Core::Ref<Core::Object> fade(Core::CreateObject("FadeClass"));
    EXPECT_TRUE(static_cast<FadeClass&>(*fade).fadeIn.GetKeys().empty());
}

} // namespace FadeClassTests
