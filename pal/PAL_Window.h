#pragma once

// PAL::Window: the one SDL window the renderer draws in.
//
// The window is made hidden and resizable, with the OpenGL attributes set
// before it exists (the pixel format is fixed when it is made); the renderer
// makes the OpenGL context later. Window events reach an optional callback
// table while the message pump (PumpMessages) runs:
//
//   SDL window event        callback
//   ----------------        --------
//   (window destroyed)      destroyed
//   MINIMIZED               minimized
//   MAXIMIZED               maximized
//   RESTORED                restored
//   FOCUS_GAINED / _LOST    activated(true / false)
//   EXPOSED                 paint
//   SHOWN / HIDDEN          shown(true / false)
//   SIZE_CHANGED            sizing(client width, client height)
//   CLOSE                   close request: unless vetoed, the quit message
//                           is posted; the window itself stays
//
// The minimize, maximize and restore requests have no SDL counterpart, and
// the window is made inside the constructor, before any table can be set:
// those four slots are kept for callers but never called.

#include "core/Core_String.h"

#include <SDL_events.h>
#include <SDL_rect.h>
#include <SDL_video.h>

namespace PAL {

class Window;

// The callback table, in this order; every slot may be null.
struct WindowEvent {
    void (*minimizeRequest)(Window* window, bool& veto) = nullptr;
    void (*maximizeRequest)(Window* window, bool& veto) = nullptr;
    void (*restoreRequest)(Window* window, bool& veto) = nullptr;
    void (*minimized)(Window* window) = nullptr;
    void (*maximized)(Window* window) = nullptr;
    void (*restored)(Window* window) = nullptr;
    void (*sizing)(Window* window, int clientWidth, int clientHeight) = nullptr;
    void (*shown)(Window* window, bool shown) = nullptr;
    void (*paint)(Window* window) = nullptr;
    void (*closeRequest)(Window* window, bool& veto) = nullptr;
    void (*created)(Window* window) = nullptr;
    void (*destroyed)(Window* window) = nullptr;
    void (*activated)(Window* window, bool active) = nullptr;
};

class Window {
public:
    // A hidden, resizable window whose client area has the given size,
    // centred in the display's usable area when both sides are smaller than
    // it, otherwise at (0, 0). multisampleSamples (0 none) goes into the
    // OpenGL attributes. When SDL cannot make the window, GetHandle is null
    // and every operation does nothing.
    Window(int clientWidth, int clientHeight, int multisampleSamples = 0);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Releases the current OpenGL context when it is this window's (a
    // failure ends the process through the error report), runs the destroyed
    // callback and destroys the window. Does nothing the second time.
    // Spelled so on purpose: the error report prints "PAL::Window::Destory".
    void Destory();

    // Style flags: each setter stores its flag and applies the style again
    // without changing the client size. Without a border there is neither a
    // caption nor a sizing frame. SDL cannot drop the minimize or maximize
    // box alone: those two flags are kept for the callers only.
    void SetBorder(bool border);
    void SetResizable(bool resizable);
    void SetMaximizeBox(bool maximizeBox);
    bool HasBorder() const { return border; }
    bool IsResizable() const { return resizable; }
    bool HasMaximizeBox() const { return maximizeBox; }

    void SetVisible(bool visible);
    bool IsVisible() const { return visible; }
    void SetTopMost(bool topMost);

    // Resizes so that the client area gets the size; the top-left corner
    // stays.
    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    // The window's outer top-left corner on the screen (the frame included
    // when the system reports one), keeping its size.
    void SetPosition(int x, int y);
    void GetPosition(int& x, int& y) const;

    void SetTitle(const char* text);
    const char* GetTitle() const { return title.c_str(); }
    // Keeps the engine path of an .ico file and uses its image nearest to
    // 32 x 32 as the window's icon; a file that cannot be read leaves the
    // icon as it was.
    void SetIcon(const char* file);
    const char* GetIcon() const { return iconFile.c_str(); }

    // The pixel format is fixed when the window is made: the renderer's
    // choice is only recorded.
    void SetPixelFormat(int index) { pixelFormat = index; }
    int GetPixelFormat() const { return pixelFormat; }

    SDL_Window* GetHandle() const { return handle; }

    WindowEvent& GetCallbacks() { return callbacks; }
    void SetCallbacks(const WindowEvent& table) { callbacks = table; }
    void SetCloseCallback(void (*closeRequest)(Window* window, bool& veto)) {
        callbacks.closeRequest = closeRequest;
    }

    // The window an SDL window event is for, or null.
    static Window* FromEvent(const SDL_WindowEvent& event);
    // Runs the callback that the event maps to.
    void HandleEvent(const SDL_WindowEvent& event);

    // The display adapter's probe window can become the application's
    // window: making an OpenGL window and its first context, and drawing to
    // a new drawable, costs tens of milliseconds on a software driver, and
    // the probe's window is made hidden with the same attributes anyway.
    //
    // KeepForNextWindow takes window's SDL window and context (made current
    // on it, or not current at all) out of window, which is left without a
    // window. The next Window made with the same client size and
    // multisampling, at the same place, is that window; a RenderingContext
    // made for it then takes the context (TakeKeptContext). At most one
    // window is kept: keeping another drops the first. A context whose
    // window was taken goes with that window when it is destroyed first.
    static void KeepForNextWindow(Window& window, SDL_GLContext context);
    // The kept context of handle, once; null when none is kept for it.
    static SDL_GLContext TakeKeptContext(SDL_Window* handle);
    // Destroys whatever is still kept: the window if no Window took it, the
    // context if no one took it.
    static void DropKept();
    // Whether a window or a context is still kept.
    static bool HasKept();

    // Where the client area of a window of the given size starts: centred in
    // the usable area (integer division) when both its sides are smaller than
    // the area's, otherwise at (0, 0).
    static SDL_Point ComputeClientOrigin(int clientWidth, int clientHeight,
                                         const SDL_Rect& usableArea);

private:
    void ApplyStyle();

    SDL_Window* handle = nullptr;
    bool videoStarted = false;
    Core::String title;
    Core::String iconFile;
    bool maximizeBox = true;
    bool border = true;
    bool visible = false;
    bool resizable = true;
    WindowEvent callbacks;
    int pixelFormat = 0;
    int multisampleSamples = 0;
};

} // namespace PAL
