// Tile banks and tile maps: the chunk grid and its meshes, the texture
// coordinates of a tile byte with its flips, cells edited in place, tile
// animations, the two levels of culling, cloning, and the bank's record.

#include "EngineTestSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_RenderingApplication.h"
#include "engine/Engine_TileBank.h"
#include "engine/Engine_TileMap.h"
#include "renderer/Renderer_FakeTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Engine::TileBank;
using Engine::TileBankFrame;
using Engine::TileMap;
using Engine::TileMapCell;
using Math::Vector3D;

Core::Ref<TileBank> Bank(int width, const char* name = "bank.png") {
    return Core::Ref<TileBank>(new TileBank(
        Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(width, width, name))));
}

Core::Ref<TileMap> Map(std::uint32_t columns, std::uint32_t rows, const Core::Ref<TileBank>& bank) {
    return Core::Ref<TileMap>(new TileMap(columns, rows, bank));
}

// The first vertex of cell (c, r) in its chunk's mesh.
std::size_t FirstVertex(const TileMap& map, std::uint32_t c, std::uint32_t r) {
    const Engine::TileMapChunk& chunk = map.GetChunk(c / 16, r / 16);
    return 6 * ((c - chunk.firstColumn) * (chunk.endRow - chunk.firstRow) + (r - chunk.firstRow));
}

const Engine::Mesh& MeshOf(const TileMap& map, std::uint32_t c, std::uint32_t r) {
    return *map.GetChunk(c / 16, r / 16).mesh;
}

// The six positions of a cell.
std::vector<Vector3D> CellPositions(const TileMap& map, std::uint32_t c, std::uint32_t r) {
    const auto& positions = MeshOf(map, c, r).GetPositions();
    const std::size_t first = FirstVertex(map, c, r);
    return {positions.begin() + first, positions.begin() + first + 6};
}

// The six texture coordinates of a cell as (u, v) pairs.
std::vector<std::pair<float, float>> CellTexCoords(const TileMap& map, std::uint32_t c,
                                                   std::uint32_t r) {
    const auto& texCoords = MeshOf(map, c, r).GetTexCoords();
    std::vector<std::pair<float, float>> result;
    for (std::size_t i = FirstVertex(map, c, r), end = i + 6; i < end; ++i)
        result.emplace_back(texCoords[i].u, texCoords[i].v);
    return result;
}

std::vector<Vector3D> Quad(float c, float r) {
    return {{c, r, 0},         {c + 1, r, 0}, {c + 1, r + 1, 0},
            {c + 1, r + 1, 0}, {c, r + 1, 0}, {c, r, 0}};
}

TEST(EngineTileMap, TwentyByFiveMapOnA512Bank) {
    const Core::Ref<TileMap> map = Map(20, 5, Bank(512));

    EXPECT_EQ(map->GetColumnsCount(), 20u);
    EXPECT_EQ(map->GetRowsCount(), 5u);
    EXPECT_FLOAT_EQ(map->GetTileSize(), 32.0f);
    ASSERT_EQ(map->GetChunkColumnsCount(), 2u);
    ASSERT_EQ(map->GetChunkRowsCount(), 1u);

    const Engine::TileMapChunk& first = map->GetChunk(0, 0);
    const Engine::TileMapChunk& second = map->GetChunk(1, 0);
    EXPECT_EQ((std::vector<int>{first.firstColumn, first.endColumn, first.firstRow, first.endRow}),
              (std::vector<int>{0, 16, 0, 5}));
    EXPECT_EQ(
        (std::vector<int>{second.firstColumn, second.endColumn, second.firstRow, second.endRow}),
        (std::vector<int>{16, 20, 0, 5}));
    // A new map shows nothing: every cell hidden, no chunk with a mesh.
    EXPECT_FALSE(first.mesh);
    EXPECT_FALSE(second.mesh);
    // A cell shown in each chunk gives it its mesh of six vertices a cell.
    map->SetVisibleTile(3, 1, true);
    map->SetVisibleTile(19, 4, true);
    ASSERT_TRUE(first.mesh && second.mesh);
    EXPECT_EQ(first.mesh->GetPositions().size(), 480u);
    EXPECT_EQ(second.mesh->GetPositions().size(), 120u);
    EXPECT_EQ(second.mesh->GetTexCoords().size(), 120u);
    ASSERT_EQ(second.mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(second.mesh->GetSubMesh(0).last, 119);
    EXPECT_TRUE(second.mesh->GetSubMesh(0).transparent);
    // The map's effect travels with each chunk mesh.
    ASSERT_EQ(second.mesh->GetObjects().size(), 1u);
    EXPECT_EQ(second.mesh->GetObjects()[0].Get(), map->GetEffect().Get());

    // The map's box: 640 x 160 texels, one deep; the chunks' boxes are full
    // 16 x 16 chunks of whole texels, even at the edge.
    EXPECT_EQ(map->GetBounds().corners[0], Vector3D(640, 160, 0));
    EXPECT_EQ(map->GetBounds().corners[6], Vector3D(0, 0, -1));
    EXPECT_EQ(second.bounds.corners[0], Vector3D(1024, 512, 0));
    EXPECT_EQ(second.bounds.corners[6], Vector3D(512, 0, -1));

    // Every other cell is hidden, its six vertices on its corner, and cell
    // (c, r) names tile (c mod 16) x 16 + r mod 16.
    for (std::uint32_t c = 0; c < 20; ++c)
        for (std::uint32_t r = 0; r < 5; ++r) {
            const bool shown = (c == 3 && r == 1) || (c == 19 && r == 4);
            EXPECT_EQ(map->GetCell(c, r),
                      TileMapCell(shown ? TileMapCell::Visible : 0,
                                  static_cast<std::uint8_t>((c % 16) * 16 + r)));
            EXPECT_EQ(CellPositions(*map, c, r),
                      shown ? Quad(c, r) : std::vector<Vector3D>(6, Vector3D(c, r, 0)));
        }
}

// A chunk gets its mesh when one of its cells is first shown, by either
// setter, built from every cell as it stands then (tiles, flips and hidden
// cells set before included); hiding every cell again keeps the mesh, its
// quads collapsed. A chunk never shown submits nothing.
TEST(EngineTileMap, AChunkGetsItsMeshWhenACellIsFirstShown) {
    const float s = 1.0f / 16.0f;
    const float h = 1.0f / 4096.0f; // an eighth of a texel of the 512-texel bank
    struct Case {
        const char* name;
        bool bySetCell;
    };
    for (const Case& c : {Case{"SetCell", true}, Case{"SetVisibleTile", false}}) {
        SCOPED_TRACE(c.name);
        const Core::Ref<TileMap> map = Map(20, 5, Bank(512));
        // Never culled: every chunk with a mesh draws.
        map->SetHUDObject(true);
        // Hidden cells and flips first: the chunk stays without a mesh.
        map->SetCell(17, 3, TileMapCell(TileMapCell::FlipHorizontal, 0x35));
        map->SetFlipVertical(17, 3, true);
        map->SetCell(18, 0, TileMapCell(0, 0x12));
        map->SetVisibleTile(16, 2, false);
        EXPECT_FALSE(map->GetChunk(1, 0).mesh);
        {
            EngineTest::SceneSetup scene;
            scene.Add(map);
            scene.RenderFrame();
            EXPECT_TRUE(scene.renderer->GetDraws().empty());
        }

        if (c.bySetCell)
            map->SetCell(17, 3,
                         TileMapCell(TileMapCell::Visible | TileMapCell::FlipHorizontal |
                                         TileMapCell::FlipVertical,
                                     0x35));
        else
            map->SetVisibleTile(17, 3, true);
        ASSERT_TRUE(map->GetChunk(1, 0).mesh);
        EXPECT_FALSE(map->GetChunk(0, 0).mesh);
        EXPECT_EQ(CellPositions(*map, 17, 3), Quad(17, 3));
        const std::pair<float, float> p0{4 * s - h, 6 * s - h}, p1{3 * s + h, 6 * s - h},
            p2{3 * s + h, 5 * s + h}, p3{4 * s - h, 5 * s + h};
        EXPECT_EQ(CellTexCoords(*map, 17, 3),
                  (std::vector<std::pair<float, float>>{p0, p1, p2, p2, p3, p0}));
        // The hidden cell set before holds its tile, on its corner.
        EXPECT_EQ(CellPositions(*map, 18, 0), std::vector<Vector3D>(6, Vector3D(18, 0, 0)));
        EXPECT_FLOAT_EQ(CellTexCoords(*map, 18, 0)[0].first, 1 * s + h);
        {
            EngineTest::SceneSetup scene;
            scene.Add(map);
            scene.RenderFrame();
            ASSERT_EQ(scene.renderer->GetDraws().size(), 1u);
            EXPECT_EQ(scene.renderer->GetDraws()[0].count, 4 * 5 * 6);
        }

        const Engine::Mesh* mesh = map->GetChunk(1, 0).mesh.Get();
        map->SetVisibleTile(17, 3, false);
        EXPECT_EQ(map->GetChunk(1, 0).mesh.Get(), mesh);
        EXPECT_EQ(CellPositions(*map, 17, 3), std::vector<Vector3D>(6, Vector3D(17, 3, 0)));
    }
}

TEST(EngineTileMap, TexCoordsOfATileByteWithItsFlips) {
    const Core::Ref<TileMap> map = Map(2, 2, Bank(512));
    const float s = 1.0f / 16.0f;
    const float h = 1.0f / 4096.0f; // an eighth of a texel of the 512-texel bank
    // Tile byte 0x35: column 3, row 5, an eighth of a texel inside the tile on every
    // side; a flip swaps the sides.
    struct Case {
        std::uint8_t flags;
        float u03, u12, v01, v23;
    };
    const Case cases[] = {
        {TileMapCell::Visible, 3 * s + h, 4 * s - h, 5 * s + h, 6 * s - h},
        {TileMapCell::Visible | TileMapCell::FlipHorizontal, 4 * s - h, 3 * s + h, 5 * s + h,
         6 * s - h},
        {TileMapCell::Visible | TileMapCell::FlipVertical, 3 * s + h, 4 * s - h, 6 * s - h,
         5 * s + h},
        {TileMapCell::Visible | TileMapCell::FlipHorizontal | TileMapCell::FlipVertical, 4 * s - h,
         3 * s + h, 6 * s - h, 5 * s + h},
    };
    for (const Case& c : cases) {
        map->SetCell(1, 1, TileMapCell(c.flags, 0x35));
        const std::pair<float, float> p0{c.u03, c.v01}, p1{c.u12, c.v01}, p2{c.u12, c.v23},
            p3{c.u03, c.v23};
        EXPECT_EQ(CellTexCoords(*map, 1, 1),
                  (std::vector<std::pair<float, float>>{p0, p1, p2, p2, p3, p0}))
            << "flags " << int(c.flags);
        EXPECT_EQ(CellPositions(*map, 1, 1), Quad(1, 1));
    }

    // The flip setters rewrite the coordinates in place and keep the rest.
    map->SetCell(0, 1, TileMapCell(0x35));
    map->SetFlipHorizontal(0, 1, true);
    EXPECT_TRUE(map->GetFlipHorizontal(0, 1));
    EXPECT_FALSE(map->GetFlipVertical(0, 1));
    EXPECT_FLOAT_EQ(CellTexCoords(*map, 0, 1)[0].first, 4 * s - h);
    map->SetFlipVertical(0, 1, true);
    EXPECT_EQ(map->GetCell(0, 1).flags, 7);
    map->SetFlipHorizontal(0, 1, false);
    map->SetFlipVertical(0, 1, false);
    EXPECT_EQ(map->GetCell(0, 1), TileMapCell(0x35));
    EXPECT_FLOAT_EQ(CellTexCoords(*map, 0, 1)[0].first, 3 * s + h);
}

TEST(EngineTileMap, CellsAreEditedInPlaceAtTheirVertexIndex) {
    const Core::Ref<TileMap> map = Map(20, 5, Bank(512));
    // Another cell of the chunk shown first: the chunk has its mesh.
    map->SetVisibleTile(16, 0, true);
    ASSERT_TRUE(map->GetChunk(1, 0).mesh);
    const Engine::Mesh& mesh = *map->GetChunk(1, 0).mesh;
    const Vector3D* storage = mesh.GetPositions().data();

    // Cell (17, 3) of the second chunk (4 columns of 5 rows) owns vertices
    // 6 x ((17 - 16) x 5 + 3) = 48 to 53.
    map->SetCell(17, 3, TileMapCell(0x12));
    EXPECT_EQ(FirstVertex(*map, 17, 3), 48u);
    EXPECT_EQ(
        std::vector<Vector3D>(mesh.GetPositions().begin() + 48, mesh.GetPositions().begin() + 54),
        Quad(17, 3));
    EXPECT_TRUE(map->GetVisibleTile(17, 3));

    // Hiding collapses the quad onto its corner and keeps its coordinates.
    const auto texCoords = CellTexCoords(*map, 17, 3);
    map->SetVisibleTile(17, 3, false);
    EXPECT_EQ(CellPositions(*map, 17, 3), std::vector<Vector3D>(6, Vector3D(17, 3, 0)));
    EXPECT_EQ(CellTexCoords(*map, 17, 3), texCoords);
    map->SetVisibleTile(17, 3, true);
    EXPECT_EQ(CellPositions(*map, 17, 3), Quad(17, 3));

    // In place: the mesh's storage never moved, its neighbours are untouched.
    EXPECT_EQ(mesh.GetPositions().data(), storage);
    EXPECT_EQ(CellPositions(*map, 17, 4), std::vector<Vector3D>(6, Vector3D(17, 4, 0)));

    // Cells outside the map are ignored, and read as hidden tile 0.
    map->SetCell(20, 0, TileMapCell(0x12));
    map->SetVisibleTile(0, 5, true);
    EXPECT_EQ(map->GetCell(20, 0), TileMapCell());
    EXPECT_FALSE(map->GetVisibleTile(0, 5));
}

TEST(EngineTileMap, AnimatedTilesSwitchOnTheRightUpdatesWithClocksPerMap) {
    const Core::Ref<TileBank> bank = Bank(256);
    bank->SetAnimation(0x00, {{0x01, 0.5f}, {0x02, 0.5f}});
    EXPECT_EQ(bank->GetAnimatedTileCount(), 1);
    const Core::Ref<TileMap> map = Map(2, 2, bank);
    const Core::Ref<TileMap> other = Map(2, 2, bank);
    map->SetCell(0, 0, TileMapCell(0x00));
    const float h = 1.0f / 2048.0f; // an eighth of a texel of the 256-texel bank
    // The cell shows its animation's current frame, tile 0x01, at once.
    EXPECT_FLOAT_EQ(CellTexCoords(*map, 0, 0)[1].second, 1.0f / 16.0f + h); // v of P1: row 1

    // Clocks 0.3, 0.6 (> 0.5: frame 1, clock 0), 0.3, 0.6 (back to frame 0).
    const std::uint32_t expected[] = {0, 1, 1, 0, 0, 1};
    for (std::uint32_t frame : expected) {
        map->Update(0.3f);
        EXPECT_EQ(map->GetAnimationFrame(0x00), frame);
    }
    // The other map on the same bank was never updated.
    EXPECT_EQ(other->GetAnimationFrame(0x00), 0u);
    EXPECT_FLOAT_EQ(other->GetAnimationClock(0x00), 0.0f);

    // Drawing refreshes the animated cells: frame 1 shows tile 0x02.
    EngineTest::SceneSetup scene;
    scene.Add(map);
    scene.RenderFrame();
    EXPECT_FLOAT_EQ(CellTexCoords(*map, 0, 0)[0].second, 2.0f / 16.0f + h); // v of P0: row 2
}

TEST(EngineTileMap, AnAnimationIndexPastAShortenedListCountsAsTheFirstFrame) {
    const Core::Ref<TileBank> bank = Bank(256);
    bank->SetAnimation(0x00, {{0x01, 0.1f}, {0x02, 0.1f}, {0x03, 0.1f}});
    const Core::Ref<TileMap> map = Map(1, 1, bank);
    map->SetCell(0, 0, TileMapCell(0x00));
    map->Update(0.2f);
    map->Update(0.2f);
    ASSERT_EQ(map->GetAnimationFrame(0x00), 2u);

    // Replaced by two frames: index 2 counts as 0 (tile 0x04).
    bank->SetAnimation(0x00, {{0x04, 1.0f}, {0x05, 1.0f}});
    map->SetCell(0, 0, TileMapCell(0x00));
    const float h = 1.0f / 2048.0f; // an eighth of a texel of the 256-texel bank
    EXPECT_FLOAT_EQ(CellTexCoords(*map, 0, 0)[0].second, 4.0f / 16.0f + h);
    map->Update(0.5f);
    EXPECT_EQ(map->GetAnimationFrame(0x00), 0u);
    map->Update(0.6f);
    EXPECT_EQ(map->GetAnimationFrame(0x00), 1u);

    // Removing the animation shows the tile itself again.
    bank->SetAnimation(0x00, {});
    map->SetCell(0, 0, TileMapCell(0x00));
    EXPECT_FLOAT_EQ(CellTexCoords(*map, 0, 0)[0].second, h);
    EXPECT_EQ(bank->GetAnimatedTileCount(), 0);
}

class EngineTileMapView : public EngineTest::Scene {
protected:
    // A map of 48 x 16 cells on a 512-texel bank (three chunks of 512 x 512
    // texels) under a group at (x, y).
    Core::Ref<TileMap> AddMap(float x, float y) {
        group = new Engine::TransformationGroup();
        group->SetTransform(Math::Matrix4::Translation(x, y, 0.0f));
        Core::Ref<TileMap> map = Map(48, 16, Bank(512));
        // A cell shown in each chunk: every chunk has a mesh to draw.
        for (std::uint32_t c = 0; c < 48; c += 16)
            map->SetVisibleTile(c, 0, true);
        group->AddChild(map);
        scene->AddChild(group);
        return map;
    }

    Core::Ref<Engine::TransformationGroup> group;
};

TEST_F(EngineTileMapView, ChunksOutsideTheViewAreCulledAndTheWholeMapFirst) {
    // x from -400 to 400 is in view: chunks from -450, 62 and 574.
    const Core::Ref<TileMap> map = AddMap(-450.0f, -100.0f);
    map->SetModulationColor({0.5f, 0.25f, 1.0f, 0.0f});
    map->SetOpacity(0.75f);
    scene->UpdateRoot(0.0f);
    scene->RenderView(camera, viewport);

    const auto& draws = renderer->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    const Renderer::RecordedDraw& draw = draws[0];
    EXPECT_EQ(draw.count, 16 * 16 * 6);
    EXPECT_EQ(draw.GetTexture()->GetWidth(), 512);
    EXPECT_EQ(draw.world,
              Math::Matrix4::Translation(-450, -100, 0) * Math::Matrix4::Scale(32, 32, 1));
    // The modulation colour's red, green and blue with the opacity.
    EXPECT_EQ(draw.currentColor, (Math::Color{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_TRUE(draw.states.alphaBlending.isEnabled);
    EXPECT_EQ(draw.states.textureUnit0.filter, Renderer::FilterNearest);

    // Wholly outside: nothing at all, not even the chunk tests' items.
    renderer->ClearRecording();
    group->SetTransform(Math::Matrix4::Translation(2000.0f, 0.0f, 0.0f));
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());

    // A HUD map is never culled: every chunk, drawn in the overlay pass.
    renderer->ClearRecording();
    map->SetHUDObject(true);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 3u);
    EXPECT_NEAR(renderer->GetDraws()[0].view.m[14], -OrvaneTest::DrawableScene::CameraDistance,
                1e-3f);

    // A hidden map submits nothing.
    renderer->ClearRecording();
    map->SetVisible(false, false);
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());
}

TEST_F(EngineTileMapView, AMapStoredWholeBuildsAChunksMeshAtItsFirstDrawAsCellByCell) {
    // The same cells both ways: every third one hidden, some flipped.
    const Core::Ref<TileMap> map = AddMap(-450.0f, -100.0f);
    const Core::Ref<TileMap> cellByCell = Map(48, 16, Bank(512));
    Core::Vector<TileMapCell> cells;
    for (std::uint32_t c = 0; c < 48; ++c)
        for (std::uint32_t r = 0; r < 16; ++r) {
            const auto flags = static_cast<std::uint8_t>(
                ((c + r) % 3 != 0 ? TileMapCell::Visible : 0) |
                (c % 4 == 1 ? TileMapCell::FlipHorizontal : 0) |
                (r % 5 == 2 ? TileMapCell::FlipVertical : 0));
            cells.push_back(TileMapCell(flags, static_cast<std::uint8_t>(c * 7 + r)));
            cellByCell->SetCell(c, r, TileMapCell(static_cast<std::uint8_t>(flags | TileMapCell::Visible),
                                                  static_cast<std::uint8_t>(c * 7 + r)));
            if ((flags & TileMapCell::Visible) == 0)
                cellByCell->SetVisibleTile(c, r, false);
        }
    map->LoadCells(cells);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(map->GetChunk(i, 0).mesh) << "no mesh before a draw: chunk " << i;
    // Edits before the draw show in the mesh it builds.
    map->SetCell(20, 3, TileMapCell(TileMapCell::Visible, 0x42));
    cellByCell->SetCell(20, 3, TileMapCell(TileMapCell::Visible, 0x42));
    map->SetVisibleTile(21, 4, false);
    cellByCell->SetVisibleTile(21, 4, false);

    // x from -400 to 400 is in view: the chunks from -450 and 62.
    scene->UpdateRoot(0.0f);
    scene->RenderView(camera, viewport);
    EXPECT_EQ(renderer->GetDraws().size(), 2u);
    EXPECT_FALSE(map->GetChunk(2, 0).mesh) << "a chunk out of view builds nothing";
    for (std::uint32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(map->GetChunk(i, 0).mesh) << i;
        const Engine::Mesh& built = *map->GetChunk(i, 0).mesh;
        const Engine::Mesh& expected = *cellByCell->GetChunk(i, 0).mesh;
        EXPECT_TRUE(built.GetPositions() == expected.GetPositions()) << i;
        ASSERT_EQ(built.GetTexCoords().size(), expected.GetTexCoords().size()) << i;
        for (std::size_t k = 0; k < built.GetTexCoords().size(); ++k) {
            EXPECT_EQ(built.GetTexCoords()[k].u, expected.GetTexCoords()[k].u) << i << " " << k;
            EXPECT_EQ(built.GetTexCoords()[k].v, expected.GetTexCoords()[k].v) << i << " " << k;
        }
    }
    // Once built, a mesh is edited in place as any other.
    map->SetVisibleTile(0, 0, true);
    EXPECT_EQ(CellPositions(*map, 0, 0), Quad(0, 0));
    // In view later, the last chunk gets its mesh then.
    group->SetTransform(Math::Matrix4::Translation(-1500.0f, -100.0f, 0.0f));
    RenderFrame();
    ASSERT_TRUE(map->GetChunk(2, 0).mesh);
    EXPECT_TRUE(map->GetChunk(2, 0).mesh->GetPositions() ==
                cellByCell->GetChunk(2, 0).mesh->GetPositions());
}

TEST_F(EngineTileMapView, AChunkThatShowsNoCellGetsNoMeshAndNoDrawAfterALoadAsBeforeOne) {
    // Every chunk in view (x from -400 to 400: chunks from -700, -188 and
    // 324), and each with a mesh before the load.
    const Core::Ref<TileMap> map = AddMap(-700.0f, -100.0f);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 3u);

    // A mostly empty map stored whole: cells shown in the middle chunk only.
    Core::Vector<TileMapCell> cells;
    for (std::uint32_t c = 0; c < 48; ++c)
        for (std::uint32_t r = 0; r < 16; ++r)
            cells.push_back(TileMapCell(c == 20 && r < 4 ? TileMapCell::Visible : 0, 0x11));
    map->LoadCells(cells);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer->ClearRecording();
        RenderFrame();
        EXPECT_EQ(renderer->GetDraws().size(), 1u);
        EXPECT_FALSE(map->GetChunk(0, 0).mesh);
        EXPECT_TRUE(map->GetChunk(1, 0).mesh);
        EXPECT_FALSE(map->GetChunk(2, 0).mesh);
    }

    // Shown cells hidden between the load and the first draw: no mesh.
    map->LoadCells(cells);
    for (std::uint32_t r = 0; r < 4; ++r)
        map->SetVisibleTile(20, r, false);
    renderer->ClearRecording();
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());
    EXPECT_FALSE(map->GetChunk(1, 0).mesh);

    // A cell shown later gives its chunk a mesh, as on a map never loaded.
    map->SetVisibleTile(40, 7, true);
    renderer->ClearRecording();
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    ASSERT_TRUE(map->GetChunk(2, 0).mesh);
    EXPECT_EQ(CellPositions(*map, 40, 7), Quad(40, 7));
}

TEST(EngineTileMap, CloneSharesTheBankAndOwnsItsMeshes) {
    const Core::Ref<TileBank> bank = Bank(256);
    bank->SetAnimation(0x07, {{0x08, 0.1f}, {0x09, 0.1f}});
    // Two chunks across; only the first has a cell shown.
    const Core::Ref<TileMap> map = Map(17, 3, bank);
    map->SetCell(1, 2, TileMapCell(TileMapCell::Visible | TileMapCell::FlipVertical, 0x44));
    map->SetOpacity(0.5f);
    map->Update(0.2f);
    ASSERT_EQ(map->GetAnimationFrame(0x07), 1u);

    const Core::Ref<TileMap> copy(map->Clone());
    EXPECT_EQ(copy->GetTileBank().Get(), bank.Get());
    EXPECT_EQ(copy->GetAnimationFrame(0x07), 0u);
    EXPECT_FLOAT_EQ(copy->GetOpacity(), 0.5f);
    EXPECT_EQ(copy->GetCell(1, 2), map->GetCell(1, 2));
    EXPECT_EQ(CellPositions(*copy, 1, 2), Quad(1, 2));
    EXPECT_NE(copy->GetEffect().Get(), map->GetEffect().Get());
    EXPECT_EQ(copy->GetEffect()->GetObject(Renderer::Effect::TextureObject).Get(),
              bank->GetTexture().Get());
    EXPECT_NE(copy->GetChunk(0, 0).mesh.Get(), map->GetChunk(0, 0).mesh.Get());

    copy->SetVisibleTile(1, 2, false);
    EXPECT_EQ(CellPositions(*map, 1, 2), Quad(1, 2));
    EXPECT_TRUE(map->GetVisibleTile(1, 2));

    // The chunk without a mesh is copied without one; showing a cell there
    // gives the copy its own mesh and leaves the original's chunk as it was.
    EXPECT_FALSE(copy->GetChunk(1, 0).mesh);
    copy->SetVisibleTile(16, 1, true);
    ASSERT_TRUE(copy->GetChunk(1, 0).mesh);
    EXPECT_EQ(CellPositions(*copy, 16, 1), Quad(16, 1));
    EXPECT_FALSE(map->GetChunk(1, 0).mesh);
}

TEST(EngineTileMap, MapsWithoutColumnsOrRowsHaveNoChunks) {
    for (const auto& [columns, rows] : {std::pair{0u, 4u}, std::pair{4u, 0u}, std::pair{0u, 0u}}) {
        const Core::Ref<TileMap> map = Map(columns, rows, Bank(256));
        EXPECT_EQ(map->GetChunkColumnsCount() * map->GetChunkRowsCount(), 0u);
        EXPECT_EQ(map->GetRowsCount(), 0u);
        EngineTest::SceneSetup scene;
        scene.Add(map);
        scene.RenderFrame();
        EXPECT_TRUE(scene.renderer->GetDraws().empty());
    }
}

// --- The bank's record.

std::vector<std::uint8_t> SavedBytes(const Core::MemoryFile& file) {
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST(EngineTileBank, RecordRoundTripsByteForByte) {
    const auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    // "\TileMaps" twice: the path is kept from the last one on.
    const Core::Ref<TileBank> bank(new TileBank(Renderer::TextureRegistry::GetTexture(
        "C:\\Game\\Resources\\TileMaps\\old\\TileMaps\\level1\\bank.png", false)));
    bank->SetAnimation(0x00, {{0x01, 0.25f}});
    bank->SetAnimation(0xFF, {{0x10, 0.5f}, {0x20, 1.5f}});

    Core::MemoryFile first;
    first.WriteObject(bank.Get());
    const std::vector<std::uint8_t> bytes = SavedBytes(first);
    const char path[] = "TileMaps\\level1\\bank.png";
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), path, path + sizeof path - 1), bytes.end());

    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const Core::Ref<TileBank> loaded(reader.ReadObjectAs<TileBank>());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetRemaining(), 0u);
    // Without a resource folder the image is asked for as "\" + the path.
    EXPECT_EQ(loaded->GetTexture()->GetFileName(), "\\TileMaps\\level1\\bank.png");
    ASSERT_EQ(loaded->GetAnimation(0xFF).size(), 2u);
    EXPECT_EQ(loaded->GetAnimation(0xFF)[1].tile, 0x20);
    EXPECT_FLOAT_EQ(loaded->GetAnimation(0xFF)[1].duration, 1.5f);
    EXPECT_EQ(loaded->GetAnimatedTileCount(), 2);

    Core::MemoryFile second;
    second.WriteObject(loaded.Get());
    EXPECT_EQ(SavedBytes(second), bytes);

    // Names without "\TileMaps" lose only the resource folder they were
    // loaded from (none here, so the one backslash).
    EXPECT_EQ(TileBank::StoredImagePath("\\Other\\bank.png"), "Other\\bank.png");
    EXPECT_EQ(TileBank::StoredImagePath("D:\\Other\\bank.png"), "D:\\Other\\bank.png");
}

// A bank's record: the image path and 256 empty animations.
std::vector<std::uint8_t> BankRecord(const char* path) {
    Core::MemoryFile file;
    file << path;
    for (int i = 0; i < TileBank::TileCount; ++i)
        file << std::uint32_t(0);
    return SavedBytes(file);
}

TEST(EngineTileBank, APathWithoutTileMapsRoundTripsByteForByte) {
    const auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    for (const char* path : {"Banks\\bank.png", "bank.png"}) {
        SCOPED_TRACE(path);
        std::vector<std::uint8_t> bytes = BankRecord(path);
        // Twice through: each save gives back the bytes that were read.
        for (int round = 0; round < 2; ++round) {
            Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            TileBank bank;
            bank.Load(reader);
            ASSERT_FALSE(reader.Failed());
            Core::MemoryFile writer;
            bank.Save(writer);
            EXPECT_EQ(SavedBytes(writer), bytes);
        }
    }
}

TEST(EngineTileBank, APathThatClimbsOutOfTheResourceFolderGivesTheDefaultPattern) {
    const auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    for (const char* path : {"..\\..\\secret.png", "TileMaps\\..\\..\\secret.png",
                             "TileMaps/../../secret.png", ".."}) {
        SCOPED_TRACE(path);
        const std::vector<std::uint8_t> bytes = BankRecord(path);
        Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        TileBank bank;
        bank.Load(reader);
        EXPECT_FALSE(reader.Failed());
        ASSERT_TRUE(bank.GetTexture());
        // The texture of the empty name: the default pattern, nothing opened.
        EXPECT_EQ(bank.GetTexture()->GetFileName(), "");
    }
    // Names that only look alike stay.
    const std::vector<std::uint8_t> bytes = BankRecord("TileMaps\\..hidden\\a..png");
    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    TileBank bank;
    bank.Load(reader);
    ASSERT_TRUE(bank.GetTexture());
    EXPECT_EQ(bank.GetTexture()->GetFileName(), "\\TileMaps\\..hidden\\a..png");
}

TEST(EngineTileBank, DamagedRecordsAreRefusedCleanly) {
    const auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    const Core::Ref<TileBank> bank(
        new TileBank(Renderer::TextureRegistry::GetTexture("x\\TileMaps\\a.png", false)));
    bank->SetAnimation(0x05, {{0x06, 0.5f}, {0x07, 0.5f}});
    Core::MemoryFile file;
    bank->Save(file);
    const std::vector<std::uint8_t> bytes = SavedBytes(file);

    // Every truncation fails cleanly; what was read stays consistent.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile cut(bytes.data(), static_cast<std::uint32_t>(length));
        TileBank partial;
        partial.Load(cut);
        EXPECT_TRUE(cut.Failed()) << length;
        EXPECT_LE(partial.GetAnimation(0x05).size(), 2u);
    }

    // A frame count far beyond the bytes left is refused before any room is
    // made for it.
    std::vector<std::uint8_t> huge = bytes;
    const std::size_t countOffset = 4 + std::strlen("TileMaps\\a.png");
    const std::uint32_t lots = 0x7FFFFFFF;
    std::memcpy(huge.data() + countOffset, &lots, 4);
    Core::MemoryFile damaged(huge.data(), static_cast<std::uint32_t>(huge.size()));
    TileBank refused;
    refused.Load(damaged);
    EXPECT_TRUE(damaged.Failed());
    EXPECT_TRUE(refused.GetAnimation(0x00).empty());
}

} // namespace
