#include "tools/Cadrith_Terrain.h"
#include "tools/Cadrith_TileMapContent.h"

#include "collision/Collision_TileMapFile.h"
#include "framework/Orvane_LayerStaticCollision.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "renderer/Renderer_Surface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TerrainTest {

namespace fs = std::filesystem;

// The tile maps and layer collision files, written once per process.
struct TerrainFolder {
    fs::path folder;
    TerrainFolder()
        : folder(fs::path(testing::TempDir()) / ("cadrith_terrain_" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        EXPECT_TRUE(CadrithTerrain::WriteTileMaps(folder));
        EXPECT_TRUE(CadrithTerrain::WriteLayerCollisions(folder));
    }
    ~TerrainFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const fs::path& Tree() {
    static const TerrainFolder tree;
    return tree.folder;
}

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine path of a file under the tree ("\"-separated after the folder).
std::string EnginePath(const fs::path& path) {
    std::string relative = fs::relative(path, Tree()).string();
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return Tree().string() + "\\" + relative;
}

TEST(TileMapContent, EveryMapTheRowsNameHasThreeFilesThatPassTheirReadersWhole) {
    const auto rows = CadrithTerrain::AllTileMapRows();
    ASSERT_FALSE(rows.empty());
    for (const LevelContent::TileMapRow* row : rows) {
        SCOPED_TRACE(std::string(row->folder) + " of level " + std::to_string(row->file->level));
        const fs::path folder = CadrithTerrain::TileMapFolder(Tree(), *row);
        const std::string name = row->name;
        const CadrithTerrain::TileMapCells plan = CadrithTerrain::PlanTileMap(*row);

        Orvane::TileMapRenderingFile rendering;
        ASSERT_TRUE(rendering.Parse(Text(folder / ("rendering_" + name + ".txt"))));
        EXPECT_FALSE(rendering.truncated);
        EXPECT_EQ(rendering.skippedAnimations, 0u);
        EXPECT_EQ(rendering.width, static_cast<std::int32_t>(row->columns));
        EXPECT_EQ(rendering.height, static_cast<std::int32_t>(row->rows));
        ASSERT_EQ(rendering.cells.size(), plan.cells.size());

        Collision2D::TileMapFile collision;
        ASSERT_TRUE(collision.Read(EnginePath(folder / ("collision_" + name + ".txt")).c_str()));
        EXPECT_EQ(collision.numberOfColumns, static_cast<std::int32_t>(row->columns));
        EXPECT_EQ(collision.numberOfRows, static_cast<std::int32_t>(row->rows));
        EXPECT_EQ(collision.tileSize, 32);
        ASSERT_EQ(collision.tiles.size(), 256u);
        // Every collision tile number has its own block: a still frame of itself.
        for (std::size_t t = 0; t < collision.tiles.size(); ++t) {
            ASSERT_EQ(collision.tiles[t].ids.size(), 1u);
            EXPECT_EQ(collision.tiles[t].ids[0], static_cast<std::uint8_t>(t));
            EXPECT_EQ(collision.tiles[t].images[0], static_cast<std::int32_t>(t));
        }
        // The two files describe the same cells (none dropped as outside the
        // map), or the collision file none for a ground that is only drawn.
        if (!plan.solid)
            EXPECT_TRUE(collision.cells.empty()) << name;
        else
            ASSERT_EQ(collision.cells.size(), rendering.cells.size());
        for (std::size_t i = 0; plan.solid && i < rendering.cells.size(); ++i) {
            const auto& drawn = rendering.cells[i];
            const auto& solid = collision.cells[i];
            EXPECT_EQ(static_cast<std::uint32_t>(solid.column), drawn.column);
            EXPECT_EQ(static_cast<std::uint32_t>(solid.row), drawn.row);
            EXPECT_EQ(solid.tile, drawn.tile.Row * 16 + drawn.tile.Column);
            EXPECT_EQ(drawn.tile.Column, plan.cells[i].tile.column);
            EXPECT_EQ(drawn.tile.Row, plan.cells[i].tile.row);
        }

        Renderer::Surface bank(0, 0, 0);
        ASSERT_TRUE(bank.LoadImage(EnginePath(folder / ("tileBank_" + name + ".png"))));
        EXPECT_EQ(bank.width, 512);
        EXPECT_EQ(bank.height, 512);
    }
}

// The cells a season object shows at the start, by kind.
TEST(TileMapContent, SeasonObjectsStartInTheirPlayableStates) {
    int mushrooms = 0, vines = 0, trees = 0, waters = 0;
    for (const LevelContent::TileMapRow* row : CadrithTerrain::AllTileMapRows()) {
        const std::string name = row->name;
        const auto cells = CadrithTerrain::PlanTileMap(*row).cells;
        SCOPED_TRACE(row->folder);
        if (name == "mushroom") {
            ++mushrooms;
            ASSERT_EQ(cells.size(), 2u);
            EXPECT_EQ(cells[0].column, 0);
            EXPECT_EQ(cells[0].row, 0);
            EXPECT_EQ(cells[0].tile.column, 0);
            EXPECT_EQ(cells[0].tile.row, 1);
            EXPECT_EQ(cells[1].column, 1);
            EXPECT_EQ(cells[1].row, 0);
            EXPECT_EQ(cells[1].tile.column, 1);
            EXPECT_EQ(cells[1].tile.row, 1);
        } else if (name == "vine" || name == "cloud") {
            ++vines;
            EXPECT_EQ(cells.size(), static_cast<std::size_t>(row->columns * row->rows));
            for (const auto& cell : cells)
                EXPECT_EQ(cell.tile.row, 0) << "spring";
        } else if (name == "tree") {
            ++trees;
            const bool trunk = std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.tile.row >= 4; });
            const bool crown = std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.tile.row == 0; });
            EXPECT_TRUE(trunk);
            EXPECT_TRUE(crown);
        } else if (name == "water") {
            ++waters;
            if (CadrithTerrain::TileMapLevel(*row) == 5) {
                EXPECT_TRUE(cells.empty()) << "the rain fills it";
            } else {
                EXPECT_EQ(cells.size(), static_cast<std::size_t>(row->columns * row->rows));
            }
        } else if (name == "spikes") {
            EXPECT_EQ(cells.size(), static_cast<std::size_t>(row->columns * row->rows));
        }
    }
    EXPECT_GT(mushrooms, 0);
    EXPECT_GT(vines, 0);
    EXPECT_GT(trees, 0);
    EXPECT_GT(waters, 0);
}

struct ReadLayer {
    std::vector<Orvane::StaticCollision::SegmentRecord> segments;
    std::uint32_t circles = 0;
    bool complete = false;
};

ReadLayer ReadLayerFile(int level, int layer) {
    ReadLayer out;
    const std::string text = Text(Tree() / "Resources" / "Layers Collisions" /
                                  ("level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt"));
    const auto result = Orvane::StaticCollision::Read(
        text, [&](const Orvane::StaticCollision::SegmentRecord& s) { out.segments.push_back(s); },
        [&](const Orvane::StaticCollision::CircleRecord&) { ++out.circles; });
    out.complete = result.complete;
    return out;
}

TEST(LayerCollisions, EveryLayerFileReadsWholeAndOnlyTheWorldLayersOfThePlayLevelsHoldShapes) {
    for (int level = 0; level < 10; ++level)
        for (int layer = 0; layer <= 2; ++layer) {
            SCOPED_TRACE("level " + std::to_string(level) + " layer " + std::to_string(layer));
            const ReadLayer read = ReadLayerFile(level, layer);
            EXPECT_TRUE(read.complete);
            EXPECT_EQ(read.circles, 0u);
            const bool shaped = layer == 1 && level >= 2 && level <= 5;
            if (level <= 5) {
                EXPECT_EQ(!read.segments.empty(), shaped);
            }
        }
}

// Floors first, then walls; of the walls only the faces of steps and ledges
// a jump climbs carry the floors' id.
TEST(LayerCollisions, FloorsRunLeftToRightWithIdZeroAndWallsCarryTheirOwnIdAboveTheParkedTools) {
    std::size_t faces = 0;
    for (int level = 2; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ReadLayer read = ReadLayerFile(level, 1);
        const auto& terrain = CadrithTerrain::TerrainOf(level);
        std::size_t floors = 0, walls = 0;
        for (const auto& layer : terrain.layers) {
            floors += layer.floors.size();
            walls += layer.walls.size() + CadrithTerrain::SidePieces(layer).size();
        }
        ASSERT_EQ(read.segments.size(), floors + walls);
        for (std::size_t i = 0; i < read.segments.size(); ++i) {
            const auto& s = read.segments[i];
            EXPECT_GE(std::min(s.start.y, s.end.y), 0.0f);
            if (i < floors) {
                EXPECT_EQ(s.userId, CadrithTerrain::FloorUserId);
                EXPECT_LT(s.start.x, s.end.x);
                EXPECT_EQ(s.start.y, s.end.y);
            } else if (s.userId == CadrithTerrain::FloorUserId) {
                ++faces;
                EXPECT_EQ(s.start.x, s.end.x)
                    << "a step's face at " << s.start.x << ", " << s.start.y;
                EXPECT_LE(std::abs(s.end.y - s.start.y), CadrithTerrain::StepFaceHeight);
            } else {
                EXPECT_EQ(s.userId, CadrithTerrain::WallUserId);
            }
        }
    }
    EXPECT_GT(faces, 0u) << "the play levels have steps and ledges";
}

// The highest floor under x at or below y, or -1 when none.
float FloorUnder(const CadrithTerrain::LevelTerrain& terrain, float x, float y) {
    float best = -1.0f;
    for (const auto& layer : terrain.layers)
        for (const auto& floor : layer.floors)
            if (x >= floor.x1 && x <= floor.x2 && floor.y <= y && floor.y > best)
                best = floor.y;
    return best;
}

TEST(Terrain, StartsPortalsSignsAndBoxesStandOnTheirFloors) {
    for (int level = 2; level <= 5; ++level) {
        const auto& terrain = CadrithTerrain::TerrainOf(level);
        for (auto group : {LevelContent::LayerGroup::World}) {
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows) {
                const std::string name = row.name;
                const bool stands = name == "start" || name == "end" ||
                                    row.spriteClass == LevelContent::SpriteClass::Sign ||
                                    row.spriteClass == LevelContent::SpriteClass::Box;
                if (!stands)
                    continue;
                SCOPED_TRACE("level " + std::to_string(level) + " " + name);
                const float floor = FloorUnder(terrain, row.position.x, row.position.y);
                ASSERT_GE(floor, 0.0f);
                // The start stands 33 above its floor, the portal hovers
                // over its floor within the height of the character walking
                // there (its figure is 60 tall); signs and boxes a little
                // more or less, never far.
                const float above = row.position.y - floor;
                if (name == "start") {
                    EXPECT_EQ(above, 33.0f);
                } else if (name == "end") {
                    EXPECT_GT(above, 0.0f);
                    EXPECT_LT(above, 60.0f);
                } else {
                    EXPECT_LE(above, 64.0f);
                }
            }
        }
    }
}

TEST(Terrain, GroundMapsShowTheCellsUnderEveryFloor) {
    for (const LevelContent::TileMapRow* row : CadrithTerrain::AllTileMapRows()) {
        const int level = CadrithTerrain::TileMapLevel(*row);
        if (std::string(row->name) != "ground" || level < 2 || level > 5)
            continue;
        const auto cells = CadrithTerrain::PlanTileMap(*row).cells;
        for (const auto& layer : CadrithTerrain::TerrainOf(level).layers)
            for (const auto& floor : layer.floors) {
                if (floor.y - floor.bottom < 32.0f)
                    continue;
                // The cell just under the middle of the floor is drawn.
                const int column = static_cast<int>(((floor.x1 + floor.x2) / 2 - row->position.x) / 32);
                const int top = static_cast<int>((floor.y - row->position.y) / 32) - 1;
                const bool drawn = std::any_of(cells.begin(), cells.end(), [&](const auto& c) {
                    return c.column == column && c.row == top;
                });
                EXPECT_TRUE(drawn) << "level " << level << " floor at " << floor.y;
            }
    }
}

// The ground of a level without floors is a strip of bottom rows: the
// menu's 4, the end's 5, whose surface lies at -172 under the figure.
TEST(Terrain, GroundStripsOfTheFloorlessLevelsHaveTheirRows) {
    struct Case {
        int level;
        int rows;
        float surface;
    };
    const Case cases[] = {{.level = 9, .rows = 5, .surface = -172.0f}};
    for (const Case& c : cases) {
        const LevelContent::TileMapRow* ground = nullptr;
        for (const LevelContent::TileMapRow* row : CadrithTerrain::AllTileMapRows())
            if (CadrithTerrain::TileMapLevel(*row) == c.level && std::string(row->name) == "ground")
                ground = row;
        ASSERT_NE(ground, nullptr) << "level " << c.level;
        const auto cells = CadrithTerrain::PlanTileMap(*ground).cells;
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(c.rows) * ground->columns);
        int highest = -1;
        for (const auto& cell : cells)
            highest = std::max(highest, cell.row);
        EXPECT_EQ(highest, c.rows - 1);
        EXPECT_FLOAT_EQ(ground->position.y + 32.0f * static_cast<float>(highest + 1), c.surface);
        EXPECT_FALSE(CadrithTerrain::PlanTileMap(*ground).solid);
    }
}

// --- Where the shapes lie and which way they face.

const LevelContent::TileMapRow& GroundMapOf(int level) {
    for (const LevelContent::TileMapRow* row : CadrithTerrain::AllTileMapRows())
        if (CadrithTerrain::TileMapLevel(*row) == level && std::string(row->name) == "ground")
            return *row;
    static const LevelContent::TileMapRow none{};
    ADD_FAILURE() << "level " << level << " has no ground map";
    return none;
}

bool OnGrid(float value, float origin) {
    const float cells = (value - origin) / CadrithTerrain::CellSize;
    return cells == std::floor(cells);
}

// Every floor, wall and ceiling lies on the edges of the ground map's
// cells, the cells under each floor are drawn and the one above its
// surface is not: the character stands on the drawn tiles. Across the
// world, side walls and all, a cell is drawn exactly where it is solid: no
// undrawn wall stops the character and no drawn one lets it through.
TEST(Terrain, EveryShapeLiesOnTheTileEdgesOfTheGroundMapThatDrawsIt) {
    for (int level = 2; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelContent::TileMapRow& ground = GroundMapOf(level);
        const float ox = ground.position.x, oy = ground.position.y;
        std::set<std::pair<int, int>> cells;
        for (const auto& cell : CadrithTerrain::PlanTileMap(ground).cells)
            cells.insert({cell.column, cell.row});
        const auto drawn = [&](int column, int row) { return cells.contains({column, row}); };
        const ReadLayer read = ReadLayerFile(level, 1);
        ASSERT_FALSE(read.segments.empty());
        for (const auto& segment : read.segments) {
            EXPECT_TRUE(OnGrid(segment.start.x, ox) && OnGrid(segment.start.y, oy) && OnGrid(segment.end.x, ox) &&
                        OnGrid(segment.end.y, oy))
                << "segment " << segment.start.x << ", " << segment.start.y << " to " << segment.end.x << ", "
                << segment.end.y;
        }
        for (const auto& layer : CadrithTerrain::TerrainOf(level).layers)
            for (const auto& floor : layer.floors) {
                ASSERT_TRUE(OnGrid(floor.x1, ox) && OnGrid(floor.x2, ox) && OnGrid(floor.y, oy) &&
                            OnGrid(floor.bottom, oy))
                    << "floor at " << floor.y << " from " << floor.x1 << " to " << floor.x2;
                const int top = static_cast<int>((floor.y - oy) / CadrithTerrain::CellSize);
                for (float x = floor.x1; x < floor.x2; x += CadrithTerrain::CellSize) {
                    const int column = static_cast<int>((x - ox) / CadrithTerrain::CellSize);
                    if (floor.y > floor.bottom) {
                        EXPECT_TRUE(drawn(column, top - 1)) << "no tile under the floor at " << floor.y << ", x " << x;
                    }
                    // Open above, unless another floor's block sits there.
                    if (!CadrithTerrain::InsideSolid(layer, x + 16.0f, floor.y + 16.0f)) {
                        EXPECT_FALSE(drawn(column, top)) << "a tile above the floor at " << floor.y << ", x " << x;
                    }
                }
            }
        for (const auto& layer : CadrithTerrain::TerrainOf(level).layers)
            for (int column = 0; column < static_cast<int>(ground.columns); ++column)
                for (int row = 0; row < static_cast<int>(ground.rows); ++row) {
                    const float x = ox + 32.0f * (static_cast<float>(column) + 0.5f);
                    const float y = oy + 32.0f * (static_cast<float>(row) + 0.5f);
                    if (x < 0.0f || x > layer.right + layer.left || y < 0.0f || y > layer.top)
                        continue;
                    EXPECT_EQ(drawn(column, row), CadrithTerrain::InsideSolid(layer, x, y))
                        << "the cell at " << x << ", " << y;
                }
    }
}

// The collision engine stops a body on the left-normal side of a static
// segment only, so every segment written must have its solid behind it
// and open space in front, and every side of a solid that meets open
// space must be covered: otherwise the character walks into the block. A
// layer's extra walls stand in open space (a barrier before a place the
// character must not enter): they need only open space in front.
TEST(Terrain, EverySegmentFacesOutOfItsSolidAndEverySideOfASolidIsClosed) {
    for (int level = 2; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ReadLayer read = ReadLayerFile(level, 1);
        for (const auto& layer : CadrithTerrain::TerrainOf(level).layers) {
            struct Side {
                float x, y, nx, ny;
            };
            std::vector<Side> faces;
            for (const auto& segment : read.segments) {
                const float dx = segment.end.x - segment.start.x, dy = segment.end.y - segment.start.y;
                const float length = std::hypot(dx, dy);
                ASSERT_GT(length, 0.0f);
                const float nx = -dy / length, ny = dx / length;
                const float mx = (segment.start.x + segment.end.x) / 2, my = (segment.start.y + segment.end.y) / 2;
                const bool extraWall = std::any_of(layer.walls.begin(), layer.walls.end(), [&](const auto& wall) {
                    return wall.x1 == segment.start.x && wall.y1 == segment.start.y && wall.x2 == segment.end.x &&
                           wall.y2 == segment.end.y;
                });
                EXPECT_TRUE((extraWall || CadrithTerrain::InsideSolid(layer, mx - 2 * nx, my - 2 * ny)) &&
                            !CadrithTerrain::InsideSolid(layer, mx + 2 * nx, my + 2 * ny))
                    << "the segment " << segment.start.x << ", " << segment.start.y << " to " << segment.end.x
                    << ", " << segment.end.y << " faces into its solid";
                for (float t = 0; t <= length; t += 4.0f)
                    faces.push_back({segment.start.x + dx * t / length, segment.start.y + dy * t / length, nx, ny});
            }
            const auto covered = [&](float x, float y, float nx, float ny) {
                return std::any_of(faces.begin(), faces.end(), [&](const Side& f) {
                    return std::fabs(f.x - x) < 2.1f && std::fabs(f.y - y) < 2.1f && f.nx == nx && f.ny == ny;
                });
            };
            // Every block's four sides, in steps of 8, where open space
            // lies in front of them.
            for (const auto& floor : layer.floors) {
                if (floor.y <= floor.bottom)
                    continue;
                for (float x = floor.x1 + 4; x < floor.x2; x += 8) {
                    if (!CadrithTerrain::InsideSolid(layer, x, floor.y + 2)) {
                        EXPECT_TRUE(covered(x, floor.y, 0, 1)) << "top open at " << x << ", " << floor.y;
                    }
                    if (floor.bottom > 0 && !CadrithTerrain::InsideSolid(layer, x, floor.bottom - 2)) {
                        EXPECT_TRUE(covered(x, floor.bottom, 0, -1)) << "underside open at " << x << ", " << floor.bottom;
                    }
                }
                for (float y = floor.bottom + 4; y < floor.y; y += 8) {
                    if (!CadrithTerrain::InsideSolid(layer, floor.x1 - 2, y)) {
                        EXPECT_TRUE(covered(floor.x1, y, -1, 0)) << "left side open at " << floor.x1 << ", " << y;
                    }
                    if (!CadrithTerrain::InsideSolid(layer, floor.x2 + 2, y)) {
                        EXPECT_TRUE(covered(floor.x2, y, 1, 0)) << "right side open at " << floor.x2 << ", " << y;
                    }
                }
            }
            // The world's edges above the ground, up to the top.
            for (float y = 4; y < layer.top; y += 8) {
                if (!CadrithTerrain::InsideSolid(layer, layer.left + 2, y)) {
                    EXPECT_TRUE(covered(layer.left, y, 1, 0))
                        << "the world's left edge open at " << y;
                }
                if (!CadrithTerrain::InsideSolid(layer, layer.right - 2, y)) {
                    EXPECT_TRUE(covered(layer.right, y, -1, 0)) << "the world's right edge open at " << y;
                }
            }
        }
    }
}

// The sides of one ledge above a floor, case by case: which way each
// segment runs decides the side it stops things on.
TEST(Terrain, SolidSidesOfALedgeRunUpOnTheLeftDownOnTheRightAndLeftwardUnderneath) {
    constexpr CadrithTerrain::FloorSpan floors[] = {{.x1 = 0, .x2 = 320, .y = 64, .bottom = 0},
                                                    {.x1 = 96, .x2 = 192, .y = 256, .bottom = 192}};
    const CadrithTerrain::LayerTerrain layer{.layer = 1, .floors = floors, .right = 320, .top = 512};
    const auto sides = CadrithTerrain::SolidSides(layer);
    struct Expected {
        float x1, y1, x2, y2;
    };
    const Expected expected[] = {
        {96, 192, 96, 256},   // the ledge's left side, up
        {320, 64, 320, 512},  // the world's right edge, up: it faces left
        {0, 512, 0, 64},      // the world's left edge, down: it faces right
        {192, 256, 192, 192}, // the ledge's right side, down
        {192, 192, 96, 192},  // the ledge's underside, right to left
    };
    ASSERT_EQ(sides.size(), std::size(expected));
    for (const Expected& e : expected) {
        EXPECT_TRUE(std::any_of(sides.begin(), sides.end(), [&](const CadrithTerrain::Wall& w) {
            return w.x1 == e.x1 && w.y1 == e.y1 && w.x2 == e.x2 && w.y2 == e.y2;
        })) << e.x1 << ", " << e.y1 << " to " << e.x2 << ", " << e.y2;
    }
    // A layer without floors (the HUD, the menu) holds nothing.
    EXPECT_TRUE(CadrithTerrain::SolidSides({.layer = 1}).empty());
}

// A step up from a floor, a ledge above it and a cliff down from the step:
// the faces under the step's and the ledge's edges carry the floors' id;
// the cliff, the world's edges and the ledge's underside stay walls.
TEST(Terrain, TheFacesOfStepsAndLedgesAJumpClimbsCarryTheFloorsId) {
    constexpr CadrithTerrain::FloorSpan floors[] = {{.x1 = 0, .x2 = 128, .y = 64, .bottom = 0},
                                                    {.x1 = 128, .x2 = 256, .y = 192, .bottom = 0},
                                                    {.x1 = 256, .x2 = 512, .y = 0, .bottom = 0},
                                                    {.x1 = 64, .x2 = 96, .y = 384, .bottom = 320}};
    const CadrithTerrain::LayerTerrain layer{
        .layer = 1, .floors = floors, .right = 512, .top = 512};
    struct Expected {
        float x1, y1, x2, y2;
        std::uint32_t userId;
    };
    constexpr auto floorId = CadrithTerrain::FloorUserId, wallId = CadrithTerrain::WallUserId;
    const Expected expected[] = {
        {128, 64, 128, 192, floorId}, // the step's face, 128 tall
        {64, 320, 64, 384, floorId},  // the ledge's left face
        {96, 384, 96, 320, floorId},  // the ledge's right face, down
        {256, 192, 256, 0, wallId},   // the cliff down from the step, 192 tall
        {512, 0, 512, 512, wallId},   // the world's right edge
        {0, 512, 0, 64, wallId},      // the world's left edge
        {96, 320, 64, 320, wallId},   // the ledge's underside
    };
    const auto pieces = CadrithTerrain::SidePieces(layer);
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (const Expected& e : expected) {
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(),
                                [&](const CadrithTerrain::SidePiece& p) {
                                    return p.wall.x1 == e.x1 && p.wall.y1 == e.y1 &&
                                           p.wall.x2 == e.x2 && p.wall.y2 == e.y2 &&
                                           p.userId == e.userId;
                                }))
            << e.x1 << ", " << e.y1 << " to " << e.x2 << ", " << e.y2 << " id " << e.userId;
    }
}

TEST(Terrain, EveryStepOfTheTutorialsIsLowerThanTheMeasuredJump) {
    for (int level = 0; level <= 5; ++level) {
        const auto problems = CadrithTerrain::DesignProblems(CadrithTerrain::TerrainOf(level));
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    // The check sees a step too high, and not a pit's far wall nor the
    // wall where the world ends.
    constexpr CadrithTerrain::FloorSpan floors[] = {
        {.x1 = 0, .x2 = 100, .y = 100}, {.x1 = 100, .x2 = 200, .y = 300},
        {.x1 = 200, .x2 = 300, .y = 0},  {.x1 = 300, .x2 = 400, .y = 300},
        {.x1 = 400, .x2 = 500, .y = 600}};
    const CadrithTerrain::LayerTerrain layers[] = {{.layer = 1, .floors = floors, .right = 500}};
    const auto problems = CadrithTerrain::DesignProblems({.level = 7, .layers = layers});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("level 7"), std::string::npos);
    EXPECT_NE(problems[0].find("at 100 up to the floor at 300"), std::string::npos) << problems[0];
}

} // namespace TerrainTest
