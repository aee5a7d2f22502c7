#include "game/Cadrith_BaseObject.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_PausableLevel.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_SelectionBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BaseObjectDetail {
const Core::ClassRegistration registration("BaseObject", &Core::CreateInstance<BaseObject>);

// The index a float cell coordinate names, truncated toward zero: 0 for
// negative values and NaN, and at most limit.
std::int32_t CellIndex(float value, std::int32_t limit) {
    if (!(value >= 1.0f))
        return 0;
    if (value >= static_cast<float>(limit))
        return limit;
    return static_cast<std::int32_t>(value);
}

// The handler slot of kind, or -1 for none.
int Slot(SeasonObjectKind kind) {
    const int slot = static_cast<int>(kind);
    return slot > 0 && slot < BaseObject::KindSlots ? slot : -1;
}
} // namespace BaseObjectDetail

BaseObject::BaseObject(std::uint32_t columns, std::uint32_t rows, Core::Ref<Orvane::TileBank> bank,
                       const Core::String& renderingPath)
    : Orvane::TileMap(columns, rows, bank, renderingPath) {}

BaseObject::~BaseObject() = default;

BaseObject* BaseObject::Clone() {
    return new (__FILE__, __LINE__) BaseObject(*this);
}

namespace BaseObjectDetail {
// A tile grid: a u32 row count, then each row as a u32 count and its
// entries' column and row bytes.
void SaveTiles(Core::File& file, const Core::Vector<Core::Vector<Orvane::TileBankEntry>>& tiles) {
    file << static_cast<std::uint32_t>(tiles.size());
    for (const Core::Vector<Orvane::TileBankEntry>& line : tiles) {
        file << static_cast<std::uint32_t>(line.size());
        for (const Orvane::TileBankEntry& entry : line)
            file << entry.Column << entry.Row;
    }
}

// The grid must have exactly rows x columns entries: the season changes
// index it by the map's cells.
void LoadTiles(Core::File& file, Core::Vector<Core::Vector<Orvane::TileBankEntry>>& tiles,
               std::int32_t rows, std::int32_t columns) {
    const std::uint32_t readRows = Core::ReadCount(file, 4);
    if (readRows != static_cast<std::uint32_t>(rows)) {
        file.MarkFailed();
        return;
    }
    tiles.assign(readRows, {});
    for (Core::Vector<Orvane::TileBankEntry>& line : tiles) {
        const std::uint32_t readColumns = Core::ReadCount(file, 2);
        if (file.Failed() || readColumns != static_cast<std::uint32_t>(columns)) {
            file.MarkFailed();
            return;
        }
        line.assign(readColumns, Orvane::TileBankEntry());
        for (Orvane::TileBankEntry& entry : line) {
            file >> entry.Column >> entry.Row;
            // An entry names a tile of the 16 x 16 bank, as the map's own
            // cells do.
            if (!Core::RequireUsable(file, entry.Column < 16 && entry.Row < 16))
                return;
        }
    }
}
} // namespace BaseObjectDetail

Core::File& BaseObject::Save(Core::File& file) {
    Orvane::TileMap::Save(file);
    // Started: OnStart has filled the tables (it sets the tile size).
    file << static_cast<std::uint8_t>(tileSize != 0 ? 1 : 0);
    if (tileSize == 0)
        return file;
    file << static_cast<std::int32_t>(kind);
    for (std::uint8_t allowed : seasonAllowed)
        file << allowed;
    file << rewriteTiles << mushroomSmall << leavesShown;
    file.WriteObject(leavesEmitter.Get());
    BaseObjectDetail::SaveTiles(file, initialTiles);
    BaseObjectDetail::SaveTiles(file, currentTiles);
    file << static_cast<std::uint32_t>(clones.size());
    for (const CloneRecord& record : clones) {
        file.WriteObject(record.object.Get());
        file << record.x << record.y;
    }
    return file;
}

Core::File& BaseObject::Load(Core::File& file) {
    Orvane::TileMap::Load(file);
    std::uint8_t started = 0;
    file >> started;
    if (file.Failed() || started == 0)
        return file;
    // What OnStart derives from the map and the name is derived again. The
    // record's kind is kept only as a check: a record whose kind is not
    // the one its name gives is damaged.
    DeriveFromMapAndName();
    std::int32_t readKind = 0;
    file >> readKind;
    if (readKind != static_cast<std::int32_t>(kind)) {
        file.MarkFailed();
        return file;
    }
    for (std::uint8_t& allowed : seasonAllowed)
        file >> allowed;
    file >> rewriteTiles >> mushroomSmall >> leavesShown;
    Core::ReadObjectRef(file, leavesEmitter);
    BaseObjectDetail::LoadTiles(file, initialTiles, rowsCount, columnsCount);
    BaseObjectDetail::LoadTiles(file, currentTiles, rowsCount, columnsCount);
    // A record is at least its reference's present byte and two floats.
    const std::uint32_t count = Core::ReadCount(file, 1 + 8);
    clones.clear();
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        CloneRecord record;
        Core::ReadObjectRef(file, record.object);
        file >> record.x >> record.y;
        // Where a handler placed the clone: a world position, finite.
        if (!file.Failed() &&
            !Core::RequireUsable(file, Core::IsFinite(record.x) && Core::IsFinite(record.y)))
            break;
        // The handlers place plain sprites. A season object or a selection
        // box counts links of its own, which a damaged record could close
        // into a ring that nothing ever frees: such a record is dropped.
        Orvane::GameObject* clone = record.object.Get();
        if (clone != nullptr && dynamic_cast<BaseObject*>(clone) == nullptr &&
            dynamic_cast<SelectionBox*>(clone) == nullptr)
            clones.push_back(std::move(record));
    }
    return file;
}

void BaseObject::DeriveFromMapAndName() {
    FillSeasonHandlers(*this);
    tileSize = TileSize;
    rowsCount = static_cast<std::int32_t>(GetRowsCount());
    columnsCount = static_cast<std::int32_t>(GetColumnsCount());
    kind = SeasonObjectKind::None;
    SetKindByName();
}

void BaseObject::OnStart() {
    DeriveFromMapAndName();
    ReadTiles();
    rewriteTiles = 1;
    mushroomSmall = 1;
    leavesShown = 0;
    std::fill(std::begin(seasonAllowed), std::end(seasonAllowed), std::uint8_t{0});
    const int slot = BaseObjectDetail::Slot(kind);
    if (slot >= 0 && startHandlers[slot] != nullptr)
        startHandlers[slot](*this);
}

void BaseObject::Update(float dt) {
    if (IsCurrentLevelPaused())
        return;
    const int slot = BaseObjectDetail::Slot(kind);
    if (slot >= 0 && updateHandlers[slot] != nullptr)
        updateHandlers[slot](*this, dt);
}

void BaseObject::ReadTiles() {
    initialTiles.assign(static_cast<std::size_t>(rowsCount), {});
    for (std::int32_t row = 0; row < rowsCount; ++row) {
        Core::Vector<Orvane::TileBankEntry>& line = initialTiles[static_cast<std::size_t>(row)];
        line.assign(static_cast<std::size_t>(columnsCount), Orvane::TileBankEntry());
        for (std::int32_t column = 0; column < columnsCount; ++column) {
            const auto c = static_cast<std::uint32_t>(column);
            const auto r = static_cast<std::uint32_t>(row);
            if (GetVisibleTile(c, r))
                line[static_cast<std::size_t>(column)] = GetTile(c, r);
        }
    }
    currentTiles = initialTiles;
}

void BaseObject::SetKindByName() {
    if (const SeasonKindRow* row = SeasonKindNamed(GetName()))
        kind = row->kind;
}

bool BaseObject::IsSeasonAllowed(Season season) const {
    const int index = static_cast<int>(season);
    return index >= 0 && index < SeasonCount && seasonAllowed[index] != 0;
}

bool BaseObject::IsInsideGrid(std::int32_t column, std::int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < currentTiles.size() && column >= 0 &&
           static_cast<std::size_t>(column) < currentTiles[static_cast<std::size_t>(row)].size();
}

void BaseObject::SetSeasonTile(std::uint32_t column, std::uint32_t row,
                               const Orvane::TileBankEntry& entry) {
    SetTile(column, row, entry);
    if (IsInsideGrid(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)))
        currentTiles[row][column] = entry;
}

void BaseObject::ApplySeason(Season season, Math::Point2D minCell, Math::Point2D maxCell) {
    if (!IsSeasonAllowed(season))
        return;
    const auto bankRow = static_cast<std::uint8_t>(season);
    if (rewriteTiles != 0) {
        // The maximum is exclusive: a cell is covered while its index is
        // below it, compared as floats. Cells outside the records are never
        // touched, whatever the caller passed.
        const Span rows = SpanOf(minCell.y, maxCell.y, rowsCount);
        const Span columns = SpanOf(minCell.x, maxCell.x, columnsCount);
        for (std::int32_t row = rows.begin; row < rows.end; ++row) {
            for (std::int32_t column = columns.begin; column < columns.end; ++column) {
                if (!IsInsideGrid(column, row))
                    continue;
                Orvane::TileBankEntry& current =
                    currentTiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                const auto c = static_cast<std::uint32_t>(column);
                const auto r = static_cast<std::uint32_t>(row);
                if (!GetVisibleTile(c, r) || current.Row >= FirstSeasonlessBankRow)
                    continue;
                SetTile(c, r, Orvane::TileBankEntry(current.Column, bankRow));
                current.Row = bankRow;
            }
        }
    }
    const int slot = BaseObjectDetail::Slot(kind);
    if (slot < 0)
        return;
    const Math::Point2D where = GetPosition();
    switch (season) {
    case Season::Spring:
        if (springHandlers[slot] != nullptr)
            springHandlers[slot](*this, minCell, maxCell, where);
        break;
    case Season::Summer:
        if (summerHandlers[slot] != nullptr)
            summerHandlers[slot](*this, minCell, maxCell, where);
        break;
    case Season::Fall:
        if (fallHandlers[slot] != nullptr)
            fallHandlers[slot](GetGame(), *this, minCell, maxCell, where);
        break;
    case Season::Winter:
        if (winterHandlers[slot] != nullptr)
            winterHandlers[slot](GetGame(), *this, minCell, maxCell, where);
        break;
    }
}

BaseObject::Span BaseObject::SpanOf(float first, float second, std::int32_t count) {
    const float low = std::min(first, second);
    const float high = std::max(first, second);
    Span span;
    // Truncation toward zero of a negative start gives a negative index,
    // which no cell has; start at 0 instead.
    span.begin = BaseObjectDetail::CellIndex(low, count);
    // The integers below high: up to ceil(high).
    span.end = BaseObjectDetail::CellIndex(std::ceil(high), count);
    return span;
}

Math::Point2D BaseObject::GetCell(float x, float y) const {
    if (tileSize <= 0)
        return Math::Point2D(0.0f, 0.0f);
    const float size = static_cast<float>(tileSize);
    const std::int32_t column = BaseObjectDetail::CellIndex((x - position.x) / size, columnsCount);
    const std::int32_t row = BaseObjectDetail::CellIndex((y - position.y) / size, rowsCount);
    return Math::Point2D(static_cast<float>(column), static_cast<float>(row));
}

bool BaseObject::IsSpringTile(Math::Point2D cell) const {
    const std::uint32_t columns = GetColumnsCount();
    const std::uint32_t rows = GetRowsCount();
    if (columns == 0 || rows == 0)
        return false;
    // Beyond the map the tile map's own clamp picks the last column or row.
    const auto column = static_cast<std::uint32_t>(
        BaseObjectDetail::CellIndex(cell.x, static_cast<std::int32_t>(columns)));
    const auto row = static_cast<std::uint32_t>(
        BaseObjectDetail::CellIndex(cell.y, static_cast<std::int32_t>(rows)));
    if (GetTile(column, row).Row != 0)
        return false;
    return GetVisibleTile(column, row);
}

bool BaseObject::SpringTileSlot(const BaseObject& object, Math::Point2D cell) {
    return object.IsSpringTile(cell);
}

void BaseObject::AddClone(Orvane::GameObject* source, float x, float y) {
    if (source == nullptr)
        return;
    for (auto record = clones.begin(); record != clones.end(); ++record) {
        if (record->x != x || record->y != y)
            continue;
        const Orvane::GameObject* placed = record->object.Get();
        if (placed != nullptr && !placed->IsDestroyed() && !placed->IsPendingDestruction())
            return;
        // Its clone was destroyed another way: the point is free again.
        clones.erase(record);
        break;
    }
    auto* holder = dynamic_cast<Orvane::Layer*>(GetLayer());
    if (holder == nullptr)
        return;
    Core::Ref<Orvane::GameObject> clone(source->Clone());
    if (!clone)
        return;
    clone->SetCenter(-16.0f, -16.0f);
    clone->SetPosition(x, y);
    holder->AddGameObject(clone.Get(), false, nullptr);
    clones.push_back(CloneRecord{clone, x, y});
}

void BaseObject::RemoveClone(float x, float y) {
    const auto record = std::find_if(clones.begin(), clones.end(),
                                     [x, y](const CloneRecord& r) { return r.x == x && r.y == y; });
    if (record == clones.end())
        return;
    if (record->object)
        record->object->Destroy();
    clones.erase(record);
}
