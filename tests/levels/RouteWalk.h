#pragma once

// RouteWalk: one walk of a level's key route (LevelRoutes.h) on the real
// game, with hands of one of two kinds:
//   - machine hands: every key changes in the frame the route decides it,
//     on the scripted device source; a tap is down for exactly one frame;
//   - human hands: every press and release goes through SDL's event queue
//     (SDL_PushEvent, read by the game's own SDL device source after the
//     platform layer's pump), 60 ms +- 60 ms after the route decides it,
//     and a tap is held 40 to 400 ms; the draws come from a seed, so a
//     walk that fails is played again the same way.
// The game runs on its fixed frame clock of 1/60 s, so the human times
// count in frames of that length (0 to 7 frames of delay, 3 to 24 of hold).
//
// A walk decides from what it sees, frame by frame, as a player watching
// the screen does: walk until the character stands at a step, jump, climb
// until the vine ends, look with the free look until the cell is on screen.

#include "levels/LevelRoutes.h"
#include "levels/LevelRun.h"
#include "support/SDLEvents.h"

#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_CameraClass.h"
#include "input/Input_KeyCode.h"
#include "input/Input_SDLKeyMap.h"
#include "input/Input_VirtualKey.h"
#include "pal/PAL_Main.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace LevelTests {

using LevelRoutes::Goal;
using LevelRoutes::Step;

// The SDL scancode of an engine key code under the layout SDL reports (a
// US board for the offscreen driver); SDL_SCANCODE_UNKNOWN when none.
inline SDL_Scancode ScancodeOfKey(int engineCode) {
    const std::uint8_t wanted = VirtualKeyOf(engineCode);
    for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        if (Input::VirtualKeyFromScancode(scancode, SDL_GetKeyFromScancode(scancode), false) ==
            wanted)
            return scancode;
    }
    return SDL_SCANCODE_UNKNOWN;
}

class RouteWalk : public LevelRun {
protected:
    // How a person's hands are timed: a key changes delay frames after the
    // walk decided it, each delay drawn from [0, maxDelay]; a tap is held
    // for a draw from [minHold, maxHold] frames.
    struct HumanTiming {
        std::uint32_t seed = 1;
        int maxDelay = 7; // 120 ms: 60 ms of reaction +- 60 ms
        int minHold = 3;  // 40 ms is 2.4 frames: 3 frames, 50 ms
        int maxHold = 24; // 400 ms
    };

    // Machine hands (the default): the scripted source, at once.
    void UseMachineHands() { human = false; }
    // Human hands: SDL's events from now on. Call before Start: the game's
    // devices take their source when they are made.
    void UseHumanHands(const HumanTiming& timing) {
        human = true;
        humanTiming = timing;
        random.seed(timing.seed);
        Input::SetDeviceSource(nullptr);
    }

    // The level built and started, with the hands reset (nothing held,
    // nothing pending) and the window the human hands' events name.
    void Begin(std::uint32_t level) {
        pending.clear();
        std::fill(std::begin(wanted), std::end(wanted), false);
        std::fill(std::begin(lastDue), std::end(lastDue), -1);
        frame = 0;
        sawTheEnd = false;
        Start(level);
        window = human ? game->GetMouse()->GetWindow() : nullptr;
        ASSERT_TRUE(!human || window != nullptr);
    }

    // --- One frame: what is due is delivered (pumped for the human hands),
    // then the game's update.
    void Tick() {
        Deliver();
        if (human)
            PumpMessages();
        Frame();
        ++frame;
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            Tick();
    }
    // Frames until every key change decided so far has reached the game.
    void Settle() {
        while (!pending.empty())
            Tick();
    }

    // --- The hands. Keys are engine key codes.
    // The key held from now on (or let go).
    void Want(int key, bool down) {
        if (wanted[key] == down)
            return;
        wanted[key] = down;
        Schedule({.kind = Change::Key, .key = key, .down = down}, Delay());
    }
    // Exactly these of keys held from now on.
    void WantOnly(std::initializer_list<int> keys, const std::array<int, 3>& held) {
        for (const int key : keys)
            Want(key, std::find(held.begin(), held.end(), key) != held.end());
    }
    // A press meant as a tap: down after the delay, up a hold later.
    void Tap(int key) {
        const int down = Schedule({.kind = Change::Key, .key = key, .down = true}, Delay());
        const int hold = human ? Draw(humanTiming.minHold, humanTiming.maxHold) : 1;
        Schedule({.kind = Change::Key, .key = key, .down = false}, down + hold - frame);
    }
    // Whether a press of key is decided but has not reached the game.
    bool PressPending(int key) const {
        return std::any_of(pending.begin(), pending.end(), [key](const Change& change) {
            return change.kind == Change::Key && change.key == key && change.down;
        });
    }
    // The pointer over a world point, by where the camera stands; at once.
    void PointAt(float x, float y) {
        const Math::Point2D camera = CameraPosition();
        const int cx = 400 + static_cast<int>(std::lround(x - camera.x));
        const int cy = 300 + static_cast<int>(std::lround(y - camera.y));
        Schedule({.kind = Change::Pointer, .x = cx, .y = 599 - cy}, 0);
    }
    // The left button pressed or let go, after the delay.
    void Button(bool down) { Schedule({.kind = Change::Button, .down = down}, Delay()); }

    // --- The walk.
    // Every cell of the season objects: hidden, or the bank row it shows.
    std::vector<int> SeasonTiles() const {
        std::vector<int> tiles;
        for (BaseObject* object : ObjectsOf<BaseObject>()) {
            if (object->GetKind() == SeasonObjectKind::None)
                continue;
            for (std::uint32_t row = 0; row < object->GetRowsCount(); ++row)
                for (std::uint32_t column = 0; column < object->GetColumnsCount(); ++column)
                    tiles.push_back(object->GetVisibleTile(column, row)
                                        ? object->GetTile(column, row).Row
                                        : -1);
        }
        return tiles;
    }
    bool Panning() const {
        const CameraClass* camera = FindCameraByName("camera0");
        return camera != nullptr && camera->isPanning != 0;
    }

    // Left Ctrl's free look toward the point until it is on screen, a drag
    // over it, the season's key, and the camera back to the character.
    std::string ChangeSeason(const Step& step) {
        using namespace Input;
        const float reach = step.reach, reachX = step.across > 0.0f ? step.across : reach;
        const float margin = reach + 8.0f, marginX = reachX + 8.0f;
        WantOnly({KeyA, KeyD, KeyW, KeyS}, {-1, -1, -1});
        Settle();
        bool looked = false;
        if (!OnScreen(step.x, step.y, marginX, margin)) {
            Tap(KeyLeftControl);
            Settle();
            looked = true;
            for (int i = 0; i < 300 && !OnScreen(step.x, step.y, marginX, margin); ++i) {
                const Math::Point2D at = CameraPosition();
                Want(KeyD, step.x > at.x + 400 - marginX);
                Want(KeyA, step.x < at.x - 400 + marginX);
                Want(KeyW, step.y > at.y + 300 - margin);
                Want(KeyS, step.y < at.y - 300 + margin);
                Tick();
            }
            WantOnly({KeyA, KeyD, KeyW, KeyS}, {-1, -1, -1});
            Ticks(2);
            Settle();
            if (!OnScreen(step.x, step.y, marginX, margin))
                return "the free look never showed the cell (the camera stopped at " +
                       std::to_string(static_cast<int>(CameraPosition().x)) + ", " +
                       std::to_string(static_cast<int>(CameraPosition().y)) + ")";
        }
        const std::vector<int> before = SeasonTiles();
        PointAt(step.x - reachX, step.y - reach);
        Tick();
        Button(true);
        Settle();
        for (int i = 1; i <= 8; ++i) {
            PointAt(step.x - reachX + reachX / 4 * i, step.y - reach + reach / 4 * i);
            Tick();
        }
        Button(false);
        Ticks(2);
        Settle();
        Tap(Key1 + step.season);
        Settle();
        if (SeasonTiles() == before)
            return "the drag and the key changed no tile";
        if (looked) {
            Tap(KeyLeftControl);
            Settle();
            for (int i = 0; i < 300 && Panning(); ++i)
                Tick();
        }
        // The wait lets the season work (rain filling a pool): a death in it
        // would respawn the character at the flag and hide in the next step.
        for (int i = 0; i < step.wait; ++i) {
            Tick();
            if (Character()->isDead != 0)
                return "the character died while the season worked";
        }
        return "";
    }

    // Plays one step; empty when its goal was met, otherwise what happened.
    std::string Play(const Step& step, std::uint32_t level) {
        using namespace Input;
        if (step.goal == Goal::Season)
            return ChangeSeason(step);
        CharacterClass* c = Character();
        WantOnly({KeyA, KeyD, KeyW, KeyS}, step.hold);
        if (step.jump)
            Tap(KeySpace);
        float lastX = c->GetPosition().x, highest = c->GetPosition().y;
        int stalled = 0, still = 0;
        float lowest = highest, previousY = highest;
        bool fell = false;
        // A person's keys reach the game later: the step waits for them.
        const int within = step.within + (human ? humanTiming.maxDelay + humanTiming.maxHold : 0);
        // A jump off a vine pressed while W was still down is caught again
        // by W: the character still hangs there, and a person presses Space
        // once more.
        const bool jumpsOffVine = step.jump && step.goal != Goal::Climbing && c->IsClimbing(0.0f);
        int hanging = 0;
        for (int i = 0; i < within; ++i) {
            if (step.jumpAtSteps && stalled >= 6 && OnGround() && !PressPending(KeySpace)) {
                Tap(KeySpace);
                stalled = 0;
            }
            hanging =
                jumpsOffVine && c->IsClimbing(0.0f) && !PressPending(KeySpace) ? hanging + 1 : 0;
            if (hanging >= 10) {
                Tap(KeySpace);
                hanging = 0;
            }
            Tick();
            if (game->GetCurrentLevelIndex() != static_cast<std::int32_t>(level))
                return step.goal == Goal::LevelEnds && sawTheEnd
                           ? ""
                           : "the level ended without its portal";
            c = Character();
            if (c == nullptr)
                return "the character is gone";
            if (c->isDead != 0)
                return "the character died";
            sawTheEnd = sawTheEnd || c->GetMovementSM()->GetCurrentStateName() == "END";
            const Math::Point2D at = c->GetPosition();
            stalled = std::abs(at.x - lastX) < 0.5f ? stalled + 1 : 0;
            lastX = at.x;
            // The low point counts from the start of the fall, so the rise
            // measured is the one after it, not what is left of a jump.
            if (!fell && at.y < previousY - 0.5f) {
                fell = true;
                lowest = at.y;
            }
            lowest = std::min(lowest, at.y);
            previousY = at.y;
            still = at.y > highest + 0.5f ? 0 : still + 1;
            highest = std::max(highest, at.y);
            // A step that jumps is judged once its jump has been pressed.
            if (step.jump && PressPending(KeySpace))
                continue;
            switch (step.goal) {
            case Goal::ReachRight:
                if (at.x >= step.value)
                    return "";
                break;
            case Goal::ReachLeft:
                if (at.x <= step.value)
                    return "";
                break;
            case Goal::Climbing:
                if (c->IsClimbing(0.0f))
                    return "";
                break;
            case Goal::TopOfTheVine:
                if (c->IsClimbing(0.0f) && still >= 20)
                    return "";
                break;
            case Goal::Standing:
                if (i >= 5 && OnGround())
                    return "";
                break;
            case Goal::Rising:
                if (fell && at.y >= lowest + step.value)
                    return "";
                break;
            case Goal::LevelEnds:
            case Goal::Season:
                break;
            }
        }
        return "not done within " + std::to_string(within) + " frames";
    }

    // The whole route from the level's start; empty when the portal was
    // reached, otherwise the step that failed and where.
    std::string Walk(const LevelRoutes::Route& route) {
        Begin(route.level);
        if (::testing::Test::HasFatalFailure() || Character() == nullptr)
            return "the level did not start";
        Ticks(30);
        for (const Step& step : route.steps) {
            const Math::Point2D from = Character()->GetPosition();
            const std::string failure = Play(step, route.level);
            if (!failure.empty()) {
                const CharacterClass* c = Character();
                return "\"" + std::string(step.what) + "\" from " + Where(from) + ": " + failure +
                       " at " + (c != nullptr ? Where(c->GetPosition()) : std::string("-"));
            }
        }
        if (!sawTheEnd)
            return "the level ended without the character's END state";
        if (game->GetCurrentLevelIndex() != static_cast<std::int32_t>(route.level + 1))
            return "the next level did not begin";
        return "";
    }

    static std::string Where(Math::Point2D at) {
        return std::to_string(static_cast<int>(std::lround(at.x))) + ", " +
               std::to_string(static_cast<int>(std::lround(at.y)));
    }

    bool sawTheEnd = false;

private:
    // One change of the hands, due in a frame.
    struct Change {
        enum Kind { Key, Pointer, Button } kind = Key;
        int key = 0;
        bool down = false;
        int x = 0, y = 0; // window pixels, y down
        int due = 0;
    };

    int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    int Delay() { return human ? Draw(0, humanTiming.maxDelay) : 0; }

    // Files the change after delay frames, never before a change of the
    // same key or button decided earlier; the frame it is due.
    int Schedule(Change change, int delay) {
        const int slot = change.kind == Change::Key      ? change.key
                         : change.kind == Change::Button ? KeySlots
                                                         : -1;
        int due = frame + std::max(0, delay);
        if (slot >= 0) {
            due = std::max(due, lastDue[slot] + 1);
            lastDue[slot] = due;
        }
        change.due = due;
        pending.push_back(change);
        return due;
    }

    void Deliver() {
        std::vector<Change> later;
        for (const Change& change : pending) {
            if (change.due > frame) {
                later.push_back(change);
                continue;
            }
            if (human)
                DeliverAsEvent(change);
            else
                DeliverToScript(change);
        }
        pending.swap(later);
    }

    void DeliverToScript(const Change& change) {
        switch (change.kind) {
        case Change::Key:
            if (change.down)
                Hold(change.key);
            else
                Release(change.key);
            return;
        case Change::Pointer:
            devices.cursorX = devices.clientArea.x + change.x;
            devices.cursorY = devices.clientArea.y + change.y;
            return;
        case Change::Button:
            if (change.down) {
                devices.buttons |= Input::LeftButtonBit;
                devices.Hold(Input::VirtualKey::LeftButton);
            } else {
                devices.buttons &= ~static_cast<std::uint32_t>(Input::LeftButtonBit);
                devices.Release(Input::VirtualKey::LeftButton);
            }
            return;
        }
    }

    void DeliverAsEvent(const Change& change) {
        switch (change.kind) {
        case Change::Key:
            OrvaneTest::PushKey(window, ScancodeOfKey(change.key), change.down);
            return;
        case Change::Pointer:
            pointerX = change.x;
            pointerY = change.y;
            OrvaneTest::PushMotion(window, pointerX, pointerY);
            return;
        case Change::Button:
            OrvaneTest::PushButton(window, SDL_BUTTON_LEFT, change.down, pointerX, pointerY);
            return;
        }
    }

    static constexpr int KeySlots = 256;
    bool human = false;
    HumanTiming humanTiming;
    std::mt19937 random;
    SDL_Window* window = nullptr;
    int pointerX = 0, pointerY = 0;
    int frame = 0;
    std::vector<Change> pending;
    bool wanted[KeySlots] = {};
    int lastDue[KeySlots + 1] = {};
};

} // namespace LevelTests
