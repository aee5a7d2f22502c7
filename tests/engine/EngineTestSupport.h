#pragma once

// Fixtures of the scene-graph tests: a recording renderer, a scene graph
// drawing with it, a camera under its own transformation group, a viewport,
// and a drawable that submits whatever item a test gives it.

#include "support/DrawableScenes.h"
#include "support/TestDisplay.h"
#include "support/VirtualSlot.h"

#include "engine/Engine_Camera.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

namespace EngineTest {

// A leaf that submits a copy of item each time the tree is drawn.
class ItemDrawable : public Engine::Node {
public:
    explicit ItemDrawable(const Engine::RenderItem& item = {}) : item(item) {}
    void Draw(const Math::Frustum&) override { Render(); }
    void RenderTree() override { Render(); }
    void Render() override {
        Engine::RenderItem copy = item;
        Engine::RenderQueue::GetInstance()->Submit(copy);
    }
    Engine::RenderItem item;
};

// The translation part of a matrix.
inline Math::Vector3D TranslationOf(const Math::Matrix4& m) {
    return {m.m[12], m.m[13], m.m[14]};
}

// The shared scene (OrvaneTest::DrawableScene) on a recording renderer of
// 800 x 600 with one full-window viewport, for tests that need a scene of
// their own.
struct SceneSetup {
    SceneSetup()
        : renderer(Renderer::RecordingRenderer::Create(800, 600)), drawables(renderer.Get()),
          scene(drawables.scene), cameraGroup(drawables.cameraGroup), camera(drawables.camera),
          viewport(new Engine::Viewport(0, 0, 800, 600)) {
        scene->SetViewportCount(1);
        scene->SetCurrentViewport(0);
    }

    // Hangs node under the root.
    void Add(const Core::Ref<Engine::Node>& node) { scene->AddChild(node); }

    // One frame of one view: the update by dt, then the view.
    void RenderFrame(float dt = 0.0f) {
        scene->UpdateRoot(dt);
        scene->RenderView(camera, viewport);
    }

    Core::Ref<Renderer::RecordingRenderer> renderer;
    OrvaneTest::DrawableScene drawables;
    Core::Ref<Engine::SceneGraph> scene;
    Core::Ref<Engine::TransformationGroup> cameraGroup;
    Core::Ref<Engine::Camera> camera;
    Core::Ref<Engine::Viewport> viewport;
};

// The scene of SceneSetup (the game's default camera, looking down -z) as a
// test fixture.
class Scene : public ::testing::Test, protected SceneSetup {
protected:
    Engine::RenderQueue& Queue() { return scene->GetRenderQueue(); }

    // Adds a drawable submitting item under the root.
    Core::Ref<ItemDrawable> AddItem(const Engine::RenderItem& item) {
        Core::Ref<ItemDrawable> drawable(new ItemDrawable(item));
        scene->AddChild(drawable);
        return drawable;
    }
};

} // namespace EngineTest
