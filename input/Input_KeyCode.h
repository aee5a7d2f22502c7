/*
 * Translates the engine's own key numbers to virtual keys by a plain array lookup: the enum value
 * is the index, the array entry the virtual key. Enum and table are therefore two lists in one
 * order, and a change to either has to be matched in the other. The range test guards the lookup
 * against arbitrary integers, and the assertions at the end pin both lists together at compile
 * time.
 */
#pragma once

// Input::KeyCode: the engine's key codes, 0 to 195, the numbers that game code
// and scripts ask the keyboard about. Input::KeyCodeTable gives each code's
// virtual key (Input_VirtualKey.h), the number the key records are filed by.
//
// The table is fixed: scripts and saved settings hold these numbers. Some
// virtual keys appear under more than one code (21 three times, 25 and 146
// twice each): the codes are aliases and read the same record.

#include <cstdint>

namespace Input {

// The enum is unscoped over int, so codes convert to int by themselves and can be counted through
// in loops. Values come from position alone: a name inserted in the middle would renumber each
// code after it.
enum KeyCode : int {
    KeyLeftButton = 0,
    KeyRightButton,
    KeyCancel,
    KeyMiddleButton,
    KeyExtraButton1,
    KeyExtraButton2,
    KeyBackspace, // 6
    KeyTab,
    KeyClear,
    KeyEnter, // 9
    // Filed under virtual key 16, a record apart from those of KeyLeftShift (160) and
    // KeyRightShift (161). GetKeyAsChar reads those two and not this one.
    KeyShift,
    KeyControl,
    KeyAlt,
    KeyPause,
    KeyCapsLock,
    // Codes 15, 16 and 17 share virtual key 21. A search upwards from the lowest code, as
    // GetPressed does, therefore reports 15 for that key, never 16 or 17.
    KeyKana,
    KeyHangeul,
    KeyHangul,
    KeyJunja,
    KeyFinal,
    KeyHanja,
    KeyKanji,
    KeyEscape, // 22
    KeyConvert,
    KeyNonConvert,
    KeyAccept,
    KeyModeChange,
    KeySpace, // 27
    KeyPageUp,
    KeyPageDown,
    KeyEnd,
    KeyHome,
    KeyLeft,
    KeyUp, // 33
    KeyRight,
    KeyDown, // 35
    KeySelect,
    KeyPrint,
    KeyExecute,
    KeyPrintScreen,
    KeyInsert,
    KeyDelete,
    KeyHelp,
    // The ten digits must stay consecutive, since GetKeyAsChar takes code - Key0 as the digit:
    // code 50 is 50 - 43 = 7.
    Key0, // 43
    Key1,
    Key2,
    Key3,
    Key4,
    Key5,
    Key6,
    Key7,
    Key8,
    Key9,
    // The letters too are used by offset: code 55 is 55 - 53 = 2 places after A, so C.
    KeyA, // 53
    KeyB,
    KeyC,
    KeyD,
    KeyE,
    KeyF,
    KeyG,
    KeyH,
    KeyI,
    KeyJ,
    KeyK,
    KeyL,
    KeyM,
    KeyN,
    KeyO,
    KeyP,
    KeyQ,
    KeyR,
    KeyS,
    KeyT,
    KeyU,
    KeyV,
    KeyW,
    KeyX,
    KeyY,
    KeyZ, // 78
    KeyLeftGui,
    KeyRightGui,
    KeyApplication,
    KeySleep,
    // The keypad digits have their own virtual keys, 96 to 105, so holding keypad 1 does not make
    // Key1 read as pressed.
    KeyNumpad0, // 83
    KeyNumpad1,
    KeyNumpad2,
    KeyNumpad3,
    KeyNumpad4,
    KeyNumpad5,
    KeyNumpad6,
    KeyNumpad7,
    KeyNumpad8,
    KeyNumpad9,
    KeyMultiply, // 93
    KeyAdd,
    KeySeparator,
    KeySubtract,
    KeyDecimal,
    KeyDivide,
    // F1 to F24 run without a gap, so Fn is code 98 + n and virtual key 111 + n: F5 is 103 and
    // 116.
    KeyF1, // 99
    KeyF2,
    KeyF3,
    KeyF4,
    KeyF5,
    KeyF6,
    KeyF7,
    KeyF8,
    KeyF9,
    KeyF10,
    KeyF11,
    KeyF12,
    KeyF13,
    KeyF14,
    KeyF15,
    KeyF16,
    KeyF17,
    KeyF18,
    KeyF19,
    KeyF20,
    KeyF21,
    KeyF22,
    KeyF23,
    KeyF24, // 122
    KeyNumLock,
    KeyScrollLock,
    KeyOemNecEqual,
    KeyOemFjJisho,
    KeyOemFjMasshou,
    KeyOemFjTouroku,
    KeyOemFjLoya,
    KeyOemFjRoya,
    KeyLeftShift, // 131
    KeyRightShift,
    KeyLeftControl,
    KeyRightControl,
    KeyLeftAlt, // 135
    KeyRightAlt,
    KeyBrowserBack,
    KeyBrowserForward,
    KeyBrowserRefresh,
    KeyBrowserStop,
    KeyBrowserSearch,
    KeyBrowserFavorites,
    KeyBrowserHome,
    KeyVolumeMute,
    KeyVolumeDown,
    KeyVolumeUp,
    KeyMediaNext,
    KeyMediaPrevious,
    KeyMediaStop,
    KeyMediaPlayPause,
    KeyLaunchMail,
    KeyLaunchMediaSelect,
    KeyLaunchApp1,
    KeyLaunchApp2,
    // The order here is also the order of the two punctuation character arrays in
    // Input_KeyboardImp.cpp, which are indexed by code - KeySemicolon. The virtual keys are not
    // consecutive: they run from 186 to 192 and go on at 219 with KeyLeftBracket.
    KeySemicolon, // 155: the punctuation keys run to 165
    KeyPlus,
    KeyComma,
    KeyMinus,
    KeyPeriod,
    KeySlash,
    KeyGrave,
    KeyLeftBracket,
    KeyBackslash,
    KeyRightBracket,
    KeyApostrophe, // 165
    KeyOem8,
    KeyOemAx,
    KeyNonUsBackslash,
    KeyIcoHelp,
    KeyIco00,
    KeyProcessKey,
    KeyIcoClear,
    KeyPacket,
    KeyOemReset,
    KeyOemJump,
    KeyOemPa1,
    KeyOemPa2,
    KeyOemPa3,
    KeyOemWsCtrl,
    KeyOemCuSel,
    KeyOemAttn,
    KeyOemFinish,
    KeyOemCopy,
    KeyOemAuto,
    KeyOemEnlw,
    KeyOemBackTab,
    KeyAttn,
    KeyCrSel,
    KeyExSel,
    KeyErEof,
    KeyPlay,
    KeyZoom,
    KeyNoName,
    KeyPa1,
    KeyOemClear, // 195
    // Being last, it equals the number of codes. It sizes the table and is the exclusive upper
    // bound of the range test and of key searches.
    KeyCodeCount
};

// The virtual key of each engine code.
inline constexpr std::uint8_t KeyCodeTable[KeyCodeCount] = {
    1,   2,   3,   4,   5,   6,   8,   9,   12,  13,  16,  17,  18,  19,  20,  21,  21,  21,
    23,  24,  25,  25,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
    41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  65,
    66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,
    84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  95,  96,  97,  98,  99,  100, 101, 102,
    103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
    121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 144, 145, 146,
    146, 147, 148, 149, 150, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172,
    173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 186, 187, 188, 189, 190, 191, 192,
    219, 220, 221, 222, 223, 225, 226, 227, 228, 229, 230, 231, 233, 234, 235, 236, 237, 238,
    239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254,
};

inline constexpr bool IsValidKeyCode(int code) {
    return code >= 0 && code < KeyCodeCount;
}

// The virtual key of a code; 0 (a key never set) for a code out of range.
inline constexpr std::uint8_t GetVirtualKey(int code) {
    // The test comes before the lookup, so -1 or 196 gives 0 instead of reading outside the table.
    return IsValidKeyCode(code) ? KeyCodeTable[code] : 0;
}

// A table with too few entries would still compile, its tail filled with zeros. These checks at
// the ends of the runs catch that, as well as an entry missing or doubled in the middle, which
// shifts the ones after it.
static_assert(KeyCodeCount == 196);
static_assert(KeyCodeTable[KeyTab] == 9 && KeyCodeTable[KeyEnter] == 13);
static_assert(KeyCodeTable[KeyEscape] == 27 && KeyCodeTable[KeySpace] == 32);
static_assert(KeyCodeTable[Key0] == '0' && KeyCodeTable[Key9] == '9');
static_assert(KeyCodeTable[KeyA] == 'A' && KeyCodeTable[KeyZ] == 'Z');
static_assert(KeyCodeTable[KeyNumpad0] == 0x60 && KeyCodeTable[KeyDivide] == 0x6F);
static_assert(KeyCodeTable[KeyF1] == 0x70 && KeyCodeTable[KeyF24] == 0x87);
static_assert(KeyCodeTable[KeyLeftShift] == 0xA0 && KeyCodeTable[KeyRightAlt] == 0xA5);
static_assert(KeyCodeTable[KeyLaunchApp2] == 0xB7 && KeyCodeTable[KeySemicolon] == 0xBA);
static_assert(KeyCodeTable[KeyGrave] == 0xC0 && KeyCodeTable[KeyLeftBracket] == 0xDB);
static_assert(KeyCodeTable[KeyApostrophe] == 0xDE && KeyCodeTable[KeyNonUsBackslash] == 0xE2);
static_assert(KeyCodeTable[KeyCrSel] == 0xF7 && KeyCodeTable[KeyOemClear] == 0xFE);

} // namespace Input
