#include "tools/Cadrith_Terrain.h"

#include "framework/Orvane_TileBankEntry.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "tools/Cadrith_ContentWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string_view>
#include <utility>

namespace CadrithTerrain {

namespace TerrainDetail {

constexpr LevelTerrain none{.level = -1};

// Numbers as the C library prints them in the C locale: integers plainly,
// other values with up to six decimals and no trailing zeros.
std::string Number(float value) {
    char text[48];
    if (value == std::floor(value) && std::fabs(value) < 1e9f)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else {
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
        std::string s(text);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
    return text;
}

void AppendSegment(std::string& out, float x1, float y1, float x2, float y2, std::uint32_t userId) {
    out += Number(x1) + ", " + Number(y1) + ", " + Number(x2) + ", " + Number(y2) + ", 0, " +
           std::to_string(userId) + "\n";
}

bool WriteText(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cadrith_content: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    return WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace TerrainDetail

const LevelTerrain& TerrainOf(int level) {
    if (level >= 0 && level <= 5)
        return TerrainOfLevels0To5(level);
    if (level >= 6 && level <= 9)
        return TerrainOfLevels6To9(level);
    return TerrainDetail::none;
}

std::string LayerCollisionText(const LayerTerrain& layer) {
    std::string out = "Segments " + std::to_string(layer.floors.size() + layer.walls.size()) + "\n";
    for (const FloorSpan& floor : layer.floors)
        TerrainDetail::AppendSegment(out, std::min(floor.x1, floor.x2), floor.y,
                                     std::max(floor.x1, floor.x2), floor.y, FloorUserId);
    for (const Wall& wall : layer.walls)
        TerrainDetail::AppendSegment(out, wall.x1, wall.y1, wall.x2, wall.y2, WallUserId);
    out += "Circles 0\n";
    return out;
}

std::string EmptyLayerCollisionText() {
    return LayerCollisionText(LayerTerrain{});
}

bool WriteLayerCollisions(const std::filesystem::path& folder) {
    const std::filesystem::path collisions = folder / "Resources" / "Layers Collisions";
    bool ok = true;
    for (int level = 0; level < CadrithContent::LevelCount; ++level) {
        const LevelTerrain& terrain = TerrainOf(level);
        // A step the character cannot jump is reported, not refused: the
        // level may still be reached another way (a vine, a mushroom).
        for (const std::string& problem : DesignProblems(terrain))
            std::fprintf(stderr, "cadrith_content: warning: %s\n", problem.c_str());
        for (int layerIndex = 0; layerIndex <= 2; ++layerIndex) {
            std::string text = EmptyLayerCollisionText();
            for (const LayerTerrain& layer : terrain.layers)
                if (layer.layer == layerIndex)
                    text = LayerCollisionText(layer);
            const std::string name =
                "level" + std::to_string(level) + "_layer" + std::to_string(layerIndex) + ".txt";
            ok = TerrainDetail::WriteText(collisions / name, text) && ok;
        }
    }
    return ok;
}

std::vector<std::string> DesignProblems(const LevelTerrain& terrain, const Movement& movement) {
    std::vector<std::string> problems;
    for (const LayerTerrain& layer : terrain.layers)
        for (const FloorSpan& a : layer.floors) {
            // A floor lower than the one meeting its left edge is the bottom
            // of a pit or pool: a hazard, not a step of the walk.
            bool bottom = false;
            for (const FloorSpan& left : layer.floors)
                if (std::fabs(left.x2 - a.x1) <= 1.0f && left.y > a.y)
                    bottom = true;
            if (bottom)
                continue;
            for (const FloorSpan& b : layer.floors) {
                // b meets a's right edge, higher: a step up of the walk.
                if (std::fabs(b.x1 - a.x2) > 1.0f || b.y - a.y < movement.jumpApex)
                    continue;
                problems.push_back("level " + std::to_string(terrain.level) + ": the step from the floor at " +
                                   TerrainDetail::Number(a.y) + " up to the floor at " +
                                   TerrainDetail::Number(b.y) + " (x " + TerrainDetail::Number(b.x1) +
                                   ") is higher than a jump");
            }
        }
    return problems;
}

std::vector<CellIndex> GroundCells(const LevelTerrain& terrain, float mapX, float mapY, int columns,
                                   int rows) {
    std::set<std::pair<int, int>> cells; // (row, column)
    for (const LayerTerrain& layer : terrain.layers) {
        for (const FloorSpan& floor : layer.floors) {
            // A cell is shown when its centre lies under the floor and above
            // the span's bottom.
            for (int column = 0; column < columns; ++column) {
                const float x = mapX + (static_cast<float>(column) + 0.5f) * CellSize;
                if (x < std::min(floor.x1, floor.x2) || x > std::max(floor.x1, floor.x2))
                    continue;
                for (int row = 0; row < rows; ++row) {
                    const float y = mapY + (static_cast<float>(row) + 0.5f) * CellSize;
                    if (y < floor.y && y > floor.bottom)
                        cells.insert({row, column});
                }
            }
        }
    }
    std::vector<CellIndex> out;
    out.reserve(cells.size());
    for (const auto& [row, column] : cells)
        out.push_back({column, row});
    return out;
}

} // namespace CadrithTerrain
