#pragma once

// The character's deadSM: death and respawn at the level's "start" marker behind a screen fade.
// States: Alive 0 (initial), Respawn 1 (the one update after the move to
// the flag), Dead 2 (at least 1.0 s).
// Saved games hold the machine's state by these indices: keep the order.

#include "core/Core_Ref.h"
#include "framework/Orvane_StateMachine.h"

class CharacterClass;

// A new machine named "deadSM" owned by owner (not counted).
Core::Ref<Orvane::StateMachine<CharacterClass>> BuildCharacterDeadSM(CharacterClass* owner);
