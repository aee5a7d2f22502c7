#pragma once

// Engine::Drawable: the base of the scene graph's leaves that draw (tile
// maps, sprites, particle systems, lines and circles).
//
// A drawable's per-view walk is its own Render: Draw and RenderTree both
// call it. Render decides whether the drawable is in view with the one cull
// check below and describes what it wants drawn as render items, made by
// the named makers, which it hands to the render queue (Submit). Nothing
// here calls the renderer.
//
// The class adds no virtual operation of its own, so a leaf keeps the
// node's operations in the node's order.
//
// A new drawable: derive from Drawable, give it a bounding box
// (boundingVolume) and a Render that returns early when IsCulled, then makes
// its items with the makers and submits them.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_RenderItem.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

class Drawable : public Node {
public:
    // --- Node: the walk of a leaf is its Render.
    void Draw(const Math::Frustum& frustum) override;
    void RenderTree() override;

protected:
    Drawable() = default;
    Drawable(const Drawable& other) = default;

    // The cull check: whether worldBox (in world space) lies wholly outside
    // the view being rendered. HUD drawables are never culled, nor is
    // anything drawn outside a scene graph's view.
    bool IsCulled(const Math::BoundingBox& worldBox) const;
    // Carries the bounding volume's box by world first (its world box then
    // follows the drawable), then IsCulled.
    bool IsCulledAt(const Math::Matrix4& world);

    // --- Makers of render items. Each copies the HUD flag into isOverlay,
    // and the node's orderAtDepth into the item's.

    // A textured quad: the render queue's unit quad (centred, side 1)
    // carried by world, showing the part of texture that textureMatrix
    // selects, tinted by color. Drawn blended, and batched with like
    // neighbours.
    RenderItem MakeQuadItem(const Core::Ref<Renderer::ITexture>& texture,
                            const Math::Matrix4& world, const Math::Matrix4& textureMatrix,
                            const Math::Color& color) const;
    // Sub-mesh 0 of a mesh (a chunk of tiles), drawn with effect, whose
    // object entry 1 carries the texture.
    RenderItem MakeMeshChunkItem(const Core::Ref<Mesh>& mesh,
                                 const Core::Ref<Renderer::Effect>& effect,
                                 const Math::Matrix4& world, const Math::Color& color) const;
    // A particle mesh drawn with the queue's particle effect, texture and
    // the two blend factors (Renderer::BlendFactor codes).
    RenderItem MakeParticlesItem(const Core::Ref<Mesh>& mesh,
                                 const Core::Ref<Renderer::ITexture>& texture,
                                 std::int32_t srcBlendFactor, std::int32_t dstBlendFactor,
                                 const Math::Matrix4& world) const;
    // Line segments, two points each, in color. The points are not copied:
    // they must stay as they are until the queue has been flushed.
    RenderItem MakeLinesItem(const Core::Vector<Math::Vector3D>& points, const Math::Matrix4& world,
                             const Math::Color& color) const;

    // Hands item to the render queue (which may set its effect and mesh);
    // nothing without a queue.
    static void Submit(RenderItem& item);

private:
    // An item at world in color, with the HUD flag and orderAtDepth: what
    // every maker starts from.
    RenderItem PlacedItem(const Math::Matrix4& world, const Math::Color& color) const;
};

} // namespace Engine
