#pragma once

// What the saved-game targets share: a game's own record, and the round an
// input takes through the game's load step. The input is read (loaded, or
// refused and the world before it put back); the world that results runs;
// its record is saved again and read again, which must succeed (the
// program aborts otherwise: the game refused its own record); and it runs
// once more.
//
// G is the target's game class with the protected load step of a record's
// bytes and the clearing of its world in reach
// (`using Orvane::Game::LoadSavedGameRecord;`, `using
// Orvane::Game::ClearWorld;`). run(count) runs count frames of it, however
// the target drives its game.

#include "core/Core_File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Fuzz {

// The record the game saves now.
template <typename G>
Core::Vector<std::uint8_t> SavedRecord(G& game) {
    Core::MemoryFile file;
    game.Save(file);
    return file.GetBuffer().bytes;
}

// Loads a record the game itself saved; a refusal aborts the program.
template <typename G>
void LoadOwnRecord(G& game, const Core::Vector<std::uint8_t>& record) {
    if (!game.LoadSavedGameRecord(record.data(), static_cast<std::uint32_t>(record.size())))
        std::abort();
}

// Which worlds are saved and read again: every one (a refused input left
// the world before it, which must go round too), or only one the input
// loaded into.
enum class ReadAgain { Always, WhenLoaded };

// The round above over bytes: updates frames after the read (a reference
// that outlives its object shows only while the loaded world runs on: the
// read again links everything anew), one after the read again. Whether the
// input loaded.
template <typename G, typename Run>
bool ReadRunSaveReadAgain(G& game, const void* bytes, std::size_t size, int updates, Run&& run,
                          ReadAgain again) {
    const bool loaded = game.LoadSavedGameRecord(bytes, static_cast<std::uint32_t>(size));
    run(updates);
    if (loaded || again == ReadAgain::Always) {
        const Core::Vector<std::uint8_t> record = SavedRecord(game);
        // The load step clears the world before it reads; cleared here, the
        // world it keeps to put back (which its own record never needs) is
        // an empty one, not a second copy of the whole level.
        game.ClearWorld();
        LoadOwnRecord(game, record);
        run(1);
    }
    return loaded;
}

} // namespace Fuzz
