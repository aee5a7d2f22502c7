// The tile-map collision file reader on any text: it must stop at the end,
// never read or allocate beyond what the text describes, and give either a
// refusal or contents that fill a map whose every cell and query is sound.

#include "FuzzSupport.h"

#include "collision/Collision_TileMap.h"
#include "collision/Collision_TileMapFile.h"

#include <cstdlib>
#include <string_view>

namespace {

void Exercise(const Collision2D::TileMapFile& file) {
    Collision2D::TileMap map;
    map.Fill(file);
    map.SetBoundingRectangle(static_cast<float>(map.height), 0, static_cast<float>(map.width), 0);
    for (int frame = 0; frame < 3; ++frame)
        map.Update(0.4f);
    for (std::int32_t c = 0; c < map.numberOfColumns; ++c) {
        for (std::int32_t r = 0; r < map.numberOfRows; ++r) {
            const Collision2D::Cell& cell = map.GetCell(c, r);
            if ((cell.MyTile == nullptr) != (cell.myTileIndex == -1))
                std::abort();
            (void)cell.GetId();
        }
    }
    for (std::int32_t direction = 0; direction <= 9; ++direction)
        (void)map.GetCollidedCellId({static_cast<float>(map.width) / 2, 1.0f}, direction);
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    seeds.Add("two-tiles", "C: 3\nR: 2\nSize:32\nTiles count:2\n\n"
                           "Tile 0\nN:   2\nDurations: 0.25 1\nImages:      4 5\nIds:1 300\n\n"
                           "Tile 1\nN:   1\nDurations: 0.5\nImages:      9\nIds:7\n\n"
                           "Cells count:3\n(0,0,1)\n(2,1,0)\n(2,1,1)\n");
    seeds.Add("crlf", "C: 2\r\nR: 2\r\nSize:16\r\nTiles count:1\r\n\r\n"
                      "Tile 0\r\nN:   1\r\nDurations: 1\r\nImages:      0\r\nIds:3\r\n\r\n"
                      "Cells count:1\r\n(1,1,0)\r\n");
    seeds.Add("empty-map", "C: 4\nR: 5\nSize:16\nTiles count:0\n\nCells count:0\n");
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    Collision2D::TileMapFile file;
    if (file.Parse(std::string_view(reinterpret_cast<const char*>(data), size)))
        Exercise(file);
    return 0;
}
