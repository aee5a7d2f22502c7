// MyGame: its settings, its clock, the quit chord, the first-frame switch
// to full screen, the mouse in screen and world coordinates and the lookup
// of objects by name; and the fixture the game's tests share.

#include "CadrithTestSupport.h"

#include "pal/PAL_MessageBox.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_AdapterInformation.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace MyGameTests {

using CadrithTest::FrameSeconds;
using CadrithTest::LevelBuilder;

// The quit test holds keys by their Input names, so the build must stop if the game's chord ever
// moves to other keys; its cases would then press keys the game does not watch.
static_assert(Input::KeyLeftAlt == MyGame::QuitHeldKey && Input::KeyF4 == MyGame::QuitTriggerKey);

// A class derived from the sprite, standing in for the game's sprite
// classes in the lookup rules.
class Figure : public Orvane::Sprite {
public:
    Figure() : Orvane::Sprite(LevelBuilder::Animations()) {}
};

// Adds to the shared fixture a start with two levels and a way to count quit requests; the game,
// its factory and the recording renderer come from the base.
class MyGameTest : public CadrithTest::GameFixture {
protected:
    // Two standard levels, "first" and "second".
    void StartTwoLevels() {
        // Levels are numbered as they are added: "first" gets index 0, where the game starts, and
        // "second" index 1, which GoToLevel(1) asks for. Both must be there before Start.
        AddLevel("first");
        AddLevel("second");
        Start();
    }
    // Takes the quit messages out of SDL's queue; how many there were.
    static int TakeQuitMessages() {
        // With a null buffer SDL_PEEKEVENT only counts the matching events and leaves them queued,
        // hence the flush after it. Without the flush the next call would count the same messages
        // again.
        const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
        SDL_FlushEvent(SDL_QUIT);
        return count;
    }
};

// The boxes shown, caption and text, without showing any.
std::vector<std::string> shownBoxes;
// Stands in for SDL's message box, so no run waits for a click. It reports success (0) with no
// button pressed (-1) and keeps the caption and text joined by "|", which the checks below split
// on.
int RecordBox(const SDL_MessageBoxData* data, int* buttonId) {
    shownBoxes.push_back(std::string(data->title) + "|" + data->message);
    *buttonId = -1;
    return 0;
}

// Three folders cover the outcomes: "missing" has no Resources at all, "file" has a plain file of
// that name, and "whole" has a real folder. Only the last may pass.
TEST(MyGameResources, AMissingOrUnreadableResourceFolderIsToldOnceWithItsPath) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders;
    // remove_all clears what an earlier process with the same id may have left.
    const fs::path root = fs::path(testing::TempDir()) / ("cadrith_resources_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "missing");
    fs::create_directories(root / "file");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // first check looks at it.
    std::ofstream(root / "file" / "Resources") << "not a folder";
    fs::create_directories(root / "whole" / "Resources");

    // The list is global, so boxes recorded earlier in the process would spoil the count of two.
    shownBoxes.clear();
    const PAL::MessageBoxHook previous = PAL::SetMessageBoxHook(&RecordBox);
    testing::internal::CaptureStderr();
    // The second round asks about the same folders again: the answers must stay the same, while
    // the message and the box must not come a second time.
    for (int time = 0; time < 2; ++time) {
        EXPECT_FALSE(MyGame::CheckResourceFolder(Core::String((root / "missing").string())));
        EXPECT_FALSE(MyGame::CheckResourceFolder(Core::String((root / "file").string())));
        EXPECT_TRUE(MyGame::CheckResourceFolder(Core::String((root / "whole").string())));
    }
    // Put back before the checks, since a failing ASSERT leaves the test at once and would keep
    // the recorder installed for later tests.
    PAL::SetMessageBoxHook(previous);
    const std::string consequence = " (the game runs with placeholders)\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "the Resources folder cannot be read: " + (root / "missing" / "Resources").string() +
                  consequence + "the Resources folder cannot be read: " +
                  (root / "file" / "Resources").string() + consequence);
    // A player who never sees standard error is told in a box, once per
    // folder: where the content was looked for and how to write it there.
    ASSERT_EQ(shownBoxes.size(), 2u);
    for (const auto& [box, folder] :
         {std::pair{shownBoxes[0], root / "missing"}, std::pair{shownBoxes[1], root / "file"}}) {
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // caption is exactly "Cadrith".
        EXPECT_EQ(box.rfind("Cadrith|", 0), 0u) << box;
        EXPECT_NE(box.find("    " + (folder / "Resources").string() + "\n"), std::string::npos) << box;
        EXPECT_NE(box.find("scripts/play"), std::string::npos) << box;
        EXPECT_NE(box.find("build/release/bin/cadrith_content " + folder.string()), std::string::npos)
            << box;
    }
    fs::remove_all(root);
}

TEST_F(MyGameTest, TheConstructorAppliesTheGamesSettings) {
    Start();
    EXPECT_DOUBLE_EQ(game->GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(game->IsFrameRateLocked());
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Physics2D::PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_EQ(game->GetTitle(), Core::String("Cadrith"));
    // The backslashes are part of the expected text: the path is compared as a string, not opened.
    EXPECT_EQ(game->GetIcon(), game->GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game->GetStartingLevelIndex(), 0);
    EXPECT_EQ(GetGame(), game.Get());
    EXPECT_EQ(MyGame::GetInstance(), game.Get());
}

TEST_F(MyGameTest, WithoutAGameThereIsNothingToFind) {
    // Holds only while no game exists, so it must come before Create; a lookup by name then gives
    // null instead of failing.
    EXPECT_EQ(GetGame(), nullptr);
    EXPECT_EQ(FindGameObjectByName("camera0"), nullptr);
    AddLevel("only");
    Create();
    EXPECT_EQ(FindGameObjectByName("camera0"), nullptr); // no level before the first frame
    Frame();
    EXPECT_NE(FindGameObjectByName("camera0"), nullptr);
}

TEST_F(MyGameTest, EveryUpdateOfTheFixtureLastsExactlyOneSixtiethOfASecond) {
    AddLevel("only");
    Start();
    EXPECT_EQ(game->gameTime, 0.0f);
    float expected = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        // Summed step by step as the game's clock is, so both round alike and can be compared
        // exactly. A single product such as 120 * FrameSeconds could differ in its last bits.
        expected += FrameSeconds;
        ASSERT_EQ(game->gameTime, expected) << frame;
    }
}

TEST_F(MyGameTest, TheFirstFrameStartsTheClockAtZeroAndSwitchesToFullScreenOnce) {
    StartTwoLevels();
    EXPECT_FALSE(MakeStartupSettings().fullScreen); // created windowed
    // The started game has already run its first frame, so it is dropped and a new one only
    // created; that leaves the first frame to be watched here.
    game.Reset();
    Create();
    // A value the clock would not have by itself, so the 0 found after the frame proves that the
    // first level's start set it.
    game->gameTime = 5.0f;
    EXPECT_FALSE(game->IsFullScreen());
    Frame(); // the first level: BeforeLevelStart
    EXPECT_EQ(game->gameTime, 0.0f);
    EXPECT_TRUE(game->IsFullScreen());
    EXPECT_EQ(Recording().CountCalls(Renderer::Operation::ToggleFullScreen), 1u);
    EXPECT_EQ(Recording().GetSettings().width, 800); // the client area stays 800 x 600
    EXPECT_EQ(Recording().GetSettings().height, 600);

    Frame(); // the zero-length step
    Frames(30);
    EXPECT_FLOAT_EQ(game->gameTime, 30.0f * FrameSeconds);
    game->GoToLevel(1);
    Frame(); // the switch, then this frame's update
    EXPECT_EQ(CurrentLevel()->GetName(), Core::String("second"));
    // The clock stood at 30 steps; the switching frame adds one and these thirty add 29, so 30 + 1
    // + 29 = 60 steps, one second in all.
    Frames(30); // the first of them runs no update: it is timed from the switch
    // A level change resets nothing and switches nothing.
    EXPECT_NEAR(game->gameTime, 60.0f * FrameSeconds, 1e-5f);
    EXPECT_TRUE(game->IsFullScreen());
    // Still the one call from the first frame: a second toggle would take the game back to a
    // window.
    EXPECT_EQ(Recording().CountCalls(Renderer::Operation::ToggleFullScreen), 1u);
}

// Each case runs two updates, the keys of "first" and then those of "then" on top of them, because
// the chord needs Left Alt held and F4 newly down in the same update.
TEST_F(MyGameTest, LeftAltHeldWithF4GoingDownQuitsAndNothingElseDoes) {
    struct Case {
        const char* what;
        std::vector<int> first; // held in one update
        std::vector<int> then;  // held in addition in the next
        bool quits;
    };
    const Case cases[] = {
        {.what = "Alt held, then F4",
         .first = {Input::KeyLeftAlt},
         .then = {Input::KeyF4},
         .quits = true},
        {.what = "Alt and F4 at once",
         .first = {},
         .then = {Input::KeyLeftAlt, Input::KeyF4},
         .quits = true},
        {.what = "F4 held, then Alt",
         .first = {Input::KeyF4},
         .then = {Input::KeyLeftAlt},
         .quits = false},
        {.what = "Right Alt, then F4",
         .first = {Input::KeyRightAlt},
         .then = {Input::KeyF4},
         .quits = false},
        {.what = "F4 alone", .first = {}, .then = {Input::KeyF4}, .quits = false},
        {.what = "Left Alt alone", .first = {Input::KeyLeftAlt}, .then = {}, .quits = false},
    };
    AddLevel("only");
    Start();
    // Empties the queue of quit messages left from before, which the first case would otherwise
    // count as its own.
    TakeQuitMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game must see one update with every key up. Otherwise F4, still held from the case
        // before, would not count as going down in the next one.
        ReleaseAll();
        Frame();
        for (int key : c.first)
            HoldKey(key);
        // This update makes the first keys old ones. In "F4 held, then Alt", F4 is therefore no
        // longer going down when Alt arrives, and nothing quits.
        Frame();
        for (int key : c.then)
            HoldKey(key);
        Frame();
        EXPECT_EQ(TakeQuitMessages(), c.quits ? 1 : 0);
    }
}

TEST_F(MyGameTest, TheMouseIsMappedFromTheScreenCentreAndTheFirstViewportsCamera) {
    struct Case {
        int mouseX, mouseY;
        Math::Point2D screen, world;
    };
    // Screen is the pixel less (400, 300), and world is screen plus the camera's (1000, 300).
    // Pixel (0, 0) gives (-400, -300) and then (600, 0); the last pixel (799, 599) gives only 399
    // and 299.
    const Case cases[] = {
        {.mouseX = 400, .mouseY = 300, .screen = {0, 0}, .world = {1000, 300}},
        {.mouseX = 0, .mouseY = 0, .screen = {-400, -300}, .world = {600, 0}},
        {.mouseX = 799, .mouseY = 599, .screen = {399, 299}, .world = {1399, 599}},
    };
    AddLevel("only", [](LevelBuilder& level) { level.Camera().SetPosition(1000.0f, 300.0f); });
    Start();
    for (const Case& c : cases) {
        MoveMouse(c.mouseX, c.mouseY);
        Frame();
        EXPECT_EQ(game->GetMouseScreenPosition(), c.screen) << c.mouseX << ", " << c.mouseY;
        EXPECT_EQ(game->GetMouseWorldPosition(), c.world) << c.mouseX << ", " << c.mouseY;
    }
}

TEST_F(MyGameTest, WithoutACameraTheWorldPositionIsTheScreenPosition) {
    // Goes to the factory directly, since a level made by the fixture's AddLevel comes with a
    // "camera0"; this one has a layer and nothing else.
    factory->AddLevel("bare", [](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
        level.AddLayer(new Orvane::Layer(0.0f));
    });
    Start();
    MoveMouse(100, 500);
    Frame();
    EXPECT_EQ(game->GetMouseWorldPosition(), Math::Point2D(-300, 200));
}

TEST_F(MyGameTest, FindTakesTheFirstObjectOfTheTypeInLayerOrderThenFilingOrder) {
    AddLevel("find", [](LevelBuilder& level) {
        // Filed first under the shared name, so a lookup that ignored the type would return the
        // camera where a sprite is asked for.
        level.Add(new Orvane::Camera(), "thing", level.Layer1());
        // Added before the layer1 sprites yet not the expected result: the layer's place counts
        // before the order of adding, so the sprite at x = 1 wins over this one at x = 3.
        level.AddSprite("thing", level.Layer2(), {3, 0});
        level.AddSprite("thing", level.Layer1(), {1, 0});
        level.AddSprite("thing", level.Layer1(), {2, 0});
        // A plain sprite "character" before the derived one in a later layer.
        level.AddSprite("character", level.Layer1(), {4, 0});
        level.Add(new Figure(), "character", level.Layer2(), {5, 0});
        level.Add(new Figure(), "figure", level.Hud(), {6, 0});
    });
    Start();
    Orvane::Sprite* sprite = FindSpriteByName("thing");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition().x, 1.0f);
    EXPECT_NE(dynamic_cast<Orvane::Camera*>(FindGameObjectByName("thing")), nullptr);
    // The name exists, but no sound bears it, so the result is null rather than an object of
    // another type.
    EXPECT_EQ(FindSoundByName("thing"), nullptr);
    EXPECT_EQ(FindSpriteByName("nothing"), nullptr);

    Figure* figure = FindObjectByName<Figure>("character");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetPosition().x, 5.0f); // the plain sprite is skipped
    EXPECT_EQ(FindSpriteByName("character")->GetPosition().x, 4.0f);
    EXPECT_EQ(FindSpriteByName("figure")->GetPosition().x, 6.0f); // a derived class is a sprite
}

TEST_F(MyGameTest, AnObjectIsFoundFromItsInsertionUntilItIsTakenOut) {
    AddLevel("only");
    Start();
    Orvane::Layer* layer = CurrentLevel()->FindLayer("layer2");
    // The test keeps its own reference, so the object outlives its removal from the layer and the
    // last lookup tells only whether it is still filed.
    Core::Ref<Orvane::Sprite> added(new Orvane::Sprite(LevelBuilder::Animations()));
    added->SetName("late");
    ASSERT_TRUE(layer->AddGameObject(added.Get()));
    EXPECT_EQ(FindSpriteByName("late"), added.Get()); // still pending
    Frame();
    EXPECT_EQ(FindSpriteByName("late"), added.Get());
    layer->RemoveGameObject(added.Get());
    // No frame runs in between: the removal must take effect for lookups at once, as the insertion
    // did.
    EXPECT_EQ(FindSpriteByName("late"), nullptr);
}

TEST_F(MyGameTest, TheFixtureBuilderMakesFloorsSoundsAndTileMaps) {
    // Filled by reference when the level is built inside Start, so it must outlive that call and
    // can only be checked after it. A value still 0 would mean that no floor was made.
    std::uint32_t floor = 0;
    AddLevel("built", [&floor](LevelBuilder& level) {
        floor = level.AddFloor({-400, -200}, {400, -200});
        level.AddSound("spring");
        Orvane::TileMap* map = level.AddTileMap("tree", 4, 3, {64, 32});
        map->SetTile(1, 2, Orvane::TileBankEntry(2, 0));
    });
    Start();
    EXPECT_NE(floor, 0u);
    Orvane::Sound* sound = FindSoundByName("spring");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->Play(true)); // the tone was written and loaded
    auto* map = FindObjectByName<Orvane::TileMap>("tree");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetColumnsCount(), 4u);
    EXPECT_EQ(map->GetTile(1, 2), Orvane::TileBankEntry(2, 0));
}

// --- Under an X server: the window itself switches.

bool OnX11() {
    // SDL returns null while no video driver is initialised, and strcmp must not be given that.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

class MyGameUnderX11 : public CadrithTest::GameFixture {
protected:
    // Without X11 the tests are skipped, unless CADRITH_TEST_REQUIRE_X11 is "1": then they fail,
    // so a run set up for X11 cannot pass by skipping everything.
    void SetUp() override {
        if (!OnX11()) {
            const char* required = std::getenv("CADRITH_TEST_REQUIRE_X11");
            if (required != nullptr && std::strcmp(required, "1") == 0)
                FAIL() << "SDL runs on " << SDL_GetCurrentVideoDriver() << ", not on X11";
            GTEST_SKIP() << "needs a window system (the UnderXvfb entry runs it)";
        }
    }
};

TEST_F(MyGameUnderX11, TheWindowGoesFullScreenOnTheFirstFrameAndStaysThere) {
    AddLevel("first");
    AddLevel("second");
    // Uses the OpenGL renderer instead of the recording one, because here the flags and size of
    // the real SDL window are read back.
    Create(0, &Engine::RenderingApplication::CreateOpenGLRenderer);
    SDL_Window* window = game->GetWindow().GetHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    Frame();
    Frame();
    EXPECT_TRUE(game->IsFullScreen());
    EXPECT_TRUE(Renderer::GetAdapter()->IsFullScreenActive());
    // The full-screen-desktop flag contains this bit too, so the test accepts either of SDL's
    // full-screen modes.
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    game->GoToLevel(1);
    Frames(3);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
}

} // namespace MyGameTests
