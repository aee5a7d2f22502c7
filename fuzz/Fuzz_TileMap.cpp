// A tile map over a bank read from the stream, the way the game's tile-map
// object reads it: the bank (an object reference), then u16 columns and rows
// and the cells (flag and tile bytes, column by column). The map is updated
// with the bank's animations, drawn in a scene and its bank saved again.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "engine/Engine_TileBank.h"
#include "engine/Engine_TileMap.h"

namespace {

// Maps stay small enough that one input is quick.
constexpr std::uint16_t MaxSide = 96;

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::SampleScene sample;
    Core::MemoryFile file;
    file.WriteObject(sample.bank);
    const std::uint16_t columns = 20, rows = 5;
    file << columns << rows;
    for (std::uint16_t c = 0; c < columns; ++c)
        for (std::uint16_t r = 0; r < rows; ++r)
            file << std::uint8_t(Engine::TileMapCell::Visible | (c % 3 == 0 ? 4 : 0))
                 << std::uint8_t(c * 16 + r);
    seeds.Add("twenty-by-five", file);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    Core::Ref<Engine::TileBank> bank;
    Core::Ref<Engine::TileMap> map;
    {
        Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
        Core::ReadObjectRef(file, bank);
        std::uint16_t columns = 0, rows = 0;
        file >> columns >> rows;
        if (file.Failed() || !bank)
            return 0;
        map = new Engine::TileMap(columns % MaxSide, rows % MaxSide, bank);
        for (std::uint32_t c = 0; c < map->GetColumnsCount() && !file.Failed(); ++c)
            for (std::uint32_t r = 0; r < map->GetRowsCount() && !file.Failed(); ++r) {
                std::uint8_t flags = 0, tile = 0;
                file >> flags >> tile;
                map->SetCell(c, r, Engine::TileMapCell(flags, tile));
            }
    }
    Fuzz::Scene scene;
    scene.Add(map.Get());
    for (float dt : {0.1f, 0.3f, 1.0f}) {
        map->Update(dt);
        scene.Run();
    }
    Core::Ref<Core::Object> copy(map->Clone());
    Core::MemoryFile saved;
    saved.WriteObject(bank);
    return 0;
}
