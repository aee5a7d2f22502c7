// A replay of the game's own levels runs the game again as it was played.
// level_Tutorial4 and level3 are played by keys and the mouse, as a player
// would, and the game records 600 updates of the play: a box pushed or a
// waiting selection applied, a walk, jumps, autumn on the cloud so that it
// rains, another season. Each recording starts in the middle of things (a
// box held, the character in the air, rain falling), so that its start, a
// saved game, must carry all of that. The replay is then played back, and
// at every update every object of every layer must be as the recorded run
// left it, bit for bit: its pose, its velocity, its animation frame, the
// state of each of its state machines, its particles and its season tiles,
// and the level's own state and the water's. The first difference is
// reported by update, object and field: that is where a drift starts.

#include "levels/LevelRun.h"

#include "support/SaveFolder.h"

#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_StateMachine.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_WaterState.h"
#include "input/Input_VirtualKey.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace LevelReplayTest {

using LevelTests::LevelRun;

// The updates a recording holds: the replay file leaves out the last
// recorded update, so the run records one more.
constexpr int ReplayedUpdates = 600;
constexpr int RecordedUpdates = ReplayedUpdates + 1;
// Objects a failure lists at the first update that differs.
constexpr std::size_t ListedDifferences = 12;

// --- What one update leaves: one digest per object

// How a field's value reads when a difference is printed.
enum class Shown : std::uint8_t { Float, Integer, Hash, Text };

struct Field {
    const char* name;
    std::int32_t index; // a slot, row or axis; -1 for none
    Shown shown;
    std::uint64_t value; // a float's bits, an integer, a hash, or a text's number
    bool operator==(const Field&) const = default;
};

struct ObjectDigest {
    std::uint32_t id = 0;
    std::string label; // "name" (class)
    std::vector<Field> fields;
};
using UpdateDigest = std::vector<ObjectDigest>;

// Texts (state paths) by number, so that a digest holds integers only.
class Texts {
public:
    std::uint64_t Number(const std::string& text) {
        const auto [entry, added] = numbers.try_emplace(text, texts.size());
        if (added)
            texts.push_back(text);
        return entry->second;
    }
    const std::string& Text(std::uint64_t number) const { return texts.at(number); }

private:
    std::map<std::string, std::uint64_t> numbers;
    std::vector<std::string> texts;
};

// The current state's name and, when that state is itself a machine, its
// own current state's path after a "/".
template <typename T>
std::string StatePath(const Orvane::StateMachine<T>& machine) {
    std::string path = machine.GetCurrentStateName().c_str();
    if (const auto* nested = dynamic_cast<const Orvane::StateMachine<T>*>(machine.GetCurrentState()))
        path += "/" + StatePath(*nested);
    return path;
}

class Digester {
public:
    UpdateDigest Digest(MyGame& game) {
        UpdateDigest digest;
        Orvane::Level* level = game.GetCurrentLevel();
        if (level == nullptr)
            return digest;
        for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i) {
            Core::Vector<Orvane::GameObject*> objects;
            level->GetLayer(i)->GetGameObjects(objects);
            for (Orvane::GameObject* object : objects)
                digest.push_back(Of(*object));
        }
        // What the world keeps outside its objects.
        ObjectDigest world{.id = 0, .label = "the level and the water state", .fields = {}};
        fields = &world.fields;
        if (auto* play = dynamic_cast<GameLevel_Class*>(level)) {
            Machine("pauseTM", *play->GetPauseTM());
            Integer("paused", play->paused);
            Integer("selectionsUsed", play->selectionsUsed);
            Integer("selection boxes", static_cast<std::int64_t>(play->GetSelectionBoxesCount()));
        }
        const WaterState& water = GetWaterState();
        Integer("isRaining", water.isRaining);
        Integer("rainClouds", water.rainClouds);
        Integer("waterLevel", water.waterLevel);
        Float("lastRiseTime", water.lastRiseTime);
        Float("gameTime", game.gameTime);
        digest.push_back(std::move(world));
        return digest;
    }

    // Where the two differ, as sentences: for each object that differs
    // (up to limit of them), its first field that does; empty when they are
    // the same.
    std::vector<std::string> Differences(const UpdateDigest& recorded, const UpdateDigest& replayed,
                                         std::size_t limit) const {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < recorded.size() && i < replayed.size() && found.size() < limit; ++i) {
            const ObjectDigest& a = recorded[i];
            const ObjectDigest& b = replayed[i];
            if (a.id != b.id || a.label != b.label) {
                found.push_back("object " + std::to_string(i) + " was id " + std::to_string(a.id) + " " +
                                a.label + ", is id " + std::to_string(b.id) + " " + b.label);
                return found; // the lists are out of step from here on
            }
            if (std::string difference = FirstDifference(a, b); !difference.empty())
                found.push_back("id " + std::to_string(a.id) + " " + a.label + ": " + difference);
        }
        if (recorded.size() != replayed.size() && found.size() < limit)
            found.push_back(std::to_string(recorded.size()) + " objects recorded, " +
                            std::to_string(replayed.size()) + " replayed");
        return found;
    }

    const std::string& Text(std::uint64_t number) const { return texts.Text(number); }

private:
    ObjectDigest Of(Orvane::GameObject& object) {
        ObjectDigest digest{.id = object.GetID(),
                            .label = "\"" + std::string(object.GetName().c_str()) + "\" (" +
                                     object.GetClassName() + ")",
                            .fields = {}};
        fields = &digest.fields;
        Float("position", object.GetPosition().x, 0);
        Float("position", object.GetPosition().y, 1);
        Float("rotation", object.GetRotationAngle());
        Float("scale", object.GetScaleX(), 0);
        Float("scale", object.GetScaleY(), 1);
        Integer("visible", object.GetVisible() ? 1 : 0);
        Float("opacity", object.GetOpacity());
        Math::Vector2D velocity;
        if (object.GetVelocity(velocity)) {
            Float("velocity", velocity.x, 0);
            Float("velocity", velocity.y, 1);
        }
        if (auto* sprite = dynamic_cast<Orvane::Sprite*>(&object)) {
            Integer("animation", sprite->GetCurrentAnimationIndex());
            Integer("frame", sprite->GetCurrentFrameIndex());
        }
        if (auto* character = dynamic_cast<CharacterClass*>(&object)) {
            Machine("movementSM", *character->GetMovementSM());
            Machine("deadSM", *character->GetDeadSM());
            Machine("animationSM", *character->GetAnimationSM());
            Integer("isDead", character->isDead);
            Integer("isClimbing", character->isClimbing);
            Integer("isAirborne", character->isAirborne);
            Float("airTime", character->airTime);
        }
        if (auto* camera = dynamic_cast<CameraClass*>(&object)) {
            Machine("ChangeCamSM", *camera->GetChangeCamSM());
            Machine("DeadZoneSM", *camera->GetDeadZoneSM());
        }
        if (auto* box = dynamic_cast<SelectionBox*>(&object)) {
            Machine("sm1", *box->GetSm1());
            Integer("isActive", box->isActive);
            Integer("selected objects", static_cast<std::int64_t>(box->GetSelection().size()));
        }
        if (auto* season = dynamic_cast<BaseObject*>(&object))
            SeasonTiles(*season);
        if (auto* particles = dynamic_cast<Orvane::ParticleSystem*>(&object))
            Particles(*particles);
        return digest;
    }

    void SeasonTiles(const BaseObject& object) {
        Integer("kind", static_cast<std::int64_t>(object.GetKind()));
        for (std::uint32_t row = 0; row < object.GetRowsCount(); ++row) {
            // FNV-1a over the row's cells: hidden, or the bank entry shown.
            std::uint64_t hash = 14695981039346656037ull;
            for (std::uint32_t column = 0; column < object.GetColumnsCount(); ++column) {
                const Orvane::TileBankEntry tile = object.GetTile(column, row);
                const std::uint32_t cell = object.GetVisibleTile(column, row)
                                               ? 0x10000u | (tile.Column << 8) | tile.Row
                                               : 0u;
                hash = (hash ^ cell) * 1099511628211ull;
            }
            Hash("tiles of row", hash, static_cast<std::int32_t>(row));
        }
    }

    void Particles(const Orvane::ParticleSystem& system) {
        const Core::Vector<Orvane::ParticleState>& slots = system.GetParticles();
        std::int64_t alive = 0;
        for (const Orvane::ParticleState& slot : slots)
            alive += slot.alive != 0 ? 1 : 0;
        Integer("live particles", alive);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].alive == 0)
                continue;
            Float("particle x", slots[i].position.x, static_cast<std::int32_t>(i));
            Float("particle y", slots[i].position.y, static_cast<std::int32_t>(i));
        }
    }

    template <typename T>
    void Machine(const char* name, const Orvane::StateMachine<T>& machine) {
        fields->push_back({name, -1, Shown::Text, texts.Number(StatePath(machine))});
        Float("time in state", machine.timeInState);
    }
    void Float(const char* name, float value, std::int32_t index = -1) {
        fields->push_back({name, index, Shown::Float, std::bit_cast<std::uint32_t>(value)});
    }
    void Integer(const char* name, std::int64_t value, std::int32_t index = -1) {
        fields->push_back({name, index, Shown::Integer, static_cast<std::uint64_t>(value)});
    }
    void Hash(const char* name, std::uint64_t value, std::int32_t index) {
        fields->push_back({name, index, Shown::Hash, value});
    }

    static std::string Name(const Field& field) {
        return std::string(field.name) + (field.index >= 0 ? "[" + std::to_string(field.index) + "]" : "");
    }
    std::string Value(const Field& field) const {
        std::ostringstream out;
        switch (field.shown) {
        case Shown::Float:
            out << std::setprecision(9) << std::bit_cast<float>(static_cast<std::uint32_t>(field.value))
                << " (0x" << std::hex << field.value << ")";
            break;
        case Shown::Integer:
            out << static_cast<std::int64_t>(field.value);
            break;
        case Shown::Hash:
            out << "0x" << std::hex << std::setw(16) << std::setfill('0') << field.value;
            break;
        case Shown::Text:
            out << "\"" << texts.Text(field.value) << "\"";
            break;
        }
        return out.str();
    }
    std::string Describe(const Field& field) const { return Name(field) + " = " + Value(field); }

    std::string FirstDifference(const ObjectDigest& a, const ObjectDigest& b) const {
        for (std::size_t f = 0; f < a.fields.size() || f < b.fields.size(); ++f) {
            if (f >= a.fields.size())
                return "replayed has more fields, from " + Describe(b.fields[f]);
            if (f >= b.fields.size())
                return "replayed has fewer fields, from " + Describe(a.fields[f]);
            if (a.fields[f] == b.fields[f])
                continue;
            if (a.fields[f].name != b.fields[f].name || a.fields[f].index != b.fields[f].index)
                return "the fields differ: recorded " + Describe(a.fields[f]) + ", replayed " +
                       Describe(b.fields[f]);
            return Name(a.fields[f]) + " recorded " + Value(a.fields[f]) + ", replayed " + Value(b.fields[f]);
        }
        return "";
    }

    std::vector<Field>* fields = nullptr;
    Texts texts;
};

// --- The run

// A season change: a drag over the cell at (x, y) reaching reachX and reachY
// either side, then the season's key (0 spring to 3 winter).
struct SeasonChange {
    float x = 0.0f, y = 0.0f;
    float reachX = 64.0f, reachY = 64.0f;
    int season = 0;
};

constexpr int Spring = 0, Summer = 1, Fall = 2, Winter = 3;

struct Recording {
    std::uint32_t level;
    // Plays the level's part through the fixture; empty when it went as
    // meant, otherwise what did not.
    std::function<std::string(class LevelReplay&)> play;
};

class LevelReplay : public LevelRun, public ::testing::WithParamInterface<Recording> {
public:
    // --- Input, as a player gives it

    void Tap(int key) {
        Hold(key);
        Frame();
        Release(key);
        Frame();
    }

    // Holds key until the character's x passes x (rightward for D,
    // leftward for A), jumping whenever the walk stands still on the ground.
    std::string Walk(int key, float x, int within) {
        Hold(key);
        float lastX = Character()->GetPosition().x;
        int stalled = 0;
        for (int i = 0; i < within; ++i) {
            const bool press = stalled >= 6 && OnGround();
            if (press) {
                Hold(Input::KeySpace);
                stalled = 0;
            }
            Frame();
            Release(Input::KeySpace);
            const float at = Character()->GetPosition().x;
            if (key == Input::KeyD ? at >= x : at <= x) {
                Release(key);
                return "";
            }
            stalled = std::abs(at - lastX) < 0.5f ? stalled + 1 : 0;
            lastX = at;
        }
        Release(key);
        return "the walk did not reach x " + std::to_string(static_cast<int>(x));
    }

    // Space pressed on the ground; the character must leave it and land
    // again.
    std::string Jump() {
        const std::string failure = TakeOff();
        return failure.empty() ? Land() : failure;
    }
    // Space pressed until the character has left the ground.
    std::string TakeOff() {
        Tap(Input::KeySpace);
        for (int i = 0; i < 30 && OnGround(); ++i)
            Frame();
        return OnGround() ? "the jump never left the ground" : "";
    }
    std::string Land() {
        for (int i = 0; i < 240 && !OnGround(); ++i)
            Frame();
        return OnGround() ? "" : "the character never landed";
    }

    // A season change: the selection, then the season's key.
    std::string ChangeSeason(const SeasonChange& change) {
        std::string failure = Select(change);
        return failure.empty() ? ApplySeason(change.season) : failure;
    }

    // Left Ctrl's free look until the cell is on screen, and the drag over
    // it: the selection box stands ready for a season key.
    std::string Select(const SeasonChange& change) {
        const float marginX = change.reachX + 8.0f, marginY = change.reachY + 8.0f;
        looking = !OnScreen(change.x, change.y, marginX, marginY);
        if (looking) {
            Tap(Input::KeyLeftControl);
            for (int i = 0; i < 300 && !OnScreen(change.x, change.y, marginX, marginY); ++i) {
                const Math::Point2D at = CameraPosition();
                ReleaseLookKeys();
                if (change.x > at.x + 400 - marginX)
                    Hold(Input::KeyD);
                if (change.x < at.x - 400 + marginX)
                    Hold(Input::KeyA);
                if (change.y > at.y + 300 - marginY)
                    Hold(Input::KeyW);
                if (change.y < at.y - 300 + marginY)
                    Hold(Input::KeyS);
                Frame();
            }
            ReleaseLookKeys();
            Frames(2);
            if (!OnScreen(change.x, change.y, marginX, marginY))
                return "the free look never showed the cell";
        }
        PointAt(change.x - change.reachX, change.y - change.reachY);
        Frame();
        devices.buttons |= Input::LeftButtonBit;
        devices.Hold(Input::VirtualKey::LeftButton);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            PointAt(change.x - change.reachX + change.reachX / 4 * i,
                    change.y - change.reachY + change.reachY / 4 * i);
            Frame();
        }
        devices.buttons &= ~static_cast<std::uint32_t>(Input::LeftButtonBit);
        devices.Release(Input::VirtualKey::LeftButton);
        Frames(2);
        return "";
    }

    // The season's key (0 spring to 3 winter), which must change a tile;
    // then the view back on the character.
    std::string ApplySeason(int season) {
        const std::vector<int> before = SeasonTiles();
        Tap(Input::Key1 + season);
        if (SeasonTiles() == before)
            return "the season key changed no tile";
        LookBack();
        return "";
    }

    // Left Ctrl again after a free look, until the camera is back.
    std::string LookBack() {
        if (!looking)
            return "";
        looking = false;
        Tap(Input::KeyLeftControl);
        const CameraClass* camera = FindCameraByName("camera0");
        for (int i = 0; i < 300 && camera != nullptr && camera->isPanning != 0; ++i)
            Frame();
        return "";
    }

    // The recording starts here: the start saved at the next update, whose
    // input is the first frame. Returns empty, as a step does.
    std::string StartRecording() {
        game->ReplayRecordingStart(replayName.c_str());
        return game->IsRecording() ? "" : "the recording did not start";
    }

    // Frames until the recording holds its updates; empty when it does not
    // hold more already.
    std::string IdleToTheEnd() {
        if (recordedUpdates > RecordedUpdates)
            return "the play took " + std::to_string(recordedUpdates) + " updates, more than " +
                   std::to_string(RecordedUpdates);
        while (recordedUpdates < RecordedUpdates)
            Frame();
        return "";
    }

    // E beside the box grabs it.
    std::string GrabTheBox() {
        Tap(Input::KeyE);
        return ObjectsOf<BoxClass>("box").front()->isGrabbed != 0 ? "" : "E did not grab the box";
    }
    // D pushes the held box for half a second, Space lets go; the box must
    // have moved.
    std::string PushTheBox() {
        BoxClass* box = ObjectsOf<BoxClass>("box").front();
        const float from = box->GetPosition().x;
        Hold(Input::KeyD);
        Frames(30);
        Release(Input::KeyD);
        Tap(Input::KeySpace);
        if (box->isGrabbed != 0)
            return "Space did not let the box go";
        return box->GetPosition().x > from ? "" : "the push did not move the box";
    }

    // Frames until the rain fills a row of the water.
    std::string WaitForTheWaterToRise() {
        for (int i = 0; i < 420 && GetWaterState().waterLevel < 1; ++i)
            Frame();
        return GetWaterState().waterLevel >= 1 ? "" : "the rain filled no row";
    }

    bool Raining() const {
        for (Orvane::ParticleSystem* rain : ObjectsOf<Orvane::ParticleSystem>("rain"))
            if (rain->GetVisible())
                return true;
        return false;
    }

protected:
    ~LevelReplay() override {
        if (game)
            game->SetStepObserver(nullptr, nullptr);
    }

    // The digests are taken as each update's last step begins: every
    // object has moved and nothing moves them again in that update.
    static void Observe(Orvane::Game::UpdateStep step, void* data) {
        auto& self = *static_cast<LevelReplay*>(data);
        MyGame& running = *self.game;
        switch (step) {
        case Orvane::Game::UpdateStep::FileWork:
            // The recording renderer keeps every draw it was handed; nothing
            // here reads them, and two thousand updates of them fill
            // gigabytes.
            if (auto* renderer = dynamic_cast<Renderer::RecordingRenderer*>(running.GetRenderer().Get()))
                renderer->ClearRecording();
            break;
        case Orvane::Game::UpdateStep::ReplayPlayback:
            self.replayingThisUpdate = running.IsReplaying();
            break;
        case Orvane::Game::UpdateStep::ReplayRecording:
            self.recordingThisUpdate = running.IsRecording() && !running.IsReplaying();
            break;
        case Orvane::Game::UpdateStep::HudRender:
            if (self.recordingThisUpdate) {
                self.recorded.push_back(self.digester.Digest(running));
                ++self.recordedUpdates;
            } else if (self.replayingThisUpdate) {
                self.Compare(self.digester.Digest(running));
            }
            self.recordingThisUpdate = self.replayingThisUpdate = false;
            break;
        default:
            break;
        }
    }

    void Compare(const UpdateDigest& replayed) {
        const std::size_t update = replayedUpdates++;
        if (!firstDifference.empty())
            return;
        if (update >= recorded.size()) {
            firstDifference = "update " + std::to_string(update) + " was never recorded";
            return;
        }
        const std::vector<std::string> differences =
            digester.Differences(recorded[update], replayed, ListedDifferences);
        if (differences.empty())
            return;
        firstDifference = "update " + std::to_string(update) + " (of " + std::to_string(ReplayedUpdates) +
                          "), the first objects that differ:";
        for (const std::string& difference : differences)
            firstDifference += "\n  " + difference;
    }

    // The cursor over a world point, by where the camera stands.
    void PointAt(float x, float y) {
        const Math::Point2D camera = CameraPosition();
        const int cx = 400 + static_cast<int>(std::lround(x - camera.x));
        const int cy = 300 + static_cast<int>(std::lround(y - camera.y));
        devices.cursorX = devices.clientArea.x + cx;
        devices.cursorY = devices.clientArea.y + devices.clientArea.height - 1 - cy;
    }
    void ReleaseLookKeys() {
        for (int key : {Input::KeyA, Input::KeyD, Input::KeyW, Input::KeyS})
            Release(key);
    }
    // Every cell of the season objects: hidden, or the bank row it shows.
    std::vector<int> SeasonTiles() const {
        std::vector<int> tiles;
        for (BaseObject* object : ObjectsOf<BaseObject>())
            for (std::uint32_t row = 0; row < object->GetRowsCount(); ++row)
                for (std::uint32_t column = 0; column < object->GetColumnsCount(); ++column)
                    tiles.push_back(object->GetVisibleTile(column, row) ? object->GetTile(column, row).Row
                                                                        : -1);
        return tiles;
    }

    // Whether some recorded update holds the object labelled label with the
    // field named field whose value passes test.
    template <typename Test>
    bool Recorded(const std::string& label, const char* field, Test test) const {
        for (const UpdateDigest& update : recorded)
            for (const ObjectDigest& object : update)
                if (object.label == label)
                    for (const Field& entry : object.fields)
                        if (std::string_view(entry.name) == field && test(entry.value))
                            return true;
        return false;
    }

    OrvaneTest::SaveNames names;
    std::string replayName;
    bool looking = false; // a free look is out
    Digester digester;
    std::vector<UpdateDigest> recorded;
    int recordedUpdates = 0;
    std::size_t replayedUpdates = 0;
    std::string firstDifference;
    bool recordingThisUpdate = false;
    bool replayingThisUpdate = false;
};

// Plays the steps in order; the first failure ends the play.
std::string PlaySteps(const std::vector<std::function<std::string()>>& steps) {
    for (const std::function<std::string()>& step : steps)
        if (std::string failure = step(); !failure.empty())
            return failure;
    return "";
}

// level_Tutorial4: right to the box, which the character grabs; the
// recording starts with the box held. The push, on over the box to the
// pool's edge, a jump, autumn on the whole cloud (its rain falls on the
// pool), and once the rain has filled the pool's first row, winter on the
// pool (ice on its top row), and a jump.
std::string PlayTutorial4(LevelReplay& run) {
    return PlaySteps({
        [&] { return run.Walk(Input::KeyD, 339, 120); },
        [&] { return run.GrabTheBox(); },
        [&] { return run.StartRecording(); },
        [&] { return run.PushTheBox(); },
        [&] { return run.Walk(Input::KeyD, 700, 300); },
        [&] { return run.Jump(); },
        [&] { return run.ChangeSeason({.x = 888, .y = 737, .reachX = 120, .reachY = 120, .season = Fall}); },
        [&] { return run.Raining() ? "" : "no rain after autumn on the cloud"; },
        [&] { return run.WaitForTheWaterToRise(); },
        [&] { return run.ChangeSeason({.x = 896, .y = 160, .reachX = 120, .reachY = 150, .season = Winter}); },
        [&] { return run.Jump(); },
    });
}

// level3: summer on the water's top rows at its left edge and autumn on the
// cloud above the gallery, whose rain falls on the water below; a selection
// over the cloud's right half; the recording starts as the character leaves
// the ground in a jump, the selection waiting. Spring on the selection (the
// rain slows), left off the start's ledge onto the gallery, and a jump.
std::string PlayLevel3(LevelReplay& run) {
    return PlaySteps({
        [&] { return run.ChangeSeason({.x = 32, .y = 1472, .reachX = 24, .reachY = 232, .season = Summer}); },
        [&] { return run.ChangeSeason({.x = 2176, .y = 1856, .reachX = 150, .reachY = 28, .season = Fall}); },
        [&] { return run.Raining() ? "" : "no rain after autumn on the cloud"; },
        [&] { return run.Select({.x = 2256, .y = 1856, .reachX = 70, .reachY = 28}); },
        [&] { return run.LookBack(); },
        [&] { return run.TakeOff(); },
        [&] { return run.StartRecording(); },
        [&] { return run.ApplySeason(Spring); },
        [&] { return run.Raining() ? "" : "the rain stopped with half the cloud in autumn"; },
        [&] { return run.Walk(Input::KeyA, 860, 300); },
        [&] { return run.Land(); },
        [&] { return run.Jump(); },
    });
}

const Recording recordings[] = {
    {.level = static_cast<std::uint32_t>(LevelIndex::Tutorial4), .play = &PlayTutorial4},
    {.level = static_cast<std::uint32_t>(LevelIndex::Level3), .play = &PlayLevel3},
};

TEST_P(LevelReplay, ReproducesEveryObjectBitForBitAtEveryUpdate) {
    const OrvaneTest::ReplayLock lock;
    const Recording& recording = GetParam();
    Start(recording.level);
    ASSERT_NE(Character(), nullptr);
    game->SetStepObserver(&Observe, this);
    // Settled on the ground, nothing held.
    Frames(30);
    replayName = names.Make("level" + std::to_string(recording.level));

    const std::string failure = recording.play(*this);
    ASSERT_EQ(failure, "") << "after " << recordedUpdates << " recorded updates";
    ASSERT_TRUE(game->IsRecording());
    ASSERT_EQ(IdleToTheEnd(), "");
    game->ReplayRecordingStop();
    Frame(); // the replay file written
    ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(recording.level));
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(RecordedUpdates));
    // What the recording must hold: rain and a jump.
    EXPECT_TRUE(Recorded("\"rain\" (Orvane::ParticleSystem)", "live particles",
                         [](std::uint64_t live) { return live > 0; }));
    EXPECT_TRUE(Recorded("\"character\" (CharacterClass)", "movementSM",
                         [this](std::uint64_t path) { return digester.Text(path) == "InTheAir"; }));

    game->ReplayStart(replayName.c_str());
    for (int i = 0; i < ReplayedUpdates + 10 && game->IsReplaying(); ++i)
        Frame();
    EXPECT_FALSE(game->IsReplaying());
    EXPECT_EQ(replayedUpdates, static_cast<std::size_t>(ReplayedUpdates));
    EXPECT_TRUE(firstDifference.empty()) << firstDifference;
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, LevelReplay, ::testing::ValuesIn(recordings),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

} // namespace LevelReplayTest
