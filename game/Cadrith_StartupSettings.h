#pragma once

// The game's start-up record: what Cadrith asks of the display.

#include "engine/Engine_ApplicationSettings.h"

// The window's title.
inline constexpr const char* GameTitle = "Cadrith";
// The frame rate the game locks to.
inline constexpr double GameFrameRate = 60.0;

// 800 x 600 pixels, 85 Hz in full screen, no multisampling, starting in a
// window, with vertical sync.
Engine::ApplicationSettings MakeStartupSettings();
