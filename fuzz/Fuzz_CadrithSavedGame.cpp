// Saved games of Cadrith itself: the game the program runs (its own levels,
// built once per process by its own level factory, on the recording
// renderer) loads its own record of one of its levels, with edits, through
// the game's load step, and plays on for as many updates as a player would
// see before anything saves again. The world that results, loaded or put
// back as it was (saving then as it did before the load), must run; a
// loaded one must be a world the game could have made: every object's place
// and every body's physics state finite after its updates, and the game's
// own save of it read back and run on (FuzzSavedGame.h).
//
// An input edits one level's record value by value. Each record is written
// once, at start-up, through a stream that notes where each value lies and
// which object's own record it belongs to (the game's record outside every
// object counts as the first), so that an edit names an object and one of
// its values and reaches every field however large the record is:
//
//   u8 level (modulo the levels),
//   then edits of EditBytes bytes each:
//     u16 object (modulo the objects of the record),
//     u16 value  (modulo the values of that object's own record),
//     u8  form: its low two bits the kind of edit, the rest a choice within,
//     4 bytes payload.
//
// The kinds:
//   0 set: one of the values that readers and arithmetic stumble on (NaN,
//     the infinities, zero, a denormal, the limits of the integers...), for
//     the value's width, or the payload itself;
//   1 shift: the payload added to the value as an integer (counts, indexes
//     and ids near their own);
//   2 shape: the record cut at the value, the value taken out, or the
//     payload put in before it;
//   3 life: a game object of the level (the object pick counts game objects
//     only), every game object of its class, or every game object of the
//     level (the choice modulo 3), gets the life time the payload's first
//     byte gives: 0 none (the level's own objects have none), otherwise one
//     that runs out 1 to UpdatesAfterLoad - 2 updates after the load, so
//     that they die, leave their layer and are freed while the rest of the
//     level plays on. A saved game decides when each object dies; this is
//     the edit that reaches that decision directly.
// Values wider than 4 bytes (strings' bytes, blocks) get a set or the
// payload at a place inside them that the value pick chooses.
//
// Mutations: a third are libFuzzer's own on the bytes; the rest work on
// whole edits, which byte mutations seldom do without shifting every edit
// after them: a new life edit appended, one to three new edits of random
// bytes appended, one edit taken out, or another level. Life edits get a
// share of their own: a random edit beside it more often than not damages
// the record's structure, and a refused record plays nothing.

#include "FuzzSavedGame.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_GameSession.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <stdlib.h>

namespace {

// A player's game runs on after a load; so does this one, long enough for
// an object whose saved life runs out in the first updates to die, leave
// its layer and be freed while whatever linked to it goes on.
constexpr int UpdatesAfterLoad = 10;
constexpr float UpdateSeconds = 1.0f / 60.0f;

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

// The program's game, with the load step of a saved game's bytes in reach.
class FuzzCadrith : public MyGame {
public:
    FuzzCadrith()
        : MyGame(new ("Fuzz_CadrithSavedGame", __LINE__) MyLevelFactory(), MakeStartupSettings(),
                 LevelIndex::Splash, &MakeRecordingRenderer) {}
    using Orvane::Game::LoadSavedGameRecord;
};

// One value as the record's writer wrote it.
struct Value {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A record, where its values lie object by object, and where each game
// object's life time lies (its age follows it).
struct MappedRecord {
    Core::Vector<std::uint8_t> bytes;
    std::vector<std::vector<Value>> objects;
    // Each game object's life time: its offset and the life times of every
    // game object of the same class (its own among them).
    struct LifeTime {
        std::uint32_t offset = 0;
        std::size_t group = 0;
    };
    std::vector<LifeTime> lifeTimes;
    std::vector<std::vector<std::uint32_t>> lifeGroups;
};

// A memory stream that notes every value written and the object whose own
// record is being written at the time (its reference's head included).
class MappingFile : public Core::MemoryFile {
public:
    MappingFile() {
        objects.emplace_back();
        open.push_back(0);
    }

    void Write(const void* bytes, std::uint32_t count) override {
        const auto offset = static_cast<std::uint32_t>(GetBuffer().GetSize());
        Core::MemoryFile::Write(bytes, count);
        if (count > 0)
            objects[open.back()].push_back({offset, count});
    }

    void WriteObject(Core::Object* object) override {
        if (object == nullptr || !written.insert(object).second) {
            Core::MemoryFile::WriteObject(object);
            return;
        }
        open.push_back(objects.size());
        objects.emplace_back();
        Core::MemoryFile::WriteObject(object);
        open.pop_back();
    }

    std::vector<std::vector<Value>> objects;

private:
    std::vector<std::size_t> open;
    std::unordered_set<const Core::Object*> written;
};

// Every game object the current level's layers list.
std::vector<Orvane::GameObject*> LevelObjects(Orvane::Game& game) {
    std::vector<Orvane::GameObject*> objects;
    const Orvane::Level* level = game.GetCurrentLevel();
    for (std::uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i)
        if (const Orvane::Layer* layer = level->GetLayer(i))
            for (Orvane::GameObject* object : layer->ListedObjects())
                objects.push_back(object);
    return objects;
}

void TearDown();

class CadrithGame {
public:
    CadrithGame() {
        // The game opens a window with an OpenGL context (the renderer then
        // only records): the dummy video driver the fuzz runs set has no
        // OpenGL, the offscreen one does, without a display.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 0); // and runs silent
        session.Attach(new ("Fuzz_CadrithSavedGame", __LINE__) FuzzCadrith());
        Frames(3);
        // The game lives as long as the process, but its sound must stop
        // before OpenAL's own teardown at exit: a mixer still running then
        // takes OpenAL's lists after they are gone (an assertion, at
        // random, at the end of a run or of the seed writer).
        std::atexit(&TearDown);
    }

    void Frames(int count) {
        session.Frames(count);
        // What was drawn is of no use here, and a long run would keep
        // every frame's calls.
        static_cast<Renderer::RecordingRenderer&>(*session->GetRenderer()).ClearRecording();
    }

    // The level's record after a few frames of it, mapped. It is written
    // once, with every game object's life time set to a number of its own
    // (a NaN whose payload counts the objects), so that each life time shows
    // where it lies; then the life times are put back, in the objects and
    // in the record.
    MappedRecord RecordOf(std::int32_t level) {
        session->GoToLevel(level);
        Frames(4);
        std::vector<Orvane::GameObject*> objects = LevelObjects(*session);
        std::vector<float> kept;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            kept.push_back(objects[i]->GetLifeTime());
            objects[i]->SetLifeTime(std::bit_cast<float>(MarkBits(i)));
        }
        MappingFile file;
        session->Save(file);
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->SetLifeTime(kept[i]);
        MappedRecord record;
        record.bytes = file.GetBuffer().bytes;
        record.objects = std::move(file.objects);
        std::vector<std::string> classes;
        for (std::size_t at = 0; at + 4 <= record.bytes.size(); ++at) {
            std::uint32_t word = 0;
            std::memcpy(&word, record.bytes.data() + at, sizeof(word));
            if ((word & ~MarkMask) != MarkBase || (word & MarkMask) >= objects.size())
                continue;
            const std::size_t index = word & MarkMask;
            std::memcpy(record.bytes.data() + at, &kept[index], sizeof(float));
            const std::string name = objects[index]->GetClassName();
            const auto known = std::find(classes.begin(), classes.end(), name);
            const auto group = static_cast<std::size_t>(known - classes.begin());
            if (known == classes.end()) {
                classes.push_back(name);
                record.lifeGroups.emplace_back();
            }
            record.lifeGroups[group].push_back(static_cast<std::uint32_t>(at));
            record.lifeTimes.push_back({static_cast<std::uint32_t>(at), group});
        }
        return record;
    }

    FuzzCadrith& Game() { return *session; }

private:
    static constexpr std::uint32_t MarkBase = 0x7FC50000u;
    static constexpr std::uint32_t MarkMask = 0x0000FFFFu;
    static std::uint32_t MarkBits(std::size_t index) {
        return MarkBase | (static_cast<std::uint32_t>(index) & MarkMask);
    }

    Orvane::GameSession<FuzzCadrith> session;
};

// Kept for the whole run, like the program's one application object.
CadrithGame& TheGame() {
    static CadrithGame* game = new CadrithGame();
    return *game;
}

void TearDown() {
    TheGame().Game().OnExit();
}

// The game's own records of every level but the splash screen (logos and
// nothing a save could hold that the others do not).
struct LevelSeed {
    std::int32_t index;
    const char* name;
};
constexpr LevelSeed Levels[] = {
    {LevelIndex::LevelMenu, "menu"},      {LevelIndex::Tutorial1, "tutorial1"},
    {LevelIndex::Tutorial2, "tutorial2"}, {LevelIndex::Tutorial3, "tutorial3"},
    {LevelIndex::Tutorial4, "tutorial4"}, {LevelIndex::Level1, "level1"},
    {LevelIndex::Level2, "level2"},       {LevelIndex::Level3, "level3"},
    {LevelIndex::End, "end"},
};
constexpr std::size_t LevelCount = sizeof(Levels) / sizeof(Levels[0]);

const MappedRecord& LevelRecord(std::size_t which) {
    static const std::vector<MappedRecord> records = [] {
        std::vector<MappedRecord> made;
        for (const LevelSeed& level : Levels)
            made.push_back(TheGame().RecordOf(level.index));
        return made;
    }();
    return records[which % LevelCount];
}

// --- Edits.

constexpr std::size_t EditBytes = 9;
// The edits an input may carry: enough to break several fields at once.
constexpr std::size_t MaxEdits = 64;

enum Kind : std::uint8_t { SetKind = 0, ShiftKind = 1, ShapeKind = 2, LifeKind = 3 };
constexpr std::uint8_t KindCount = 4;

// Four-byte values: floats first, then integers.
const std::uint32_t SpecialWords[] = {
    std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()),
    std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity()),
    std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
    std::bit_cast<std::uint32_t>(0.0f),
    std::bit_cast<std::uint32_t>(-0.0f),
    std::bit_cast<std::uint32_t>(-1.0f),
    std::bit_cast<std::uint32_t>(1.0e30f),
    std::bit_cast<std::uint32_t>(-1.0e30f),
    std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
    std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
    1u,
    0xFFFFFFFFu, // -1
    0x80000000u, // INT32_MIN
    0x7FFFFFFFu, // INT32_MAX
    0x7FFFFFFEu,
    0x00010000u,
};
constexpr std::uint8_t SpecialWordCount = sizeof(SpecialWords) / sizeof(SpecialWords[0]);
const std::uint8_t SpecialBytes[] = {0, 1, 2, 0x7F, 0x80, 0xFF};
constexpr std::uint8_t SpecialByteCount = sizeof(SpecialBytes);
const double SpecialDoubles[] = {std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 -1.0,
                                 1.0e300,
                                 std::numeric_limits<double>::denorm_min()};
constexpr std::uint8_t SpecialDoubleCount = sizeof(SpecialDoubles) / sizeof(SpecialDoubles[0]);

enum class Shape { None, Cut, Remove, Insert };

struct Edit {
    Value value;
    Kind kind = SetKind;
    std::uint8_t choice = 0; // the form's bits above the kind
    std::uint8_t payload[4] = {};
    std::uint16_t pick = 0;  // the value pick, for a place inside a wide value
    Shape shape = Shape::None;
};

std::int32_t PayloadWord(const Edit& edit) {
    std::int32_t word = 0;
    std::memcpy(&word, edit.payload, sizeof(word));
    return word;
}

void SetValue(std::uint8_t* at, const Edit& edit) {
    const std::uint32_t size = edit.value.size;
    const std::int32_t payload = PayloadWord(edit);
    if (size == 1) {
        const std::uint8_t which = edit.choice % (SpecialByteCount + 1);
        at[0] = which < SpecialByteCount ? SpecialBytes[which] : edit.payload[0];
    } else if (size == 8) {
        const std::uint8_t which = edit.choice % (SpecialDoubleCount + 1);
        const double value =
            which < SpecialDoubleCount ? SpecialDoubles[which] : static_cast<double>(payload);
        std::memcpy(at, &value, sizeof(value));
    } else {
        const std::uint8_t which = edit.choice % (SpecialWordCount + 1);
        const std::uint32_t word =
            which < SpecialWordCount ? SpecialWords[which] : static_cast<std::uint32_t>(payload);
        // A string's bytes or a block: at a place the value pick chooses.
        const std::uint32_t place = size <= 4 ? 0 : edit.pick % (size - 3);
        std::memcpy(at + place, &word, std::min<std::uint32_t>(4, size - place));
    }
}

void ShiftValue(std::uint8_t* at, const Edit& edit) {
    const std::uint32_t size = edit.value.size;
    if (size == 1) {
        at[0] = static_cast<std::uint8_t>(at[0] + edit.payload[0]);
    } else if (size == 2) {
        std::uint16_t half = 0;
        std::memcpy(&half, at, sizeof(half));
        half = static_cast<std::uint16_t>(half + (edit.payload[0] | edit.payload[1] << 8));
        std::memcpy(at, &half, sizeof(half));
    } else {
        // Integers of 4 bytes, and the low word of anything wider.
        std::uint32_t word = 0;
        std::memcpy(&word, at, sizeof(word));
        word += static_cast<std::uint32_t>(PayloadWord(edit));
        std::memcpy(at, &word, sizeof(word));
    }
}

// The life time at offset: none for a payload of 0, otherwise one that runs
// out n updates after the load (the saved age, which follows it, plus n
// updates less half of one), n from 1 to UpdatesAfterLoad - 2: the object
// dies in update n, leaves its layer in the next and is freed in the one
// after.
void SetLife(Core::Vector<std::uint8_t>& bytes, std::uint32_t offset, const Edit& edit) {
    if (offset + 8 > bytes.size())
        return;
    float life = 0.0f;
    if (edit.payload[0] != 0) {
        float age = 0.0f;
        std::memcpy(&age, bytes.data() + offset + 4, sizeof(age));
        if (!std::isfinite(age) || age < 0.0f)
            age = 0.0f;
        const int updates = 1 + (edit.payload[0] - 1) % (UpdatesAfterLoad - 2);
        life = age + UpdateSeconds * (static_cast<float>(updates) - 0.5f);
    }
    std::memcpy(bytes.data() + offset, &life, sizeof(life));
}

// The edited record the input describes.
Core::Vector<std::uint8_t> Edited(const std::uint8_t* data, std::size_t size) {
    const MappedRecord& record = LevelRecord(size == 0 ? 0 : data[0]);
    Core::Vector<std::uint8_t> bytes = record.bytes;
    std::vector<Edit> edits;
    for (std::size_t at = 1; at + EditBytes <= size && edits.size() < MaxEdits; at += EditBytes) {
        const std::uint8_t* e = data + at;
        const auto objectPick = static_cast<std::uint16_t>(e[0] | e[1] << 8);
        const auto valuePick = static_cast<std::uint16_t>(e[2] | e[3] << 8);
        Edit edit;
        edit.kind = static_cast<Kind>(e[4] % KindCount);
        edit.choice = static_cast<std::uint8_t>(e[4] / KindCount);
        std::memcpy(edit.payload, e + 5, 4);
        edit.pick = valuePick;
        if (edit.kind == LifeKind) {
            if (record.lifeTimes.empty())
                continue;
            const MappedRecord::LifeTime& picked =
                record.lifeTimes[objectPick % record.lifeTimes.size()];
            switch (edit.choice % 3) {
            case 0:
                SetLife(bytes, picked.offset, edit);
                break;
            case 1:
                for (std::uint32_t offset : record.lifeGroups[picked.group])
                    SetLife(bytes, offset, edit);
                break;
            default:
                for (const MappedRecord::LifeTime& life : record.lifeTimes)
                    SetLife(bytes, life.offset, edit);
                break;
            }
            continue;
        }
        const std::vector<Value>& values = record.objects[objectPick % record.objects.size()];
        if (values.empty())
            continue;
        edit.value = values[valuePick % values.size()];
        if (edit.kind == ShapeKind) {
            const Shape shapes[] = {Shape::Cut, Shape::Remove, Shape::Insert};
            edit.shape = shapes[edit.choice % 3];
        }
        edits.push_back(edit);
    }
    // Values in place first, while the offsets hold; then the edits that
    // move bytes, from the record's end back, so that each finds its value
    // where the map says.
    for (const Edit& edit : edits) {
        std::uint8_t* at = bytes.data() + edit.value.offset;
        if (edit.kind == SetKind)
            SetValue(at, edit);
        else if (edit.kind == ShiftKind)
            ShiftValue(at, edit);
    }
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.value.offset > b.value.offset;
    });
    for (const Edit& edit : edits) {
        if (edit.shape == Shape::None || edit.value.offset > bytes.size())
            continue;
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(edit.value.offset);
        if (edit.shape == Shape::Cut)
            bytes.resize(edit.value.offset);
        else if (edit.shape == Shape::Remove && edit.value.offset + edit.value.size <= bytes.size())
            bytes.erase(begin, begin + edit.value.size);
        else if (edit.shape == Shape::Insert)
            bytes.insert(begin, edit.payload, edit.payload + 4);
    }
    return bytes;
}

// The game and its records are built before the first input, not in it.
void BuildGameAndRecords() {
    for (std::size_t level = 0; level < LevelCount; ++level)
        (void)LevelRecord(level);
}
ORVANE_FUZZ_STARTUP(BuildGameAndRecords);

// The game keeps its world from one input to the next (each load replaces
// it), so nearly every input ends with more blocks taken than given back:
// libFuzzer's leak check after each input would run each one twice and scan
// the heap. Leaks still show at the end of the run. The entropic schedule
// weighs every rare feature after each input, a fifth of the time of an
// input here (each touches tens of thousands); the plain schedule explores
// these edits as well.
ORVANE_FUZZ_OPTIONS("-detect_leaks=0 -entropic=0");

// One seed per play level: its record through eight edits that leave it
// as it is, spread over its objects, the shape of an input for the fuzzer
// to vary. Every seed costs a whole round at the start
// of each run; the menu's and the end's records are a changed level byte
// away.
void WriteSeeds(Fuzz::Seeds& seeds) {
    for (std::size_t level = 0; level < LevelCount; ++level) {
        if (Levels[level].index < LevelIndex::Tutorial1 || Levels[level].index > LevelIndex::Level3)
            continue;
        const MappedRecord& record = LevelRecord(level);
        std::vector<std::uint8_t> input = {static_cast<std::uint8_t>(level)};
        const std::size_t objects = record.objects.size();
        for (std::size_t i = 0; i < 8; ++i) {
            // Even edits shift a value by 0; odd ones give every game object
            // of a class no life time, as they have.
            const bool life = i % 2 == 1;
            const std::size_t count = life ? record.lifeTimes.size() : objects;
            const std::size_t object = count * (2 * i + 1) / 16;
            const std::size_t value = life ? 0 : record.objects[object].size() / 2;
            const std::uint8_t form = life ? LifeKind + KindCount : ShiftKind;
            const std::uint8_t edit[EditBytes] = {static_cast<std::uint8_t>(object),
                                                  static_cast<std::uint8_t>(object >> 8),
                                                  static_cast<std::uint8_t>(value),
                                                  static_cast<std::uint8_t>(value >> 8),
                                                  form,
                                                  0,
                                                  0,
                                                  0,
                                                  0};
            input.insert(input.end(), edit, edit + EditBytes);
        }
        seeds.Add(Levels[level].name, input.data(), input.size());
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    if (size == 0 || random() % 3 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // Whole edits: the input cut to its whole edits first.
    std::size_t edits = (size - 1) / EditBytes;
    const std::size_t room =
        std::min(MaxEdits, maxSize > 0 ? (maxSize - 1) / EditBytes : std::size_t{0});
    const auto append = [&](bool life) {
        if (edits >= room)
            return;
        std::uint8_t* edit = data + 1 + edits * EditBytes;
        for (std::size_t i = 0; i < EditBytes; ++i)
            edit[i] = static_cast<std::uint8_t>(random());
        if (life)
            edit[4] = static_cast<std::uint8_t>((edit[4] & ~(KindCount - 1)) | LifeKind);
        ++edits;
    };
    switch (random() % 6) {
    case 0:
        data[0] = static_cast<std::uint8_t>(random());
        break;
    case 1:
        if (edits > 0) {
            const std::size_t gone = random() % edits;
            std::memmove(data + 1 + gone * EditBytes, data + 1 + (gone + 1) * EditBytes,
                         (edits - gone - 1) * EditBytes);
            --edits;
        }
        break;
    case 2:
    case 3:
        append(true);
        break;
    default:
        for (std::size_t added = 1 + random() % 3; added > 0; --added)
            append(false);
        break;
    }
    return 1 + edits * EditBytes;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 + EditBytes * MaxEdits)
        return 0;
    CadrithGame& game = TheGame();
    const Core::Vector<std::uint8_t> record = Edited(data, size);
    // The world before each input is the one the last input left, loaded or
    // put back. The round is the oracle (FuzzSavedGame.h): a refused input
    // leaves that world as it was; a number a loaded one let in that the
    // game could not have written shows as one that is not finite once the
    // world has run, or as the game refusing its own save of that world.
    Fuzz::ReadRunSaveReadAgain(
        game.Game(), record.data(), record.size(), UpdatesAfterLoad,
        [&game](int count) { game.Frames(count); }, Fuzz::ReadAgain::WhenLoaded);
    return 0;
}
