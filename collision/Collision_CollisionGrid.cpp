#include "collision/Collision_CollisionGrid.h"

#include "collision/Collision_LoadBudget.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

#include <cstddef>

namespace Collision2D {

void CollisionGrid::Set(const Math::Point2D& newOrigin, std::int32_t newWidth, std::int32_t newHeight,
                        std::int32_t rows, std::int32_t columns, std::int32_t size) {
    Clear();
    origin = newOrigin;
    width = newWidth;
    height = newHeight;
    numberOfRows = rows > 0 ? rows : 0;
    numberOfColumns = columns > 0 ? columns : 0;
    cellSize = static_cast<float>(size);
    Allocate();
    for (std::int32_t c = 0; c < numberOfColumns; ++c)
        for (std::int32_t r = 0; r < numberOfRows; ++r)
            InitialiseEdges(cells[c][r], c, r, cellSize);
}

void CollisionGrid::Allocate() {
    if (numberOfColumns <= 0 || numberOfRows <= 0)
        return;
    cells = new ("Collision_Utilities", __LINE__) CollisionGridCell*[numberOfColumns]();
    for (std::int32_t c = 0; c < numberOfColumns; ++c)
        cells[c] = new ("Collision_Utilities", __LINE__) CollisionGridCell[numberOfRows];
    const auto cellCount = static_cast<std::size_t>(numberOfColumns) * static_cast<std::size_t>(numberOfRows);
    filledCells.assign((cellCount + 63) / 64, 0);
}

void CollisionGrid::InitialiseEdges(CollisionGridCell& cell, std::int32_t column, std::int32_t row, float size) {
    const float x0 = static_cast<float>(column) * size;
    const float x1 = static_cast<float>(column + 1) * size;
    const float y0 = static_cast<float>(row) * size;
    const float y1 = static_cast<float>(row + 1) * size;
    cell.edges[0] = {{x0, y1}, {x1, y1}}; // top
    cell.edges[1] = {{x0, y0}, {x0, y1}}; // left
    cell.edges[2] = {{x1, y1}, {x1, y0}}; // right
    cell.edges[3] = {{x1, y0}, {x0, y0}}; // bottom
}

// Only the cells marked filled: emptying all of them cost more than the
// rest of a pass over a sparse scene.
void CollisionGrid::ClearAllDynamicObjects() {
    if (cells == nullptr)
        return;
    for (std::size_t word = 0; word < filledCells.size(); ++word) {
        for (std::uint64_t bits = filledCells[word]; bits != 0; bits &= bits - 1) {
            const auto index = static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            const std::int32_t column = index / numberOfRows;
            cells[column][index - column * numberOfRows].dynamicObjects.Empty();
        }
        filledCells[word] = 0;
    }
}

bool CollisionGrid::ClampStatic(std::int32_t& column, std::int32_t& row) const {
    if (cells == nullptr)
        return false;
    if (column >= numberOfColumns)
        column = numberOfColumns - 1;
    if (column < 0)
        column = 0;
    if (row >= numberOfRows)
        row = numberOfRows - 1;
    if (row < 0)
        row = 0;
    return true;
}

void CollisionGrid::AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t slot) {
    if (ClampStatic(column, row))
        cells[column][row].staticCircles.AddUnique(slot);
}

void CollisionGrid::AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t slot) {
    if (ClampStatic(column, row))
        cells[column][row].staticLineSegments.AddUnique(slot);
}

void CollisionGrid::Clear() {
    if (cells == nullptr)
        return;
    for (std::int32_t c = 0; c < numberOfColumns; ++c) {
        delete[] cells[c]; // each cell's lists free their ids
        cells[c] = nullptr;
    }
    delete[] cells;
    cells = nullptr;
    filledCells.clear();
}

namespace GridDetail {

// A cell's four edges as sixteen floats (each segment's first point, then
// its second), in one write or one read: the bytes the segments' own
// records make one after the other, at one call instead of sixteen.
constexpr std::size_t EdgeFloats = 4 * 4;

void SaveEdges(Core::File& file, const Math::LineSegment2D (&edges)[4]) {
    float values[EdgeFloats];
    for (std::size_t e = 0; e < 4; ++e) {
        values[4 * e + 0] = edges[e].pointA.x;
        values[4 * e + 1] = edges[e].pointA.y;
        values[4 * e + 2] = edges[e].pointB.x;
        values[4 * e + 3] = edges[e].pointB.y;
    }
    file.Write(values, sizeof(values));
}

// All four or none: a short stream fails and changes no edge.
bool LoadEdges(Core::File& file, Math::LineSegment2D (&edges)[4]) {
    float values[EdgeFloats];
    file.Read(values, sizeof(values));
    if (file.Failed())
        return false;
    if (!Core::RequireUsable(file, Core::AllFiniteIn(values)))
        return false;
    for (std::size_t e = 0; e < 4; ++e) {
        edges[e].pointA = {values[4 * e + 0], values[4 * e + 1]};
        edges[e].pointB = {values[4 * e + 2], values[4 * e + 3]};
    }
    return true;
}

} // namespace GridDetail

using namespace GridDetail;

void CollisionGrid::Save(Core::File& file) const {
    origin.Save(file);
    file << width << height << numberOfRows << numberOfColumns << cellSize;
    if (cells == nullptr)
        return;
    for (std::int32_t c = 0; c < numberOfColumns; ++c) {
        for (std::int32_t r = 0; r < numberOfRows; ++r) {
            const CollisionGridCell& cell = cells[c][r];
            cell.dynamicObjects.Save(file);
            cell.staticCircles.Save(file);
            cell.staticLineSegments.Save(file);
            SaveEdges(file, cell.edges);
        }
    }
}

bool CollisionGrid::Load(Core::File& file) {
    LoadBudget budget;
    return Load(file, budget);
}

bool CollisionGrid::Load(Core::File& file, LoadBudget& budget) {
    Clear();
    Math::Point2D newOrigin;
    std::int32_t newWidth = 0, newHeight = 0, rows = 0, columns = 0;
    float size = 0.0f;
    newOrigin.Load(file);
    file >> newWidth >> newHeight >> rows >> columns >> size;
    // The smallest cell record: three empty lists (8 bytes each) and four
    // edges (16 bytes each).
    constexpr std::uint64_t minimumCellBytes = 3 * 8 + 4 * 16;
    // Cells are found by dividing by the cell size: with cells it is a
    // finite size above 0, as SetGrid gives it.
    const bool sizesValid = rows >= 0 && columns >= 0 &&
                            (rows == 0 || columns == 0 ||
                             (Core::IsFinite(size) && size > 0.0f)) &&
                            static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) *
                                    minimumCellBytes <= file.GetRemaining();
    if (file.Failed() || !sizesValid) {
        file.MarkFailed();
        return false;
    }
    origin = newOrigin;
    width = newWidth;
    height = newHeight;
    numberOfRows = rows;
    numberOfColumns = columns;
    cellSize = size;
    // A grid saved with no rows or columns has no cell records.
    if (rows == 0 || columns == 0)
        return true;
    Allocate();
    for (std::int32_t c = 0; c < numberOfColumns; ++c) {
        for (std::int32_t r = 0; r < numberOfRows; ++r) {
            CollisionGridCell& cell = cells[c][r];
            if (!cell.dynamicObjects.Load(file, budget) || !cell.staticCircles.Load(file, budget) ||
                !cell.staticLineSegments.Load(file, budget)) {
                Clear();
                return false;
            }
            if (cell.dynamicObjects.GetCount() > 0)
                MarkFilled(c * numberOfRows + r);
            if (!LoadEdges(file, cell.edges)) {
                Clear();
                return false;
            }
        }
    }
    return true;
}

} // namespace Collision2D
