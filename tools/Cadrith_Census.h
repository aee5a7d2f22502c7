#pragma once

// CadrithContent's level census: what the game's own factory builds for a
// level, as stable text a reviewer can diff. A deliberate change to a level
// is a row edit plus the diff of its census file; anything else that moves
// in the census is a fault.
//
// The census of a level is made on the real game (the recording renderer,
// no window, the resource tree beside the running program): the level is
// built through MyLevelFactory, every object is noted as the build left it
// (before the level starts), then the level runs its first update so that
// its layers list their objects; the census lists them layer by layer in
// creation order. Only what the build decides is printed: no addresses, no
// object ids, no times; floats as %.9g, which reads back to the same float.
//
//   level 6 "level1"
//   layer 1 "layer1" collision 1
//     object 3 slot 231 BaseObject "tree"
//       pose position (2560,384) z 0 rotation 0 scale (1,1) centre (0,0)
//       ...
//   actor 12 animations 2 frames 1,4 lines 3 circles 0 hotspots 1
//
// An object the level adds once it starts (a clone) is listed after the
// built ones of its layer, as "added", with its class and name only. Message
// boxes the game raised while building (a missing file) are listed last.
//
// Main thread only; not while another game runs in the process.

#include <cstdint>
#include <filesystem>
#include <string>

namespace CadrithContent {

// The census of level index (0 to 9); empty for an index outside.
std::string LevelCensus(std::int32_t index);

// "<index>-<level name>.census" ("6-level1.census"): the file the level's
// census is kept in, listed in the levels' order.
std::string CensusFileName(std::int32_t index);

// The census of every level into folder (made when missing), one file
// each. False, with the reason on standard error, when a file cannot be
// written.
bool WriteCensusFiles(const std::filesystem::path& folder);

} // namespace CadrithContent
