#pragma once

// Orvane::TileMapRenderingFile: the tile-map rendering text file, which
// says which bank tile every cell of a tile map shows and which bank tiles
// animate.
//
// The reader is exact to the character: every line opens with a label of a
// fixed width that is skipped unread, so only the widths matter, not the
// words. The file as the content tools write it (labels are this writer's):
//
//   W: <columns>                 skip 3, integer to the line end (unused)
//   H: <rows>                    skip 3, integer to the line end (unused)
//   Size:<tile size>             skip 5, integer to the line end (unused)
//   Animations: <A>              skip 12, integer to the line end
//   A blocks, each:
//     <title line>               skipped whole
//     Pos <column> <row>         skip 4; the block's tile (block b declares
//                                tile b)
//     Num: <F>                   skip 5, the frame count
//     Durations: <F floats>      skip 11, each ended by a space or line end
//     Frame tiles: <F integers>  skip 13, each the block whose declared
//                                tile the frame shows (this one or earlier)
//     Ids <F integers>           skip 4 (unused)
//   <blank line>
//   Cell count: <C>              skip 12
//   C lines (column,row,tile column,tile row)
//
// One character after the fourth line and one after each block are read
// and ignored: with the writer's layout, the first character of the next
// title line and, after the last block, the blank line.
//
// Numbers are read up to their terminator, at most 11 characters kept (the
// rest of a longer number is dropped), and converted as the C library's
// atoi and atof do in the C locale (leading blanks skipped, trailing
// garbage ignored). CR LF line ends read as LF. Tile columns and rows keep
// their low 4 bits, so a tile never lies outside the bank.
//
// Outside input: the reader refuses (false, nothing to apply) a file that
// ends before its cell list; a cell list the end of the file cuts keeps the
// cells before the cut line. It never reads past the text, and no count in
// the file sizes an allocation.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"
#include "framework/Orvane_TileBankEntry.h"

#include <cstdint>
#include <string_view>

namespace Orvane {

struct TileMapRenderingFile {
    // Digits and sign a number keeps; what a 12-character C buffer holds.
    static constexpr std::size_t NumberLength = 11;

    // One animated-tile block with more than one frame whose frames all
    // name blocks read before it (or itself).
    struct Animation {
        TileBankEntry tile;
        Core::Vector<TileBankEntry> frames;
        Core::Vector<float> durations;
    };
    // One cell line: the cell's column and row as written (negative values
    // become huge unsigned ones, which the tile map clamps to its last
    // column or row).
    struct Cell {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        TileBankEntry tile;
    };

    // The three numbers of the head that nothing uses.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileSize = 0;
    // Every block's tile, in block order.
    Core::Vector<TileBankEntry> declaredTiles;
    Core::Vector<Animation> animations;
    Core::Vector<Cell> cells;
    // Blocks whose animation was skipped because a frame named a block not
    // read yet.
    std::uint32_t skippedAnimations = 0;
    // The file ended inside its cell list.
    bool truncated = false;

    // Fills this record from the file's text; false when the file ends
    // before its cell list.
    bool Parse(std::string_view text);
    // The longest file Read takes whole. A level's largest map writes some
    // tens of KB; anything beyond this is refused unread rather than held
    // in memory and parsed.
    static constexpr std::uint64_t MaxFileBytes = 16u << 20;

    // Reads the file at an engine path; false when it cannot be opened or
    // read, is longer than MaxFileBytes, or is refused.
    bool Read(const Core::String& path);

    // What a block of the writer holds: its tile, then per frame the block
    // whose tile it shows and its duration.
    struct Block {
        TileBankEntry tile;
        Core::Vector<std::int32_t> frameBlocks;
        Core::Vector<float> durations;
    };
    // The text of a file in the layout above, LF line ends (the content
    // tools' and the tests' writer).
    static Core::String Write(std::int32_t width, std::int32_t height, std::int32_t tileSize,
                              const Core::Vector<Block>& blocks, const Core::Vector<Cell>& cells);
};

} // namespace Orvane
