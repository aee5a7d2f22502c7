// The devices on the real SDL source, under SDL's dummy video driver (the
// test binary runs with SDL_VIDEODRIVER=dummy): no display, but SDL's event
// queue, its modifier state, its window geometry and its cursor. Keys,
// clicks and motion arrive as SDL events, the way a video driver (or the X
// test extension behind it) delivers them.

#include "support/SDLEvents.h"

#include "input/Input_KeyboardImp.h"
#include "input/Input_MouseImp.h"
#include "input/Input_SDLDeviceSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Input;
using OrvaneTest::DrainEvents;
using OrvaneTest::PushButton;
using OrvaneTest::PushClick;
using OrvaneTest::PushCrossing;
using OrvaneTest::PushKey;
using OrvaneTest::PushMotion;
using OrvaneTest::PushTap;

class SDLDeviceSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 100, 50, 800, 600, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // One update of the devices after the pump, as the game runs them.
    void Sample() {
        DrainEvents();
        if (mouse)
            mouse->Update();
        if (keyboard)
            keyboard->Update();
    }
    // The devices made, and sampled until their start-up waits end.
    void MakeDevices() {
        mouse = Mouse::Create();
        mouse->SetWindow(window);
        keyboard = Keyboard::Create();
        Sample();
        Sample();
    }
    void Key(SDL_Scancode scancode, bool down) { PushKey(window, scancode, down); }

    SDL_Window* window = nullptr;
    Core::Ref<Mouse> mouse;
    Core::Ref<Keyboard> keyboard;
};

TEST_F(SDLDeviceSourceTest, KeyboardReadsSDLKeyEventsAndModifierState) {
    ASSERT_EQ(&GetDeviceSource(), &SDLDeviceSource::GetInstance());
    MakeDevices();

    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_LCTRL, true);
    Key(SDL_SCANCODE_KP_8, true);
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_NUM | KMOD_CAPS));
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyW));
    EXPECT_TRUE(keyboard->IsPressed(KeyLeftControl));
    EXPECT_TRUE(keyboard->IsPressed(KeyControl));
    EXPECT_TRUE(keyboard->IsPressed(KeyNumpad8));
    EXPECT_FALSE(keyboard->IsPressed(KeyUp));
    EXPECT_EQ(keyboard->GetKeyAsChar(KeyW), 'W'); // Caps Lock on
    EXPECT_EQ(keyboard->GetKeyAsChar(KeyNumpad8), '8');

    SDL_SetModState(KMOD_NONE);
    Key(SDL_SCANCODE_LCTRL, false);
    Sample();
    EXPECT_TRUE(keyboard->IsPressed(KeyW));
    EXPECT_FALSE(keyboard->IsTriggered(KeyW));
    EXPECT_TRUE(keyboard->IsUp(KeyControl));
    EXPECT_TRUE(keyboard->IsUp(KeyNumpad8)); // Num Lock off: the same key is Up
    EXPECT_TRUE(keyboard->IsTriggered(KeyUp));
    EXPECT_EQ(keyboard->GetKeyAsChar(KeyW), 'w');

    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_KP_8, false);
    Sample();
    Sample();
    EXPECT_FALSE(keyboard->AnyKey());
}

// A key pressed and released between two samples: held and gone down for
// one update, released on the next, and nothing after.
TEST_F(SDLDeviceSourceTest, AKeyTappedBetweenTwoSamplesReadsPressedForOneUpdate) {
    const struct {
        SDL_Scancode scancode;
        int code;
    } taps[] = {
        {.scancode = SDL_SCANCODE_ESCAPE, .code = KeyEscape},
        {.scancode = SDL_SCANCODE_SPACE, .code = KeySpace},
        {.scancode = SDL_SCANCODE_A, .code = KeyA},
    };
    MakeDevices();
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.code);
        PushTap(window, tap.scancode);
        Sample();
        EXPECT_TRUE(keyboard->IsPressed(tap.code));
        EXPECT_TRUE(keyboard->IsTriggered(tap.code));
        Sample();
        EXPECT_FALSE(keyboard->IsPressed(tap.code));
        EXPECT_TRUE(keyboard->IsUp(tap.code));
        Sample();
        EXPECT_FALSE(keyboard->IsUp(tap.code));
    }
}

// Every press goes down once, however closely the presses follow.
TEST_F(SDLDeviceSourceTest, TapsInSuccessiveFramesEachGoDown) {
    MakeDevices();
    PushTap(window, SDL_SCANCODE_ESCAPE);
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyEscape));
    PushTap(window, SDL_SCANCODE_ESCAPE);
    Sample();
    EXPECT_FALSE(keyboard->IsPressed(KeyEscape)) << "the release between the taps";
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyEscape)) << "the second tap";
    Sample();
    EXPECT_FALSE(keyboard->IsPressed(KeyEscape));

    // A tap, then a press held from the next frame on.
    PushTap(window, SDL_SCANCODE_ESCAPE);
    Sample();
    Key(SDL_SCANCODE_ESCAPE, true);
    Sample();
    EXPECT_FALSE(keyboard->IsPressed(KeyEscape)) << "the tap's release";
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyEscape)) << "the held press";
    Key(SDL_SCANCODE_ESCAPE, false);
    Sample();
}

TEST_F(SDLDeviceSourceTest, AHeldKeyLetGoAndPressedAgainBetweenSamplesGoesDownAgain) {
    MakeDevices();
    Key(SDL_SCANCODE_D, true);
    Sample();
    Sample();
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_D, true);
    Sample();
    EXPECT_TRUE(keyboard->IsUp(KeyD));
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyD));
    Sample();
    EXPECT_TRUE(keyboard->IsPressed(KeyD)) << "still held";
    EXPECT_FALSE(keyboard->IsTriggered(KeyD));
}

TEST_F(SDLDeviceSourceTest, ClicksInSuccessiveFramesEachGoDown) {
    MakeDevices();
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE(click);
        PushClick(window, 30, 40);
        Sample();
        if (click > 0) {
            EXPECT_FALSE(mouse->IsPressed(MouseLeft)) << "the release between the clicks";
            Sample();
        }
        EXPECT_TRUE(mouse->IsTriggered(MouseLeft));
        EXPECT_TRUE(keyboard->IsTriggered(KeyLeftButton));
    }
}

TEST_F(SDLDeviceSourceTest, LeftAltAndF4TypedAsOneQuickChordReadAsTheChord) {
    MakeDevices();
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_F4, true);
    Key(SDL_SCANCODE_F4, false);
    Key(SDL_SCANCODE_LALT, false);
    Sample();
    EXPECT_TRUE(keyboard->IsPressed(KeyLeftAlt));
    EXPECT_TRUE(keyboard->IsPressed(KeyAlt));
    EXPECT_TRUE(keyboard->IsTriggered(KeyF4));
    Sample();
    EXPECT_FALSE(keyboard->IsPressed(KeyLeftAlt));
    EXPECT_FALSE(keyboard->IsPressed(KeyF4));
}

// A chord typed faster than a frame can be cut by a sample anywhere: before
// its first event, or after any of them. Wherever the cut falls, exactly
// one sample reads Left Alt held with F4 going down when Alt was held as F4
// went down, and none does when it was not. Alt down, a sample, then F4
// down and both up before the next sample is the cut that lost the quit.
TEST_F(SDLDeviceSourceTest, AQuickChordReadsAsTheChordWhereverASampleCutsIt) {
    struct KeyEvent {
        SDL_Scancode scancode;
        bool down;
    };
    constexpr KeyEvent altDown{SDL_SCANCODE_LALT, true}, altUp{SDL_SCANCODE_LALT, false};
    constexpr KeyEvent f4Down{SDL_SCANCODE_F4, true}, f4Up{SDL_SCANCODE_F4, false};
    const struct {
        const char* what;
        std::vector<KeyEvent> events;
        int cut; // the sample falls after this many events
        int chords;
    } cases[] = {
        {.what = "Alt let go first, no cut", .events = {altDown, f4Down, altUp, f4Up}, .cut = 0, .chords = 1},
        {.what = "Alt let go first, cut after Alt", .events = {altDown, f4Down, altUp, f4Up}, .cut = 1, .chords = 1},
        {.what = "Alt let go first, cut after F4", .events = {altDown, f4Down, altUp, f4Up}, .cut = 2, .chords = 1},
        {.what = "Alt let go first, cut after Alt up", .events = {altDown, f4Down, altUp, f4Up}, .cut = 3, .chords = 1},
        {.what = "F4 let go first, cut after Alt", .events = {altDown, f4Down, f4Up, altUp}, .cut = 1, .chords = 1},
        {.what = "F4 let go first, cut after F4 up", .events = {altDown, f4Down, f4Up, altUp}, .cut = 3, .chords = 1},
        {.what = "F4 first, cut after F4", .events = {f4Down, altDown, f4Up, altUp}, .cut = 1, .chords = 0},
        {.what = "Alt let go before F4, cut after Alt", .events = {altDown, altUp, f4Down, f4Up}, .cut = 1, .chords = 0},
    };
    MakeDevices();
    for (const auto& chord : cases) {
        SCOPED_TRACE(chord.what);
        int chords = 0;
        const auto sampleAndCount = [&] {
            Sample();
            if (keyboard->IsPressed(KeyLeftAlt) && keyboard->IsTriggered(KeyF4))
                ++chords;
        };
        for (int event = 0; event < static_cast<int>(chord.events.size()); ++event) {
            if (event == chord.cut && event > 0)
                sampleAndCount();
            Key(chord.events[event].scancode, chord.events[event].down);
        }
        for (int sample = 0; sample < 3; ++sample)
            sampleAndCount();
        EXPECT_EQ(chords, chord.chords);
        EXPECT_FALSE(keyboard->IsPressed(KeyLeftAlt));
        EXPECT_FALSE(keyboard->IsPressed(KeyF4));
    }
}

// A key held over several samples goes down once, however the samples fall.
TEST_F(SDLDeviceSourceTest, AKeyHeldOverSeveralSamplesGoesDownOnce) {
    MakeDevices();
    Key(SDL_SCANCODE_ESCAPE, true);
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyEscape));
    for (int update = 0; update < 3; ++update) {
        Sample();
        EXPECT_TRUE(keyboard->IsPressed(KeyEscape));
        EXPECT_FALSE(keyboard->IsTriggered(KeyEscape));
    }
    Key(SDL_SCANCODE_ESCAPE, false);
    Sample();
    EXPECT_TRUE(keyboard->IsUp(KeyEscape));
}

std::pair<int, int> CursorPosition(const Mouse& mouse) {
    int x = -1;
    int y = -1;
    mouse.GetPosition(x, y);
    return {x, y};
}

// The pointer where SDL's motion events put it in the window, wherever the
// window stands on the screen.
TEST_F(SDLDeviceSourceTest, TheCursorIsWhereMotionEventsPutItWhereverTheWindowStands) {
    const struct {
        int windowX, windowY;
        int pointerX, pointerY;
        std::pair<int, int> expected;
    } cases[] = {
        {.windowX = 0, .windowY = 0, .pointerX = 0, .pointerY = 0, .expected = {0, 599}},
        {.windowX = 100, .windowY = 50, .pointerX = 0, .pointerY = 599, .expected = {0, 0}},
        {.windowX = 110, .windowY = 70, .pointerX = 400, .pointerY = 300, .expected = {400, 299}},
        {.windowX = 700, .windowY = 500, .pointerX = 799, .pointerY = 0, .expected = {799, 599}},
    };
    MakeDevices();
    for (const auto& place : cases) {
        SCOPED_TRACE(std::to_string(place.windowX) + ", " + std::to_string(place.windowY));
        SDL_SetWindowPosition(window, place.windowX, place.windowY);
        PushMotion(window, place.pointerX, place.pointerY);
        Sample();
        EXPECT_EQ(CursorPosition(*mouse), place.expected);
        EXPECT_TRUE(mouse->IsInWindow());
    }
}

// No event tells where a pointer goes once it has left the window: the
// crossing itself does.
TEST_F(SDLDeviceSourceTest, APointerThatLeftTheWindowIsOutsideUntilItIsSeenOverItAgain) {
    MakeDevices();
    PushMotion(window, 799, 300);
    Sample();
    ASSERT_TRUE(mouse->IsInWindow());

    PushCrossing(window, false);
    Sample();
    EXPECT_FALSE(mouse->IsInWindow());
    // The dummy driver cannot say where the pointer went: the last place
    // seen stands.
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(799, 299));

    PushCrossing(window, true);
    Sample();
    EXPECT_TRUE(mouse->IsInWindow());

    PushCrossing(window, false);
    Sample();
    PushMotion(window, 10, 20);
    Sample();
    EXPECT_TRUE(mouse->IsInWindow());
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(10, 579));

    // Leaving another window of the program is no news about this one.
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 100, 100, 0);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    PushCrossing(other, false);
    Sample();
    EXPECT_TRUE(mouse->IsInWindow());
    SDL_DestroyWindow(other);
}

TEST_F(SDLDeviceSourceTest, AMotionEventMovesTheMouse) {
    MakeDevices();
    PushMotion(window, 10, 10);
    Sample();
    Sample();
    EXPECT_FALSE(mouse->IsMoved());
    PushMotion(window, 11, 10);
    Sample();
    EXPECT_TRUE(mouse->IsMoved());
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(11, 589));
}

// A click whose press and release both come before the next sample reads
// as one click at the point it was made, for the mouse and for the
// keyboard's button keys alike.
TEST_F(SDLDeviceSourceTest, AQuickClickReadsPressedForOneUpdateWhereItWasMade) {
    MakeDevices();
    PushButton(window, SDL_BUTTON_LEFT, true, 200, 100);
    PushButton(window, SDL_BUTTON_LEFT, false, 200, 100);
    Sample();
    EXPECT_TRUE(mouse->IsTriggered(MouseLeft));
    EXPECT_TRUE(keyboard->IsTriggered(KeyLeftButton));
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(200, 499));
    Sample();
    EXPECT_FALSE(mouse->IsPressed(MouseLeft));
    EXPECT_TRUE(mouse->IsUp(MouseLeft));
    EXPECT_TRUE(keyboard->IsUp(KeyLeftButton));

    PushButton(window, SDL_BUTTON_RIGHT, true, 5, 5);
    Sample();
    Sample();
    EXPECT_TRUE(mouse->IsPressed(MouseRight));
    EXPECT_FALSE(mouse->IsTriggered(MouseRight));
    PushButton(window, SDL_BUTTON_RIGHT, false, 5, 5);
    Sample();
    EXPECT_TRUE(mouse->IsUp(MouseRight));
}

// On a slow frame a click and a quick move after it come before one sample:
// the click reads where it was made, and the next sample where the pointer
// went.
TEST_F(SDLDeviceSourceTest, AClickFollowedByAMoveBeforeTheSampleReadsWhereItWasMade) {
    MakeDevices();
    PushMotion(window, 100, 100);
    Sample();
    PushButton(window, SDL_BUTTON_LEFT, true, 120, 110);
    PushMotion(window, 400, 300);
    PushButton(window, SDL_BUTTON_LEFT, false, 400, 300);
    PushMotion(window, 500, 350);
    Sample();
    EXPECT_TRUE(mouse->IsTriggered(MouseLeft));
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(120, 489));
    Sample();
    EXPECT_TRUE(mouse->IsUp(MouseLeft));
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(500, 249));
}

TEST_F(SDLDeviceSourceTest, SetPositionPutsThePointerOnTheClientPixel) {
    SDL_SetWindowPosition(window, 110, 70);
    MakeDevices();
    mouse->SetPosition(10, 0);
    int x = -1;
    int y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 599); // SDL counts rows down from the top
    Sample();
    EXPECT_EQ(CursorPosition(*mouse), std::make_pair(10, 0));

    mouse->ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_FALSE(mouse->IsCursorVisible());
    mouse->ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(mouse->IsCursorVisible());
}

// Devices made in a new SDL session start from that session's state:
// nothing held over from the one before.
TEST_F(SDLDeviceSourceTest, ANewSessionStartsWithNothingHeld) {
    MakeDevices();
    Key(SDL_SCANCODE_D, true);
    PushButton(window, SDL_BUTTON_LEFT, true, 1, 1);
    Sample();
    ASSERT_TRUE(keyboard->IsPressed(KeyD));
    ASSERT_TRUE(mouse->IsPressed(MouseLeft));

    SDL_DestroyWindow(window);
    SDL_Quit();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("input", 100, 50, 800, 600, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    MakeDevices();
    EXPECT_FALSE(keyboard->IsPressed(KeyD));
    EXPECT_FALSE(mouse->IsPressed(MouseLeft));
    PushTap(window, SDL_SCANCODE_D);
    Sample();
    EXPECT_TRUE(keyboard->IsTriggered(KeyD)); // and events are seen again
}

// The pointer on a real X server (the CTest entry SDLDeviceSourceUnderX11.
// UnderXvfb, where these must not be skipped): a pointer that leaves the
// window is outside, and where the driver tells the pointer's place on the
// desktop, the position follows it out there (clamped to the window) where
// no event comes.
class SDLDeviceSourceUnderX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::string(driver) != "x11") {
            const char* required = std::getenv("INPUT_TEST_REQUIRE_X11");
            if (required != nullptr && std::string(required) == "1")
                FAIL() << "SDL runs on " << (driver != nullptr ? driver : "nothing");
            GTEST_SKIP() << "needs an X server (the UnderXvfb entry runs it)";
        }
        window = SDL_CreateWindow("input", 100, 100, 200, 200, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Mapped, and placed where the X server (or its window manager)
        // put it.
        for (int i = 0; i < 50; ++i) {
            DrainEvents();
            SDL_Delay(10);
        }
        SDL_GetWindowPosition(window, &left, &top);
        mouse = Mouse::Create();
        mouse->SetWindow(window);
    }
    void TearDown() override {
        mouse.Reset();
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Moves the real pointer to (x, y) from the window's top-left corner
    // and samples until the mouse reads expected (the X server answers in
    // its own time), or gives up after 5 s.
    bool MoveUntil(int x, int y, std::pair<int, int> expected, bool inWindow) {
        SDL_WarpMouseGlobal(left + x, top + y);
        for (int tries = 0; tries < 500; ++tries) {
            DrainEvents();
            mouse->Update();
            if (CursorPosition(*mouse) == expected && mouse->IsInWindow() == inWindow)
                return true;
            SDL_Delay(10);
        }
        return false;
    }

    SDL_Window* window = nullptr;
    int left = 0;
    int top = 0;
    Core::Ref<Mouse> mouse;
};

TEST_F(SDLDeviceSourceUnderX11, APointerOutsideTheWindowIsOutsideAndReadsWhereItIs) {
    // The window is 200 x 200.
    ASSERT_TRUE(MoveUntil(50, 50, {50, 149}, true));
    // Out across the right edge, then on below the window: no event tells
    // of the second move.
    EXPECT_TRUE(MoveUntil(500, 50, {199, 149}, false));
    EXPECT_TRUE(MoveUntil(500, 400, {199, 0}, false))
        << "reads " << CursorPosition(*mouse).first << ", " << CursorPosition(*mouse).second
        << (mouse->IsInWindow() ? ", in the window" : "");
    EXPECT_TRUE(MoveUntil(10, 190, {10, 9}, true));
}

// A window moved under a pointer that stays still gets no motion event (a
// window manager placing it after a full-screen switch, a keyboard move):
// the cursor still reads where the pointer is, not on the window pixel it
// had before, in every frame until the pointer moves again.
TEST_F(SDLDeviceSourceUnderX11, AWindowMovedUnderAStillPointerReadsThePointerWhereItIs) {
    ASSERT_TRUE(MoveUntil(50, 50, {50, 149}, true));
    const struct {
        int dx, dy;
        std::pair<int, int> expected;
    } moves[] = {
        {.dx = 30, .dy = 40, .expected = {20, 189}},
        {.dx = -20, .dy = 10, .expected = {70, 159}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(std::to_string(move.dx) + ", " + std::to_string(move.dy));
        SDL_SetWindowPosition(window, left + move.dx, top + move.dy);
        bool read = false;
        for (int tries = 0; tries < 500 && !read; ++tries) {
            DrainEvents();
            mouse->Update();
            read = CursorPosition(*mouse) == move.expected && mouse->IsInWindow();
            if (!read)
                SDL_Delay(10);
        }
        EXPECT_TRUE(read) << "reads " << CursorPosition(*mouse).first << ", "
                          << CursorPosition(*mouse).second;
        // And keeps reading it.
        for (int frame = 0; frame < 5; ++frame) {
            DrainEvents();
            mouse->Update();
            SDL_Delay(10);
        }
        EXPECT_EQ(CursorPosition(*mouse), move.expected);
    }
    // Motion takes over again.
    SDL_GetWindowPosition(window, &left, &top);
    EXPECT_TRUE(MoveUntil(60, 60, {60, 139}, true));
}

TEST(SDLDeviceSource, IsSafeWithoutVideo) {
    SDLDeviceSource& source = SDLDeviceSource::GetInstance();
    std::uint8_t held[VirtualKey::Count];
    source.ReadKeys(held);
    for (std::uint8_t key : held)
        EXPECT_EQ(key, 0);
    int x = -1;
    int y = -1;
    source.GetCursorPosition(nullptr, x, y);
    ClientArea area;
    EXPECT_FALSE(source.GetClientArea(nullptr, area));
    source.SetCursorPosition(nullptr, 5, 5);
    EXPECT_EQ(source.ReadMouseButtons(), 0u);
}

} // namespace

// Under the X server, SDL starts D-Bus (input methods, screen saver), whose
// library keeps a buffer it never frees. Only the address sanitizer reads
// this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
