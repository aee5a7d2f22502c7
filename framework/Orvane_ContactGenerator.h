#pragma once

// The contact generator: where the collision engine's results become the
// physics engine's contacts. The two engines never call each other; once a
// frame, at the start of the physics engine's post-collision step, this turns
// the last collision pass of every game object with a rigid body into
// Physics2D::Contacts.
//
// For every body in the engine's list (empty places skipped), A is the body's
// game object:
//   - each detailed contact with another game object B, each of its line
//     segment and then circle shape records, each intersected point: the
//     game's CanCollide (A, B, 0.3, 0.5) decides; an accepted point makes a
//     two-body contact (point, normal, A's recorded position, B's position as
//     B recorded it against A, penetration, the two coefficients) between
//     A's body and B's, or the static body when the query set
//     oneWayCollision;
//   - each static line-segment and then circle record, each point:
//     CanCollide (A, null, ...) and a contact against the static body.
// So the query runs once per contact point. Tile maps never give contacts.
//
// Main thread, inside the physics step.

#include "framework/Orvane_CollisionQuery.h"

namespace Physics2D {
class PhysicsEngine;
}

namespace Orvane {

class Game;
class GameObject;

// Cleared before every CanCollide call; a query sets it to make the contact
// one-way (against the static body, so only A is pushed). Saved with a game.
extern bool oneWayCollision;

// The physics engine's contact-list-update callback; data is the game.
void GenerateContacts(Physics2D::PhysicsEngine* engine, void* data);

// Where the generator reads an object's collision results: the object's own
// query in the game, another source in tests and tools.
using CollisionQuerySource = CollisionQuery (*)(const GameObject& object);
void GenerateContacts(Physics2D::PhysicsEngine& engine, Game& game, CollisionQuerySource source);

} // namespace Orvane
