/*
 * Turns SDL key identifiers into virtual-key numbers, for one key or for a whole keyboard
 * snapshot. TranslateKeyboardState walks the scancode array and passes each held key to
 * VirtualKeyFromScancode, which asks the layout's keycode for character keys, Num Lock for the
 * keypad digits and decimal point, and a constant position table for the rest. At each stage 0
 * means "no virtual key". Nothing is remembered between calls: layout lookup, modifiers and mouse
 * buttons come in as arguments.
 */
#include "input/Input_SDLKeyMap.h"

#include <array>
#include <cstring>

namespace Input {

namespace {

namespace VK = VirtualKey;

// Keys mapped by position alone (the character keys and the keypad digits
// are handled apart, below).
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> MakePositionTable() {
    // Zero-filled first, so a scancode without an entry below reads as 0. The keypad digits and
    // decimal point stay 0 as well, because VirtualKeyFromScancode answers for them before it
    // reaches this table.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
    table[SDL_SCANCODE_BACKSPACE] = VK::Backspace;
    table[SDL_SCANCODE_TAB] = VK::Tab;
    table[SDL_SCANCODE_CLEAR] = VK::Clear;
    // Several scancodes may share one virtual key: both Return keys and the keypad's Enter become
    // Enter, and the result no longer tells them apart.
    table[SDL_SCANCODE_RETURN] = VK::Enter;
    table[SDL_SCANCODE_RETURN2] = VK::Enter;
    table[SDL_SCANCODE_KP_ENTER] = VK::Enter;
    table[SDL_SCANCODE_PAUSE] = VK::Pause;
    table[SDL_SCANCODE_CAPSLOCK] = VK::CapsLock;
    table[SDL_SCANCODE_LANG1] = VK::Kana; // Hangul / Kana
    table[SDL_SCANCODE_LANG2] = VK::Hanja;
    table[SDL_SCANCODE_ESCAPE] = VK::Escape;
    table[SDL_SCANCODE_INTERNATIONAL4] = VK::Convert;    // Henkan
    table[SDL_SCANCODE_INTERNATIONAL5] = VK::NonConvert; // Muhenkan
    table[SDL_SCANCODE_SPACE] = VK::Space;
    table[SDL_SCANCODE_PAGEUP] = VK::PageUp;
    table[SDL_SCANCODE_PAGEDOWN] = VK::PageDown;
    table[SDL_SCANCODE_END] = VK::End;
    table[SDL_SCANCODE_HOME] = VK::Home;
    table[SDL_SCANCODE_LEFT] = VK::Left;
    table[SDL_SCANCODE_UP] = VK::Up;
    table[SDL_SCANCODE_RIGHT] = VK::Right;
    table[SDL_SCANCODE_DOWN] = VK::Down;
    table[SDL_SCANCODE_SELECT] = VK::Select;
    table[SDL_SCANCODE_EXECUTE] = VK::Execute;
    table[SDL_SCANCODE_PRINTSCREEN] = VK::PrintScreen;
    table[SDL_SCANCODE_INSERT] = VK::Insert;
    table[SDL_SCANCODE_DELETE] = VK::Delete;
    table[SDL_SCANCODE_HELP] = VK::Help;
    table[SDL_SCANCODE_LGUI] = VK::LeftGui;
    table[SDL_SCANCODE_RGUI] = VK::RightGui;
    table[SDL_SCANCODE_APPLICATION] = VK::Application;
    table[SDL_SCANCODE_SLEEP] = VK::Sleep;
    // The keypad operators mean the same with Num Lock on or off, so a fixed entry is enough.
    table[SDL_SCANCODE_KP_MULTIPLY] = VK::Multiply;
    table[SDL_SCANCODE_KP_PLUS] = VK::Add;
    table[SDL_SCANCODE_SEPARATOR] = VK::Separator;
    table[SDL_SCANCODE_KP_COMMA] = VK::Separator;
    table[SDL_SCANCODE_KP_MINUS] = VK::Subtract;
    table[SDL_SCANCODE_KP_DIVIDE] = VK::Divide;
    // SDL numbers F1 to F12 and F13 to F24 as two separate runs, while the virtual keys form a
    // single one. With key = 0 this files F1 as 0x70 and F13 as 0x7C; with key = 11, F12 as 0x7B
    // and F24 as 0x87.
    for (int key = 0; key < 12; ++key) {
        table[SDL_SCANCODE_F1 + key] = static_cast<std::uint8_t>(VK::F1 + key);
        table[SDL_SCANCODE_F13 + key] = static_cast<std::uint8_t>(VK::F1 + 12 + key);
    }
    table[SDL_SCANCODE_NUMLOCKCLEAR] = VK::NumLock;
    table[SDL_SCANCODE_SCROLLLOCK] = VK::ScrollLock;
    table[SDL_SCANCODE_LSHIFT] = VK::LeftShift;
    table[SDL_SCANCODE_RSHIFT] = VK::RightShift;
    table[SDL_SCANCODE_LCTRL] = VK::LeftControl;
    table[SDL_SCANCODE_RCTRL] = VK::RightControl;
    table[SDL_SCANCODE_LALT] = VK::LeftAlt;
    table[SDL_SCANCODE_RALT] = VK::RightAlt;
    table[SDL_SCANCODE_AC_BACK] = VK::BrowserBack;
    table[SDL_SCANCODE_AC_FORWARD] = VK::BrowserForward;
    table[SDL_SCANCODE_AC_REFRESH] = VK::BrowserRefresh;
    table[SDL_SCANCODE_AC_STOP] = VK::BrowserStop;
    table[SDL_SCANCODE_AC_SEARCH] = VK::BrowserSearch;
    table[SDL_SCANCODE_AC_BOOKMARKS] = VK::BrowserFavorites;
    table[SDL_SCANCODE_AC_HOME] = VK::BrowserHome;
    table[SDL_SCANCODE_MUTE] = VK::VolumeMute;
    table[SDL_SCANCODE_AUDIOMUTE] = VK::VolumeMute;
    table[SDL_SCANCODE_VOLUMEDOWN] = VK::VolumeDown;
    table[SDL_SCANCODE_VOLUMEUP] = VK::VolumeUp;
    table[SDL_SCANCODE_AUDIONEXT] = VK::MediaNext;
    table[SDL_SCANCODE_AUDIOPREV] = VK::MediaPrevious;
    table[SDL_SCANCODE_AUDIOSTOP] = VK::MediaStop;
    table[SDL_SCANCODE_AUDIOPLAY] = VK::MediaPlayPause;
    table[SDL_SCANCODE_MAIL] = VK::LaunchMail;
    table[SDL_SCANCODE_MEDIASELECT] = VK::LaunchMediaSelect;
    table[SDL_SCANCODE_COMPUTER] = VK::LaunchApp1;
    table[SDL_SCANCODE_CALCULATOR] = VK::LaunchApp2;
    table[SDL_SCANCODE_CANCEL] = VK::Cancel;
    table[SDL_SCANCODE_CRSEL] = VK::CrSel;
    table[SDL_SCANCODE_EXSEL] = VK::ExSel;

    // Character keys by their place on a US board: the fallback when the
    // layout's keycode names no virtual key.
    for (int letter = 0; letter < 26; ++letter)
        table[SDL_SCANCODE_A + letter] = static_cast<std::uint8_t>(VK::LetterA + letter);
    // SDL places 0 after 9, the virtual keys place it before 1, so 0 can't join the loop. There
    // digit = 9 pairs SDL_SCANCODE_1 + 8 with 0x39.
    table[SDL_SCANCODE_0] = VK::Digit0;
    for (int digit = 1; digit <= 9; ++digit)
        table[SDL_SCANCODE_1 + digit - 1] = static_cast<std::uint8_t>(VK::Digit0 + digit);
    table[SDL_SCANCODE_MINUS] = VK::Minus;
    table[SDL_SCANCODE_EQUALS] = VK::Plus;
    table[SDL_SCANCODE_LEFTBRACKET] = VK::LeftBracket;
    table[SDL_SCANCODE_RIGHTBRACKET] = VK::RightBracket;
    table[SDL_SCANCODE_BACKSLASH] = VK::Backslash;
    table[SDL_SCANCODE_NONUSHASH] = VK::Backslash;
    table[SDL_SCANCODE_SEMICOLON] = VK::Semicolon;
    table[SDL_SCANCODE_APOSTROPHE] = VK::Apostrophe;
    table[SDL_SCANCODE_GRAVE] = VK::Grave;
    table[SDL_SCANCODE_COMMA] = VK::Comma;
    table[SDL_SCANCODE_PERIOD] = VK::Period;
    table[SDL_SCANCODE_SLASH] = VK::Slash;
    table[SDL_SCANCODE_NONUSBACKSLASH] = VK::NonUsBackslash;
    return table;
}

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> positionTable = MakePositionTable();

// The virtual key of a layout keycode; 0 when it names none.
std::uint8_t VirtualKeyFromKeycode(SDL_Keycode key) {
    // SDL letter keycodes are the lower-case characters, the virtual keys the upper-case codes, so
    // the offset from "a" is carried over: SDLK_q is 16 past SDLK_a and gives 0x41 + 16 = 0x51.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint8_t>(VK::LetterA + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint8_t>(VK::Digit0 + (key - SDLK_0));
    switch (key) {
    case SDLK_SEMICOLON:
        return VK::Semicolon;
    // One virtual key serves both characters, since some layouts type "+" without Shift where a US
    // board types "=".
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return VK::Plus;
    case SDLK_COMMA:
        return VK::Comma;
    case SDLK_MINUS:
        return VK::Minus;
    case SDLK_PERIOD:
        return VK::Period;
    case SDLK_SLASH:
        return VK::Slash;
    case SDLK_BACKQUOTE:
        return VK::Grave;
    case SDLK_LEFTBRACKET:
        return VK::LeftBracket;
    case SDLK_BACKSLASH:
        return VK::Backslash;
    case SDLK_RIGHTBRACKET:
        return VK::RightBracket;
    case SDLK_QUOTE:
        return VK::Apostrophe;
    case SDLK_LESS:
        return VK::NonUsBackslash;
    default:
        return 0;
    }
}

// Keypad keys that change with Num Lock: the keypad key with it on, the
// navigation key with it off. Keypad 1 to 9 and 0 are consecutive scancodes.
constexpr std::uint8_t keypadNavigation[10] = {VK::End,    VK::Down,  VK::PageDown, VK::Left,
                                               VK::Clear,  VK::Right, VK::Home,     VK::Up,
                                               VK::PageUp, VK::Insert};

} // namespace

bool IsCharacterScancode(SDL_Scancode scancode) {
    // SDL numbers the letters, then 1 to 9, then 0 without a gap. Return, Escape, Backspace, Tab
    // and Space lie between 0 and Minus, hence two ranges; the extra 102-key scancode lies far
    // from both.
    return (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_0) ||
           (scancode >= SDL_SCANCODE_MINUS && scancode <= SDL_SCANCODE_SLASH) ||
           scancode == SDL_SCANCODE_NONUSBACKSLASH;
}

std::uint8_t VirtualKeyFromScancode(SDL_Scancode scancode, SDL_Keycode layoutKey, bool numLock) {
    // The scancode indexes positionTable further down, so values outside its bounds must leave
    // here.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    if (IsCharacterScancode(scancode)) {
        const std::uint8_t byLayout = VirtualKeyFromKeycode(layoutKey);
        // On a French board SDL_SCANCODE_1 yields the keycode of "&", which has no virtual key, so
        // the position gives Digit1. An SDLK_UNKNOWN layoutKey takes the same path.
        return byLayout != 0 ? byLayout : positionTable[scancode];
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        // Keypad 1 to 9 then 0; the keypad virtual keys run 0 to 9.
        const int index = scancode - SDL_SCANCODE_KP_1;
        // These are the same virtual keys the separate navigation block gives, so keypad 0 with
        // Num Lock off can't be told from Insert.
        if (!numLock)
            return keypadNavigation[index];
        // Keypad 1 has index 0 and gives 0x61, keypad 9 has index 8 and gives 0x69; index 9 is
        // keypad 0 and wraps back to 0x60.
        return static_cast<std::uint8_t>(VK::Numpad0 + (index == 9 ? 0 : index + 1));
    }
    if (scancode == SDL_SCANCODE_KP_PERIOD)
        return numLock ? VK::Decimal : VK::Delete;
    return positionTable[scancode];
}

void TranslateKeyboardState(const std::uint8_t* scancodeState, int scancodeCount,
                            SDL_Keymod modifiers, std::uint32_t mouseButtons, KeycodeLookup keyOf,
                            std::uint8_t (&held)[VirtualKey::Count]) {
    // The loop below only ever sets flags, so keys released since the last call would stay held
    // without this. held is a reference to the array, so sizeof covers all 256 bytes.
    std::memset(held, 0, sizeof(held));
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    // A null state counts as no keys, though the mouse buttons are still filled in. A longer array
    // than SDL_NUM_SCANCODES is cut off there, a shorter one is read only to its end.
    const int count = scancodeState == nullptr            ? 0
                      : scancodeCount < SDL_NUM_SCANCODES ? scancodeCount
                                                          : SDL_NUM_SCANCODES;
    for (int index = 0; index < count; ++index) {
        if (scancodeState[index] == 0)
            continue;
        const auto scancode = static_cast<SDL_Scancode>(index);
        // The lookup runs only for held character keys. Without a lookup function, SDLK_UNKNOWN
        // makes them fall back to their US positions.
        const SDL_Keycode layoutKey =
            IsCharacterScancode(scancode) && keyOf != nullptr ? keyOf(scancode) : SDLK_UNKNOWN;
        const std::uint8_t key = VirtualKeyFromScancode(scancode, layoutKey, numLock);
        // Without this test, every unmapped key would set held[0].
        if (key != 0)
            held[key] = 1;
    }

    // Must follow the loop, which fills in the side keys. No scancode maps to the generic keys
    // directly, and the flags are 0 or 1, so the bitwise OR stays 0 or 1.
    held[VK::Shift] = held[VK::LeftShift] | held[VK::RightShift];
    held[VK::Control] = held[VK::LeftControl] | held[VK::RightControl];
    held[VK::Alt] = held[VK::LeftAlt] | held[VK::RightAlt];

    // Mouse buttons share the array with the keys, under the lowest virtual-key numbers.
    held[VK::LeftButton] = (mouseButtons & LeftButtonBit) ? 1 : 0;
    held[VK::RightButton] = (mouseButtons & RightButtonBit) ? 1 : 0;
    held[VK::MiddleButton] = (mouseButtons & MiddleButtonBit) ? 1 : 0;
    held[VK::ExtraButton1] = (mouseButtons & ExtraButton1Bit) ? 1 : 0;
    held[VK::ExtraButton2] = (mouseButtons & ExtraButton2Bit) ? 1 : 0;
}

} // namespace Input
