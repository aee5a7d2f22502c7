// MyLevelFactory: the level names, the ten level skeletons with their
// layers, cameras, viewports and music, the layers' collision files, the
// mounts of levels 3 to 6, the reset between levels; and CreateGame, which
// runs it all from the splash screen.

#include "CadrithTestSupport.h"

#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_CreateGame.h"
#include "game/Cadrith_End_Game.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"
#include "game/Cadrith_SplashClass.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "pal/PAL_Main.h"
#include "sound/game/Orvane_JukeBox.h"
#include "sound/Sound_Buffer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace MyLevelFactoryTests {

using CadrithTest::ResourcesFolder;
using CadrithTest::WriteFileAtomically;

// --- What each level must be, written out from the level list.

enum class LevelKind { Splash, Menu, Play, End };

// A layer's collision grid: its origin, then its size, in the order the rows of the table below
// fill them.
struct Grid {
    float x, y;
    std::int32_t width, height;
};

// What one level must look like once built. The row number is the level's index, so the rows must
// stay in the order of the factory's list.
struct ExpectedLevel {
    const char* name;
    LevelKind kind;
    Grid layer1;
    Grid layer2;
    // Whether the camera must be a CameraClass. It also decides if the running level's camera
    // position can be compared, since such a camera moves with the character.
    bool cameraClass;
    Math::Point2D camera;
    float grey; // the clear colour's red, green and blue
    const char* music; // null: no jukebox
};

// Compared with EXPECT_EQ and not with a tolerance, so the digits must give the very float the
// level uses.
constexpr float Grey = 0.2509804f;
// The rows below use these two constants themselves, not copies of the text, because the level
// test tells the two kinds of music apart by pointer.
constexpr const char* MenuMusic = "\\Resources\\JukeBoxes\\main_menu\\mainMenuBGM.wav";
constexpr const char* LevelMusic = "\\Resources\\JukeBoxes\\level\\general_amb.wav";

const ExpectedLevel expectedLevels[10] = {
    {"splash", LevelKind::Splash, {-762, -300, 1525, 600}, {-400, -300, 800, 600}, false, {0, 0}, 1.0f, nullptr},
    {"levelMenu", LevelKind::Menu, {-960, -2710, 3760, 4010}, {-400, -300, 800, 600}, false, {0, 0}, Grey, MenuMusic},
    {"level_Tutorial1", LevelKind::Play, {-580, -385, 5860, 3505}, {-400, -300, 816, 600}, true, {179, 220}, Grey, MenuMusic},
    {"level_Tutorial2", LevelKind::Play, {-580, -1180, 12500, 4300}, {-400, -300, 816, 600}, true, {154, 136}, Grey, MenuMusic},
    {"level_Tutorial3", LevelKind::Play, {-580, -576, 5860, 3696}, {-400, -300, 816, 1117}, true, {135, 801}, Grey, LevelMusic},
    {"level_Tutorial4", LevelKind::Play, {-580, -385, 5860, 3505}, {-400, -300, 1304, 1047}, true, {200, 430}, Grey, MenuMusic},
    {"level1", LevelKind::Play, {-580, -944, 5860, 4144}, {-400, -300, 816, 1679}, true, {261, 1138}, Grey, LevelMusic},
    {"level2", LevelKind::Play, {-580, -2160, 4418, 5679}, {-400, -300, 1783, 1706}, true, {322, 148}, Grey, LevelMusic},
    {"level3", LevelKind::Play, {-5059, -852, 10339, 5652}, {-400, -300, 1443, 2064}, true, {1026, 1748}, Grey, LevelMusic},
    {"end", LevelKind::End, {-2880, -1620, 6080, 3240}, {-400, -300, 800, 600}, false, {0, 0}, Grey, LevelMusic},
};

// The user id of the one segment in the collision file of level n, layer m.
std::uint32_t SegmentId(int level, int layer) {
    // Different for each of the thirty files, as the layer stays below 10: level 3, layer 2 gives
    // 1032, and the ids run from 1000 to 1092. An id found in a layer thus names the file it was
    // read from.
    return 1000u + static_cast<std::uint32_t>(10 * level + layer);
}

// Thirty collision files of one segment each, in the executable's folder
// as the game's content has them, and the two music files (short tones).
void WriteLevelFiles() {
    const std::filesystem::path collisions = ResourcesFolder("Layers Collisions");
    // Files are numbered by level index, not by level name: the level called "level1" has index 6
    // and reads level6_layer0.txt to level6_layer2.txt.
    for (int level = 0; level < 10; ++level) {
        for (int layer = 0; layer < 3; ++layer) {
            // One line segment and no circles. The last number on the segment's line is the user
            // id that ExpectOwnCollisionFile reads back.
            const std::string text = "lines\n1\n-10, -10, 10, 10, 0, " +
                                     std::to_string(SegmentId(level, layer)) + "\ncircles\n0\n";
            WriteFileAtomically(collisions / ("level" + std::to_string(level) + "_layer" +
                                              std::to_string(layer) + ".txt"),
                                std::vector<std::uint8_t>(text.begin(), text.end()));
        }
    }
    // The level test expects a current source and music that plays, so both files must hold sound
    // that loads, not merely exist.
    WriteFileAtomically(ResourcesFolder("JukeBoxes/main_menu") / "mainMenuBGM.wav",
                        CadrithTest::ToneWave(22050));
    WriteFileAtomically(ResourcesFolder("JukeBoxes/level") / "general_amb.wav",
                        CadrithTest::ToneWave(22050));
}

// The game on the recording renderer with the game's own factory.
class MyLevelFactoryTest : public CadrithTest::GameFixture {
protected:
    // The files must be written before any level is built, and the slots emptied of pointers an
    // earlier test in the same process may have left. The game itself is created later, by
    // StartAt.
    MyLevelFactoryTest() {
        WriteLevelFiles();
        Reset();
        levels = new MyLevelFactory();
    }
    // The game goes first, while the factory still exists (the member is released only after this
    // body). The slots are cleared last, so no pointer to a destroyed object reaches the next
    // test.
    ~MyLevelFactoryTest() override {
        game.Reset();
        Reset();
    }
    // The slots are global raw pointers that own nothing, so setting them to null releases no
    // object.
    static void Reset() {
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }

    // The game, its first frame run: the level of index built and started.
    void StartAt(std::int32_t index) {
        // Create only makes the game; the first frame builds the level and the second runs it on.
        Create(levels.Get(), static_cast<std::uint32_t>(index));
        Frame();
        Frame();
    }

    // Held here as well as handed to the game, so the tests can read the factory's fields and call
    // CreateLevel themselves.
    Core::Ref<MyLevelFactory> levels;
};

// Checks one layer against its row. The cell size of 100, the scale of 1 and the rotation of 0 are
// the same for each layer of each level, so they are not in the table.
void ExpectGrid(const Orvane::Layer& layer, const Grid& grid) {
    EXPECT_EQ(layer.GetGridOrigin().x, grid.x) << layer.GetName().c_str();
    EXPECT_EQ(layer.GetGridOrigin().y, grid.y) << layer.GetName().c_str();
    EXPECT_EQ(layer.GetGridWidth(), grid.width) << layer.GetName().c_str();
    EXPECT_EQ(layer.GetGridHeight(), grid.height) << layer.GetName().c_str();
    EXPECT_EQ(layer.GetGridCellSize(), 100) << layer.GetName().c_str();
    EXPECT_EQ(layer.GetScaleX(), 1.0f);
    EXPECT_EQ(layer.GetScaleY(), 1.0f);
    EXPECT_EQ(layer.GetRotation(), 0.0f);
}

// The layer's static segments: exactly one, the one of its own file.
void ExpectOwnCollisionFile(const Orvane::Layer& layer, int level, int index) {
    const Collision2D::CollisionLayer* collision = layer.GetLayerCollision();
    // A failing ASSERT leaves only this helper; the calling test goes on with its next layer.
    ASSERT_NE(collision, nullptr);
    // Slot 0 of the table is never used.
    ASSERT_EQ(collision->GetStaticLineSegmentsNumber(), 2) << "level " << level << " layer " << index;
    const Collision2D::StaticCollisionLineSegment* segment = collision->GetStaticLineSegment(1);
    ASSERT_NE(segment, nullptr);
    // The count alone would not notice swapped files, as each holds one segment. The id does:
    // index 4, layer 1 must show 1041, and 1042 would mean that it read layer 2's file.
    EXPECT_EQ(segment->GetUserId(), SegmentId(level, index)) << "level " << level << " layer " << index;
}

// Goes by dynamic_cast, so a class derived from the expected one is accepted too.
bool IsOfKind(Orvane::Level* level, LevelKind kind) {
    switch (kind) {
    case LevelKind::Splash: return dynamic_cast<SplashClass*>(level) != nullptr;
    case LevelKind::End: return dynamic_cast<End_Game*>(level) != nullptr;
    case LevelKind::Menu: return dynamic_cast<MenuLevel_Class*>(level) != nullptr;
    case LevelKind::Play: return dynamic_cast<GameLevel_Class*>(level) != nullptr;
    }
    // Each kind returns inside the switch; this covers a value outside the enum, and the function
    // must not end without a result.
    return false;
}

// Near misses sit among the real names: another capital, a number past the last level, an empty
// name and a trailing space. Each must be refused rather than matched loosely.
TEST_F(MyLevelFactoryTest, LevelNamesAreComparedExactlyAndAnUnknownNameLeavesTheIndex) {
    struct Case {
        const char* name;
        bool found;
        std::int32_t index;
    };
    const Case cases[] = {
        {.name = "splash", .found = true, .index = 0},
        {.name = "levelMenu", .found = true, .index = 1},
        {.name = "level_Tutorial1", .found = true, .index = 2},
        {.name = "level_Tutorial3", .found = true, .index = 4},
        {.name = "level_Tutorial4", .found = true, .index = 5},
        {.name = "level1", .found = true, .index = 6},
        {.name = "level3", .found = true, .index = 8},
        {.name = "end", .found = true, .index = 9},
        {.name = "Splash", .found = false, .index = 77},
        {.name = "level4", .found = false, .index = 77},
        {.name = "", .found = false, .index = 77},
        {.name = "level_Tutorial3 ", .found = false, .index = 77},
    };
    EXPECT_EQ(levels->GetLevelsCount(), 10);
    for (const Case& c : cases) {
        // 77 lies outside 0 to 9 and is set anew for each case, so a lookup that fails but still
        // writes an index is caught.
        std::int32_t index = 77;
        EXPECT_EQ(levels->GetLevelIndex(c.name, index), c.found) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

// Walks one running game through all ten levels instead of starting ten games. That also shows
// that nothing of a level stays in the factory's fields when the next one is built.
TEST_F(MyLevelFactoryTest, EveryLevelHasItsClassLayersCameraViewportMusicAndCollisionFiles) {
    StartAt(0);
    Frame(); // the camera enters its layer
    for (std::int32_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(expectedLevels[n].name);
        const ExpectedLevel& expected = expectedLevels[n];
        if (n > 0) {
            // Level 0 is already running from StartAt. For the others this only asks for the
            // change, which the next frame carries out.
            game->GoToLevel(n);
            Frames(3); // the switch, then updates that start the camera
        }
        Orvane::Level* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        // The factory's fields describe the level it built last, so they must match the current
        // level, here and in the checks of layers, viewport and camera below.
        EXPECT_EQ(level, levels->levels[n]);
        EXPECT_TRUE(IsOfKind(level, expected.kind));
        EXPECT_EQ(level->GetName(), Core::String(expected.name));
        std::int32_t index = -1;
        EXPECT_TRUE(levels->GetLevelIndex(level->GetName(), index));
        EXPECT_EQ(index, n);
        EXPECT_FALSE(level->GetClearBackBuffer());

        // The layers, in index order.
        ASSERT_EQ(level->GetLayersCount(), 3u);
        // Fetched only after the count is known to be three, so each index is valid.
        Orvane::Layer* layers[3] = {level->GetLayer(0), level->GetLayer(1), level->GetLayer(2)};
        EXPECT_EQ(layers[0], levels->hudLayer);
        EXPECT_EQ(layers[1], levels->layer1);
        EXPECT_EQ(layers[2], levels->layer2);
        // Only the HUD layer carries the level's name, as in "level1_HUD"; the other two have the
        // same names in every level, so a lookup by layer name works in each.
        EXPECT_EQ(layers[0]->GetName(), Core::String(expected.name) + "_HUD");
        EXPECT_EQ(layers[1]->GetName(), Core::String("layer1"));
        EXPECT_EQ(layers[2]->GetName(), Core::String("layer2"));
        const float zOrders[3] = {0.0f, 0.0f, 724.264f};
        for (std::uint32_t m = 0; m < 3; ++m) {
            EXPECT_EQ(layers[m]->GetIndex(), m);
            EXPECT_EQ(layers[m]->GetZOrder(), zOrders[m]);
            ExpectOwnCollisionFile(*layers[m], n, static_cast<int>(m));
        }
        ExpectGrid(*layers[0], {-400, -300, 800, 600});
        ExpectGrid(*layers[1], expected.layer1);
        ExpectGrid(*layers[2], expected.layer2);

        // The camera: the one object of "layer2".
        Orvane::Camera* camera = levels->cameras[n];
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetName(), Core::String("camera0"));
        // Tests both directions: the menu-like levels must have a plain camera just as surely as
        // the play levels must have the derived one.
        EXPECT_EQ(dynamic_cast<CameraClass*>(camera) != nullptr, expected.cameraClass);
        EXPECT_EQ(camera->GetLayer(), layers[2]);
        // Counted after the extra updates, because the camera enters its layer only with an
        // update.
        EXPECT_EQ(layers[2]->GetGameObjectsCount(), 1u);
        if (!expected.cameraClass) {
            // A CameraClass follows the character from its first update on.
            EXPECT_EQ(camera->GetPosition().x, expected.camera.x);
            EXPECT_EQ(camera->GetPosition().y, expected.camera.y);
        }

        // The viewport shows it.
        ASSERT_EQ(level->GetViewportsCount(), 1u);
        Orvane::Viewport* view = level->GetViewport(0);
        EXPECT_EQ(view, levels->viewport);
        EXPECT_EQ(view->GetCamera(), camera);
        EXPECT_EQ(view->GetPositionX(), 0);
        EXPECT_EQ(view->GetPositionY(), 0);
        EXPECT_EQ(view->GetWidth(), 800);
        EXPECT_EQ(view->GetHeight(), 600);
        EXPECT_EQ(view->GetClearColor(), (Math::Color{expected.grey, expected.grey, expected.grey, 1.0f}));

        // The music, playing since the build.
        auto* jukeBox = dynamic_cast<Orvane::JukeBox*>(level->GetJukeBox());
        if (expected.music == nullptr) {
            EXPECT_EQ(level->GetJukeBox(), nullptr);
            EXPECT_EQ(levels->mainMenuJukeBox, nullptr);
            EXPECT_EQ(levels->levelJukeBox, nullptr);
            // Only the splash row ends here; the checks below would use a jukebox it does not
            // have.
            continue;
        }
        ASSERT_NE(jukeBox, nullptr);
        // Compares addresses, not text, which works because the table holds the MenuMusic constant
        // itself.
        const bool menuMusic = expected.music == MenuMusic;
        EXPECT_EQ(jukeBox, menuMusic ? levels->mainMenuJukeBox : levels->levelJukeBox);
        // The jukebox not in use must be null again. Index 4 shows it: it plays the level music
        // right after index 3 played the menu music, so a field that was not cleared would still
        // be set.
        EXPECT_EQ(menuMusic ? levels->levelJukeBox : levels->mainMenuJukeBox, nullptr);
        ASSERT_EQ(jukeBox->GetTracks().size(), 1u);
        // The track's name is the game's folder followed by the row's text, backslashes included,
        // compared as a string.
        EXPECT_EQ(jukeBox->GetTracks()[0]->GetFileName(), game->GetDirectory() + expected.music);
        EXPECT_TRUE(jukeBox->IsMusicPlaying());
        EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
        EXPECT_NE(jukeBox->GetCurrentSource(), nullptr);
        EXPECT_TRUE(jukeBox->GetRepeat());
        EXPECT_FALSE(jukeBox->GetShuffle());
        EXPECT_EQ(jukeBox->GetFadeTime(), 0.0f);
        EXPECT_EQ(jukeBox->GetTargetVolume(), 1.0f);
    }
}

TEST_F(MyLevelFactoryTest, TheCameraClassStartsWhereTheLevelListPutsIt) {
    // Built directly, not started: the position the builder gave.
    StartAt(0);
    // Indices 2 to 8 are the play levels, the rows whose camera is a CameraClass and whose
    // position the level test leaves out.
    for (std::int32_t n = 2; n <= 8; ++n) {
        // CreateLevel builds without making the level current, so no update moves the camera
        // before it is read. The reference releases each level at the end of its pass.
        Core::Ref<Orvane::Level> level(levels->CreateLevel(static_cast<std::uint32_t>(n)));
        ASSERT_TRUE(level);
        Orvane::Camera* camera = levels->cameras[n];
        ASSERT_NE(dynamic_cast<CameraClass*>(camera), nullptr) << n;
        EXPECT_EQ(camera->GetPosition().x, expectedLevels[n].camera.x) << n;
        EXPECT_EQ(camera->GetPosition().y, expectedLevels[n].camera.y) << n;
    }
}

// The actors are made before the index is judged, so even a refused index leaves a new set in the
// factory and in the game's asset list.
TEST_F(MyLevelFactoryTest, AnIndexOutsideTheListGivesNoLevelButNewActors) {
    StartAt(0);
    // 10 is the first index past the list, and -1 turns into the largest unsigned value, so both
    // the edge and the far end of the range are tried.
    for (const std::uint32_t index : {10u, static_cast<std::uint32_t>(-1)}) {
        // Copied, because the call below overwrites the factory's array in place.
        const std::vector<Collision2D::CollisionActor*> before(std::begin(levels->collisionActors),
                                                               std::end(levels->collisionActors));
        const std::size_t assets = game->GetCollisionAssets().size();
        EXPECT_EQ(levels->CreateLevel(index), nullptr) << index;
        // Each call appends 64 assets and takes none away, so the second pass starts from a count
        // 64 higher than the first. Being fatal, the check also guards the indexing below.
        ASSERT_EQ(game->GetCollisionAssets().size(), assets + 64) << index;
        for (int k = 0; k < MyLevelFactory::CollisionActorCount; ++k) {
            EXPECT_NE(levels->collisionActors[k], nullptr);
            EXPECT_NE(levels->collisionActors[k], before[static_cast<std::size_t>(k)]);
            // The new actors stand at the end of the asset list in the order of the factory's
            // array: actor k is at the old count plus k.
            EXPECT_EQ(game->GetCollisionAssets()[assets + static_cast<std::size_t>(k)],
                      levels->collisionActors[k]);
        }
    }
    // Neither refused index touched the level that was running.
    EXPECT_EQ(CurrentLevel()->GetName(), Core::String("splash"));
}

TEST_F(MyLevelFactoryTest, ResetForgetsTheLevelsObjectsButNotTheActors) {
    StartAt(1);
    // Gives every slot a pointer that is not null, so a slot that Reset misses shows up wherever
    // it lies in the table.
    for (Orvane::GameObject*& slot : levelObjectPointers)
        slot = levels->cameras[1];
    const std::vector<Collision2D::CollisionActor*> actors(std::begin(levels->collisionActors),
                                                           std::end(levels->collisionActors));
    // Makes sure there is something to forget; the null check after Reset would prove nothing if
    // the field had been empty before.
    ASSERT_NE(levels->mainMenuJukeBox, nullptr);
    levels->Reset();
    for (Orvane::GameObject* slot : levelObjectPointers)
        ASSERT_EQ(slot, nullptr);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(levels->cameras[n], nullptr);
        EXPECT_EQ(levels->levels[n], nullptr);
    }
    EXPECT_EQ(levels->viewport, nullptr);
    EXPECT_EQ(levels->hudLayer, nullptr);
    EXPECT_EQ(levels->layer1, nullptr);
    EXPECT_EQ(levels->layer2, nullptr);
    EXPECT_EQ(levels->mainMenuJukeBox, nullptr);
    EXPECT_EQ(levels->levelJukeBox, nullptr);
    // Compares the pointers in order, so the actors must be neither replaced nor moved.
    EXPECT_EQ(std::vector<Collision2D::CollisionActor*>(std::begin(levels->collisionActors),
                                                        std::end(levels->collisionActors)),
              actors);
    // Nothing was released: the level still runs.
    Frames(3);
    EXPECT_EQ(CurrentLevel()->GetName(), Core::String("levelMenu"));
}

TEST_F(MyLevelFactoryTest, RestartingBuildsASecondLevelInTheSameEntries) {
    StartAt(2);
    game->RestartLevel();
    // RestartLevel takes effect in a frame, not in the call, so frames must run before the entries
    // are read.
    Frames(2);
    EXPECT_EQ(CurrentLevel(), levels->levels[2]);
    EXPECT_NE(levels->cameras[2], nullptr);
    EXPECT_EQ(CurrentLevel()->GetName(), Core::String("level_Tutorial1"));
    // The factory keeps entries for one level at a time, so a restart at index 2 must leave the
    // other nine null.
    for (int n = 0; n < 10; ++n) {
        if (n != 2) {
            EXPECT_EQ(levels->levels[n], nullptr) << n;
        }
    }
}

TEST_F(MyLevelFactoryTest, TheCharacterCarriesTheButtonPromptInLevelsThreeToSix) {
    StartAt(0);
    struct Mount {
        std::int32_t carrier;
        std::int32_t carried;
    };
    // By level: the character's slot and the "eButton" slot.
    const Mount mounts[10] = {{-1, -1}, {-1, -1}, {-1, -1}, {107, 73}, {148, 151},
                              {188, 217}, {241, 245}, {-1, -1}, {-1, -1}, {-1, -1}};
    for (std::int32_t n = 0; n < 10; ++n) {
        // The slots of every pair hold figures, as the levels' creators
        // leave them: the builder of level n mounts only its own pair.
        std::vector<Core::Ref<Orvane::Sprite>> figures;
        for (const Mount& mount : mounts) {
            for (const std::int32_t slot : {mount.carrier, mount.carried}) {
                if (slot < 0)
                    continue;
                figures.emplace_back(new Orvane::Sprite(CadrithTest::LevelBuilder::Animations()));
                // The slot only points at the figure; the vector keeps it alive until the end of
                // the pass. The next pass puts new figures into the same eight slots before it
                // builds its level.
                levelObjectPointers[slot] = figures.back().Get();
            }
        }
        Core::Ref<Orvane::Level> level(levels->CreateLevel(static_cast<std::uint32_t>(n)));
        ASSERT_TRUE(level);
        // The level's content may have put its own player and prompt into
        // the pair's slots: the builder mounts whatever the slots hold then,
        // and no other pair's figure.
        Orvane::GameObject* carried =
            mounts[n].carried < 0 ? nullptr : levelObjectPointers[mounts[n].carried];
        int strayMounts = 0;
        // Counts mounted figures other than this level's own prompt. In level 3 a mounted figure
        // from slot 151 counts as one; in a level without a pair carried is null, so any mounted
        // figure counts.
        for (const auto& figure : figures)
            strayMounts += figure->IsMounted() && figure.Get() != carried ? 1 : 0;
        EXPECT_EQ(strayMounts, 0) << n;
        // Levels without a pair are done here, before -1 could be used as an index.
        if (mounts[n].carrier < 0)
            continue;
        Orvane::GameObject* carrier = levelObjectPointers[mounts[n].carrier];
        ASSERT_NE(carried, nullptr) << n;
        EXPECT_TRUE(carried->IsMounted()) << n;
        EXPECT_EQ(carried->GetMountSupport(), carrier) << n;
        // The level's own creators may have placed the pair (the character
        // on its start): the carried one follows the carrier's move.
        const Math::Point2D carrierStart = carrier->GetPosition();
        const Math::Point2D carriedStart = carried->GetPosition();
        // The check is on the shift and not on fixed places: whatever offset the pair has, a move
        // of the carrier by (50, 20) must move the prompt by just as much.
        carrier->SetPosition(Math::Point2D(carrierStart.x + 50.0f, carrierStart.y + 20.0f));
        EXPECT_EQ(carried->GetPosition().x, carriedStart.x + 50.0f) << n;
        EXPECT_EQ(carried->GetPosition().y, carriedStart.y + 20.0f) << n;
        // Taken apart while both are surely alive. At the end of the pass the level is released
        // first and the figures after it, and the two may belong to different owners.
        carrier->UnMount(carried);
    }
}

TEST_F(MyLevelFactoryTest, AMountWithAnEmptySlotIsLeftOut) {
    StartAt(0);
    Core::Ref<Orvane::Sprite> character(new Orvane::Sprite(CadrithTest::LevelBuilder::Animations()));
    levelObjectPointers[107] = character.Get(); // slot 73 stays empty
    // Level 3 mounts slot 73 on slot 107. With only the carrier there, the build must still
    // succeed and leave it with no mounts.
    Core::Ref<Orvane::Level> level(levels->CreateLevel(3));
    ASSERT_TRUE(level);
    EXPECT_EQ(character->GetMountsCount(), 0u);
}

// --- The game's registered classes.

TEST(CadrithClassRegistry, EveryGameClassIsCreatedByItsName) {
    // The text must match the registered name to the letter, underscores included, as in
    // "End_Game"; the type beside it is the class the created object must have.
    CadrithTest::ExpectCreatedByRegisteredName<BaseObject>("BaseObject");
    CadrithTest::ExpectCreatedByRegisteredName<BasicSpriteClass>("BasicSpriteClass");
    CadrithTest::ExpectCreatedByRegisteredName<BoxClass>("BoxClass");
    CadrithTest::ExpectCreatedByRegisteredName<ButtonClass>("ButtonClass");
    CadrithTest::ExpectCreatedByRegisteredName<CameraClass>("CameraClass");
    CadrithTest::ExpectCreatedByRegisteredName<CharacterClass>("CharacterClass");
    CadrithTest::ExpectCreatedByRegisteredName<End_Game>("End_Game");
    CadrithTest::ExpectCreatedByRegisteredName<FadeClass>("FadeClass");
    CadrithTest::ExpectCreatedByRegisteredName<GameLevel_Class>("GameLevel_Class");
    CadrithTest::ExpectCreatedByRegisteredName<MenuLevel_Class>("MenuLevel_Class");
    CadrithTest::ExpectCreatedByRegisteredName<MouseGUI>("MouseGUI");
    CadrithTest::ExpectCreatedByRegisteredName<MouseSprite>("MouseSprite");
    CadrithTest::ExpectCreatedByRegisteredName<SelectionBox>("SelectionBox");
    CadrithTest::ExpectCreatedByRegisteredName<SignClass>("SignClass");
    CadrithTest::ExpectCreatedByRegisteredName<SplashClass>("SplashClass");
}

// --- The program's game.

TEST(CadrithStartup, RecordAsksForAWindowOf800By600) {
    const Engine::ApplicationSettings settings = MakeStartupSettings();
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.refreshRate, 85);
    EXPECT_EQ(settings.multisampleSamples, 0);
    // The window starts small on purpose of the checks elsewhere: the switch to full screen
    // belongs to the first frame, not to these settings.
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_TRUE(settings.vsync);
}

// Does for the tests without the fixture what its Reset does: it empties the global slots once
// their game is gone.
void ForgetLevelObjects() {
    for (Orvane::GameObject*& slot : levelObjectPointers)
        slot = nullptr;
}

TEST(CadrithCreateGame, TheProgramsGameBuildsTheSplashScreenInItsFirstUpdateOnOpenGL) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    {
        // The inner block ends the game's life before the slots are cleared after it, the same
        // order as in the fixture's destructor.
        Core::Ref<Engine::Application> application = CreateGame(0, nullptr);
        // Only borrowed: the application reference owns the game, so this pointer is good until
        // the block ends.
        auto* game = dynamic_cast<MyGame*>(application.Get());
        ASSERT_NE(game, nullptr);
        EXPECT_NE(dynamic_cast<MyLevelFactory*>(game->GetLevelFactory()), nullptr);
        EXPECT_EQ(game->GetStartingLevelIndex(), 0);
        const Core::Ref<Renderer::IRenderer>& renderer = game->GetRenderer();
        ASSERT_TRUE(renderer);
        const Renderer::RendererSettings settings = renderer->GetSettings();
        EXPECT_EQ(settings.width, 800);
        EXPECT_EQ(settings.height, 600);
        EXPECT_EQ(settings.refreshRate, 85);
        EXPECT_TRUE(settings.vsync);
        EXPECT_FALSE(settings.fullScreen);
        // Creating the game builds no level; the splash screen must appear in the first update and
        // not before.
        EXPECT_EQ(game->GetCurrentLevel(), nullptr);

        // The game's update alone: the frame lock would wait for a clock
        // that moves only between frames.
        Orvane::GameSession<> frames;
        frames.Attach(game);
        frames.Frame();
        ASSERT_NE(game->GetCurrentLevel(), nullptr);
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("splash"));
        EXPECT_NE(dynamic_cast<SplashClass*>(game->GetCurrentLevel()), nullptr);
        // Every level builds and runs on the real renderer, whatever of
        // its content is there.
        frames.Frames(5);
        // Index 0 is already running. The names come from the factory's own list here, as the
        // level test above has compared that list with the expected one.
        for (std::int32_t n = 1; n < 10; ++n) {
            game->GoToLevel(n);
            frames.Frames(3);
            ASSERT_NE(game->GetCurrentLevel(), nullptr);
            EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String(MyLevelFactory::GetLevelName(n)));
        }
    }
    ForgetLevelObjects();
}

// Has the form NewCadrithGame takes for making a renderer. The recording one keeps the calls made
// to it, which lets the test count the full-screen toggles.
Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

TEST(CadrithCreateGame, TheGameGoesFullScreenInItsFirstUpdateAndOnlyThen) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    {
        Core::Ref<MyGame> game = NewCadrithGame(&MakeRecordingRenderer);
        // The cast needs no check at run time, since MakeRecordingRenderer made this renderer. The
        // reference is valid only while the game lives.
        auto& recording = static_cast<Renderer::RecordingRenderer&>(*game->GetRenderer());
        EXPECT_FALSE(game->IsFullScreen());
        Orvane::GameSession<> frames;
        frames.Attach(game.Get());
        frames.Frame();
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("splash"));
        EXPECT_TRUE(game->IsFullScreen());
        EXPECT_EQ(recording.CountCalls(Renderer::Operation::ToggleFullScreen), 1u);
        frames.Frames(5);
        game->GoToLevel(LevelIndex::LevelMenu);
        frames.Frames(3);
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), Core::String("levelMenu"));
        EXPECT_TRUE(game->IsFullScreen());
        // The count covers the whole run, so 1 after a level change means that neither the later
        // frames nor the menu's start toggled again.
        EXPECT_EQ(recording.CountCalls(Renderer::Operation::ToggleFullScreen), 1u);
    }
    ForgetLevelObjects();
}

} // namespace MyLevelFactoryTests
