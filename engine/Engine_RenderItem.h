#pragma once

// Engine::RenderItem: one drawing request that a drawable hands to the
// render queue (Engine::RenderQueue::Submit) while the scene is walked.
//
// A plain value record: the queue keeps a copy (counting the three
// referenced objects), so a drawable may reuse or drop its item right after
// submitting it. The array vertexArray points to is not copied: it must stay
// valid and unchanged until the queue has been flushed.
//
// Drawables make their items with Engine::Drawable's makers (MakeQuadItem
// for a sprite's textured quad, MakeMeshChunkItem for a tile-map chunk,
// MakeParticlesItem, MakeLinesItem), which fill the fields each kind needs
// and copy the node's HUD flag into isOverlay. Bounds displays give a debug
// mesh, a blended effect, subMeshIndex 0 and an identity world (the mesh is
// in world space).

#include "core/Core_Ref.h"
#include "engine/Engine_Mesh.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

struct RenderItem {
    // World matrix of the item; the z of its translation is the item's depth.
    Math::Matrix4 world;
    // Texture matrix of unit 0 for mesh items (a sprite selects its frame).
    Math::Matrix4 textureMatrix;
    // The renderer's current colour while the item is drawn.
    Math::Color color = Math::Color::White;
    // Whose first technique's first pass draws the item. Required for mesh
    // items unless useDefaultQuad or useParticleEffect supplies it.
    Core::Ref<Renderer::Effect> effect;
    // The geometry; null for an item drawn from vertexArray.
    Core::Ref<Mesh> mesh;
    // Bound to unit 0 through the queue's shared effects (default quads and
    // particles); other items carry their texture in their effect's entry 1.
    Core::Ref<Renderer::ITexture> texture;
    // For items without a mesh it also picks the effect: points (0) and
    // lines (1) are drawn with the queue's untextured effects; other kinds
    // without a mesh are dropped.
    std::int32_t primitiveKind = Renderer::PrimitiveTriangles;
    // Positions of an item without a mesh; not owned.
    const Math::Vector3D* vertexArray = nullptr;
    // Sort key of the blended and overlay lists; the queue writes it.
    float depth = 0.0f;
    // The sub-mesh of mesh to draw.
    std::int32_t subMeshIndex = -1;
    // Vertices of an item without a mesh.
    std::int32_t vertexCount = 0;
    // Blend factors (Renderer::BlendFactor codes) of a particle item.
    std::int32_t srcBlendFactor = Renderer::BlendSourceAlpha;
    std::int32_t dstBlendFactor = Renderer::BlendOneMinusSourceAlpha;
    // Draw as the queue's unit quad with its modulated-texture effect.
    bool useDefaultQuad = false;
    // HUD item: drawn once a frame, after the last viewport, over the whole
    // display in a camera whose units are pixels.
    bool isOverlay = false;
    // Among blended or overlay items of one depth: drawn by
    // ascending orderAtDepth, then in the order they were submitted.
    std::int8_t orderAtDepth = 0;
    // Draw with the queue's particle effect and this item's blend factors.
    bool useParticleEffect = false;
};

} // namespace Engine
