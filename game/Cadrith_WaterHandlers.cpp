#include "game/Cadrith_WaterHandlers.h"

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

// The ice of the selected columns melts when the selection reaches the
// water's top row, where winter puts it; a selection short of it melts
// nothing.
void MeltIce(BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
             Math::Point2D position) {
    const float top = std::max(minCell.y, maxCell.y);
    if (!(top >= 0.0f) || static_cast<std::int32_t>(std::min(top, 1.0e9f)) != water.rowsCount)
        return;
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, water.columnsCount);
    const float iceY = position.y + Size * static_cast<float>(water.rowsCount - 1);
    for (std::int32_t column = columns.begin; column < columns.end; ++column)
        water.RemoveClone(ColumnX(position, column), iceY);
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
        // The bar waits at the water's base, where the water level (0) says
        // the surface is, whatever water the map shows.
        state.floatBar->SetPositionY(water.GetPosition().y);
        state.floatBar->SetCenterY(16.0f);
    }
}

void WaterOnUpdate(BaseObject& water, float) {
    WaterState& state = GetWaterState();
    const float now = GetRainClock();
    if (state.isRaining != 0)
        WaterRise(water, now);
    ApplyPendingTileChanges(water);
    // The bar climbs one unit per update, not per second, until it reaches
    // the surface the water level names: a rise leaves it a row under the
    // new surface for 32 updates.
    if (state.floatBar != nullptr) {
        const float surface =
            water.GetPosition().y + WaterHandlersDetail::Size * static_cast<float>(state.waterLevel);
        const float y = state.floatBar->GetPosition().y;
        if (surface > y)
            state.floatBar->SetPositionY(y + 1.0f);
    }
}

void WaterRise(BaseObject& water, float now) {
    WaterState& state = GetWaterState();
    if (now - state.lastRiseTime < state.riseInterval)
        return;
    state.lastRiseTime = now;
    const std::int32_t level = state.waterLevel;
    // A level at or beyond the top (only a saved game can hold one) names no
    // row of the map: nothing fills, and the rain stops as it does on the
    // rise that fills the top row.
    if (level >= 0 && level < water.rowsCount) {
        for (std::int32_t column = 0; column < water.columnsCount; ++column) {
            if (water.GetVisibleTile(static_cast<std::uint32_t>(column),
                                     static_cast<std::uint32_t>(level)))
                continue;
            state.pendingTileChanges.push_back(
                {column, level, WaterState::TileChange::NewSurface});
            if (level != 0)
                state.pendingTileChanges.push_back(
                    {column, level - 1, WaterState::TileChange::BelowSurface});
        }
    }
    // Full water stops the rain and the level stays at the top: a rise of
    // a full water (its rain started again) fills nothing, and a level past
    // the top would lift the raft above the water. The level is 8 bits wide,
    // so a water taller than that counts as full at its limit.
    const std::int32_t limit =
        std::min<std::int32_t>(water.rowsCount, std::numeric_limits<std::int8_t>::max());
    const std::int32_t next = level + 1;
    state.waterLevel = static_cast<std::int8_t>(std::min(next, limit));
    if (next >= limit) {
        state.isRaining = 0;
        state.rainClouds = 0;
    }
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
    WaterHandlersDetail::MeltIce(water, minCell, maxCell, position);
}

void WaterOnSummer(BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position) {
    WaterHandlersDetail::MeltIce(water, minCell, maxCell, position);
    const BaseObject::Span rows = BaseObject::SpanOf(minCell.y, maxCell.y, water.rowsCount);
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, water.columnsCount);
    // The highest top of the water standing in the selected columns, read
    // before they dry.
    std::int32_t standing = 0;
    for (std::int32_t column = columns.begin; column < columns.end; ++column)
        standing = std::max(standing, StandingWaterRows(water, static_cast<std::uint32_t>(column)));
    // Only the selected cells dry: water above them stays where it is.
    for (std::int32_t row = rows.begin; row < rows.end; ++row)
        for (std::int32_t column = columns.begin; column < columns.end; ++column)
            water.SetVisibleTile(static_cast<std::uint32_t>(column),
                                 static_cast<std::uint32_t>(row), false);
    // The level becomes the selection's foot, the row the rain fills next.
    // A foot above every water standing there (and above the rising level)
    // would send the rain on from that row, filling cells over the air
    // between: there the level stays at the water's top.
    WaterState& state = GetWaterState();
    // The level is 8 bits wide: a taller water's level is held at its limit.
    const std::int32_t top = std::max<std::int32_t>(state.waterLevel, standing);
    state.waterLevel = static_cast<std::int8_t>(
        std::min({rows.begin, top, std::int32_t{std::numeric_limits<std::int8_t>::max()}}));
    // The bar drops a row under that surface and climbs back to it.
    if (state.floatBar != nullptr)
        state.floatBar->SetPositionY(position.y +
                                     WaterHandlersDetail::Size * static_cast<float>(state.waterLevel) -
                                     WaterHandlersDetail::Size);
}

void WaterOnWinter(Orvane::Game*, BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position) {
    using WaterHandlersDetail::Size;
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, water.columnsCount);
    // The ice forms on the map's top row, whatever water stands below it.
    const float iceY = position.y + Size * static_cast<float>(water.rowsCount - 1);
    for (std::int32_t column = columns.begin; column < columns.end; ++column) {
        // Looked up per column: placing a clone may not move the template.
        if (BasicSpriteClass* ice = FindBasicSpriteByName("colli1"))
            water.AddClone(ice, WaterHandlersDetail::ColumnX(position, column), iceY);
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
