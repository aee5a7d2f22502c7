/*
 * Drives a real X11 desktop from a test and reports what happens on it. One object holds a single
 * display connection, through which it finds and describes windows, fakes pointer, button and key
 * input with the XTest extension, and reads the screen's pixels. The recording half runs its own
 * thread with two further connections, on which the server's RECORD extension reports requests and
 * events of every client. That thread turns them into timestamped lines under a mutex, and the
 * test reads them as a count of pointer warps or as text. A window must be named to the recording
 * before the events it receives are noted.
 */
#include "XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XI2proto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace CadrithTest {

namespace {

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

// Windows may go away while they are looked at: such errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this result; what counts is that the handler returns at all, since Xlib's
    // default one ends the process. The failed call then reports the error through its own status,
    // which the callers below test.
    return 0;
}

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The first 32-bit value of a window's property, if it has one.
std::optional<long> FirstValue(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::optional<long> value;
    // Asking for length 1 means one 32-bit unit. A property that is absent, or of another type
    // than asked for, leaves count at 0, so value stays empty.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format,
                           &count, &left, &data) == Success &&
        data != nullptr && count >= 1 && format == 32)
        value = reinterpret_cast<long*>(data)[0];
    // Xlib allocates data even when the property turns out empty, so it is freed apart from the
    // test above.
    if (data != nullptr)
        XFree(data);
    return value;
}

// A text property (WM_NAME, _NET_WM_NAME) as the bytes it holds.
std::string TextProperty(Display* display, Window window, const char* name) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length is in 32-bit units: 256 of them read at most 1024 bytes, and a longer text is cut
    // there.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 256, False,
                           AnyPropertyType, &actualType, &format, &count, &left,
                           &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return text;
}

// One line: the window's id, name, map state, client rectangle on the
// screen, WM_STATE and _NET_WM_STATE.
std::string DescribeOne(Display* display, Window root, Window window) {
    std::ostringstream line;
    // The id is printed in hexadecimal; std::dec switches back, or the sizes and positions further
    // down would be hexadecimal too.
    line << "0x" << std::hex << window << std::dec;
    XWindowAttributes attributes;
    // The window may be destroyed between being listed and being asked about. A result of 0 is
    // that case, and the line ends with the id alone.
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        line << " (gone)";
        return line.str();
    }
    std::string name = TextProperty(display, window, "WM_NAME");
    if (name.empty())
        name = TextProperty(display, window, "_NET_WM_NAME");
    line << " \"" << name << "\"";
    XClassHint hint{};
    // The two strings belong to the caller after a successful call, and either may be null, hence
    // the separate tests for printing and freeing.
    if (XGetClassHint(display, window, &hint) != 0) {
        line << " class " << (hint.res_name != nullptr ? hint.res_name : "") << "/"
             << (hint.res_class != nullptr ? hint.res_class : "");
        if (hint.res_name != nullptr)
            XFree(hint.res_name);
        if (hint.res_class != nullptr)
            XFree(hint.res_class);
    }
    switch (attributes.map_state) {
    case IsViewable:
        line << " viewable";
        break;
    case IsUnviewable:
        line << " unviewable (mapped, a parent is not)";
        break;
    default:
        line << " unmapped";
        break;
    }
    // The attributes hold a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own corner (0, 0) to the root gives its place on the screen.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    line << " " << attributes.width << "x" << attributes.height << " at (" << x << ", " << y << ")"
         << (attributes.override_redirect ? " override-redirect" : "");
    // WM_STATE serves both as the property's name and as its type, so the same atom is passed
    // twice.
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    if (const std::optional<long> state = FirstValue(display, window, wmState, wmState)) {
        // Indexed by the state's value: 0 withdrawn, 1 normal, 3 iconic. The value 2 has no name
        // and is shown as its number; anything outside 0 to 3 becomes "?".
        const char* names[] = {"withdrawn", "normal", "2", "iconic"};
        line << " WM_STATE " << (*state >= 0 && *state <= 3 ? names[*state] : "?");
    }
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 32,
                           False, XA_ATOM, &actualType, &format, &count, &left, &data) == Success &&
        data != nullptr && format == 32) {
        line << " _NET_WM_STATE [";
        for (unsigned long i = 0; i < count; ++i) {
            // Atoms, like other format 32 items, arrive one per long, and Atom is an unsigned
            // long, so indexing by Atom steps correctly.
            char* atomName = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
            line << (i > 0 ? " " : "") << (atomName != nullptr ? atomName : "?");
            if (atomName != nullptr)
                XFree(atomName);
        }
        line << "]";
    }
    if (data != nullptr)
        XFree(data);
    return line.str();
}

} // namespace

// Constructed at the first call, so no display is opened until a test asks for one.
XDesktop& XDesktop::Get() {
    static XDesktop desktop;
    return desktop;
}

// The members are set only after both the display and the XTest extension are found. On either
// failure the object keeps the values its declaration gives it.
XDesktop::XDesktop() {
    Display* opened = XOpenDisplay(nullptr);
    if (opened == nullptr)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(opened, &event, &error, &major, &minor)) {
        XCloseDisplay(opened);
        return;
    }
    // The handler is one for the whole process, so it also covers the connections the recording
    // opens later.
    XSetErrorHandler(&IgnoreErrors);
    display = opened;
    root = DefaultRootWindow(opened);
    width = DisplayWidth(opened, DefaultScreen(opened));
    height = DisplayHeight(opened, DefaultScreen(opened));
}

// Searches the whole tree below the root, because a window manager may have moved the wanted
// window into a frame of its own.
WindowId XDesktop::FindWindow(const char* name) const {
    return FindBelow(root, name);
}

// Depth first: each child's own name is compared before its descendants are searched, and the
// first match ends the search. Children come in stacking order, bottom first, so of two siblings
// with the same name the lower one is found. Returns 0 when nothing matches or the parent has
// gone.
WindowId XDesktop::FindBelow(WindowId parent, const char* name) const {
    Display* x = AsDisplay(display);
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, parent, &rootReturn, &parentReturn, &children, &count) == 0)
        return 0;
    WindowId found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(x, children[i], &title) != 0 && title != nullptr) {
            if (std::strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
        if (found == 0)
            found = FindBelow(children[i], name);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

std::optional<XDesktop::Placement> XDesktop::PlacementOf(WindowId window) const {
    Display* x = AsDisplay(display);
    // Waits until the server has handled everything sent on this connection, so the answer
    // reflects the test's own earlier requests.
    XSync(x, False);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(x, window, &attributes) == 0)
        return std::nullopt;
    Placement placement;
    Window child = 0;
    XTranslateCoordinates(x, window, root, 0, 0, &placement.rect.x, &placement.rect.y, &child);
    placement.rect.width = attributes.width;
    placement.rect.height = attributes.height;
    placement.viewable = attributes.map_state == IsViewable;
    const Atom state = XInternAtom(x, "WM_STATE", False);
    // An empty optional compares unequal to IconicState, so a window without WM_STATE counts as
    // not iconic.
    placement.iconic = FirstValue(x, window, state, state) == IconicState;
    return placement;
}

void XDesktop::MovePointer(Point to) {
    // Screen -1 stands for the screen the pointer is on. The last argument is a delay in
    // milliseconds, and CurrentTime is 0, so the move happens at once; the sync then waits until
    // the server has processed it.
    XTestFakeMotionEvent(AsDisplay(display), -1, to.x, to.y, CurrentTime);
    XSync(AsDisplay(display), False);
}

// Moves in four steps, so that a program sees motion on the way and not a single jump. Multiplying
// before dividing makes the last step land exactly on the target: from x = 0 to 10 the steps are
// 2, 5, 7 and 10.
void XDesktop::GlidePointer(Point to) {
    // Read once before the loop: the steps are fractions of the whole way and need a fixed
    // starting point.
    const Point from = PointerPosition();
    for (int step = 1; step <= 4; ++step) {
        MovePointer({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        Pause(20);
    }
}

// The button stays down for 80 ms, more than four updates of 1/60 s, so a program that samples the
// button once per update can see it pressed.
void XDesktop::Click() {
    PressButton();
    Pause(80);
    ReleaseButton();
}

// Button 1 is the left one. It stays down until ReleaseButton, so each press needs its release.
void XDesktop::PressButton() {
    XTestFakeButtonEvent(AsDisplay(display), 1, True, CurrentTime);
    XSync(AsDisplay(display), False);
}

void XDesktop::ReleaseButton() {
    XTestFakeButtonEvent(AsDisplay(display), 1, False, CurrentTime);
    XSync(AsDisplay(display), False);
}

Point XDesktop::PointerPosition() const {
    Window rootReturn = 0, child = 0;
    Point at;
    int x = 0, y = 0;
    unsigned int mask = 0;
    // The root-relative position goes into the result; the window-relative one and the button mask
    // are required by the call but not used.
    XQueryPointer(AsDisplay(display), root, &rootReturn, &child, &at.x, &at.y, &x, &y, &mask);
    return at;
}

void XDesktop::PressKey(const char* name, int milliseconds) {
    Display* x = AsDisplay(display);
    // The name is a keysym name without its XK_ prefix, such as "Escape". Only that one key is
    // pressed: a name that needs Shift does not bring the modifier with it.
    const KeyCode key = XKeysymToKeycode(x, XStringToKeysym(name));
    XTestFakeKeyEvent(x, key, True, CurrentTime);
    XSync(x, False);
    Pause(milliseconds);
    XTestFakeKeyEvent(x, key, False, CurrentTime);
    XSync(x, False);
}

// A program can hide the cursor by setting a fully transparent image, so a cursor counts as shown
// only if at least one of its pixels has an alpha above 0.
bool XDesktop::ShowsSystemCursor() const {
    Display* x = AsDisplay(display);
    XFixesCursorImage* image = XFixesGetCursorImage(x);
    if (image == nullptr)
        return false;
    bool drawn = false;
    const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
    // Each element of pixels is an unsigned long with a 32-bit ARGB value in its low bits, so
    // alpha is bits 24 to 31.
    for (std::size_t i = 0; i < count && !drawn; ++i)
        drawn = ((image->pixels[i] >> 24) & 0xFF) != 0; // alpha
    XFree(image);
    return drawn;
}

// Pixels are stored row by row, so (column, row) of the shot is at row * area.width + column. The
// area returned may be smaller than the one asked for, and is what the pixels must be read
// against.
XDesktop::Shot XDesktop::Grab(Rect rect) const {
    Shot shot;
    // XGetImage fails for a rectangle reaching beyond the screen, so both edges are clamped. With
    // a rectangle at x = -10 of width 50 on a wide enough screen, x0 is 0, x1 is 40 and the area
    // is 40 wide.
    const int x0 = std::clamp(rect.x, 0, width);
    const int y0 = std::clamp(rect.y, 0, height);
    const int x1 = std::clamp(rect.x + rect.width, 0, width);
    const int y1 = std::clamp(rect.y + rect.height, 0, height);
    shot.area = {x0, y0, x1 - x0, y1 - y0};
    if (shot.area.width <= 0 || shot.area.height <= 0)
        return shot;
    Display* x = AsDisplay(display);
    XSync(x, False);
    // Reading from the root includes the visible windows over it, so this is what the screen
    // shows.
    XImage* image = XGetImage(x, root, x0, y0, static_cast<unsigned>(shot.area.width),
                              static_cast<unsigned>(shot.area.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        // An empty area tells the caller that nothing was read, in agreement with the empty pixel
        // list.
        shot.area = {};
        return shot;
    }
    // Each channel's mask, shifted down to its eight bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // Without this the loop below would never end, as a zero mask has no lowest set bit to
        // reach.
        if (mask == 0)
            return 0;
        // Mask and pixel move together until the mask's lowest bit is at bit 0. For mask 0xFF00
        // and pixel 0x123456 eight shifts give 0xFF and 0x1234, and the result is 0x34.
        while ((mask & 1) == 0) {
            mask >>= 1;
            pixel >>= 1;
        }
        return static_cast<int>(pixel & mask);
    };
    shot.pixels.reserve(static_cast<std::size_t>(shot.area.width) * shot.area.height);
    for (int row = 0; row < shot.area.height; ++row)
        for (int column = 0; column < shot.area.width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            shot.pixels.push_back({channel(pixel, image->red_mask),
                                   channel(pixel, image->green_mask),
                                   channel(pixel, image->blue_mask)});
        }
    XDestroyImage(image);
    return shot;
}

// The caller passes the id to CloseWindow when done. The sync covers only the server's part: under
// a window manager the window may be framed, moved and shown some time after this returns.
WindowId XDesktop::OpenWindow(Rect rect) {
    Display* x = AsDisplay(display);
    const int screen = DefaultScreen(x);
    const Window window = XCreateSimpleWindow(
        x, root, rect.x, rect.y, static_cast<unsigned>(rect.width),
        static_cast<unsigned>(rect.height), 0, BlackPixel(x, screen), WhitePixel(x, screen));
    XStoreName(x, window, "another program");
    XMapRaised(x, window);
    XSync(x, False);
    return window;
}

void XDesktop::CloseWindow(WindowId window) {
    XDestroyWindow(AsDisplay(display), window);
    XSync(AsDisplay(display), False);
}

// Under a window manager the request goes to the manager, which decides about stacking and focus;
// without one the window is raised and focused directly.
void XDesktop::Activate(WindowId window) {
    Display* x = AsDisplay(display);
    if (HasWindowManager()) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user, through a task bar
        event.xclient.data.l[1] = CurrentTime;
        // The message names the target window but is sent to the root: the manager has selected
        // SubstructureRedirect there and so receives it.
        XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(x, window);
        XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    }
    XSync(x, False);
}

// Tests by experiment whether new windows are managed: a probe counts as taken once it has a
// parent other than the root and is viewable. The deadline is checked only between probes, so the
// call can outlast seconds by about one probe, 30 x 50 ms = 1.5 s. With seconds at 0 or less no
// probe is opened.
bool XDesktop::WindowManagerTakesWindows(double seconds) {
    Display* x = AsDisplay(display);
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
    while (std::chrono::steady_clock::now() < end) {
        const WindowId probe = OpenWindow({0, 0, 40, 40});
        bool taken = false;
        // A manager that is up frames and shows a window in milliseconds;
        // a second and a half covers a busy machine, then the next try.
        for (int i = 0; i < 30 && !taken; ++i) {
            Pause(50);
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            XWindowAttributes attributes;
            if (XQueryTree(x, probe, &rootReturn, &parent, &children, &count) != 0 &&
                XGetWindowAttributes(x, probe, &attributes) != 0)
                taken = parent != root && attributes.map_state == IsViewable;
            if (children != nullptr)
                XFree(children);
        }
        // Closed on both outcomes, so no probe is left on the screen and each try starts with a
        // new window.
        CloseWindow(probe);
        if (taken)
            return true;
    }
    return false;
}

// Looks only at the announcement a manager leaves on the root window; WindowManagerTakesWindows
// tests what it does with a window.
bool XDesktop::HasWindowManager() const {
    Display* x = AsDisplay(display);
    return FirstValue(x, root, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW)
        .has_value();
}

std::string XDesktop::DescribeWindows(WindowId window) const {
    Display* x = AsDisplay(display);
    // Works without a display too, so a failing test can always print the result.
    if (x == nullptr)
        return "no X display\n";
    XSync(x, False);
    std::ostringstream text;
    const std::optional<long> check =
        FirstValue(x, root, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW);
    if (check)
        text << "window manager: \"" << TextProperty(x, static_cast<Window>(*check), "_NET_WM_NAME")
             << "\"\n";
    else
        text << "no window manager announced on the root window\n";
    text << "the game's window: "
         << (window != 0 ? DescribeOne(x, root, window) : std::string("none found")) << "\n";
    // The root's children in stacking order, bottom first, each with the
    // windows one level below it (a window manager's frame holds the
    // client there).
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, root, &rootReturn, &parentReturn, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            text << DescribeOne(x, root, children[i]) << "\n";
            Window* inner = nullptr;
            unsigned int innerCount = 0;
            if (XQueryTree(x, children[i], &rootReturn, &parentReturn, &inner, &innerCount) != 0) {
                for (unsigned int j = 0; j < innerCount; ++j)
                    text << "    " << DescribeOne(x, root, inner[j]) << "\n";
                if (inner != nullptr)
                    XFree(inner);
            }
        }
        if (children != nullptr)
            XFree(children);
    }
    return text.str();
}

} // namespace CadrithTest

// --- The recording

namespace CadrithTest {

// One line of the log. The flag marks pointer warps, so they can be counted without searching the
// text.
struct XRecording::Entry {
    unsigned long time = 0; // the server's milliseconds
    std::string text;
    bool warp = false;
};

// Shared by the recording thread, which adds entries, and the test's thread, which reads them and
// sets the watched window. The mutex guards the entries and the watched ids; the two atomics carry
// the start and stop signals.
struct XRecording::State {
    std::thread thread;
    std::atomic<bool> stop{false};
    // Set once recording runs or has failed to start, so it says that waiting may end and not that
    // recording works.
    std::atomic<bool> started{false};
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    // Guarded by mutex: the game's window and its client's resource base.
    unsigned long watched = 0;
    unsigned long watchedClient = 0;
    unsigned long baseMask = 0; // written before the thread records

    // The major opcode of the X Input extension, which the server assigns at run time; -1 if it
    // has none. Used on the recording thread only.
    int inputOpcode = -1;

    void Add(unsigned long time, std::string text, bool warp = false) {
        const std::lock_guard<std::mutex> lock(mutex);
        entries.push_back({time, std::move(text), warp});
    }
    // A game id of 0 means that no window is watched yet, and then every client is given by its
    // number.
    std::string Who(unsigned long client, unsigned long game) const {
        if (game != 0 && client == game)
            return "the game";
        char text[64];
        std::snprintf(text, sizeof(text), "client 0x%lx", client);
        return text;
    }
    void Take(XRecordInterceptData* data);
    void Run(std::string displayName);
};

namespace {

std::string Hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof(text), "0x%lx", value);
    return text;
}

// The library hands over ownership of data with each call, so it is freed here after Take has
// copied what it needs.
void Intercept(XPointer closure, XRecordInterceptData* data) {
    reinterpret_cast<XRecording::State*>(closure)->Take(data);
    XRecordFreeData(data);
}

} // namespace

// Runs on the recording thread for each piece of recorded data. Requests by clients become lines
// about who asked for what; server events become lines about the pointer device or about the
// watched window.
void XRecording::State::Take(XRecordInterceptData* data) {
    // The messages marking the start of the recording carry no data. The length counts units of 4
    // bytes, so this also drops a length of 0.
    if (data->data == nullptr || data->data_len * 4 < 4)
        return;
    const unsigned char* bytes = data->data;
    const std::size_t size = static_cast<std::size_t>(data->data_len) * 4;
    unsigned long window = 0;
    unsigned long game = 0;
    {
        // Copied under the lock, which is released before Add is called: Add takes the same mutex,
        // and it is not recursive.
        const std::lock_guard<std::mutex> lock(mutex);
        window = watched;
        game = watchedClient;
    }
    if (data->category == XRecordFromClient) {
        const unsigned long client = data->id_base & baseMask;
        // The first byte of a request is its major opcode. The size is checked before copying, and
        // the copy avoids reading the raw bytes through a struct pointer.
        if (bytes[0] == X_WarpPointer && size >= sizeof(xWarpPointerReq)) {
            xWarpPointerReq request;
            std::memcpy(&request, bytes, sizeof(request));
            Add(data->server_time,
                Who(client, game) + " warps the pointer to (" + std::to_string(request.dstX) +
                    ", " + std::to_string(request.dstY) + ")" +
                    (request.dstWid != 0 ? " of window " + Hex(request.dstWid) : ""),
                true);
        } else if (inputOpcode >= 0 && bytes[0] == inputOpcode && bytes[1] == X_XIWarpPointer &&
                   size >= sizeof(xXIWarpPointerReq)) {
            // This request holds its coordinates in 16.16 fixed point, so the shift by 16 keeps
            // the whole pixels: 0x00648000, which is 100.5, gives 100.
            xXIWarpPointerReq request;
            std::memcpy(&request, bytes, sizeof(request));
            Add(data->server_time,
                Who(client, game) + " warps the pointer to (" +
                    std::to_string(request.dst_x >> 16) + ", " +
                    std::to_string(request.dst_y >> 16) + ")" +
                    (request.dst_win != 0 ? " of window " + Hex(request.dst_win) : ""),
                true);
        } else if (bytes[0] == X_ConfigureWindow && size >= sizeof(xConfigureWindowReq)) {
            xConfigureWindowReq request;
            std::memcpy(&request, bytes, sizeof(request));
            // Requests that change only the border or the stacking order are left out.
            if ((request.mask & (CWX | CWY | CWWidth | CWHeight)) == 0)
                return;
            std::string values;
            std::size_t at = sizeof(request);
            const char* names[] = {"x", "y", "width", "height"};
            // One 4-byte value follows for each bit set in the mask, lowest bit first, with no gap
            // for a clear bit. With x and height set, the first value is x and the second is
            // height, so the position advances only when a value is read.
            for (int bit = 0; bit < 4; ++bit)
                if ((request.mask & (1u << bit)) != 0 && at + 4 <= size) {
                    std::int32_t value = 0;
                    std::memcpy(&value, bytes + at, 4);
                    at += 4;
                    values += std::string(values.empty() ? "" : ", ") + names[bit] + " " +
                              std::to_string(value);
                }
            Add(data->server_time,
                Who(client, game) + " configures window " + Hex(request.window) + ": " + values);
        }
        return;
    }
    if (data->category != XRecordFromServer || size < sizeof(xEvent))
        return;
    xEvent event;
    std::memcpy(&event, bytes, sizeof(event));
    // The top bit of the type marks an event made by a client with XSendEvent: 0x96 is a sent
    // event of type 0x16, which is 22, ConfigureNotify.
    const int type = event.u.u.type & 0x7f;
    const bool sent = (event.u.u.type & 0x80) != 0;
    // An event window of 0 is taken as the mark of the device's own event, as opposed to one
    // delivered to a window. These are noted even while no window is watched.
    if (type >= ButtonPress && type <= MotionNotify && event.u.keyButtonPointer.event == 0) {
        // A device's doing: the X test extension's (the test's hand), or a
        // warp's.
        Add(data->server_time,
            type == MotionNotify
                ? "the pointer moves to (" + std::to_string(event.u.keyButtonPointer.rootX) + ", " +
                      std::to_string(event.u.keyButtonPointer.rootY) + ")"
                : std::string("a button goes ") + (type == ButtonPress ? "down" : "up"));
        return;
    }
    if (window == 0)
        return;
    if (type == ConfigureNotify && event.u.configureNotify.window == window) {
        // A real ConfigureNotify gives the position in the parent, while one sent by a window
        // manager gives it on the screen, so the text says which applies.
        Add(data->server_time, std::string("the game's window is told: ") +
                                   (sent ? "at (screen) " : "at (in its parent) ") + "(" +
                                   std::to_string(event.u.configureNotify.x) + ", " +
                                   std::to_string(event.u.configureNotify.y) + "), " +
                                   std::to_string(event.u.configureNotify.width) + " x " +
                                   std::to_string(event.u.configureNotify.height));
    } else if ((type == EnterNotify || type == LeaveNotify) && event.u.enterLeave.event == window) {
        Add(data->server_time, std::string("the game's window is told: the pointer ") +
                                   (type == EnterNotify ? "enters" : "leaves") + " at (" +
                                   std::to_string(event.u.enterLeave.eventX) + ", " +
                                   std::to_string(event.u.enterLeave.eventY) + ") of it, (" +
                                   std::to_string(event.u.enterLeave.rootX) + ", " +
                                   std::to_string(event.u.enterLeave.rootY) + ") on the screen");
    } else if (type == MotionNotify && event.u.keyButtonPointer.event == window) {
        Add(data->server_time, "the game's window is told: motion to (" +
                                   std::to_string(event.u.keyButtonPointer.eventX) + ", " +
                                   std::to_string(event.u.keyButtonPointer.eventY) + ") of it, (" +
                                   std::to_string(event.u.keyButtonPointer.rootX) + ", " +
                                   std::to_string(event.u.keyButtonPointer.rootY) +
                                   ") on the screen");
    }
}

// The recording thread's body. RECORD needs two connections: once the context is enabled, stream
// only carries the recorded data, and control is left for the requests that create, stop and free
// it.
void XRecording::State::Run(std::string displayName) {
    // Both connections are this thread's alone.
    Display* control = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    Display* stream = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    int major = 0, minor = 0;
    if (control == nullptr || stream == nullptr || !XRecordQueryVersion(control, &major, &minor)) {
        if (control != nullptr)
            XCloseDisplay(control);
        if (stream != nullptr)
            XCloseDisplay(stream);
        // The constructor waits for this flag, so it is set on failure as well; the log then stays
        // empty.
        started = true;
        return;
    }
    // Set before started, so that Watch, which can run only after the constructor's wait, sees the
    // finished value.
    baseMask = XRecordIdBaseMask(control);
    int event = 0, error = 0;
    if (!XQueryExtension(control, "XInputExtension", &inputOpcode, &event, &error))
        inputOpcode = -1;
    XRecordRange* ranges[6] = {};
    for (XRecordRange*& range : ranges)
        range = XRecordAllocRange();
    ranges[0]->core_requests = {X_WarpPointer, X_WarpPointer};
    ranges[1]->core_requests = {X_ConfigureWindow, X_ConfigureWindow};
    // Without the X Input extension this range stays all zero, as allocated, and selects nothing.
    if (inputOpcode >= 0) {
        ranges[2]->ext_requests.ext_major = {static_cast<unsigned char>(inputOpcode),
                                             static_cast<unsigned char>(inputOpcode)};
        ranges[2]->ext_requests.ext_minor = {X_XIWarpPointer, X_XIWarpPointer};
    }
    ranges[3]->device_events = {ButtonPress, MotionNotify};
    // The types are consecutive, 6 to 8, so this range covers motion, enter and leave.
    ranges[4]->delivered_events = {MotionNotify, LeaveNotify};
    ranges[5]->delivered_events = {ConfigureNotify, ConfigureNotify};
    // Covers clients that connect later too, so the recording may begin before the game starts.
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, 6);
    for (XRecordRange* range : ranges)
        XFree(range);
    // The context was created on control but is enabled on stream, and the server keeps no order
    // between connections. The sync makes sure that it exists before stream names it.
    XSync(control, False);
    if (context == 0 ||
        !XRecordEnableContextAsync(stream, context, &Intercept, reinterpret_cast<XPointer>(this))) {
        XCloseDisplay(stream);
        XCloseDisplay(control);
        started = true;
        return;
    }
    started = true;
    while (!stop) {
        // Handles what has arrived and returns without waiting for more, so the loop gets to look
        // at stop about every 2 ms.
        XRecordProcessReplies(stream);
        Pause(2);
    }
    // Stopping goes through control. After the sync the server has ended the recording, and the
    // last read on stream takes in what was still under way before the context is freed.
    XRecordDisableContext(control, context);
    XSync(control, False);
    XRecordProcessReplies(stream);
    XRecordFreeContext(control, context);
    XSync(control, False);
    XCloseDisplay(stream);
    XCloseDisplay(control);
}

// Returns only when the thread is recording or has given up, so that what the test does next is
// not missed. An unset DISPLAY becomes an empty name, which Run turns back into the null that
// means the default.
XRecording::XRecording() : state(new State) {
    const char* name = std::getenv("DISPLAY");
    state->thread = std::thread(&State::Run, state, std::string(name != nullptr ? name : ""));
    while (!state->started)
        Pause(1);
}

XRecording::~XRecording() {
    // The order matters: the thread uses the state until it ends, so it is joined before the state
    // is deleted.
    state->stop = true;
    state->thread.join();
    delete state;
}

void XRecording::Watch(WindowId window) {
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->watched = window;
    // A resource id holds its client's base in the high bits. With a mask of 0xffe00000, for
    // example, window 0x2400007 belongs to client 0x2400000. The window must therefore be one the
    // game created itself, not a manager's frame around it.
    state->watchedClient = window & state->baseMask;
}

// Counts the warps of every client, not only the game's; Describe tells who made each.
int XRecording::PointerWarps() const {
    const std::lock_guard<std::mutex> lock(state->mutex);
    return static_cast<int>(std::count_if(state->entries.begin(), state->entries.end(),
                                          [](const Entry& entry) { return entry.warp; }));
}

std::string XRecording::Describe() const {
    const std::lock_guard<std::mutex> lock(state->mutex);
    std::string text;
    // Times are shown relative to the first entry: entries at 5000 and 5016 appear as +0 ms and
    // +16 ms.
    const unsigned long first = state->entries.empty() ? 0 : state->entries.front().time;
    for (const Entry& entry : state->entries)
        text += "    +" + std::to_string(entry.time - first) + " ms: " + entry.text + "\n";
    return text.empty() ? "    (nothing recorded)\n" : text;
}

} // namespace CadrithTest
