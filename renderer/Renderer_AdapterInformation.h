#pragma once

// Renderer::Adapter: what the display and the OpenGL driver offer, gathered
// once before any window draws.
//
// The adapter lists the display modes, asks a temporary context (a
// DummyRenderContext) for the window system's extensions, swap control,
// multisampling and the pixel format the driver gives, picks the full-screen
// mode closest to a wanted one and switches a window to it and back. One
// adapter serves the process: the rendering application and the renderer
// hold it through AdapterReference, so it is made before the renderer and
// destroyed after it. While it lives it keeps the OpenGL driver loaded, so
// the windows and contexts that come and go do not load it again.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_DisplayModes.h"

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

// How a pixel format swaps its buffers.
enum SwapMethod : std::int32_t {
    SwapMethodNone = 0, // not given
    SwapMethodExchange = 1,
    SwapMethodCopy = 2,
    SwapMethodUndefined = 3,
};

// A pixel format of the driver, also the request of a choice (index 0).
struct PixelFormat {
    std::int32_t index = 0;     // 1-based format number; 0 in a request
    std::int32_t colorBits = 0; // red + green + blue
    std::int32_t redBits = 0;
    std::int32_t greenBits = 0;
    std::int32_t blueBits = 0;
    std::int32_t alphaBits = 0;
    std::int32_t depthBits = 0;
    std::int32_t stencilBits = 0;
    std::int32_t samples = 0; // samples per pixel; 0 without multisampling
    bool sampleBuffers = false;
    std::int32_t swapMethod = SwapMethodNone; // SwapMethod code

    bool operator==(const PixelFormat&) const = default;
};

// The window an application makes right after its adapter: client size and
// multisampling, as given to PAL::Window.
struct FirstWindow {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t multisampleSamples = 0;
};

class Adapter : public Core::Object {
public:
    // Builds the adapter and makes it the process's one (see GetAdapter):
    // the display modes (and "DisplayModes.txt" when diagnosticsEnabled),
    // the wanted mode (100, 100, 16, 60), then, in a temporary context, the
    // window system's extensions, swap control, multisampling and the pixel
    // format. A temporary context that cannot be made ends the process
    // through the error report. No context is current afterwards.
    //
    // Given the first window, and when that window has no multisampling (the
    // attributes the temporary context is always made with), the temporary
    // window is made in its size and kept with its context, to become that
    // window and its renderer's context instead of being destroyed (see
    // PAL::Window::KeepForNextWindow). The answers are the same either way.
    // What no one takes goes with the adapter.
    static Core::Ref<Adapter> Create(const FirstWindow* firstWindow = nullptr);
    // Stops being the process's adapter; lets the driver go.
    ~Adapter() override;

    // A swap interval can be set (SDL_GL_SetSwapInterval succeeds).
    bool IsSwapControlAvailable() const { return swapControlAvailable; }
    // The driver multisamples ("GL_ARB_multisample").
    bool IsMultisampleAvailable() const { return multisampleAvailable; }
    // A window is in full screen through this adapter.
    bool IsFullScreenActive() const { return fullScreenActive; }

    const DisplayModes& GetDisplayModes() const { return displayModes; }
    // Replaces the display's modes (a test's fake display).
    void SetDisplayModes(const DisplayModes& modes) { displayModes = modes; }

    void SetWantedMode(const DisplayMode& mode) { wantedMode = mode; }
    const DisplayMode& GetWantedMode() const { return wantedMode; }
    // The mode that full screen would use: the display's best match for the
    // wanted mode.
    DisplayMode GetBestMode() const { return displayModes.FindBestMode(wantedMode); }
    // Whether full screen can be entered: the best mode is a real one. A
    // display that reports no mode, or only a 0 x 0 one (SDL's offscreen
    // driver), has no full screen.
    bool TestWantedMode() const;
    // Whether the display can switch to the wanted size itself: the best
    // mode has the wanted width and height.
    bool HasWantedSize() const;

    // On: when no window is in full screen, switches window to full screen;
    // IsFullScreenActive tells whether that succeeded. Where the display
    // has the wanted size (HasWantedSize), it switches to the best mode, as
    // a game of that size expects. Where it has not (a virtual or remote
    // display offers only its own size), or the switch fails, the window
    // takes the whole display as it is, and whoever draws a picture of
    // another size into it scales it to fit (Math_Letterbox.h): the desktop
    // kind of full screen (IsFullScreenOnDesktop). The window is then given
    // the display's place and size and no border first, so that it covers
    // the display even where no window manager carries out the full-screen
    // request; it is shown for that. Off: when full screen is active, takes
    // window (the one in full screen) back to a window; its border, size
    // and place are the caller's to give back. Other combinations do
    // nothing; failures leave full screen as it was and are never reported.
    // mayCoverDesktop false (a caller that cannot scale its picture) allows
    // only the switch to the wanted size: where that cannot be had, nothing
    // happens.
    void SetFullScreen(bool on, PAL::Window* window, bool mayCoverDesktop = true);
    // The active full screen keeps the desktop's mode and size.
    bool IsFullScreenOnDesktop() const { return fullScreenActive && onDesktop; }

    // The index of the pixel format that fits request: the driver's format
    // (1), fixed when the window was made; 0 when the driver gave none.
    std::int32_t ChoosePixelFormat(const PixelFormat& request) const;

    // The driver's accelerated, double-buffered RGBA formats: the one format
    // the temporary context was given, as the driver reports it.
    const Core::Vector<PixelFormat>& GetPixelFormats() const { return pixelFormats; }
    // The distinct sample counts of those formats, ascending (multisampling
    // drivers only).
    const Core::Vector<std::int32_t>& GetSampleCounts() const { return sampleCounts; }
    // The window system's extension names (EGL's or GLX's).
    const Core::Vector<Core::String>& GetWindowSystemExtensions() const {
        return windowSystemExtensions;
    }

private:
    Adapter();
    void ReadDriver(const FirstWindow* firstWindow);

    bool swapControlAvailable = false;
    bool fullScreenActive = false;
    bool onDesktop = false;
    bool multisampleAvailable = false;
    DisplayModes displayModes;
    DisplayMode wantedMode{100, 100, 16, 60};
    Core::Vector<PixelFormat> pixelFormats;
    Core::Vector<std::int32_t> sampleCounts;
    Core::Vector<Core::String> windowSystemExtensions;
    bool videoStarted = false;
    bool driverLoaded = false;
};

// The process's adapter, or an empty reference when none lives.
Core::Ref<Adapter> GetAdapter();

// Counted access to the process's adapter: the first reference made (with
// none alive) builds it, the others share it, and it is destroyed with the
// last reference.
class AdapterReference {
public:
    AdapterReference();
    // The same; when this reference builds the adapter, the temporary window
    // is offered to firstWindow (see Adapter::Create).
    explicit AdapterReference(const FirstWindow& firstWindow);
    ~AdapterReference();
    AdapterReference(const AdapterReference&) = delete;
    AdapterReference& operator=(const AdapterReference&) = delete;

    Adapter* operator->() const { return adapter.Get(); }
    Adapter& operator*() const { return *adapter; }
    Adapter* Get() const { return adapter.Get(); }

    // References alive in the process.
    static std::int32_t GetUseCount();

private:
    explicit AdapterReference(const FirstWindow* firstWindow);

    Core::Ref<Adapter> adapter;
};

} // namespace Renderer
