/*
 * Lends the mesh's lists to the renderer as raw pointers, draws ranges of them and then withdraws
 * them. The order is SetArrays, the DrawSubMesh calls, ClearArrays, and the lists must not grow or
 * be destroyed in between.
 */
#include "engine/Engine_Mesh.h"

#include "renderer/Renderer_IRenderer.h"

namespace Engine {

// The renderer reads the lists as packed float arrays.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float));
static_assert(sizeof(Math::Color) == 4 * sizeof(float));
static_assert(sizeof(Mesh::TexCoord) == 2 * sizeof(float));

Mesh::~Mesh() = default;

Mesh::Mesh(const Mesh& other)
    : Core::Object(other), subMeshes(other.subMeshes), positions(other.positions),
      colors(other.colors), texCoords(other.texCoords), indices(other.indices),
      primitiveKind(other.primitiveKind) {
    objects.reserve(other.objects.size());
    // A null entry stays null, so each object keeps its index in the copy.
    for (const Core::Ref<Core::Object>& object : other.objects)
        objects.emplace_back(object ? object->Clone() : nullptr);
}

Mesh* Mesh::Clone() {
    return new (__FILE__, __LINE__) Mesh(*this);
}

void Mesh::SetArrays(Renderer::IRenderer& renderer) const {
    // front() needs a non-empty list. An empty position or index list leaves the renderer's
    // earlier array set, so a mesh drawn before must have been cleared.
    if (!positions.empty())
        renderer.SetVertexArray(&positions.front().x);
    if (!indices.empty())
        renderer.SetIndexArray32(indices.data());
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(colors.empty() ? nullptr : &colors.front().r);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, texCoords.empty() ? nullptr : &texCoords.front().u);
    renderer.SetPrimitiveKind(primitiveKind);
}

void Mesh::DrawSubMesh(Renderer::IRenderer& renderer, std::int32_t i) const {
    const SubMesh& subMesh = GetSubMesh(i);
    // Both ends are included: first 0 and last 5 cover six elements, two triangles.
    renderer.DrawRange(subMesh.first, subMesh.last);
}

void Mesh::ClearArrays(Renderer::IRenderer& renderer) const {
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray32(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

} // namespace Engine
