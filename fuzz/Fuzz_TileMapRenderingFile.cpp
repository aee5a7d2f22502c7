// The tile-map rendering text file, read as the game's tile maps read it:
// parsed, then applied to a small tile map over a fresh bank (tile
// animations into the bank, cells set and clamped into the map), which is
// then updated and drawn.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMap.h"
#include "framework/Orvane_TileMapRenderingFile.h"

#include <string_view>

namespace {

using Orvane::TileBankEntry;
using Orvane::TileMapRenderingFile;

std::string CrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    const Core::Vector<TileMapRenderingFile::Cell> cells = {
        {.column = 0, .row = 0, .tile = TileBankEntry(1, 2)},
        {.column = 5, .row = 3, .tile = TileBankEntry(15, 15)},
        {.column = 2, .row = 1, .tile = TileBankEntry(3, 4)},
    };
    Core::Vector<TileMapRenderingFile::Block> blocks(3);
    blocks[0].tile = TileBankEntry(1, 2);
    blocks[0].frameBlocks = {0};
    blocks[0].durations = {0.5f};
    blocks[1].tile = TileBankEntry(3, 4);
    blocks[1].frameBlocks = {1, 0};
    blocks[1].durations = {0.25f, 0.75f};
    blocks[2].tile = TileBankEntry(7, 0);
    const Core::String none = TileMapRenderingFile::Write(6, 4, 16, {}, cells);
    const Core::String some = TileMapRenderingFile::Write(6, 4, 16, blocks, cells);
    seeds.Add("no-blocks", std::string_view(none));
    seeds.Add("three-blocks", std::string_view(some));
    seeds.Add("three-blocks-crlf", CrLf(some));
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    TileMapRenderingFile file;
    if (!file.Parse(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    const Core::Ref<Orvane::TileBank> bank(new Orvane::TileBank("\\TileMaps\\fuzz\\bank.png"));
    const Core::Ref<Orvane::TileMap> map(new Orvane::TileMap(6, 4, bank, "\\nowhere.txt"));
    map->ApplyRendering(file, bank.Get());
    Fuzz::Scene scene;
    scene.Add(map.Get());
    scene.Add(map->GetNode().Get());
    scene.Run();
    return 0;
}
