// Cameras, viewports, text render contexts and the scene graph root.

#include "EngineTestSupport.h"

#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_PresetEffects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using EngineTest::TranslationOf;
using Renderer::Operation;

// Compares all sixteen elements within an absolute tolerance and names each one that differs by
// its index. Only the view matrix below is checked this way; the other matrices are compared with
// EXPECT_EQ.
void ExpectNear(const Math::Matrix4& actual, const Math::Matrix4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Adds nothing to the shared scene; it gives these tests their own suite name. The renderer,
// scene, camera, cameraGroup, viewport and Queue() they use come from the base.
class EngineView : public EngineTest::Scene {};

TEST_F(EngineView, ACameraLooksFromWhereItsGroupPutsIt) {
    cameraGroup->SetTransform(Math::Matrix4::Translation(100, 50, 0));
    // The group's new transform has to be carried down the tree before the camera's stored world
    // matrix and position are read.
    scene->UpdateRoot(0.0f);
    EXPECT_EQ(TranslationOf(camera->GetStoredWorldMatrix()), Math::Vector3D(100, 50, 0));
    EXPECT_EQ(camera->GetPosition(), Math::Vector3D(100, 50, 0));

    // The view matrix moves the world against the camera: a camera at (100, 50, 0) gives a
    // translation by (-100, -50, 0). The size passed here sets only the aspect ratio of the
    // projection, 800 / 600 = 4 / 3.
    camera->ApplyProjection(*renderer, 800, 600);
    ExpectNear(renderer->GetViewMatrix(), Math::Matrix4::Translation(-100, -50, 0), 1e-4f);
    EXPECT_EQ(renderer->GetProjectionMatrix(),
              Math::Matrix4::Perspective(45.0f, 4.0f / 3.0f, 0.1f, 10000.0f));
    // Pairs with ApplyProjection: afterwards the renderer holds default-constructed matrices
    // again, so nothing of this camera carries over into later drawing.
    camera->RestoreMatrices(*renderer);
    EXPECT_EQ(renderer->GetViewMatrix(), Math::Matrix4());
    EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4());
}

TEST_F(EngineView, TheFrustumFollowsTheCameraAndCanBeAskedForWithoutTheRenderer) {
    cameraGroup->SetTransform(
        Math::Matrix4::Translation(1000, 0, OrvaneTest::DrawableScene::CameraDistance));
    scene->UpdateRoot(0.0f);
    Math::Frustum asked;
    // Emptied just before the query, so that any call recorded afterwards can only come from
    // GetFrustum.
    renderer->ClearRecording();
    camera->GetFrustum(asked, 800, 600);
    EXPECT_TRUE(renderer->GetCalls().empty());

    // Sets the camera up for the same 800 x 600 size as the query above. All eight corners must
    // agree, so a caller may cull with GetFrustum before anything is applied to the renderer.
    camera->ApplyProjection(*renderer, 800, 600);
    const Math::Frustum& applied = camera->GetViewFrustum();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(asked.corners[i], applied.corners[i]) << i;
    // A box in front of the camera is inside; one behind the scene's left
    // edge is out.
    const Math::BoundingBox seen = Engine::BoundingVolume::MakeBox({990, -10, -1}, {1010, 10, 0});
    // The camera stands at x = 1000, so this box, ending at x = -970, lies at least 1970 units to
    // its left, while the first box spans only 10 units either side of it.
    const Math::BoundingBox unseen =
        Engine::BoundingVolume::MakeBox({-990, -10, -1}, {-970, 10, 0});
    EXPECT_EQ(applied.ClassifyBox(seen), Math::Classification::Inside);
    EXPECT_EQ(applied.ClassifyBox(unseen), Math::Classification::Outside);
    camera->RestoreMatrices(*renderer);

    // The view's frustum reaches the drawables through the scene graph.
    scene->RenderView(camera, viewport);
    EXPECT_EQ(Engine::SceneGraph::currentSceneGraph, scene.Get());
    EXPECT_EQ(scene->GetViewFrustum().ClassifyBox(seen), Math::Classification::Inside);
}

TEST(EngineCamera, ANewCameraHasAUnitLocalBoxAndAWorldBoxTenTimesAsLarge) {
    Core::Ref<Engine::Camera> camera(new Engine::Camera(60.0f, 0.1f, 10000.0f));
    // Corners 0 and 6 are opposite ends of the box, so these two fix its whole extent: 2 units a
    // side locally and 20 in the world.
    EXPECT_EQ(camera->GetBoundingVolume().GetLocalBox().corners[0], Math::Vector3D(1, 1, 1));
    EXPECT_EQ(camera->GetBoundingVolume().GetLocalBox().corners[6], Math::Vector3D(-1, -1, -1));
    EXPECT_EQ(camera->GetBoundingVolume().GetWorldBox().corners[0], Math::Vector3D(10, 10, 10));
    EXPECT_EQ(camera->GetBoundingVolume().GetWorldBox().corners[6], Math::Vector3D(-10, -10, -10));
    EXPECT_TRUE(camera->GetEffect()->isBlended);

    // Changed from the constructor's 60 before cloning, so the copy must take the camera's present
    // value and not the one it was built with.
    camera->SetFOV(30.0f);
    Core::Ref<Engine::Camera> copy(camera->Clone());
    EXPECT_EQ(copy->GetFOV(), 30.0f);
    EXPECT_EQ(copy->GetEffect(), camera->GetEffect());
    EXPECT_EQ(copy->GetFarPlane(), 10000.0f);
}

TEST_F(EngineView, AViewportSetsItsRectangleAndScissorForAViewOnly) {
    Core::Ref<Engine::Viewport> port(new Engine::Viewport(0, 0, 800, 600));
    // A rectangle unlike the port's own, so that End putting it back can be told from End leaving
    // the port's in place.
    renderer->SetViewport({5, 6, 7, 8, 0.0f, 1.0f});
    const Renderer::ViewportRect before = renderer->GetViewport();
    Renderer::ScissorState scissorBefore;
    renderer->GetScissor(scissorBefore);

    port->Begin(*renderer);
    EXPECT_EQ(renderer->GetViewport(), (Renderer::ViewportRect{0, 0, 800, 600, 0.0f, 1.0f}));
    const Renderer::ScissorState& scissor = renderer->GetStates().scissor;
    EXPECT_TRUE(scissor.isEnabled);
    EXPECT_EQ(scissor.width, 800);
    EXPECT_EQ(scissor.height, 600);
    // End must follow Begin on the same renderer: it brings back both the viewport rectangle and
    // the scissor state that stood before Begin.
    port->End(*renderer);
    EXPECT_EQ(renderer->GetViewport(), before);
    EXPECT_TRUE(renderer->GetStates().scissor == scissorBefore);
}

TEST_F(EngineView, ClearTakesEveryBufferAndClearColorBufferOnlyColour) {
    viewport->SetClearColor({1, 0, 0, 1});
    renderer->ClearRecording();
    viewport->Clear(*renderer);
    viewport->ClearColorBuffer(*renderer);
    // The whole list is compared, so each of the two methods must show as exactly one clear, in
    // the order they were called.
    EXPECT_EQ(renderer->GetCallNames(),
              (std::vector<std::string>{"ClearBuffers", "ClearColorBuffer"}));
    EXPECT_EQ(renderer->GetClearColor(), (Math::Color{1, 0, 0, 1}));
}

TEST_F(EngineView, ABackgroundIsAQuadOverTheViewportInPixels) {
    Core::Ref<Engine::Viewport> port(new Engine::Viewport(100, 50, 300, 200));
    // With no background set, submitting is allowed and queues nothing.
    port->SubmitBackground();
    EXPECT_TRUE(Queue().GetBackgrounds().empty());

    // The size is given to the renderer under the same path before SetBackground names it.
    renderer->SetTextureSize("\\Resources\\sky.png", 64, 64);
    port->SetBackground("\\Resources\\sky.png");
    ASSERT_TRUE(port->GetBackground());
    EXPECT_FALSE(port->GetBackground()->HasMipmaps());
    port->SubmitBackground();
    ASSERT_EQ(Queue().GetBackgrounds().size(), 1u);
    const Engine::TextRenderContext& quad = Queue().GetBackgrounds()[0];
    // The corners run round the rectangle from its origin: x goes from 100 to 100 + 300 = 400 and
    // y from 50 to 50 + 200 = 250.
    EXPECT_EQ(quad.positions[0], Math::Vector3D(100, 50, 0));
    EXPECT_EQ(quad.positions[1], Math::Vector3D(400, 50, 0));
    EXPECT_EQ(quad.positions[2], Math::Vector3D(400, 250, 0));
    EXPECT_EQ(quad.positions[3], Math::Vector3D(100, 250, 0));
    // Texture coordinates are stored in pairs, one pair a corner, so elements 4 and 5 belong to
    // corner 2 at (400, 250). The value 1 in both stretches the image once over the viewport.
    EXPECT_EQ(quad.texCoords[4], 1.0f);
    EXPECT_EQ(quad.texCoords[5], 1.0f);
    EXPECT_EQ(quad.color, Math::Color::White);
    EXPECT_EQ(quad.effect, Queue().GetBackgroundEffect());
    EXPECT_EQ(quad.texture, port->GetBackground());
    // The quad above is a reference into the queue's list and must not be read after this.
    Queue().Clear();
}

TEST(EngineTextRenderContext, ResetGivesBackANewContext) {
    Core::Ref<Engine::TextRenderContext> context(new Engine::TextRenderContext());
    EXPECT_FALSE(context->HasEffect());
    EXPECT_EQ(context->GetIndexCount(), 6);
    EXPECT_EQ(context->GetColor(), Math::Color::Black);
    Core::Ref<Renderer::Effect> effect = Renderer::CreateBlendedEffect();
    Core::Ref<Renderer::ITexture> texture(Renderer::FakeTexture::Create(8, 8));
    // The context now shares the effect and the texture with the test's own references. The counts
    // of 1 checked after Reset show that it let go of both.
    context->effect = effect;
    context->texture = texture;
    context->matrix = Math::Matrix4::Translation(1, 2, 3);
    context->positions[2] = {4, 5, 6};
    context->texCoords[3] = 0.5f;
    context->color = Math::Color::White;
    // Out of range for a quad of four corners, so it cannot pass for a default index.
    context->indices[0] = 9;
    context->depth = 3.0f;
    context->stateFlag = 0;
    context->primitiveKind = Renderer::PrimitiveLines;

    context->Reset();
    // A new context is the yardstick for the fields whose defaults are not spelled out below.
    const Engine::TextRenderContext fresh;
    EXPECT_FALSE(context->HasEffect());
    EXPECT_FALSE(context->GetTexture());
    EXPECT_EQ(effect->GetReferenceCount(), 1);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    EXPECT_EQ(context->matrix, fresh.matrix);
    EXPECT_EQ(context->positions[2], fresh.positions[2]);
    EXPECT_EQ(context->texCoords[3], 0.0f);
    EXPECT_EQ(context->color, fresh.color);
    EXPECT_EQ(context->indices[0], 0);
    EXPECT_EQ(context->indices[5], 3);
    EXPECT_EQ(context->depth, 0.0f);
    EXPECT_EQ(context->GetStateFlag(), 1);
    EXPECT_EQ(context->GetPrimitiveKind(), Renderer::PrimitiveTriangles);
    // Reset restores the drawing fields but leaves the context's own reference count alone; the
    // Ref above still holds it.
    EXPECT_EQ(context->GetReferenceCount(), 1);
}

TEST_F(EngineView, ClearBackBufferClearsOnlyColourOverTheWholeDisplay) {
    const Renderer::ViewportRect rect{10, 20, 30, 40, 0.0f, 1.0f};
    renderer->SetViewport(rect);
    // Cleared after the test's own SetViewport, so that the list of calls compared at the end
    // starts with those of ClearBackBuffer.
    renderer->ClearRecording();
    scene->ClearBackBuffer({0, 1, 0, 1});
    EXPECT_EQ(renderer->CountCalls(Operation::ClearColorBuffer), 1u);
    EXPECT_EQ(renderer->CountCalls(Operation::ClearBuffers), 0u);
    EXPECT_EQ(renderer->GetClearColor(), (Math::Color{0, 1, 0, 1}));
    EXPECT_EQ(renderer->GetViewport(), rect);
    EXPECT_FALSE(renderer->GetStates().scissor.isEnabled);
    // The whole display as viewport and scissor around the clear, then back.
    EXPECT_EQ(renderer->GetCallNames(Renderer::CallFilter::WithoutGetters),
              (std::vector<std::string>{"SetViewport", "SetScissor", "ClearColorBuffer",
                                        "SetViewport", "SetScissor"}));
}

TEST_F(EngineView, TheRootIsTheCurrentSceneGraphAndItsQueueTheRenderQueue) {
    EXPECT_EQ(Engine::SceneGraph::currentSceneGraph, scene.Get());
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), &Queue());
    EXPECT_EQ(Queue().GetRenderer(), renderer.Get());
    {
        // Constructing a second root makes it current at once, without an update.
        Engine::SceneGraph other(renderer.Get());
        EXPECT_EQ(Engine::SceneGraph::currentSceneGraph, &other);
        // Updating a root makes it current again, so with several roots alive the last one
        // constructed or updated is the one in force.
        scene->UpdateRoot(0.0f);
        EXPECT_EQ(Engine::SceneGraph::currentSceneGraph, scene.Get());
        // Makes the inner root current before its scope ends, so its destructor is the one that
        // has to clear the pointers. They become null and do not fall back to the outer scene,
        // which is still alive.
        other.UpdateRoot(0.0f);
    }
    // A destroyed root leaves no dangling current scene graph or queue.
    EXPECT_EQ(Engine::SceneGraph::currentSceneGraph, nullptr);
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), nullptr);
}

TEST_F(EngineView, ACloneOfTheRootCopiesTheTreeAndBringsItsOwnQueue) {
    scene->SetViewportCount(1);
    // Cloning has a side effect: the copy takes over as current scene graph and its queue as the
    // render queue, though both roots draw on the same renderer.
    Core::Ref<Engine::SceneGraph> copy(scene->Clone());
    EXPECT_EQ(Engine::SceneGraph::currentSceneGraph, copy.Get());
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), &copy->GetRenderQueue());
    EXPECT_EQ(copy->GetRenderQueue().GetRenderer(), renderer.Get());
    EXPECT_EQ(copy->GetChildCount(), scene->GetChildCount());
    // The children are cloned too, not shared, and each copy's parent link has to lead to the new
    // root.
    EXPECT_NE(copy->GetChild(0), scene->GetChild(0));
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.Get());

    // The copy draws on its own.
    copy->UpdateRoot(0.0f);
    // Relies on the scene's first child being a group whose first child is the camera. The cast to
    // Group is unchecked; the one to Camera gives null on a mismatch, which the assertion below
    // catches.
    Core::Ref<Engine::Camera> cameraCopy(dynamic_cast<Engine::Camera*>(
        static_cast<Engine::Group*>(copy->GetChild(0).Get())->GetChild(0).Get()));
    ASSERT_TRUE(cameraCopy);
    copy->RenderView(cameraCopy, viewport);
    // The recording is not emptied in this test, so this counts every full clear so far: the
    // single one comes from the copy's view.
    EXPECT_EQ(renderer->CountCalls(Operation::ClearBuffers), 1u);
}

} // namespace
