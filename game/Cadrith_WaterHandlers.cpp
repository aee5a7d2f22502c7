#include "game/Cadrith_WaterHandlers.h"

#include "collision/Collision_DGEO_C.h"
#include "framework/Orvane_CollisionQuery.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_Random.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_WaterState.h"
#include "sound/game/Orvane_Sound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace WaterHandlersDetail {
constexpr float Size = static_cast<float>(BaseObject::TileSize);

// The x of column c of object at position.
float ColumnX(Math::Point2D position, std::int32_t column) {
    return position.x + Size * static_cast<float>(column);
}

// The objects filed under name in object's layer (none without a layer).
Core::Vector<Orvane::GameObject*> InLayer(const Orvane::GameObject& object, const char* name) {
    Core::Vector<Orvane::GameObject*> found;
    if (const auto* holder = dynamic_cast<const Orvane::Layer*>(object.GetLayer()))
        holder->GetGameObjects(name, found);
    return found;
}

// Calls slot of every started water of cloud's layer under the column at x:
// w x <= x <= w x + 32 (columns - 1).
void ForWatersUnder(const BaseObject& cloud, float x,
                    BaseObject::RainCloudHandler BaseObject::*slot) {
    for (Orvane::GameObject* object : InLayer(cloud, "water")) {
        auto* water = dynamic_cast<BaseObject*>(object);
        if (water == nullptr || water->GetKind() != SeasonObjectKind::Water)
            continue;
        const float left = water->GetPosition().x;
        const float right = left + Size * static_cast<float>(water->columnsCount - 1);
        if (left <= x && x <= right && water->*slot != nullptr)
            (water->*slot)();
    }
}

// The row a float cell coordinate names, truncated toward zero, inside
// 0..count.
std::int32_t RowOf(float value, std::int32_t count) {
    return BaseObject::SpanOf(value, value, count).begin;
}

// The row of column's top cell of water, or -1 when the column is dry.
std::int32_t TopRowOf(const BaseObject& water, std::int32_t column) {
    return StandingWaterRows(water, static_cast<std::uint32_t>(column)) - 1;
}

// The world y of the top of water standing rows high.
float TopY(const Orvane::TileMap& water, std::int32_t rows) {
    return water.GetPosition().y + Size * static_cast<float>(rows);
}

// The ice of the selected columns melts where it stands on rows.
void MeltIce(BaseObject& water, BaseObject::Span rows, BaseObject::Span columns,
             Math::Point2D position) {
    for (std::int32_t column = columns.begin; column < columns.end; ++column) {
        const float x = ColumnX(position, column);
        for (std::int32_t row = rows.begin; row < rows.end; ++row)
            water.RemoveClone(x, position.y + Size * static_cast<float>(row));
    }
}

// The bar put at y: the water moves it there between two collision
// passes, so the next pass takes it as standing there, not as sweeping
// into what falls onto it. (A bar sweeping up a unit under a character
// falling onto it let the feet through, and the character stood on its
// logs with its legs in them.)
void PutBarAt(BasicSpriteClass& bar, float y) {
    const Math::Point2D at(bar.GetPosition().x, y);
    bar.SetOldPosition(at);
    bar.SetPosition(at);
}

// Whether object stood on the bar in the last collision pass: a contact
// with it whose normal points up from it.
bool StandsOn(const Orvane::GameObject& object, const BasicSpriteClass& bar) {
    constexpr float Upward = 0.7f;
    const Orvane::CollisionQuery query = object.GetCollisionQuery();
    const std::int32_t touched = query.GetNumberOfCollidedSprites(true);
    for (std::int32_t i = 0; i < touched; ++i) {
        const Collision2D::DGEO_C* record = query.GetCollidedDynamicGeometry(i);
        if (record == nullptr || record->collidedOwner != static_cast<const void*>(&bar))
            continue;
        const auto points = [](const auto& list, std::int32_t count) {
            return std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(list.size()));
        };
        for (std::int32_t j = 0;
             j < points(record->lineSegments, record->currentLineSegmentsNumber); ++j)
            if (record->lineSegments[static_cast<std::size_t>(j)].normal[0].y > Upward)
                return true;
        for (std::int32_t j = 0; j < points(record->circles, record->currentCirclesNumber); ++j)
            if (record->circles[static_cast<std::size_t>(j)].normal[0].y > Upward)
                return true;
    }
    return false;
}

// The bar raised by rise, and what stands on it (the character, boxes)
// with it: a raft carries its load as the water lifts it. Moved, not
// swept (see PutBarAt), the bar would rise through them otherwise.
void RaiseBar(BasicSpriteClass& bar, float rise) {
    for (const char* name : {"character", "box"}) {
        for (Orvane::GameObject* object : InLayer(bar, name)) {
            if (!StandsOn(*object, bar))
                continue;
            const Math::Point2D at(object->GetPosition().x, object->GetPosition().y + rise);
            object->SetOldPosition(at);
            object->SetPosition(at);
        }
    }
    PutBarAt(bar, bar.GetPosition().y + rise);
}

void PlayRain(bool play) {
    auto* sound = FindSoundByName("rain");
    if (sound == nullptr)
        return;
    if (play)
        sound->Play(true);
    else
        sound->Pause();
}
} // namespace WaterHandlersDetail

void WaterOnStart(BaseObject& water) {
    WaterState& state = GetWaterState();
    state.Reset();
    water.seasonAllowed[static_cast<int>(Season::Spring)] = 1;
    water.seasonAllowed[static_cast<int>(Season::Summer)] = 1;
    water.seasonAllowed[static_cast<int>(Season::Winter)] = 1;
    state.floatBar = FindBasicSpriteByName("floatBar");
    if (state.floatBar != nullptr) {
        // The bar floats on the water's top from the start: at its base when
        // the water is empty, where the rain lifts it.
        state.floatBar->SetCenterY(16.0f);
        WaterHandlersDetail::PutBarAt(*state.floatBar, RaftFloatY(water, *state.floatBar));
    }
}

void WaterOnUpdate(BaseObject& water, float) {
    WaterState& state = GetWaterState();
    const float now = GetRainClock();
    const float before =
        state.floatBar != nullptr ? RaftFloatY(water, *state.floatBar) : 0.0f;
    if (state.isRaining != 0)
        WaterRise(water, now);
    ApplyPendingTileChanges(water);
    if (state.floatBar == nullptr)
        return;
    // A rise of the water under the bar lifts it as far, in the same
    // update: a raft floats on the water's top while the rain raises it,
    // never a row under the surface drawn over it and what it carries.
    // What is left below the surface (summer's drop) it climbs one unit
    // per frame, not per second, until it floats.
    const float surface = RaftFloatY(water, *state.floatBar);
    const float y = state.floatBar->GetPosition().y;
    if (surface > y) {
        const float rose = std::max(0.0f, surface - before);
        WaterHandlersDetail::RaiseBar(*state.floatBar,
                                      std::min(surface - y, std::max(rose, 1.0f)));
    }
}

void WaterRise(BaseObject& water, float now) {
    WaterState& state = GetWaterState();
    // The row the rise fills: the water level, never above the lowest
    // column's top (summer leaves it there; a saved game may say more), so
    // that the rain fills only cells on top of standing water.
    const std::int32_t level = std::min<std::int32_t>(state.waterLevel, LowestWaterRows(water));
    if (level < 0 || level >= water.rowsCount) {
        // Full water: no row is left to fill, but the rain goes on while
        // the clouds rain (their particles and sound say so). Once summer
        // lowers the water, it fills again an interval later.
        state.lastRiseTime = now;
        return;
    }
    if (now - state.lastRiseTime < state.riseInterval)
        return;
    state.lastRiseTime = now;
    for (std::int32_t column = 0; column < water.columnsCount; ++column) {
        if (water.GetVisibleTile(static_cast<std::uint32_t>(column),
                                 static_cast<std::uint32_t>(level)))
            continue;
        state.pendingTileChanges.push_back({column, level, WaterState::TileChange::NewSurface});
        if (level != 0)
            state.pendingTileChanges.push_back(
                {column, level - 1, WaterState::TileChange::BelowSurface});
    }
    // The level is 8 bits wide: a water taller than that counts as full at
    // its limit.
    const std::int32_t next = level + 1;
    const std::int32_t limit = std::numeric_limits<std::int8_t>::max();
    state.waterLevel = static_cast<std::int8_t>(std::min(next, limit));
}

void ApplyPendingTileChanges(BaseObject& water) {
    WaterState& state = GetWaterState();
    for (const WaterState::PendingTileChange& change : state.pendingTileChanges) {
        if (!water.IsInsideGrid(change.column, change.row) ||
            static_cast<std::size_t>(change.row) >= water.initialTiles.size() ||
            static_cast<std::size_t>(change.column) >=
                water.initialTiles[static_cast<std::size_t>(change.row)].size())
            continue;
        std::uint8_t bankColumn = 0;
        if (change.kind == WaterState::TileChange::NewSurface)
            bankColumn = static_cast<std::uint8_t>(Orvane::RandInt(1));
        else if (change.kind == WaterState::TileChange::BelowSurface)
            bankColumn = 2;
        const Orvane::TileBankEntry entry(bankColumn, 0);
        const auto row = static_cast<std::size_t>(change.row);
        const auto column = static_cast<std::size_t>(change.column);
        water.initialTiles[row][column] = entry;
        water.currentTiles[row][column] = entry;
        water.SetTile(static_cast<std::uint32_t>(change.column),
                      static_cast<std::uint32_t>(change.row), entry);
    }
    state.pendingTileChanges.clear();
}

void WaterOnSpring(BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position) {
    WaterHandlersDetail::MeltIce(water, BaseObject::SpanOf(minCell.y, maxCell.y, water.rowsCount),
                                 BaseObject::SpanOf(minCell.x, maxCell.x, water.columnsCount),
                                 position);
}

void WaterOnSummer(BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position) {
    const BaseObject::Span rows = BaseObject::SpanOf(minCell.y, maxCell.y, water.rowsCount);
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, water.columnsCount);
    // The selected cells dry, and with them the water above them in their
    // columns, which would hang over a dry band: each selected column's
    // water drops to the selection's foot. A selection above a column's
    // water dries nothing there.
    const BaseObject::Span drained{rows.begin, water.rowsCount};
    if (rows.begin < rows.end) {
        WaterHandlersDetail::MeltIce(water, drained, columns, position);
        for (std::int32_t row = drained.begin; row < drained.end; ++row)
            for (std::int32_t column = columns.begin; column < columns.end; ++column)
                water.SetVisibleTile(static_cast<std::uint32_t>(column),
                                     static_cast<std::uint32_t>(row), false);
    }
    // The next rise fills the lowest column's top: never a cell over a dry
    // one (a selection above the water lowers nothing).
    WaterState& state = GetWaterState();
    state.waterLevel = static_cast<std::int8_t>(
        std::min<std::int32_t>(LowestWaterRows(water), std::numeric_limits<std::int8_t>::max()));
    // A bar whose water went down drops a row under its new top and climbs
    // back to it.
    if (state.floatBar != nullptr) {
        const float surface = RaftFloatY(water, *state.floatBar);
        if (surface < state.floatBar->GetPosition().y)
            WaterHandlersDetail::PutBarAt(*state.floatBar, surface - WaterHandlersDetail::Size);
    }
}

void WaterOnWinter(Orvane::Game*, BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position) {
    using WaterHandlersDetail::Size;
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, water.columnsCount);
    for (std::int32_t column = columns.begin; column < columns.end; ++column) {
        // The ice forms on the water's top where it stands now, which
        // summer may have lowered: never over cells it dried.
        const std::int32_t top = WaterHandlersDetail::TopRowOf(water, column);
        if (top < 0)
            continue;
        // Looked up per column: placing a clone may not move the template.
        if (BasicSpriteClass* ice = FindBasicSpriteByName("colli1"))
            water.AddClone(ice, WaterHandlersDetail::ColumnX(position, column),
                           position.y + Size * static_cast<float>(top));
    }
    // Boxes inside the selection stand on the ice afterwards.
    const float left = position.x + Size * minCell.x;
    const float right = position.x + Size * maxCell.x;
    const float bottom = position.y + Size * minCell.y;
    const float top = position.y + Size * maxCell.y;
    for (Orvane::GameObject* object : WaterHandlersDetail::InLayer(water, "box")) {
        auto* box = dynamic_cast<Orvane::Sprite*>(object);
        if (box == nullptr)
            continue;
        Math::Point2D p = box->GetPosition();
        if (left <= p.x && p.x <= right && bottom <= p.y - Size && p.y - Size <= top) {
            p.y = top + 48.0f;
            box->SetOldPosition(p);
            box->SetPosition(p);
        }
    }
}

std::int32_t StandingWaterRows(const Orvane::TileMap& water, std::uint32_t column) {
    const std::uint32_t rows = water.GetRowsCount();
    if (column >= water.GetColumnsCount())
        return 0;
    std::uint32_t standing = 0;
    while (standing < rows && water.GetVisibleTile(column, standing))
        ++standing;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(
        standing, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
}

std::int32_t LowestWaterRows(const Orvane::TileMap& water) {
    const std::uint32_t columns = water.GetColumnsCount();
    if (columns == 0)
        return 0;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (std::uint32_t column = 0; column < columns; ++column)
        lowest = std::min(lowest, StandingWaterRows(water, column));
    return lowest;
}

float RaftFloatY(const Orvane::TileMap& water, const Orvane::Sprite& bar) {
    using WaterHandlersDetail::Size;
    const std::int32_t columns = static_cast<std::int32_t>(
        std::min<std::uint32_t>(water.GetColumnsCount(), std::numeric_limits<std::int32_t>::max()));
    if (columns == 0)
        return water.GetPosition().y;
    const float half = std::abs(static_cast<float>(bar.GetFrameWidth(
                                    static_cast<std::int32_t>(bar.GetCurrentAnimationIndex()))) *
                                bar.GetScaleX()) /
                       2.0f;
    const float x = bar.GetPosition().x - water.GetPosition().x;
    // The columns the picture covers, from the one under its left edge to
    // the one under its right edge, kept inside the map.
    const auto columnAt = [columns](float offset) {
        const float cell = std::floor(offset / Size);
        if (!(cell > 0.0f))
            return std::int32_t{0};
        return cell >= static_cast<float>(columns - 1) ? columns - 1
                                                       : static_cast<std::int32_t>(cell);
    };
    const std::int32_t first = columnAt(x - half);
    // A right edge on a column's left side lies over the column before.
    const std::int32_t last = std::max(first, columnAt(std::nextafter(x + half, -INFINITY)));
    std::int32_t highest = 0;
    for (std::int32_t column = first; column <= last; ++column)
        highest = std::max(highest, StandingWaterRows(water, static_cast<std::uint32_t>(column)));
    return WaterHandlersDetail::TopY(water, highest);
}

void CloudOnStart(BaseObject& cloud) {
    GetWaterState().Reset();
    cloud.seasonAllowed[static_cast<int>(Season::Spring)] = 1;
    cloud.seasonAllowed[static_cast<int>(Season::Fall)] = 1;
}

void CloudOnFall(Orvane::Game*, BaseObject& cloud, Math::Point2D minCell, Math::Point2D maxCell,
                 Math::Point2D position) {
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, cloud.columnsCount);
    const std::int32_t row =
        WaterHandlersDetail::RowOf(std::min(minCell.y, maxCell.y), cloud.rowsCount);
    for (std::int32_t column = columns.begin; column < columns.end; ++column) {
        if (Orvane::ParticleSystem* rain = FindParticleSystemByName("rain");
            rain != nullptr && !rain->GetVisible())
            rain->SetVisible(true);
        // The sound starts again for every column.
        WaterHandlersDetail::PlayRain(true);
        if (cloud.GetVisibleTile(static_cast<std::uint32_t>(column),
                                 static_cast<std::uint32_t>(row)))
            WaterHandlersDetail::ForWatersUnder(
                cloud, WaterHandlersDetail::ColumnX(position, column), &BaseObject::rainCloudAdded);
    }
}

void CloudOnSpring(BaseObject& cloud, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position) {
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, cloud.columnsCount);
    const std::int32_t row =
        WaterHandlersDetail::RowOf(std::min(minCell.y, maxCell.y), cloud.rowsCount);
    for (std::int32_t column = columns.begin; column < columns.end; ++column)
        if (cloud.GetVisibleTile(static_cast<std::uint32_t>(column),
                                 static_cast<std::uint32_t>(row)))
            WaterHandlersDetail::ForWatersUnder(cloud,
                                                WaterHandlersDetail::ColumnX(position, column),
                                                &BaseObject::rainCloudRemoved);
    // Rain goes on while a fall tile is left in the columns from the left
    // edge up to the selection's right edge (those right of it are not
    // looked at).
    bool anyFall = false;
    const BaseObject::Span examined =
        BaseObject::SpanOf(0.0f, std::max(minCell.x, maxCell.x), cloud.columnsCount);
    for (std::int32_t column = examined.begin; column < examined.end && !anyFall; ++column) {
        for (std::int32_t r = 0; r < cloud.rowsCount; ++r) {
            const auto c = static_cast<std::uint32_t>(column);
            const auto cr = static_cast<std::uint32_t>(r);
            if (cloud.GetVisibleTile(c, cr) &&
                cloud.GetTile(c, cr).Row == static_cast<std::uint8_t>(Season::Fall)) {
                anyFall = true;
                break;
            }
        }
    }
    WaterHandlersDetail::PlayRain(anyFall);
    if (Orvane::ParticleSystem* rain = FindParticleSystemByName("rain"))
        rain->SetVisible(anyFall);
}
