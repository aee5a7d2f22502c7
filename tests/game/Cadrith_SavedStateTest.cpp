// The game classes' own state comes back from their records. A loaded
// object does not start again, so whatever its next update reads must be in
// its record: a saved game taken mid-play (a replay's start) then plays on
// as the saved one would. The character, the fades and the season objects
// have tests of their records beside their other tests; the whole game's
// replays are tested in test_levels (LevelReplay).

#include "CadrithTestSupport.h"

#include "core/Core_File.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace SavedStateTest {

using CadrithTest::LevelBuilder;

// One row of the round-trip table. The array is built at program start, but make and check are
// stored functions that run only in the test body, after the game has been started.
struct Case {
    // Also becomes the test's suffix once spaces and punctuation are dropped, so two names must
    // still differ in their letters and digits.
    const char* name;
    // The object in a state its start would not give it.
    std::function<Core::Ref<Core::Object>()> make;
    // Expectations on the object read back.
    std::function<void(Core::Object& loaded)> check;
};

// The cast is to a reference, so a record that came back as another class throws std::bad_cast and
// fails the test, where a pointer cast would hand the check a null to read through.
template <typename T>
T& As(Core::Object& object) {
    return dynamic_cast<T&>(object);
}

const Case cases[] = {
    {.name = "a held box",
     .make =
         [] {
             Core::Ref<BoxClass> box(new BoxClass(LevelBuilder::Animations()));
             box->isGrabbed = 1;
             // The returned Ref is taken while the local one still holds the box, so the box
             // outlives the lambda.
             return Core::Ref<Core::Object>(box.Get());
         },
     .check = [](Core::Object& loaded) { EXPECT_EQ(As<BoxClass>(loaded).isGrabbed, 1); }},
    {.name = "an open sign",
     .make =
         [] {
             Core::Ref<SignClass> sign(new SignClass(LevelBuilder::Animations()));
             sign->isOpen = 1;
             sign->isNear = 1;
             return Core::Ref<Core::Object>(sign.Get());
         },
     .check =
         [](Core::Object& loaded) {
             EXPECT_EQ(As<SignClass>(loaded).isOpen, 1);
             EXPECT_EQ(As<SignClass>(loaded).isNear, 1);
         }},
    {.name = "a cursor showing its season icons",
     .make =
         [] {
             Core::Ref<MouseSprite> cursor(new MouseSprite(LevelBuilder::Animations()));
             cursor->showSeasonIcons = 1;
             return Core::Ref<Core::Object>(cursor.Get());
         },
     .check = [](Core::Object& loaded) { EXPECT_EQ(As<MouseSprite>(loaded).showSeasonIcons, 1); }},
    {.name = "a selection box ready for a season key",
     .make =
         [] {
             Core::Ref<SelectionBox> box(new SelectionBox(LevelBuilder::Animations()));
             box->isActive = 1;
             box->isDone = 1;
             box->snapToGrid = 1;
             box->lastSeason = 2;
             // The points lie on this grid: 64, 96, 160 and 32 are 4, 6, 10 and 2 steps of 16.
             box->gridSize = 16.0f;
             box->pressPoint = Math::Point2D(64.0f, 96.0f);
             box->cornerA = Math::Point2D(64.0f, 96.0f);
             box->cornerB = Math::Point2D(160.0f, 32.0f);
             return Core::Ref<Core::Object>(box.Get());
         },
     .check =
         [](Core::Object& loaded) {
             const auto& box = As<SelectionBox>(loaded);
             EXPECT_EQ(box.isActive, 1);
             EXPECT_EQ(box.isDone, 1);
             EXPECT_EQ(box.snapToGrid, 1);
             EXPECT_EQ(box.lastSeason, 2);
             // Exact comparison is right here: 16, 64, 96, 160 and 32 have exact float values, and
             // a record must return the same bits, not a near number.
             EXPECT_EQ(box.gridSize, 16.0f);
             EXPECT_EQ(box.pressPoint, Math::Point2D(64.0f, 96.0f));
             EXPECT_EQ(box.cornerA, Math::Point2D(64.0f, 96.0f));
             EXPECT_EQ(box.cornerB, Math::Point2D(160.0f, 32.0f));
         }},
    {.name = "a camera gliding back from a free look",
     .make =
         [] {
             // The camera is made without animations, unlike the sprites in this table.
             Core::Ref<CameraClass> camera(new CameraClass());
             camera->isPanning = 1;
             camera->isReturning = 1;
             camera->followName = "character";
             camera->levelMaxX = 3000;
             camera->levelMaxY = 2000;
             camera->innerTop = 150;
             camera->outerBottom = 270;
             // The fractions are deliberate data: a record that kept whole numbers would bring
             // 640.5 back as 640 and fail the check.
             camera->savedX = 640.5f;
             camera->savedY = 480.25f;
             return Core::Ref<Core::Object>(camera.Get());
         },
     .check =
         [](Core::Object& loaded) {
             const auto& camera = As<CameraClass>(loaded);
             EXPECT_EQ(camera.isPanning, 1);
             EXPECT_EQ(camera.isReturning, 1);
             EXPECT_EQ(camera.followName, Core::String("character"));
             EXPECT_EQ(camera.levelMaxX, 3000);
             EXPECT_EQ(camera.levelMaxY, 2000);
             EXPECT_EQ(camera.innerTop, 150);
             EXPECT_EQ(camera.outerBottom, 270);
             EXPECT_EQ(camera.savedX, 640.5f);
             EXPECT_EQ(camera.savedY, 480.25f);
         }},
    {.name = "a fade saved in the middle of an edit of its curve",
     .make =
         [] {
             Core::Ref<FadeClass> fade(new FadeClass(LevelBuilder::Animations()));
             // No EndKeys follows, so the curve is still open for editing when it is written; the
             // check expects isEditing to come back true together with the key added last.
             fade->fadeIn.BeginKeys();
             fade->fadeIn.AddKey(2.0f, 0.5f);
             return Core::Ref<Core::Object>(fade.Get());
         },
     .check =
         [](Core::Object& loaded) {
             const FloatCurve& curve = As<FadeClass>(loaded).fadeIn;
             EXPECT_TRUE(curve.isEditing);
             // back() on an empty container is undefined, hence an ASSERT. It returns from this
             // lambda only, which is possible because the lambda returns void.
             ASSERT_FALSE(curve.GetKeys().empty());
             EXPECT_EQ(curve.GetKeys().back().time, 2.0f);
             EXPECT_EQ(curve.GetKeys().back().value, 0.5f);
         }},
    {.name = "a paused level with a waiting selection box",
     .make =
         [] {
             Core::Ref<GameLevel_Class> level(new GameLevel_Class());
             // The level is the only holder of the box that this case sets up, so the box can
             // reach the loaded level only through the level's own record.
             level->AddSelectionBox(new SelectionBox(LevelBuilder::Animations()));
             level->selectionsAllowed = 7;
             level->paused = 1;
             return Core::Ref<Core::Object>(level.Get());
         },
     .check =
         [](Core::Object& loaded) {
             const auto& level = As<GameLevel_Class>(loaded);
             EXPECT_EQ(level.GetSelectionBoxesCount(), 1u);
             EXPECT_NE(level.GetSelectionBox(0), nullptr);
             // The case never assigns selectionsUsed: 1 is what is expected after a single
             // AddSelectionBox on a new level. selectionsAllowed is 7 so that the two counts
             // cannot be mistaken for each other.
             EXPECT_EQ(level.selectionsUsed, 1);
             EXPECT_EQ(level.selectionsAllowed, 7);
             EXPECT_EQ(level.paused, 1);
         }},
};

// WithParamInterface adds only the parameter, since GameFixture already brings the googletest base
// class; TestWithParam would bring that base a second time.
class SavedState : public CadrithTest::GameFixture, public ::testing::WithParamInterface<Case> {};

// Writes the object to memory, reads a second object from those bytes and lets the row's check
// look at the second one only. State missing from the record shows up as the value a new object
// has.
TEST_P(SavedState, TheRecordCarriesWhatTheNextUpdateReads) {
    AddLevel("empty");
    Start();
    // make runs after Start, so the object is built while a game with a level exists.
    const Core::Ref<Core::Object> saved = GetParam().make();
    Core::MemoryFile out;
    out.WriteObject(saved.Get());
    ASSERT_FALSE(out.Failed());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    const Core::Ref<Core::Object> loaded(in.ReadObject());
    // Both ASSERTs must pass before check runs, because check takes a reference to the loaded
    // object.
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(in.Failed());
    // Load must consume exactly what Save wrote. A field that is written but not read would leave
    // bytes over here, even when the values checked below happen to match.
    EXPECT_EQ(in.GetRemaining(), 0u);
    GetParam().check(*loaded);
}

INSTANTIATE_TEST_SUITE_P(GameClasses, SavedState, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // googletest wants unique suffixes of letters, digits and
                             // underscores, so "a held box" becomes "aheldbox". A new row whose
                             // name shrinks to an existing suffix stops the suite from registering
                             // properly.
                             std::string name;
                             // The cast to unsigned char matters: isalnum is undefined for a
                             // negative char.
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// A record that carries a number the game cannot use is refused whole,
// like a damaged one: each case is an object of the game in the state the
// case gives it, written by its own Save, and its record must not load.
// These values overflowed sums and conversions (the character's integers),
// stopped a clock or a machine for good (NaN times), or made NaN corners (a
// grid of 0 or NaN).
struct Refused {
    // Follows the same naming rule as Case: "a character jumping at INT32_MAX - 1" ends as
    // "acharacterjumpingatINT32MAX1".
    const char* name;
    std::function<Core::Ref<Core::Object>()> make;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const Refused& c, std::ostream* out) {
    *out << c.name;
}

// Makes a T on the test animations, lets change spoil it and returns it as a plain object. T is
// named at each call, as it cannot be deduced from a lambda. A class without a constructor from
// animations needs a specialization.
template <typename T>
Core::Ref<Core::Object> Made(std::function<void(T&)> change) {
    Core::Ref<T> object(new T(LevelBuilder::Animations()));
    change(*object);
    return Core::Ref<Core::Object>(object.Get());
}

// The specializations must stand before the table below, whose first use would otherwise
// instantiate the general template.
template <>
Core::Ref<Core::Object> Made<CameraClass>(std::function<void(CameraClass&)> change) {
    Core::Ref<CameraClass> camera(new CameraClass());
    change(*camera);
    return Core::Ref<Core::Object>(camera.Get());
}

template <>
Core::Ref<Core::Object> Made<GameLevel_Class>(std::function<void(GameLevel_Class&)> change) {
    Core::Ref<GameLevel_Class> level(new GameLevel_Class());
    change(*level);
    return Core::Ref<Core::Object>(level.Get());
}

// Its negation, 2147483648, does not fit into 32 bits, so even turning a speed round would
// overflow.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
// Both x < low and x > high are false for NaN, so a range check that refuses on either of them
// lets it through; the check has to ask whether the value lies inside the range.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// Passes a check for NaN, yet infinity minus infinity gives NaN, so finiteness has to be tested as
// well.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Each row starts from a newly made object and spoils one number, so that a row that loads after
// all points to the one check that let it pass.
const Refused refused[] = {
    {"a character walking at INT32_MIN",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.walkSpeed = Int32Min; }); }},
    {"a character whose gravity is INT32_MAX",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.gravityStrength = Int32Max; }); }},
    {"a character jumping at INT32_MAX - 1",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.jumpStrength = Int32Max - 1; }); }},
    {"a character bouncing at a strength below 0",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.bounceStrength = -1; }); }},
    {"a character pushed up by INT32_MAX",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.moveForceY = Int32Max; }); }},
    {"a character whose deadly fall is NaN",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.maxFallHeight = NaN; }); }},
    {"a character falling from infinity",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.fallStartY = Infinity; }); }},
    {"a character paused with a velocity of NaN",
     [] { return Made<CharacterClass>([](CharacterClass& c) { c.savedVelocity.x = NaN; }); }},
    {"a character whose movement machine has been in its state for NaN seconds",
     [] {
         // NaN plus a frame's seconds is NaN again, and a comparison such as time >= limit then
         // stays false however long the machine runs.
         return Made<CharacterClass>([](CharacterClass& c) { c.GetMovementSM()->timeInState = NaN; });
     }},
    {"a sprite whose frame clock is NaN",
     [] {
         // The number sits in the drawable, not in the box itself; the refusal must still reach
         // the file from which the box is read.
         return Made<BoxClass>([](BoxClass& box) { box.GetDrawable()->RestoreFrameClock(NaN, false); });
     }},
    {"a sprite whose frame clock is far below 0",
     [] {
         // A finite number, so a test for NaN and infinity does not catch it. Neighbouring floats
         // near 1e30 lie about 7.6e22 apart, so adding a frame's time would not move this clock at
         // all.
         return Made<BoxClass>(
             [](BoxClass& box) { box.GetDrawable()->RestoreFrameClock(-1.0e30f, false); });
     }},
    {"a sprite playing at a speed of NaN",
     [] {
         return Made<BoxClass>([](BoxClass& box) { box.GetDrawable()->SetAnimationSpeed(NaN); });
     }},
    {"a sprite at a position of NaN",
     [] { return Made<BoxClass>([](BoxClass& box) { box.SetPosition(NaN, 0.0f); }); }},
    {"a sprite whose life time is NaN",
     [] { return Made<BoxClass>([](BoxClass& box) { box.SetLifeTime(NaN); }); }},
    {"a selection box on a grid of 0",
     [] { return Made<SelectionBox>([](SelectionBox& box) { box.gridSize = 0.0f; }); }},
    {"a selection box on a grid of NaN",
     [] { return Made<SelectionBox>([](SelectionBox& box) { box.gridSize = NaN; }); }},
    {"a selection box whose last season is 7",
     [] { return Made<SelectionBox>([](SelectionBox& box) { box.lastSeason = 7; }); }},
    {"a selection box pressed at NaN",
     [] { return Made<SelectionBox>([](SelectionBox& box) { box.pressPoint.x = NaN; }); }},
    {"a camera gliding back to NaN",
     [] { return Made<CameraClass>([](CameraClass& camera) { camera.savedX = NaN; }); }},
    {"a camera whose view opens 0 degrees",
     [] { return Made<CameraClass>([](CameraClass& camera) { camera.SetFOV(0.0f); }); }},
    {"a camera bounded at INT32_MIN",
     [] { return Made<CameraClass>([](CameraClass& camera) { camera.levelMaxX = Int32Min; }); }},
    {"a fade whose curve reaches infinity",
     [] {
         return Made<FadeClass>([](FadeClass& fade) {
             fade.fadeIn.BeginKeys();
             fade.fadeIn.AddKey(0.5f, Infinity);
             // The edit is closed here, so the infinite value is what must be refused; a curve
             // still being edited is valid and loads in the table above.
             fade.fadeIn.EndKeys();
         });
     }},
    {"a fade whose curve is at NaN",
     [] { return Made<FadeClass>([](FadeClass& fade) { fade.fadeOut.currentTime = NaN; }); }},
    {"a level whose count of used selections is below 0",
     [] {
         return Made<GameLevel_Class>([](GameLevel_Class& level) { level.selectionsUsed = -1; });
     }},
};

// A fixture of its own, because a parameterized fixture has one parameter type and this table
// holds Refused rows.
class SavedStateRefused : public CadrithTest::GameFixture,
                          public ::testing::WithParamInterface<Refused> {};

TEST_P(SavedStateRefused, ARecordWithANumberTheGameCannotUseIsRefused) {
    AddLevel("empty");
    Start();
    const Core::Ref<Core::Object> saved = GetParam().make();
    Core::MemoryFile out;
    out.WriteObject(saved.Get());
    // Writing must succeed even with the bad number, since refusing is the reader's part. A broken
    // write would make the read fail for the wrong reason.
    ASSERT_FALSE(out.Failed());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    // Held in a Ref so that anything ReadObject hands back is let go. What counts is the file's
    // failed state, not whether an object came back.
    const Core::Ref<Core::Object> loaded(in.ReadObject());
    EXPECT_TRUE(in.Failed());
}

INSTANTIATE_TEST_SUITE_P(GameClasses, SavedStateRefused, ::testing::ValuesIn(refused),
                         [](const ::testing::TestParamInfo<Refused>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace SavedStateTest
