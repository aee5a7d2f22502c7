#pragma once

// Engine::Mesh: the engine's geometry container.
//
// Lists of vertex attributes (positions, colours, texture coordinates of
// unit 0), a list of 32-bit indices, a list of sub-meshes (inclusive ranges
// of elements) and a list of objects that travel with the geometry (a tile
// map attaches its effect to each chunk). The render queue hands the lists to
// the renderer as client arrays and draws one sub-mesh at a time; every mesh
// is drawn as triangles.
//
// A mesh is built once by its owner and then changed in place: a mesh whose
// element count is fixed (tile-map chunks, particle quads, the debug box) is
// rewritten every frame through the Set operations without allocating. Its
// owner reserves the lists once.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_CodeTables.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Mesh : public Core::Object {
public:
    // An inclusive range of elements (indices when the mesh has indices,
    // vertices otherwise).
    struct SubMesh {
        std::int32_t first = 0;
        std::int32_t last = 0;    // inclusive
        bool transparent = false; // items drawing it go to the render queue's blended list
    };

    // A texture coordinate of unit 0.
    struct TexCoord {
        float u = 0.0f;
        float v = 0.0f;
    };

    Mesh() = default;
    ~Mesh() override;

    // A deep copy: every list copied, every attached object cloned by its own
    // Clone.
    Mesh* Clone() override;

    // --- Building: each appends one element.
    void AddSubMesh(std::int32_t first, std::int32_t last, bool transparent) {
        subMeshes.push_back({first, last, transparent});
    }
    void AddPosition(const Math::Vector3D& position) { positions.push_back(position); }
    void AddColor(const Math::Color& color) { colors.push_back(color); }
    void AddTexCoord(float u, float v) { texCoords.push_back({u, v}); }
    void AddIndex(std::uint32_t index) { indices.push_back(index); }
    void AddObject(const Core::Ref<Core::Object>& object) { objects.push_back(object); }

    // Room for n elements; the lengths do not change.
    void ReservePositions(std::size_t n) { positions.reserve(n); }
    void ReserveColors(std::size_t n) { colors.reserve(n); }
    void ReserveTexCoords(std::size_t n) { texCoords.reserve(n); }
    void ReserveIndices(std::size_t n) { indices.reserve(n); }

    // --- Changing in place; i must be below the list's length.
    void SetPosition(std::size_t i, const Math::Vector3D& position) {
        assert(i < positions.size());
        positions[i] = position;
    }
    void SetColor(std::size_t i, const Math::Color& color) {
        assert(i < colors.size());
        colors[i] = color;
    }
    void SetTexCoord(std::size_t i, float u, float v) {
        assert(i < texCoords.size());
        texCoords[i] = {u, v};
    }

    // --- Reading.
    // i must be below GetSubMeshCount().
    const SubMesh& GetSubMesh(std::int32_t i) const {
        assert(i >= 0 && static_cast<std::size_t>(i) < subMeshes.size());
        return subMeshes[static_cast<std::size_t>(i)];
    }
    std::int32_t GetSubMeshCount() const { return static_cast<std::int32_t>(subMeshes.size()); }
    bool HasSubMesh(std::int32_t i) const {
        return i >= 0 && static_cast<std::size_t>(i) < subMeshes.size();
    }
    const Core::Vector<Math::Vector3D>& GetPositions() const { return positions; }
    const Core::Vector<Math::Color>& GetColors() const { return colors; }
    const Core::Vector<TexCoord>& GetTexCoords() const { return texCoords; }
    const Core::Vector<std::uint32_t>& GetIndices() const { return indices; }
    const Core::Vector<Core::Ref<Core::Object>>& GetObjects() const { return objects; }
    // Always triangles: no operation changes it.
    Renderer::PrimitiveKind GetPrimitiveKind() const { return primitiveKind; }

    // --- Drawing (the render queue).
    // Hands the lists to the renderer: the vertex array (left as it was when
    // there are no positions), the 32-bit index array (when there are
    // indices), no normals, the colour array or none, no secondary colours,
    // unit 0's texture coordinates or none, and the primitive kind.
    void SetArrays(Renderer::IRenderer& renderer) const;
    // Draws sub-mesh i: elements first to last.
    void DrawSubMesh(Renderer::IRenderer& renderer, std::int32_t i) const;
    // Switches off every array SetArrays may have set.
    void ClearArrays(Renderer::IRenderer& renderer) const;

private:
    Mesh(const Mesh& other);

    Core::Vector<SubMesh> subMeshes;
    Core::Vector<Math::Vector3D> positions;
    Core::Vector<Math::Color> colors;
    Core::Vector<TexCoord> texCoords;
    Core::Vector<std::uint32_t> indices;
    Core::Vector<Core::Ref<Core::Object>> objects;
    Renderer::PrimitiveKind primitiveKind = Renderer::PrimitiveTriangles;
};

} // namespace Engine
