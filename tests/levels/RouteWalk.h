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
// The game's frame clock moves 1/60 s a frame unless the walk sets other
// frame lengths (UseFrames: a fixed length, lengths jittered from a seed)
// or a stall of one frame where something happens (UseStall: at the
// level's start, walking, mid-jump, mid-fall, on a vine, on ice). Every time the
// walk counts (a step's frames, the human delays and holds) is a count of
// sixtieths of a second on that clock, so a walk at 20 ms frames waits as
// long as one at 1/60 s.
//
// A walk decides from what it sees, frame by frame, as a player watching
// the screen does: walk until the character stands at a step, jump, climb
// until the vine ends, look with the free look until the cell is on screen.
// What happens inside a frame of several updates is seen update by update
// (a step observer): whether the character held a vine, and whether each
// Space the walk pressed started a jump.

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
#include "renderer/Renderer_RecordingRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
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

// The frame lengths of the game's clock during a walk.
struct FrameLengths {
    double fixed = 0.0;     // every frame this long (ms); 0: 1/60 s
    double jitterLow = 0.0; // or each frame drawn from [low, high] ms
    double jitterHigh = 0.0;
    std::uint32_t seed = 0;
};
// Where a walk's one stall falls: the first frame at which the place is
// reached is followed by one frame of the stall's length.
enum class StallAt { Nowhere, LevelStart, Walking, MidJump, MidFall, OnVine, OnIce };
struct Stall {
    StallAt at = StallAt::Nowhere;
    double milliseconds = 0.0;
};

class RouteWalk : public LevelRun {
protected:
    // A sixtieth of a second, the unit every count of the walk is in.
    static constexpr double Sixtieth = CadrithTest::FrameMilliseconds;

    // How a person's hands are timed: a key changes delay sixtieths after
    // the walk decided it, each delay drawn from [0, maxDelay]; a tap is
    // held for a draw from [minHold, maxHold] sixtieths.
    struct HumanTiming {
        std::uint32_t seed = 1;
        int maxDelay = 7; // 120 ms: 60 ms of reaction +- 60 ms
        int minHold = 3;  // 40 ms is 2.4 sixtieths: 3, 50 ms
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
    // The frame lengths and the stall of the walks from now on.
    void UseFrames(const FrameLengths& lengths) { frameLengths = lengths; }
    void UseStall(const Stall& planned) { stall = planned; }
    // Whether the walk's stall has happened.
    bool Stalled() const { return stalled; }
    // The Spaces the walk pressed that started no jump in the update that
    // read them, each with where and in what state the character was.
    const std::vector<std::string>& SpacesWithoutAJump() const { return lostSpaces; }
    // How many pressed Spaces reached an update.
    int SpacesRead() const { return spacesRead; }

    // The level built and started, with the hands reset (nothing held,
    // nothing pending) and the window the human hands' events name.
    void Begin(std::uint32_t level) {
        pending.clear();
        std::fill(std::begin(wanted), std::end(wanted), false);
        std::fill(std::begin(lastDue), std::end(lastDue), -1.0e9);
        sawTheEnd = false;
        stalled = false;
        seen = {};
        wasClimbing = false;
        jumpedInLastFrame = false;
        lostSpaces.clear();
        spacesRead = 0;
        game.UseSixtiethFrames();
        Start(level);
        if (frameLengths.fixed > 0.0)
            game.SetFrameLength(frameLengths.fixed);
        else if (frameLengths.jitterHigh > 0.0)
            game.SetJitteredFrameLengths(frameLengths.jitterLow, frameLengths.jitterHigh,
                                         frameLengths.seed);
        game->SetStepObserver(&RouteWalk::SeeUpdate, this);
        window = human ? game->GetMouse()->GetWindow() : nullptr;
        ASSERT_TRUE(!human || window != nullptr);
    }

    // --- One frame: the stall when its place is reached, what is due
    // delivered (pumped for the human hands), then the game's frame with
    // its updates.
    void Tick() {
        if (!stalled && stall.at != StallAt::Nowhere && AtStallPlace()) {
            game.Stall(stall.milliseconds);
            stalled = true;
        }
        Deliver();
        if (human)
            PumpMessages();
        seen = {};
        if (const CharacterClass* c = Character()) {
            xBeforeLastFrame = c->GetPosition().x;
            yBeforeLastFrame = c->GetPosition().y;
        }
        Frame();
        // A frame too short for an update changed nothing.
        if (seen.updates > 0) {
            wasClimbing = seen.climbing;
            jumpedInLastFrame = seen.jumped;
        }
    }
    // Frames until count sixtieths of a second have passed.
    void Ticks(int count) {
        const double end = game.Now() + count * Sixtieth;
        while (game.Now() + Epsilon < end)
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
        const double down = Schedule({.kind = Change::Key, .key = key, .down = true}, Delay());
        const int hold = human ? Draw(humanTiming.minHold, humanTiming.maxHold) : 1;
        Schedule({.kind = Change::Key, .key = key, .down = false},
                 (down - game.Now()) / Sixtieth + hold);
    }
    // Whether the character held a vine in any update of the last frame.
    bool ClimbedInLastFrame() const { return wasClimbing; }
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
    // Left Ctrl again, and frames while the camera glides back (at most
    // 5 s, or until the walk is stopped).
    void FreeLookBack() {
        Tap(Input::KeyLeftControl);
        Settle();
        const double backEnd = game.Now() + 300 * Sixtieth;
        while (game.Now() < backEnd && Panning() && !Stopped())
            Tick();
    }
    // Whether a walk that watches rules of its own has seen one broken or
    // the level end; a route walk runs its steps out.
    virtual bool Stopped() const { return false; }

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
            const double lookEnd = game.Now() + 300 * Sixtieth;
            while (game.Now() < lookEnd && !OnScreen(step.x, step.y, marginX, margin)) {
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
        if (looked)
            FreeLookBack();
        // The wait lets the season work (rain filling a pool): a death in it
        // would respawn the character at the flag and hide in the next step.
        const double waitEnd = game.Now() + step.wait * Sixtieth;
        while (game.Now() + Epsilon < waitEnd) {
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
        // Times in milliseconds of the game's clock.
        double standing = 0.0, still = 0.0;
        float lowest = highest, previousY = highest;
        bool fell = false;
        // A person's keys reach the game later: the step waits for them.
        const int within = step.within + (human ? humanTiming.maxDelay + humanTiming.maxHold : 0);
        const double begun = game.Now();
        // A jump off a vine pressed while W was still down is caught again
        // by W: the character still hangs there, and a person presses Space
        // once more.
        const bool jumpsOffVine = step.jump && step.goal != Goal::Climbing && c->IsClimbing(0.0f);
        double hanging = 0.0;
        while (game.Now() - begun + Epsilon < within * Sixtieth) {
            if (step.jumpAtSteps && standing + Epsilon >= 6 * Sixtieth && OnGround() &&
                !PressPending(KeySpace)) {
                Tap(KeySpace);
                standing = 0.0;
            }
            if (hanging + Epsilon >= 10 * Sixtieth) {
                Tap(KeySpace);
                hanging = 0.0;
            }
            Tick();
            const double length = game.GetLastFrameLength();
            hanging = jumpsOffVine && ClimbedInLastFrame() && !PressPending(KeySpace)
                          ? hanging + length
                          : 0.0;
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
            standing = std::abs(at.x - lastX) < 0.5f ? standing + length : 0.0;
            lastX = at.x;
            // The low point counts from the start of the fall, so the rise
            // measured is the one after it, not what is left of a jump.
            if (!fell && at.y < previousY - 0.5f) {
                fell = true;
                lowest = at.y;
            }
            lowest = std::min(lowest, at.y);
            previousY = at.y;
            still = at.y > highest + 0.5f ? 0.0 : still + length;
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
                if (ClimbedInLastFrame())
                    return "";
                break;
            case Goal::TopOfTheVine:
                // Hanging in the frame's last update, as the picture shows.
                if (c->IsClimbing(0.0f) && still + Epsilon >= 20 * Sixtieth)
                    return "";
                break;
            case Goal::Standing:
                if (game.Now() - begun + Epsilon >= 6 * Sixtieth && OnGround())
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
        return "not done within " + std::to_string(within) + " sixtieths of a second";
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

    // Each step of every update as it begins, for a walk that checks the
    // game update by update (the walk's own look at the character comes
    // first). Nothing here may run the game.
    virtual void SeeStep(Orvane::Game::UpdateStep) {}

private:
    // Below a frame's length, above a sum's rounding.
    static constexpr double Epsilon = 1.0e-6;

    // One change of the hands, due at a reading of the game's clock.
    struct Change {
        enum Kind { Key, Pointer, Button } kind = Key;
        int key = 0;
        bool down = false;
        int x = 0, y = 0; // window pixels, y down
        double due = 0.0;
    };

    // What the updates of the current frame showed.
    struct Seen {
        int updates = 0;
        bool climbing = false;
        bool jumped = false; // a jump requested in an update
    };

    int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    int Delay() { return human ? Draw(0, humanTiming.maxDelay) : 0; }

    static int SlotOf(const Change& change) {
        return change.kind == Change::Key      ? change.key
               : change.kind == Change::Button ? KeySlots
                                               : -1;
    }

    // Files the change delay sixtieths from now, never before a sixtieth
    // after a change of the same key or button decided earlier; the reading
    // it is due at.
    double Schedule(Change change, double delay) {
        const int slot = SlotOf(change);
        double due = game.Now() + std::max(0.0, delay) * Sixtieth;
        if (slot >= 0) {
            due = std::max(due, lastDue[slot] + Sixtieth);
            lastDue[slot] = due;
        }
        change.due = due;
        pending.push_back(change);
        return due;
    }

    // What is due by now, in order. A person's changes all reach SDL's
    // queue (a tap shorter than a frame is down and up before the frame);
    // the scripted source holds states, not events, so it takes one change
    // of a key a frame and the next waits for the next frame.
    void Deliver() {
        std::vector<Change> later;
        bool changed[KeySlots + 1] = {};
        for (const Change& change : pending) {
            const int slot = SlotOf(change);
            if (change.due > game.Now() + Epsilon || (!human && slot >= 0 && changed[slot])) {
                later.push_back(change);
                continue;
            }
            if (slot >= 0)
                changed[slot] = true;
            if (human)
                DeliverAsEvent(change);
            else
                DeliverToScript(change);
        }
        pending.swap(later);
    }

    // --- What each update shows, seen before its physics step (the
    // character's own update has run).
    static void SeeUpdate(Orvane::Game::UpdateStep step, void* data) {
        auto* walk = static_cast<RouteWalk*>(data);
        // The recording renderer keeps every draw it is given, and no walk
        // reads them: a walk's thousands of frames of them cost much of its
        // time and memory. Each update starts it afresh.
        if (step == Orvane::Game::UpdateStep::FileWork)
            if (auto* recording =
                    dynamic_cast<Renderer::RecordingRenderer*>(walk->game->GetRenderer().Get()))
                recording->ClearRecording();
        if (step == Orvane::Game::UpdateStep::Physics)
            walk->SeeCharacter();
        walk->SeeStep(step);
    }
    void SeeCharacter() {
        CharacterClass* c = Character();
        const Input::Keyboard* keyboard = game->GetKeyboard().Get();
        if (c == nullptr || keyboard == nullptr)
            return;
        ++seen.updates;
        seen.climbing = seen.climbing || c->isClimbing != 0;
        seen.jumped = seen.jumped || (c->jumpRequested != 0 && c->onMushroom == 0);
        if (!keyboard->IsTriggered(Input::KeySpace))
            return;
        ++spacesRead;
        if (c->jumpRequested != 0)
            return;
        lostSpaces.push_back("at " + Where(c->GetPosition()) + " in " +
                             std::string(c->GetMovementSM()->GetCurrentStateName()) +
                             (c->isClimbing != 0 ? ", climbing" : "") +
                             (c->IsOnGround(0.0f) ? ", on the ground" : "") +
                             (c->IsOffGround(0.0f) ? ", off the ground" : "") +
                             (c->canClimb != 0 ? ", at a vine" : "") +
                             (c->jumpLocked != 0 ? ", jump locked" : "") + " after " +
                             std::to_string(c->airTime) + " s in the air");
    }

    // Whether the walk has come to the place of its stall: the level's
    // first frame, a walk on the ground (a unit further than a frame
    // before), the frame after a jump began, a fall under way (in the air,
    // off any vine, a unit lower than a frame before), a vine held, ice
    // underfoot.
    bool AtStallPlace() const {
        const CharacterClass* c = Character();
        if (c == nullptr)
            return false;
        const Math::Point2D at = c->GetPosition();
        const bool falling = !OnGround() && c->isClimbing == 0 && at.y < yBeforeLastFrame - 1.0f;
        const bool walking = OnGround() && std::abs(at.x - xBeforeLastFrame) > 1.0f;
        switch (stall.at) {
        case StallAt::Nowhere:
            return false;
        case StallAt::LevelStart:
            return true;
        case StallAt::Walking:
            return walking;
        case StallAt::MidJump:
            return jumpedInLastFrame;
        case StallAt::MidFall:
            return falling;
        case StallAt::OnVine:
            return wasClimbing;
        case StallAt::OnIce:
            return OnIce();
        }
        return false;
    }
    // Standing on the frozen top of a pool: over a water map, on the
    // ground, well above the map's bottom row.
    bool OnIce() const {
        const CharacterClass* c = Character();
        if (c == nullptr || !OnGround())
            return false;
        const Math::Point2D at = c->GetPosition();
        for (BaseObject* water : ObjectsOf<BaseObject>("water")) {
            const Math::Point2D corner = water->GetPosition();
            const float width = 32.0f * static_cast<float>(water->GetColumnsCount());
            if (at.x > corner.x + 16.0f && at.x < corner.x + width - 16.0f &&
                at.y > corner.y + 96.0f)
                return true;
        }
        return false;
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
    std::vector<Change> pending;
    bool wanted[KeySlots] = {};
    double lastDue[KeySlots + 1] = {};
    FrameLengths frameLengths;
    Stall stall;
    bool stalled = false;
    Seen seen;
    bool wasClimbing = false;
    bool jumpedInLastFrame = false;
    float xBeforeLastFrame = 0.0f;
    float yBeforeLastFrame = 0.0f;
    std::vector<std::string> lostSpaces;
    int spacesRead = 0;
};

} // namespace LevelTests
