#include "tools/Cadrith_LevelGraphs.h"

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/levels/Cadrith_LevelGround.h"

#include <string_view>

namespace Cadrith {

namespace LevelGraphsDetail {

// The floors of a level's world layer, as its file names them.
void AddFloors(LevelGraph& graph, const CadrithTerrain::LayerTerrain& layer) {
    for (const CadrithTerrain::FloorSpan& span : layer.floors)
        graph.floors.push_back({.name = span.name,
                                .x0 = span.x1,
                                .x1 = span.x2,
                                .y = span.y,
                                .leaves = span.leaves,
                                .touchesEnd = span.touchesEnd,
                                .deadly = span.deadly});
}

// The season objects of the level's tile map rows, anchored at their
// bottom-left corner: a vine is climbable up its whole height, a grown
// mushroom's cap stands on top of its map in the middle of it, and water
// holds the character back up to its surface and, frozen in winter, is a
// floor there.
void AddSeasonObjects(LevelGraph& graph, int level) {
    constexpr float cell = LevelContent::TileMapCellSize;
    for (const LevelContent::TileMapRow& row : LevelContent::SceneryRows(level).tileMaps) {
        if (row.mapClass != LevelContent::TileMapClass::Season)
            continue;
        const std::string_view name = row.name;
        const float width = static_cast<float>(row.columns) * cell;
        const float height = static_cast<float>(row.rows) * cell;
        const float x = row.position.x;
        const float y = row.position.y;
        if (name == "vine")
            graph.vines.push_back({.x = x, .bottom = y, .top = y + height});
        else if (name == "mushroom")
            graph.mushrooms.push_back({.x = x + width / 2, .y = y + height, .bottom = y});
        else if (name == "water") {
            graph.water.push_back({.x0 = x, .x1 = x + width, .top = y + height});
            graph.floors.push_back({.name = "ice",
                                    .x0 = x,
                                    .x1 = x + width,
                                    .y = y + height,
                                    .onlyIn = Season::Winter});
        }
    }
}

// The floor under the start marker: the highest one under the route's
// first point.
std::string StartFloor(const CadrithTerrain::LevelTerrain& terrain,
                       const CadrithTerrain::LayerTerrain& layer) {
    if (terrain.route.empty())
        return {};
    const CadrithTerrain::Waypoint start = terrain.route.front();
    const CadrithTerrain::FloorSpan* under = nullptr;
    for (const CadrithTerrain::FloorSpan& span : layer.floors)
        if (start.x >= span.x1 && start.x <= span.x2 && span.y <= start.y &&
            (!under || span.y > under->y))
            under = &span;
    return under ? under->name : "";
}

} // namespace LevelGraphsDetail

std::optional<LevelGraph> MainLevelGraph(int level) {
    if (level < 2 || level > 8)
        return std::nullopt;
    const CadrithTerrain::LevelTerrain& terrain = CadrithTerrain::TerrainOf(level);
    const CadrithTerrain::LayerTerrain* world = nullptr;
    for (const CadrithTerrain::LayerTerrain& layer : terrain.layers)
        if (layer.layer == 1)
            world = &layer;
    if (world == nullptr)
        return std::nullopt;
    LevelGraph graph;
    graph.level = MyLevelFactory::GetLevelName(level);
    graph.startFloor = LevelGraphsDetail::StartFloor(terrain, *world);
    LevelGraphsDetail::AddFloors(graph, *world);
    // The world's side walls, from the bottom to the top of the world.
    graph.walls = {{.x = 0, .y0 = 0, .y1 = world->top},
                   {.x = world->right, .y0 = 0, .y1 = world->top}};
    LevelGraphsDetail::AddSeasonObjects(graph, level);
    for (const CadrithTerrain::SeasonLink& link : terrain.links)
        graph.links.push_back(
            {.from = link.from, .to = link.to, .season = link.season, .what = link.what});
    return graph;
}

} // namespace Cadrith
