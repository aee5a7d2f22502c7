/*
 * Wraps an SDL window made for OpenGL drawing and turns its SDL events into calls through a
 * callback table. The constructor starts video, sets the OpenGL attributes, then adopts a kept
 * window or creates a new one, and stores a pointer to itself in the SDL window. FromEvent reads
 * that pointer back so that HandleEvent can run on the right object. The file-wide kept record
 * passes an SDL window, and separately its context, from one Window to the next. A null handle
 * marks a Window without an SDL window, and the operations check for it.
 */
#include "pal/PAL_Window.h"

#include "pal/PAL_CpuSetScope.h"
#include "pal/PAL_ErrorReport.h"
#include "pal/PAL_IconFile.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

namespace PAL {

namespace {

// The key under which an SDL window keeps its PAL::Window.
constexpr const char* WindowDataKey = "PAL::Window";

// The pixel format is fixed when the window is made, so the renderer's
// attributes must be in place before: 8/8/8 colour, depth 24, stencil 8,
// double buffered, multisampled as configured, and a compatibility context
// (the engine draws with the fixed-function pipeline).
void SetOpenGLAttributes(int multisampleSamples) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampleSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampleSamples > 0 ? multisampleSamples : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The frame's thickness above and left of the client area; zero when the
// system reports none.
void GetFrameOffset(SDL_Window* handle, int& top, int& left) {
    if (SDL_GetWindowBordersSize(handle, &top, &left, nullptr, nullptr) != 0)
        top = left = 0;
}

// The probe window kept for the next Window (see KeepForNextWindow), and
// its context, kept until the window that took the SDL window takes it too.
struct KeptWindow {
    SDL_Window* handle = nullptr; // not yet taken by a Window
    SDL_GLContext context = nullptr;
    SDL_Window* contextWindow = nullptr; // the window the context was made current on
    // Size, sample count and position form the key that a new Window must match exactly to receive
    // the kept window.
    int width = 0;
    int height = 0;
    int multisampleSamples = 0;
    SDL_Point origin{0, 0};
};
// Holds nothing, or a window with its context, or, once a Window has taken the handle, just the
// context with contextWindow telling which window it belongs to.
KeptWindow kept;

// Leaves a context that is not current alone, so that another window's current context is not
// disturbed. The caller passes its own name and line because the error context should name the
// caller, not this helper.
void ReleaseIfCurrent(SDL_Window* handle, SDL_GLContext context, const char* enclosingFunction,
                      int line) {
    if (context == nullptr || SDL_GL_GetCurrentContext() != context)
        return;
    SetErrorContext("SDL_GL_MakeCurrent", enclosingFunction, line, "PAL_Window");
    CheckWin32Error(SDL_GL_MakeCurrent(handle, nullptr) != 0);
}

// Clears just the handle on a match: context and contextWindow stay so that TakeKeptContext can
// hand them out afterwards. On a mismatch, such as 4 samples kept and 0 wanted, the record stays
// untouched for a later Window.
SDL_Window* TakeKeptWindow(int width, int height, int multisampleSamples, SDL_Point origin) {
    if (kept.handle == nullptr || kept.width != width || kept.height != height ||
        kept.multisampleSamples != multisampleSamples || kept.origin.x != origin.x ||
        kept.origin.y != origin.y)
        return nullptr;
    SDL_Window* handle = kept.handle;
    kept.handle = nullptr;
    return handle;
}

SDL_Rect GetUsableArea() {
    SDL_Rect area{0, 0, 0, 0};
    // On failure the area is empty, and since no size of zero or more is smaller than 0,
    // ComputeClientOrigin then answers (0, 0).
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        area = SDL_Rect{0, 0, 0, 0};
    return area;
}

} // namespace

SDL_Point Window::ComputeClientOrigin(int clientWidth, int clientHeight,
                                      const SDL_Rect& usableArea) {
    // With a usable area of 1920 x 1040 at (0, 40), a 1280 x 720 client starts at x = 0 + 640 / 2
    // = 320 and y = 40 + 320 / 2 = 200. The comparison is strict: a client 1920 wide goes to (0,
    // 0), not to the area's own corner.
    if (clientWidth < usableArea.w && clientHeight < usableArea.h)
        return SDL_Point{usableArea.x + (usableArea.w - clientWidth) / 2,
                         usableArea.y + (usableArea.h - clientHeight) / 2};
    return SDL_Point{0, 0};
}

Window::Window(int clientWidth, int clientHeight, int multisampleSamples)
    : multisampleSamples(multisampleSamples) {
    // Remembered apart from the handle, so the destructor balances a successful start even when
    // making the window fails.
    videoStarted = Platform::Start(SDL_INIT_VIDEO);
    if (!videoStarted)
        return;
    SetOpenGLAttributes(multisampleSamples);
    const SDL_Point origin = ComputeClientOrigin(clientWidth, clientHeight, GetUsableArea());
    handle = TakeKeptWindow(clientWidth, clientHeight, multisampleSamples, origin);
    if (handle == nullptr) {
        // The first OpenGL window loads the driver, which may move threads
        // off the player's CPU set.
        Platform::DriverAllocationScope driver;
        CpuSetScope cpuSet;
        handle = SDL_CreateWindow("", origin.x, origin.y, clientWidth, clientHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    }
    if (handle == nullptr)
        return;
    // A window taken from the kept record had this pointer cleared, so it is set here for both
    // paths.
    SDL_SetWindowData(handle, WindowDataKey, this);
}

// Takes over the context in every case: it is either stored in the record or deleted here, so the
// caller must not use or delete it afterwards.
void Window::KeepForNextWindow(Window& window, SDL_GLContext context) {
    constexpr const char* enclosing = "PAL::Window::KeepForNextWindow";
    DropKept();
    SDL_Window* handle = window.handle;
    ReleaseIfCurrent(handle, context, enclosing, __LINE__);
    // Only a window still as it was made can pass for a new one.
    const bool asMade = handle != nullptr && context != nullptr && !window.visible &&
                        window.border && window.resizable && window.title.empty() &&
                        window.iconFile.empty() && window.callbacks.destroyed == nullptr;
    // The destroyed callback is among the conditions because handing the window over does not run
    // it; a window that has one goes through Destory, which does.
    if (!asMade) {
        if (context != nullptr)
            SDL_GL_DeleteContext(context);
        window.Destory();
        return;
    }
    kept.handle = handle;
    kept.context = context;
    kept.contextWindow = handle;
    kept.multisampleSamples = window.multisampleSamples;
    // Read back from SDL instead of remembered from the constructor, so the key describes the
    // window as it is now.
    SDL_GetWindowSize(handle, &kept.width, &kept.height);
    SDL_GetWindowPosition(handle, &kept.origin.x, &kept.origin.y);
    // The SDL window may outlive this object; with the pointer cleared, FromEvent returns null for
    // its events until another Window takes it.
    SDL_SetWindowData(handle, WindowDataKey, nullptr);
    // With a null handle, the old object's destructor leaves the SDL window alone.
    window.handle = nullptr;
    window.pixelFormat = 0;
}

SDL_GLContext Window::TakeKeptContext(SDL_Window* handle) {
    // While the window itself is still untaken its context is withheld, so the window has to be
    // taken first.
    if (handle == nullptr || kept.handle != nullptr || kept.contextWindow != handle)
        return nullptr;
    SDL_GLContext context = kept.context;
    kept.context = nullptr;
    kept.contextWindow = nullptr;
    return context;
}

void Window::DropKept() {
    if (kept.context != nullptr)
        SDL_GL_DeleteContext(kept.context);
    if (kept.handle != nullptr)
        SDL_DestroyWindow(kept.handle);
    // Resets the key too. When a Window has already taken the handle, just the context is deleted
    // above and that window lives on.
    kept = KeptWindow();
}

bool Window::HasKept() {
    return kept.handle != nullptr || kept.context != nullptr;
}

Window::~Window() {
    // The window has to go before video is stopped, as it belongs to the video subsystem.
    Destory();
    if (videoStarted)
        Platform::Stop(SDL_INIT_VIDEO);
}

void Window::Destory() {
    pixelFormat = 0;
    if (handle == nullptr)
        return;
    // Compares windows, not contexts, because this object does not know which context the renderer
    // made for it.
    if (SDL_GL_GetCurrentContext() != nullptr && SDL_GL_GetCurrentWindow() == handle) {
        SetErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
        CheckWin32Error(SDL_GL_MakeCurrent(handle, nullptr) != 0);
    }
    // A kept context no one took goes with its window.
    if (kept.contextWindow == handle && kept.context != nullptr) {
        SDL_GL_DeleteContext(kept.context);
        kept.context = nullptr;
        // Cleared as well, so that a later SDL window at the same address cannot be mistaken for
        // the context's owner.
        kept.contextWindow = nullptr;
    }
    // Runs before the handle is cleared, so the callback can still use the SDL window through
    // GetHandle; the pixel format already reads 0.
    if (callbacks.destroyed != nullptr)
        callbacks.destroyed(this);
    SDL_SetWindowData(handle, WindowDataKey, nullptr);
    SDL_DestroyWindow(handle);
    handle = nullptr;
}

void Window::ApplyStyle() {
    if (handle == nullptr)
        return;
    int width = 0;
    int height = 0;
    // Changing the border or the sizing frame may alter the client size, so it is measured before
    // and put back afterwards if it differs.
    SDL_GetWindowSize(handle, &width, &height);
    SDL_SetWindowBordered(handle, border ? SDL_TRUE : SDL_FALSE);
    // A borderless window is not resizable, but the resizable flag itself is kept, so
    // SetBorder(true) brings the sizing frame back.
    SDL_SetWindowResizable(handle, border && resizable ? SDL_TRUE : SDL_FALSE);
    int newWidth = 0;
    int newHeight = 0;
    SDL_GetWindowSize(handle, &newWidth, &newHeight);
    if (newWidth != width || newHeight != height)
        SDL_SetWindowSize(handle, width, height);
}

void Window::SetBorder(bool value) {
    border = value;
    ApplyStyle();
}

void Window::SetResizable(bool value) {
    resizable = value;
    ApplyStyle();
}

void Window::SetMaximizeBox(bool value) {
    maximizeBox = value;
    ApplyStyle();
}

void Window::SetVisible(bool value) {
    // Records the last request, even without a window; shown and hidden events do not change it.
    visible = value;
    if (handle == nullptr)
        return;
    if (visible)
        SDL_ShowWindow(handle);
    else
        SDL_HideWindow(handle);
}

void Window::SetTopMost(bool topMost) {
    if (handle != nullptr)
        SDL_SetWindowAlwaysOnTop(handle, topMost ? SDL_TRUE : SDL_FALSE);
}

void Window::SetClientSize(int width, int height) {
    if (handle != nullptr)
        SDL_SetWindowSize(handle, width, height);
}

void Window::GetClientSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (handle != nullptr)
        SDL_GetWindowSize(handle, &width, &height);
}

void Window::SetPosition(int x, int y) {
    if (handle == nullptr)
        return;
    // SDL places the client area; the frame (when the system reports one)
    // lies around it.
    int top = 0;
    int left = 0;
    GetFrameOffset(handle, top, left);
    // With a frame 8 wide at the left and 31 high at the top, SetPosition(100, 100) puts the
    // client area at (108, 131), and GetPosition subtracts the same amounts to return (100, 100).
    SDL_SetWindowPosition(handle, x + left, y + top);
}

void Window::GetPosition(int& x, int& y) const {
    x = 0;
    y = 0;
    if (handle == nullptr)
        return;
    SDL_GetWindowPosition(handle, &x, &y);
    int top = 0;
    int left = 0;
    GetFrameOffset(handle, top, left);
    x -= left;
    y -= top;
}

void Window::SetTitle(const char* text) {
    title = text != nullptr ? text : "";
    if (handle != nullptr)
        SDL_SetWindowTitle(handle, title.c_str());
}

void Window::SetIcon(const char* file) {
    // Stored before loading, so GetIcon returns the path even when the file cannot be read.
    iconFile = file != nullptr ? file : "";
    if (handle == nullptr)
        return;
    SDL_Surface* icon = LoadIconFile(iconFile.c_str());
    if (icon == nullptr)
        return;
    SDL_SetWindowIcon(handle, icon);
    // SDL makes its own copy of the icon, so the surface is released here.
    SDL_FreeSurface(icon);
}

Window* Window::FromEvent(const SDL_WindowEvent& event) {
    SDL_Window* window = SDL_GetWindowFromID(event.windowID);
    // The event may still be queued after its window was destroyed; SDL then no longer knows the
    // ID.
    if (window == nullptr)
        return nullptr;
    return static_cast<Window*>(SDL_GetWindowData(window, WindowDataKey));
}

void Window::HandleEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (callbacks.minimized != nullptr)
            callbacks.minimized(this);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (callbacks.maximized != nullptr)
            callbacks.maximized(this);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (callbacks.restored != nullptr)
            callbacks.restored(this);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (callbacks.activated != nullptr)
            callbacks.activated(this, event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (callbacks.paint != nullptr)
            callbacks.paint(this);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
        if (callbacks.shown != nullptr)
            callbacks.shown(this, event.event == SDL_WINDOWEVENT_SHOWN);
        break;
    // SDL sends this for resizes by the user and by the program alike. SDL_WINDOWEVENT_RESIZED
    // falls to the default case, so a user's resize is not reported twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (callbacks.sizing != nullptr)
            callbacks.sizing(this, event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_CLOSE: {
        // The window stays; only the quit message ends the frame loop.
        bool veto = false;
        // veto starts false, so without a callback, or with one that leaves it alone, a close
        // request leads to Quit.
        if (callbacks.closeRequest != nullptr)
            callbacks.closeRequest(this, veto);
        if (!veto)
            Quit();
        break;
    }
    default:
        break;
    }
}

} // namespace PAL
