#pragma once

// Input::VirtualKey: the virtual-key numbers by which the keyboard files its
// 256 key records. Saves, replays and network messages carry these numbers,
// so they keep the classic desktop numbering whatever the platform; only the
// device source knows how the platform's own key identifiers map onto them.

#include <cstdint>

namespace Input::VirtualKey {

enum : std::uint8_t {
    LeftButton = 0x01,
    RightButton = 0x02,
    Cancel = 0x03,
    MiddleButton = 0x04,
    ExtraButton1 = 0x05,
    ExtraButton2 = 0x06,
    Backspace = 0x08,
    Tab = 0x09,
    Clear = 0x0C,
    Enter = 0x0D,
    Shift = 0x10,   // either Shift key
    Control = 0x11, // either Ctrl key
    Alt = 0x12,     // either Alt key
    Pause = 0x13,
    CapsLock = 0x14,
    Kana = 0x15, // also Hangul
    Junja = 0x17,
    Final = 0x18,
    Hanja = 0x19, // also Kanji
    Escape = 0x1B,
    Convert = 0x1C,
    NonConvert = 0x1D,
    Accept = 0x1E,
    ModeChange = 0x1F,
    Space = 0x20,
    PageUp = 0x21,
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Select = 0x29,
    Print = 0x2A,
    Execute = 0x2B,
    PrintScreen = 0x2C,
    Insert = 0x2D,
    Delete = 0x2E,
    Help = 0x2F,
    Digit0 = 0x30,  // the digits run 0x30 to 0x39
    LetterA = 0x41, // the letters run 0x41 to 0x5A
    LeftGui = 0x5B,
    RightGui = 0x5C,
    Application = 0x5D,
    Sleep = 0x5F,
    Numpad0 = 0x60, // the keypad digits run 0x60 to 0x69
    Multiply = 0x6A,
    Add = 0x6B,
    Separator = 0x6C,
    Subtract = 0x6D,
    Decimal = 0x6E,
    Divide = 0x6F,
    F1 = 0x70, // the function keys run F1 0x70 to F24 0x87
    NumLock = 0x90,
    ScrollLock = 0x91,
    LeftShift = 0xA0,
    RightShift = 0xA1,
    LeftControl = 0xA2,
    RightControl = 0xA3,
    LeftAlt = 0xA4,
    RightAlt = 0xA5,
    BrowserBack = 0xA6,
    BrowserForward = 0xA7,
    BrowserRefresh = 0xA8,
    BrowserStop = 0xA9,
    BrowserSearch = 0xAA,
    BrowserFavorites = 0xAB,
    BrowserHome = 0xAC,
    VolumeMute = 0xAD,
    VolumeDown = 0xAE,
    VolumeUp = 0xAF,
    MediaNext = 0xB0,
    MediaPrevious = 0xB1,
    MediaStop = 0xB2,
    MediaPlayPause = 0xB3,
    LaunchMail = 0xB4,
    LaunchMediaSelect = 0xB5,
    LaunchApp1 = 0xB6,
    LaunchApp2 = 0xB7,
    Semicolon = 0xBA,      // ;:
    Plus = 0xBB,           // =+
    Comma = 0xBC,          // ,<
    Minus = 0xBD,          // -_
    Period = 0xBE,         // .>
    Slash = 0xBF,          // /?
    Grave = 0xC0,          // `~
    LeftBracket = 0xDB,    // [{
    Backslash = 0xDC,      // \|
    RightBracket = 0xDD,   // ]}
    Apostrophe = 0xDE,     // '"
    NonUsBackslash = 0xE2, // the extra key beside the left Shift on 102-key boards
    CrSel = 0xF7,
    ExSel = 0xF8,
};

// Keys the keyboard records: 256, though 255 is never sampled.
inline constexpr int Count = 256;

} // namespace Input::VirtualKey
