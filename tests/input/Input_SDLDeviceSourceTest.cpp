// The devices on the real SDL source, under SDL's dummy video driver (the
// test binary runs with SDL_VIDEODRIVER=dummy): no display, but SDL's own
// keyboard, modifier and mouse state, its window geometry and its cursor.

#include "input/Input_SDLDeviceSource.h"
#include "input/Input_KeyboardImp.h"
#include "input/Input_MouseImp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace Input;

class SDLDeviceSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 100, 50, 800, 600, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SetKey(SDL_SCANCODE_UNKNOWN, 0);
        SDL_SetModState(KMOD_NONE);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // SDL keeps the held keys in the array SDL_GetKeyboardState hands out;
    // its video driver writes it from the system's key events while the
    // event pump runs. The dummy driver has no keyboard, so the test writes
    // the array as a driver would, then pumps.
    static void SetKey(SDL_Scancode scancode, Uint8 held) {
        int count = 0;
        auto* keys = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
        if (scancode == SDL_SCANCODE_UNKNOWN)
            SDL_memset(keys, 0, static_cast<size_t>(count));
        else
            keys[scancode] = held;
        SDL_PumpEvents();
    }

    SDL_Window* window = nullptr;
};

TEST_F(SDLDeviceSourceTest, KeyboardReadsSDLKeyAndModifierState) {
    ASSERT_EQ(&GetDeviceSource(), &SDLDeviceSource::GetInstance());
    Core::Ref<Keyboard> keyboard = Keyboard::Create();
    keyboard->Update(); // nothing held: the start-up wait ends

    SetKey(SDL_SCANCODE_W, 1);
    SetKey(SDL_SCANCODE_LCTRL, 1);
    SetKey(SDL_SCANCODE_KP_8, 1);
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_NUM | KMOD_CAPS));
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(KeyW));
    EXPECT_TRUE(keyboard->IsPressed(KeyLeftControl));
    EXPECT_TRUE(keyboard->IsPressed(KeyControl));
    EXPECT_TRUE(keyboard->IsPressed(KeyNumpad8));
    EXPECT_FALSE(keyboard->IsPressed(KeyUp));
    EXPECT_EQ(keyboard->GetKeyAsChar(KeyW), 'W'); // Caps Lock on
    EXPECT_EQ(keyboard->GetKeyAsChar(KeyNumpad8), '8');

    SDL_SetModState(KMOD_NONE);
    SetKey(SDL_SCANCODE_LCTRL, 0);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsPressed(KeyW));
    EXPECT_FALSE(keyboard->IsTriggered(KeyW));
    EXPECT_TRUE(keyboard->IsUp(KeyControl));
    EXPECT_TRUE(keyboard->IsUp(KeyNumpad8)); // Num Lock off: the same key is Up
    EXPECT_TRUE(keyboard->IsTriggered(KeyUp));
    EXPECT_EQ(keyboard->GetKeyAsChar(KeyW), 'w');

    SetKey(SDL_SCANCODE_UNKNOWN, 0);
    keyboard->Update();
    EXPECT_FALSE(keyboard->AnyKey());
}

std::pair<int, int> CursorPosition(const Mouse& mouse) {
    int x = -1;
    int y = -1;
    mouse.GetPosition(x, y);
    return {x, y};
}

TEST_F(SDLDeviceSourceTest, MouseReadsAndMovesSDLCursor) {
    Core::Ref<Mouse> mouse = Mouse::Create();
    mouse->SetWindow(window);
    EXPECT_EQ(mouse->GetWindow(), window);

    SDL_WarpMouseInWindow(window, 0, 0);
    SDL_PumpEvents();
    mouse->Update();
    mouse->Update(); // the start-up wait ends once the cursor rests
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(0, 599));
    EXPECT_TRUE(mouse->IsInWindow());

    SDL_WarpMouseInWindow(window, 799, 599);
    SDL_PumpEvents();
    mouse->Update();
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(799, 0));
    EXPECT_TRUE(mouse->IsMoved());

    mouse->SetPosition(10, 0);
    int x = -1;
    int y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 599); // SDL counts rows down from the top
    mouse->Update();
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(10, 0));

    mouse->ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_FALSE(mouse->IsCursorVisible());
    mouse->ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(mouse->IsCursorVisible());
}

TEST(SDLDeviceSource, IsSafeWithoutVideo) {
    SDLDeviceSource& source = SDLDeviceSource::GetInstance();
    std::uint8_t held[VirtualKey::Count];
    source.ReadKeys(held);
    int x = -1;
    int y = -1;
    source.GetCursorPosition(nullptr, x, y);
    ClientArea area;
    EXPECT_FALSE(source.GetClientArea(nullptr, area));
    source.SetCursorPosition(nullptr, 5, 5);
    EXPECT_EQ(source.ReadMouseButtons(), 0u);
}

} // namespace
