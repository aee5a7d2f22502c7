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
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace SavedStateTest {

using CadrithTest::LevelBuilder;

struct Case {
    const char* name;
    // The object in a state its start would not give it.
    std::function<Core::Ref<Core::Object>()> make;
    // Expectations on the object read back.
    std::function<void(Core::Object& loaded)> check;
};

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
             EXPECT_EQ(box.gridSize, 16.0f);
             EXPECT_EQ(box.pressPoint, Math::Point2D(64.0f, 96.0f));
             EXPECT_EQ(box.cornerA, Math::Point2D(64.0f, 96.0f));
             EXPECT_EQ(box.cornerB, Math::Point2D(160.0f, 32.0f));
         }},
    {.name = "a camera gliding back from a free look",
     .make =
         [] {
             Core::Ref<CameraClass> camera(new CameraClass());
             camera->isPanning = 1;
             camera->isReturning = 1;
             camera->followName = "character";
             camera->levelMaxX = 3000;
             camera->levelMaxY = 2000;
             camera->innerTop = 150;
             camera->outerBottom = 270;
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
    {.name = "a paused level with a waiting selection box",
     .make =
         [] {
             Core::Ref<GameLevel_Class> level(new GameLevel_Class());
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
             EXPECT_EQ(level.selectionsUsed, 1);
             EXPECT_EQ(level.selectionsAllowed, 7);
             EXPECT_EQ(level.paused, 1);
         }},
};

class SavedState : public CadrithTest::GameFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SavedState, TheRecordCarriesWhatTheNextUpdateReads) {
    AddLevel("empty");
    Start();
    const Core::Ref<Core::Object> saved = GetParam().make();
    Core::MemoryFile out;
    out.WriteObject(saved.Get());
    ASSERT_FALSE(out.Failed());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    const Core::Ref<Core::Object> loaded(in.ReadObject());
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    GetParam().check(*loaded);
}

INSTANTIATE_TEST_SUITE_P(GameClasses, SavedState, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace SavedStateTest
