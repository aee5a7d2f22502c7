// The scripted playthrough: the game's frame loop on a 1/60 s clock, the
// scripted devices, and the script steps that drive the game through its
// levels and check what they see on the way.

#include "tools/Cadrith_Playthrough.h"

#include "tools/Cadrith_LevelObjects.h"
#include "tools/Cadrith_PlaySession.h"

#include "core/Core_Initialize.h"
#include "core/Core_Random.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_CreateGame.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_WaterState.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_KeyCode.h"
#include "input/Input_ScriptedDeviceSource.h"
#include "input/Input_VirtualKey.h"
#include "math/Math_Initialize.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_MessageBox.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace CadrithPlay {

namespace PlaythroughDetail {

constexpr int ScreenWidth = Session::ScreenWidth;
constexpr int ScreenHeight = Session::ScreenHeight;
// The generator's seed after each level's build (the jukebox seeds it from
// the clock as a level starts).
constexpr std::uint32_t RandomSeed = 51;
// Frames a level change may take once asked for: the menus' and the
// level end's fades last 1.0 s.
constexpr int SwitchFrameLimit = 90;
// Frames a walk key is held in each play level, each way: about 80 units.
constexpr int WalkFrames = 20;
// The drag's corners stand this far from the season cell's middle on each
// axis, so that the box, snapped to the grid, covers the whole cell; the
// cell must lie this far and a little more inside the screen.
constexpr float DragReach = 64.0f;
constexpr float DragMargin = DragReach + 8.0f;

// The message boxes the game showed during a run (a script error, a fatal
// report), answered at once as the tests' hook answers them.
const std::vector<std::string>& MessageBoxes() {
    return Session::GetMessageBoxes();
}

using CadrithLevel::ObjectsOf;

// Every tile of every season object of the level, as tile bytes in a
// fixed order: a season change shows as a difference.
std::vector<std::uint8_t> SeasonTiles() {
    std::vector<std::uint8_t> tiles;
    for (BaseObject* object : ObjectsOf<BaseObject>()) {
        const std::uint32_t columns = object->GetColumnsCount();
        const std::uint32_t rows = object->GetRowsCount();
        for (std::uint32_t row = 0; row < rows; ++row)
            for (std::uint32_t column = 0; column < columns; ++column)
                tiles.push_back(object->GetTile(column, row).TileByte());
    }
    return tiles;
}

// One run: the game, its scripted devices and the frame loop. Every step
// answers false once the run failed (the first failure is kept) or the
// loop ended.
class Run {
public:
    explicit Run(const Options& options) : options(options) {}
    ~Run() { Stop(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Result Main() {
        if (Start() && SplashToMenu(ScreenshotFrame(LevelIndex::Splash) + 1) &&
            MenuToLevel("tutorial", LevelIndex::Tutorial1, true)) {
            bool going = true;
            for (std::int32_t level = LevelIndex::Tutorial1; going && level <= LevelIndex::Level3;
                 ++level)
                going = PlayLevel(level) && FinishLevel(level);
            if (going && EndScreen())
                Finish();
        }
        return Stop();
    }

    Result Path(CadrithPlay::Path path) {
        if (!Start() || !SplashToMenu(10))
            return Stop();
        bool done = false;
        switch (path) {
        case Path::MenuOne:
            done = MenuToLevel("one", LevelIndex::Level1, false) && SettleInPlayLevel();
            break;
        case Path::MenuTwo:
            done = MenuToLevel("two", LevelIndex::Level2, false) && SettleInPlayLevel();
            break;
        case Path::MenuThree:
            done = MenuToLevel("three", LevelIndex::Level3, false) && SettleInPlayLevel();
            break;
        case Path::ExitToMain:
            done = MenuToLevel("tutorial", LevelIndex::Tutorial1, false) && SettleInPlayLevel() &&
                   ExitToMainMenu();
            break;
        case Path::RestartLevel:
            done = MenuToLevel("tutorial", LevelIndex::Tutorial1, false) && SettleInPlayLevel() &&
                   RestartFromPauseMenu();
            break;
        case Path::QuitChord:
            done = MenuToLevel("tutorial", LevelIndex::Tutorial1, false) && SettleInPlayLevel() &&
                   QuitByChord();
            break;
        }
        if (done)
            Finish();
        return Stop();
    }

private:
    // --- The run's frame.

    bool Start() {
        const std::string failure = session.Start(options.renderer);
        if (!failure.empty())
            return Fail(failure);
        game = session.GetGame();
        // The update's level switch step, seen before the switch: the
        // level changes in this frame.
        game->SetStepObserver(
            [](Orvane::Game::UpdateStep step, void* data) {
                auto* run = static_cast<Run*>(data);
                if (step == Orvane::Game::UpdateStep::LevelSwitch && run->game->IsLevelSwitchPending())
                    run->switched = true;
            },
            this);
        Log("game made; splash next");
        return Frame() && ExpectLevel(LevelIndex::Splash);
    }

    // The loop's frame: messages, then BeginFrame, Update and EndFrame on a
    // clock one frame on. False once the loop ended or the run failed.
    bool Frame() {
        if (!result.failure.empty())
            return false;
        if (loopEnded)
            return Fail("the frame loop already ended");
        if (!session.PumpMessages()) {
            loopEnded = true;
            return false;
        }
        if (result.frames == 0) {
            // The first frame builds the starting level.
            Arrive(LevelIndex::Splash);
        }
        if (options.beforeFrame)
            options.beforeFrame(currentLevel, framesInLevel);
        session.Step();
        ++result.frames;
        ++framesInLevel;
        result.framesInLevel.back() = framesInLevel;

        if (game->GetCurrentLevel() == nullptr)
            return Fail("level " + std::to_string(game->GetCurrentLevelIndex()) + " was not built");
        if (switched) {
            // A restart keeps the index: the switch itself counts.
            switched = false;
            if (!switchExpected)
                return Fail("the game went to level " +
                            std::to_string(game->GetCurrentLevelIndex()) + " unasked");
            Arrive(game->GetCurrentLevelIndex());
        } else if (result.frames == 1) {
            // The starting level was built in this frame, after its arrival.
            Core::SeedRandom(RandomSeed);
        }
        if (!MessageBoxes().empty())
            return Fail("the game showed a message box: " + MessageBoxes().front());
        return true;
    }

    // A new level arrived (its first frame is the next one): the keys and
    // the mouse released as the switch cleared them, the generator seeded.
    void Arrive(std::int32_t index) {
        currentLevel = index;
        framesInLevel = 0;
        result.levels.push_back(index);
        result.framesInLevel.push_back(0);
        ReleaseAll();
        Core::SeedRandom(RandomSeed);
        Log("arrived in level " + std::to_string(index) + " after " +
            std::to_string(result.frames) + " frames");
    }

    bool Frames(int count) {
        for (int i = 0; i < count; ++i)
            if (!Frame())
                return false;
        return true;
    }

    // Frames until the current level has run frames of its own; a level
    // change meanwhile fails.
    bool StayUntil(int frames) {
        const std::size_t visit = result.levels.size();
        while (framesInLevel < frames) {
            if (!Frame())
                return false;
            if (result.levels.size() != visit)
                return Fail("the level changed before it ran " + std::to_string(frames) +
                            " frames");
        }
        return true;
    }

    // Frames until condition holds (tested after each), at most limit.
    bool WaitFor(const std::function<bool()>& condition, int limit, const std::string& what) {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            if (!Frame())
                return false;
        }
        return condition() || Fail("expected " + what + " within " + std::to_string(limit) +
                                   " frames");
    }

    // Frames until the level index reads index (a new visit), at most limit.
    bool ExpectArrival(std::int32_t index, int limit, const std::string& cause) {
        const std::size_t visit = result.levels.size();
        for (int i = 0; i < limit; ++i) {
            switchExpected = true;
            const bool ran = Frame();
            switchExpected = false;
            if (!ran)
                return false;
            if (result.levels.size() != visit) {
                if (currentLevel != index)
                    return Fail(cause + ": expected level " + std::to_string(index) + ", came to " +
                                std::to_string(currentLevel));
                return Settle();
            }
        }
        return Fail(cause + ": expected level " + std::to_string(index) + " within " +
                    std::to_string(limit) + " frames");
    }

    // The switch cleared the keyboard, which then waits for an update with
    // every key up; the frame after the switch runs no update. Two frames
    // with nothing held and the mouse still.
    bool Settle() {
        ReleaseAll();
        const std::size_t visit = result.levels.size();
        if (!Frames(2))
            return false;
        return result.levels.size() == visit || Fail("the level changed again at once");
    }

    bool ExpectLevel(std::int32_t index) {
        if (game->GetCurrentLevelIndex() != index)
            return Fail("expected level " + std::to_string(index) + ", the game is in " +
                        std::to_string(game->GetCurrentLevelIndex()));
        return true;
    }

    // The run ended as scripted.
    void Finish() {
        if (result.failure.empty())
            result.ok = true;
    }

    // Tears the game down as the main routine does and puts back what the
    // run replaced; the result.
    Result Stop() {
        game = nullptr;
        session.Stop();
        result.loopEnded = loopEnded;
        if (!result.failure.empty())
            result.ok = false;
        return std::move(result);
    }

    bool Fail(const std::string& what) {
        if (result.failure.empty()) {
            std::ostringstream out;
            out << "level " << currentLevel << ", after " << framesInLevel << " frames: " << what;
            result.failure = out.str();
            result.ok = false;
            Log("failed: " + result.failure);
        }
        return false;
    }

    void Log(const std::string& line) const {
        if (options.log)
            options.log(line);
    }

    // --- Input, by engine key code; each press on a frame of its own.

    void Hold(int keyCode) { devices.HoldAsPlatform(Input::GetVirtualKey(keyCode)); }
    void Release(int keyCode) { devices.ReleaseAsPlatform(Input::GetVirtualKey(keyCode)); }
    void ReleaseAll() {
        devices.ReleaseAll();
        devices.buttons = 0;
    }
    // Down for one frame, up for the next.
    bool Tap(int keyCode) {
        Hold(keyCode);
        if (!Frame())
            return false;
        Release(keyCode);
        return Frame();
    }
    void HoldLeftButton(bool held) {
        if (held) {
            devices.buttons |= Input::LeftButtonBit;
            devices.Hold(Input::VirtualKey::LeftButton);
        } else {
            devices.buttons &= ~static_cast<std::uint32_t>(Input::LeftButtonBit);
            devices.Release(Input::VirtualKey::LeftButton);
        }
    }
    // The cursor at client pixel (x, y), y counted up from the bottom row.
    void MoveMouse(int x, int y) {
        devices.cursorX = devices.clientArea.x + x;
        devices.cursorY = devices.clientArea.y + devices.clientArea.height - 1 - y;
    }
    // The cursor over a point given relative to the screen's centre, y up.
    void MoveMouseToScreenPoint(Math::Point2D point) {
        MoveMouse(ScreenWidth / 2 + static_cast<int>(std::lround(point.x)),
                  ScreenHeight / 2 + static_cast<int>(std::lround(point.y)));
    }

    // --- The splash screen and the menu.

    // Stays frames on the splash screen, then skips it with Space.
    bool SplashToMenu(int frames) {
        if (!ExpectLevel(LevelIndex::Splash) || !StayUntil(frames))
            return false;
        Hold(Input::KeySpace);
        return ExpectArrival(LevelIndex::LevelMenu, 3, "Space on the splash screen");
    }

    MenuLevel_Class* Menu() {
        return dynamic_cast<MenuLevel_Class*>(game->GetCurrentLevel());
    }

    // The menu's keyboard selection, as its item name; empty for none.
    std::string SelectedItem() {
        MenuLevel_Class* menu = Menu();
        if (menu == nullptr || menu->selectedItem < 0)
            return {};
        const std::int32_t offset = menu->GetPage() == "START" ? MenuLevel_Class::LevelPageOffset : 0;
        const std::int32_t index = offset + menu->selectedItem;
        return index < MenuLevel_Class::ItemCount ? menu->itemNames[index].c_str() : "";
    }

    bool ExpectSelection(const char* page, const char* item, const std::string& after) {
        MenuLevel_Class* menu = Menu();
        if (menu == nullptr)
            return Fail("the main menu is not a MenuLevel_Class");
        if (menu->GetPage() != page || SelectedItem() != item)
            return Fail("after " + after + " expected page " + page + " with \"" + item +
                        "\" selected, found page " + menu->GetPage().c_str() + " with \"" +
                        SelectedItem() + "\"");
        return true;
    }

    // From the main page by keyboard: Down, Up, Enter open the level page;
    // Down moves to "tutorial", further Downs to "one", "two", "three";
    // Enter chooses. With stay, the menu runs its full frames first.
    bool MenuToLevel(const char* item, std::int32_t level, bool stay) {
        if (!ExpectLevel(LevelIndex::LevelMenu))
            return false;
        MenuLevel_Class* menu = Menu();
        if (menu == nullptr)
            return Fail("the main menu is not a MenuLevel_Class");
        // The page opens in the level's first updates; its first update
        // ignores keys.
        if (!WaitFor([menu] { return menu->GetPage() == "MAIN"; }, 10, "the main page") ||
            !StayUntil(stay ? 90 : framesInLevel + 2))
            return false;
        if (!Tap(Input::KeyDown) || !ExpectSelection("MAIN", "options", "Down") ||
            !Tap(Input::KeyUp) || !ExpectSelection("MAIN", "start", "Down, Up") ||
            !Tap(Input::KeyEnter) || !Tap(Input::KeyDown) ||
            !ExpectSelection("START", "tutorial", "Enter on \"start\", Down"))
            return false;
        for (int i = 0; SelectedItem() != item && i < 3; ++i)
            if (!Tap(Input::KeyDown))
                return false;
        if (!ExpectSelection("START", item, "Down to the item") ||
            !StayUntil(stay ? ScreenshotFrame(LevelIndex::LevelMenu) + 1 : framesInLevel))
            return false;
        Hold(Input::KeyEnter);
        return ExpectArrival(level, SwitchFrameLimit,
                             std::string("Enter on \"") + item + "\"");
    }

    // --- The play levels.

    CharacterClass* Character() { return FindCharacterByName("character"); }

    GameLevel_Class* PlayLevelObject() {
        return dynamic_cast<GameLevel_Class*>(game->GetCurrentLevel());
    }

    std::string PauseState() {
        GameLevel_Class* level = PlayLevelObject();
        return level != nullptr && level->GetPauseTM() != nullptr
                   ? level->GetPauseTM()->GetCurrentStateName().c_str()
                   : "";
    }

    std::string MovementState() {
        CharacterClass* c = Character();
        return c != nullptr ? c->GetMovementSM()->GetCurrentStateName().c_str() : "";
    }

    static std::string Where(Math::Point2D p) {
        std::ostringstream out;
        out << "(" << p.x << ", " << p.y << ")";
        return out.str();
    }

    // The level's character is there and lands; the pause menu is closed.
    bool SettleInPlayLevel() {
        if (PlayLevelObject() == nullptr)
            return Fail("not a play level");
        if (Character() == nullptr)
            return Fail("no character named \"character\"");
        if (PauseState() != "GAME")
            return Fail("the pause machine is in \"" + PauseState() + "\", not GAME");
        return WaitFor([this] { return MovementState() == "OnGround"; }, 60,
                       "the character on the ground");
    }

    // PlayFramesPerLevel frames of scripted play: a walk right and back, a
    // jump, the pause menu opened and closed, and where the level has a
    // selection box a drag over a season object and a season key.
    bool PlayLevel(std::int32_t level) {
        // The pause menu and the free look come after the frame a picture
        // takes, which shows the level in play.
        if (!ExpectLevel(level) || !SettleInPlayLevel() || !WalkAndJump() ||
            !StayUntil(ScreenshotFrame(level) + 1) || !PauseAndResume())
            return false;
        const bool hasBoxes = !ObjectsOf<SelectionBox>().empty();
        if (level >= LevelIndex::Tutorial3 && !hasBoxes)
            return Fail("no selection box in a level with seasons");
        if (hasBoxes && !ChangeASeason())
            return false;
        const WaterState& water = GetWaterState();
        Log("level " + std::to_string(level) + ": " + std::to_string(ObjectsOf<SelectionBox>().size()) +
            " selection boxes, " + std::to_string(ObjectsOf<BaseObject>().size()) +
            " season objects; water raining " + std::to_string(water.isRaining) + ", next row " +
            std::to_string(water.waterLevel));
        return StayUntil(PlayFramesPerLevel);
    }

    // Frames with a check after each that the character lives: the
    // scripted moves stay on the floor the level starts on.
    bool LivingFrames(int count, const char* during) {
        for (int i = 0; i < count; ++i) {
            if (!Frame())
                return false;
            if (Character()->isDead != 0)
                return Fail(std::string("the character died during ") + during + " at " +
                            Where(Character()->GetPosition()));
        }
        return true;
    }

    // A short walk right (the narrowest start floor, level3's ledge, is 250
    // units wide with the start 124 from its right end), a jump in place
    // and the walk back.
    bool WalkAndJump() {
        const Math::Point2D from = Character()->GetPosition();
        Hold(Input::KeyD);
        if (!LivingFrames(WalkFrames, "the walk right"))
            return false;
        Release(Input::KeyD);
        const float walked = Character()->GetPosition().x - from.x;
        if (walked < 8.0f)
            return Fail("D held " + std::to_string(WalkFrames) + " frames moved the character from " +
                        Where(from) + " only to " + Where(Character()->GetPosition()));
        if (!LivingFrames(10, "the stop") ||
            !WaitFor([this] { return MovementState() == "OnGround"; }, 60,
                     "the character back on the ground after the walk"))
            return false;
        const float ground = Character()->GetPosition().y;
        float highest = ground;
        Hold(Input::KeySpace);
        if (!LivingFrames(1, "the jump"))
            return false;
        Release(Input::KeySpace);
        for (int i = 0; i < 40; ++i) {
            if (!LivingFrames(1, "the jump"))
                return false;
            highest = std::max(highest, Character()->GetPosition().y);
        }
        if (highest - ground < 16.0f)
            return Fail("Space rose the character only " + std::to_string(highest - ground) +
                        " units");
        const float beforeBack = Character()->GetPosition().x;
        Hold(Input::KeyA);
        if (!LivingFrames(WalkFrames, "the walk back"))
            return false;
        Release(Input::KeyA);
        if (Character()->GetPosition().x > beforeBack - 8.0f)
            return Fail("A held " + std::to_string(WalkFrames) + " frames left the character at " +
                        Where(Character()->GetPosition()));
        return LivingFrames(10, "the stop") &&
               WaitFor([this] { return MovementState() == "OnGround"; }, 60,
                       "the character on the ground after the walk back");
    }

    // Escape freezes the character under the pause menu; Escape again
    // restores it.
    bool PauseAndResume() {
        if (!Tap(Input::KeyEscape))
            return false;
        if (PauseState() != "PAUSE" || Character()->isPaused == 0)
            return Fail("Escape: expected the pause menu and a frozen character, found \"" +
                        PauseState() + "\", paused " + std::to_string(Character()->isPaused));
        const Math::Point2D frozen = Character()->GetPosition();
        if (!Frames(20))
            return false;
        if (Character()->GetPosition().x != frozen.x || Character()->GetPosition().y != frozen.y)
            return Fail("the paused character moved from " + Where(frozen) + " to " +
                        Where(Character()->GetPosition()));
        if (!Tap(Input::KeyEscape))
            return false;
        if (PauseState() != "GAME" || Character()->isPaused != 0)
            return Fail("the second Escape: expected play again, found \"" + PauseState() +
                        "\", paused " + std::to_string(Character()->isPaused));
        return true;
    }

    // The world point under the screen's centre (the first viewport's
    // camera).
    Math::Point2D CameraPosition() {
        Orvane::Level* level = game->GetCurrentLevel();
        if (Orvane::Viewport* viewport = level->GetViewport(0))
            if (Orvane::Camera* camera = viewport->GetCamera())
                return camera->GetPosition();
        return {};
    }

    // Frames until the camera has stood still for ten of them: the drag's
    // world points are reckoned from where it stands.
    bool CameraStill() {
        Math::Point2D last = CameraPosition();
        int still = 0;
        return WaitFor(
            [this, &last, &still] {
                const Math::Point2D now = CameraPosition();
                still = now.x == last.x && now.y == last.y ? still + 1 : 0;
                last = now;
                return still >= 10;
            },
            300, "the camera standing still");
    }

    // A visible seasonal cell on screen and a season its object takes that
    // changes the cell; false when the screen shows none.
    struct SeasonTarget {
        Math::Point2D world;
        int season = 0;
    };
    // The seasonal cell nearest the screen's centre: visible, of a season
    // object, in a season bank row, with a season its object takes that
    // changes it. False when the level has none.
    bool NearestSeasonCell(SeasonTarget& target) {
        const Math::Point2D camera = CameraPosition();
        float best = -1.0f;
        for (BaseObject* object : ObjectsOf<BaseObject>()) {
            if (object->GetKind() == SeasonObjectKind::None)
                continue;
            const Math::Point2D origin = object->GetPosition();
            for (std::uint32_t row = 0; row < object->GetRowsCount(); ++row)
                for (std::uint32_t column = 0; column < object->GetColumnsCount(); ++column) {
                    if (!object->GetVisibleTile(column, row))
                        continue;
                    const Orvane::TileBankEntry tile = object->GetTile(column, row);
                    if (tile.Row >= BaseObject::FirstSeasonlessBankRow)
                        continue;
                    const Math::Point2D centre(
                        origin.x + (static_cast<float>(column) + 0.5f) * BaseObject::TileSize,
                        origin.y + (static_cast<float>(row) + 0.5f) * BaseObject::TileSize);
                    const float distance =
                        std::abs(centre.x - camera.x) + std::abs(centre.y - camera.y);
                    if (best >= 0.0f && distance >= best)
                        continue;
                    for (int season = 0; season < SeasonCount; ++season)
                        if (season != tile.Row &&
                            object->IsSeasonAllowed(static_cast<Season>(season))) {
                            best = distance;
                            target.world = centre;
                            target.season = season;
                            break;
                        }
                }
        }
        return best >= 0.0f;
    }

    // The nearest seasonal cell when it lies on screen, with room around
    // it for the drag.
    bool FindSeasonTarget(SeasonTarget& target) {
        const Math::Point2D camera = CameraPosition();
        return NearestSeasonCell(target) &&
               std::abs(target.world.x - camera.x) <= ScreenWidth / 2.0f - DragMargin &&
               std::abs(target.world.y - camera.y) <= ScreenHeight / 2.0f - DragMargin;
    }

    CameraClass* Camera() { return FindCameraByName("camera0"); }

    // The free look: Left Ctrl, then W, A, S and D towards point until a
    // seasonal cell shows on screen.
    bool PanTowards(Math::Point2D point, SeasonTarget& target) {
        CameraClass* camera = Camera();
        if (camera == nullptr)
            return Fail("no camera \"camera0\" to look around with");
        if (!Tap(Input::KeyLeftControl))
            return false;
        if (camera->isPanning == 0)
            return Fail("Left Ctrl did not start the free look");
        bool found = false;
        for (int i = 0; i < 300 && !found; ++i) {
            const Math::Point2D at = CameraPosition();
            const auto toward = [this](int key, bool wanted) {
                if (wanted)
                    Hold(key);
                else
                    Release(key);
            };
            toward(Input::KeyD, point.x > at.x + ScreenWidth / 4.0f);
            toward(Input::KeyA, point.x < at.x - ScreenWidth / 4.0f);
            toward(Input::KeyW, point.y > at.y + ScreenHeight / 4.0f);
            toward(Input::KeyS, point.y < at.y - ScreenHeight / 4.0f);
            if (!Frame())
                return false;
            found = FindSeasonTarget(target);
        }
        for (int key : {Input::KeyA, Input::KeyD, Input::KeyW, Input::KeyS})
            Release(key);
        // Still for the drag: the free look moves only while a key is held.
        return Frames(2) && (found || FindSeasonTarget(target) ||
                             Fail("the free look towards " + Where(point) +
                                  " showed no seasonal cell"));
    }

    // The caller's look at the season change, and the frame it captures.
    bool ShowSeasonChange(bool after, Math::Point2D screen) {
        if (!options.seasonChange)
            return true;
        options.seasonChange(after, screen.x, screen.y);
        return Frame();
    }

    // A left drag over a seasonal cell on screen, then the season's key: a
    // tile of the level's season objects changes.
    bool ChangeASeason() {
        SeasonTarget target;
        if (!CameraStill())
            return false;
        bool panned = false;
        if (!FindSeasonTarget(target)) {
            // Nothing seasonal on screen: the player looks around.
            if (!NearestSeasonCell(target))
                return Fail("a level with a selection box has no seasonal cell to change");
            if (!PanTowards(target.world, target))
                return false;
            panned = true;
        }
        const std::vector<std::uint8_t> before = SeasonTiles();
        const Math::Point2D camera = CameraPosition();
        const Math::Point2D screen(target.world.x - camera.x, target.world.y - camera.y);
        const Math::Point2D start(screen.x - DragReach, screen.y - DragReach);
        const Math::Point2D end(screen.x + DragReach, screen.y + DragReach);
        if (!ShowSeasonChange(false, screen))
            return false;
        MoveMouseToScreenPoint(start);
        if (!Frame())
            return false;
        HoldLeftButton(true);
        if (!Frame())
            return false;
        for (int step = 1; step <= 8; ++step) {
            MoveMouseToScreenPoint(Math::Point2D(start.x + (end.x - start.x) * step / 8.0f,
                                                 start.y + (end.y - start.y) * step / 8.0f));
            if (!Frame())
                return false;
        }
        HoldLeftButton(false);
        if (!Frames(2))
            return false;
        if (!Tap(Input::Key1 + target.season) || !Frames(2))
            return false;
        if (SeasonTiles() == before)
            return Fail("a drag over " + Where(target.world) + " and season key " +
                        std::to_string(target.season + 1) + " changed no tile");
        if (!ShowSeasonChange(true, screen))
            return false;
        if (panned) {
            // Left Ctrl again: the camera glides back to the character.
            if (!Tap(Input::KeyLeftControl) ||
                !WaitFor([this] { return Camera()->isPanning == 0; }, 240,
                         "the camera back from the free look"))
                return false;
        }
        Log("level " + std::to_string(currentLevel) + ": season " +
            std::to_string(target.season + 1) + " applied at " + Where(target.world));
        return true;
    }

    // Summer over the water of every pool that covers at, from just under
    // it to the pool's top, a cell and a half either side: level3's portal
    // stands in the full sea, and its route dries a shaft down to it. A
    // character put there undried drowns, and a dead one ends no level.
    void DryAround(Math::Point2D at) {
        constexpr float Beside = 48.0f, Under = 40.0f;
        for (BaseObject* water : ObjectsOf<BaseObject>("water")) {
            const Math::Point2D corner = water->GetPosition();
            const float width = 32.0f * static_cast<float>(water->GetColumnsCount());
            const float height = 32.0f * static_cast<float>(water->GetRowsCount());
            if (water->GetKind() != SeasonObjectKind::Water || at.x < corner.x ||
                at.x > corner.x + width || at.y < corner.y || at.y > corner.y + height)
                continue;
            water->ApplySeason(Season::Summer, water->GetCell(at.x - Beside, at.y - Under),
                               water->GetCell(at.x + Beside, corner.y + height));
        }
    }

    // The character put on the level's "end": END for 1.0 s, then the next
    // level.
    bool FinishLevel(std::int32_t level) {
        if (!WaitFor([this] { return Character() != nullptr && Character()->isDead == 0; }, 240,
                     "a living character before the level's end"))
            return false;
        Orvane::Sprite* end = FindSpriteByName("end");
        if (end == nullptr)
            return Fail("no object \"end\"");
        DryAround(end->GetPosition());
        CharacterClass* c = Character();
        // Old and new position alike: no sweep through the walls between.
        const Math::Point2D onEnd(end->GetPosition().x, end->GetPosition().y + 10.0f);
        c->SetPosition(onEnd);
        c->SetOldPosition(onEnd);
        c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        if (!WaitFor([this] { return MovementState() == "END"; }, 60,
                     "the character put on \"end\" at " + Where(onEnd) + " in END"))
            return false;
        const int endFrame = result.frames;
        const std::int32_t next = level + 1;
        if (!ExpectArrival(next, SwitchFrameLimit, "the level's end"))
            return false;
        // The state's 1.0 s of 1/60 s updates, then the switch.
        const int waited = result.frames - endFrame;
        if (waited < 60)
            return Fail("the switch came " + std::to_string(waited) +
                        " frames after END began, before its 1.0 s");
        return true;
    }

    // The end screen runs its course and returns to the splash screen.
    bool EndScreen() {
        if (!ExpectLevel(LevelIndex::End) || !StayUntil(ScreenshotFrame(LevelIndex::End) + 1))
            return false;
        // 5.5 s of walk, 3.0 s standing, 1.0 s of fade: about 570 frames.
        if (!ExpectArrival(LevelIndex::Splash, 600, "the end screen's return"))
            return false;
        return StayUntil(30);
    }

    // --- The pause menu's paths.

    // Moves the mouse over the HUD button, then clicks it; a level switch
    // during the click counts only when switching.
    bool ClickButton(const char* name, bool switching = false) {
        ButtonClass* button = FindButtonByName(name);
        if (button == nullptr)
            return Fail(std::string("no button \"") + name + "\"");
        MoveMouseToScreenPoint(button->GetPosition());
        if (!Frame())
            return false;
        HoldLeftButton(true);
        switchExpected = switching;
        const bool ran = Frame();
        HoldLeftButton(false);
        const bool released = ran && Frame();
        switchExpected = false;
        return released;
    }

    bool ExpectPauseState(const char* state, const std::string& after) {
        if (PauseState() != state)
            return Fail("after " + after + " expected the pause machine in " + state +
                        ", found \"" + PauseState() + "\"");
        return true;
    }

    bool ExitToMainMenu() {
        return Tap(Input::KeyEscape) && ExpectPauseState("PAUSE", "Escape") &&
               ClickButton("exittomain") &&
               ExpectPauseState("EXITCONFIRM", "a click on \"exittomain\"") &&
               ClickButton("yes") &&
               ExpectArrival(LevelIndex::LevelMenu, SwitchFrameLimit, "\"yes\" to leaving") &&
               StayUntil(30);
    }

    bool RestartFromPauseMenu() {
        Orvane::Sprite* start = FindSpriteByName("start");
        if (start == nullptr)
            return Fail("no object \"start\"");
        const Math::Point2D startPoint = start->GetPosition();
        Hold(Input::KeyD);
        if (!Frames(40))
            return false;
        Release(Input::KeyD);
        const Math::Point2D walked = Character()->GetPosition();
        if (std::abs(walked.x - startPoint.x) < 32.0f)
            return Fail("the walk before the restart left the character at " + Where(walked));
        const std::int32_t level = currentLevel;
        const std::size_t visit = result.levels.size();
        if (!Tap(Input::KeyEscape) || !ExpectPauseState("PAUSE", "Escape") ||
            !ClickButton("restartlevel") ||
            !ExpectPauseState("RESTARTLEVEL", "a click on \"restartlevel\"") ||
            !ClickButton("yes", true))
            return false;
        // The restart may come within the click's frames.
        if (result.levels.size() == visit) {
            if (!ExpectArrival(level, 10, "\"yes\" to the restart"))
                return false;
        } else if (currentLevel != level || !Settle()) {
            return Fail("\"yes\" to the restart: expected level " + std::to_string(level) +
                        " built again");
        }
        if (!SettleInPlayLevel())
            return false;
        const Math::Point2D again = Character()->GetPosition();
        if (std::abs(again.x - startPoint.x) > 64.0f)
            return Fail("after the restart the character stands at " + Where(again) +
                        ", not at the start " + Where(startPoint));
        return StayUntil(30);
    }

    bool QuitByChord() {
        const std::int32_t level = currentLevel;
        Hold(Input::KeyLeftAlt);
        if (!Frame())
            return false;
        Hold(Input::KeyF4);
        for (int i = 0; i < 3 && !loopEnded; ++i)
            if (!Frame() && !loopEnded)
                return false;
        if (!loopEnded)
            return Fail("Left Alt + F4 did not end the frame loop");
        if (game->GetCurrentLevelIndex() != level)
            return Fail("the level changed on the quit chord");
        return true;
    }

    const Options& options;
    Result result;
    Session session;
    Input::ScriptedDeviceSource& devices = session.GetDevices();
    // The session's game while it runs.
    MyGame* game = nullptr;

    bool loopEnded = false;
    std::int32_t currentLevel = -1;
    int framesInLevel = 0;
    bool switched = false;
    // A level switch in the frames running now is the script's own.
    bool switchExpected = false;
};

} // namespace PlaythroughDetail

const char* PathName(Path path) {
    switch (path) {
    case Path::MenuOne:
        return "menu one";
    case Path::MenuTwo:
        return "menu two";
    case Path::MenuThree:
        return "menu three";
    case Path::ExitToMain:
        return "exit to main";
    case Path::RestartLevel:
        return "restart level";
    case Path::QuitChord:
        return "Left Alt + F4";
    }
    return "unknown path";
}

Result RunMainScript(const Options& options) {
    return PlaythroughDetail::Run(options).Main();
}

Result RunPath(Path path, const Options& options) {
    return PlaythroughDetail::Run(options).Path(path);
}

} // namespace CadrithPlay
