#pragma once

// Engine::SceneGraph: the root of the scene tree and the owner of the render
// queue.
//
// The game creates one with the renderer, updates it once a frame
// (UpdateRoot) and renders it once per viewport of the level (RenderView):
// the level first writes how many viewports the frame has and which one is
// being drawn, since the queue draws HUD items only in the last one. A view
// walks the tree, which fills the queue, and then flushes the queue; the
// camera and the viewport put back the renderer's matrices, viewport and
// scissor afterwards.
//
// currentSceneGraph is the scene graph drawables consult (the view frustum
// to cull against, the viewport count and index): the newest one, set again
// by every UpdateRoot.
//
// The root reports the class name "Engine::Group" and saves nothing.

#include "core/Core_Ref.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_RenderQueue.h"
#include "math/Math_Color.h"
#include "math/Math_Frustum.h"
#include "renderer/Renderer_Effect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera;
class Viewport;

class SceneGraph : public Group {
public:
    // The scene graph drawables consult, or null.
    static SceneGraph* currentSceneGraph;

    // renderer is not counted and must outlive the scene graph. The new
    // scene graph's queue becomes the render queue, and the scene graph
    // becomes the current one.
    explicit SceneGraph(Renderer::IRenderer* renderer);
    // Stops being the current scene graph.
    ~SceneGraph() override;

    // A copy of the tree with a new render queue (given the same renderer),
    // which becomes the render queue; the copy becomes the current scene
    // graph and tells its subtree so.
    SceneGraph* Clone() override;
    // Nothing: the root is not part of any record.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

    int GetKind() const override;
    // Callback and controllers; the box carried by the (identity) world
    // matrix; the children's updates.
    void Update(float dt) override;
    // The bounds item when showBounds is set.
    void Render() override;

    // Does nothing; a hook for scene graphs that derive from this one.
    virtual void SceneHook();
    // The queue's Flush, then its Clear.
    virtual void FlushRenderQueue();
    // Becomes the current scene graph, then updates the tree.
    virtual void UpdateRoot(float dt);

    // Renders the tree from camera into viewport: the viewport's rectangle
    // set, the camera's projection and view set, the tree walked (filling
    // the queue), the viewport cleared, its background submitted, the queue
    // flushed, then the camera's and the viewport's saved state restored.
    // A missing camera or viewport, or a viewport without area, renders
    // nothing.
    void RenderView(const Core::Ref<Camera>& camera, const Core::Ref<Viewport>& viewport);
    // Clears the colour buffer of the whole display to color; the renderer's
    // viewport and scissor stay as they were.
    void ClearBackBuffer(const Math::Color& color);

    // The frustum of the view being rendered.
    const Math::Frustum& GetViewFrustum() const { return viewFrustum; }
    void SetViewportCount(int count) { viewportCount = count; }
    int GetViewportCount() const { return viewportCount; }
    void SetCurrentViewport(int index) { currentViewport = index; }
    int GetCurrentViewport() const { return currentViewport; }
    Renderer::IRenderer* GetRenderer() const { return renderer; }
    RenderQueue& GetRenderQueue() { return renderQueue; }

protected:
    SceneGraph(const SceneGraph& other);

private:
    Math::Frustum viewFrustum;
    Renderer::IRenderer* renderer;
    int viewportCount = 0;
    int currentViewport = 0;
    Core::Ref<Renderer::Effect> boundsEffect;
    // Last, so that it goes first: the queue's items hold meshes and effects
    // of the tree.
    RenderQueue renderQueue;
};

} // namespace Engine
