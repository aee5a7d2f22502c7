/*
 * Takes the root of the scene tree through a frame: UpdateRoot makes it current and updates the
 * tree, and each RenderView call draws that tree for one camera and viewport. Drawing has two
 * phases, since Draw fills the queue and FlushRenderQueue draws and empties it. RenderView gives
 * the camera to its own renderQueue, while the flush goes to RenderQueue::GetInstance, so the two
 * must be the same queue.
 */
#include "engine/Engine_SceneGraph.h"

#include "engine/Engine_Camera.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_PresetEffects.h"

namespace Engine {

SceneGraph* SceneGraph::currentSceneGraph = nullptr;

SceneGraph::SceneGraph(Renderer::IRenderer* renderer)
    : renderer(renderer), boundsEffect(Renderer::CreateBlendedEffect()) {
    renderQueue.SetRenderer(renderer);
    currentSceneGraph = this;
}

SceneGraph::SceneGraph(const SceneGraph& other)
    : Group(other), renderer(other.renderer), viewportCount(other.viewportCount),
      currentViewport(other.currentViewport), boundsEffect(Renderer::CreateBlendedEffect()) {
    renderQueue.SetRenderer(renderer);
    // The Group part is copied before this object's own members exist, so the subtree learns of
    // its new root only here, in the body.
    SetSceneGraph(this);
    currentSceneGraph = this;
}

SceneGraph::~SceneGraph() {
    // A newer scene graph may have become current in the meantime, and it must stay so when an
    // older one is destroyed.
    if (currentSceneGraph == this)
        currentSceneGraph = nullptr;
}

SceneGraph* SceneGraph::Clone() {
    return new (__FILE__, __LINE__) SceneGraph(*this);
}

Core::File& SceneGraph::Save(Core::File& file) {
    return file;
}

Core::File& SceneGraph::Load(Core::File& file) {
    return file;
}

int SceneGraph::GetKind() const {
    return KindSceneGraph;
}

void SceneGraph::Update(float dt) {
    // The returned reference is held until the function ends, so it also spans the controllers'
    // and the children's updates.
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    UpdateControllers(dt);
    boundingVolume.TransformCorners(worldMatrix);
    UpdateChildren(dt);
}

void SceneGraph::Render() {
    if (showBounds)
        SubmitBoundsItem(boundsEffect);
}

void SceneGraph::SceneHook() {}

void SceneGraph::FlushRenderQueue() {
    if (RenderQueue* queue = RenderQueue::GetInstance()) {
        queue->Flush();
        queue->Clear();
    }
}

void SceneGraph::UpdateRoot(float dt) {
    currentSceneGraph = this;
    Update(dt);
}

void SceneGraph::RenderView(const Core::Ref<Camera>& camera, const Core::Ref<Viewport>& viewport) {
    if (!camera || !viewport || !viewport->HasArea() || renderer == nullptr)
        return;
    renderQueue.SetCamera(camera);
    viewport->Begin(*renderer);
    camera->ApplyProjection(*renderer, viewport->GetWidth(), viewport->GetHeight());
    // Stored before the walk because drawables cull against this frustum while Draw runs.
    viewFrustum = camera->GetViewFrustum();
    Draw(viewFrustum);
    // Only the flush draws, so the view is cleared before anything of it
    // reaches the screen.
    viewport->Clear(*renderer);
    viewport->SubmitBackground();
    FlushRenderQueue();
    // Undone in reverse order of the set-up: the viewport began first, so it ends last.
    camera->RestoreMatrices(*renderer);
    viewport->End(*renderer);
}

void SceneGraph::ClearBackBuffer(const Math::Color& color) {
    if (renderer == nullptr)
        return;
    const Renderer::RendererSettings settings = renderer->GetSettings();
    Viewport display(0, 0, settings.width, settings.height);
    display.Begin(*renderer);
    display.SetClearColor(color);
    display.ClearColorBuffer(*renderer);
    display.End(*renderer);
}

} // namespace Engine
