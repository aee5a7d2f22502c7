#pragma once

// Orvane::ParticleSystemBase: the part of a particle-system game object that
// owns its drawable (Engine::ParticleSystem, a child of the object's scene
// node): the texture, the number of records, blending, the HUD flag, local
// or world coordinates, saving of the drawing records and the view test.
// Orvane::ParticleSystem (the simulation) derives from it.
//
// The drawable's records are sized once, when the drawable is made (the
// constructor or Load), and written in place through `records`.
//
// Units: world units are texels. Main thread only.

#include "core/Core_Ref.h"
#include "engine/Engine_ParticleSystem.h"
#include "framework/Orvane_GameObject.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Camera;
}

namespace Orvane {

class Viewport;

class ParticleSystemBase : public GameObject {
public:
    // For the class registry: no drawable until Load makes one.
    ParticleSystemBase() = default;
    // The texture at texturePath (an engine path, with mipmaps), a drawable
    // of maxParticles records under the node, the bounding square's side,
    // local coordinates.
    ParticleSystemBase(std::string_view texturePath, std::uint32_t maxParticles,
                       float boundingSize);
    ~ParticleSystemBase() override;

    ParticleSystemBase* Clone() override;
    // After the game object's part: the texture's file name, the record
    // count and the records (ten floats each), the bounding size, the two
    // blend factors, the HUD flag and the coordinate flag.
    Core::File& Save(Core::File& file) override;
    // Makes a new drawable from "\Resources\ParticleSystems\" + the file
    // name. A record count the file cannot hold is refused (file failed).
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // Renderer::BlendFactor codes of the drawable (6 and 7 by default).
    void SetSrcBlendFactor(std::int32_t factor);
    std::int32_t GetSrcBlendFactor() const;
    void SetDstBlendFactor(std::int32_t factor);
    std::int32_t GetDstBlendFactor() const;
    // Local: the particles live in the object's frame; world: in world space.
    void SetUseLocalCoordinates(bool local);
    bool GetUseLocalCoordinates() const { return useLocalCoordinates != 0; }
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;
    // Whether the drawable's world bounding box is not wholly outside the
    // frustum camera has for a view of width x height pixels. False without
    // a camera or a drawable.
    bool IsInView(const Engine::Camera* camera, int width, int height) const;
    // Whether the system's box meets the frustum of the viewport's camera;
    // false without a viewport or a camera.
    bool IsInViewport(Viewport* viewport) const;

    std::uint32_t GetMaxParticles() const { return maxParticles; }
    float GetBoundingSize() const { return boundingSize; }
    const Core::Ref<Engine::ParticleSystem>& GetDrawable() const { return drawable; }

protected:
    ParticleSystemBase(const ParticleSystemBase& source);

    // Where the simulation writes; maxParticles of them (null without a
    // drawable).
    Engine::Particle* records = nullptr;
    std::uint32_t maxParticles = 0;
    std::uint8_t useLocalCoordinates = 1;
    Core::Ref<Engine::ParticleSystem> drawable;
    float boundingSize = 0.0f;

private:
    // Replaces the drawable (the old one leaves the node) and takes its
    // records.
    void AttachDrawable(const Core::Ref<Engine::ParticleSystem>& newDrawable);
};

} // namespace Orvane
