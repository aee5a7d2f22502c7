// The three files of every tile map the level rows name: the bank picture,
// the drawn cells and the collision cells, both describing the same cells.

#include "tools/Cadrith_Terrain.h"
#include "tools/Cadrith_TileMapContent.h"

#include <span>

#include "framework/Orvane_TileMapRenderingFile.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_SheetArt.h"

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <fstream>
#include <string_view>

namespace CadrithTerrain {

namespace TileMapContentDetail {

bool WriteData(const std::filesystem::path& path, const char* data, std::size_t size) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cadrith_content: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// The bank tiles the drawings use (bank column, bank row). Rows 0 to 3 are
// the seasons of a column; row 4 and below never change with a season.
constexpr Tile GroundTop{0, 4};
constexpr Tile GroundFill{1, 4};
constexpr Tile Spikes{0, 4};
constexpr Tile Trunk{0, 4};
constexpr Tile Crown{0, 0};
constexpr Tile Vine{0, 0};
constexpr Tile Cloud{0, 0};
constexpr Tile WaterSurface{0, 0};
constexpr Tile WaterBelow{2, 0};

int MapLevel(const LevelContent::TileMapRow& row) {
    return row.file != nullptr ? row.file->level : -1;
}

// The column right of a tree's trunk (the trunk takes it and the one before
// it): the middle of the cells of the tree's foot that stand on a floor of
// its level's world layer (the floor's top at the map's bottom edge), so
// that the trunk stands on the ground rather than on water or air (level2's
// tree stands on a pillar narrower than its crown); the map's middle when
// the whole foot, or none of it, stands on a floor.
int TrunkColumn(const LevelContent::TileMapRow& row, int columns) {
    int first = 0;
    int end = 0;
    for (const LayerTerrain& layer : TerrainOf(MapLevel(row)).layers) {
        if (layer.layer != 1)
            continue;
        for (const FloorSpan& floor : layer.floors) {
            if (floor.y != row.position.y || floor.deadly)
                continue;
            const auto cell = [&row](float x) { return (x - row.position.x) / CellSize; };
            const int from = std::max(0, static_cast<int>(std::ceil(cell(std::min(floor.x1, floor.x2)))));
            const int to = std::min(columns, static_cast<int>(std::floor(cell(std::max(floor.x1, floor.x2)))));
            if (to - from > end - first) {
                first = from;
                end = to;
            }
        }
    }
    if (end - first < 2)
        return columns / 2;
    return (first + end) / 2;
}

} // namespace TileMapContentDetail

int TileMapLevel(const LevelContent::TileMapRow& row) {
    return TileMapContentDetail::MapLevel(row);
}

TileMapCells PlanTileMap(const LevelContent::TileMapRow& row) {
    using namespace TileMapContentDetail;
    TileMapCells plan;
    const std::string_view name = row.name;
    const int columns = static_cast<int>(row.columns);
    const int rows = static_cast<int>(row.rows);
    auto add = [&](int column, int r, Tile tile) {
        if (column >= 0 && column < columns && r >= 0 && r < rows)
            plan.cells.push_back({column, r, tile});
    };
    if (name == "ground") {
        const LevelTerrain& terrain = TerrainOf(TileMapLevel(row));
        plan.solid = terrain.groundSolid;
        std::vector<CellIndex> cells =
            GroundCells(terrain, row.position.x, row.position.y, columns, rows);
        if (terrain.layers.empty()) {
            // A level without terrain draws a strip of its bottom rows.
            for (int r = 0; r < std::min(rows, std::max(terrain.stripRows, 0)); ++r)
                for (int c = 0; c < columns; ++c)
                    cells.push_back({c, r});
        }
        // The top cell of a column of ground shows the grass edge.
        for (const CellIndex& cell : cells) {
            bool top = true;
            for (const CellIndex& other : cells)
                if (other.column == cell.column && other.row == cell.row + 1)
                    top = false;
            add(cell.column, cell.row, top ? GroundTop : GroundFill);
        }
    } else if (name == "spikes") {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                add(c, r, Spikes);
    } else if (name == "vine") {
        for (int r = 0; r < rows; ++r)
            add(0, r, Vine);
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c < columns; ++c)
                add(c, r, Vine);
    } else if (name == "mushroom") {
        // The small form: the cap on row 0, row 1 hidden.
        add(0, 0, Tile{0, 1});
        add(1, 0, Tile{1, 1});
    } else if (name == "tree") {
        // A trunk two cells wide on the ground under the lower third, the
        // crown above it in spring.
        const int trunkHeight = std::max(1, rows / 3);
        const int middle = TrunkColumn(row, columns);
        for (int r = 0; r < trunkHeight; ++r) {
            add(middle - 1, r, Trunk);
            add(middle, r, Trunk);
        }
        for (int r = trunkHeight; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                add(c, r, Crown);
    } else if (name == "cloud") {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                add(c, r, Cloud);
    } else if (name == "water") {
        // Empty in level_Tutorial4, where the rain fills it; full elsewhere.
        const bool empty = TileMapLevel(row) == 5;
        if (!empty)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    add(c, r, r == rows - 1 ? WaterSurface : WaterBelow);
    } else {
        // Any other map: its whole area in one seasonless tile, but for the
        // cells whose middle lies in the level's open sky.
        const LevelTerrain& terrain = TerrainOf(TileMapLevel(row));
        const auto open = [&](int c, int r) {
            const float x = row.position.x + CellSize * (static_cast<float>(c) + 0.5f);
            const float y = row.position.y + CellSize * (static_cast<float>(r) + 0.5f);
            for (const Area& area : terrain.openSky)
                if (area.x1 <= x && x <= area.x2 && area.y1 <= y && y <= area.y2)
                    return true;
            return false;
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (!open(c, r))
                    add(c, r, Tile{2, 4});
    }
    return plan;
}

std::string RenderingText(const LevelContent::TileMapRow& row, const TileMapCells& plan) {
    Core::Vector<Orvane::TileMapRenderingFile::Cell> cells;
    for (const TileMapCell& cell : plan.cells) {
        Orvane::TileMapRenderingFile::Cell out;
        out.column = static_cast<std::uint32_t>(cell.column);
        out.row = static_cast<std::uint32_t>(cell.row);
        out.tile = Orvane::TileBankEntry(cell.tile.column, cell.tile.row);
        cells.push_back(out);
    }
    const Core::String text = Orvane::TileMapRenderingFile::Write(
        static_cast<std::int32_t>(row.columns), static_cast<std::int32_t>(row.rows),
        static_cast<std::int32_t>(BankTileSize), {}, cells);
    return std::string(text.data(), text.size());
}

std::string CollisionText(const LevelContent::TileMapRow& row, const TileMapCells& plan) {
    std::string out;
    char line[96];
    std::snprintf(line, sizeof line, "W: %u\nH: %u\nSize:%d\nTile Count: %d\n\n", row.columns, row.rows,
                  BankTileSize, CollisionTileCount);
    out += line;
    // Block t is the bank tile row x 16 + column: one still frame showing
    // itself, with t as its id.
    for (int t = 0; t < CollisionTileCount; ++t) {
        std::snprintf(line, sizeof line, "Tile %d\nNum: 1\nDurations: 0\nFrame tiles: %d\nIds %d\n\n", t,
                      t, t);
        out += line;
    }
    const std::size_t solidCells = plan.solid ? plan.cells.size() : 0;
    std::snprintf(line, sizeof line, "Cell count: %d\n", static_cast<int>(solidCells));
    out += line;
    for (const TileMapCell& cell : std::span(plan.cells).first(solidCells)) {
        std::snprintf(line, sizeof line, "(%d,%d,%d)\n", cell.column, cell.row,
                      cell.tile.row * BankSide + cell.tile.column);
        out += line;
    }
    return out;
}

std::vector<std::uint8_t> BankImage(const LevelContent::TileMapRow& row) {
    const int size = BankSide * BankTileSize;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int bankRow = 0; bankRow < BankSide; ++bankRow)
        for (int bankColumn = 0; bankColumn < BankSide; ++bankColumn) {
            const CadrithPaint::Canvas tile =
                CadrithArt::PaintBankTile(row.name, bankColumn, bankRow, BankTileSize);
            for (int y = 0; y < BankTileSize; ++y)
                std::copy_n(&tile.pixels[static_cast<std::size_t>(y) * BankTileSize * 4],
                            BankTileSize * 4,
                            &rgba[(static_cast<std::size_t>(BankTileTop(bankRow) + y) * size +
                                   static_cast<std::size_t>(bankColumn) * BankTileSize) *
                                  4]);
        }
    return CadrithContent::EncodePng(size, size, rgba);
}

int BankTileTop(int bankRow) {
    // The engine takes bank row b from v = b / 16 up, v = 0 being the
    // image's bottom edge: row 0 is the bottom strip.
    return (BankSide - 1 - bankRow) * BankTileSize;
}

std::filesystem::path TileMapFolder(const std::filesystem::path& folder,
                                    const LevelContent::TileMapRow& row) {
    const char* level = MyLevelFactory::GetLevelName(TileMapLevel(row));
    return folder / "Resources" / "TileMaps" / (level != nullptr ? level : "") / row.folder;
}

std::vector<const LevelContent::TileMapRow*> AllTileMapRows() {
    std::vector<const LevelContent::TileMapRow*> rows;
    for (int level = 0; level < CadrithContent::LevelCount; ++level)
        for (const LevelContent::TileMapRow& row : LevelContent::SceneryRows(level).tileMaps)
            rows.push_back(&row);
    return rows;
}

bool WriteTileMaps(const std::filesystem::path& folder) {
    using TileMapContentDetail::WriteData;
    bool ok = true;
    for (const LevelContent::TileMapRow* row : AllTileMapRows()) {
        const std::filesystem::path where = TileMapFolder(folder, *row);
        const std::string name = row->name;
        const TileMapCells plan = PlanTileMap(*row);
        const std::vector<std::uint8_t> bank = BankImage(*row);
        const std::string rendering = RenderingText(*row, plan);
        const std::string collision = CollisionText(*row, plan);
        ok = WriteData(where / ("tileBank_" + name + ".png"), reinterpret_cast<const char*>(bank.data()),
                       bank.size()) &&
             ok;
        ok = WriteData(where / ("rendering_" + name + ".txt"), rendering.data(), rendering.size()) && ok;
        ok = WriteData(where / ("collision_" + name + ".txt"), collision.data(), collision.size()) && ok;
    }
    return ok;
}

} // namespace CadrithTerrain
