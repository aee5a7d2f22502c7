/*
 * Keeps a box in two frames and mirrors the world one into a debug mesh. SetBox replaces both
 * boxes and the mesh positions, TransformCorners rebuilds the world corners from the local ones,
 * and Merge widens the world box. Neither of the last two touches the mesh, so UpdateDebugMesh has
 * to run after them before the mesh is shown.
 */
#include "engine/Engine_BoundingVolume.h"

#include "core/Core_Random.h"

#include <cstdint>
#include <span>

namespace Engine {

namespace {

// The twelve triangles of the box's six faces, over the corner numbering of
// Math::BoundingBox.
constexpr std::uint32_t BoxIndices[36] = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                          5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};

float RandomUnit() {
    return static_cast<float>(Core::Random() / static_cast<double>(Core::RandomMax));
}

} // namespace

BoundingVolume::BoundingVolume() {
    // Three separate statements: the draws are taken red, green, blue.
    Math::Color color;
    color.r = RandomUnit();
    color.g = RandomUnit();
    color.b = RandomUnit();
    color.a = 0.5f;
    BuildDebugMesh(color);
}

// A copy takes no draws from the random generator, unlike a new volume.
BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : worldBox(other.worldBox), localBox(other.localBox),
      debugMesh(other.debugMesh ? other.debugMesh->Clone() : nullptr) {}

BoundingVolume::~BoundingVolume() = default;

void BoundingVolume::BuildDebugMesh(const Math::Color& color) {
    Core::Ref<Mesh> mesh(new (__FILE__, __LINE__) Mesh());
    // The 36 indices are numbered 0 to 35, so 35 is the last index, not a count.
    mesh->AddSubMesh(0, 35, true);
    mesh->ReservePositions(8);
    mesh->ReserveColors(8);
    mesh->ReserveIndices(36);
    for (int i = 0; i < 8; ++i) {
        mesh->AddPosition({0.0f, 0.0f, 0.0f});
        mesh->AddColor(color);
    }
    for (std::uint32_t index : BoxIndices)
        mesh->AddIndex(index);
    // The eight positions are still at the origin here and take the box's shape at the next
    // UpdateDebugMesh.
    debugMesh = mesh;

    constexpr float h = DefaultHalfSize;
    localBox = Math::BoundingBox();
    Math::Vector3D* c = localBox.corners;
    c[0] = {h, h, h};
    c[1] = {-h, h, h};
    c[2] = {-h, h, -h};
    c[3] = {h, h, -h};
    c[4] = {h, -h, h};
    c[5] = {-h, -h, h};
    c[6] = {-h, -h, -h};
    c[7] = {h, -h, -h};
    worldBox = localBox;
}

void BoundingVolume::SetBox(const Math::BoundingBox& box) {
    localBox = box;
    worldBox = box;
    UpdateDebugMesh();
}

// Starts from localBox each time, so repeated calls do not accumulate, and corners widened by an
// earlier Merge are overwritten.
void BoundingVolume::TransformCorners(const Math::Matrix4& m) {
    for (int i = 0; i < 8; ++i)
        worldBox.corners[i] = m * localBox.corners[i];
}

void BoundingVolume::Merge(const Math::BoundingBox& other) {
    Math::BoundingBox::Enclose(worldBox, other, 0.0f, worldBox);
}

void BoundingVolume::UpdateDebugMesh() {
    for (int i = 0; i < 8; ++i)
        debugMesh->SetPosition(static_cast<std::size_t>(i), worldBox.corners[i]);
}

// Two opposite corners are enough for Enclose: with low (-1, -1, -1) and high (1, 1, 1), one
// corner is high, seven are low, and the box around them is the full cube.
Math::BoundingBox BoundingVolume::MakeBox(const Math::Vector3D& low, const Math::Vector3D& high) {
    Math::BoundingBox span;
    span.corners[0] = high;
    for (int i = 1; i < 8; ++i)
        span.corners[i] = low;
    return Math::BoundingBox::Enclose(std::span<const Math::BoundingBox>(&span, 1), 0.0f);
}

} // namespace Engine
