// Saved games of Cadrith itself: the game the program runs (its own levels,
// built by its level factory, on the recording renderer) loads an edited
// copy of its own record of one of its levels through the game's load step.
// The world that results, loaded or put back as it was, must run; a loaded
// one must save again, load that record and go on.

#include "FuzzSavedGame.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_GameSession.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <algorithm>
#include <string>

#include <stdlib.h>

namespace {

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
    }

    void Frames(int count) {
        session.Frames(count);
        // What was drawn is of no use here, and a long run would keep
        // every frame's calls.
        static_cast<Renderer::RecordingRenderer&>(*session->GetRenderer()).ClearRecording();
    }

    // The level's record after a few frames of it.
    Core::Vector<std::uint8_t> RecordOf(std::int32_t level) {
        session->GoToLevel(level);
        Frames(4);
        return Fuzz::SavedRecord(*session);
    }

    FuzzCadrith& Game() { return *session; }

private:
    Orvane::GameSession<FuzzCadrith> session;
};

// Kept for the whole run, like the program's one application object.
CadrithGame& TheGame() {
    static CadrithGame* game = new CadrithGame();
    return *game;
}

// The game's own records of the levels an input may start from.
constexpr std::int32_t Levels[] = {LevelIndex::LevelMenu, LevelIndex::Tutorial1,
                                   LevelIndex::Tutorial4, LevelIndex::Level1,
                                   LevelIndex::Level2,    LevelIndex::Level3,
                                   LevelIndex::End};
constexpr std::size_t LevelCount = sizeof(Levels) / sizeof(Levels[0]);

const Core::Vector<std::uint8_t>& LevelRecord(std::size_t which) {
    static const Core::Vector<Core::Vector<std::uint8_t>> records = [] {
        Core::Vector<Core::Vector<std::uint8_t>> made;
        for (std::int32_t level : Levels)
            made.push_back(TheGame().RecordOf(level));
        return made;
    }();
    return records[which % LevelCount];
}

// A saved game is far longer than an input may be, so an input is an edit
// of one of the game's records: {u8 level, u32 offset, u8 operation, bytes}.
// The offset is taken modulo the record's size; the operation overwrites
// the bytes there (0), inserts them (1), cuts the record there and appends
// them (2) or removes as many bytes as the input carries (3).
Core::Vector<std::uint8_t> Edited(const std::uint8_t* data, std::size_t size) {
    if (size < 6)
        return LevelRecord(size == 0 ? 0 : data[0]);
    Core::Vector<std::uint8_t> record = LevelRecord(data[0]);
    const std::uint32_t word = static_cast<std::uint32_t>(data[1]) |
                               static_cast<std::uint32_t>(data[2]) << 8 |
                               static_cast<std::uint32_t>(data[3]) << 16 |
                               static_cast<std::uint32_t>(data[4]) << 24;
    const std::size_t at = word % record.size();
    const std::uint8_t* bytes = data + 6;
    const std::size_t count = size - 6;
    switch (data[5] % 4) {
    case 0:
        for (std::size_t i = 0; i < count && at + i < record.size(); ++i)
            record[at + i] = bytes[i];
        break;
    case 1:
        record.insert(record.begin() + static_cast<std::ptrdiff_t>(at), bytes, bytes + count);
        break;
    case 2:
        record.resize(at);
        record.insert(record.end(), bytes, bytes + count);
        break;
    default:
        record.erase(record.begin() + static_cast<std::ptrdiff_t>(at),
                     record.begin() + static_cast<std::ptrdiff_t>(std::min(at + count, record.size())));
        break;
    }
    return record;
}

// The game and its records are built before the first input, not in it.
void BuildGameAndRecords() {
    for (std::size_t level = 0; level < LevelCount; ++level)
        (void)LevelRecord(level);
}
ORVANE_FUZZ_STARTUP(BuildGameAndRecords);

void WriteSeeds(Fuzz::Seeds& seeds) {
    const char* names[LevelCount] = {"menu", "tutorial1", "tutorial4", "level1",
                                     "level2", "level3", "end"};
    for (std::size_t level = 0; level < LevelCount; ++level) {
        (void)LevelRecord(level);
        // The record as it is, then edits at a few places of it.
        const std::uint8_t whole[] = {static_cast<std::uint8_t>(level)};
        seeds.Add(names[level], whole, sizeof(whole));
        for (std::uint32_t offset : {40u, 1000u, 20000u}) {
            const std::uint8_t edit[] = {static_cast<std::uint8_t>(level),
                                         static_cast<std::uint8_t>(offset),
                                         static_cast<std::uint8_t>(offset >> 8), 0, 0,
                                         static_cast<std::uint8_t>(offset % 4), 0xFF, 0xFF, 0x7F, 0};
            seeds.Add(std::string(names[level]) + "_" + std::to_string(offset), edit, sizeof(edit));
        }
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    CadrithGame& game = TheGame();
    const Core::Vector<std::uint8_t> record = Edited(data, size);
    // Loaded or refused (and the world before it put back), the world
    // runs; a loaded one's record loads again.
    Fuzz::ReadRunSaveReadAgain(
        game.Game(), record.data(), record.size(), [&game](int count) { game.Frames(count); },
        Fuzz::ReadAgain::WhenLoaded);
    return 0;
}
