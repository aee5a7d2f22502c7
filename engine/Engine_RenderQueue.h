#pragma once

// Engine::RenderQueue: between the scene's drawables and the renderer.
//
// While a view is rendered, drawables describe what they want drawn as
// Engine::RenderItem values and Submit them; the viewport submits its
// background; the GUI adds its screen objects. The queue files each item by
// how it must be drawn, and Flush draws, in this order:
//   1. backgrounds, in submission order, in a projection whose units are the
//      viewport's pixels (texture binds, technique begins and pass
//      applications shared by neighbours are made once);
//   2. opaque items (a mesh, an effect that does not blend, a sub-mesh that
//      is not transparent), grouped by effect, mesh and sub-mesh;
//   3. blended items, back to front: ascending z of the world translation;
//   4. on the last viewport of the frame only, overlay (HUD) items, back to
//      front, over the whole display in a camera whose units are pixels at
//      z = 0 (origin at the display's centre, y up).
// Items of one depth in the blended and overlay lists are drawn by
// ascending RenderItem::orderAtDepth, then in the order they were submitted
// (the scene graph's order: its layers in turn, a layer's objects in the
// order they entered it): a rule the content can rely on, where a sort
// alone would leave them in no defined order.
// Clear then empties the per-view lists. Screen objects are drawn when the
// GUI draws itself (RenderScreenObjects), sorted by their depth, over the
// whole display with the origin at its bottom left.
//
// Every item is drawn with the first pass of the first technique of its
// effect; the technique restores the states the pass changed. Within a pass
// (never across passes or views), neighbours in the drawing order that are
// unit quads of one effect, one texture and one primitive kind are drawn
// as one batch: their corners carried by their world matrices, their
// texture coordinates by their texture matrices and their colours given to
// each corner, all on the processor into arrays the queue keeps, then one
// draw with identity world and texture matrices. A quad without like
// neighbours is a batch of one, drawn the same way, so a quad's pixels do
// not depend on its neighbours; back-to-front order is kept, since only
// neighbours merge. The queue
// restores the renderer's view and projection matrices, viewport and scissor
// around each pass it sets them for.
//
// There is one queue, a member of the scene graph; GetInstance reaches it.
// It runs every frame and allocates nothing in a steady scene: the lists and
// the sort keys keep their capacity, and sorting moves 8- or 24-byte keys,
// never items.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_ScreenObject.h"
#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ParticleEffect.h"

#include <cstdint>

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera;

// Sorts depth keys (a depth's order bits in the high 32 bits, an item's
// index in the low 32) into ascending order, as std::sort does. Keys pushed
// in ascending index order (every list the queue sorts) are sorted by
// their depth bits alone, stably, in a few counting passes: a frame of
// thousands of sprites sorts in linear time. scratch is working room kept
// between frames.
void SortDepthKeys(Core::Vector<std::uint64_t>& keys, Core::Vector<std::uint64_t>& scratch);

class RenderQueue {
public:
    // Builds the five shared effects and the unit quad, and becomes the
    // instance GetInstance returns.
    RenderQueue();
    // Stops being the instance.
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The queue, or null when none exists.
    static RenderQueue* GetInstance();

    // The renderer everything is drawn with (not counted). Without one,
    // Flush and RenderScreenObjects draw nothing.
    void SetRenderer(Renderer::IRenderer* renderer) { this->renderer = renderer; }
    Renderer::IRenderer* GetRenderer() const { return renderer; }
    // The camera of the view about to be rendered (counted).
    void SetCamera(const Core::Ref<Camera>& camera);
    const Core::Ref<Camera>& GetCamera() const;

    // Files a copy of item, or drops it:
    //   useDefaultQuad: the quad effect and unit quad go on the item; it is
    //     blended, or overlay (kept only on the last viewport) when isOverlay;
    //   isOverlay: kept only on the last viewport, with the particle effect
    //     when useParticleEffect;
    //   a mesh: the particle effect when useParticleEffect; blended when its
    //     sub-mesh is transparent or the submitted effect blends, else opaque;
    //   no mesh: points and lines are blended; other kinds are dropped.
    // Items that could not be drawn are dropped too: a mesh item whose
    // subMeshIndex names no sub-mesh, and an item left without an effect to
    // draw it with.
    void Submit(RenderItem& item);
    // A background with a texture gets the background effect (on the
    // caller's object too) and a copy is kept; one without is ignored.
    void SubmitBackground(TextRenderContext& background);
    // Draws the lists of the current view (see above).
    void Flush();
    // Empties the opaque, blended and background lists, and the overlay
    // list on the last viewport. Capacities stay.
    void Clear();

    // Keeps object when it has its effect; ignores it otherwise.
    void AddScreenObject(const Core::Ref<ScreenObject>& object);
    void ClearScreenObjects();
    // Draws the screen objects, ascending by depth, each with its own index
    // count, then empties the list.
    void RenderScreenObjects();

    // Whether runs of like unit quads are drawn as one batch (on at start).
    // Off, every quad is a draw of its own, as a reference.
    void SetBatching(bool on) { batching = on; }
    bool IsBatching() const { return batching; }

    // Whether the view being rendered is the last of the frame: the current
    // scene graph's current viewport is its viewport count - 1.
    static bool IsLastViewport();

    // --- Inspection.
    const Core::Vector<RenderItem>& GetOpaqueItems() const { return opaqueItems; }
    const Core::Vector<RenderItem>& GetBlendedItems() const { return blendedItems; }
    const Core::Vector<RenderItem>& GetOverlayItems() const { return overlayItems; }
    const Core::Vector<TextRenderContext>& GetBackgrounds() const { return backgrounds; }
    const Core::Vector<Core::Ref<ScreenObject>>& GetScreenObjects() const { return screenObjects; }
    const Core::Ref<Renderer::Effect>& GetLinesEffect() const { return linesEffect; }
    const Core::Ref<Renderer::Effect>& GetPointsEffect() const { return pointsEffect; }
    const Core::Ref<Renderer::Effect>& GetQuadEffect() const { return quadEffect; }
    const Core::Ref<Renderer::Effect>& GetBackgroundEffect() const { return backgroundEffect; }
    const Core::Ref<Renderer::ParticleEffect>& GetParticleEffect() const { return particleEffect; }
    const Core::Ref<Mesh>& GetQuadMesh() const { return quadMesh; }

    // Distance of the overlay camera from the plane z = 0 for a display
    // height in pixels: one unit is one pixel there (724.264 for 600).
    static float OverlayCameraDistance(float displayHeight);

private:
    // A key of the opaque sort: effect, mesh and sub-mesh, and the item.
    struct BatchKey {
        std::uintptr_t effect;
        std::uintptr_t mesh;
        std::int32_t subMesh;
        std::uint32_t item;
    };

    Renderer::Effect* EffectFor(const RenderItem& item) const;
    void DrawBackgrounds(Renderer::IRenderer& renderer);
    void DrawOpaque();
    // Writes each item's depth and draws the list back to front.
    void DrawByDepth(Core::Vector<RenderItem>& items);
    // Within each run of depthKeys of one depth, the items of items by
    // ascending orderAtDepth, stably.
    void OrderWithinDepths(const Core::Vector<RenderItem>& items);
    void DrawOverlay(Renderer::IRenderer& renderer);
    // Draws the screen objects in the order of depthKeys, over the whole
    // display; the renderer's matrices, viewport and scissor come back after.
    void DrawScreenObjects(Renderer::IRenderer& renderer, std::int32_t width, std::int32_t height);
    void DrawItem(Renderer::IRenderer& renderer, const RenderItem& item);
    // Whether item may join a batch, and whether two such items may share
    // one.
    bool IsBatchable(const RenderItem& item) const;
    static bool SameBatch(const RenderItem& a, const RenderItem& b);
    bool GeneratesTexCoords(const Renderer::Effect& effect) const;
    // Draws the items of depthKeys[first, last) as one batch.
    void DrawQuadBatch(Renderer::IRenderer& renderer, const Core::Vector<RenderItem>& items,
                       std::size_t first, std::size_t last);

    Renderer::IRenderer* renderer = nullptr;
    Core::Ref<Camera> camera;
    Core::Vector<RenderItem> opaqueItems;
    Core::Vector<RenderItem> overlayItems;
    Core::Vector<RenderItem> blendedItems;
    Core::Vector<Core::Ref<ScreenObject>> screenObjects;
    Core::Vector<TextRenderContext> backgrounds;
    Core::Ref<Renderer::Effect> linesEffect;
    Core::Ref<Renderer::Effect> pointsEffect;
    Core::Ref<Renderer::Effect> quadEffect;
    Core::Ref<Renderer::Effect> backgroundEffect;
    Core::Ref<Renderer::ParticleEffect> particleEffect;
    Core::Ref<Mesh> quadMesh;

    // Sort keys, kept between frames so that sorting allocates nothing.
    Core::Vector<std::uint64_t> depthKeys;
    Core::Vector<std::uint64_t> depthKeyScratch;
    Core::Vector<BatchKey> batchKeys;

    // A batch's vertices: positions (3 floats), texture coordinates (2) and
    // colours (4), six vertices a quad; kept between frames, so a steady
    // scene allocates nothing.
    bool batching = true;
    Core::Vector<float> batchPositions;
    Core::Vector<float> batchTexCoords;
    Core::Vector<float> batchColors;
};

} // namespace Engine
