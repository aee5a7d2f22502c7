/*
 * Keeps a grid of cells that refer to animated tiles, and finds which used cells a point or a
 * moving object meets. Cells point into the tiles array, so tiles are built first and the array
 * must not be resized while cells refer to it. Update advances the tiles and places the bounding
 * rectangle. TestDynamicObject compares an object's old and current rectangle or hot spots, writes
 * contacts and touches into the object's open result record, and commits that record on a hit.
 * Save and Load carry the map together with the sequence counter that the maps share.
 */
#include "collision/Collision_TileMap.h"

#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMapFile.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

#include <algorithm>
#include <utility>

namespace Collision2D {

int Cell::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "Cell");
}

namespace TileMapDetail {

// The counter's value, moved on by one; a loaded counter can sit at the top
// of the range, so it wraps instead of overflowing.
inline std::int32_t TakeSequenceNumber() {
    // Taking 2147483647 leaves the counter at -2147483648; the addition is unsigned because signed
    // overflow is undefined.
    const std::int32_t taken = TileMap::nextSequenceNumber;
    TileMap::nextSequenceNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(taken) + 1u);
    return taken;
}

} // namespace TileMapDetail

TileMap::TileMap() {
    kind = TileMapKind;
    sequenceNumber = TileMapDetail::TakeSequenceNumber();
}

// A copy draws a sequence number of its own. Placement and sizes are carried over, but not the
// contents: the tiles come out without frames and the cells as Cell(), so no cell of the copy
// points into the source's tiles.
TileMap::TileMap(const TileMap& source)
    : MainCollisionObject(source),
      sequenceNumber(TileMapDetail::TakeSequenceNumber()),
      boundingRectangle(source.boundingRectangle),
      position(source.position),
      offset(source.offset),
      zCollision(source.zCollision),
      tileSize(source.tileSize),
      width(source.width),
      height(source.height),
      tileCount(source.tileCount) {
    tiles.resize(static_cast<std::size_t>(std::max(source.tileCount, 0)));
    MakeCells(source.numberOfColumns, source.numberOfRows);
}

TileMap* TileMap::Clone() const {
    return new ("Collision_TileMap", __LINE__) TileMap(*this);
}

int TileMap::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "CollisionTileMap");
}

// Discards the old cells, tile references included; a negative size counts as 0 and gives an empty
// grid.
void TileMap::MakeCells(std::int32_t columns, std::int32_t rows) {
    numberOfColumns = std::max(columns, 0);
    numberOfRows = std::max(rows, 0);
    cells.assign(static_cast<std::size_t>(numberOfColumns) * static_cast<std::size_t>(numberOfRows), Cell());
}

// --- Filling and placement

void TileMap::ReadInformation(const char* path) {
    TileMapFile file;
    // A file that cannot be read leaves the map as it was.
    if (file.Read(path))
        Fill(file);
}

// Replaces the tiles first and the cells after them, because SetCellTile stores pointers into
// tiles and checks the index against its size. Width and height are in the unit of tileSize: 10
// columns of 32 give 320. Position, offset and zCollision are not touched.
void TileMap::Fill(const TileMapFile& file) {
    tileSize = file.tileSize;
    width = file.tileSize * file.numberOfColumns;
    height = file.tileSize * file.numberOfRows;
    tileCount = static_cast<std::int32_t>(file.tiles.size());
    tiles.assign(file.tiles.size(), Tile());
    for (std::size_t i = 0; i < file.tiles.size(); ++i) {
        const TileMapFileTile& read = file.tiles[i];
        // The frame count comes from ids, so images and durations must be at least as long.
        tiles[i].SetFrames(static_cast<std::int32_t>(read.ids.size()), read.images.data(), read.durations.data(),
                           read.ids.data());
    }
    MakeCells(file.numberOfColumns, file.numberOfRows);
    for (const TileMapFileCell& entry : file.cells)
        SetCellTile(entry.column, entry.row, entry.tile);
}

// An entry outside the grid, or one that names no tile, is ignored. If two entries name the same
// cell, the later one wins. The pointer and the index must be set together: the index is what Save
// writes, and Load rebuilds the pointer from it.
void TileMap::SetCellTile(std::int32_t column, std::int32_t row, std::int32_t t) {
    if (!IsCellInRange(column, row) || t < 0 || t >= static_cast<std::int32_t>(tiles.size()))
        return;
    Cell& cell = GetCell(column, row);
    cell.MyTile = &tiles[static_cast<std::size_t>(t)];
    cell.myTileIndex = t;
    cell.isUsed = 1;
}

// Keeps position + offset constant: with position 100 and offset 10, a new offset of 30 gives
// position 80, and the sum stays 110. The position must be computed while offset still holds the
// old value.
void TileMap::SetOffset(const Math::Point2D& newOffset) {
    position = {position.x + offset.x - newOffset.x, position.y + offset.y - newOffset.y};
    offset = newOffset;
}

void TileMap::Update(float dt) {
    for (Tile& tile : tiles)
        tile.Update(dt);
    // boundingRectangle is relative to the map's position and this is its placed form, so a
    // changed position shows here once Update has run.
    currentBoundingRectangle = {boundingRectangle.top + position.y, boundingRectangle.left + position.x,
                                boundingRectangle.right + position.x, boundingRectangle.bottom + position.y};
}

// --- Queries

namespace TileMapDetail {

// The neighbour offsets of directions 1 to 8.
constexpr std::int32_t DirectionColumn[9] = {0, 0, 0, -1, 1, 1, 1, -1, -1};
// Rows grow upwards, so direction 1 is the row above and 5 is up and right. Entry 0 is a filler
// that lets the direction serve as the index. These are not the side codes of the object tests:
// here 3 is left, there it is up.
constexpr std::int32_t DirectionRow[9] = {0, 1, -1, 0, 0, 1, -1, 1, -1};

// The first and last index of [from, to] that lie in [0, count - 1]; empty
// (first > last) when none does. Iterating over the clamped range visits
// exactly the cells inside the map, however far the range reaches.
struct Range {
    std::int32_t first;
    std::int32_t last;
};
// With a count of 10, -3 to 12 becomes 0 to 9, while 12 to 15 becomes first 12, last 9, which a
// loop skips. A count of 0 gives last -1, so it is empty too.
inline Range Clamp(std::int32_t from, std::int32_t to, std::int32_t count) {
    return {std::max(from, 0), std::min(to, count - 1)};
}

} // namespace TileMapDetail

// Looks at the neighbour of the cell that holds the point, not at that cell itself. The sums are
// 64-bit so that an extreme column or row plus one stays outside the map instead of overflowing,
// and the range test comes before the narrowing.
std::uint8_t TileMap::GetCollidedCellId(const Math::Point2D& point, std::int32_t direction) const {
    if (direction < 1 || direction > 8)
        return Tile::NoTileId;
    const std::int64_t column = static_cast<std::int64_t>(ColumnOf(point.x)) + TileMapDetail::DirectionColumn[direction];
    const std::int64_t row = static_cast<std::int64_t>(RowOf(point.y)) + TileMapDetail::DirectionRow[direction];
    if (column < 0 || column >= numberOfColumns || row < 0 || row >= numberOfRows)
        return Tile::NoTileId;
    const Cell& cell = GetCell(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
    return cell.isUsed != 0 ? cell.GetId() : Tile::NoTileId;
}

// Reads the cells under the rectangle's own edge, where GetCollidedCellId reads a neighbour. Ids
// are not merged: for direction 5 a used corner cell inside the map is found by row(T), column(R)
// and corner(R, T), so its id appears three times.
void TileMap::GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, std::int32_t direction,
                                                      Core::Vector<std::uint8_t>& ids) const {
    using TileMapDetail::Clamp;
    ids.clear();
    const ZelRect& r = object.currentBoundingRectangle;
    const std::int32_t L = ColumnOf(r.left), R = ColumnOf(r.right), T = RowOf(r.top), B = RowOf(r.bottom);
    auto row = [&](std::int32_t y) {
        if (y < 0 || y >= numberOfRows)
            return;
        const auto columns = Clamp(L, R, numberOfColumns);
        for (std::int32_t c = columns.first; c <= columns.last; ++c)
            if (GetCell(c, y).isUsed != 0)
                ids.push_back(GetCell(c, y).GetId());
    };
    auto column = [&](std::int32_t x) {
        if (x < 0 || x >= numberOfColumns)
            return;
        const auto rows = Clamp(B, T, numberOfRows);
        for (std::int32_t y = rows.first; y <= rows.last; ++y)
            if (GetCell(x, y).isUsed != 0)
                ids.push_back(GetCell(x, y).GetId());
    };
    auto corner = [&](std::int32_t x, std::int32_t y) {
        if (GetCellUsed(x, y))
            ids.push_back(GetCell(x, y).GetId());
    };
    switch (direction) {
    case 1: row(T); break;
    case 2: row(B); break;
    case 3: column(L); break;
    case 4: column(R); break;
    case 5: row(T); column(R); corner(R, T); break;
    case 6: row(B); column(R); corner(R, B); break;
    case 7: row(T); column(L); corner(L, T); break;
    case 8: row(B); column(L); corner(L, B); break;
    default: break;
    }
}

// Gives at most one id per hot spot, in hot-spot order. Spots that yield 255 are left out, so the
// index of an id does not tell which hot spot it belongs to.
void TileMap::GetCollidedCellsIDWithHotSpots(const DynamicObject& object, std::int32_t direction,
                                             Core::Vector<std::uint8_t>& ids) const {
    ids.clear();
    for (const Math::Point2D& hotSpot : object.currentHotSpots) {
        const std::uint8_t id = GetCollidedCellId(hotSpot, direction);
        if (id != Tile::NoTileId)
            ids.push_back(id);
    }
}

// --- Dynamic-object tests

namespace TileMapDetail {

// Indexed by side code: 1 right, 2 left, 3 up, 6 down. A diagonal is the sum of its two sides, as
// 1 + 3 = 4 for right and up. The normal points back against the move.
constexpr Math::Vector2D SideNormal[9] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {-1, -1},
                                          {1, -1}, {0, 1},  {-1, 1}, {1, 1}};

// s * index as the float the formulas use, without integer overflow.
inline float Edge(std::int32_t size, std::int64_t index) {
    return static_cast<float>(static_cast<std::int64_t>(size) * index);
}

// One call's writer of entries into the object's open TMAP_C record. It
// keeps one entry value and rewrites its fields for each entry it adds.
struct EntryWriter {
    TileMap& map;
    TMAP_C& record;
    TMAP_DATA entry;
    bool hit = false;

    // The caller must have checked that the cell lies in the map and is used; side must be a valid
    // index of SideNormal.
    void Contact(std::int32_t column, std::int32_t row, std::int32_t side, std::int32_t hotSpot,
                 const Math::Point2D& position, float zAngle) {
        entry.id = map.GetCell(column, row).GetId();
        entry.cellX = column;
        entry.cellY = row;
        entry.collisionSide = side;
        entry.hotSpotIndex = hotSpot;
        entry.position = position;
        entry.normal = SideNormal[side];
        entry.zAngle = zAngle;
        record.AddNewEntry(entry);
        hit = true;
    }
    // AddStaticEntry takes the TMAP_DATA_BASE part, so a position, normal or angle left in entry
    // by an earlier Contact does not reach the static list.
    void Touch(std::int32_t column, std::int32_t row, std::int32_t side, std::int32_t hotSpot) {
        entry.id = map.GetCell(column, row).GetId();
        entry.cellX = column;
        entry.cellY = row;
        entry.collisionSide = side;
        entry.hotSpotIndex = hotSpot;
        record.AddStaticEntry(entry);
        hit = true;
    }
};

} // namespace TileMapDetail

// One of the two tests runs, chosen by the object's flag. Both write into the record that is still
// open, and without a hit it is not committed.
void TileMap::TestDynamicObject(DynamicObject& object, std::uint8_t layerIndex) {
    const bool hit = object.boundingRectangleCheckingTileMap ? TestBoundingRectangle(object) : TestHotSpots(object);
    if (!hit)
        return;
    CollisionResults& results = object.collisionResults;
    // NextTileMap has to give the same record here as it gave the tests, so the id must be written
    // before the commit.
    results.NextTileMap().id = static_cast<std::int32_t>(PackCollisionObjectId(
        static_cast<std::uint32_t>(sequenceNumber) + TileMapBase, layerIndex, zCollision));
    results.CommitTileMapResult();
}

// Records the used cells under one edge of the current rectangle as touches, with hot-spot index
// 0. hit is raised but not cleared, so one flag can serve several sides in turn.
void TileMap::ScanRectangleSide(DynamicObject& object, std::int32_t side, bool& hit) {
    using TileMapDetail::Clamp;
    TileMapDetail::EntryWriter writer{*this, object.collisionResults.NextTileMap(), {}};
    const ZelRect& r = object.currentBoundingRectangle;
    const std::int32_t L = ColumnOf(r.left), R = ColumnOf(r.right), T = RowOf(r.top), B = RowOf(r.bottom);
    auto column = [&](std::int32_t x) {
        if (x < 0 || x >= numberOfColumns)
            return;
        const auto rows = Clamp(B, T, numberOfRows);
        for (std::int32_t y = rows.first; y <= rows.last; ++y)
            if (GetCell(x, y).isUsed != 0)
                writer.Touch(x, y, side, 0);
    };
    auto row = [&](std::int32_t y) {
        if (y < 0 || y >= numberOfRows)
            return;
        const auto columns = Clamp(L, R, numberOfColumns);
        for (std::int32_t x = columns.first; x <= columns.last; ++x)
            if (GetCell(x, y).isUsed != 0)
                writer.Touch(x, y, side, 0);
    };
    switch (side) {
    case SideRight: column(R); break;
    case SideLeft: column(L); break;
    case SideUp: row(T); break;
    case SideDown: row(B); break;
    default: break;
    }
    hit = hit || writer.hit;
}

bool TileMap::TestBoundingRectangle(DynamicObject& object) {
    using TileMapDetail::Clamp;
    using TileMapDetail::Edge;
    TMAP_C& record = object.collisionResults.NextTileMap();
    record.collidedOwner = owner;
    record.collidedSerial = GetSerial();
    TileMapDetail::EntryWriter writer{*this, record, {}};

    const ZelRect& before = object.oldBoundingRectangle;
    const ZelRect& now = object.currentBoundingRectangle;
    const std::int32_t oldL = ColumnOf(before.left), oldR = ColumnOf(before.right);
    const std::int32_t oldT = RowOf(before.top), oldB = RowOf(before.bottom);
    const std::int32_t newL = ColumnOf(now.left), newR = ColumnOf(now.right);
    const std::int32_t newT = RowOf(now.top), newB = RowOf(now.bottom);
    // An edge counts as moved when it reaches another column or row, so a move within the same
    // cells gives 0 however long it is. If a growing rectangle passes on both sides, right wins
    // over left and up over down.
    const std::int32_t horizontal = oldR < newR ? SideRight : (oldL > newL ? SideLeft : 0);
    const std::int32_t vertical = oldT < newT ? SideUp : (oldB > newB ? SideDown : 0);

    // The rectangle's sides relative to the map corner and the object.
    const Math::Point2D& P = object.position;
    const float baseX = position.x + P.x, baseY = position.y + P.y;
    // Subtracting one of these from a cell edge gives an object position with the map's position
    // already included. With the map at x 0, the object at 100 and its right side at 110, Rp is
    // 10.
    const float Tp = now.top - baseY, Lp = now.left - baseX, Rp = now.right - baseX, Bp = now.bottom - baseY;

    // Contacts along a column (side 1 or 2) over rows, or along a row (side
    // 3 or 6) over columns: the position puts the side on the cell's edge.
    auto alongColumn = [&](std::int32_t column, std::int32_t fromRow, std::int32_t toRow, std::int32_t side) {
        if (column < 0 || column >= numberOfColumns)
            return;
        // A move to the right meets the cell's left edge, a move to the left its right edge, which
        // is where column + 1 begins. With tileSize 32, column 3 and Rp 10, x is 96 - 10 = 86,
        // which puts the object's right side at 96.
        const float x = side == SideRight ? Edge(tileSize, column) - Rp : Edge(tileSize, column + 1LL) - Lp;
        const auto rows = Clamp(fromRow, toRow, numberOfRows);
        for (std::int32_t y = rows.first; y <= rows.last; ++y)
            if (GetCell(column, y).isUsed != 0)
                writer.Contact(column, y, side, 0, {x, P.y}, 0.0f);
    };
    auto alongRow = [&](std::int32_t row, std::int32_t fromColumn, std::int32_t toColumn, std::int32_t side) {
        if (row < 0 || row >= numberOfRows)
            return;
        // Since rows grow upwards, an upward move meets the row's lower edge and a downward move
        // its upper edge, where row + 1 begins.
        const float y = side == SideUp ? Edge(tileSize, row) - Tp : Edge(tileSize, row + 1LL) - Bp;
        const auto columns = Clamp(fromColumn, toColumn, numberOfColumns);
        for (std::int32_t x = columns.first; x <= columns.last; ++x)
            if (GetCell(x, row).isUsed != 0)
                writer.Contact(x, row, side, 0, {P.x, y}, 0.0f);
    };
    bool hit = false;
    auto scans = [&](std::initializer_list<std::int32_t> sides) {
        // Contacts written before the scans must count as a hit even if the scans find nothing.
        hit = hit || writer.hit;
        for (const std::int32_t side : sides)
            ScanRectangleSide(object, side, hit);
    };

    // Edges that led the move are tested for contacts, the remaining ones are scanned for touches.
    // The side codes are chosen so that each pair has its own sum, which lets one switch tell the
    // moves apart.
    switch (horizontal + vertical) {
    case 0: scans({SideDown, SideUp, SideLeft, SideRight}); break;
    case SideRight: alongColumn(newR, newB, newT, SideRight); scans({SideUp, SideLeft, SideDown}); break;
    case SideLeft: alongColumn(newL, newB, newT, SideLeft); scans({SideUp, SideRight, SideDown}); break;
    case SideUp: alongRow(newT, newL, newR, SideUp); scans({SideRight, SideLeft, SideDown}); break;
    case SideDown: alongRow(newB, newL, newR, SideDown); scans({SideUp, SideLeft, SideRight}); break;
    case SideRightUp:
        // A diagonal move tests the new column over the old rows and the new row over the old
        // columns. Going from columns 4-5, rows 2-3 to columns 5-6, rows 3-4, it tests column 6
        // over rows 2-3 and row 4 over columns 4-5; cell (6, 4), entered by the corner alone,
        // gives no contact. The other diagonals work the same way.
        alongColumn(newR, oldB, oldT, SideRight);
        alongRow(newT, oldL, oldR, SideUp);
        scans({SideLeft, SideDown});
        break;
    case SideLeftUp:
        alongColumn(newL, oldB, oldT, SideLeft);
        alongRow(newT, oldL, oldR, SideUp);
        scans({SideRight, SideDown});
        break;
    case SideRightDown:
        alongColumn(newR, oldB, oldT, SideRight);
        alongRow(newB, oldL, oldR, SideDown);
        scans({SideUp, SideLeft});
        break;
    case SideLeftDown:
        alongColumn(newL, oldB, oldT, SideLeft);
        alongRow(newB, oldL, oldR, SideDown);
        scans({SideUp, SideRight});
        break;
    default: break;
    }
    return hit;
}

// Handles a hot spot that stayed in its cell: a used cell gives a touch with SideNone, not a
// contact.
void TileMap::TestStillHotSpot(DynamicObject& object, std::int32_t hotSpotIndex, bool& hit) {
    const Math::Point2D& point = object.currentHotSpots[static_cast<std::size_t>(hotSpotIndex)];
    // A spot outside the map counts as being in the nearest border cell. The inner max keeps the
    // upper bound at 0 or more, as std::clamp needs, when the map has no columns.
    const std::int32_t column = std::clamp(ColumnOf(point.x), 0, std::max(numberOfColumns - 1, 0));
    const std::int32_t row = std::clamp(RowOf(point.y), 0, std::max(numberOfRows - 1, 0));
    if (!GetCellUsed(column, row))
        return;
    TileMapDetail::EntryWriter writer{*this, object.collisionResults.NextTileMap(), {}};
    writer.Touch(column, row, SideNone, hotSpotIndex);
    hit = true;
}

bool TileMap::TestHotSpots(DynamicObject& object) {
    using TileMapDetail::Edge;
    TMAP_C& record = object.collisionResults.NextTileMap();
    record.collidedOwner = owner;
    record.collidedSerial = GetSerial();
    TileMapDetail::EntryWriter writer{*this, record, {}};
    bool hit = false;

    // The smallest of the three counts, so that k is a valid index in both hot-spot lists.
    const std::size_t n = std::min({object.GetFrameHotSpotCount(), object.currentHotSpots.size(),
                                    object.oldHotSpots.size()});
    const Math::Point2D& O = object.oldPosition;
    const Math::Point2D& P = object.position;
    const float dx = P.x - O.x, dy = P.y - O.y;
    // Contacts of hot spots report the orientation from before the move; those of rectangles
    // report 0.
    const float zAngle = object.oldOrientation;
    const std::int32_t lastColumn = std::max(numberOfColumns - 1, 0);
    const std::int32_t lastRow = std::max(numberOfRows - 1, 0);

    // The object's straight path from O to P taken at a vertical line x
    // (a contact on side 1 or 2) or a horizontal line y (side 3 or 6). A
    // path along one axis cannot be taken at the other's line: the other
    // form is used, and with no move at all the position is O.
    auto atVerticalLine = [&](const Math::Point2D& K) -> Math::Point2D {
        // A hot spot can change column while dx is 0, if its offset from the object changed, so
        // the division needs this guard.
        if (dx != 0.0f)
            return {K.x, O.y + (K.x - O.x) * dy / dx};
        if (dy != 0.0f)
            return {O.x + (K.y - O.y) * dx / dy, K.y};
        return O;
    };
    auto atHorizontalLine = [&](const Math::Point2D& K) -> Math::Point2D {
        if (dy != 0.0f)
            return {O.x + (K.y - O.y) * dx / dy, K.y};
        if (dx != 0.0f)
            return {K.x, O.y + (K.x - O.x) * dy / dx};
        return O;
    };

    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t index = static_cast<std::int32_t>(k);
        const Math::Point2D& oldPoint = object.oldHotSpots[k];
        const Math::Point2D& newPoint = object.currentHotSpots[k];
        // The spot's offset from the object at its new place. Subtracting it from a point on a
        // cell edge gives the object position that puts the spot there.
        const Math::Vector2D rel = newPoint - P;
        // Clamped like in TestStillHotSpot, so a spot moving about beyond one border stays in the
        // same cell and is treated as still.
        const std::int32_t oc = std::clamp(ColumnOf(oldPoint.x), 0, lastColumn);
        const std::int32_t orow = std::clamp(RowOf(oldPoint.y), 0, lastRow);
        const std::int32_t nc = std::clamp(ColumnOf(newPoint.x), 0, lastColumn);
        const std::int32_t nr = std::clamp(RowOf(newPoint.y), 0, lastRow);
        const std::int32_t horizontal = oc < nc ? SideRight : (oc > nc ? SideLeft : 0);
        const std::int32_t vertical = orow < nr ? SideUp : (orow > nr ? SideDown : 0);
        const std::int32_t moveClass = horizontal + vertical;

        if (moveClass == 0) {
            bool stillHit = false;
            TestStillHotSpot(object, index, stillHit);
            hit = hit || stillHit;
            continue;
        }
        // One line direction crossed: the spot entered the new cell through the side it moved
        // towards. The other coordinate is taken from the end position P, not from the path.
        if (horizontal == 0 || vertical == 0) {
            if (!GetCellUsed(nc, nr))
                continue;
            Math::Point2D at;
            switch (moveClass) {
            // With the map at x 0, tileSize 32, nc 3 and rel.x 5, the object's x is 96 - 5 = 91,
            // which puts the spot at 96.
            case SideRight: at = {position.x + Edge(tileSize, nc) - rel.x, P.y}; break;
            case SideLeft: at = {position.x + Edge(tileSize, nc + 1LL) - rel.x, P.y}; break;
            case SideUp: at = {P.x, position.y + Edge(tileSize, nr) - rel.y}; break;
            default: at = {P.x, position.y + Edge(tileSize, nr + 1LL) - rel.y}; break;
            }
            writer.Contact(nc, nr, moveClass, index, at, zAngle);
            continue;
        }
        // Diagonal: which line did the hot spot cross first?
        const float ex = horizontal == SideRight ? Edge(tileSize, nc) : Edge(tileSize, nc + 1LL);
        const float ey = vertical == SideUp ? Edge(tileSize, nr) : Edge(tileSize, nr + 1LL);
        // The object position at which the spot would lie exactly on the corner where the two
        // crossed lines meet.
        const Math::Point2D K(position.x + ex - rel.x, position.y + ey - rel.y);
        // Cross product of O to K and O to P; its sign tells on which side of the corner the path
        // passes. Zero means straight through the corner, so the new cell is entered diagonally
        // and no cell beside it is tested.
        const float v = (K.x - O.x) * dy - (K.y - O.y) * dx;
        if (v == 0.0f) {
            if (GetCellUsed(nc, nr))
                writer.Contact(nc, nr, moveClass, index, K, zAngle);
            continue;
        }
        // From O (0, 0) to P (10, 10) with K (4, 6), v is 4 * 10 - 6 * 10 = -20: the path reaches
        // x 4 before y 6, so the column changes first. For the two diagonals where dx and dy
        // differ in sign, the comparison turns round.
        const bool horizontalFirst = (moveClass == SideRightUp || moveClass == SideLeftDown) ? v < 0.0f : v > 0.0f;
        if (horizontalFirst) {
            // The spot passes through the cell beside the old one, then enters the new cell
            // through its other side. In the example above the positions are (4, 4) and (6, 6).
            // Both cells are tested on their own, so a used first cell does not hide the second.
            if (GetCellUsed(nc, orow))
                writer.Contact(nc, orow, horizontal, index, atVerticalLine(K), zAngle);
            if (GetCellUsed(nc, nr))
                writer.Contact(nc, nr, vertical, index, atHorizontalLine(K), zAngle);
        } else {
            if (GetCellUsed(oc, nr))
                writer.Contact(oc, nr, vertical, index, atHorizontalLine(K), zAngle);
            if (GetCellUsed(nc, nr))
                writer.Contact(nc, nr, horizontal, index, atVerticalLine(K), zAngle);
        }
    }
    return hit || writer.hit;
}

// --- Save and load

void TileMap::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    // The shared counter is saved with each map so that numbering can go on from there after a
    // load. The order of the fields here must match Load, rows before columns included.
    file << nextSequenceNumber << sequenceNumber;
    boundingRectangle.Save(file);
    file << position.x << position.y << zCollision;
    file << tileSize << width << height << numberOfRows << numberOfColumns << tileCount;
    // One record is written per element of tiles while the header holds tileCount, so the two must
    // agree for Load to find the cells.
    for (const Tile& tile : tiles)
        tile.Save(file);
    for (const Cell& cell : cells)
        file << cell.myTileIndex << cell.isUsed;
}

bool TileMap::Load(Core::File& file) {
    std::int32_t savedKind = 0, counter = 0;
    // Everything is read into this temporary, so a refused record leaves this map unchanged; the
    // number drawn for the temporary stays used in that case.
    TileMap loaded; // draws a sequence number; the saved counter replaces it below
    file >> savedKind >> counter >> loaded.sequenceNumber;
    loaded.boundingRectangle.Load(file);
    std::int32_t rows = 0, columns = 0, count = 0;
    file >> loaded.position.x >> loaded.position.y >> loaded.zCollision >> loaded.tileSize >> loaded.width >>
        loaded.height >> rows >> columns >> count;
    // A tile record takes at least 13 bytes, a cell 5. The place is finite
    // and the sizes not below 0, as a map file leaves them (a map made
    // without one has 0).
    const bool sizesValid =
        savedKind == TileMapKind && rows >= 0 && columns >= 0 && count >= 0 &&
        Core::AllFinite({loaded.position.x, loaded.position.y}) && loaded.tileSize >= 0 &&
        loaded.width >= 0 && loaded.height >= 0 &&
        static_cast<std::uint64_t>(count) * 13 +
                static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) * 5 <=
            file.GetRemaining();
    // For 2 tiles and 4 x 3 cells at least 26 + 60 = 86 bytes must be left. The test stands before
    // the arrays are sized from the header.
    if (file.Failed() || !sizesValid) {
        file.MarkFailed();
        return false;
    }
    loaded.tileCount = count;
    loaded.tiles.resize(static_cast<std::size_t>(count));
    // The tiles are complete before the cells are read, since each cell's pointer is rebuilt from
    // its index into this array. A tile that fails has already marked the stream.
    for (Tile& tile : loaded.tiles)
        if (!tile.Load(file))
            return false;
    loaded.MakeCells(columns, rows);
    for (Cell& cell : loaded.cells) {
        file >> cell.myTileIndex >> cell.isUsed;
        // An index of -1 stands for a cell without a tile; any other index outside the tiles
        // refuses the whole record.
        if (cell.myTileIndex == -1) {
            cell.MyTile = nullptr;
        } else if (cell.myTileIndex >= 0 && cell.myTileIndex < count) {
            cell.MyTile = &loaded.tiles[static_cast<std::size_t>(cell.myTileIndex)];
        } else {
            file.MarkFailed();
            return false;
        }
    }
    if (file.Failed())
        return false;
    // Take the loaded map over; the cells' tile pointers move with the tile
    // array's storage.
    kind = TileMapKind;
    // The owner and the offset are not part of the record, so they are reset here instead of
    // keeping values that belonged to the former contents.
    owner = nullptr;
    offset = {};
    sequenceNumber = loaded.sequenceNumber;
    boundingRectangle = loaded.boundingRectangle;
    position = loaded.position;
    zCollision = loaded.zCollision;
    tileSize = loaded.tileSize;
    width = loaded.width;
    height = loaded.height;
    tileCount = loaded.tileCount;
    numberOfRows = loaded.numberOfRows;
    numberOfColumns = loaded.numberOfColumns;
    tiles = std::move(loaded.tiles);
    cells = std::move(loaded.cells);
    // Set last, after the final point of failure, because it affects all maps: the next one
    // constructed takes this number. When several maps are loaded, the counter of the last one
    // stands.
    nextSequenceNumber = counter;
    return true;
}

} // namespace Collision2D
