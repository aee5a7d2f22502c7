#include "engine/Engine_TileMap.h"

#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"
#include "renderer/Renderer_PresetEffects.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

// One tile of the bank, in texture coordinates.
constexpr float TileStep = 0.0625f;

// How far inside its tile a cell's texture coordinates start on every side,
// in texels. A pixel centre on a cell's edge (the camera at a half pixel, a
// magnified view) then samples the tile's own border, never its neighbour
// in the bank, with this much room for the rasteriser's rounding. The inset
// squeezes the tile's texels into its pixels by twice this much, and drawn
// one texel a pixel a centre lying less than the inset from a texel's edge
// shows the texel beside it; half a texel (a tile's 32 texels squeezed into
// 31) left a border texel only a 64th of a texel of room at every camera
// position, so the rounding dropped it at some cell edges and kept it at
// others: a grid of one-texel outlines drew some of its lines twice as wide.
// An eighth keeps both sides a wide margin; leave it between the rounding
// (far below a hundredth) and a quarter.
constexpr float EdgeInsetTexels = 0.125f;

// A copy of box whose corners are carried by m (centre and planes stay).
Math::BoundingBox Carried(const Math::BoundingBox& box, const Math::Matrix4& m) {
    Math::BoundingBox carried = box;
    for (Math::Vector3D& corner : carried.corners)
        corner = m * corner;
    return carried;
}

// The box from (0, 0, -1) to (width, height, 0).
Math::BoundingBox FlatBox(float x0, float y0, float x1, float y1) {
    return BoundingVolume::MakeBox({x0, y0, -1.0f}, {x1, y1, 0.0f});
}

// ceil(count / 16) without overflow.
std::uint32_t ChunksFor(std::uint32_t count) {
    return count / TileMap::ChunkSize + (count % TileMap::ChunkSize != 0 ? 1u : 0u);
}

// The tile-map effect with the bank's texture in its object entry 1.
Core::Ref<Renderer::Effect> MakeEffect(const Core::Ref<TileBank>& bank) {
    Core::Ref<Renderer::Effect> effect = Renderer::CreateTileMapEffect();
    if (bank)
        effect->SetObject(Renderer::Effect::TextureObject, bank->GetTexture());
    return effect;
}

} // namespace

TileMapChunk::TileMapChunk(const TileMapChunk& other)
    : firstColumn(other.firstColumn), endColumn(other.endColumn), firstRow(other.firstRow),
      endRow(other.endRow), mesh(other.mesh ? other.mesh->Clone() : nullptr), bounds(other.bounds),
      meshPending(other.meshPending) {}

TileMapChunk& TileMapChunk::operator=(const TileMapChunk& other) {
    if (this != &other)
        *this = TileMapChunk(other);
    return *this;
}

TileMap::TileMap(std::uint32_t columns, std::uint32_t rows, const Core::Ref<TileBank>& bank) {
    const std::int32_t bankWidth = bank ? bank->GetTextureWidth() : 0;
    tileSize = static_cast<float>(bankWidth) * TileStep;
    edgeInset = bankWidth > 0 ? EdgeInsetTexels / static_cast<float>(bankWidth) : 0.0f;

    BuildChunks(columns, rows, static_cast<std::int32_t>(tileSize));

    tileBank = bank;

    cells.resize(columns);
    for (std::uint32_t c = 0; c < columns; ++c) {
        Core::Vector<TileMapCell>& column = cells[c];
        column.reserve(rows);
        for (std::uint32_t r = 0; r < rows; ++r)
            column.emplace_back(std::uint8_t{0}, static_cast<std::uint8_t>((c % 16) * 16 + r % 16));
    }

    effect = MakeEffect(tileBank);
    // Every cell is hidden: no chunk has a mesh yet.

    // Whole texels, truncated toward zero.
    const auto width =
        static_cast<float>(static_cast<std::int64_t>(tileSize * static_cast<float>(columns)));
    const auto height =
        static_cast<float>(static_cast<std::int64_t>(tileSize * static_cast<float>(rows)));
    bounds = FlatBox(0.0f, 0.0f, width, height);
}

TileMap::TileMap(const TileMap& other)
    : Drawable(other), bounds(other.bounds), cells(other.cells), chunks(other.chunks),
      tileBank(other.tileBank), effect(MakeEffect(other.tileBank)),
      modulationColor(other.modulationColor), opacity(other.opacity), tileSize(other.tileSize),
      edgeInset(other.edgeInset) {}

TileMap::~TileMap() = default;

TileMap* TileMap::Clone() {
    return new (__FILE__, __LINE__) TileMap(*this);
}

void TileMap::BuildChunks(std::uint32_t columns, std::uint32_t rows, std::int32_t wholeTileSize) {
    const std::uint32_t chunkColumns = ChunksFor(columns);
    const std::uint32_t chunkRows = ChunksFor(rows);
    // Every chunk box is a full 16 x 16 chunk, even at the map's edge.
    const float side = static_cast<float>(ChunkSize) * static_cast<float>(wholeTileSize);
    chunks.resize(chunkColumns);
    for (std::uint32_t i = 0; i < chunkColumns; ++i) {
        Core::Vector<TileMapChunk>& chunkColumn = chunks[i];
        chunkColumn.resize(chunkRows);
        for (std::uint32_t j = 0; j < chunkRows; ++j) {
            TileMapChunk& chunk = chunkColumn[j];
            chunk.firstColumn = static_cast<std::int32_t>(ChunkSize * i);
            chunk.endColumn =
                static_cast<std::int32_t>(i + 1 == chunkColumns ? columns : ChunkSize * (i + 1));
            chunk.firstRow = static_cast<std::int32_t>(ChunkSize * j);
            chunk.endRow =
                static_cast<std::int32_t>(j + 1 == chunkRows ? rows : ChunkSize * (j + 1));
            chunk.bounds =
                FlatBox(side * static_cast<float>(i), side * static_cast<float>(j),
                        side * static_cast<float>(i + 1), side * static_cast<float>(j + 1));
        }
    }
}

void TileMap::BuildChunkMesh(TileMapChunk& chunk) {
    const auto vertexCount = static_cast<std::size_t>(chunk.endRow - chunk.firstRow) *
                             static_cast<std::size_t>(chunk.endColumn - chunk.firstColumn) * 6;
    Core::Ref<Mesh> mesh(new (__FILE__, __LINE__) Mesh());
    mesh->AddSubMesh(0, static_cast<std::int32_t>(vertexCount) - 1, true);
    mesh->ReservePositions(vertexCount);
    mesh->ReserveTexCoords(vertexCount);
    for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
        mesh->AddPosition({0.0f, 0.0f, 0.0f});
        mesh->AddTexCoord(0.0f, 0.0f);
    }
    // Cells column by column, six vertices each, as ChunkOf numbers them.
    std::size_t firstVertex = 0;
    for (auto c = static_cast<std::uint32_t>(chunk.firstColumn);
         c < static_cast<std::uint32_t>(chunk.endColumn); ++c) {
        for (auto r = static_cast<std::uint32_t>(chunk.firstRow);
             r < static_cast<std::uint32_t>(chunk.endRow); ++r, firstVertex += 6) {
            const TileMapCell& cell = cells[c][r];
            WritePositions(*mesh, firstVertex, c, r, cell.IsVisible());
            WriteTexCoords(*mesh, firstVertex, cell);
        }
    }
    mesh->AddObject(Core::Ref<Core::Object>(effect));
    chunk.mesh = mesh;
    chunk.meshPending = false;
}

bool TileMap::ShowsACell(const TileMapChunk& chunk) const {
    for (auto c = static_cast<std::uint32_t>(chunk.firstColumn);
         c < static_cast<std::uint32_t>(chunk.endColumn); ++c)
        for (auto r = static_cast<std::uint32_t>(chunk.firstRow);
             r < static_cast<std::uint32_t>(chunk.endRow); ++r)
            if (cells[c][r].IsVisible())
                return true;
    return false;
}

TileMapChunk& TileMap::ChunkOf(std::uint32_t column, std::uint32_t row, std::size_t& firstVertex) {
    TileMapChunk& chunk = chunks[column / ChunkSize][row / ChunkSize];
    const auto rowsInChunk = static_cast<std::size_t>(chunk.endRow - chunk.firstRow);
    firstVertex = 6 * ((column - static_cast<std::uint32_t>(chunk.firstColumn)) * rowsInChunk +
                       (row - static_cast<std::uint32_t>(chunk.firstRow)));
    return chunk;
}

std::uint32_t TileMap::CurrentFrame(std::uint8_t tile) const {
    // A list shortened under a running animation sends its index back to
    // the first frame.
    const std::uint32_t frame = animationFrames[tile];
    return tileBank && frame < tileBank->GetAnimation(tile).size() ? frame : 0;
}

std::uint8_t TileMap::ShownTile(std::uint8_t tile) const {
    if (!tileBank)
        return tile;
    const TileBank::Animation& animation = tileBank->GetAnimation(tile);
    return animation.empty() ? tile : animation[CurrentFrame(tile)].tile;
}

void TileMap::CellTexCoords(const TileMapCell& cell, float corners[4][2]) const {
    const std::uint8_t shown = ShownTile(cell.tile);
    const auto column = static_cast<float>(shown >> 4);
    const auto row = static_cast<float>(shown & 15);
    // Every side is inset by a little (EdgeInsetTexels), so that a pixel
    // centre lying on a cell's edge samples the tile's own border texels,
    // never its neighbour's in the bank.
    float u03 = column * TileStep + edgeInset;
    float u12 = (column + 1.0f) * TileStep - edgeInset;
    if (cell.IsFlippedHorizontally())
        std::swap(u03, u12);
    float v01 = row * TileStep + edgeInset;
    float v23 = (row + 1.0f) * TileStep - edgeInset;
    if (cell.IsFlippedVertically())
        std::swap(v01, v23);
    corners[0][0] = u03;
    corners[0][1] = v01;
    corners[1][0] = u12;
    corners[1][1] = v01;
    corners[2][0] = u12;
    corners[2][1] = v23;
    corners[3][0] = u03;
    corners[3][1] = v23;
}

void TileMap::WriteTexCoords(Mesh& mesh, std::size_t firstVertex, const TileMapCell& cell) const {
    float corners[4][2];
    CellTexCoords(cell, corners);
    std::size_t vertex = firstVertex;
    for (const int corner : {0, 1, 2, 2, 3, 0})
        mesh.SetTexCoord(vertex++, corners[corner][0], corners[corner][1]);
}

void TileMap::WritePositions(Mesh& mesh, std::size_t firstVertex, std::uint32_t column,
                             std::uint32_t row, bool visible) {
    const auto x = static_cast<float>(column);
    const auto y = static_cast<float>(row);
    if (visible) {
        mesh.SetPosition(firstVertex + 0, {x, y, 0.0f});
        mesh.SetPosition(firstVertex + 1, {x + 1.0f, y, 0.0f});
        mesh.SetPosition(firstVertex + 2, {x + 1.0f, y + 1.0f, 0.0f});
        mesh.SetPosition(firstVertex + 3, {x + 1.0f, y + 1.0f, 0.0f});
        mesh.SetPosition(firstVertex + 4, {x, y + 1.0f, 0.0f});
        mesh.SetPosition(firstVertex + 5, {x, y, 0.0f});
    } else {
        for (std::size_t k = 0; k < 6; ++k)
            mesh.SetPosition(firstVertex + k, {x, y, 0.0f});
    }
}

void TileMap::RefreshTile(std::uint32_t column, std::uint32_t row) {
    std::size_t firstVertex = 0;
    TileMapChunk& chunk = ChunkOf(column, row, firstVertex);
    const TileMapCell& cell = cells[column][row];
    // A pending mesh is built from the cells as they are when it is drawn.
    if (chunk.meshPending)
        return;
    // A chunk without a mesh gets one from its cells once one is shown.
    if (!chunk.mesh) {
        if (cell.IsVisible())
            BuildChunkMesh(chunk);
        return;
    }
    WriteTexCoords(*chunk.mesh, firstVertex, cell);
    WritePositions(*chunk.mesh, firstVertex, column, row, cell.IsVisible());
}

void TileMap::RefreshTileTexCoords(std::uint32_t column, std::uint32_t row) {
    std::size_t firstVertex = 0;
    TileMapChunk& chunk = ChunkOf(column, row, firstVertex);
    if (chunk.mesh)
        WriteTexCoords(*chunk.mesh, firstVertex, cells[column][row]);
}

TileMapCell TileMap::GetCell(std::uint32_t column, std::uint32_t row) const {
    return Contains(column, row) ? cells[column][row] : TileMapCell();
}

bool TileMap::GetVisibleTile(std::uint32_t column, std::uint32_t row) const {
    return GetCell(column, row).IsVisible();
}

bool TileMap::GetFlipHorizontal(std::uint32_t column, std::uint32_t row) const {
    return GetCell(column, row).IsFlippedHorizontally();
}

bool TileMap::GetFlipVertical(std::uint32_t column, std::uint32_t row) const {
    return GetCell(column, row).IsFlippedVertically();
}

void TileMap::LoadCells(const Core::Vector<TileMapCell>& columnByColumn) {
    const std::size_t rows = GetRowsCount();
    if (columnByColumn.size() != cells.size() * rows)
        return;
    for (std::size_t c = 0; c < cells.size(); ++c)
        std::copy_n(columnByColumn.begin() + static_cast<std::ptrdiff_t>(c * rows), rows,
                    cells[c].begin());
    // A chunk that shows no cell gets no mesh, as before any load: mostly
    // empty maps (water, dried shafts) would otherwise submit empty meshes
    // every frame.
    for (Core::Vector<TileMapChunk>& chunkColumn : chunks)
        for (TileMapChunk& chunk : chunkColumn) {
            chunk.mesh = nullptr;
            chunk.meshPending = ShowsACell(chunk);
        }
}

void TileMap::SetCell(std::uint32_t column, std::uint32_t row, const TileMapCell& cell) {
    if (!Contains(column, row))
        return;
    cells[column][row] = cell;
    RefreshTile(column, row);
}

void TileMap::SetVisibleTile(std::uint32_t column, std::uint32_t row, bool visible) {
    if (!Contains(column, row))
        return;
    TileMapCell& cell = cells[column][row];
    cell.flags = visible ? cell.flags | TileMapCell::Visible : cell.flags & ~TileMapCell::Visible;
    std::size_t firstVertex = 0;
    TileMapChunk& chunk = ChunkOf(column, row, firstVertex);
    if (chunk.meshPending)
        return;
    if (chunk.mesh)
        WritePositions(*chunk.mesh, firstVertex, column, row, visible);
    else if (visible)
        BuildChunkMesh(chunk);
}

void TileMap::SetFlipHorizontal(std::uint32_t column, std::uint32_t row, bool flip) {
    if (!Contains(column, row))
        return;
    TileMapCell& cell = cells[column][row];
    cell.flags =
        flip ? cell.flags | TileMapCell::FlipHorizontal : cell.flags & ~TileMapCell::FlipHorizontal;
    RefreshTileTexCoords(column, row);
}

void TileMap::SetFlipVertical(std::uint32_t column, std::uint32_t row, bool flip) {
    if (!Contains(column, row))
        return;
    TileMapCell& cell = cells[column][row];
    cell.flags =
        flip ? cell.flags | TileMapCell::FlipVertical : cell.flags & ~TileMapCell::FlipVertical;
    RefreshTileTexCoords(column, row);
}

void TileMap::Update(float dt) {
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    if (!tileBank || tileBank->GetAnimatedTileCount() == 0)
        return;
    for (int d = 0; d < TileBank::TileCount; ++d) {
        const auto tile = static_cast<std::uint8_t>(d);
        const TileBank::Animation& animation = tileBank->GetAnimation(tile);
        if (animation.empty())
            continue;
        std::uint32_t& frame = animationFrames[d];
        frame = CurrentFrame(tile);
        animationClocks[d] += dt;
        if (animationClocks[d] > animation[frame].duration) {
            // The excess is dropped: at most one frame per update.
            animationClocks[d] = 0.0f;
            if (++frame >= animation.size())
                frame = 0;
        }
    }
}

void TileMap::RefreshAnimatedCells(TileMapChunk& chunk) {
    for (auto c = static_cast<std::uint32_t>(chunk.firstColumn);
         c < static_cast<std::uint32_t>(chunk.endColumn); ++c) {
        const Core::Vector<TileMapCell>& column = cells[c];
        std::size_t vertex = 6 * (c - static_cast<std::uint32_t>(chunk.firstColumn)) *
                             static_cast<std::size_t>(chunk.endRow - chunk.firstRow);
        for (auto r = static_cast<std::uint32_t>(chunk.firstRow);
             r < static_cast<std::uint32_t>(chunk.endRow); ++r, vertex += 6) {
            const TileMapCell& cell = column[r];
            if (!tileBank->GetAnimation(cell.tile).empty())
                WriteTexCoords(*chunk.mesh, vertex, cell);
        }
    }
}

void TileMap::SubmitChunk(const TileMapChunk& chunk, const Math::Matrix4& world) {
    RenderItem item =
        MakeMeshChunkItem(chunk.mesh, effect, world,
                          {modulationColor.r, modulationColor.g, modulationColor.b, opacity});
    Submit(item);
}

void TileMap::Render() {
    if (!visible || RenderQueue::GetInstance() == nullptr)
        return;
    const Math::Matrix4& parentWorld = GetParentWorldMatrix();
    const Math::Matrix4 world = parentWorld * Math::Matrix4::Scale(tileSize, tileSize, 1.0f);

    // Two levels of culling: the whole map, then each chunk. HUD maps are
    // never culled.
    const bool culls = !hudObject && SceneGraph::currentSceneGraph != nullptr;
    if (culls && IsCulled(Carried(bounds, parentWorld)))
        return;

    const bool animated = tileBank && tileBank->GetAnimatedTileCount() > 0;
    for (Core::Vector<TileMapChunk>& chunkColumn : chunks) {
        for (TileMapChunk& chunk : chunkColumn) {
            if ((!chunk.mesh && !chunk.meshPending) ||
                (culls && IsCulled(Carried(chunk.bounds, parentWorld))))
                continue;
            if (chunk.meshPending) {
                // Its cells may all have been hidden since the load.
                if (!ShowsACell(chunk)) {
                    chunk.meshPending = false;
                    continue;
                }
                BuildChunkMesh(chunk);
            } else if (animated)
                RefreshAnimatedCells(chunk);
            SubmitChunk(chunk, world);
        }
    }
}

} // namespace Engine
