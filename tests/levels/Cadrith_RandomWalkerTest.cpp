// A player who leaves the route: each play level played for a while with
// random keys and mouse at a person's timing, from fixed seeds, and the
// rules that hold whatever the player does checked after every update.
//
// The hands are RouteWalk's human hands: every press and release an SDL
// event read by the game's own device source, 0 to 120 ms after the walker
// decides it, taps held 50 to 400 ms. The walker walks, jumps, climbs,
// drags selections over the level's season objects and gives them a season
// (keys 1 to 4), presses E, looks around with the free look and pauses with
// Escape and resumes, in runs of a tenth of a second to a second and a half.
// Each time the level starts it first follows a drawn number of the steps of
// the level's key route (LevelRoutes.h; none to all), so that the random
// play begins farther in the level as well as at its flag.
//
// The rules, checked at the end of every update:
//   - a level ends only through its portal, with a living character: the
//     movement machine enters END alive and touching "end", and the switch
//     comes from its LEVEL;
//   - a character that dies is put at the flag at rest when its fade ends,
//     and is alive again in the next update (its keys act from then on);
//   - the character's centre is never inside the level's solid terrain (its
//     floor blocks and the world's sides and bottom: tile maps give no
//     contacts, so the ground map is no solid of its own), but on a vine
//     that runs through a ledge and for half a second after one (see
//     CheckUpdate);
//   - no object's position or velocity is NaN or infinite;
//   - every sprite of the world layer stays inside the layer's bounds, but
//     for one falling out of its bottom.
// A walk that saves plays as a player who saves often: at moments drawn
// from its seed it saves the game (the game's own save, a file in its
// "Saves" folder) and a while later loads it again, and the record the game
// saves at once after each load must be the save it loaded, byte for byte.
// The rules above hold through the loads (see PlanFileWork).
//
// A broken rule stops the walk with the level, the seed, the update and the
// walker's recent inputs; the walk is the test named after its level and
// seed (and "_saving" for a walk that saves), so --gtest_filter plays it
// again the same way.

#include "levels/RouteWalk.h"
#include "support/SaveFolder.h"

#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "sound/game/Orvane_JukeBox.h"
#include "sound/game/Orvane_Sound.h"
#include "tools/Cadrith_Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace RandomWalkerTest {

// Seconds of play per walk, walks per level (seeds 1 to that count) and
// walks per level that save and load (seeds 1 to theirs; 0 for none). The
// build sets them (tests/levels/CMakeLists.txt: less play under the
// sanitizers, where the game runs several times slower); the environment's
// CADRITH_WALKER_SECONDS, CADRITH_WALKER_SEEDS and
// CADRITH_WALKER_SAVING_SEEDS override them, for a longer soak by hand.
#ifndef CADRITH_WALKER_SECONDS
#define CADRITH_WALKER_SECONDS 90
#endif
#ifndef CADRITH_WALKER_SEEDS
#define CADRITH_WALKER_SEEDS 2
#endif
#ifndef CADRITH_WALKER_SAVING_SEEDS
#define CADRITH_WALKER_SAVING_SEEDS 0
#endif

// A count from the environment, or otherwise when it is not set (or not a
// count: a zero counts only where zeroCounts says so).
int FromEnvironment(const char* name, int otherwise, bool zeroCounts = false) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return otherwise;
    const int value = std::atoi(text);
    return value > 0 || (zeroCounts && value == 0 && text[0] == '0') ? value : otherwise;
}

struct Outing {
    std::uint32_t level;
    std::uint32_t seed;
    bool saving = false; // the game saved and loaded again now and then
};

void PrintTo(const Outing& outing, std::ostream* out) {
    *out << "level " << outing.level << ", seed " << outing.seed
         << (outing.saving ? ", saving" : "");
}

// The walk's test name: "level6_seed12", "level6_seed12_saving".
std::string NameOf(const Outing& outing) {
    return "level" + std::to_string(outing.level) + "_seed" + std::to_string(outing.seed) +
           (outing.saving ? "_saving" : "");
}

// Every play level, each from seeds 1 to the count: the plain walks, or the
// walks that save and load.
std::vector<Outing> Outings(bool saving) {
    std::vector<Outing> outings;
    const int seeds =
        saving ? FromEnvironment("CADRITH_WALKER_SAVING_SEEDS", CADRITH_WALKER_SAVING_SEEDS, true)
               : FromEnvironment("CADRITH_WALKER_SEEDS", CADRITH_WALKER_SEEDS);
    for (const LevelRoutes::Route& route : LevelRoutes::routes)
        for (int seed = 1; seed <= seeds; ++seed)
            outings.push_back({route.level, static_cast<std::uint32_t>(seed), saving});
    return outings;
}

using Update = Orvane::Game::UpdateStep;

class RandomWalker : public LevelTests::RouteWalk, public ::testing::WithParamInterface<Outing> {
protected:
    // The walk: the level played for seconds of game time, started again
    // whenever it is finished; empty when every rule held, otherwise the
    // rule that broke and how to play it again.
    std::string Roam(const Outing& walk, int seconds) {
        level = walk.level;
        seed = walk.seed;
        saving = walk.saving;
        saveName =
            saveNames.Make("walker_level" + std::to_string(level) + "_seed" + std::to_string(seed));
        pick.seed(walk.seed * 7919u + walk.level);
        UseHumanHands({.seed = walk.seed});
        if (!BeginWatched())
            return "the level did not start";
        const double end = game.Now() + seconds * 1000.0;
        FollowTheRouteAWhile();
        while (game.Now() < end && broken.empty()) {
            if (finished) {
                Note("the portal reached: the level begins again");
                LetGo();
                if (!BeginWatched())
                    return "the level did not start again";
                FollowTheRouteAWhile();
                continue;
            }
            Act();
        }
        LetGo();
        std::printf(
            "[ walker   ] level %u seed %u: %ld updates, %d deaths, %d respawns at the flag, "
            "%d portals, %d drags, %d saves, %d loads\n",
            level, seed, update, deaths, respawns, finishes, drags, saves, loads);
        if (broken.empty())
            return "";
        std::string inputs, path;
        for (const std::string& line : recent)
            inputs += "\n    " + line;
        for (const std::string& line : track)
            path += "\n    " + line;
        return "level " + std::to_string(level) + " (" + MyLevelFactory::GetLevelName(level) +
               "), seed " + std::to_string(seed) + (saving ? ", saving and loading" : "") +
               ", update " + std::to_string(update) + " (" + Seconds(update) +
               " s of play): " + broken +
               "\n  the walker's last inputs (u: the update it decided them in):" + inputs +
               "\n  the character in the last updates:" + path +
               "\n  play it again: test_levels --gtest_filter='*RandomWalker*/" + NameOf(walk) +
               "'";
    }

    // The first steps of the level's key route (none to all of them, by
    // the draw), as a player who knows the way and then leaves it: the
    // walker's own keys then start from farther in the level.
    void FollowTheRouteAWhile() {
        for (const LevelRoutes::Route& route : LevelRoutes::routes) {
            if (route.level != level)
                continue;
            const int steps = Draw(0, static_cast<int>(route.steps.size()));
            for (int i = 0; i < steps && !Stopped(); ++i) {
                const LevelRoutes::Step& step = route.steps[static_cast<std::size_t>(i)];
                Note(std::string("route: ") + step.what);
                const std::string failure = Play(step, level);
                if (!failure.empty()) {
                    Note("(the route step ended: " + failure + ")");
                    break;
                }
            }
        }
    }

    // --- The hands.

    int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(pick); }
    bool Chance(int percent) { return Draw(1, 100) <= percent; }

    // A line of the input log.
    void Note(const std::string& what) {
        recent.push_back("u" + std::to_string(update) + " " + what);
        if (recent.size() > 24)
            recent.pop_front();
    }

    // Frames for count sixtieths of a second; false once a rule broke or the
    // level was finished.
    bool Wait(int count) {
        const double end = game.Now() + count * Sixtieth;
        while (game.Now() + 1.0e-6 < end) {
            Tick();
            if (Stopped())
                return false;
        }
        return true;
    }
    bool Stopped() const override { return !broken.empty() || finished; }
    bool SettleAll() {
        Settle();
        return !Stopped();
    }
    void LetGo() {
        using namespace Input;
        WantOnly({KeyA, KeyD, KeyW, KeyS}, {-1, -1, -1});
        Want(KeySpace, false);
        Settle();
    }

    static const char* KeyName(int key) {
        using namespace Input;
        return key == KeyA ? "A" : key == KeyD ? "D" : key == KeyW ? "W" : key == KeyS ? "S" : "?";
    }

    // One run of play, drawn by weight.
    void Act() {
        const int roll = Draw(1, 100);
        if (roll <= 30)
            WalkRun();
        else if (roll <= 42)
            JumpRun();
        else if (roll <= 52)
            ClimbRun();
        else if (roll <= 66)
            SeasonRun();
        else if (roll <= 71)
            PressE();
        else if (roll <= 78)
            FreeLook();
        else if (roll <= 82)
            PauseAndResume();
        else
            Wait(Draw(6, 60));
    }

    // A walk key (mostly the way the last walk went), sometimes both or
    // none, for a tenth of a second to a second and a half, with a jump now
    // and then; the keys stay held into the next run half of the time.
    void WalkRun() {
        using namespace Input;
        if (Chance(35))
            heading = Chance(50) ? KeyA : KeyD;
        const int kind = Draw(1, 20);
        const int held = kind == 1 ? -1 : heading;
        const int other = kind == 2 ? (heading == KeyA ? KeyD : KeyA) : -1;
        WantOnly({KeyA, KeyD, KeyW, KeyS}, {held, other, -1});
        const int length = Draw(6, 90);
        Note(std::string("walk ") + (held < 0 ? "stop" : KeyName(held)) +
             (other >= 0 ? std::string("+") + KeyName(other) : "") + " for " +
             std::to_string(length) + "/60 s");
        const int jumpAt = Chance(40) ? Draw(0, length) : -1;
        if (jumpAt >= 0 && !Wait(jumpAt))
            return;
        if (jumpAt >= 0) {
            Note("tap Space");
            Tap(KeySpace);
        }
        if (!Wait(length - std::max(jumpAt, 0)))
            return;
        if (Chance(50))
            WantOnly({KeyA, KeyD}, {-1, -1, -1});
    }

    void JumpRun() {
        Note("tap Space");
        Tap(Input::KeySpace);
        Wait(Draw(6, 60));
    }

    // W or S held (a vine is climbed where the character touches one), with
    // a walk key and Space now and then: a jump off to that side.
    void ClimbRun() {
        using namespace Input;
        const int climb = Chance(65) ? KeyW : KeyS;
        const int side = Chance(30) ? (Chance(50) ? KeyA : KeyD) : -1;
        WantOnly({KeyA, KeyD, KeyW, KeyS}, {climb, side, -1});
        const int length = Draw(12, 150);
        Note(std::string("climb ") + KeyName(climb) + (side >= 0 ? std::string("+") + KeyName(side) : "") +
             " for " + std::to_string(length) + "/60 s");
        if (!Wait(length))
            return;
        if (side >= 0 && Chance(60)) {
            Note("tap Space off the vine");
            Tap(KeySpace);
            if (!Wait(Draw(6, 30)))
                return;
        }
        WantOnly({KeyW, KeyS}, {-1, -1, -1});
    }

    void PressE() {
        Note("tap E");
        Tap(Input::KeyE);
        Wait(Draw(6, 40));
    }

    // Left Ctrl, a look around with W, A, S or D, Left Ctrl again and the
    // camera's way back.
    void FreeLook() {
        using namespace Input;
        LetGo();
        Note("free look");
        Tap(KeyLeftControl);
        if (!SettleAll())
            return;
        const int keys[] = {KeyA, KeyD, KeyW, KeyS};
        const int first = keys[Draw(0, 3)];
        const int second = Chance(30) ? keys[Draw(0, 3)] : -1;
        WantOnly({KeyA, KeyD, KeyW, KeyS}, {first, second, -1});
        const int length = Draw(20, 150);
        Note(std::string("look ") + KeyName(first) + (second >= 0 ? std::string("+") + KeyName(second) : "") +
             " for " + std::to_string(length) + "/60 s");
        if (!Wait(length))
            return;
        LetGo();
        Note("free look back");
        FreeLookBack();
    }

    void PauseAndResume() {
        const int length = Draw(12, 120);
        Note("Escape: pause for " + std::to_string(length) + "/60 s, Escape: resume");
        Tap(Input::KeyEscape);
        if (!SettleAll() || !Wait(length))
            return;
        Tap(Input::KeyEscape);
        SettleAll();
    }

    // A drag over part of one of the level's season objects (one on screen
    // mostly; another through the free look) and, mostly, a season key.
    void SeasonRun() {
        using namespace Input;
        std::vector<BaseObject*> all, shown;
        for (BaseObject* object : ObjectsOf<BaseObject>()) {
            if (object->GetKind() == SeasonObjectKind::None)
                continue;
            all.push_back(object);
            if (OnScreen(Middle(*object).x, Middle(*object).y, 0.0f, 0.0f))
                shown.push_back(object);
        }
        if (all.empty())
            return;
        const bool look = shown.empty() || Chance(25);
        std::vector<BaseObject*>& from = look ? all : shown;
        BaseObject* target = from[static_cast<std::size_t>(Draw(0, static_cast<int>(from.size()) - 1))];
        const float x = target->GetPosition().x +
                        32.0f * (static_cast<float>(Draw(0, static_cast<int>(target->GetColumnsCount()) - 1)) + 0.5f);
        const float y = target->GetPosition().y +
                        32.0f * (static_cast<float>(Draw(0, static_cast<int>(target->GetRowsCount()) - 1)) + 0.5f);
        const float halfWidth = static_cast<float>(Draw(8, 160));
        const float halfHeight = static_cast<float>(Draw(8, 160));
        bool looked = false;
        if (!OnScreen(x, y, 24.0f, 24.0f)) {
            LetGo();
            Note("free look toward \"" + std::string(target->GetName().c_str()) + "\"");
            Tap(KeyLeftControl);
            if (!SettleAll())
                return;
            looked = true;
            const double until = game.Now() + 240 * Sixtieth;
            while (game.Now() < until && !OnScreen(x, y, 24.0f, 24.0f)) {
                const Math::Point2D at = CameraPosition();
                Want(KeyD, x > at.x + 376.0f);
                Want(KeyA, x < at.x - 376.0f);
                Want(KeyW, y > at.y + 276.0f);
                Want(KeyS, y < at.y - 276.0f);
                if (!Wait(1))
                    return;
            }
            LetGo();
        }
        const Math::Point2D from0 = Clamped(x - halfWidth, y - halfHeight);
        const Math::Point2D to = Clamped(x + halfWidth, y + halfHeight);
        const int season = Draw(0, 3);
        const bool key = Chance(85);
        ++drags;
        Note("drag over \"" + std::string(target->GetName().c_str()) + "\" from (" +
             std::to_string(static_cast<int>(from0.x)) + ", " + std::to_string(static_cast<int>(from0.y)) +
             ") to (" + std::to_string(static_cast<int>(to.x)) + ", " + std::to_string(static_cast<int>(to.y)) +
             ")" + (key ? ", key " + std::to_string(season + 1) : ", no key"));
        PointAt(from0.x, from0.y);
        if (!Wait(1))
            return;
        Button(true);
        if (!SettleAll())
            return;
        for (int i = 1; i <= 8; ++i) {
            PointAt(from0.x + (to.x - from0.x) * static_cast<float>(i) / 8.0f,
                    from0.y + (to.y - from0.y) * static_cast<float>(i) / 8.0f);
            if (!Wait(1))
                return;
        }
        Button(false);
        if (!Wait(2) || !SettleAll())
            return;
        if (key) {
            Tap(Key1 + season);
            if (!SettleAll())
                return;
        }
        if (looked) {
            Note("free look back");
            FreeLookBack();
        }
    }

    static Math::Point2D Middle(const BaseObject& object) {
        return {object.GetPosition().x + 16.0f * static_cast<float>(object.GetColumnsCount()),
                object.GetPosition().y + 16.0f * static_cast<float>(object.GetRowsCount())};
    }
    // A world point kept on the view, 4 units inside its edges.
    Math::Point2D Clamped(float x, float y) const {
        const Math::Point2D camera = CameraPosition();
        return {std::clamp(x, camera.x - 396.0f, camera.x + 396.0f),
                std::clamp(y, camera.y - 296.0f, camera.y + 296.0f)};
    }

    // --- The rules.

    // The level built and started with the rules watching it.
    bool BeginWatched() {
        finished = false;
        watching = false;
        Begin(level);
        if (::testing::Test::HasFatalFailure() || Character() == nullptr)
            return false;
        // The engine's generator (drawn by the particles and the water's
        // looks) from the walk's seed, for a walk that plays again alike.
        Core::SeedRandom(seed);
        const Orvane::Sprite* start = FindSpriteByName("start");
        if (start == nullptr)
            return false;
        flag = start->GetPosition();
        terrain = &LevelTests::WorldLayer(static_cast<int>(level));
        watch = Watch{};
        watch.lastMovement = Character()->GetMovementSM()->GetCurrentStateName().c_str();
        watch.lastLife = Character()->GetDeadSM()->GetCurrentStateName().c_str();
        // A new game: no save of its own yet.
        haveSave = false;
        loadAwaited = false;
        nextFileStep = FileStep::Save;
        fileStepIn = saving ? FileStepWait() : 0;
        watching = true;
        return true;
    }

    void Break(const std::string& rule) {
        if (broken.empty())
            broken = rule;
    }

    static std::string Seconds(long updates) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(updates) / 60.0);
        return text;
    }
    static std::string Where(Math::Point2D at) {
        char text[64];
        std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(at.x), static_cast<double>(at.y));
        return text;
    }

    void SeeStep(Update step) override {
        // The first step after the file work: a load is done, nothing of
        // the update has run on the loaded world yet.
        if (step == Update::LevelSwitch && loadAwaited) {
            loadAwaited = false;
            CheckTheLoad();
        }
        // The update's last step that changes no object: its physics,
        // collision and contacts are done.
        if (step != Update::Transforms || !watching || !broken.empty())
            return;
        ++update;
        CheckUpdate();
        if (saving && watching && broken.empty())
            PlanFileWork();
    }

    // --- The saves and loads: a player who saves now and then and loads
    // the save again a while later, at moments drawn from the walk's seed.
    // The game's own requests (Orvane::Game::Save and Load, by name in its
    // "Saves" folder), made at the end of an update, as a script of the
    // game makes them: the next update begins with the file work. After
    // each load the game is saved again at once, before anything of the
    // update runs, and that record must be the save it loaded, byte for
    // byte; the rules then go on from what they had seen when the game was
    // saved.

    int FileStepWait() { return Draw(1, 180); }

    void PlanFileWork() {
        if (--fileStepIn > 0)
            return;
        fileStepIn = FileStepWait();
        if (nextFileStep == FileStep::Save || !haveSave) {
            Note("(the game saved)");
            game->Orvane::Game::Save(Core::String(saveName.c_str()));
            savedWatch = watch;
            musicWhenSaved = MusicState();
            haveSave = true;
            ++saves;
            nextFileStep = FileStep::Load;
            return;
        }
        Note("(the save loaded)");
        game->Orvane::Game::Load(Core::String(saveName.c_str()));
        loadAwaited = true;
        ++loads;
        // Now and then the same save once more, as a player who fails again
        // after a load does.
        nextFileStep = Chance(25) ? FileStep::Load : FileStep::Save;
    }

    void CheckTheLoad() {
        const std::string loaded = OrvaneTest::SaveNames::Bytes(saveName);
        Core::MemoryFile again;
        game->Save(again);
        const std::string difference = loaded.empty() ? "no save was read"
                                       : again.Failed()
                                           ? "the loaded game did not save"
                                           : RoundTripDifference(loaded, again.GetBuffer().bytes);
        if (!difference.empty())
            return Break("the game saved right after a load is not the save it loaded: " +
                         difference);
        watch = savedWatch;
    }

    // How the level's music plays, as the end of its jukebox's record
    // holds it: the track, its repeats, whether it plays, repeat, shuffle,
    // its volume, fade time and rates and the seconds it has been heard
    // (then a byte, whether the sound device still plays it, left out);
    // empty without a jukebox.
    std::string MusicState() const {
        const Orvane::Level* current = game->GetCurrentLevel();
        const auto* jukeBox = current != nullptr
                                  ? dynamic_cast<const Orvane::JukeBox*>(current->GetJukeBox())
                                  : nullptr;
        if (jukeBox == nullptr)
            return "";
        Core::MemoryFile state;
        state << jukeBox->GetCurrentTrack() << jukeBox->GetRepeatCounter()
              << jukeBox->IsMusicPlaying() << jukeBox->GetRepeat() << jukeBox->GetShuffle()
              << jukeBox->GetTargetVolume() << jukeBox->GetFadeTime() << jukeBox->GetFadeInRate()
              << jukeBox->GetFadeOutRate() << jukeBox->GetElapsed();
        const Core::Vector<std::uint8_t>& bytes = state.GetBuffer().bytes;
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // Where the record saved again after a load differs from the save it
    // loaded (empty when nowhere). What a load starts afresh, and what the
    // sound device plays on in real time, may differ, and nothing else:
    //   - the last frame's length, a double: the running clock's (a loaded
    //     game's time starts at its load), a sixtieth of a second in either
    //     record of the walk; once;
    //   - how the music plays (MusicState and the byte after it): a loaded
    //     jukebox starts its track (the first, when none played) from its
    //     beginning;
    //   - whether a sound is heard, the byte that ends its record: a sound
    //     the load started again may have ended, in real time, while the
    //     rest of the record was read (saved 1, now 0).
    std::string RoundTripDifference(const std::string& saved,
                                    const Core::Vector<std::uint8_t>& again) const {
        if (saved.size() != again.size())
            return std::to_string(saved.size()) + " bytes loaded, " + std::to_string(again.size()) +
                   " saved";
        const auto* first = reinterpret_cast<const std::uint8_t*>(saved.data());
        const std::uint8_t* second = again.data();
        const std::size_t size = again.size();
        const auto frameLength = [&](const std::uint8_t* record, std::size_t at) {
            double length = 0.0;
            std::memcpy(&length, record + at, sizeof length);
            return std::abs(length - Sixtieth) < 1.0e-6;
        };
        // The music's state: where the save holds it as it was saved, with
        // the state it has now at the same place of the record saved again.
        const std::string musicNow = MusicState();
        std::size_t musicAt = std::string::npos;
        if (!musicWhenSaved.empty() && musicNow.size() == musicWhenSaved.size()) {
            const std::size_t at = saved.find(musicWhenSaved);
            if (at != std::string::npos && at + musicNow.size() < size &&
                std::memcmp(second + at, musicNow.data(), musicNow.size()) == 0)
                musicAt = at;
        }
        const std::vector<std::size_t> soundsHeard = SoundsHeardBytes(saved);
        bool frameSeen = false;
        for (std::size_t i = 0; i < size;) {
            if (first[i] == second[i] ||
                (first[i] == 1 && second[i] == 0 &&
                 std::binary_search(soundsHeard.begin(), soundsHeard.end(), i))) {
                ++i;
                continue;
            }
            if (musicAt != std::string::npos && i >= musicAt && i <= musicAt + musicNow.size()) {
                i = musicAt + musicNow.size() + 1;
                continue;
            }
            // Else the differing byte lies in the frame's length, which may
            // begin a few bytes before it.
            std::size_t skip = 0;
            for (std::size_t at = i >= 7 ? i - 7 : 0; at <= i && skip == 0 && !frameSeen; ++at)
                if (at + sizeof(double) <= size && frameLength(first, at) &&
                    frameLength(second, at)) {
                    frameSeen = true;
                    skip = at + sizeof(double);
                }
            if (skip == 0)
                return "they differ at byte " + std::to_string(i) + " of " + std::to_string(size);
            i = skip;
        }
        return "";
    }

    // Where the byte that says whether a sound is heard lies in a record,
    // for every sound of the level, sorted: a sound's record ends with its
    // file name, mode, split fraction and preload flag (this prefix), then
    // its gain, pitch, intensity (three floats) and looping flag, then that
    // byte.
    std::vector<std::size_t> SoundsHeardBytes(const std::string& record) const {
        std::vector<std::size_t> bytes;
        for (const Orvane::Sound* sound : ObjectsOf<Orvane::Sound>()) {
            Core::MemoryFile prefix;
            prefix << Core::GetFileName(sound->GetFileName()) << sound->GetMode()
                   << sound->GetSplitFraction() << sound->GetPreload();
            const Core::Vector<std::uint8_t>& pattern = prefix.GetBuffer().bytes;
            const std::string_view wanted(reinterpret_cast<const char*>(pattern.data()),
                                          pattern.size());
            for (std::size_t at = record.find(wanted); at != std::string::npos;
                 at = record.find(wanted, at + 1))
                bytes.push_back(at + wanted.size() + 3 * sizeof(float) + 1);
        }
        std::sort(bytes.begin(), bytes.end());
        return bytes;
    }

    void CheckUpdate() {
        const std::int32_t index = game->GetCurrentLevelIndex();
        if (index != static_cast<std::int32_t>(level)) {
            if (watch.finishedThroughPortal)
                finished = true;
            else
                Break("the game went on to level " + std::to_string(index) +
                      " without the character's portal");
            watching = false;
            watch.finishedThroughPortal = false;
            return;
        }
        CharacterClass* c = Character();
        if (c == nullptr)
            return Break("the level has no character");
        const std::string movement = c->GetMovementSM()->GetCurrentStateName().c_str();
        const std::string life = c->GetDeadSM()->GetCurrentStateName().c_str();
        const Math::Point2D at = c->GetPosition();
        const std::string state = " (movement " + movement + ", life " + life +
                                  (c->isClimbing != 0 ? ", climbing" : "") + ")";
        Math::Vector2D velocity;
        c->GetVelocity(velocity);
        track.push_back("u" + std::to_string(update) + " at " + Where(at) + " moving " +
                        Where({velocity.x, velocity.y}) + state);
        if (track.size() > 8)
            track.pop_front();
        CheckNumbers();
        CheckBounds();
        if (!broken.empty())
            return;

        // The level's end: END entered alive, by the portal the character
        // touched in the pass its update read; the switch from LEVEL.
        if (movement == "END" && watch.lastMovement != "END") {
            if (c->isDead != 0 || life != "Alive")
                return Break("the movement machine entered END with the character dead" + state +
                             " at " + Where(at));
            if (!watch.portalTouched)
                return Break("the movement machine entered END away from the portal at " + Where(at));
            watch.endEnteredInPlay = true;
        }
        if (game->IsLevelSwitchPending() && !watch.switchSeen) {
            watch.switchSeen = true;
            if (movement != "LEVEL" || !watch.endEnteredInPlay)
                return Break("a level switch was asked for outside the portal's END" + state);
            if (c->isDead != 0)
                return Break("the level ends with the character dead" + state);
            watch.finishedThroughPortal = true;
            ++finishes;
        }
        watch.portalTouched = c->IsAtLevelEnd(0.0f);

        // A death: at the flag when the fade ends, then standing there.
        if (c->isDead != 0 && !watch.wasDead) {
            ++deaths;
            Note("(the character died at " + Where(at) + ")");
        }
        watch.wasDead = c->isDead != 0;
        if (watch.lastLife == "Dead" && life != "Dead") {
            // Put at the flag at rest: one physics step of the air's
            // gravity below it (about 0.4) by now.
            if (std::abs(at.x - flag.x) > FlagLine || at.y > flag.y + 0.01f || at.y < flag.y - 1.0f)
                return Break("the dead character came back at " + Where(at) + ", not at rest at the flag " +
                             Where(flag));
            ++respawns;
        } else if (watch.lastLife == "Respawn" && c->isPaused == 0 && life != "Alive") {
            return Break("the update after the respawn the character is not alive" + state);
        }
        watch.lastMovement = movement;
        watch.lastLife = life;

        // One exception: a climb passes through the rock of a ledge its
        // vine runs up through (level1's vine at 1335 leads up through the
        // box ledge to its top; climbing moves the character along the vine
        // whatever lies there, as the levels are designed), and a character
        // that lets go there, or jumps off, leaves the rock through the
        // ledge's top or its underside, which stop nothing coming from
        // inside. So on a vine, and for half a second after one, the rock
        // may hold the character; else never.
        watch.sinceVine = c->isClimbing != 0 ? 0 : watch.sinceVine + 1;
        const bool inside = !terrain->floors.empty() && CadrithTerrain::InsideSolid(*terrain, at.x, at.y);
        if (inside && watch.sinceVine > VineLeeway)
            return Break("the character is inside solid terrain at " + Where(at) + state +
                         (watch.sinceVine < update
                              ? ", " + std::to_string(watch.sinceVine) + " updates off a vine"
                              : ""));
    }

    // Every object's position and velocity are numbers.
    void CheckNumbers() {
        Orvane::Level* current = game->GetCurrentLevel();
        for (std::uint32_t i = 0; current != nullptr && i < current->GetLayersCount(); ++i) {
            Core::Vector<Orvane::GameObject*> objects;
            current->GetLayer(i)->GetGameObjects(objects);
            for (const Orvane::GameObject* object : objects) {
                const Math::Point2D p = object->GetPosition();
                Math::Vector2D v;
                const bool moving = object->GetVelocity(v);
                if (!std::isfinite(p.x) || !std::isfinite(p.y) ||
                    (moving && (!std::isfinite(v.x) || !std::isfinite(v.y))))
                    return Break("\"" + std::string(object->GetName().c_str()) + "\" of layer " +
                                 std::to_string(i) + " is at " + Where(p) + " moving " +
                                 Where({v.x, v.y}));
            }
        }
    }

    // Every sprite of the world layer inside its bounds, but for one that
    // falls out of the bottom.
    void CheckBounds() {
        Orvane::Level* current = game->GetCurrentLevel();
        Orvane::Layer* world = current != nullptr ? current->FindLayer("layer1") : nullptr;
        if (world == nullptr)
            return;
        const Math::Point2D low = world->GetGridOrigin();
        const float right = low.x + static_cast<float>(world->GetGridWidth());
        const float top = low.y + static_cast<float>(world->GetGridHeight());
        Core::Vector<Orvane::GameObject*> objects;
        world->GetGameObjects(objects);
        for (const Orvane::GameObject* object : objects) {
            if (dynamic_cast<const Orvane::Sprite*>(object) == nullptr)
                continue;
            const Math::Point2D p = object->GetPosition();
            Math::Vector2D v;
            const bool falling = object->GetVelocity(v) && v.y < 0.0f;
            if (p.x < low.x || p.x > right || p.y > top || (p.y < low.y && !falling))
                return Break("\"" + std::string(object->GetName().c_str()) + "\" left the level's bounds (" +
                             Where(low) + " to " + Where({right, top}) + ") at " + Where(p));
        }
    }

    std::uint32_t level = 0;
    std::uint32_t seed = 0;
    std::mt19937 pick;
    int heading = Input::KeyD;
    std::deque<std::string> recent; // the walker's last inputs
    std::deque<std::string> track;  // the character's last updates

    // The watch.
    bool watching = false;
    std::string broken;
    long update = 0;
    bool finished = false;
    const CadrithTerrain::LayerTerrain* terrain = nullptr;
    Math::Point2D flag;
    // What the rules remember of the updates before, as it stood when the
    // game was saved: a load takes the rules back there with the world.
    struct Watch {
        std::string lastMovement, lastLife;
        bool endEnteredInPlay = false;
        bool portalTouched = false;
        bool switchSeen = false;
        bool finishedThroughPortal = false;
        bool wasDead = false;
        long sinceVine = 1 << 20;
    };
    Watch watch;
    // A respawned character comes back on the flag's line (FlagLine either
    // side).
    static constexpr float FlagLine = 0.5f;
    // Updates since the character last held a vine, and how many of them
    // it may spend in a ledge's rock that the vine runs through.
    static constexpr long VineLeeway = 30;
    int deaths = 0, respawns = 0, finishes = 0, drags = 0;

    // The saves and loads.
    enum class FileStep { Save, Load };
    bool saving = false;
    OrvaneTest::SaveNames saveNames;
    std::string saveName;
    FileStep nextFileStep = FileStep::Save;
    long fileStepIn = 0;      // updates until the next request
    bool haveSave = false;    // this game wrote the save
    bool loadAwaited = false; // a load requested, its update not yet begun
    Watch savedWatch;
    std::string musicWhenSaved;
    int saves = 0, loads = 0;
};

TEST_P(RandomWalker, KeepsTheRulesWhateverThePlayerDoes) {
    EXPECT_EQ(Roam(GetParam(), FromEnvironment("CADRITH_WALKER_SECONDS", CADRITH_WALKER_SECONDS)), "");
}

// The plain walks and the walks that save, each a group of its own (ctest
// runs them as two entries).
INSTANTIATE_TEST_SUITE_P(RandomWalks, RandomWalker, ::testing::ValuesIn(Outings(false)),
                         [](const ::testing::TestParamInfo<Outing>& info) {
                             return NameOf(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(SavingWalks, RandomWalker, ::testing::ValuesIn(Outings(true)),
                         [](const ::testing::TestParamInfo<Outing>& info) {
                             return NameOf(info.param);
                         });

} // namespace RandomWalkerTest
