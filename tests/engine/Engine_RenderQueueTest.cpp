// The render queue: how items are filed, the order of the passes, the
// overlay camera, backgrounds, screen objects, and what every pass leaves
// the renderer as it found it.

#include "EngineTestSupport.h"

#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_ScreenObject.h"
#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_PresetEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Engine::RenderItem;
using Engine::RenderQueue;
using EngineTest::TranslationOf;
using Renderer::Operation;

// The name given here comes back from GetFileName, so it is the label by which DrawLabels tells
// one textured draw from another.
Core::Ref<Renderer::ITexture> Texture(const char* name) {
    return Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(32, 32, name));
}

// A sprite-like item: the queue's textured unit quad at depth z.
RenderItem Quad(const Core::Ref<Renderer::ITexture>& texture, float z, bool overlay = false) {
    // Mesh and effect stay unset on purpose: Submit fills in the queue's own quad mesh and quad
    // effect for an item that asks for the default quad.
    RenderItem item;
    item.useDefaultQuad = true;
    item.isOverlay = overlay;
    item.texture = texture;
    item.subMeshIndex = 0;
    // Only z varies, since it is the depth by which the queue orders blended items. In these tests
    // a smaller z lies further back, so -5 is drawn before 0.
    item.world = Math::Matrix4::Translation(0, 0, z);
    return item;
}

// A three-vertex mesh with one sub-mesh.
Core::Ref<Engine::Mesh> Triangle(bool transparent) {
    Core::Ref<Engine::Mesh> mesh(new Engine::Mesh());
    mesh->AddPosition({0, 0, 0});
    mesh->AddPosition({1, 0, 0});
    mesh->AddPosition({0, 1, 0});
    // The sub-mesh runs from vertex 0 to vertex 2 with both ends included, which gives the three
    // vertices that the first test finds in the draw. The flag alone can make the queue file the
    // item as blended, even with an opaque effect.
    mesh->AddSubMesh(0, 2, transparent);
    return mesh;
}

// Distinct x values serve as names, because an untextured draw is labelled by its world x. The
// effect may be null, which the filing test uses to get an item dropped and the particle test to
// let the queue supply its shared effect.
RenderItem MeshItem(const Core::Ref<Engine::Mesh>& mesh, const Core::Ref<Renderer::Effect>& effect,
                    float x, float z = 0.0f) {
    RenderItem item;
    item.mesh = mesh;
    item.effect = effect;
    item.subMeshIndex = 0;
    item.world = Math::Matrix4::Translation(x, 0, z);
    return item;
}

// Two points for a line item; they must outlive the frame that draws it.
const Math::Vector3D linePoints[2] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

// "x" and the world translation's x, for draws without a texture.
std::string WorldLabel(const Math::Matrix4& world) {
    // Element 12 holds the x translation, and the cast cuts off any fraction, so 7.0 becomes "x7".
    // Labels stay distinct only while tests use different whole numbers for x.
    char label[32];
    std::snprintf(label, sizeof label, "x%d", static_cast<int>(world.m[12]));
    return label;
}

// The fixture puts readable names on what the recording renderer saw. An item added to the scene
// stays there, so each later view or frame files and draws it again until the test ends.
class EngineRenderQueue : public EngineTest::Scene {
protected:
    // Each draw named by its texture's file name, else by its world x.
    std::vector<std::string> DrawLabels() const {
        // The labels follow the order of the recording, which keeps growing until ClearRecording.
        // A test that renders two views without clearing reads the draws of both, the earlier view
        // first.
        std::vector<std::string> labels;
        for (const Renderer::RecordedDraw& draw : renderer->GetDraws()) {
            if (draw.GetTexture())
                labels.emplace_back(draw.GetTexture()->GetFileName());
            else
                labels.push_back(WorldLabel(draw.world));
        }
        return labels;
    }
};

TEST_F(EngineRenderQueue, PassesRunBackgroundOpaqueBlendedBackToFrontThenOverlay) {
    // The items are added in an order that differs from the expected one: the overlay comes first,
    // the nearer quad before the further one and the opaque mesh last. Passing therefore depends
    // on the queue's passes and sorting and not on the order of submission.
    viewport->SetBackgroundTexture(Texture("background"));
    AddItem(Quad(Texture("hud"), 0.0f, true));
    AddItem(Quad(Texture("front"), 0.0f));
    AddItem(Quad(Texture("back"), -5.0f));
    // Opaque, and further back than everything blended: drawn before all.
    AddItem(MeshItem(Triangle(false), Renderer::CreateUntexturedEffect(), 7.0f, -100.0f));

    RenderFrame();
    EXPECT_EQ(DrawLabels(), (std::vector<std::string>{"background", "x7", "back", "front", "hud"}));

    // The indices below follow the labels just checked: 0 is the background, 1 the opaque mesh, 2
    // and 3 the blended quads from back to front, and 4 the overlay.
    const auto& draws = renderer->GetDraws();
    // Backgrounds in the viewport's pixels.
    EXPECT_EQ(draws[0].projection, Math::Matrix4::Orthographic2D(0, 800, 0, 600));
    // The third vertex of the background is the corner opposite the origin, so the picture spans
    // the whole 800 by 600 viewport.
    EXPECT_EQ(draws[0].positions[2], Math::Vector3D(800, 600, 0));
    // The scene in the camera's view.
    EXPECT_EQ(draws[2].projection,
              Math::Matrix4::Perspective(45.0f, 800.0f / 600.0f, 0.1f, 10000.0f));
    // The quad comes with no effect of its own, so the blending seen here is that of the effect
    // the queue gave it.
    EXPECT_TRUE(draws[2].states.alphaBlending.isEnabled);
    EXPECT_EQ(draws[1].count, 3);
    // The overlay camera: one unit a pixel at z = 0.
    const Renderer::RecordedDraw& hud = draws[4];
    // The near plane of 1.0, against 0.1 for the scene camera, shows that the overlay pass has a
    // projection of its own; angle and aspect ratio are the same.
    EXPECT_EQ(hud.projection, Math::Matrix4::Perspective(45.0f, 800.0f / 600.0f, 1.0f, 10000.0f));
    // Element 14 is the z translation. Moving the world by -724.264 is the same as standing the
    // camera at z = +724.264, looking at the plane z = 0.
    EXPECT_NEAR(hud.view.m[14], -RenderQueue::OverlayCameraDistance(600.0f), 1e-3f);
    EXPECT_EQ(hud.viewport, (Renderer::ViewportRect{0, 0, 800, 600, 0.0f, 1.0f}));
    EXPECT_FALSE(hud.states.scissor.isEnabled);
    // With a 45 degree view angle, half the height must fill the tangent of 22.5 degrees: 300 /
    // 0.414214 = 724.264. At that distance 600 units span 600 pixels.
    EXPECT_NEAR(RenderQueue::OverlayCameraDistance(600.0f), 724.264f, 1e-3f);
}

// A sprite-like item at depth z with an order at that depth.
RenderItem OrderedQuad(const char* name, float z, std::int8_t order) {
    // The order matters only between items of equal z. It is signed, so an item can be put below
    // those that keep order 0.
    RenderItem item = Quad(Texture(name), z);
    item.orderAtDepth = order;
    return item;
}

// Items of one depth keep no order a sort would give them: they are drawn
// by their order at that depth, then as they were submitted (the scene's
// order), so that content can say which of two pictures at one depth lies
// over the other. Short lists and long ones (sorted by counting passes)
// alike (the next case).
TEST_F(EngineRenderQueue, ItemsOfOneDepthAreDrawnByTheirOrderThereThenAsSubmitted) {
    // Depth outranks the order: "far" at z = -1 goes first despite its 5, and "near" at z = 1 goes
    // last despite its -5. Within z = 0 the orders -1, 0, 0, 1 give shadow, box, crate, hero,
    // where box precedes crate only because it was submitted earlier.
    AddItem(OrderedQuad("hero", 0.0f, 1));
    AddItem(OrderedQuad("box", 0.0f, 0));
    AddItem(OrderedQuad("shadow", 0.0f, -1));
    AddItem(OrderedQuad("far", -1.0f, 5));
    AddItem(OrderedQuad("crate", 0.0f, 0));
    AddItem(OrderedQuad("near", 1.0f, -5));
    RenderFrame();
    EXPECT_EQ(DrawLabels(),
              (std::vector<std::string>{"far", "shadow", "box", "crate", "hero", "near"}));
}

// Past the length at which depths are sorted by counting passes: the hero,
// submitted first, still comes after the 150 quads of its depth.
TEST_F(EngineRenderQueue, ItemsOfOneDepthAreDrawnByTheirOrderThereInLongListsToo) {
    AddItem(OrderedQuad("hero", 0.0f, 1));
    // Quads 0 to 149 share the hero's depth and quads 150 to 299 lie further back at -2. The hero
    // is thus last only if its order of 1 beats its place as the first item submitted.
    for (int i = 0; i < 300; ++i)
        AddItem(OrderedQuad(i % 2 == 0 ? "grass" : "stone", i < 150 ? 0.0f : -2.0f, 0));
    RenderFrame();
    const std::vector<std::string> labels = DrawLabels();
    // The assertion stops the test here on an empty list, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "hero");
    // Being last is not enough: a sort that wrote an entry twice could still end with the hero, so
    // its count is checked as well.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "hero"), 1);
}

TEST_F(EngineRenderQueue, OverlayItemsAreDrawnOnlyInTheLastViewportOfTheFrame) {
    AddItem(Quad(Texture("hud"), 0.0f, true));
    AddItem(Quad(Texture("scene"), 0.0f));
    // A HUD tile map's kind of item: a mesh of its own.
    RenderItem hudMesh = MeshItem(Triangle(true), Renderer::CreateBlendedEffect(), 9.0f, 1.0f);
    hudMesh.isOverlay = true;
    AddItem(hudMesh);
    Core::Ref<Engine::Viewport> left(new Engine::Viewport(0, 0, 400, 600));
    Core::Ref<Engine::Viewport> right(new Engine::Viewport(400, 0, 400, 600));

    // The frame is driven step by step instead of through RenderFrame, so that the queue can be
    // inspected between the two views.
    scene->UpdateRoot(0.0f);
    scene->SetViewportCount(2);
    scene->SetCurrentViewport(0);
    scene->RenderView(camera, left);
    EXPECT_EQ(DrawLabels(), (std::vector<std::string>{"scene"}));
    // The first view leaves no overlay items waiting for the second. Each view files the scene
    // afresh, and the overlay draws below come from the second view's own filing.
    EXPECT_TRUE(Queue().GetOverlayItems().empty());

    scene->SetCurrentViewport(1);
    scene->RenderView(camera, right);
    // The recording was not cleared between the views, so the first "scene" is the left view's
    // draw and the remaining three belong to the right view.
    EXPECT_EQ(DrawLabels(), (std::vector<std::string>{"scene", "scene", "hud", "x9"}));
    // The scene's second view was drawn into the right half.
    EXPECT_EQ(renderer->GetDraws()[1].viewport.x, 400);
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
}

TEST_F(EngineRenderQueue, ItemsAreFiledByHowTheyMustBeDrawn) {
    const Core::Ref<Renderer::Effect> solid = Renderer::CreateUntexturedEffect();
    const Core::Ref<Renderer::Effect> blended = Renderer::CreateBlendedEffect();
    // A line item holds a bare pointer to its points, so this array must outlive the items filed
    // from it.
    const Math::Vector3D line[2] = {{0, 0, 0}, {10, 0, 0}};
    RenderItem lines;
    lines.vertexArray = line;
    lines.vertexCount = 2;
    lines.primitiveKind = Renderer::PrimitiveLines;
    // This copy differs from the line item in its primitive kind alone, so the kind is what
    // decides that one is filed and the other dropped.
    RenderItem triangles = lines;
    triangles.primitiveKind = Renderer::PrimitiveTriangles;
    RenderItem noSubMesh = MeshItem(Triangle(false), solid, 0);
    noSubMesh.subMeshIndex = -1;

    struct Case {
        const char* what;
        RenderItem item;
        // Lists are told apart by address. The getters hand out the queue's own lists, whose
        // addresses stay the same while Submit makes them grow, even if their elements move.
        const Core::Vector<RenderItem>* expected; // null: dropped
    } cases[] = {
        {"opaque mesh", MeshItem(Triangle(false), solid, 0), &Queue().GetOpaqueItems()},
        {"transparent sub-mesh", MeshItem(Triangle(true), solid, 0), &Queue().GetBlendedItems()},
        {"blending effect", MeshItem(Triangle(false), blended, 0), &Queue().GetBlendedItems()},
        {"default quad", Quad(Texture("t"), 0), &Queue().GetBlendedItems()},
        {"lines without a mesh", lines, &Queue().GetBlendedItems()},
        {"triangles without a mesh", triangles, nullptr},
        {"mesh without an effect", MeshItem(Triangle(false), nullptr, 0), nullptr},
        {"sub-mesh index out of range", noSubMesh, nullptr},
        {"overlay quad", Quad(Texture("t"), 0, true), &Queue().GetOverlayItems()},
    };
    for (Case& c : cases) {
        // The cases add up in one queue without a Clear between them, so each is judged by how
        // much the lists grew and not by their sizes.
        const std::size_t before[3] = {Queue().GetOpaqueItems().size(),
                                       Queue().GetBlendedItems().size(),
                                       Queue().GetOverlayItems().size()};
        Queue().Submit(c.item);
        const std::size_t after[3] = {Queue().GetOpaqueItems().size(),
                                      Queue().GetBlendedItems().size(),
                                      Queue().GetOverlayItems().size()};
        const Core::Vector<RenderItem>* lists[3] = {
            &Queue().GetOpaqueItems(), &Queue().GetBlendedItems(), &Queue().GetOverlayItems()};
        // All three lists are checked for each case: the expected one must grow by one and the
        // others not at all. A null expectation matches none of them, so a dropped item must leave
        // all three unchanged.
        for (int list = 0; list < 3; ++list)
            EXPECT_EQ(after[list] - before[list], lists[list] == c.expected ? 1u : 0u) << c.what;
    }
    // A default quad leaves with the queue's effect and unit quad on it.
    const RenderItem& quad = Queue().GetBlendedItems()[2];
    // Index 2 depends on the order of the cases above: the transparent sub-mesh and the blending
    // effect fill blended entries 0 and 1, and the default quad comes third. A new blended case
    // placed before it would shift the index.
    EXPECT_EQ(quad.effect, Queue().GetQuadEffect());
    EXPECT_EQ(quad.mesh, Queue().GetQuadMesh());
    // This also lets go of the line item, whose pointer leads to this test's local array.
    Queue().Clear();
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
}

TEST_F(EngineRenderQueue, OpaqueItemsAreGroupedByEffectAndMesh) {
    const Core::Ref<Renderer::Effect> first = Renderer::CreateUntexturedEffect();
    const Core::Ref<Renderer::Effect> second = Renderer::CreateUntexturedEffect();
    const Core::Ref<Engine::Mesh> mesh = Triangle(false);
    // Submission alternates between the effects, so drawing in submission order would give x1, x2,
    // x3, x4 and fail. The mesh is shared, which leaves the effect as the only thing to group by.
    for (auto [effect, x] : {std::pair{first, 1.0f}, std::pair{second, 2.0f},
                             std::pair{first, 3.0f}, std::pair{second, 4.0f}})
        AddItem(MeshItem(mesh, effect, x));
    RenderFrame();
    std::vector<std::string> labels = DrawLabels();
    // The loop below reads four labels, so a wrong count has to end the test before it.
    ASSERT_EQ(labels.size(), 4u);
    // Items of one effect stand together, whichever effect goes first.
    const bool firstLeads = labels[0] == "x1" || labels[0] == "x3";
    // If the first effect leads, places 0 and 1 must be x1 or x3 and places 2 and 3 must not; if
    // the second leads, the reverse holds. The order inside each pair is left open.
    for (int i = 0; i < 4; ++i) {
        const bool isFirst = labels[i] == "x1" || labels[i] == "x3";
        EXPECT_EQ(isFirst, firstLeads == (i < 2)) << i;
    }
}

TEST_F(EngineRenderQueue, LinesAreDrawnUntexturedFromTheirPointsInTheirColour) {
    const Math::Vector3D points[4] = {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {0, 9, 0}};
    RenderItem item;
    item.vertexArray = points;
    item.vertexCount = 4;
    item.primitiveKind = Renderer::PrimitiveLines;
    item.color = {1, 0, 0, 0.5f};
    AddItem(item);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.primitiveKind, Renderer::PrimitiveLines);
    // The count is in vertices: four points make two separate segments.
    EXPECT_EQ(draw.count, 4);
    EXPECT_EQ(draw.positions[1], Math::Vector3D(10, 0, 0));
    EXPECT_EQ(draw.currentColor, item.color);
    EXPECT_FALSE(draw.GetTexture());
    // The draw must show no texture and no lighting, since either would alter the item's plain
    // colour.
    EXPECT_FALSE(draw.states.lighting.isEnabled);
    // The arrays are off again for whatever comes next.
    EXPECT_EQ(renderer->GetVertexArray(), nullptr);
}

TEST_F(EngineRenderQueue, EachParticleItemDrawsWithItsOwnBlendFactors) {
    // There is no effect on the item; useParticleEffect makes the queue lend it the shared
    // particle effect. Without that flag, a mesh item with no effect is dropped.
    RenderItem additive = MeshItem(Triangle(true), nullptr, 0, -1.0f);
    additive.useParticleEffect = true;
    additive.texture = Texture("spark");
    additive.srcBlendFactor = Renderer::BlendOne;
    additive.dstBlendFactor = Renderer::BlendOne;
    // The copy keeps the texture and the particle flag and changes only the factors and the depth.
    // At z = 1 it lies in front of the additive item at -1, so it is drawn second.
    RenderItem plain = additive;
    plain.srcBlendFactor = Renderer::BlendSourceAlpha;
    plain.dstBlendFactor = Renderer::BlendOneMinusSourceAlpha;
    plain.world = Math::Matrix4::Translation(0, 0, 1.0f);
    AddItem(additive);
    RenderFrame();
    // The factors stay in the shared effect after the draw...
    EXPECT_EQ(Queue().GetParticleEffect()->srcBlendFactor, Renderer::BlendOne);

    // The additive item is still in the scene, so the next frame draws both. Clearing here makes
    // that frame's draws start at index 0.
    renderer->ClearRecording();
    AddItem(plain);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 2u);
    // ...and every item sets its own before it draws.
    EXPECT_EQ(renderer->GetDraws()[0].states.alphaBlending.sourceFactor, Renderer::BlendOne);
    EXPECT_EQ(renderer->GetDraws()[0].states.alphaBlending.destinationFactor, Renderer::BlendOne);
    // This is the telling check: the additive item drawn just before left BlendOne in the shared
    // effect, and the second item would show it here if it did not set its own factors.
    EXPECT_EQ(renderer->GetDraws()[1].states.alphaBlending.sourceFactor,
              Renderer::BlendSourceAlpha);
    EXPECT_EQ(renderer->GetDraws()[1].GetTexture()->GetFileName(), "spark");
    // The technique put blending back.
    EXPECT_FALSE(renderer->GetStates().alphaBlending.isEnabled);
}

TEST_F(EngineRenderQueue, NeighbouringBackgroundsBeginAndEndTheirTechniqueOnce) {
    Engine::TextRenderContext background;
    background.texture = Texture("sky");
    Engine::TextRenderContext untextured;
    // Of the three submissions the untextured one is dropped, which makes the two "sky"
    // backgrounds neighbours in the list.
    Queue().SubmitBackground(background);
    Queue().SubmitBackground(untextured);
    Queue().SubmitBackground(background);
    ASSERT_EQ(Queue().GetBackgrounds().size(), 2u);
    // SubmitBackground writes the effect into the caller's own context object, which had none
    // before.
    EXPECT_EQ(background.effect, Queue().GetBackgroundEffect());

    renderer->ClearRecording();
    Queue().Flush();
    EXPECT_EQ(renderer->GetDraws().size(), 2u);
    // The replace-texture technique restores depth and texture unit 0: one
    // fetch at its begin; one apply for the pass and one at its end.
    EXPECT_EQ(renderer->CountCalls(Operation::GetDepthBuffer), 1u);
    // Two draws under a single begin cost one fetch and two sets. A begin and end for each
    // background would cost two fetches and four sets.
    EXPECT_EQ(renderer->CountCalls(Operation::SetDepthBuffer), 2u);
    EXPECT_EQ(renderer->GetDraws()[1].GetTexture()->GetFileName(), "sky");
    EXPECT_EQ(renderer->GetTexture(0), nullptr);
    Queue().Clear();
}

TEST_F(EngineRenderQueue, AFlushOfNothingLeavesTheRendererAsItWas) {
    // These values are unlike anything the passes set, so a matrix that a pass changed and did not
    // put back would show up below.
    renderer->SetViewMatrix(Math::Matrix4::Translation(1, 2, 3));
    renderer->SetProjectionMatrix(Math::Matrix4::Scale(2, 2, 2));
    renderer->SetTextureMatrix(0, Math::Matrix4::Scale(3, 3, 3));
    // With two viewports, index 0 is not the last and index 1 is, so the loop covers a flush
    // without the overlay pass and one with it. The overlay pass sets the scissor twice even when
    // it has nothing to draw.
    for (int last : {0, 1}) {
        scene->SetViewportCount(2);
        scene->SetCurrentViewport(last);
        renderer->ClearRecording();
        Queue().Flush();
        Queue().Clear();
        EXPECT_TRUE(renderer->GetDraws().empty());
        EXPECT_EQ(renderer->GetViewMatrix(), Math::Matrix4::Translation(1, 2, 3));
        EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4::Scale(2, 2, 2));
        // The texture matrix is the exception: it is not put back to the scale set above but left
        // at the default matrix. Code that needs its own texture matrix has to set it again after
        // a flush.
        EXPECT_EQ(renderer->GetTextureMatrix(0), Math::Matrix4());
        EXPECT_EQ(renderer->GetViewport(), (Renderer::ViewportRect{0, 0, 800, 600, 0, 1}));
        // Only the last viewport's flush runs the overlay pass.
        EXPECT_EQ(renderer->CountCalls(Operation::SetScissor), last == 1 ? 2u : 0u);
    }
}

TEST_F(EngineRenderQueue, RenderViewPutsBackMatricesViewportAndScissor) {
    // The view's rectangle, the renderer's own rectangle and the scissor all differ from one
    // another, so mixing up any two of them would be noticed.
    viewport->SetRectangle(100, 50, 400, 300);
    viewport->SetBackgroundTexture(Texture("sky"));
    AddItem(Quad(Texture("hud"), 0.0f, true));
    AddItem(Quad(Texture("scene"), 0.0f));
    const Math::Matrix4 view = Math::Matrix4::Translation(4, 5, 6);
    const Math::Matrix4 projection = Math::Matrix4::Scale(1, 2, 3);
    const Renderer::ViewportRect rect{10, 20, 300, 200, 0.0f, 1.0f};
    Renderer::ScissorState scissor;
    scissor.x = 1;
    scissor.y = 2;
    scissor.width = 3;
    scissor.height = 4;
    scissor.isEnabled = true;
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);
    renderer->SetViewport(rect);
    renderer->SetScissor(scissor);

    RenderFrame();
    // The draws are the background, the scene quad and the overlay quad, so index 1 below is the
    // scene quad.
    EXPECT_EQ(renderer->GetDraws().size(), 3u);
    // During the view: its rectangle, clipped.
    EXPECT_EQ(renderer->GetDraws()[1].viewport, (Renderer::ViewportRect{100, 50, 400, 300, 0, 1}));
    EXPECT_TRUE(renderer->GetDraws()[1].states.scissor.isEnabled);
    EXPECT_EQ(renderer->GetDraws()[1].states.scissor.x, 100);
    // Afterwards: what it was before.
    EXPECT_EQ(renderer->GetViewMatrix(), view);
    EXPECT_EQ(renderer->GetProjectionMatrix(), projection);
    EXPECT_EQ(renderer->GetViewport(), rect);
    EXPECT_TRUE(renderer->GetStates().scissor == scissor);
    // Unlike the matrices above, the texture matrix and texture unit 0 are left in their plain
    // state, with no texture bound, for whoever draws next.
    EXPECT_EQ(renderer->GetTextureMatrix(0), Math::Matrix4());
    EXPECT_EQ(renderer->GetTexture(0), nullptr);
}

TEST_F(EngineRenderQueue, AnEmptySceneClearsItsViewportAndDrawsItsBackground) {
    viewport->SetClearColor({0.25f, 0.5f, 0.75f, 1.0f});
    RenderFrame();
    // The clear belongs to rendering the view and not to having items: it happens once although
    // the scene is empty and no background is set yet.
    EXPECT_EQ(renderer->CountCalls(Operation::ClearBuffers), 1u);
    EXPECT_EQ(renderer->GetClearColor(), (Math::Color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(renderer->GetClearDepth(), 1.0f);
    EXPECT_EQ(renderer->GetClearStencil(), 0);
    EXPECT_TRUE(renderer->GetDraws().empty());

    viewport->SetBackgroundTexture(Texture("sky"));
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    // The clear comes before the flush, which alone draws.
    const auto names = renderer->GetCallNames(Renderer::CallFilter::WithoutGetters);
    const auto clear = std::find(names.rbegin(), names.rend(), "ClearBuffers");
    const auto draw = std::find(names.rbegin(), names.rend(), "DrawRange");
    // Both searches run from the end, so they find the latest clear and the latest draw. A larger
    // distance from the end means an earlier call: for ClearBuffers, another call, DrawRange the
    // distances are 2 and 0.
    EXPECT_GT(clear - names.rbegin(), draw - names.rbegin());
}

TEST_F(EngineRenderQueue, AViewportWithoutAreaIsSkipped) {
    AddItem(Quad(Texture("scene"), 0.0f));
    // A width of zero, a height of zero and a negative width are tried separately, since each of
    // them alone has to be enough to skip the view.
    for (auto [width, height] : {std::pair{0, 600}, std::pair{800, 0}, std::pair{-5, 600}}) {
        viewport->SetRectangle(0, 0, width, height);
        scene->UpdateRoot(0.0f);
        // Clearing after UpdateRoot leaves only the calls made by RenderView. Fetches are recorded
        // too, so an empty list means that the view did not even read the renderer's state.
        renderer->ClearRecording();
        scene->RenderView(camera, viewport);
        EXPECT_TRUE(renderer->GetCalls().empty()) << width << " x " << height;
    }
    // A camera asked for such a view saves the matrices and changes nothing.
    renderer->SetProjectionMatrix(Math::Matrix4::Scale(2, 2, 2));
    camera->ApplyProjection(*renderer, 0, 600);
    EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4::Scale(2, 2, 2));
    // ApplyProjection saved the matrices even though it set none, so the matching RestoreMatrices
    // puts back the same values. Callers can keep the two calls paired without checking the area
    // first.
    camera->RestoreMatrices(*renderer);
    EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4::Scale(2, 2, 2));
}

TEST_F(EngineRenderQueue, BoundsAreShownAsATranslucentBoxInWorldSpace) {
    Core::Ref<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    group->SetTransform(Math::Matrix4::Translation(50, 0, 0));
    group->SetShowBounds(true, false);
    scene->AddChild(group);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    // A box has 6 faces of 2 triangles with 3 vertices each, which makes 36.
    EXPECT_EQ(draw.count, 36);
    EXPECT_EQ(draw.world, Math::Matrix4());
    // The corner is the group's translation of 50 plus 5 on the x axis, and 5 on the others. The
    // transform is already in the positions, which is why the draw's world matrix must be the
    // default one; applying it as well would move the box twice.
    EXPECT_EQ(draw.positions[0], Math::Vector3D(55, 5, 5));
    EXPECT_TRUE(draw.states.alphaBlending.isEnabled);
    // One colour for each vertex; the size is asserted first because the next check reads an
    // element.
    ASSERT_EQ(draw.colors.size(), 36u);
    EXPECT_EQ(draw.colors[0].a, 0.5f);
}

// A string of glyph quads, six indices a glyph, as the GUI fills one.
class GlyphString : public Engine::ScreenObject {
public:
    // All geometry is built here and not changed afterwards, so the pointers handed out by the
    // getters stay valid for as long as the object lives.
    GlyphString(int glyphs, float depth, const char* textureName)
        : effect(Renderer::CreateAlphaTestedTextureEffect()), texture(Texture(textureName)),
          depth(depth) {
        for (int g = 0; g < glyphs; ++g) {
            // Glyphs stand 10 units apart and are 8 wide and 12 high, so each has its own corner
            // positions and a draw that stops early or repeats a glyph can be told by them.
            const auto x = static_cast<float>(10 * g);
            const Math::Vector3D corners[4] = {
                {x, 0, 0}, {x + 8, 0, 0}, {x + 8, 12, 0}, {x, 12, 0}};
            for (const Math::Vector3D& corner : corners) {
                positions.push_back(corner);
                texCoords.push_back(0.0f);
                texCoords.push_back(0.0f);
            }
            // Each glyph owns four vertices, so the third one (g = 2) has base 8 and the indices
            // 8, 9, 10, 8, 10, 11. The 16-bit indices limit a string to 16384 glyphs.
            const auto base = static_cast<std::uint16_t>(4 * g);
            for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<std::uint16_t>(base + i));
        }
    }
    int GetKind() const override { return 1; }
    Core::Ref<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Ref<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4& GetMatrix() const override { return matrix; }
    const Math::Matrix4& GetTextureMatrix() const override { return matrix; }
    const Math::Vector3D* GetPositions() const override { return positions.data(); }
    const float* GetTexCoords() const override { return texCoords.data(); }
    Math::Color GetColor() const override { return Math::Color::White; }
    const std::uint16_t* GetIndices() const override { return indices.data(); }
    // This counts indices and not vertices: three glyphs report 18 although they have only 12
    // corners.
    std::int32_t GetIndexCount() const override {
        return static_cast<std::int32_t>(indices.size());
    }
    float GetDepth() const override { return depth; }
    void Reset() override {}
    std::uint8_t GetStateFlag() const override { return 1; }
    bool HasEffect() const override { return static_cast<bool>(effect); }
    void Prepare() override { ++prepared; }
    std::int32_t GetPrimitiveKind() const override { return Renderer::PrimitiveTriangles; }

    Core::Ref<Renderer::Effect> effect;
    Core::Ref<Renderer::ITexture> texture;
    Math::Matrix4 matrix;
    std::vector<Math::Vector3D> positions;
    std::vector<float> texCoords;
    std::vector<std::uint16_t> indices;
    float depth;
    // Counts the calls to Prepare, so that a test can check that the queue prepares an object once
    // for a draw.
    int prepared = 0;
};

TEST_F(EngineRenderQueue, AScreenStringDrawsAllOfItsIndices) {
    Core::Ref<GlyphString> text(new GlyphString(3, 0.0f, "font"));
    Queue().AddScreenObject(text);
    renderer->ClearRecording();
    Queue().RenderScreenObjects();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.count, 18);
    EXPECT_TRUE(draw.indexed);
    EXPECT_TRUE(draw.indices16);
    // The recording lists positions in drawing order, already looked up through the indices. Entry
    // 17 is the last index, 11, which is corner 3 of glyph 2: x = 10 * 2 and y = 12.
    EXPECT_EQ(draw.positions[17], Math::Vector3D(20, 12, 0)); // the third glyph's last corner
    EXPECT_EQ(draw.projection, Math::Matrix4::Orthographic2D(0, 800, 0, 600));
    EXPECT_EQ(draw.view, Math::Matrix4());
    EXPECT_EQ(text->prepared, 1);
    // Drawing uses the list up, so an object has to be added again for each frame in which it
    // should appear.
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
}

TEST_F(EngineRenderQueue, ScreenObjectsNeedAnEffectAndAreDrawnByAscendingDepth) {
    Core::Ref<Engine::TextRenderContext> noEffect(new Engine::TextRenderContext());
    EXPECT_FALSE(noEffect->HasEffect());
    // An object without an effect and a null reference are both ignored on entry, so neither
    // reaches the drawing loop.
    Queue().AddScreenObject(noEffect);
    Queue().AddScreenObject(nullptr);
    EXPECT_TRUE(Queue().GetScreenObjects().empty());

    // Added with depths 5, -1 and 2, the strings are drawn as -1, 2, 5, so the one with the
    // greatest depth ends up on top.
    Queue().AddScreenObject(Core::Ref<GlyphString>(new GlyphString(1, 5.0f, "top")));
    Queue().AddScreenObject(Core::Ref<GlyphString>(new GlyphString(1, -1.0f, "bottom")));
    Queue().AddScreenObject(Core::Ref<GlyphString>(new GlyphString(1, 2.0f, "middle")));
    const Math::Matrix4 view = Math::Matrix4::Translation(1, 1, 1);
    renderer->SetViewMatrix(view);
    renderer->ClearRecording();
    Queue().RenderScreenObjects();
    EXPECT_EQ(DrawLabels(), (std::vector<std::string>{"bottom", "middle", "top"}));
    EXPECT_EQ(renderer->GetViewMatrix(), view);
    EXPECT_EQ(renderer->GetDraws()[0].count, 6);

    // ClearScreenObjects discards what is waiting without drawing it; the render call that follows
    // then has nothing to draw.
    Queue().AddScreenObject(Core::Ref<GlyphString>(new GlyphString(1, 0.0f, "dropped")));
    Queue().ClearScreenObjects();
    renderer->ClearRecording();
    Queue().RenderScreenObjects();
    EXPECT_TRUE(renderer->GetDraws().empty());
}

TEST_F(EngineRenderQueue, SteadyFramesKeepTheQueuesStorage) {
    for (int i = 0; i < 20; ++i)
        AddItem(Quad(Texture("q"), static_cast<float>(i % 7)));
    AddItem(MeshItem(Triangle(false), Renderer::CreateUntexturedEffect(), 1));
    RenderFrame();
    RenderFrame();
    // Updating and drawing the scene by hand files the items without a flush, so the lists are
    // still full when their addresses are read.
    scene->UpdateRoot(0.0f);
    scene->Draw(scene->GetViewFrustum());
    const RenderItem* blended = Queue().GetBlendedItems().data();
    const RenderItem* opaque = Queue().GetOpaqueItems().data();
    Queue().Clear();
    RenderFrame();
    scene->Draw(scene->GetViewFrustum());
    // The same addresses after a clear, a whole frame and a new filling mean that Clear empties
    // the lists but keeps their storage. Freeing it would bring a new allocation in every frame.
    EXPECT_EQ(Queue().GetBlendedItems().data(), blended);
    EXPECT_EQ(Queue().GetOpaqueItems().data(), opaque);
    Queue().Clear();
}

// Depth keys sort into the order std::sort gives them, long lists by
// counting passes over the depth bits and the rest by comparison: depths
// shared by many items, depths every key shares, depths of every pattern,
// and lists whose indices are not ascending.
TEST(EngineDepthKeys, SortIntoTheOrderOfAComparisonSort) {
    struct Case {
        const char* name;
        std::size_t count;
        std::uint32_t depthPatterns; // distinct depth bit patterns (0: any)
        bool shuffledIndices;
    };
    const Case cases[] = {
        {"few depths, many items", 5000, 7, false},
        {"one depth", 600, 1, false},
        {"any depth", 3000, 0, false},
        {"indices out of order", 2000, 5, true},
        {"short list", 40, 3, false},
        {"just long enough", 256, 2, false},
    };
    // The fixed seed gives the same keys in each run, so a failure can be repeated. The arithmetic
    // is unsigned and wraps at 32 bits, which is well defined.
    std::uint32_t seed = 2024u;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> patterns;
        for (std::uint32_t i = 0; i < c.depthPatterns; ++i)
            patterns.push_back(next());
        std::vector<std::uint32_t> indices(c.count);
        // Indices run 1, 4, 7 and so on: all different, and not equal to their positions, so a
        // sort that put positions in place of indices would be caught.
        for (std::size_t i = 0; i < c.count; ++i)
            indices[i] = static_cast<std::uint32_t>(i * 3 + 1);
        // Each element from the last down to the second is swapped with a random one at or before
        // it. With the indices out of order, sorting by depth alone while keeping the arrival
        // order of ties is no longer enough; the low halves have to be sorted as well.
        if (c.shuffledIndices)
            for (std::size_t i = c.count - 1; i > 0; --i)
                std::swap(indices[i], indices[next() % (i + 1)]);
        Core::Vector<std::uint64_t> keys;
        for (std::size_t i = 0; i < c.count; ++i) {
            const std::uint32_t depth =
                patterns.empty() ? next() : patterns[next() % patterns.size()];
            // The depth fills the upper 32 bits and the index the lower, so comparing keys
            // compares depth first and index second: depth 2 with index 7 gives 2 * 4294967296 + 7
            // = 8589934599. The cast must come before the shift, because shifting a 32-bit value
            // by 32 is undefined.
            keys.push_back(static_cast<std::uint64_t>(depth) << 32 | indices[i]);
        }
        // Since the indices differ, no two keys are equal and there is exactly one sorted order,
        // which makes an element by element comparison fair to any sorting method.
        Core::Vector<std::uint64_t> expected = keys;
        std::sort(expected.begin(), expected.end());
        // The scratch list is passed in empty, so the sort itself has to give it whatever room it
        // needs.
        Core::Vector<std::uint64_t> scratch;
        Engine::SortDepthKeys(keys, scratch);
        EXPECT_EQ(keys, expected) << c.name;
    }
}

} // namespace
