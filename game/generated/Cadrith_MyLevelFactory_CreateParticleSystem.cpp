// The particle-system recipe: one system of a row over a line emitter, in
// layer1. What every system of the game shares is set here.

#include "game/generated/Cadrith_MyLevelFactory.h"

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/generated/Cadrith_ParticleSystemRow.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace ParticleSystemRecipe {
// Ordinary alpha blending: source alpha, one minus source alpha.
constexpr std::int32_t SourceBlend = 6;
constexpr std::int32_t DestinationBlend = 7;
// Turns the emitter's direction (and, with local coordinates, gravity)
// round in the level.
constexpr float Rotation = 180.0f;
constexpr Math::Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Math::Color ClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
} // namespace ParticleSystemRecipe

Orvane::ParticleSystem*
MyLevelFactory::CreateParticleSystem(const LevelContent::ParticleSystemRow& row) {
    using namespace ParticleSystemRecipe;
    if (layer1 == nullptr || row.file == nullptr || row.slot < 0 ||
        row.slot >= LevelObjectSlotCount)
        return nullptr;
    const char* source = row.file->name;

    auto* emitter = new (source, row.line) Orvane::LineEmitter();
    emitter->pointA = Math::Point2D(row.pointA.x, row.pointA.y);
    emitter->pointB = Math::Point2D(row.pointB.x, row.pointB.y);

    const Core::String texture =
        Orvane::Game::GetInstance()->GetDirectory() + "\\Resources\\ParticleSystems\\" + row.image;
    // The pool is made here, every particle dead; nothing allocates later.
    levelObjectPointers[row.slot] = new (source, row.line) Orvane::ParticleSystem(
        texture, row.count, row.boundingSize, Math::Vector2D(row.gravity.x, row.gravity.y));

    auto* system = static_cast<Orvane::ParticleSystem*>(levelObjectPointers[row.slot]);
    // The system counts the emitter from here on; its default point emitter
    // goes.
    system->SetEmitter(Core::Ref<Orvane::ParticleEmitter>(emitter));
    system->SetName(row.name);
    system->SetLifeTime(0.0f);
    system->SetZOrder(row.z);
    system->SetPosition(row.position.x, row.position.y);
    system->SetRotationAngle(Rotation);
    system->SetScale(1.0f, 1.0f);
    system->SetCenter(Math::Point2D(0.0f, 0.0f));
    system->SetVisible(row.visible);
    system->SetRecycleParticles(true);
    system->SetEmissionRate(row.rateMin, row.rateMax);
    system->SetSrcBlendFactor(SourceBlend);
    system->SetDstBlendFactor(DestinationBlend);
    // Every particle white, fading out linearly over its life.
    system->SetParticleStartingColor(OpaqueWhite, OpaqueWhite);
    system->SetParticleEndingColor(ClearWhite, ClearWhite);
    system->SetParticleLifeTime(row.lifeMin, row.lifeMax);
    system->SetParticleSpeed(row.speedMin, row.speedMax);
    system->SetParticleDirection(Orvane::ParticleSystem::FollowVelocity);
    system->SetParticleStartingScale(Math::Vector2D(0.9f, 0.9f), Math::Vector2D(1.1f, 1.1f));
    system->SetParticleEndingScale(Math::Vector2D(1.0f, 1.0f), Math::Vector2D(1.0f, 1.0f));
    system->SetUseLocalCoordinates(row.localCoordinates);
    system->WarmUp(0.0f);

    layer1->AddGameObject(system, false, nullptr);
    return system;
}
