// Particle systems (camera-facing quads built on the processor, one item)
// and the line and circle drawables (points drawn as lines, no mesh).

#include "EngineTestSupport.h"

#include "engine/Engine_Circle.h"
#include "engine/Engine_Lines.h"
#include "engine/Engine_ParticleSystem.h"
#include "renderer/Renderer_FakeTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Engine::Circle;
using Engine::Lines;
using Engine::Particle;
using Engine::ParticleSystem;
using Math::Vector3D;

// The default 32 x 16 texture fixes the quad size the corner tests rely on: a record at scale 1
// spans 16 either side in x and 8 in y. The count sets how many particle records the system holds.
Core::Ref<ParticleSystem> System(std::uint32_t count, int width = 32, int height = 16) {
    return Core::Ref<ParticleSystem>(new ParticleSystem(
        Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(width, height, "spark.png")),
        count));
}

// The tolerance is absolute and applies to each component, because rotated corners and circle
// points come out of sine and cosine and rarely land exactly on whole numbers.
void ExpectNear(const Vector3D& actual, const Vector3D& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectNear(const std::vector<Vector3D>& actual, const std::vector<Vector3D>& expected) {
    // A size mismatch leaves this helper before the loop can index past the shorter list. It
    // returns only from here, so the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Adds the failing index to the message, which the component checks could not show by
        // themselves.
        SCOPED_TRACE(i);
        ExpectNear(actual[i], expected[i]);
    }
}

// Copies a run of vertices out of the system's mesh. Each particle takes six vertices, so particle
// i starts at 6 * i. Call it after RenderFrame, since the corners are written while drawing, and
// keep first + count within the mesh because nothing checks the range.
std::vector<Vector3D> Positions(const ParticleSystem& system, std::size_t first,
                                std::size_t count) {
    const auto& positions = system.GetMesh()->GetPositions();
    return {positions.begin() + first, positions.begin() + first + count};
}

class EngineParticles : public EngineTest::Scene {
protected:
    Core::Ref<ParticleSystem> AddSystem(std::uint32_t count, float x = 0.0f, float y = 0.0f,
                                        float z = 0.0f) {
        // The fixture keeps only the latest group, so a second call in one test would replace this
        // reference.
        group = new Engine::TransformationGroup();
        group->SetTransform(Math::Matrix4::Translation(x, y, z));
        Core::Ref<ParticleSystem> system = System(count);
        // The bounding size is set by hand and is what culling works with; it does not follow the
        // particles' positions.
        system->SetBoundingSize(64.0f);
        group->AddChild(system);
        scene->AddChild(group);
        return system;
    }

    Core::Ref<Engine::TransformationGroup> group;
};

// Untouched records have zero scale and a zero position, so all corners collapse onto the origin.
// They are still submitted: 4 particles at 6 vertices each give the 24 below.
TEST_F(EngineParticles, NewSystemDrawsOneItemOfZeroSizedQuads) {
    const Core::Ref<ParticleSystem> system = AddSystem(4);
    // Taken before the frame and compared afterwards, so callers can keep the record pointer
    // across a draw.
    const Particle* records = system->GetParticles();
    RenderFrame();

    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.count, 24);
    EXPECT_TRUE(draw.indexed);
    EXPECT_EQ(std::vector<Vector3D>(draw.positions.begin(), draw.positions.end()),
              std::vector<Vector3D>(24, Vector3D()));
    EXPECT_EQ(draw.colors[5], (Math::Color{0, 0, 0, 0}));
    // Vertex 2 is the corner at +x, +y and vertex 4 the one at -x, +y, so the second texture
    // coordinate grows upwards with y.
    EXPECT_EQ(draw.texCoords[2], Math::Vector2D(1, 1));
    EXPECT_EQ(draw.texCoords[4], Math::Vector2D(0, 1));
    EXPECT_EQ(draw.GetTexture()->GetFileName(), "spark.png");
    // The queue's particle effect with the system's blend factors.
    EXPECT_EQ(draw.states.alphaBlending.sourceFactor, Renderer::BlendSourceAlpha);
    EXPECT_EQ(draw.states.alphaBlending.destinationFactor, Renderer::BlendOneMinusSourceAlpha);
    // The records never move.
    EXPECT_EQ(system->GetParticles(), records);
    EXPECT_EQ(system->GetMaxParticles(), 4u);
}

TEST_F(EngineParticles, CornersFollowSizeScaleAndRotation) {
    const Core::Ref<ParticleSystem> system = AddSystem(2, 5.0f, 0.0f, 0.0f);
    Particle* records = system->GetParticles();
    records[0] = {{10, 20, 0}, 1.0f, 1.0f, 0.0f, {1, 0.5f, 0.25f, 1}};
    // Scales 2 and 0.5 turn 32 x 16 into 64 x 8. The first corner (-32, -4) rotates by 90 degrees
    // to (4, -32), and adding the position (-10, 0) gives (-6, -32).
    records[1] = {{-10, 0, 0}, 2.0f, 0.5f, 90.0f, {0, 1, 0, 0.5f}};
    system->srcBlendFactor = Renderer::BlendOne;
    system->dstBlendFactor = Renderer::BlendOne;
    RenderFrame();

    // A 32 x 16 texture at scale 1: 32 x 16 around the position.
    ExpectNear(Positions(*system, 0, 6),
               {{-6, 12, 0}, {26, 12, 0}, {26, 28, 0}, {26, 28, 0}, {-6, 28, 0}, {-6, 12, 0}});
    // 64 x 8, turned a quarter counter-clockwise: (x, y) becomes (-y, x).
    ExpectNear(
        Positions(*system, 6, 6),
        {{-6, -32, 0}, {-6, 32, 0}, {-14, 32, 0}, {-14, 32, 0}, {-14, -32, 0}, {-6, -32, 0}});
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.colors[0], (Math::Color{1, 0.5f, 0.25f, 1}));
    // Vertex 11 is the last one of the second particle, so the record's colour must reach the end
    // of its own six vertices.
    EXPECT_EQ(draw.colors[11], (Math::Color{0, 1, 0, 0.5f}));
    // Local coordinates: the parent's world matrix.
    EXPECT_EQ(draw.world, Math::Matrix4::Translation(5, 0, 0));
    EXPECT_EQ(draw.states.alphaBlending.sourceFactor, Renderer::BlendOne);
    EXPECT_EQ(draw.states.alphaBlending.destinationFactor, Renderer::BlendOne);
}

TEST_F(EngineParticles, QuadsFaceACameraTurnedAboutTheViewAxis) {
    const Core::Ref<ParticleSystem> system = AddSystem(1);
    system->GetParticles()[0] = {{0, 0, 0}, 1.0f, 1.0f, 0.0f, {1, 1, 1, 1}};
    // The translation runs along the rotation axis, so the camera stays where it was and only its
    // roll changes. The record's own rotation is 0, which leaves the camera as the sole cause of
    // the turn: corner (-16, -8) becomes (8, -16).
    cameraGroup->SetTransform(
        Math::Matrix4::Translation(0, 0, OrvaneTest::DrawableScene::CameraDistance) *
        Math::Matrix4::RotationZ(90));
    RenderFrame();
    // The camera's own turn: the quad's x axis now runs along +y.
    ExpectNear(Positions(*system, 0, 3), {{8, -16, 0}, {8, 16, 0}, {-8, 16, 0}});
}

// Without local coordinates the parent's x and y are dropped and its z is kept. With this parent
// at (100, 50, -3), a record at (10, 20, 0) would land at (10, 20, -3).
TEST_F(EngineParticles, WorldSpaceParticlesKeepTheParentsDepth) {
    const Core::Ref<ParticleSystem> system = AddSystem(1, 100.0f, 50.0f, -3.0f);
    system->SetUseLocalCoordinates(false);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    EXPECT_EQ(renderer->GetDraws()[0].world, Math::Matrix4::Translation(0, 0, -3));
}

TEST_F(EngineParticles, SystemsOutsideTheViewAreCulledButHudSystemsNever) {
    // The parent at x = 1000 puts the box between 968 and 1032, beyond what the scene camera sees.
    const Core::Ref<ParticleSystem> system = AddSystem(3, 1000.0f);
    Math::BoundingBox box;
    system->GetWorldBoundingBox(box);
    // SetBoundingSize(64): 32 either side in x and y, 1 deep.
    EXPECT_EQ(box.corners[0], Vector3D(1032, 32, 0));
    EXPECT_EQ(box.corners[6], Vector3D(968, -32, -1));
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());

    // The system is not moved, so the draw that now appears is due to the HUD flag alone.
    system->SetHUDObject(true);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    EXPECT_NEAR(renderer->GetDraws()[0].view.m[14], -OrvaneTest::DrawableScene::CameraDistance,
                1e-3f);

    // Cleared first so that the empty list below can only describe the frame drawn after hiding.
    renderer->ClearRecording();
    system->SetVisible(false, false);
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());
}

TEST(EngineParticleSystem, CloneOwnsItsRecordsAndMesh) {
    const Core::Ref<ParticleSystem> system = System(2);
    system->GetParticles()[0] = {{1, 2, 3}, 1.0f, 1.0f, 0.0f, {1, 1, 1, 1}};
    system->srcBlendFactor = Renderer::BlendOne;
    system->SetUseLocalCoordinates(false);

    const Core::Ref<ParticleSystem> copy(system->Clone());
    // The texture is shared between the original and the clone, unlike the mesh and the records,
    // which must be separate objects.
    EXPECT_EQ(copy->GetTexture().Get(), system->GetTexture().Get());
    EXPECT_EQ(copy->GetParticles()[0].position, Vector3D(1, 2, 3));
    EXPECT_EQ(copy->srcBlendFactor, Renderer::BlendOne);
    EXPECT_FALSE(copy->GetUseLocalCoordinates());
    EXPECT_FLOAT_EQ(copy->GetWidth(), 32.0f);
    EXPECT_NE(copy->GetMesh().Get(), system->GetMesh().Get());
    EXPECT_NE(copy->GetParticles(), system->GetParticles());

    // Drawing the copy changes only the copy's mesh.
    copy->GetParticles()[1] = {{0, 0, 0}, 1.0f, 1.0f, 0.0f, {1, 1, 1, 1}};
    EngineTest::SceneSetup scene;
    scene.Add(copy);
    scene.RenderFrame();
    // Vertex 6 is the first corner of particle 1. At scale 1 it lies half a quad away from the
    // origin, so it is non-zero once the copy has been drawn.
    EXPECT_NE(copy->GetMesh()->GetPositions()[6], Vector3D());
    EXPECT_EQ(system->GetMesh()->GetPositions()[6], Vector3D());
    // The write to the copy's second record must not show up here; the original still has its
    // initial zero scale.
    EXPECT_EQ(system->GetParticles()[1].scaleX, 0.0f);
}

// --- Lines and circles.

std::vector<Vector3D> Points(const Circle& circle) {
    return {circle.GetPoints().begin(), circle.GetPoints().end()};
}

// The outline is built at 0, step, 2 * step and so on up to 360, each segment running from the
// previous point to the new one. The first has no previous point and so has zero length, which
// gives 360 / step + 1 segments: 5 for a step of 90.
TEST(EngineCircle, SegmentsInWholeDegreeSteps) {
    const Core::Ref<Circle> circle(new Circle(2.0f, 90));
    EXPECT_EQ(circle->GetSegmentCount(), 5u);
    ExpectNear(Points(*circle), {{2, 0, 0},
                                 {2, 0, 0},
                                 {2, 0, 0},
                                 {0, 2, 0},
                                 {0, 2, 0},
                                 {-2, 0, 0},
                                 {-2, 0, 0},
                                 {0, -2, 0},
                                 {0, -2, 0},
                                 {2, 0, 0}});

    // A step that does not divide 360 leaves the circle open at 357 degrees.
    circle->SetRadius(10.0f, 7);
    // 360 / 7 rounds down to 51, plus the zero-length first segment makes 52, and the last angle
    // is 51 * 7 = 357.
    EXPECT_EQ(circle->GetSegmentCount(), 52u);
    const float last = 357.0f * 3.14159265f / 180.0f;
    ExpectNear(circle->GetPoints().back(), {10 * std::cos(last), 10 * std::sin(last), 0});

    circle->SetRadius(20.0f, 5);
    EXPECT_EQ(circle->GetSegmentCount(), 73u);

    // A step below one degree would never reach 360: no outline at all.
    for (const int step : {0, -5}) {
        // The circle still holds 73 segments when the loop starts, so a count of 0 also shows that
        // SetRadius discards the old outline.
        circle->SetRadius(20.0f, step);
        EXPECT_EQ(circle->GetSegmentCount(), 0u) << step;
    }
    EngineTest::SceneSetup scene;
    scene.Add(circle);
    scene.RenderFrame();
    EXPECT_TRUE(scene.renderer->GetDraws().empty());
}

class EngineLineView : public EngineTest::Scene {};

TEST_F(EngineLineView, DrawnAsLinesFromThePointsInTheParentsFrame) {
    Core::Ref<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    group->SetTransform(Math::Matrix4::Translation(5, 5, 0));
    const Core::Ref<Lines> lines(new Lines());
    group->AddChild(lines);
    scene->AddChild(group);

    // No segments: nothing.
    RenderFrame();
    EXPECT_TRUE(renderer->GetDraws().empty());

    lines->AddSegment({0, 0, 0}, {10, 0, 0});
    // The colour's own alpha is 0 on purpose. The draw is expected at alpha 0.5, so opacity
    // replaces that alpha; multiplying the two would give 0.
    lines->color = {1, 0, 0, 0};
    lines->opacity = 0.5f;
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    EXPECT_EQ(draw.primitiveKind, Renderer::PrimitiveLines);
    EXPECT_EQ(draw.count, 2);
    EXPECT_EQ(draw.positions[1], Vector3D(10, 0, 0));
    EXPECT_EQ(draw.world, Math::Matrix4::Translation(5, 5, 0));
    // Half-transparent red: the opacity is the alpha.
    EXPECT_EQ(draw.currentColor, (Math::Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(draw.states.alphaBlending.isEnabled);
    EXPECT_FALSE(draw.GetTexture());
    EXPECT_EQ(lines->GetWorldMatrix(), Math::Matrix4::Translation(5, 5, 0));

    // Points are moved in place; segments that do not exist are ignored.
    lines->SetPointB(0, {20, 0, 0});
    // Only segment 0 exists, so this call must neither add a segment nor touch the existing one.
    lines->SetPointA(3, {7, 7, 7});
    EXPECT_EQ(*lines->GetPointB(0), Vector3D(20, 0, 0));
    // A missing segment yields a null pointer, so callers have to check the index or the result
    // before dereferencing.
    EXPECT_EQ(lines->GetPointA(3), nullptr);
    EXPECT_EQ(lines->GetSegmentCount(), 1u);

    renderer->ClearRecording();
    lines->SetHUDObject(true);
    RenderFrame();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    EXPECT_NEAR(renderer->GetDraws()[0].view.m[14], -OrvaneTest::DrawableScene::CameraDistance,
                1e-3f);
}

// Both clones carry the points over, but a clone of Lines starts again with white and full
// opacity, while a Circle passes on its colour and opacity. Code that clones Lines has to set both
// again.
TEST(EngineLines, ClonesOfLinesAreWhiteAndClonesOfCirclesKeepTheirColour) {
    const Core::Ref<Lines> lines(new Lines());
    lines->AddSegment({1, 2, 3}, {4, 5, 6});
    lines->color = {1, 0, 0, 1};
    lines->opacity = 0.5f;
    const Core::Ref<Lines> lineCopy(lines->Clone());
    EXPECT_EQ(lineCopy->GetPoints(), lines->GetPoints());
    EXPECT_EQ(lineCopy->color, Math::Color::White);
    EXPECT_FLOAT_EQ(lineCopy->opacity, 1.0f);

    const Core::Ref<Circle> circle(new Circle(3.0f, 45));
    circle->color = {1, 0, 0, 1};
    circle->opacity = 0.5f;
    const Core::Ref<Circle> circleCopy(circle->Clone());
    EXPECT_EQ(circleCopy->GetPoints(), circle->GetPoints());
    EXPECT_EQ(circleCopy->color, (Math::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(circleCopy->opacity, 0.5f);
    // A circle reports the node class name, so this string cannot be used to tell circles from
    // other nodes.
    EXPECT_STREQ(circleCopy->GetClassName(), "Engine::Node");
}

} // namespace
