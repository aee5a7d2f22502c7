#pragma once

// What the main menu and the pause menu share: leaving a screen with the
// overlay's fade-out while the music fades away, and the Escape test.
//
// Main thread only.

// The level's overlay "fade" starts its fade-out (FadeClass::StartFadeOut);
// the current level's jukebox gets a fade time of 1.0 s and stops its
// music. A missing overlay or jukebox skips its part.
void StartFadeOut();

// Whether Escape (engine key 22) went down in this update on the
// application's keyboard.
bool IsEscapeTriggered();
