/*
 * Checks how SDL scancodes, the modifier state and mouse buttons become virtual keys, and how
 * those become engine key codes. The fixture's tests run the whole path: they set the held
 * scancodes on a fake source, call Update on a real keyboard, then read engine codes back. The
 * plain tests call the translation functions directly, with no device in between. The expected
 * values are written out in tables, so a changed mapping fails on the key concerned.
 */
#include "support/FakeDeviceSource.h"

#include "input/Input_KeyboardImp.h"
#include "input/Input_SDLKeyMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Input;
using OrvaneTest::FakeDeviceSource;
using OrvaneTest::HoldScancodes;
namespace VK = Input::VirtualKey;

// Each test gets its own source and keyboard, so no held key or lock state carries over from one
// test to the next.
class SDLKeyMapTest : public ::testing::Test {
protected:
    // The Update here samples the source before a test holds anything, so the first key a test
    // holds counts as newly pressed.
    SDLKeyMapTest() : keyboard(source, KeyboardImp::Local) { keyboard.Update(); }

    // The engine codes whose keys are held.
    std::set<int> PressedCodes() const {
        // Scans the full range of codes rather than the one under test, so comparing the set also
        // catches a key that reports an extra code.
        std::set<int> codes;
        for (int code = 0; code < KeyCodeCount; ++code)
            if (keyboard.IsPressed(code))
                codes.insert(code);
        return codes;
    }

    // Must stay declared before the keyboard: members are built in this order, and the keyboard is
    // constructed from the source.
    FakeDeviceSource source;
    KeyboardImp keyboard;
};

TEST_F(SDLKeyMapTest, GameKeysRoundTripFromScancodeToEngineCode) {
    // The codes are plain numbers, not the Key constants, so renumbering the engine's keys fails
    // here instead of passing unnoticed.
    const struct {
        SDL_Scancode scancode;
        int code;
    } keys[] = {
        {SDL_SCANCODE_TAB, 7},    {SDL_SCANCODE_RETURN, 9},  {SDL_SCANCODE_ESCAPE, 22},
        {SDL_SCANCODE_SPACE, 27}, {SDL_SCANCODE_UP, 33},     {SDL_SCANCODE_DOWN, 35},
        {SDL_SCANCODE_1, 44},     {SDL_SCANCODE_2, 45},      {SDL_SCANCODE_3, 46},
        {SDL_SCANCODE_4, 47},     {SDL_SCANCODE_A, 53},      {SDL_SCANCODE_D, 56},
        {SDL_SCANCODE_E, 57},     {SDL_SCANCODE_S, 71},      {SDL_SCANCODE_W, 75},
        {SDL_SCANCODE_F4, 102},   {SDL_SCANCODE_LCTRL, 133}, {SDL_SCANCODE_LALT, 135},
    };
    for (const auto& key : keys) {
        // Each call gives the whole set of held keys, so a scancode left out of the list is
        // released.
        HoldScancodes(source, {key.scancode});
        keyboard.Update();
        std::set<int> expected{key.code};
        // A sided modifier also holds its generic key: Left Ctrl must read as 133 together with
        // KeyControl.
        if (key.code == KeyLeftControl)
            expected.insert(KeyControl);
        if (key.code == KeyLeftAlt)
            expected.insert(KeyAlt);
        EXPECT_EQ(PressedCodes(), expected) << SDL_GetScancodeName(key.scancode);
        EXPECT_TRUE(keyboard.IsTriggered(key.code));
        // Letting go before the next row makes IsUp true for this one update and leaves the next
        // key alone in the set.
        HoldScancodes(source, {});
        keyboard.Update();
        EXPECT_TRUE(keyboard.IsUp(key.code));
    }
}

TEST_F(SDLKeyMapTest, GenericModifiersFollowEitherSide) {
    HoldScancodes(source, {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RALT});
    keyboard.Update();
    EXPECT_EQ(PressedCodes(), (std::set<int>{KeyShift, KeyControl, KeyAlt, KeyRightShift,
                                             KeyLeftControl, KeyRightAlt}));

    // One Ctrl let go while the other goes down: the generic key stays held.
    HoldScancodes(source, {SDL_SCANCODE_RCTRL});
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsPressed(KeyControl));
    // Either side holds the generic key, so going from Left to Right Ctrl within one update leaves
    // no gap and makes no second press.
    EXPECT_FALSE(keyboard.IsTriggered(KeyControl));
    EXPECT_TRUE(keyboard.IsUp(KeyLeftControl));
    EXPECT_TRUE(keyboard.IsUp(KeyShift));
    EXPECT_TRUE(keyboard.IsUp(KeyAlt));

    HoldScancodes(source, {});
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsUp(KeyControl));
}

TEST_F(SDLKeyMapTest, KeypadFollowsNumLock) {
    const struct {
        SDL_Scancode scancode;
        int withNumLock;
        int withoutNumLock;
    } keys[] = {
        {SDL_SCANCODE_KP_0, KeyNumpad0, KeyInsert},
        {SDL_SCANCODE_KP_1, KeyNumpad1, KeyEnd},
        {SDL_SCANCODE_KP_2, KeyNumpad2, KeyDown},
        {SDL_SCANCODE_KP_3, KeyNumpad3, KeyPageDown},
        {SDL_SCANCODE_KP_4, KeyNumpad4, KeyLeft},
        {SDL_SCANCODE_KP_5, KeyNumpad5, KeyClear},
        {SDL_SCANCODE_KP_6, KeyNumpad6, KeyRight},
        {SDL_SCANCODE_KP_7, KeyNumpad7, KeyHome},
        {SDL_SCANCODE_KP_8, KeyNumpad8, KeyUp},
        {SDL_SCANCODE_KP_9, KeyNumpad9, KeyPageUp},
        {SDL_SCANCODE_KP_PERIOD, KeyDecimal, KeyDelete},
        {SDL_SCANCODE_KP_ENTER, KeyEnter, KeyEnter},
        {SDL_SCANCODE_KP_DIVIDE, KeyDivide, KeyDivide},
        {SDL_SCANCODE_KP_MULTIPLY, KeyMultiply, KeyMultiply},
        {SDL_SCANCODE_KP_MINUS, KeySubtract, KeySubtract},
        {SDL_SCANCODE_KP_PLUS, KeyAdd, KeyAdd},
    };
    for (const auto& key : keys) {
        HoldScancodes(source, {key.scancode}, KMOD_NUM);
        keyboard.Update();
        EXPECT_EQ(PressedCodes(), std::set<int>{key.withNumLock})
            << SDL_GetScancodeName(key.scancode);
        // The scancode stays held while only Num Lock changes. Keypad 8 must go from KeyNumpad8 to
        // KeyUp, and the exact set shows that the old code is no longer held.
        HoldScancodes(source, {key.scancode}, KMOD_NONE);
        keyboard.Update();
        EXPECT_EQ(PressedCodes(), std::set<int>{key.withoutNumLock})
            << SDL_GetScancodeName(key.scancode);
    }
    HoldScancodes(source, {SDL_SCANCODE_KP_7}, KMOD_NUM);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetKeyAsChar(KeyNumpad7), '7');
    // There is no Update after this change, so the 0 below shows that the character lookup asks
    // for Num Lock when called instead of using the last sample.
    source.numLock = false;
    EXPECT_EQ(keyboard.GetKeyAsChar(KeyNumpad7), 0);
}

TEST_F(SDLKeyMapTest, LockTogglesComeFromTheModifierState) {
    HoldScancodes(source, {SDL_SCANCODE_A}, KMOD_CAPS);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetKeyAsChar(KeyA), 'A');
    // Shift and Caps Lock cancel out, so the letter is lower case again.
    HoldScancodes(source, {SDL_SCANCODE_A, SDL_SCANCODE_LSHIFT}, KMOD_CAPS);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetKeyAsChar(KeyA), 'a');
    // A toggle alone is not a held key.
    EXPECT_FALSE(keyboard.IsPressed(KeyCapsLock));
}

// An AZERTY board: A and Q, Z and W swap, M sits right of L, and the digit
// row types symbols without Shift.
SDL_Keycode FrenchLayout(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_Q:
        return SDLK_a;
    case SDL_SCANCODE_A:
        return SDLK_q;
    case SDL_SCANCODE_W:
        return SDLK_z;
    case SDL_SCANCODE_Z:
        return SDLK_w;
    case SDL_SCANCODE_SEMICOLON:
        return SDLK_m;
    case SDL_SCANCODE_M:
        return SDLK_COMMA;
    case SDL_SCANCODE_1:
        return SDLK_AMPERSAND;
    case SDL_SCANCODE_2:
        return 0xE9; // é
    case SDL_SCANCODE_NONUSBACKSLASH:
        return SDLK_LESS;
    // Keys not listed above type the same as on the US layout.
    default:
        return OrvaneTest::UsLayout(scancode);
    }
}

TEST(SDLKeyMap, CharacterKeysFollowTheLayout) {
    const struct {
        SDL_Scancode scancode;
        std::uint8_t us;
        std::uint8_t french;
    } keys[] = {
        {SDL_SCANCODE_Q, 'Q', 'A'},
        {SDL_SCANCODE_A, 'A', 'Q'},
        {SDL_SCANCODE_W, 'W', 'Z'},
        {SDL_SCANCODE_SEMICOLON, VK::Semicolon, 'M'},
        {SDL_SCANCODE_M, 'M', VK::Comma},
        {SDL_SCANCODE_1, '1', '1'}, // no virtual key for "&": by position
        {SDL_SCANCODE_2, '2', '2'},
        {SDL_SCANCODE_NONUSBACKSLASH, VK::NonUsBackslash, VK::NonUsBackslash},
        {SDL_SCANCODE_GRAVE, VK::Grave, VK::Grave},
        {SDL_SCANCODE_NONUSHASH, VK::Backslash, VK::Backslash},
    };
    // The layout's character wins when it has a virtual key: the semicolon position types m in
    // French and gives 'M'. Otherwise the position decides, so the key typing é (0xE9) stays '2'.
    for (const auto& key : keys) {
        EXPECT_EQ(VirtualKeyFromScancode(key.scancode, OrvaneTest::UsLayout(key.scancode), true),
                  key.us)
            << SDL_GetScancodeName(key.scancode);
        EXPECT_EQ(VirtualKeyFromScancode(key.scancode, FrenchLayout(key.scancode), true),
                  key.french)
            << SDL_GetScancodeName(key.scancode);
    }
    // The layout decides only for character keys.
    EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_ESCAPE, SDLK_a, true), VK::Escape);
    // An unknown scancode gives 0, meaning no key, even when the keycode names a letter.
    EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_UNKNOWN, SDLK_a, true), 0);
    // SDL_NUM_SCANCODES is one past the last valid index, and must also give 0.
    EXPECT_EQ(VirtualKeyFromScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0, true), 0);
}

TEST(SDLKeyMap, EveryMappedKeyHasAnEngineCode) {
    // A virtual key absent from this table could be held without any engine code reporting it.
    std::set<std::uint8_t> tableKeys(std::begin(KeyCodeTable), std::end(KeyCodeTable));
    for (int index = 0; index < SDL_NUM_SCANCODES; ++index) {
        const auto scancode = static_cast<SDL_Scancode>(index);
        // Both states are tried because keypad keys map to different virtual keys with Num Lock on
        // and off.
        for (bool numLock : {false, true}) {
            const std::uint8_t key =
                VirtualKeyFromScancode(scancode, OrvaneTest::UsLayout(scancode), numLock);
            if (key != 0) {
                EXPECT_TRUE(tableKeys.count(key)) << SDL_GetScancodeName(scancode);
            }
        }
    }
}

TEST(SDLKeyMap, MouseButtonsAreKeysOneTwoFourFiveSix) {
    // Left uninitialized on purpose of the check: the translation has to write every entry, zeros
    // included, since the loop below reads them all.
    std::uint8_t held[VK::Count];
    // With no key array and a count of 0, only the button bits can set entries.
    TranslateKeyboardState(nullptr, 0, KMOD_NONE,
                           LeftButtonBit | RightButtonBit | MiddleButtonBit | ExtraButton1Bit |
                               ExtraButton2Bit,
                           nullptr, held);
    std::set<int> keys;
    for (int key = 0; key < VK::Count; ++key)
        if (held[key])
            keys.insert(key);
    EXPECT_EQ(keys, (std::set<int>{1, 2, 4, 5, 6}));

    // Reuses the array still holding all five buttons, so left and right read 0 only if the call
    // clears old entries.
    TranslateKeyboardState(nullptr, 0, KMOD_NONE, MiddleButtonBit, nullptr, held);
    EXPECT_EQ(held[VK::MiddleButton], 1);
    EXPECT_EQ(held[VK::LeftButton] | held[VK::RightButton], 0);
}

} // namespace
