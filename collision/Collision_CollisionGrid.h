#pragma once

// Collision2D::CollisionGrid: the uniform broad-phase grid of a collision
// layer.
//
// Every pass files each moving dynamic object into the cells its swept
// rectangle covers, and only objects sharing a cell are tested as a pair.
// Static circles and line segments are filed once, when added. Cells are
// square, column-major (column c's array holds rows 0 up), with row 0 at the
// bottom. A point outside the grid lands in the nearest border cell.
//
// Cell size is the main knob: about twice the size of a typical moving
// object keeps each object in one to four cells while a cell's lists stay
// short. The engine's SetLayerGrid raises sizes below 50 to 50.

#include "collision/Collision_CollisionIdList.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

class LoadBudget;

struct CollisionGridCell {
    CollisionIdList dynamicObjects;     // refilled on every pass
    CollisionIdList staticCircles;      // filed when added, never emptied
    CollisionIdList staticLineSegments; // likewise
    // Grid-local (relative to the origin): top, left, right, bottom, each
    // running round the cell clockwise.
    Math::LineSegment2D edges[4];
};

class CollisionGrid {
public:
    CollisionGrid() = default;
    CollisionGrid(const CollisionGrid&) = delete;
    CollisionGrid& operator=(const CollisionGrid&) = delete;
    ~CollisionGrid() { Clear(); }

    // Replaces the cells: numberOfColumns x numberOfRows empty cells of side
    // cellSize, the lower-left corner at origin. width and height are kept
    // and saved only. Negative counts make an empty grid.
    void Set(const Math::Point2D& origin, std::int32_t width, std::int32_t height, std::int32_t numberOfRows,
             std::int32_t numberOfColumns, std::int32_t cellSize);

    // The cell of a world point: (x - origin) / cellSize truncated toward
    // zero, then clamped into the grid. False (column and row 0) when the
    // grid has no cells.
    bool GetCell(float x, float y, std::int32_t& column, std::int32_t& row) const {
        column = Clamp((x - origin.x) / cellSize, numberOfColumns);
        row = Clamp((y - origin.y) / cellSize, numberOfRows);
        return cells != nullptr;
    }

    // The cell at (column, row); both must lie inside the grid.
    CollisionGridCell& At(std::int32_t column, std::int32_t row) { return cells[column][row]; }
    const CollisionGridCell& At(std::int32_t column, std::int32_t row) const { return cells[column][row]; }
    bool HasCells() const { return cells != nullptr; }

    // The pass's filing of dynamic objects; (column, row) comes from GetCell.
    // Dynamic lists are filled through AddDynamicObject (or a load) only:
    // the grid keeps a bit per cell that may hold dynamic objects, so a pass
    // over a sparse scene visits the few filled cells, not the whole grid.
    void ClearDynamicObjects(std::int32_t column, std::int32_t row) { At(column, row).dynamicObjects.Empty(); }
    void AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t slot) {
        CollisionIdList& list = At(column, row).dynamicObjects;
        if (list.GetCount() == 0)
            MarkFilled(column * numberOfRows + row);
        list.Add(slot);
    }
    // Empties every cell's dynamic list (the start of a pass).
    void ClearAllDynamicObjects();
    // Calls visit(column, row, cell) for every cell whose dynamic list may
    // be non-empty, in scan order (columns, then rows), the order a loop over
    // every cell would meet them.
    template <typename Visit>
    void ForEachFilledCell(Visit&& visit) const {
        for (std::size_t word = 0; word < filledCells.size(); ++word) {
            for (std::uint64_t bits = filledCells[word]; bits != 0; bits &= bits - 1) {
                const auto index = static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
                const std::int32_t column = index / numberOfRows;
                const std::int32_t row = index - column * numberOfRows;
                visit(column, row, cells[column][row]);
            }
        }
    }

    // Static filing: the cell is clamped into the grid first (the end before
    // the start, so an empty grid files nothing); an index the cell holds
    // already is not added again.
    void AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t slot);
    void AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t slot);

    // Frees every cell and list; sizes, cell size and origin stay.
    void Clear();

    // origin, width, height, rows, columns, cell size, then every cell
    // column by column: the three lists (capacity, count, ids) and the four
    // edges.
    void Save(Core::File& file) const;
    // Replaces the grid. A negative size, more cells than the bytes left can
    // describe, a list that fails its own checks or a short stream fails the
    // load (false, stream marked failed) and leaves the grid without cells.
    bool Load(Core::File& file, LoadBudget& budget);
    bool Load(Core::File& file);

    Math::Point2D origin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t numberOfRows = 0;
    std::int32_t numberOfColumns = 0;
    float cellSize = 0.0f;
    CollisionGridCell** cells = nullptr;

private:
    // One bit per cell (index column * numberOfRows + row): set when the
    // cell's dynamic list went from empty to filled, cleared with the list.
    std::vector<std::uint64_t> filledCells;

    // Truncation toward zero and clamping into [0, count - 1] without
    // converting an out-of-range float (NaN, huge, or a zero cell size's
    // infinity) to an integer.
    static std::int32_t Clamp(float value, std::int32_t count) {
        if (!(value >= 1.0f)) // below 1 (negatives truncate to 0 or less) or NaN
            return 0;
        if (value >= static_cast<float>(count))
            return count > 0 ? count - 1 : 0;
        return static_cast<std::int32_t>(value);
    }
    void Allocate();
    void MarkFilled(std::int32_t index) {
        filledCells[static_cast<std::size_t>(index) >> 6] |= std::uint64_t{1} << (index & 63);
    }
    static void InitialiseEdges(CollisionGridCell& cell, std::int32_t column, std::int32_t row, float size);
    bool ClampStatic(std::int32_t& column, std::int32_t& row) const;
};

} // namespace Collision2D
