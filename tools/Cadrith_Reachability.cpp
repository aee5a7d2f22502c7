/*
 * Works out a shortest list of moves from a level's start floor to a floor touching "end".
 * FindRoute first refuses an unsound graph, then searches breadth first, asking MoveBetween about
 * the floor it takes from the queue and the others, so no edges are stored beforehand. MoveBetween
 * judges geometry alone; FindRoute adds the seasons, the deadly floors and the named links.
 * FormatRoute prints one of three outcomes: an error, no route, or the steps.
 */
#include "tools/Cadrith_Reachability.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <sstream>

namespace Cadrith {

namespace ReachabilityDetail {

// Horizontal gap between two spans, 0 when they overlap or touch.
float Gap(float a0, float a1, float b0, float b1) {
    return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1));
}

// Is a wall in the way of a sideways move from a to b whose path rises at
// most `clearance` above the higher floor? Floors that overlap are joined
// vertically and no wall stands between them.
bool Blocked(const LevelGraph& graph, const Floor& a, const Floor& b, float clearance) {
    float left = 0;
    float right = 0;
    if (a.x1 < b.x0) {
        left = a.x1;
        right = b.x0;
    } else if (b.x1 < a.x0) {
        left = b.x1;
        right = a.x0;
    } else {
        return false;
    }
    const float top = std::max(a.y, b.y) + clearance;
    for (const Wall& wall : graph.walls) {
        // Only a wall that crosses the height top blocks. With floors at 100 and 150 and a
        // clearance of 170, top is 320: a wall from 0 to 320 is cleared, one from 0 to 321 blocks,
        // and one starting at 320 leaves the way open beneath it.
        if (wall.x > left && wall.x < right && wall.y1 > top && wall.y0 < top)
            return true;
    }
    return false;
}

bool Submerged(const LevelGraph& graph, const Floor& f) {
    for (const Water& water : graph.water) {
        // Overlapping the water by part of its width puts the whole floor under water; a floor
        // level with the surface stays dry.
        if (f.y < water.top && f.x1 > water.x0 && f.x0 < water.x1)
            return true;
    }
    return false;
}

bool SurvivesDrop(const Floor& from, const Floor& to, const MovementLimits& limits) {
    // A rise gives a negative drop and passes. With maxFall 600, a drop from 800 to 200 passes and
    // one to 199 needs leaves.
    return from.y - to.y <= limits.maxFall || to.leaves;
}

} // namespace ReachabilityDetail

const char* MoveName(Move move) {
    switch (move) {
    case Move::Walk: return "walk";
    case Move::Jump: return "jump";
    case Move::Fall: return "fall";
    case Move::Climb: return "climb";
    case Move::Bounce: return "bounce";
    case Move::SeasonStep: return "season step";
    }
    return "?";
}

const char* SeasonName(SeasonCondition season) {
    if (!season)
        return "any season";
    switch (*season) {
    case Season::Spring: return "spring";
    case Season::Summer: return "summer";
    case Season::Fall: return "autumn";
    case Season::Winter: return "winter";
    }
    return "?";
}

std::optional<Move> MoveBetween(const LevelGraph& graph, const Floor& a, const Floor& b,
                                const MovementLimits& limits) {
    using namespace ReachabilityDetail;
    const float gap = Gap(a.x0, a.x1, b.x0, b.x1);
    const float dy = b.y - a.y;
    const float tol = limits.stepTolerance;
    // Moves between two submerged floors and moves out of the water go on to the tests below; a
    // dry floor never leads into water.
    if (Submerged(graph, b) && !Submerged(graph, a))
        return std::nullopt;

    if (std::fabs(dy) <= tol && gap <= tol && !Blocked(graph, a, b, tol))
        return Move::Walk;
    // Stepping off an edge onto a floor below that lies under or against it.
    if (dy < -tol && gap <= tol && SurvivesDrop(a, b, limits) && !Blocked(graph, a, b, tol))
        return Move::Fall;
    // Drops across a gap wider than tol end here: 100 down over a gap of 50 is a jump, while the
    // same drop without a gap was returned above as a fall.
    if (dy <= limits.jumpApex && gap <= limits.jumpReach && SurvivesDrop(a, b, limits) &&
        !Blocked(graph, a, b, limits.jumpApex))
        return Move::Jump;

    const auto near = [&](float x, const Floor& f) {
        return Gap(x, x, f.x0, f.x1) <= limits.jumpReach;
    };
    // Jump onto a vine from a, climb, jump across to any vine within reach
    // of it, and from the top of one jump off onto b.
    std::vector<bool> held(graph.vines.size(), false);
    // Marks the vines that can be caught from a. For a.y = 100 and the default limits, a vine's
    // bottom may hang as high as 100 + 170 + 58 = 328, and its top must reach at least 100.
    for (size_t i = 0; i < graph.vines.size(); ++i) {
        const Vine& vine = graph.vines[i];
        held[i] = near(vine.x, a) && vine.bottom <= a.y + limits.jumpApex + limits.grabReach &&
                  vine.top >= a.y;
    }
    // Repeats until a pass adds nothing, because a vine late in the list can open an earlier one
    // that this pass has already gone by. Entries only change from false to true, so the loop
    // ends.
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < graph.vines.size(); ++i) {
            if (!held[i])
                continue;
            for (size_t j = 0; j < graph.vines.size(); ++j) {
                const Vine& from = graph.vines[i];
                const Vine& to = graph.vines[j];
                if (!held[j] && std::fabs(to.x - from.x) <= limits.jumpReach &&
                    to.bottom <= from.top + limits.jumpApex && to.top >= from.bottom) {
                    held[j] = true;
                    grown = true;
                }
            }
        }
    }
    // The character may leave a vine at its top or its bottom. One from 900 to 1200 serves floors
    // from 900 - 600 = 300 up to 1200 + 170 = 1370.
    for (size_t i = 0; i < graph.vines.size(); ++i) {
        const Vine& vine = graph.vines[i];
        if (held[i] && near(vine.x, b) && vine.top + limits.jumpApex >= b.y &&
            b.y - vine.bottom >= -limits.maxFall)
            return Move::Climb;
    }
    for (const Mushroom& mushroom : graph.mushrooms) {
        // Walk onto the cap (or jump onto it), ride the bounce, drift onto b.
        if (Gap(mushroom.x, mushroom.x, a.x0, a.x1) <= tol && mushroom.y >= a.y &&
            mushroom.y <= a.y + limits.jumpApex &&
            near(mushroom.x, b) && b.y <= mushroom.y + limits.bounceApex &&
            mushroom.y + limits.bounceApex - b.y <= limits.maxFall)
            return Move::Bounce;
        // Or jump into it from a floor beside or below: the bounce starts
        // where the rectangle first meets the map, the feet grabReach below.
        const float touch = mushroom.bottom - limits.grabReach;
        // A cap no higher than a.y + tol is left to the test above. For a.y = 100 and bottom =
        // 300, touch is 300 - 58 = 242, within the jump's 270.
        if (mushroom.bottom < 0 || mushroom.y <= a.y + tol || touch > a.y + limits.jumpApex ||
            !near(mushroom.x, a))
            continue;
        // The peak limits b both ways: from touch = 242 it is 242 + 260 = 502, so b may lie from
        // 502 down to 502 - 600 = -98.
        if (near(mushroom.x, b) && b.y <= touch + limits.bounceApex &&
            touch + limits.bounceApex - b.y <= limits.maxFall)
            return Move::Bounce;
    }
    return std::nullopt;
}

ReachResult FindRoute(const LevelGraph& graph, const MovementLimits& limits) {
    ReachResult result;
    std::map<std::string, size_t> index;
    bool anyEnd = false;
    for (size_t i = 0; i < graph.floors.size(); ++i) {
        const Floor& f = graph.floors[i];
        if (f.x1 < f.x0) {
            result.error = graph.level + ": floor \"" + f.name + "\" ends before it starts";
            return result;
        }
        if (!index.emplace(f.name, i).second) {
            result.error = graph.level + ": two floors named \"" + f.name + "\"";
            return result;
        }
        anyEnd = anyEnd || f.touchesEnd;
    }
    const auto start = index.find(graph.startFloor);
    if (start == index.end()) {
        result.error = graph.level + ": no start floor \"" + graph.startFloor + "\"";
        return result;
    }
    if (!anyEnd) {
        result.error = graph.level + ": no floor touches \"end\"";
        return result;
    }
    // Must come before the search: there index[link.to] would add an unknown name with the value
    // 0, which is the first floor.
    for (const SeasonLink& link : graph.links) {
        if (!index.count(link.from) || !index.count(link.to)) {
            result.error = graph.level + ": link \"" + link.what + "\" joins an unknown floor";
            return result;
        }
    }

    const size_t n = graph.floors.size();
    // One past the last index, so no floor has it; it marks an unset goal and a floor without a
    // predecessor.
    const size_t none = n;
    std::vector<size_t> previous(n, none);
    std::vector<RouteStep> via(n);
    std::vector<bool> seen(n, false);
    std::deque<size_t> queue{start->second};
    seen[start->second] = true;
    size_t goal = none;
    while (!queue.empty() && goal == none) {
        const size_t at = queue.front();
        queue.pop_front();
        const Floor& a = graph.floors[at];
        if (a.touchesEnd) {
            goal = at;
            break;
        }
        // The first arrival at a floor is final, as breadth-first order reaches it in the fewest
        // moves. Marking it seen at once keeps it from being queued twice.
        const auto visit = [&](size_t to, Move move, SeasonCondition season) {
            if (seen[to] || graph.floors[to].deadly)
                return;
            seen[to] = true;
            previous[to] = at;
            via[to] = RouteStep{a.name, graph.floors[to].name, move, season};
            queue.push_back(to);
        };
        for (size_t to = 0; to < n; ++to) {
            if (to == at)
                continue;
            const Floor& b = graph.floors[to];
            const std::optional<Move> move = MoveBetween(graph, a, b, limits);
            if (!move)
                continue;
            // A floor that exists in one season turns whatever move reaches it into a season step,
            // even a climb. Otherwise vines and mushrooms need spring.
            if (b.onlyIn != AnySeason)
                visit(to, Move::SeasonStep, b.onlyIn);
            else if (*move == Move::Climb || *move == Move::Bounce)
                visit(to, *move, Season::Spring);
            else
                visit(to, *move, AnySeason);
        }
        for (const SeasonLink& link : graph.links) {
            if (link.from == a.name)
                visit(index[link.to], Move::SeasonStep, link.season);
        }
    }
    if (goal == none)
        return result;

    result.reached = true;
    // Walks back from the goal. The start has no predecessor and adds no step, so floors ends up
    // one longer than steps.
    for (size_t at = goal; at != none; at = previous[at]) {
        result.floors.push_back(graph.floors[at].name);
        if (previous[at] != none)
            result.steps.push_back(via[at]);
    }
    std::reverse(result.floors.begin(), result.floors.end());
    std::reverse(result.steps.begin(), result.steps.end());
    return result;
}

std::string FormatRoute(const LevelGraph& graph, const ReachResult& result) {
    std::ostringstream out;
    out << graph.level << ": ";
    if (!result.error.empty()) {
        out << "refused: " << result.error;
        return out.str();
    }
    if (!result.reached) {
        out << "no route from \"" << graph.startFloor << "\" to a floor touching \"end\"";
        return out.str();
    }
    // A reached route holds at least the start floor, so front() has an element even when there
    // are no steps.
    out << result.floors.front();
    for (const RouteStep& step : result.steps) {
        out << " -" << MoveName(step.move);
        if (step.season != AnySeason)
            out << " (" << SeasonName(step.season) << ")";
        out << "-> " << step.to;
    }
    out << " (touches end)";
    return out.str();
}

} // namespace Cadrith
