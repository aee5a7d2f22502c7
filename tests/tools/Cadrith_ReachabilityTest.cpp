/*
 * Tests the route search on small levels built by hand. A level is a graph of floors, each a
 * horizontal span at a height that grows upwards, with walls, vines, mushrooms, water and season
 * links placed among them. MoveBetween judges a single step under given movement limits; FindRoute
 * chains such steps from the start floor to a floor that touches the end, and FormatRoute puts the
 * outcome into words. A search that finds no way leaves the error empty, while an unusable graph
 * is refused with a reason in it.
 */
#include "tools/Cadrith_Reachability.h"

#include <gtest/gtest.h>

namespace CadrithReachabilityTest {

using Cadrith::Floor;
using Cadrith::LevelGraph;
using Cadrith::Move;
using Cadrith::MovementLimits;
using Cadrith::Season;

// Three floors: the start, a step up one jump high, the portal floor beyond.
LevelGraph Staircase() {
    // Both gaps are 200 wide and the one rise is 150, within the default limits of 240 across and
    // 170 up. Start and portal lie 600 apart, so the step cannot be skipped. Tests change the
    // floors by position: index 1 is the step and the last one the portal.
    LevelGraph graph;
    graph.level = "stairs";
    graph.startFloor = "start";
    graph.floors = {
        {.name = "start", .x0 = 0, .x1 = 400, .y = 100},
        {.name = "step", .x0 = 600, .x1 = 800, .y = 250},
        {.name = "portal", .x0 = 1000, .x1 = 1400, .y = 250, .touchesEnd = true},
    };
    return graph;
}

struct MoveCase {
    const char* name;
    Floor from;
    Floor to;
    // No value means that no move joins the two floors.
    std::optional<Move> expected;
};

// Limits are tested from both sides and are inclusive: drops of 600 and 601, rises of 170 and 171,
// and gaps of 240 and 241, the last pair made by starting the second floor at 340 or 341.
TEST(Reachability, EachMeasuredMoveJoinsFloorsWithinItsLimitAndNoFarther) {
    const MoveCase cases[] = {
        {.name = "touching floors at one height walk",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 0},
         .to = {.name = "b", .x0 = 100, .x1 = 200, .y = 2}, .expected = Move::Walk},
        {.name = "a drop of exactly 600 is survived",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 600},
         .to = {.name = "b", .x0 = 0, .x1 = 200, .y = 0}, .expected = Move::Fall},
        {.name = "a drop of 601 kills",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 601},
         .to = {.name = "b", .x0 = 0, .x1 = 200, .y = 0}, .expected = std::nullopt},
        {.name = "any drop onto leaves is survived",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 2000},
         .to = {.name = "b", .x0 = 0, .x1 = 200, .y = 0, .leaves = true}, .expected = Move::Fall},
        {.name = "a rise of the jump apex is a jump",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 0},
         .to = {.name = "b", .x0 = 50, .x1 = 200, .y = 170}, .expected = Move::Jump},
        {.name = "a rise above the apex is out of reach",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 0},
         .to = {.name = "b", .x0 = 50, .x1 = 200, .y = 171}, .expected = std::nullopt},
        {.name = "a gap of the jump reach is cleared",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 0},
         .to = {.name = "b", .x0 = 340, .x1 = 400, .y = 0}, .expected = Move::Jump},
        {.name = "a wider gap is not",
         .from = {.name = "a", .x0 = 0, .x1 = 100, .y = 0},
         .to = {.name = "b", .x0 = 341, .x1 = 400, .y = 0}, .expected = std::nullopt},
    };
    // With nothing in the graph, the answer depends only on the two floors and the limits.
    const LevelGraph empty;
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cadrith::MoveBetween(empty, c.from, c.to, MovementLimits{}), c.expected);
    }
}

TEST(Reachability, TheLimitsAreParametersNotConstants) {
    const Floor low{.name = "a", .x0 = 0, .x1 = 100, .y = 0};
    const Floor high{.name = "b", .x0 = 0, .x1 = 100, .y = 200};
    const LevelGraph empty;
    // A rise of 200 is over the default apex of 170; the next line raises that one limit to
    // exactly 200 and the jump works.
    EXPECT_FALSE(Cadrith::MoveBetween(empty, low, high, MovementLimits{}));
    EXPECT_EQ(Cadrith::MoveBetween(empty, low, high, MovementLimits{.jumpApex = 200}), Move::Jump);
}

TEST(Reachability, AStaircaseIsClimbedAndTheRouteIsPrinted) {
    const LevelGraph graph = Staircase();
    const Cadrith::ReachResult result = Cadrith::FindRoute(graph);
    ASSERT_TRUE(result.reached) << Cadrith::FormatRoute(graph, result);
    EXPECT_EQ(result.floors, (std::vector<std::string>{"start", "step", "portal"}));
    // The text names a season only for steps that need one, and these jumps do not.
    EXPECT_EQ(Cadrith::FormatRoute(graph, result), "stairs: start -jump-> step -jump-> portal (touches end)");
}

TEST(Reachability, RemovingAFloorOfTheRouteBreaksIt) {
    LevelGraph graph = Staircase();
    // This leaves a gap of 1000 - 400 = 600 between start and portal, far beyond a jump.
    graph.floors.erase(graph.floors.begin() + 1);
    const Cadrith::ReachResult result = Cadrith::FindRoute(graph);
    EXPECT_FALSE(result.reached);
    // Finding no route is a valid answer for a sound graph, so no error is set.
    EXPECT_TRUE(result.error.empty());
    EXPECT_NE(Cadrith::FormatRoute(graph, result).find("no route"), std::string::npos);
}

TEST(Reachability, AWallTallerThanAJumpCutsTheWay) {
    LevelGraph graph = Staircase();
    // The wall stands in the gap between start and step. A jump from the start floor peaks at 100
    // + 170 = 270, which is under this top of 500 but over the 200 set below.
    graph.walls.push_back({.x = 500, .y0 = 0, .y1 = 500});
    EXPECT_FALSE(Cadrith::FindRoute(graph).reached);
    graph.walls.back().y1 = 200; // low enough to jump over from the start floor
    EXPECT_TRUE(Cadrith::FindRoute(graph).reached);
}

TEST(Reachability, VinesAndMushroomsNeedSpringAndSayWhere) {
    LevelGraph graph;
    graph.level = "tall";
    graph.startFloor = "start";
    graph.floors = {
        {.name = "start", .x0 = 0, .x1 = 400, .y = 0},
        {.name = "ledge", .x0 = 300, .x1 = 600, .y = 400},
        {.name = "portal", .x0 = 500, .x1 = 900, .y = 650, .touchesEnd = true},
    };
    // The ledge is 400 above the start, too high for a jump, so the plants added next are what
    // opens the way.
    EXPECT_FALSE(Cadrith::FindRoute(graph).reached);
    // x 350 lies within the spans of both start and ledge. The vine begins 40 above the one and
    // ends 20 below the other, so its ends need not touch the floors.
    graph.vines.push_back({.x = 350, .bottom = 40, .top = 380});
    // Stands over the ledge and under the portal floor. The rise from ledge to portal is 650 - 400
    // = 250, more than a jump but within a bounce.
    graph.mushrooms.push_back({.x = 550, .y = 420});
    const Cadrith::ReachResult result = Cadrith::FindRoute(graph);
    ASSERT_TRUE(result.reached) << Cadrith::FormatRoute(graph, result);
    ASSERT_EQ(result.steps.size(), 2u);
    EXPECT_EQ(result.steps[0].move, Move::Climb);
    EXPECT_EQ(result.steps[1].move, Move::Bounce);
    EXPECT_EQ(result.steps[1].season, Season::Spring);
    EXPECT_EQ(Cadrith::FormatRoute(graph, result),
              "tall: start -climb (spring)-> ledge -bounce (spring)-> portal (touches end)");
}

TEST(Reachability, SeasonFloorsAndLinksAreSeasonSteps) {
    LevelGraph graph;
    graph.level = "lake";
    graph.startFloor = "shore";
    graph.floors = {
        {.name = "shore", .x0 = 0, .x1 = 100, .y = 500},
        {.name = "ice", .x0 = 100, .x1 = 900, .y = 500, .onlyIn = Season::Winter},
        {.name = "far shore", .x0 = 900, .x1 = 1000, .y = 500},
        {.name = "lake bed", .x0 = 0, .x1 = 1000, .y = -400},
        {.name = "portal", .x0 = 0, .x1 = 100, .y = -400, .touchesEnd = true},
    };
    // The lake bed is 900 below: only lowered water (a shorter swim down) reaches it.
    graph.links.push_back({.from = "far shore", .to = "lake bed", .season = Season::Summer,
                           .what = "water lowered"});
    // Stepping onto the ice counts as a season step although it touches the shore at the same
    // height, because the ice is there only in winter; leaving it is a plain walk. The link's own
    // description does not appear in the printed route.
    const Cadrith::ReachResult result = Cadrith::FindRoute(graph);
    ASSERT_TRUE(result.reached) << Cadrith::FormatRoute(graph, result);
    EXPECT_EQ(Cadrith::FormatRoute(graph, result),
              "lake: shore -season step (winter)-> ice -walk-> far shore -season step (summer)-> "
              "lake bed -walk-> portal (touches end)");
}

TEST(Reachability, ARouteNeverStepsOnSpikesAndClimbsFromVineToVine) {
    LevelGraph graph;
    graph.level = "pit";
    graph.startFloor = "start";
    graph.floors = {
        {.name = "start", .x0 = 0, .x1 = 300, .y = 400},
        {.name = "spikes", .x0 = 300, .x1 = 520, .y = 300, .deadly = true},
        {.name = "far", .x0 = 520, .x1 = 900, .y = 400},
        {.name = "portal", .x0 = 700, .x1 = 900, .y = 1200, .touchesEnd = true},
    };
    // The second vine starts above what the floor reaches: only the first
    // one leads to it.
    graph.vines = {{.x = 800, .bottom = 450, .top = 800}, {.x = 900, .bottom = 900, .top = 1100}};
    // The spikes fill a gap of 520 - 300 = 220, which a jump clears. Both vines together count as
    // one climb: up the first to 800, across to the second at 900, and from its top at 1100 to the
    // portal at 1200.
    const Cadrith::ReachResult result = Cadrith::FindRoute(graph);
    ASSERT_TRUE(result.reached) << Cadrith::FormatRoute(graph, result);
    EXPECT_EQ(Cadrith::FormatRoute(graph, result), "pit: start -jump-> far -climb (spring)-> portal (touches end)");

    graph.floors[2].x0 = 600; // 300 wide: only the spikes would bridge it
    EXPECT_FALSE(Cadrith::FindRoute(graph).reached);
    // As an ordinary floor the spikes make a stepping stone: 100 down from the start, then a gap
    // of 80 and 100 up to the far floor.
    graph.floors[1].deadly = false;
    EXPECT_TRUE(Cadrith::FindRoute(graph).reached);

    // The first layout is restored, so the vine removed next is the only difference. The one left
    // begins 500 above the far floor.
    graph.floors[1].deadly = true;
    graph.floors[2].x0 = 520;
    graph.vines.erase(graph.vines.begin());
    EXPECT_FALSE(Cadrith::FindRoute(graph).reached);
}

TEST(Reachability, FloorsUnderWaterAreEnteredOnlyFromBelowTheSurface) {
    LevelGraph graph;
    graph.level = "pond";
    graph.startFloor = "bank";
    graph.floors = {
        {.name = "bank", .x0 = 0, .x1 = 100, .y = 500},
        {.name = "bed", .x0 = 100, .x1 = 500, .y = 300},
        {.name = "portal", .x0 = 500, .x1 = 600, .y = 300, .touchesEnd = true},
    };
    // Without water the bed is a drop of 200 followed by a walk to the portal.
    EXPECT_TRUE(Cadrith::FindRoute(graph).reached);
    // The surface at 480 lies below the bank at 500 and above the bed at 300, so the only way on
    // now leads from dry ground to a floor under water.
    graph.water.push_back({.x0 = 100, .x1 = 600, .top = 480});
    EXPECT_FALSE(Cadrith::FindRoute(graph).reached);
}

TEST(Reachability, AnUnsoundGraphIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(LevelGraph&);
        const char* reason;
    };
    const Case cases[] = {
        {"unknown start", [](LevelGraph& g) { g.startFloor = "nowhere"; }, "no start floor"},
        {"no portal floor", [](LevelGraph& g) { g.floors.back().touchesEnd = false; }, "touches \"end\""},
        {"duplicate name", [](LevelGraph& g) { g.floors[1].name = "start"; }, "two floors"},
        {"reversed span", [](LevelGraph& g) { g.floors[1].x1 = g.floors[1].x0 - 1; }, "ends before"},
        {"dangling link",
         [](LevelGraph& g) { g.links.push_back({.from = "start", .to = "moon", .what = "rocket"}); },
         "unknown floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a new staircase, so one change is not carried into the next.
        LevelGraph graph = Staircase();
        c.spoil(graph);
        const Cadrith::ReachResult result = Cadrith::FindRoute(graph);
        EXPECT_FALSE(result.reached);
        // Only a fragment of the message is looked for, which ties the error to its cause and
        // leaves the rest of the wording free.
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

} // namespace CadrithReachabilityTest
