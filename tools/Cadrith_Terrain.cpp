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

bool InsideSolid(const LayerTerrain& layer, float x, float y) {
    if (x < layer.left || x > layer.right || y < 0.0f)
        return true;
    for (const FloorSpan& floor : layer.floors)
        if (x > std::min(floor.x1, floor.x2) && x < std::max(floor.x1, floor.x2) && y > floor.bottom &&
            y < floor.y)
            return true;
    return false;
}

std::vector<Wall> SolidSides(const LayerTerrain& layer) {
    // A layer without floors holds no shapes at all (the HUD, layer2, the
    // splash, the menu and the end).
    if (layer.floors.empty())
        return {};
    // The plane cut at every edge of every block into cells that are
    // wholly solid or wholly open; a side is written where a solid cell
    // meets an open one.
    std::vector<float> xs{layer.left, layer.right};
    std::vector<float> ys{0.0f, layer.top};
    for (const FloorSpan& floor : layer.floors) {
        xs.insert(xs.end(), {floor.x1, floor.x2});
        ys.insert(ys.end(), {floor.bottom, floor.y});
    }
    for (std::vector<float>* cuts : {&xs, &ys}) {
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    // Cell (i, j) spans xs[i]..xs[i+1] and ys[j]..ys[j+1]; beyond the cuts
    // lies the world's outside (solid) or the open sky above `top`.
    const auto solid = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
        const auto columns = static_cast<std::ptrdiff_t>(xs.size()) - 1;
        const auto rows = static_cast<std::ptrdiff_t>(ys.size()) - 1;
        if (i < 0 || i >= columns || j < 0)
            return true;
        if (j >= rows)
            return false;
        return InsideSolid(layer, (xs[static_cast<std::size_t>(i)] + xs[static_cast<std::size_t>(i) + 1]) / 2,
                           (ys[static_cast<std::size_t>(j)] + ys[static_cast<std::size_t>(j) + 1]) / 2);
    };
    const auto columns = static_cast<std::ptrdiff_t>(xs.size()) - 1;
    const auto rows = static_cast<std::ptrdiff_t>(ys.size()) - 1;
    std::vector<Wall> lefts, rights, undersides;
    // Appends a piece of a left side, joined to the last piece when that
    // one ends where this one starts.
    const auto add = [](std::vector<Wall>& out, Wall piece) {
        if (!out.empty() && out.back().x2 == piece.x1 && out.back().y2 == piece.y1) {
            out.back().x2 = piece.x2;
            out.back().y2 = piece.y2;
            return;
        }
        out.push_back(piece);
    };
    for (std::ptrdiff_t i = 0; i <= columns; ++i) {
        const float x = xs[static_cast<std::size_t>(i)];
        std::vector<Wall> down; // right sides, gathered bottom up and reversed
        for (std::ptrdiff_t j = 0; j < rows; ++j) {
            const float y0 = ys[static_cast<std::size_t>(j)], y1 = ys[static_cast<std::size_t>(j) + 1];
            const bool left = solid(i - 1, j), right = solid(i, j);
            if (right && !left)
                add(lefts, {.x1 = x, .y1 = y0, .x2 = x, .y2 = y1});
            if (left && !right) {
                if (!down.empty() && down.back().y1 == y0)
                    down.back().y1 = y1;
                else
                    down.push_back({.x1 = x, .y1 = y1, .x2 = x, .y2 = y0});
            }
        }
        std::reverse(down.begin(), down.end());
        rights.insert(rights.end(), down.begin(), down.end());
    }
    for (std::ptrdiff_t j = 0; j < rows; ++j) {
        const float y = ys[static_cast<std::size_t>(j)];
        std::vector<Wall> row; // undersides, gathered left to right, written right to left
        for (std::ptrdiff_t i = 0; i < columns; ++i) {
            const float x0 = xs[static_cast<std::size_t>(i)], x1 = xs[static_cast<std::size_t>(i) + 1];
            if (solid(i, j) && !solid(i, j - 1)) {
                if (!row.empty() && row.back().x1 == x0)
                    row.back().x1 = x1;
                else
                    row.push_back({.x1 = x1, .y1 = y, .x2 = x0, .y2 = y});
            }
        }
        undersides.insert(undersides.end(), row.begin(), row.end());
    }
    std::vector<Wall> out = std::move(lefts);
    out.insert(out.end(), rights.begin(), rights.end());
    out.insert(out.end(), undersides.begin(), undersides.end());
    return out;
}

std::vector<SidePiece> SidePieces(const LayerTerrain& layer) {
    std::vector<SidePiece> pieces;
    for (const Wall& side : SolidSides(layer)) {
        const float top = std::max(side.y1, side.y2);
        const float height = top - std::min(side.y1, side.y2);
        // A vertical side that ends at the end of a floor, no taller than a
        // jump: the face of a step or of a ledge a jump climbs.
        bool stepFace = false;
        for (const FloorSpan& floor : layer.floors)
            stepFace =
                stepFace || (side.x1 == side.x2 && floor.y == top && height <= StepFaceHeight &&
                             (floor.x1 == side.x1 || floor.x2 == side.x1));
        pieces.push_back({.wall = side, .userId = stepFace ? FloorUserId : WallUserId});
    }
    return pieces;
}

std::string LayerCollisionText(const LayerTerrain& layer) {
    const std::vector<SidePiece> pieces = SidePieces(layer);
    std::string out = "Segments " +
                      std::to_string(layer.floors.size() + layer.walls.size() + pieces.size()) +
                      "\n";
    for (const FloorSpan& floor : layer.floors)
        TerrainDetail::AppendSegment(out, std::min(floor.x1, floor.x2), floor.y,
                                     std::max(floor.x1, floor.x2), floor.y, FloorUserId);
    for (const Wall& wall : layer.walls)
        TerrainDetail::AppendSegment(out, wall.x1, wall.y1, wall.x2, wall.y2, WallUserId);
    for (const SidePiece& piece : pieces)
        TerrainDetail::AppendSegment(out, piece.wall.x1, piece.wall.y1, piece.wall.x2,
                                     piece.wall.y2, piece.userId);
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
        // Nothing is printed about the design here: a step higher than a
        // jump may be a wall the route climbs by a vine or a mushroom, so
        // the tests judge the levels (the steps of the tutorials, the
        // reachability graphs, the routes walked by keys).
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
                // b meets a's right edge, higher: a step up of the walk. A
                // block that reaches the world's right edge is the world's
                // end, a wall the walk stops at, not a step.
                if (std::fabs(b.x1 - a.x2) > 1.0f || b.y - a.y < movement.jumpApex ||
                    b.x2 >= layer.right - 1.0f)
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
    const auto middle = [](float origin, int index) {
        return origin + (static_cast<float>(index) + 0.5f) * CellSize;
    };
    for (const LayerTerrain& layer : terrain.layers) {
        // The side walls: as thick as the left one stands inside x 0, the
        // part of them a view that ends at 0 and at `right` + `left` shows.
        for (int column = 0; column < columns && !layer.floors.empty(); ++column) {
            const float x = middle(mapX, column);
            const bool wall = (x > 0.0f && x < layer.left) ||
                              (x > layer.right && x < layer.right + layer.left);
            for (int row = 0; wall && row < rows; ++row) {
                const float y = middle(mapY, row);
                if (y > 0.0f && y < layer.top)
                    cells.insert({row, column});
            }
        }
        for (const FloorSpan& floor : layer.floors) {
            // A cell is shown when its centre lies under the floor and above
            // the span's bottom.
            for (int column = 0; column < columns; ++column) {
                const float x = middle(mapX, column);
                if (x < std::min(floor.x1, floor.x2) || x > std::max(floor.x1, floor.x2))
                    continue;
                for (int row = 0; row < rows; ++row) {
                    const float y = middle(mapY, row);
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
