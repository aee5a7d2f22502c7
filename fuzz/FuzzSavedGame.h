#pragma once

// What the saved-game targets share: a game's own record, the round an
// input takes through the game's load step, and the checks that make that
// round an oracle. The input is read (loaded, or refused and the world
// before it put back, which must then save as it did before the load); the
// world that results runs; every object's place and every body's physics
// state must be finite numbers; its record is saved again and read again,
// which must succeed (the program aborts otherwise: the game refused its
// own record); and it runs once more, finite still.
//
// A saved game the game accepted must leave a world the game could have
// made: one in which a number the game could not have written (a NaN in a
// body's solver) spreads through the bodies shows as a number that is not
// finite, and one that the game can no longer save and read back (it
// refuses its own record) shows in the read again.
//
// G is the target's game class with the protected load step of a record's
// bytes in reach (`using Orvane::Game::LoadSavedGameRecord;`). run(count)
// runs count frames of it, however the target drives its game.

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "physics/Physics_ODESolver.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace SavedGameDetail {

inline bool Finite(const Physics2D::ODESolver* solver) {
    return solver == nullptr ||
           (Core::AllFiniteIn(solver->GetState()) && Core::AllFiniteIn(solver->GetDerivative()) &&
            Core::IsFinite(solver->GetTime()));
}

// A finding names what broke before it aborts.
[[noreturn]] inline void Found(const char* what, const char* name) {
    std::fprintf(stderr, "saved-game round: %s (%s)\n", what, name);
    std::abort();
}

} // namespace SavedGameDetail

// Every game object of the running level placed at finite numbers, and
// every body of the physics engine with a finite pose, motion, force sum
// and solver state; the program aborts otherwise.
inline void RequireFiniteWorld(Orvane::Game& game) {
    using namespace SavedGameDetail;
    if (const Orvane::Level* level = game.GetCurrentLevel())
        for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i)
            if (const Orvane::Layer* layer = level->GetLayer(i))
                for (const Orvane::GameObject* object : layer->ListedObjects()) {
                    const Math::Point2D& at = object->GetPosition();
                    const Math::Point2D& center = object->GetCenter();
                    if (!Core::AllFinite({at.x, at.y, center.x, center.y, object->GetRotationAngle(),
                                 object->GetScaleX(), object->GetScaleY()}))
                        Found("a game object's place is not finite", object->GetClassName());
                }
    const Physics2D::PhysicsEngine* physics = game.GetPhysicsEngine();
    if (physics == nullptr)
        return;
    for (const Core::Ref<Physics2D::RigidBody>& body : physics->GetRigidBodyList()) {
        if (!body)
            continue;
        const Math::Point2D& at = body->GetPosition();
        const Math::Vector2D& velocity = body->GetVelocity();
        const Math::Vector2D& force = body->GetForce();
        const Math::Point2D& mass = body->GetCenterOfMass();
        if (!Core::AllFinite({at.x, at.y, body->GetOrientation(), velocity.x, velocity.y,
                     body->GetAngularVelocityRadians(), force.x, force.y, body->GetTorque(), mass.x,
                     mass.y}) ||
            !Finite(body->GetVelocitySolver()) || !Finite(body->GetPositionSolver()))
            Found("a body's physics state is not finite", "Physics2D::RigidBody");
    }
}

// The record the game saves now.
template <typename G>
Core::Vector<std::uint8_t> SavedRecord(G& game) {
    Core::MemoryFile file;
    game.Save(file);
    return file.GetBuffer().bytes;
}

// Loads a record the game itself saved; a refusal aborts the program.
template <typename G>
void LoadOwnRecord(G& game, const Core::Vector<std::uint8_t>& record) {
    if (!game.LoadSavedGameRecord(record.data(), static_cast<std::uint32_t>(record.size())))
        SavedGameDetail::Found("the game refused its own record", "Orvane::Game");
}

// Which worlds are saved and read again: every one (a refused input left
// the world before it, which must go round too), or only one the input
// loaded into.
enum class ReadAgain { Always, WhenLoaded };

// The round above over bytes: updates frames after the read (a reference
// that outlives its object shows only while the loaded world runs on: the
// read again links everything anew), one after the read again. Whether the
// input loaded.
template <typename G, typename Run>
bool ReadRunSaveReadAgain(G& game, const void* bytes, std::size_t size, int updates, Run&& run,
                          ReadAgain again) {
    // The load step sets the running world aside while it reads, and puts
    // it back untouched when it refuses the record: refused, the world
    // saves as it did before the load, byte for byte.
    const Core::Vector<std::uint8_t> before = SavedRecord(game);
    const bool loaded = game.LoadSavedGameRecord(bytes, static_cast<std::uint32_t>(size));
    if (!loaded && SavedRecord(game) != before)
        SavedGameDetail::Found("a refused record changed the world", "Orvane::Game");
    run(updates);
    RequireFiniteWorld(game);
    if (loaded || again == ReadAgain::Always) {
        const Core::Vector<std::uint8_t> record = SavedRecord(game);
        LoadOwnRecord(game, record);
        run(1);
        RequireFiniteWorld(game);
    }
    return loaded;
}

} // namespace Fuzz
