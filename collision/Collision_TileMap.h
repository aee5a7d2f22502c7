#pragma once

// Collision2D::TileMap: the collision side of a tile-mapped piece of scenery:
// a grid of square cells placed in the world (column 0 at the left, row 0 at
// the bottom, y upward), each used or not and showing one of the map's
// animated tiles, whose current 8-bit id the results report.
//
// The level content fills a map from its collision file (ReadInformation),
// places it and adds it to a layer; the framework edits cells as the
// rendered tiles change. Every pass updates the tiles and then tests the
// dynamic objects whose swept rectangle reaches the map: by the sides of
// their bounding rectangle or by their hot spots (TestDynamicObject).
//
// The tests are discrete per frame: a move of more than one tile in a frame
// can cross a one-tile wall.

#include "collision/Collision_Cell.h"
#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_TMAP_C.h"
#include "collision/Collision_Tile.h"
#include "collision/Collision_ZelRect.h"
#include "core/Core_Allocator.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class DynamicObject;
class LoadBudget;
class TileMapFile;

// Side codes of tile-map contacts: a horizontal part (1 right, 2 left) plus
// a vertical part (3 up, 6 down); 4, 5, 7 and 8 are the corners, 0 a hot
// spot that stayed in its used cell.
enum TileMapSide : std::int32_t {
    SideNone = 0,
    SideRight = 1,
    SideLeft = 2,
    SideUp = 3,
    SideRightUp = 4,
    SideLeftUp = 5,
    SideDown = 6,
    SideRightDown = 7,
    SideLeftDown = 8,
};

class TileMap : public MainCollisionObject {
public:
    TileMap();
    // Sizes, placement, z level and owner of the source, a new sequence
    // number, as many fresh tiles and fresh unused cells (tile frames and
    // cell contents are not copied).
    TileMap(const TileMap& source);
    TileMap& operator=(const TileMap&) = delete;
    ~TileMap() override = default;

    TileMap* Clone() const;
    int PushToScript(lua_State* state) override;
    // The script table "CollisionTileMap" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // --- Filling and placement
    // Fills a new map from its collision file (an engine path). A file that
    // cannot be opened or is malformed leaves the map without tiles and
    // cells: it never collides.
    void ReadInformation(const char* path);
    // Fills the map from a read file.
    void Fill(const TileMapFile& file);
    void SetBoundingRectangle(float top, float left, float right, float bottom) {
        boundingRectangle = {top, left, right, bottom};
    }
    ZelRect GetBoundingRectangle() const { return boundingRectangle; }
    ZelRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    void SetPosition(const Math::Point2D& point) { position = {point.x - offset.x, point.y - offset.y}; }
    // Keeps position + offset where it was.
    void SetOffset(const Math::Point2D& newOffset);
    void SetZCollision(std::uint8_t z) { zCollision = z; } // 255 stays 255
    std::uint8_t GetZCollision() const { return zCollision; }

    // --- Cells
    bool IsCellInRange(std::int32_t column, std::int32_t row) const {
        return column >= 0 && column < numberOfColumns && row >= 0 && row < numberOfRows;
    }
    // The cell at (column, row), which must lie inside the map (callers
    // clamp first).
    Cell& GetCell(std::int32_t column, std::int32_t row) { return cells[CellSlot(column, row)]; }
    const Cell& GetCell(std::int32_t column, std::int32_t row) const { return cells[CellSlot(column, row)]; }
    // The cell, or null outside the map.
    Cell* FindCell(std::int32_t column, std::int32_t row) {
        return IsCellInRange(column, row) ? &GetCell(column, row) : nullptr;
    }
    // Ignored outside the map.
    void SetCellUsed(std::int32_t column, std::int32_t row, bool used) {
        if (IsCellInRange(column, row))
            GetCell(column, row).isUsed = used ? 1 : 0;
    }
    // False outside the map.
    bool GetCellUsed(std::int32_t column, std::int32_t row) const {
        return IsCellInRange(column, row) && GetCell(column, row).isUsed != 0;
    }
    // Points cell (column, row) at tile t and marks it used, as the
    // framework does when it sets a rendered tile; ignored when either lies
    // outside the map.
    void SetCellTile(std::int32_t column, std::int32_t row, std::int32_t t);

    // The column (row) of a world coordinate: (x - position) / tileSize
    // truncated toward zero, so points less than a tile left of or below the
    // map still give 0. NaN, a zero tile size and values far outside give a
    // column far outside the map instead of an undefined conversion.
    std::int32_t ColumnOf(float x) const { return CellIndex((x - position.x) / static_cast<float>(tileSize)); }
    std::int32_t RowOf(float y) const { return CellIndex((y - position.y) / static_cast<float>(tileSize)); }

    // --- Per frame
    // Advances the tiles (at most one frame each) and places the current
    // rectangle at the position.
    void Update(float dt);

    // --- Queries (directions: 1 up, 2 down, 3 left, 4 right, 5 up-right,
    // 6 down-right, 7 up-left, 8 down-left)
    // The id of the used neighbour of point's cell in that direction; 255
    // when it lies outside the map or is unused, or for another direction.
    std::uint8_t GetCollidedCellId(const Math::Point2D& point, std::int32_t direction) const;
    // Ids of the used cells along the object's current rectangle's side(s)
    // facing direction.
    void GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, std::int32_t direction,
                                                 Core::Vector<std::uint8_t>& ids) const;
    // GetCollidedCellId of each current hot spot, 255s left out.
    void GetCollidedCellsIDWithHotSpots(const DynamicObject& object, std::int32_t direction,
                                        Core::Vector<std::uint8_t>& ids) const;

    // --- Dynamic-object tests (the layer pass)
    // The test the object chooses; when it added an entry, the open TMAP_C
    // record gets this map's id and is committed.
    void TestDynamicObject(DynamicObject& object, std::uint8_t layerIndex);
    bool TestBoundingRectangle(DynamicObject& object);
    bool TestHotSpots(DynamicObject& object);
    // Cell entries along one side (1, 2, 3 or 6) of the current rectangle.
    void ScanRectangleSide(DynamicObject& object, std::int32_t side, bool& hit);
    void TestStillHotSpot(DynamicObject& object, std::int32_t hotSpotIndex, bool& hit);

    // --- Save and load
    void Save(Core::File& file) const;
    // Into a fresh map. Refuses (false, stream marked failed, map unchanged)
    // negative or oversized sizes, more tiles or cells than the bytes left
    // can hold, a tile that fails its own checks, a cell naming a tile
    // outside the array (other than -1), and a short record.
    bool Load(Core::File& file);

    static void ResetSequenceNumbers() { nextSequenceNumber = 1; }
    static std::int32_t GetNextSequenceNumber() { return nextSequenceNumber; }

    Core::Vector<Tile> tiles;
    ZelRect currentBoundingRectangle;
    std::int32_t sequenceNumber = 0; // the map's index in result ids
    ZelRect boundingRectangle;       // map-local
    Math::Point2D position;          // lower-left corner of the grid in the world
    Math::Point2D offset;
    std::uint8_t zCollision = 0;
    std::int32_t tileSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t numberOfRows = 0;
    std::int32_t numberOfColumns = 0;
    std::int32_t tileCount = 0;
    // Column-major: column c's rows follow one another.
    Core::Vector<Cell> cells;

    static inline std::int32_t nextSequenceNumber = 1;

private:
    static std::int32_t CellIndex(float value) {
        // Far beyond any map on either side, and well inside int.
        constexpr float limit = 1 << 30;
        if (value >= limit)
            return 1 << 30;
        if (value > -limit)
            return static_cast<std::int32_t>(value);
        return -(1 << 30); // far left, or NaN
    }
    std::size_t CellSlot(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(numberOfRows) +
               static_cast<std::size_t>(row);
    }
    void MakeCells(std::int32_t columns, std::int32_t rows);
};

} // namespace Collision2D
