// Meshes and bounding volumes: building, drawing through the renderer's
// arrays, deep copies, and the debug box with its random colour.

#include "engine/Engine_Mesh.h"
#include "core/Core_Random.h"
#include "engine/Engine_BoundingVolume.h"
#include "renderer/Renderer_PresetEffects.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

using Engine::BoundingVolume;
using Engine::Mesh;

Core::Ref<Mesh> NewMesh() {
    return Core::Ref<Mesh>(new Mesh());
}

TEST(EngineBoundingVolume, ANewVolumeIsTheCubeOfHalfSizeFiveWithATranslucentDebugBox) {
    BoundingVolume volume;
    // Corners 0 to 3 lie at +y and corners 4 to 7 at -y, so corner i and corner i + 4 differ only
    // in y. Corner 0 is the largest corner and corner 6 the smallest, and the merge test reads a
    // box's extent from those two.
    const Math::Vector3D expected[8] = {{5, 5, 5},  {-5, 5, 5},  {-5, 5, -5},  {5, 5, -5},
                                        {5, -5, 5}, {-5, -5, 5}, {-5, -5, -5}, {5, -5, -5}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(volume.GetLocalBox().corners[i], expected[i]) << i;
        EXPECT_EQ(volume.GetWorldBox().corners[i], expected[i]) << i;
    }
    EXPECT_EQ(volume.GetLocalBox().center, Math::Vector3D());

    const Mesh& mesh = *volume.GetDebugMesh();
    EXPECT_EQ(mesh.GetPositions().size(), 8u);
    ASSERT_EQ(mesh.GetColors().size(), 8u);
    for (const Math::Color& color : mesh.GetColors())
        EXPECT_EQ(color.a, 0.5f);
    // Six faces of two triangles with three indices each make 36. The last index of a sub-mesh is
    // inclusive, so 0 to 35 covers them all.
    EXPECT_EQ(mesh.GetIndices().size(), 36u);
    EXPECT_TRUE(mesh.GetTexCoords().empty());
    ASSERT_EQ(mesh.GetSubMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMesh(0).first, 0);
    EXPECT_EQ(mesh.GetSubMesh(0).last, 35);
    EXPECT_TRUE(mesh.GetSubMesh(0).transparent);
    EXPECT_EQ(mesh.GetPrimitiveKind(), Renderer::PrimitiveTriangles);
}

// The numbers are drawn first from a known seed, then the same seed is set again and the volume is
// built. The constructor has to draw red, green and blue in that order and nothing more: one draw
// too many or too few and the next number would not be the fourth one remembered here.
TEST(EngineBoundingVolume, EachVolumeTakesThreeDrawsOfTheEngineGenerator) {
    Core::SeedRandom(1234);
    const int red = Core::Random(), green = Core::Random(), blue = Core::Random();
    const int after = Core::Random();

    Core::SeedRandom(1234);
    BoundingVolume volume;
    const Math::Color color = volume.GetDebugMesh()->GetColors()[0];
    EXPECT_FLOAT_EQ(color.r, static_cast<float>(red / 32767.0));
    EXPECT_FLOAT_EQ(color.g, static_cast<float>(green / 32767.0));
    EXPECT_FLOAT_EQ(color.b, static_cast<float>(blue / 32767.0));
    EXPECT_EQ(Core::Random(), after);

    // A copy draws nothing and has a debug mesh of its own.
    Core::SeedRandom(99);
    // The first number after seed 99. If copying a volume drew a colour, the generator would
    // already be past it when asked again.
    const int next = Core::Random();
    Core::SeedRandom(99);
    BoundingVolume copy(volume);
    EXPECT_EQ(Core::Random(), next);
    EXPECT_NE(copy.GetDebugMesh(), volume.GetDebugMesh());
    EXPECT_EQ(copy.GetDebugMesh()->GetColors()[0], color);
}

// Centre and planes of the world box stay as they were, so code that reads them after
// TransformCorners still sees the box before the move.
TEST(EngineBoundingVolume, TransformCornersMovesOnlyTheWorldCorners) {
    BoundingVolume volume;
    volume.SetBox(BoundingVolume::MakeBox({-1, -2, -3}, {1, 2, 3}));
    const Math::BoundingBox before = volume.GetWorldBox();
    volume.TransformCorners(Math::Matrix4::Translation(10, 0, 0));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(volume.GetWorldBox().corners[i], before.corners[i] + Math::Vector3D(10, 0, 0))
            << i;
        EXPECT_EQ(volume.GetLocalBox().corners[i], before.corners[i]);
    }
    EXPECT_EQ(volume.GetWorldBox().center, before.center);
    EXPECT_EQ(volume.GetWorldBox().planes[0].d, before.planes[0].d);

    // The debug box follows only when refreshed.
    EXPECT_EQ(volume.GetDebugMesh()->GetPositions()[0], before.corners[0]);
    volume.UpdateDebugMesh();
    // Corner 0 was (1, 2, 3) and has moved by 10 along x.
    EXPECT_EQ(volume.GetDebugMesh()->GetPositions()[0], Math::Vector3D(11, 2, 3));
}

TEST(EngineBoundingVolume, MergeEnclosesBothBoxes) {
    BoundingVolume volume;
    // The cube spans -5 to 5 on each axis, the added box 20 to 30 in x and 0 to 1 in y and z.
    // Together they reach from -5 to 30 in x, with the centre at (-5 + 30) / 2 = 12.5, and keep
    // the cube's extent in y and z.
    volume.Merge(BoundingVolume::MakeBox({20, 0, 0}, {30, 1, 1}));
    EXPECT_EQ(volume.GetWorldBox().corners[0], Math::Vector3D(30, 5, 5));
    EXPECT_EQ(volume.GetWorldBox().corners[6], Math::Vector3D(-5, -5, -5));
    EXPECT_EQ(volume.GetWorldBox().center, Math::Vector3D(12.5f, 0, 0));
}

TEST(EngineMesh, SetArraysHandsOverOnlyTheListsItHas) {
    auto renderer = Renderer::RecordingRenderer::Create(800, 600);
    // A pointer that is not null tells an array that SetArrays left alone from one that it
    // switched off.
    const float earlier[3] = {};
    renderer->SetVertexArray(earlier);
    renderer->SetColorArray(earlier);

    Core::Ref<Mesh> empty = NewMesh();
    empty->SetArrays(*renderer);
    EXPECT_EQ(renderer->GetVertexArray(), earlier); // no positions: untouched
    EXPECT_EQ(renderer->GetColorArray(), nullptr);  // no colours: off
    EXPECT_EQ(renderer->GetTexCoordArray(0), nullptr);

    Core::Ref<Mesh> mesh = NewMesh();
    for (int i = 0; i < 6; ++i) {
        mesh->AddPosition({static_cast<float>(i), 0, 0});
        mesh->AddColor(Math::Color::White);
        mesh->AddTexCoord(0.5f, 0.25f);
        // The indices run backwards, so index 0 names vertex 5. A draw that ignored them would
        // start at (0, 0, 0) instead of (5, 0, 0).
        mesh->AddIndex(static_cast<std::uint32_t>(5 - i));
    }
    // Both ends of a range count: 0 to 5 draws six indices, 2 to 3 draws two.
    mesh->AddSubMesh(0, 5, false);
    mesh->AddSubMesh(2, 3, false);
    mesh->SetArrays(*renderer);
    EXPECT_EQ(renderer->GetVertexArray(), &mesh->GetPositions()[0].x);
    EXPECT_EQ(renderer->GetColorArray(), &mesh->GetColors()[0].r);
    EXPECT_EQ(renderer->GetIndexArray(), mesh->GetIndices().data());
    EXPECT_FALSE(renderer->HasIndices16());

    renderer->ClearRecording();
    mesh->DrawSubMesh(*renderer, 0);
    mesh->DrawSubMesh(*renderer, 1);
    ASSERT_EQ(renderer->GetDraws().size(), 2u);
    EXPECT_EQ(renderer->GetDraws()[0].count, 6);
    EXPECT_EQ(renderer->GetDraws()[0].positions[0], Math::Vector3D(5, 0, 0)); // through the indices
    EXPECT_EQ(renderer->GetDraws()[1].count, 2);
    EXPECT_EQ(renderer->GetDraws()[1].first, 2);

    mesh->ClearArrays(*renderer);
    EXPECT_EQ(renderer->GetVertexArray(), nullptr);
    EXPECT_EQ(renderer->GetIndexArray(), nullptr);
    EXPECT_EQ(renderer->GetColorArray(), nullptr);
    EXPECT_EQ(renderer->GetTexCoordArray(0), nullptr);
}

TEST(EngineMesh, ACloneIsDeepDownToTheAttachedObjects) {
    Core::Ref<Mesh> mesh = NewMesh();
    Core::Ref<Renderer::Effect> effect = Renderer::CreateTileMapEffect();
    mesh->AddObject(effect);
    mesh->AddPosition({1, 2, 3});
    mesh->AddColor(Math::Color::Black);
    mesh->AddTexCoord(0.5f, 0.5f);
    mesh->AddIndex(0);
    mesh->AddSubMesh(0, 0, true);

    Core::Ref<Mesh> copy(mesh->Clone());
    ASSERT_EQ(copy->GetObjects().size(), 1u);
    EXPECT_NE(copy->GetObjects()[0], effect);
    EXPECT_NE(dynamic_cast<Renderer::Effect*>(copy->GetObjects()[0].Get()), nullptr);
    EXPECT_EQ(copy->GetPositions()[0], Math::Vector3D(1, 2, 3));
    EXPECT_TRUE(copy->GetSubMesh(0).transparent);

    // Written to the copy and then looked up in the source, where a shared list would show the new
    // values.
    copy->SetPosition(0, {7, 7, 7});
    copy->SetTexCoord(0, 1, 1);
    EXPECT_EQ(mesh->GetPositions()[0], Math::Vector3D(1, 2, 3));
    EXPECT_EQ(mesh->GetTexCoords()[0].u, 0.5f);
}

TEST(EngineMesh, InPlaceChangesKeepTheStorage) {
    Core::Ref<Mesh> mesh = NewMesh();
    // SetArrays hands the renderer plain pointers into these lists. Overwriting positions frame
    // after frame must therefore not move the storage, or the renderer would be left with an
    // address that is no longer valid.
    mesh->ReservePositions(4);
    for (int i = 0; i < 4; ++i)
        mesh->AddPosition({});
    const Math::Vector3D* storage = mesh->GetPositions().data();
    for (int frame = 0; frame < 3; ++frame)
        for (std::size_t i = 0; i < 4; ++i)
            mesh->SetPosition(i, {static_cast<float>(frame), 0, 0});
    EXPECT_EQ(mesh->GetPositions().data(), storage);
    EXPECT_EQ(mesh->GetPositions()[3].x, 2.0f);
}

} // namespace
