#pragma once

// The camera's free look: panBack 0 (initial; arrows hidden, the glide back
// runs) and panning 1 (A, D, W and S move the camera, arrows shown); Left
// Ctrl switches between them, but not while the glide back runs.
// Saved games hold the machine's state by these indices: keep the order.

#include "core/Core_Ref.h"
#include "framework/Orvane_StateMachine.h"

class CameraClass;

// A new machine named "ChangeCamSM" owned by owner (not counted).
Core::Ref<Orvane::StateMachine<CameraClass>> BuildCameraChangeCamSM(CameraClass* owner);
