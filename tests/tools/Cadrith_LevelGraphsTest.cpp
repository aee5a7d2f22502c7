#include "tools/Cadrith_LevelGraphs.h"

#include <gtest/gtest.h>

#include <iostream>

#include "tools/Cadrith_Terrain.h"

namespace CadrithLevelGraphsTest {

// The movement measured on the real engines, not the round defaults.
Cadrith::MovementLimits Measured() {
    const CadrithTerrain::Movement& m = CadrithTerrain::MeasuredMovement;
    return {.jumpApex = m.jumpApex, .jumpReach = m.jumpReach, .walkSpeed = m.walkSpeed,
            .bounceApex = m.bounceApex};
}

TEST(LevelGraphs, EveryPlayLevelHasARouteFromTheStartToTheEnd) {
    for (int level = 2; level <= 8; ++level) {
        SCOPED_TRACE(level);
        const std::optional<Cadrith::LevelGraph> graph = Cadrith::MainLevelGraph(level);
        ASSERT_TRUE(graph);
        const Cadrith::ReachResult result = Cadrith::FindRoute(*graph, Measured());
        std::cout << Cadrith::FormatRoute(*graph, result) << "\n";
        EXPECT_TRUE(result.reached) << Cadrith::FormatRoute(*graph, result);
    }
}

TEST(LevelGraphs, TheEndLevelHasNoFloorsAtAll) {
    EXPECT_FALSE(Cadrith::MainLevelGraph(9));
}

// A copy of each level without one floor its route needs has no route:
// the check is not passing on a level-wide shortcut.
TEST(LevelGraphs, ACopyOfALevelWithAFloorRemovedHasNoRoute) {
    struct Case {
        int level;
        const char* floor;
    };
    const Case cases[] = {{3, "pit sign floor"}, {5, "ice"}, {6, "box shelf"}, {7, "mushroom step 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        Cadrith::LevelGraph graph = *Cadrith::MainLevelGraph(c.level);
        ASSERT_TRUE(Cadrith::FindRoute(graph, Measured()).reached);
        ASSERT_EQ(std::erase_if(graph.floors, [&](const Cadrith::Floor& f) { return f.name == c.floor; }), 1u);
        // The season links of a removed floor go with it.
        std::erase_if(graph.links, [&](const Cadrith::SeasonLink& l) { return l.from == c.floor || l.to == c.floor; });
        const Cadrith::ReachResult result = Cadrith::FindRoute(graph, Measured());
        EXPECT_FALSE(result.reached) << Cadrith::FormatRoute(graph, result);
        EXPECT_TRUE(result.error.empty()) << result.error;
    }
}

// level3's route has no floor between the start's ledge and the gallery:
// only summer's lowered water makes the drop there survivable.
TEST(LevelGraphs, Level3WithoutItsSummerLinksHasNoRoute) {
    Cadrith::LevelGraph graph = *Cadrith::MainLevelGraph(8);
    ASSERT_TRUE(Cadrith::FindRoute(graph, Measured()).reached);
    graph.links.clear();
    const Cadrith::ReachResult result = Cadrith::FindRoute(graph, Measured());
    EXPECT_FALSE(result.reached) << Cadrith::FormatRoute(graph, result);
    EXPECT_TRUE(result.error.empty()) << result.error;
}

// The start and portal floors sit where the rows put the markers: the
// start marker stands on its floor, the portal hovers over its floor within
// the height of the character standing there (its figure is 60 tall).
TEST(LevelGraphs, StartAndPortalStandOnTheirFloors) {
    struct Case {
        int level;
        float startX, startY, standHeight, endX, endY;
    };
    const Case cases[] = {
        {6, 262, 1121, 33, 3054, 1744},
        {7, 320, 129, 33, 1711, 1554},
        {8, 1026, 1730, 34, 1226, 1266},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const Cadrith::LevelGraph graph = *Cadrith::MainLevelGraph(c.level);
        bool startFound = false;
        bool endFound = false;
        for (const Cadrith::Floor& f : graph.floors) {
            if (f.name == graph.startFloor) {
                startFound = true;
                EXPECT_FLOAT_EQ(f.y, c.startY - c.standHeight);
                EXPECT_TRUE(c.startX >= f.x0 && c.startX <= f.x1);
            }
            if (f.touchesEnd && c.endX >= f.x0 && c.endX <= f.x1 && c.endY > f.y && c.endY < f.y + 60.0f)
                endFound = true;
        }
        EXPECT_TRUE(startFound);
        EXPECT_TRUE(endFound);
    }
}

} // namespace CadrithLevelGraphsTest

#include "tools/Cadrith_Terrain.h"

namespace CadrithLevelGraphsTest {

// Each waypoint of the written route stands 33 (level3: 34) above a floor
// of the graph's route, in the route's order.
TEST(LevelGraphs, TheWrittenRouteFollowsThePrintedRoute) {
    for (int level = 6; level <= 8; ++level) {
        SCOPED_TRACE(level);
        const Cadrith::LevelGraph graph = *Cadrith::MainLevelGraph(level);
        const Cadrith::ReachResult result = Cadrith::FindRoute(graph, Measured());
        ASSERT_TRUE(result.reached);
        const CadrithTerrain::LevelTerrain& terrain = CadrithTerrain::TerrainOf(level);
        ASSERT_EQ(terrain.route.size(), result.floors.size());
        const float stand = level == 8 ? 34.0f : 33.0f;
        for (size_t i = 0; i < result.floors.size(); ++i) {
            const Cadrith::Floor* floor = nullptr;
            for (const Cadrith::Floor& f : graph.floors)
                if (f.name == result.floors[i])
                    floor = &f;
            ASSERT_NE(floor, nullptr);
            const CadrithTerrain::Waypoint point = terrain.route[i];
            EXPECT_GE(point.x, floor->x0) << floor->name;
            EXPECT_LE(point.x, floor->x1) << floor->name;
            EXPECT_FLOAT_EQ(point.y, floor->y + stand) << floor->name;
        }
    }
}

} // namespace CadrithLevelGraphsTest
