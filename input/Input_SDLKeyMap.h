#pragma once

// The one table from SDL's keys to the engine's virtual keys.
//
// Letters, digits and punctuation follow the keyboard layout: SDL reports
// them by physical position (scancode), and the layout's keycode for that
// position decides the virtual key, so that A is the key that types "a" on
// an AZERTY board too. A character key whose layout keycode has no virtual
// key of its own (the digit row of a French board types "&", "é", ...) falls
// back to the virtual key of its position on a US board. Every other key is
// mapped by scancode; the keypad digits and decimal point give the keypad
// virtual keys with Num Lock on and the navigation keys with it off.

#include "input/Input_DeviceSource.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace Input {

// The layout keycode of a scancode: SDL_GetKeyFromScancode, or a stand-in.
using KeycodeLookup = SDL_Keycode (*)(SDL_Scancode);

// Letters, digits and the punctuation keys: the keys that go through the
// layout's keycode.
bool IsCharacterScancode(SDL_Scancode scancode);

// The virtual key of one key; 0 when the key has none. layoutKey is read for
// character keys only; numLock for the keypad only.
std::uint8_t VirtualKeyFromScancode(SDL_Scancode scancode, SDL_Keycode layoutKey, bool numLock);

// The keyboard's 256 held flags from SDL's state: the scancode array of
// SDL_GetKeyboardState, SDL's modifier state (its Num Lock toggle picks the
// keypad's keys) and the held mouse buttons (MouseButtonBits). The generic
// Shift, Control and Alt keys are set when either side is held.
void TranslateKeyboardState(const std::uint8_t* scancodeState, int scancodeCount,
                            SDL_Keymod modifiers, std::uint32_t mouseButtons, KeycodeLookup keyOf,
                            std::uint8_t (&held)[VirtualKey::Count]);

} // namespace Input
