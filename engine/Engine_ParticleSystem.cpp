/*
 * Turns an array of particle records into camera-facing quads and hands them to the render queue
 * as one item. The constructor sizes the records and the mesh together, six vertices to a record,
 * and writes the indices and texture coordinates, which stay as they are. Render then overwrites
 * positions and colours in place. The queued item refers to this same mesh rather than to a copy
 * of its vertices, so the quads must stay unchanged until the queue has been flushed.
 */
#include "engine/Engine_ParticleSystem.h"

#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"
#include "math/Math_Epsilon.h"
#include "renderer/Renderer_IRenderer.h"

#include <cmath>

namespace Engine {

namespace {

constexpr int VerticesPerParticle = 6;

// The texture coordinates of a particle's six vertices.
constexpr float QuadTexCoords[VerticesPerParticle][2] = {{0, 0}, {1, 0}, {1, 1},
                                                         {1, 1}, {0, 1}, {0, 0}};

// The rotation part of the inverse of the renderer's view: it turns a quad
// drawn in the view plane back to face the camera.
Math::Matrix4 BillboardMatrix(const Renderer::IRenderer* renderer) {
    Math::Matrix4 billboard;
    // Without a renderer the quads keep the default orientation and lie in the xy plane.
    if (renderer == nullptr)
        return billboard;
    Math::Matrix4 inverse = renderer->GetViewMatrix();
    inverse.Invert();
    // Only the 3x3 block is taken. The camera's position must stay out, because Render adds each
    // particle's own position afterwards.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            billboard.At(row, column) = inverse.At(row, column);
    return billboard;
}

} // namespace

ParticleSystem::ParticleSystem(const Core::Ref<Renderer::ITexture>& texture,
                               std::uint32_t maxParticles)
    : texture(texture), particleMesh(new (__FILE__, __LINE__) Mesh()) {
    particles.resize(maxParticles);
    // Without a texture, width and height stay 0, so every quad has zero size whatever its scale.
    if (texture) {
        width = static_cast<float>(texture->GetWidth());
        height = static_cast<float>(texture->GetHeight());
    }

    const std::size_t vertexCount = static_cast<std::size_t>(maxParticles) * VerticesPerParticle;
    Mesh& mesh = *particleMesh;
    // The last index is inclusive: 100 particles give 600 vertices and the range 0 to 599.
    mesh.AddSubMesh(0, static_cast<std::int32_t>(vertexCount) - 1, true);
    mesh.ReservePositions(vertexCount);
    mesh.ReserveColors(vertexCount);
    mesh.ReserveIndices(vertexCount);
    mesh.ReserveTexCoords(vertexCount);
    // The positions and colours are placeholders that give Render's SetPosition and SetColor a
    // vertex to overwrite.
    for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
        mesh.AddPosition({0.0f, 0.0f, 0.0f});
        mesh.AddColor({0.0f, 0.0f, 0.0f, 1.0f});
        mesh.AddIndex(static_cast<std::uint32_t>(vertex));
        const float* uv = QuadTexCoords[vertex % VerticesPerParticle];
        mesh.AddTexCoord(uv[0], uv[1]);
    }
}

// The mesh is cloned, not shared, because Render rewrites its vertices: two systems on one mesh
// would overwrite each other's quads before the queue draws them.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Drawable(other), srcBlendFactor(other.srcBlendFactor), dstBlendFactor(other.dstBlendFactor),
      texture(other.texture), particles(other.particles), particleMesh(other.particleMesh->Clone()),
      width(other.width), height(other.height), useLocalCoordinates(other.useLocalCoordinates) {}

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::Clone() {
    return new (__FILE__, __LINE__) ParticleSystem(*this);
}

void ParticleSystem::Update(float dt) {
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
}

void ParticleSystem::SetBoundingSize(float size) {
    // A size of 10 gives a box from (-5, -5, -1) to (5, 5, 0).
    const float half = size / 2.0f;
    boundingVolume.SetBox(BoundingVolume::MakeBox({-half, -half, -1.0f}, {half, half, 0.0f}));
}

void ParticleSystem::GetWorldBoundingBox(Math::BoundingBox& out) {
    boundingVolume.TransformCorners(ComputeParentWorldMatrix());
    out = boundingVolume.GetWorldBox();
}

void ParticleSystem::Render() {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!visible || particles.empty() || queue == nullptr)
        return;
    const Math::Matrix4& parentWorld = GetParentWorldMatrix();
    if (IsCulledAt(parentWorld))
        return;

    // Each quad: Translation(position) x billboard x RotationZ(rotation)
    // applied to its corners, folded into two axis vectors per particle.
    const Math::Matrix4 billboard = BillboardMatrix(queue->GetRenderer());
    Mesh& mesh = *particleMesh;
    std::size_t vertex = 0;
    for (const Particle& particle : particles) {
        // A texture 64 wide at scaleX 0.5 gives a half width of 16, so the quad is 32 wide.
        const float halfWidth = width * 0.5f * particle.scaleX;
        const float halfHeight = height * 0.5f * particle.scaleY;
        const float radians = particle.rotation * Math::DegreesToRadians;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // The billboard's images of the rotated x and y axes (it has no
        // translation).
        const Math::Vector3D xAxis = billboard * Math::Vector3D(c, s, 0.0f);
        const Math::Vector3D yAxis = billboard * Math::Vector3D(-s, c, 0.0f);
        const Math::Vector3D& p = particle.position;
        const Math::Vector3D corners[4] = {p + xAxis * -halfWidth + yAxis * -halfHeight,
                                           p + xAxis * halfWidth + yAxis * -halfHeight,
                                           p + xAxis * halfWidth + yAxis * halfHeight,
                                           p + xAxis * -halfWidth + yAxis * halfHeight};
        // Expands the corners into two triangles in the order of QuadTexCoords: corner 0 meets (0,
        // 0), corner 1 (1, 0), corner 2 (1, 1) and corner 3 (0, 1).
        for (const int corner : {0, 1, 2, 2, 3, 0}) {
            mesh.SetPosition(vertex, corners[corner]);
            mesh.SetColor(vertex, particle.color);
            ++vertex;
        }
    }

    Math::Matrix4 world = parentWorld;
    if (!useLocalCoordinates) {
        // World-space particles keep their parent's depth for sorting.
        world = Math::Matrix4();
        world.m[14] = parentWorld.m[14];
    }
    RenderItem item =
        MakeParticlesItem(particleMesh, texture, srcBlendFactor, dstBlendFactor, world);
    Submit(item);
}

} // namespace Engine
