#pragma once

// Engine::ParticleSystem: the scene-graph leaf that draws a particle system.
//
// A fixed array of particle records, each drawn as one textured quad that
// faces the camera, all in one mesh and one render item with the render
// queue's particle effect and the system's blend factors. It simulates
// nothing: its owner (the game's particle system) writes the records in
// place every frame, and each view turns them into quads on the processor
// (six vertices per record, rewritten in place: nothing is allocated per
// frame).
//
// The record array and the mesh are sized once, by the constructor, and
// never move: the owner may keep the address of the first record. A zeroed
// record draws a quad of size 0, which covers no pixel.
//
// The system keeps Engine::Node's class name and record: the owner saves
// the particle records itself.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Drawable.h"
#include "engine/Engine_Mesh.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

// One particle as drawn: ten 4-byte fields, in the order the owner saves
// them.
struct Particle {
    // Centre, in the parent's frame with local coordinates, else in world
    // space.
    Math::Vector3D position;
    float scaleX = 0.0f;   // width as a multiple of the texture's width
    float scaleY = 0.0f;   // height as a multiple of the texture's height
    float rotation = 0.0f; // about the view axis, degrees, counter-clockwise
    Math::Color color;     // of the quad's six vertices
};
static_assert(sizeof(Particle) == 40, "a particle record is ten 4-byte fields");

class ParticleSystem : public Drawable {
public:
    // maxParticles zeroed records and their quads; the texture's size gives
    // the particles' size at scale 1. Blending: source alpha and one minus
    // source alpha; local coordinates.
    ParticleSystem(const Core::Ref<Renderer::ITexture>& texture, std::uint32_t maxParticles);
    ~ParticleSystem() override;

    // The node's copy; the same texture; a copy of every record; the blend
    // factors, size and coordinate flag; a clone of the mesh.
    ParticleSystem* Clone() override;

    // The update callback only.
    void Update(float dt) override;
    // Turns every record into its camera-facing quad and submits the one
    // item, unless hidden or culled (HUD systems are never culled).
    void Render() override;

    // The bounding box: a square of side size centred on the origin in the
    // plane z = 0, one unit deep towards -z.
    void SetBoundingSize(float size);
    // The bounding box carried into world space by the parent's
    // GetWorldMatrix (computed afresh).
    void GetWorldBoundingBox(Math::BoundingBox& out);

    // With local coordinates the particles live in the parent's frame;
    // without, in world space (they keep the parent's depth for sorting).
    void SetUseLocalCoordinates(bool local) { useLocalCoordinates = local; }
    bool GetUseLocalCoordinates() const { return useLocalCoordinates; }

    // The records, written in place by the owner; GetMaxParticles of them.
    Particle* GetParticles() { return particles.data(); }
    const Particle* GetParticles() const { return particles.data(); }
    std::uint32_t GetMaxParticles() const { return static_cast<std::uint32_t>(particles.size()); }

    Core::Ref<Renderer::ITexture> GetTexture() const { return texture; }
    const Core::Ref<Mesh>& GetMesh() const { return particleMesh; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

    // Renderer::BlendFactor codes the owner writes directly.
    std::int32_t srcBlendFactor = Renderer::BlendSourceAlpha;
    std::int32_t dstBlendFactor = Renderer::BlendOneMinusSourceAlpha;

private:
    ParticleSystem(const ParticleSystem& other);

    Core::Ref<Renderer::ITexture> texture;
    Core::Vector<Particle> particles;
    Core::Ref<Mesh> particleMesh;
    float width = 0.0f;
    float height = 0.0f;
    bool useLocalCoordinates = true;
};

} // namespace Engine
