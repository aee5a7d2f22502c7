// The desktop pointer through a switch between the window and full screen,
// on a scripted device source: the test plays the window system. Its
// display change moves a pointer that is over the window as SDL does (onto
// the pointer's window pixel, against wherever a window manager has the
// window at that moment), its placement puts the window where it ends, and
// the test notes where the pointer stands the moment the window stands
// there: what a player sees, and what the desktop tests read.

#include "input/Input_PointerOnTheScreen.h"
#include "input/Input_ScriptedDeviceSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Input;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

std::string Describe(Point p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// A window handle the scripted source only compares.
WindowHandle TheWindow() {
    static int window = 0;
    return reinterpret_cast<WindowHandle>(&window);
}

// Full screen on a 1280 x 1024 desktop, left for an 800 x 600 window that
// ends with its client area at (241, 232), as under openbox; the pointer
// rests on the options' tick. openbox has the window at (-2, -40) when
// SDL's full-screen call puts the pointer back on its window pixel.
constexpr ClientArea FullScreen{0, 0, 1280, 1024};
constexpr ClientArea Windowed{241, 232, 800, 600};
constexpr Point Tick{824, 591};
constexpr Point WindowWhenSDLWarps{-2, -40};

class PointerThroughASwitch : public ::testing::Test {
protected:
    void SetUp() override {
        source.placesDesktopPointer = true;
        source.clientArea = FullScreen;
        Put(Tick);
    }

    void Put(Point p) {
        source.cursorX = p.x;
        source.cursorY = p.y;
    }
    Point Pointer() const { return {source.cursorX, source.cursorY}; }

    // One switch out of full screen. The display change warps a pointer
    // over the window to its window pixel against the window's place then
    // (SDL's way, unless modeSwitch); the placement puts the window at its
    // new place, where the pointer is noted; handMovesTo, when given, is
    // where the player moves the pointer as the window is placed.
    void Leave(bool modeSwitch = false, std::optional<Point> handMovesTo = std::nullopt) {
        KeepPointerThrough(
            source, TheWindow(),
            [&] {
                if (source.pointerOverWindow) {
                    const Point pixel{source.cursorX - source.clientArea.x,
                                      source.cursorY - source.clientArea.y};
                    const Point origin =
                        modeSwitch ? Point{Windowed.x, Windowed.y} : WindowWhenSDLWarps;
                    Put({origin.x + pixel.x, origin.y + pixel.y});
                }
                return !modeSwitch;
            },
            [&] {
                source.clientArea = Windowed;
                if (handMovesTo)
                    Put(*handMovesTo);
                seenWhenPlaced = Pointer();
                warpsWhenPlaced = source.desktopWarps;
            });
    }

    ScriptedDeviceSource source;
    Point seenWhenPlaced;
    int warpsWhenPlaced = 0;
};

// The order the mend before this one missed: SDL's warp lands while the
// window manager still moves the window, and a pointer put back only after
// the window stood at its place was off by the window's passing offset for
// as long as it took (the desktop test read it there, and the game's cursor
// was drawn under the pointer's true place, 40 px below).
TEST_F(PointerThroughASwitch, APointerTheDisplayChangeMovedIsBackBeforeTheWindowStandsAtItsPlace) {
    Leave();
    EXPECT_EQ(seenWhenPlaced, Tick)
        << "as the window stood at its place, the pointer was at " << Describe(seenWhenPlaced);
    EXPECT_EQ(Pointer(), Tick) << "the pointer ends at " << Describe(Pointer());
}

// The window moved and shrank under a still pointer: one step aside and
// back, which the window system reports against the window as it stands,
// and nothing more.
TEST_F(PointerThroughASwitch, AStillPointerOverTheWindowStepsAsideAndBackOnceTheWindowStands) {
    Leave();
    EXPECT_EQ(source.desktopWarps - warpsWhenPlaced, 2);
    EXPECT_EQ(Pointer(), Tick);
}

// Over another program, or on another monitor: the switch leaves it alone.
TEST_F(PointerThroughASwitch, APointerOutsideTheWindowIsNeverMoved) {
    source.pointerOverWindow = false;
    Put({5, 5});
    Leave();
    EXPECT_EQ(source.desktopWarps, 0);
    EXPECT_EQ(Pointer(), (Point{5, 5}));
}

// Motion the player makes while the window is placed stays: neither put
// back nor stepped.
TEST_F(PointerThroughASwitch, MotionDuringTheSwitchIsKept) {
    const Point moved{900, 700};
    Leave(false, moved);
    EXPECT_EQ(Pointer(), moved) << "the pointer ends at " << Describe(Pointer());
    EXPECT_EQ(source.desktopWarps, warpsWhenPlaced);
}

// A display that switched its mode shows the same thing on the same window
// pixel: SDL's way stands, and nothing is warped.
TEST_F(PointerThroughASwitch, AcrossADisplayModeSwitchThePointerKeepsItsWindowPixel) {
    Leave(true);
    EXPECT_EQ(Pointer(), (Point{Windowed.x + Tick.x, Windowed.y + Tick.y}));
    EXPECT_EQ(source.desktopWarps, 0);
}

// A still pointer that the window's new place leaves outside it (the window
// shrank away from it) is not stepped: it is over whatever is there now.
TEST_F(PointerThroughASwitch, APointerTheShrunkWindowLeftOutsideIsNotStepped) {
    Put({100, 100});
    Leave();
    EXPECT_EQ(Pointer(), (Point{100, 100}));
    EXPECT_EQ(source.desktopWarps, warpsWhenPlaced);
}

// Where the platform cannot place the pointer on the desktop, nothing is
// read or moved.
TEST_F(PointerThroughASwitch, WithoutADesktopPointerNothingIsMoved) {
    source.placesDesktopPointer = false;
    Leave();
    EXPECT_EQ(source.desktopWarps, 0);
}

} // namespace
