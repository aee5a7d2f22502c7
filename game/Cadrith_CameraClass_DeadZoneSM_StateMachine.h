#pragma once

// The camera's vertical following: DZEnd 0, DZMiddle 1 (the band between
// the zones: 1.5 s before re-centring), AdjustCam 2 (re-centring), inDZ 3
// (initial; the camera stays).
// Saved games hold the machine's state by these indices: keep the order.

#include "core/Core_Ref.h"
#include "framework/Orvane_StateMachine.h"

class CameraClass;

// A new machine named "DeadZoneSM" owned by owner (not counted).
Core::Ref<Orvane::StateMachine<CameraClass>> BuildCameraDeadZoneSM(CameraClass* owner);
