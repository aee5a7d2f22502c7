#pragma once

// The character's animationSM: which animation the character shows (the boxes set PUSH and PULL themselves).
// States: Climb 0, Stand 1 (initial), Walk 2, Jump 3.
// Saved games hold the machine's state by these indices: keep the order.

#include "core/Core_Ref.h"
#include "framework/Orvane_StateMachine.h"

class CharacterClass;

// A new machine named "animationSM" owned by owner (not counted).
Core::Ref<Orvane::StateMachine<CharacterClass>> BuildCharacterAnimationSM(CharacterClass* owner);
