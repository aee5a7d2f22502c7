#pragma once

// Engine::TileMap: the scene-graph leaf that shows a grid of tiles.
//
// Each cell names a tile of the map's bank (Engine::TileBank) by its tile
// byte, with a visible flag and two flip flags. To draw large grids cheaply
// the grid is cut into chunks of at most 16 x 16 cells; a chunk owns one
// mesh of six vertices per cell, built when one of its cells is first shown
// and then edited in place when a cell changes. A chunk none of whose cells
// was ever shown has no mesh and draws nothing (a hidden cell's six
// vertices lie on one point, so such a mesh would draw nothing either): a
// sparse map pays for the chunks it shows. Every view culls the whole map,
// then each chunk, against the view frustum and submits one render item per
// visible chunk with a mesh (HUD maps are never culled). A grid stored
// whole (LoadCells) builds the mesh of each chunk that shows a cell only
// when the chunk is first drawn: a level's maps are mostly out of view, and
// a load pays for the chunks a view shows. A chunk that shows no cell by
// then gets no mesh, after a load as before one.
//
// Units: mesh positions are in cells (cell (c, r) covers x from c to c + 1
// and y from r to r + 1); the drawn world matrix scales cells to texels by
// the tile size T = bank width / 16 (the bank is square). The map's box and
// the chunks' boxes are in texels; the chunks use the whole-texel tile size.
//
// Tile animations: the bank says which tile bytes animate; the map keeps a
// frame index and a clock per tile byte, so every cell of one map showing a
// tile changes frame together, and two maps on one bank keep their own
// clocks. A frame changes when its clock strictly exceeds its duration; the
// excess is dropped, so an update passes at most one frame.
//
// The map keeps Engine::Node's class name and record: its own fields are not
// saved (the game's tile-map object saves the bank and the cells).

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Drawable.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_TileBank.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Color.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Engine {

// One cell of a tile map.
struct TileMapCell {
    enum Flag : std::uint8_t {
        Visible = 1,
        FlipVertical = 2,
        FlipHorizontal = 4,
    };

    std::uint8_t flags = 0; // Flag bits
    std::uint8_t tile = 0;  // high nibble: the bank column; low nibble: the row

    TileMapCell() = default;
    // A visible, unflipped cell showing tile.
    constexpr explicit TileMapCell(std::uint8_t tile) : flags(Visible), tile(tile) {}
    constexpr TileMapCell(std::uint8_t flags, std::uint8_t tile) : flags(flags), tile(tile) {}

    constexpr bool IsVisible() const { return (flags & Visible) != 0; }
    constexpr bool IsFlippedVertically() const { return (flags & FlipVertical) != 0; }
    constexpr bool IsFlippedHorizontally() const { return (flags & FlipHorizontal) != 0; }
    constexpr bool operator==(const TileMapCell&) const = default;
};

// A block of at most 16 x 16 cells with its mesh and its box in texels.
struct TileMapChunk {
    std::int32_t firstColumn = 0;
    std::int32_t endColumn = 0; // one past the last column
    std::int32_t firstRow = 0;
    std::int32_t endRow = 0; // one past the last row
    Core::Ref<Mesh> mesh;
    Math::BoundingBox bounds;
    // The chunk shows cells but its mesh waits for its first draw (built
    // then from the cells as they are).
    bool meshPending = false;

    TileMapChunk() = default;
    // A copy owns a clone of the mesh.
    TileMapChunk(const TileMapChunk& other);
    TileMapChunk& operator=(const TileMapChunk& other);
    TileMapChunk(TileMapChunk&&) noexcept = default;
    TileMapChunk& operator=(TileMapChunk&&) noexcept = default;
    ~TileMapChunk() = default;
};

class TileMap : public Drawable {
public:
    // Side of a chunk, in cells.
    static constexpr std::uint32_t ChunkSize = 16;

    // A map of columns x rows cells over bank, every cell hidden and
    // unflipped; the cell at (c, r) names tile (c mod 16) x 16 + (r mod 16).
    // A map with no columns or no rows has no chunks and draws nothing.
    TileMap(std::uint32_t columns, std::uint32_t rows, const Core::Ref<TileBank>& bank);
    ~TileMap() override;

    // The node's copy; the same bank; animation frames and clocks back to 0;
    // a new tile-map effect over the bank's texture; colour, opacity, cells,
    // box copied; each chunk with a clone of its mesh.
    TileMap* Clone() override;

    // The update callback, then the tile animations advance by dt seconds.
    // The world matrix, box and controllers are not updated.
    void Update(float dt) override;
    // Submits one item per chunk in view (every chunk of a HUD map), after
    // refreshing the chunk's animated cells; nothing while hidden.
    void Render() override;

    // --- The grid. Columns and rows outside the map are ignored by the
    // setters, and the getters answer a hidden cell of tile 0 for them.
    std::uint32_t GetColumnsCount() const { return static_cast<std::uint32_t>(cells.size()); }
    // The length of column 0; 0 for a map without columns.
    std::uint32_t GetRowsCount() const {
        return cells.empty() ? 0 : static_cast<std::uint32_t>(cells[0].size());
    }
    Core::Ref<TileBank> GetTileBank() const { return tileBank; }

    TileMapCell GetCell(std::uint32_t column, std::uint32_t row) const;
    bool GetVisibleTile(std::uint32_t column, std::uint32_t row) const;
    bool GetFlipHorizontal(std::uint32_t column, std::uint32_t row) const;
    bool GetFlipVertical(std::uint32_t column, std::uint32_t row) const;

    // Stores every cell at once, column by column (columns x rows of them;
    // any other count is ignored). Every chunk is left without a mesh; one
    // that shows a cell gets its mesh when it is first drawn, from its cells
    // as they are then (none if they were all hidden meanwhile).
    void LoadCells(const Core::Vector<TileMapCell>& columnByColumn);
    // Stores the cell and rewrites its six vertices in place.
    void SetCell(std::uint32_t column, std::uint32_t row, const TileMapCell& cell);
    // A hidden cell's six positions collapse onto its corner (c, r); its
    // texture coordinates stay.
    void SetVisibleTile(std::uint32_t column, std::uint32_t row, bool visible);
    void SetFlipHorizontal(std::uint32_t column, std::uint32_t row, bool flip);
    void SetFlipVertical(std::uint32_t column, std::uint32_t row, bool flip);

    // --- Appearance. The drawn colour is the modulation colour's red, green
    // and blue with the opacity as alpha.
    void SetOpacity(float value) { opacity = value; }
    float GetOpacity() const { return opacity; }
    void SetModulationColor(const Math::Color& color) { modulationColor = color; }
    const Math::Color& GetModulationColor() const { return modulationColor; }

    // --- Inspection.
    // Texels per cell: the bank's width / 16.
    float GetTileSize() const { return tileSize; }
    // The whole map's box in its own frame, in texels.
    const Math::BoundingBox& GetBounds() const { return bounds; }
    std::uint32_t GetChunkColumnsCount() const { return static_cast<std::uint32_t>(chunks.size()); }
    std::uint32_t GetChunkRowsCount() const {
        return chunks.empty() ? 0 : static_cast<std::uint32_t>(chunks[0].size());
    }
    // i below GetChunkColumnsCount(), j below GetChunkRowsCount(). A chunk
    // whose mesh is pending has none yet.
    const TileMapChunk& GetChunk(std::uint32_t i, std::uint32_t j) const { return chunks[i][j]; }
    const Core::Ref<Renderer::Effect>& GetEffect() const { return effect; }
    // The current frame of a tile byte's animation and the time spent on it.
    std::uint32_t GetAnimationFrame(std::uint8_t tile) const { return animationFrames[tile]; }
    float GetAnimationClock(std::uint8_t tile) const { return animationClocks[tile]; }

private:
    TileMap(const TileMap& other);

    bool Contains(std::uint32_t column, std::uint32_t row) const {
        return column < cells.size() && row < cells[column].size();
    }
    void BuildChunks(std::uint32_t columns, std::uint32_t rows, std::int32_t wholeTileSize);
    // Builds the chunk's mesh from its cells as they are now.
    void BuildChunkMesh(TileMapChunk& chunk);
    // Whether any cell of the chunk is visible now.
    bool ShowsACell(const TileMapChunk& chunk) const;
    // The chunk holding a cell and the index of the cell's first vertex.
    TileMapChunk& ChunkOf(std::uint32_t column, std::uint32_t row, std::size_t& firstVertex);
    // The tile a cell shows now: its own, or its animation's current frame.
    std::uint8_t ShownTile(std::uint8_t tile) const;
    // The frame a tile byte's animation is on, within the bank's list.
    std::uint32_t CurrentFrame(std::uint8_t tile) const;
    // The four corners' texture coordinates (u, v) of a cell.
    void CellTexCoords(const TileMapCell& cell, float corners[4][2]) const;
    // Rewrites a cell's texture coordinates, positions, or both, in its
    // chunk's mesh.
    void RefreshTile(std::uint32_t column, std::uint32_t row);
    void RefreshTileTexCoords(std::uint32_t column, std::uint32_t row);
    void WriteTexCoords(Mesh& mesh, std::size_t firstVertex, const TileMapCell& cell) const;
    static void WritePositions(Mesh& mesh, std::size_t firstVertex, std::uint32_t column,
                               std::uint32_t row, bool visible);
    // Rewrites the texture coordinates of a chunk's animated cells.
    void RefreshAnimatedCells(TileMapChunk& chunk);
    void SubmitChunk(const TileMapChunk& chunk, const Math::Matrix4& world);

    Math::BoundingBox bounds;
    Core::Vector<Core::Vector<TileMapCell>> cells;   // column by column
    Core::Vector<Core::Vector<TileMapChunk>> chunks; // chunk column by chunk column
    std::uint32_t animationFrames[TileBank::TileCount] = {};
    float animationClocks[TileBank::TileCount] = {};
    Core::Ref<TileBank> tileBank;
    Core::Ref<Renderer::Effect> effect;
    Math::Color modulationColor = Math::Color::White;
    float opacity = 1.0f;
    float tileSize = 0.0f;
    // The inset of a cell's texture coordinates on every side, in texture
    // coordinates (an eighth of a texel of the bank).
    float edgeInset = 0.0f;
};

} // namespace Engine
