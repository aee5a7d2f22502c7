// The play levels' camera: following through the dead zone, the level's
// bounds, the free look with its arrows, on fixture levels at 1/60 s per
// update. The followed character is placed by the tests.

#include "CadrithTestSupport.h"
#include "support/Records.h"

#include "core/Core_File.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_PausableLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace CameraTest {

using CadrithTest::LevelBuilder;

// A level with a pause menu of its own, for the paused case.
class PausableTestLevel : public Orvane::Level, public PausableLevel {
public:
    // Reads the public flag below, which a test flips between updates to pause and resume the
    // level.
    bool IsPaused() const override { return paused; }
    bool paused = false;
};

// Drives the camera through whole game updates: StartLevel builds the scene, a test moves the
// character or holds keys and runs Frame, then reads the machines' state names and the camera's
// fields.
class CameraClassTest : public CadrithTest::GameFixture {
protected:
    // The level "play" at levelIndex (filler levels before it), with the
    // camera "camera0" and the character "character" at characterAt (the
    // camera starts there too), and the four arrows unless withArrows is
    // false. Started, and the first update run.
    void StartLevel(std::int32_t levelIndex, Math::Point2D characterAt, bool withArrows = true) {
        // The camera picks its bounds by level index, so fillers push "play" to the index whose
        // bounds a test needs: index 2 has a maximum x of 2208, index 0 has no bounds.
        for (std::int32_t i = 0; i < levelIndex; ++i)
            AddLevel("filler" + std::to_string(i));
        AddLevel(
            "play",
            [this, characterAt, withArrows](LevelBuilder& level) {
                camera = level.Add(new CameraClass(), "camera0", characterAt);
                character = level.Add(
                    new CharacterClass(LevelBuilder::Animations({1, 1, 1, 1, 1, 1})), "character",
                    characterAt);
                if (withArrows) {
                    for (const char* name : {"arrowleft", "arrowright", "arrowup", "arrowdown"})
                        level.AddSprite(name, level.Layer2());
                }
            },
            [this] {
                // The derived pointer is kept as well as returned, so that a test can reach the
                // paused flag.
                auto* level = new PausableTestLevel();
                pausable = level;
                return level;
            });
        Start(static_cast<std::uint32_t>(levelIndex));
        // This first update lets the camera look up its character and arrows and puts both
        // machines in their initial states; before it the state names and fields are not ready to
        // test.
        Frame();
    }

    // Holds the character at y (x unchanged) for the next update.
    void MoveCharacterTo(float x, float y) { character->SetPosition(x, y); }

    // Copied into a std::string so that EXPECT_EQ compares the text and not two pointers.
    std::string Zone() const { return camera->GetDeadZoneSM()->GetCurrentStateName().c_str(); }
    std::string Look() const { return camera->GetChangeCamSM()->GetCurrentStateName().c_str(); }
    Orvane::Sprite* Arrow(const char* name) const { return FindSpriteByName(name); }

    // These three are null until StartLevel has built the level.
    CameraClass* camera = nullptr;
    CharacterClass* character = nullptr;
    PausableTestLevel* pausable = nullptr;
};

TEST_F(CameraClassTest, TheRegistryMakesCamerasWithBothMachines) {
    CadrithTest::ExpectCreatedByRegisteredName<CameraClass>("CameraClass");
    Core::Ref<CameraClass> made(static_cast<CameraClass*>(Core::CreateObject("CameraClass")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetFOV(), 45.0f);
    EXPECT_STREQ(made->GetChangeCamSM()->name.c_str(), "ChangeCamSM");
    EXPECT_STREQ(made->GetDeadZoneSM()->name.c_str(), "DeadZoneSM");
    EXPECT_EQ(made->GetChangeCamSM()->initialState, 0) << "panBack";
    EXPECT_EQ(made->GetDeadZoneSM()->initialState, 3) << "inDZ";
}

TEST_F(CameraClassTest, StartTakesTheMarginsFromTheScreenAndTheBoundsFromTheLevel) {
    StartLevel(2, {1000.0f, 400.0f});
    EXPECT_STREQ(camera->followName.c_str(), "character");
    // The screen is 600 high here, so the margins are 25 % (150), 45 % (270) and 30 % (180) of it.
    EXPECT_EQ(camera->innerTop, 150);
    EXPECT_EQ(camera->outerTop, 270);
    EXPECT_EQ(camera->innerBottom, 180);
    EXPECT_EQ(camera->outerBottom, 270);
    EXPECT_EQ(camera->levelMaxX, 2208);
    EXPECT_EQ(camera->levelMaxY, 960);
    EXPECT_EQ(camera->levelMinX, 0);
    EXPECT_EQ(camera->levelMinY, 0);
    EXPECT_EQ(camera->arrowLeft, Arrow("arrowleft"));
    EXPECT_EQ(camera->arrowDown, Arrow("arrowdown"));
}

// Where the camera ends up following a character at x in "level_Tutorial1"
// (index 2): between 400 and 2208 - 400.
struct BoundCase {
    float characterX;
    float cameraX;
    const char* hiddenArrow; // the arrow of the bound reached, or null
};

TEST_F(CameraClassTest, TheCameraFollowsTheCharacterInsideTheLevelsBounds) {
    // Half the 800 wide screen is 400, so the camera's x stays between 400 and 2208 - 400 = 1808.
    // The third case lands exactly on the bound, which must count as reached and hide its arrow
    // too.
    const BoundCase cases[] = {
        {.characterX = 1000.0f, .cameraX = 1000.0f, .hiddenArrow = nullptr},
        {.characterX = 5000.0f, .cameraX = 1808.0f, .hiddenArrow = "arrowright"},
        {.characterX = 1808.0f, .cameraX = 1808.0f, .hiddenArrow = "arrowright"},
        {.characterX = -100.0f, .cameraX = 400.0f, .hiddenArrow = "arrowleft"},
    };
    StartLevel(2, {1000.0f, 400.0f});
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.characterX);
        // Both arrows are shown again first, so one found hidden below was hidden by this case's
        // update and not by an earlier one.
        for (const char* name : {"arrowleft", "arrowright"})
            Arrow(name)->SetVisible(true);
        MoveCharacterTo(c.characterX, 400.0f);
        Frame();
        // x is followed without easing: a single update covers the whole way from 1000 to 1808.
        EXPECT_EQ(camera->GetPosition().x, c.cameraX);
        for (const char* name : {"arrowleft", "arrowright"}) {
            // The null test must come first, as a std::string cannot be built from a null pointer.
            const bool hidden = c.hiddenArrow != nullptr && std::string(c.hiddenArrow) == name;
            EXPECT_EQ(Arrow(name)->GetVisible(), !hidden) << name;
        }
    }
}

TEST_F(CameraClassTest, VerticalBoundsHoldTheCameraBetweenHalfAScreenFromEachEdge) {
    StartLevel(2, {1000.0f, 400.0f});
    // The camera is moved and not the character, because y goes through the dead zone and would
    // not follow at once.
    camera->SetPositionY(5000.0f);
    Frame();
    EXPECT_EQ(camera->GetPosition().y, 960.0f - 300.0f);
    camera->SetPositionY(-50.0f);
    Frame();
    EXPECT_EQ(camera->GetPosition().y, 300.0f);
}

TEST_F(CameraClassTest, TheMaximumIsTestedBeforeTheMinimum) {
    StartLevel(2, {1000.0f, 400.0f});
    // The upper bound is now 600 - 400 = 200 and the lower one 400. From 500 the maximum test
    // gives 200, then the minimum test lifts it to 400; the other order would end at 200.
    camera->levelMaxX = 600; // narrower than the screen
    camera->SetPosition(500.0f, 400.0f);
    camera->ClampToLevel();
    EXPECT_EQ(camera->GetPosition().x, 400.0f) << "ends at the minimum bound";
}

TEST_F(CameraClassTest, ALevelWithoutBoundsIsNotClamped) {
    StartLevel(0, {1000.0f, 400.0f});
    EXPECT_FALSE(camera->HasLevelBounds());
    MoveCharacterTo(5000.0f, 400.0f);
    Frame();
    EXPECT_EQ(camera->GetPosition().x, 5000.0f);
}

TEST_F(CameraClassTest, TheCharacterInTheBandWaitsASecondAndAHalfBeforeTheCameraRecentres) {
    StartLevel(6, {1000.0f, 1000.0f});
    ASSERT_EQ(Zone(), "inDZ");
    MoveCharacterTo(1000.0f, 1150.0f); // its top 16 above: past the inner zone's 150
    Frame();
    EXPECT_EQ(Zone(), "DZMiddle");
    // Stops one update short of the wait, so that the next Frame pins the very update in which the
    // state changes.
    Frames(CadrithTest::UpdatesToReach(1.5f) - 1);
    EXPECT_EQ(Zone(), "DZMiddle");
    EXPECT_EQ(camera->GetPosition().y, 1000.0f) << "still waiting";
    Frame();
    EXPECT_EQ(Zone(), "AdjustCam");
    // Each update closes 2 x dt of the distance.
    const float expected = 1000.0f + (1150.0f - 1000.0f) * 0.5f * CadrithTest::FrameSeconds * 4.0f;
    // The distance is 150 and 2 x 1/60 of it is 5, so y is about 1005. The first step is taken in
    // the same update that enters AdjustCam.
    EXPECT_FLOAT_EQ(camera->GetPosition().y, expected);
    int guard = 0;
    // Each update leaves 29/30 of the distance, so the glide only nears 1150 and the exact value
    // checked below needs the snap. The guard makes a stuck machine fail the next check and not
    // hang the test.
    while (Zone() == "AdjustCam" && guard++ < 600)
        Frame();
    EXPECT_EQ(Zone(), "inDZ");
    EXPECT_EQ(camera->GetPosition().y, 1150.0f) << "snapped on leaving AdjustCam";
}

TEST_F(CameraClassTest, TheCharacterBackInsideTheInnerZoneCancelsTheWait) {
    StartLevel(6, {1000.0f, 1000.0f});
    MoveCharacterTo(1000.0f, 1150.0f);
    // Half a second, well inside the wait of 1.5 s.
    Frames(30);
    MoveCharacterTo(1000.0f, 1050.0f);
    Frame();
    EXPECT_EQ(Zone(), "inDZ");
    // Two seconds, longer than the whole wait, so a timer still running would have moved the
    // camera by now. The 50 units left between the two are not closed inside the inner zone.
    Frames(120);
    EXPECT_EQ(camera->GetPosition().y, 1000.0f);
}

TEST_F(CameraClassTest, TheCharacterPastTheOuterZoneIsFollowedAtOnce) {
    StartLevel(6, {1000.0f, 1000.0f});
    // The top is at 1316, 316 above the camera and so past the outer margin of 270. The machine
    // takes one transition per update, which makes "at once" three updates.
    MoveCharacterTo(1000.0f, 1300.0f);
    Frame();
    EXPECT_EQ(Zone(), "DZMiddle");
    Frame();
    EXPECT_EQ(Zone(), "DZEnd");
    Frame();
    EXPECT_EQ(Zone(), "AdjustCam");
    EXPECT_GT(camera->GetPosition().y, 1000.0f);
}

TEST_F(CameraClassTest, LeftCtrlPansWithTheKeysAndASecondPressGlidesBack) {
    StartLevel(6, {1000.0f, 1000.0f});
    EXPECT_FALSE(Arrow("arrowup")->GetVisible()) << "hidden outside free look";
    TapKey(Input::KeyLeftControl);
    EXPECT_EQ(Look(), "panning");
    EXPECT_EQ(camera->isPanning, 1);
    EXPECT_EQ(camera->savedX, 1000.0f);
    EXPECT_EQ(camera->savedY, 1000.0f);
    for (const char* name : {"arrowleft", "arrowright", "arrowup", "arrowdown"})
        EXPECT_TRUE(Arrow(name)->GetVisible()) << name;

    HoldKey(Input::KeyD);
    HoldKey(Input::KeyW);
    Frames(10);
    ReleaseAll();
    // Ten updates of 6 units give 60 on each axis: a diagonal pan is not slowed down.
    EXPECT_EQ(camera->GetPosition(), Math::Point2D(1060.0f, 1060.0f)) << "6 units an update";
    EXPECT_EQ(character->moveForceX, 0) << "the character ignores its keys";
    // The arrows travel with the camera: 0.43 x 800 = 344 to the side and 0.43 x 600 = 258 up,
    // just inside the half screen of 400 and 300.
    EXPECT_FLOAT_EQ(Arrow("arrowright")->GetPosition().x, 1060.0f + 0.43f * 800.0f);
    EXPECT_FLOAT_EQ(Arrow("arrowup")->GetPosition().y, 1060.0f + 0.43f * 600.0f);
    MoveCharacterTo(1200.0f, 1000.0f);
    Frame();
    EXPECT_EQ(camera->GetPosition().x, 1060.0f) << "no following while panning";

    // Held for a single Frame, so that exactly one glide step lies between the press and the
    // positions checked.
    HoldKey(Input::KeyLeftControl);
    Frame();
    EXPECT_EQ(Look(), "panBack");
    EXPECT_EQ(camera->isReturning, 1);
    // isPanning stays set until the glide is over, which keeps following switched off; isReturning
    // tells the glide from the free look.
    EXPECT_EQ(camera->isPanning, 1);
    // The first glide step: y, then x, close 0.9 x dt x 10 of the distance.
    const double share = 0.9 * static_cast<double>(CadrithTest::FrameSeconds) * 10.0;
    // The share is 0.9 x 10 / 60 = 0.15, so the first step takes 9 of the 60 units and ends at
    // about 1051.
    EXPECT_FLOAT_EQ(camera->GetPosition().y, static_cast<float>(1060.0 + (1000.0 - 1060.0) * share));
    EXPECT_FLOAT_EQ(camera->GetPosition().x, static_cast<float>(1060.0 + (1000.0 - 1060.0) * share));
    EXPECT_FALSE(Arrow("arrowup")->GetVisible());
    ReleaseAll();
    Frame();
    // A third press during the glide is ignored.
    HoldKey(Input::KeyLeftControl);
    Frame();
    ReleaseAll();
    EXPECT_EQ(Look(), "panBack");
    EXPECT_EQ(camera->isReturning, 1);
    int guard = 0;
    while (camera->isPanning != 0 && guard++ < 200)
        Frame();
    EXPECT_EQ(camera->isReturning, 0);
    EXPECT_EQ(camera->GetPosition(), Math::Point2D(1000.0f, 1000.0f)) << "snapped back";
    Frame();
    // The glide ends at the saved x of 1000 though the character has stood at 1200 since the pan;
    // following starts only in the update after.
    EXPECT_EQ(camera->GetPosition().x, 1200.0f) << "following again";
}

TEST_F(CameraClassTest, PanningStopsAtTheLevelsBounds) {
    StartLevel(2, {500.0f, 400.0f});
    TapKey(Input::KeyLeftControl);
    HoldKey(Input::KeyA);
    // 60 updates of 6 units would carry the camera 360 to the left, to 140, far past the bound.
    Frames(60);
    EXPECT_EQ(camera->GetPosition().x, 400.0f);
}

TEST_F(CameraClassTest, MissingArrowsAreSkipped) {
    StartLevel(6, {1000.0f, 1000.0f}, false);
    EXPECT_EQ(camera->arrowLeft, nullptr);
    TapKey(Input::KeyLeftControl);
    HoldKey(Input::KeyD);
    Frames(5);
    ReleaseAll();
    TapKey(Input::KeyLeftControl);
    // The pan went 30 units and each glide step leaves 85 % of the rest, so 60 updates are ample
    // to reach the snap.
    Frames(60);
    EXPECT_EQ(camera->isPanning, 0);
    EXPECT_EQ(camera->GetPosition(), Math::Point2D(1000.0f, 1000.0f));
}

TEST_F(CameraClassTest, AMissingCharacterLeavesClampingAndPanning) {
    StartLevel(2, {1000.0f, 400.0f});
    // The name is changed after the start and still takes effect, so the character is looked up by
    // name during the update. With it found, x would be 1000 and not the clamped 1808.
    camera->followName = "nobody";
    camera->SetPositionX(4000.0f);
    Frame();
    EXPECT_EQ(camera->GetPosition().x, 1808.0f);
    TapKey(Input::KeyLeftControl);
    EXPECT_EQ(Look(), "panning");
}

TEST_F(CameraClassTest, APausedLevelHoldsTheCameraStill) {
    StartLevel(6, {1000.0f, 1000.0f});
    pausable->paused = true;
    MoveCharacterTo(2000.0f, 1000.0f);
    TapKey(Input::KeyLeftControl);
    EXPECT_EQ(camera->GetPosition().x, 1000.0f);
    EXPECT_EQ(Look(), "panBack");
    pausable->paused = false;
    // The press made during the pause was dropped and not stored: had it started the free look,
    // the camera would not follow to 2000 here.
    Frame();
    EXPECT_EQ(camera->GetPosition().x, 2000.0f);
}

TEST_F(CameraClassTest, SaveAndLoadKeepBothMachines) {
    StartLevel(6, {1000.0f, 1000.0f});
    Core::Ref<CameraClass> saved(new CameraClass());
    saved->GetChangeCamSM()->Update(CadrithTest::FrameSeconds);
    // The first Update above enters the initial state; only then can a pending state be set, which
    // the next Update enters. Index 1 is panning, and 2 in the other machine is AdjustCam.
    saved->GetChangeCamSM()->pendingState = 1;
    saved->GetChangeCamSM()->Update(CadrithTest::FrameSeconds);
    saved->GetDeadZoneSM()->Update(CadrithTest::FrameSeconds);
    saved->GetDeadZoneSM()->pendingState = 2;
    saved->GetDeadZoneSM()->Update(CadrithTest::FrameSeconds);
    const Core::Ref<CameraClass> loaded = OrvaneTest::ReadBack<CameraClass>(saved.Get());
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetChangeCamSM()->GetCurrentStateName().c_str(), "panning");
    EXPECT_STREQ(loaded->GetDeadZoneSM()->GetCurrentStateName().c_str(), "AdjustCam");
    // The owner must be the loaded camera: a machine still pointing at the saved one would act on
    // the wrong object.
    EXPECT_EQ(loaded->GetDeadZoneSM()->owner, loaded.Get());
}

TEST_F(CameraClassTest, AClonedCameraOwnsCopiesOfItsMachinesAndFollowsNobodyYet) {
    StartLevel(6, {1000.0f, 1000.0f});
    Core::Ref<CameraClass> copy(camera->Clone());
    EXPECT_NE(copy->GetChangeCamSM(), camera->GetChangeCamSM());
    EXPECT_EQ(copy->GetChangeCamSM()->owner, copy.Get());
    EXPECT_EQ(copy->GetDeadZoneSM()->owner, copy.Get());
    // The source already follows "character", so an empty name shows that it is not copied.
    EXPECT_TRUE(copy->followName.empty());
}

} // namespace CameraTest
