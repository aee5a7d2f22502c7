/*
 * Turns what a leaf wants drawn into render items and passes them to the render queue. Both
 * tree-walk entries lead to the leaf's Render, which can test the view with IsCulled or
 * IsCulledAt, build an item with a maker and hand it to Submit. The makers share PlacedItem for
 * the common fields and then set those that tell the queue which kind of item it is.
 */
#include "engine/Engine_Drawable.h"

#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"

namespace Engine {

void Drawable::Draw(const Math::Frustum&) {
    Render();
}

void Drawable::RenderTree() {
    Render();
}

bool Drawable::IsCulled(const Math::BoundingBox& worldBox) const {
    if (hudObject)
        return false;
    const SceneGraph* sceneGraph = SceneGraph::currentSceneGraph;
    // Only a box wholly outside is culled; one that straddles the frustum's edge is still drawn.
    return sceneGraph != nullptr &&
           sceneGraph->GetViewFrustum().ClassifyBox(worldBox) == Math::Classification::Outside;
}

bool Drawable::IsCulledAt(const Math::Matrix4& world) {
    // A HUD drawable returns before the transform, so its world box keeps its earlier corners.
    if (hudObject)
        return false;
    boundingVolume.TransformCorners(world);
    return IsCulled(boundingVolume.GetWorldBox());
}

// Fields not set here keep RenderItem's defaults unless the calling maker fills them in.
RenderItem Drawable::PlacedItem(const Math::Matrix4& world, const Math::Color& color) const {
    RenderItem item;
    item.world = world;
    item.color = color;
    item.isOverlay = hudObject;
    item.orderAtDepth = orderAtDepth;
    return item;
}

// Sets no mesh: the useDefaultQuad flag asks the queue for its own quad.
RenderItem Drawable::MakeQuadItem(const Core::Ref<Renderer::ITexture>& texture,
                                  const Math::Matrix4& world, const Math::Matrix4& textureMatrix,
                                  const Math::Color& color) const {
    RenderItem item = PlacedItem(world, color);
    item.useDefaultQuad = true;
    item.texture = texture;
    item.textureMatrix = textureMatrix;
    item.subMeshIndex = 0;
    return item;
}

RenderItem Drawable::MakeMeshChunkItem(const Core::Ref<Mesh>& mesh,
                                       const Core::Ref<Renderer::Effect>& effect,
                                       const Math::Matrix4& world, const Math::Color& color) const {
    RenderItem item = PlacedItem(world, color);
    item.effect = effect;
    item.mesh = mesh;
    item.subMeshIndex = 0;
    return item;
}

RenderItem Drawable::MakeParticlesItem(const Core::Ref<Mesh>& mesh,
                                       const Core::Ref<Renderer::ITexture>& texture,
                                       std::int32_t srcBlendFactor, std::int32_t dstBlendFactor,
                                       const Math::Matrix4& world) const {
    RenderItem item = PlacedItem(world, Math::Color::White);
    item.mesh = mesh;
    item.texture = texture;
    item.subMeshIndex = 0;
    item.useParticleEffect = true;
    item.srcBlendFactor = srcBlendFactor;
    item.dstBlendFactor = dstBlendFactor;
    return item;
}

RenderItem Drawable::MakeLinesItem(const Core::Vector<Math::Vector3D>& points,
                                   const Math::Matrix4& world, const Math::Color& color) const {
    RenderItem item = PlacedItem(world, color);
    // The item borrows the vector's storage, so adding points or destroying the vector before the
    // flush would leave this pointer dangling.
    item.vertexArray = points.empty() ? nullptr : points.data();
    // Counts points, not segments: 5 segments give 10.
    item.vertexCount = static_cast<std::int32_t>(points.size());
    item.primitiveKind = Renderer::PrimitiveLines;
    return item;
}

void Drawable::Submit(RenderItem& item) {
    // Without a queue the item is dropped silently, so a leaf's Render can run without checking
    // for one.
    if (RenderQueue* queue = RenderQueue::GetInstance())
        queue->Submit(item);
}

} // namespace Engine
