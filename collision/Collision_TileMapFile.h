#pragma once

// Collision2D::TileMapFile: the contents of a tile map's collision text file
// ("collision_" + object name + ".txt"), as the level-export tool writes it.
//
// The format is positional: labels are skipped by their exact widths, not by
// their text. Line ends are LF (CR LF reads the same):
//   3-character label, columns          NL
//   3-character label, rows             NL
//   5-character label, tile size        NL
//   12-character label, tile count      NL
//   one skipped character (an empty line)
//   per tile: a title line; 5-character label, frame count N NL;
//     11-character label, N durations; 13-character label, N images;
//     4-character label, N ids (each list one value per blank, NL after
//     the last); one skipped character
//   12-character label, cell count      NL
//   per cell: "(column,row,tile)" NL
// Numbers sit in a 12-character field: the terminator must come within 12
// characters. Integers read like atoi (optional sign, digits up to the first
// other character, none give 0); ids keep their low 8 bits.
//
// This reader is for outside input: it never reads past the end, refuses a
// malformed header or tile block (the map then stays empty, as for a file
// that cannot be opened), and stops at a malformed or truncated cell entry,
// keeping the entries before it.

#include "core/Core_Allocator.h"

#include <cstdint>
#include <string_view>

namespace Collision2D {

struct TileMapFileTile {
    Core::Vector<float> durations;
    Core::Vector<std::int32_t> images;
    Core::Vector<std::uint8_t> ids;
};

struct TileMapFileCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t tile = 0;
};

class TileMapFile {
public:
    // Limits of a file the reader accepts; far above any level's maps.
    static constexpr std::int64_t MaxCells = 1 << 21;     // columns x rows
    static constexpr std::int64_t MaxSide = 1 << 16;      // columns, rows
    static constexpr std::int64_t MaxExtent = 1LL << 30;  // tile size x columns or rows
    static constexpr std::uint64_t MaxFileBytes = 64u << 20;

    // Reads text. False (and the contents emptied) for a malformed header or
    // tile block, a tile size of 0 or less, a negative or absurd count.
    bool Parse(std::string_view text);
    // Reads the file at an engine path; false when it cannot be opened or
    // read, is larger than MaxFileBytes, or Parse refuses it.
    bool Read(const char* path);

    std::int32_t numberOfColumns = 0;
    std::int32_t numberOfRows = 0;
    std::int32_t tileSize = 0;
    Core::Vector<TileMapFileTile> tiles;
    // Entries as listed (later ones for a cell win); those outside the grid
    // or the tiles are dropped.
    Core::Vector<TileMapFileCell> cells;
};

} // namespace Collision2D
