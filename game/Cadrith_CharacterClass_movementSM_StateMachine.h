#pragma once

// The character's movementSM: standing on the ground, flying through the air and leaving the level; its callbacks turn the update's requests into forces (Cadrith_CharacterClass_movementSM_Functions_StateMachine.cpp).
// States: LEVEL 0, END 1 (at least 1.0 s), InTheAir 2, OnGround 3 (initial).
// Saved games hold the machine's state by these indices: keep the order.

#include "core/Core_Ref.h"
#include "framework/Orvane_StateMachine.h"

class CharacterClass;

// A new machine named "movementSM" owned by owner (not counted).
Core::Ref<Orvane::StateMachine<CharacterClass>> BuildCharacterMovementSM(CharacterClass* owner);
