#pragma once

// CadrithTest::XDesktop: the X server a desktop test plays on, as a player
// meets it: the pointer and the buttons through the X test extension, what
// the screen shows, the top-level windows and the window manager. Xlib's
// macros (None, Bool, Status, ...) stay inside XDesktop.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CadrithTest {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(Point p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// An X window's id.
using WindowId = unsigned long;

class XDesktop {
public:
    // The display DISPLAY names, opened once; IsOpen is false without one
    // or without the X test extension.
    static XDesktop& Get();
    bool IsOpen() const { return display != nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }

    // The window titled name (a window manager's frame around it is not
    // it), or 0.
    WindowId FindWindow(const char* name) const;
    struct Placement {
        Rect rect; // the client area on the screen
        bool viewable = false;
        bool iconic = false; // minimised by the window manager
    };
    std::optional<Placement> PlacementOf(WindowId window) const;

    void MovePointer(Point to);
    // The way a hand moves a mouse: a few steps from where it is.
    void GlidePointer(Point to);
    // The left button pressed and, a moment later, released.
    void Click();
    // The left button alone going down, or up.
    void PressButton();
    void ReleaseButton();
    Point PointerPosition() const;
    // The key of that X key name ("w", "Escape", "Control_L") held for
    // milliseconds, then let go.
    void PressKey(const char* name, int milliseconds);
    // Whether the X server draws a cursor of its own where the pointer is
    // (a program that hides it over its window leaves an empty one).
    bool ShowsSystemCursor() const;

    // What the screen shows in a rectangle (clipped to the screen).
    class Shot {
    public:
        // Black outside the shot.
        Rgb At(Point p) const {
            if (!area.Contains(p))
                return {};
            return pixels[static_cast<std::size_t>(p.y - area.y) * area.width + (p.x - area.x)];
        }
        const Rect& Area() const { return area; }

    private:
        friend class XDesktop;
        Rect area;
        std::vector<Rgb> pixels;
    };
    Shot Grab(Rect rect) const;
    Shot GrabScreen() const { return Grab({0, 0, width, height}); }

    // A plain window of our own, mapped and raised.
    WindowId OpenWindow(Rect rect);
    void CloseWindow(WindowId window);
    // Gives window the focus as the desktop gives it: the window manager
    // activates it (as a task bar asks), or, without one, it is raised and
    // takes the input focus.
    void Activate(WindowId window);

    // A window manager runs (it announces itself on the root window).
    bool HasWindowManager() const;
    // The window manager has taken a window of ours into a frame of its own
    // and shown it, within seconds. A manager announces itself early in its
    // start-up, and openbox drops a map request that comes before it is
    // done: a program started in between waits for its window for ever.
    // Each try maps a fresh window (a dropped request is not asked again).
    bool WindowManagerTakesWindows(double seconds);

    // What the X server holds of window and of every window above the
    // root's children, one per line, for a failure to show: the name, the
    // map state (unmapped, unviewable, viewable), the place and size, the
    // window manager's state (WM_STATE: withdrawn, normal, iconic) and
    // its _NET_WM_STATE atoms. The window manager's name heads the text.
    std::string DescribeWindows(WindowId window) const;

private:
    XDesktop();
    WindowId FindBelow(WindowId parent, const char* name) const;

    void* display = nullptr; // Display*
    WindowId root = 0;
    int width = 0;
    int height = 0;
};

// What passes through the X server while a recording lives, on an X
// connection and a thread of its own (the RECORD extension): the clients'
// requests to warp the pointer (core and XInput 2) and to move or resize a
// window, the pointer's moves as the devices (and the X test extension)
// make them, and the configure, crossing and motion events the server
// delivers for the windows watched. Failures print it: which moves and
// events came, from whom, in which order. Empty where the server has no
// RECORD extension.
class XRecording {
public:
    XRecording();
    ~XRecording();
    XRecording(const XRecording&) = delete;
    XRecording& operator=(const XRecording&) = delete;

    // Delivered events for window (the game's) are kept from now on, and
    // its client's requests are named as the game's.
    void Watch(WindowId window);
    // The pointer warps that clients asked for so far (the test's hand
    // moves through the X test extension, never by a warp).
    int PointerWarps() const;
    // One line per thing seen, milliseconds from the first.
    std::string Describe() const;

    // The recorder's insides (XDesktop.cpp).
    struct Entry;
    struct State;

private:
    State* state = nullptr;
};

} // namespace CadrithTest
