#include "renderer/Renderer_AdapterInformation.h"

#include "pal/PAL_CpuSetScope.h"
#include "pal/PAL_Platform.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_GLExtensions.h"
#include "renderer/Renderer_Diagnostics.h"
#include "renderer/Renderer_RenderingContext.h"

#include <SDL2/SDL.h>

namespace Renderer {

namespace {

// Not counted: AdapterReference and the adapter's owners decide its life.
Adapter* adapterInstance = nullptr;
std::int32_t useCount = 0;

int ReadAttribute(SDL_GLattr attribute) {
    int value = 0;
    if (SDL_GL_GetAttribute(attribute, &value) != 0)
        value = 0;
    return value;
}

} // namespace

Core::Ref<Adapter> Adapter::Create(const FirstWindow* firstWindow) {
    Core::Ref<Adapter> adapter(new (__FILE__, __LINE__) Adapter());
    adapterInstance = adapter.Get();
    adapter->ReadDriver(firstWindow);
    return adapter;
}

Adapter::Adapter() {
    videoStarted = PAL::Platform::Start(SDL_INIT_VIDEO);
    displayModes = DisplayModes::FromDisplay();
    if (diagnosticsEnabled)
        if (std::FILE* file = OpenDiagnosticsFile("DisplayModes.txt")) {
            displayModes.Write(file);
            std::fclose(file);
        }
    // Held until the adapter goes: the temporary window below would
    // otherwise unload the driver again as it closes. Loading it may move
    // threads off the player's CPU set: the scope puts them back.
    if (videoStarted) {
        PAL::Platform::DriverAllocationScope driver;
        PAL::CpuSetScope cpuSet;
        driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    }
}

void Adapter::ReadDriver(const FirstWindow* firstWindow) {
    // The temporary window is made without multisampling, and the format
    // read below is that window's: a window with samples cannot be it.
    const bool handOver = firstWindow != nullptr && firstWindow->width > 0 &&
                          firstWindow->height > 0 && firstWindow->multisampleSamples == 0;
    DummyRenderContext dummy(handOver ? firstWindow->width : 100,
                             handOver ? firstWindow->height : 100);
    FillExtensionList(GetWindowSystemExtensionString(), windowSystemExtensions);

    Core::Vector<Core::String> glExtensions;
    FillExtensionList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), glExtensions);
    multisampleAvailable = HasExtensionName(glExtensions, "GL_ARB_multisample");
    const auto swapInterval = GetExtensionEntryPoints().swapInterval;
    swapControlAvailable = swapInterval != nullptr && swapInterval(0) == 0;

    // The format is fixed when a window is made, from the attributes the
    // platform layer sets; this is the one the driver gave.
    PixelFormat format;
    format.index = 1;
    format.redBits = ReadAttribute(SDL_GL_RED_SIZE);
    format.greenBits = ReadAttribute(SDL_GL_GREEN_SIZE);
    format.blueBits = ReadAttribute(SDL_GL_BLUE_SIZE);
    format.alphaBits = ReadAttribute(SDL_GL_ALPHA_SIZE);
    format.colorBits = format.redBits + format.greenBits + format.blueBits;
    format.depthBits = ReadAttribute(SDL_GL_DEPTH_SIZE);
    format.stencilBits = ReadAttribute(SDL_GL_STENCIL_SIZE);
    format.swapMethod = SwapMethodExchange;
    if (multisampleAvailable) {
        format.sampleBuffers = ReadAttribute(SDL_GL_MULTISAMPLEBUFFERS) != 0;
        format.samples = ReadAttribute(SDL_GL_MULTISAMPLESAMPLES);
        sampleCounts.push_back(format.samples);
    }
    pixelFormats.push_back(format);
    if (handOver)
        dummy.HandOver();
}

Adapter::~Adapter() {
    if (adapterInstance == this)
        adapterInstance = nullptr;
    PAL::Window::DropKept();
    if (driverLoaded)
        SDL_GL_UnloadLibrary();
    if (videoStarted)
        PAL::Platform::Stop(SDL_INIT_VIDEO);
}

bool Adapter::TestWantedMode() const {
    const DisplayMode best = GetBestMode();
    return best.width > 0 && best.height > 0;
}

bool Adapter::HasWantedSize() const {
    const DisplayMode best = GetBestMode();
    return best.width == wantedMode.width && best.height == wantedMode.height;
}

namespace {

// The display's switch to the best mode; false when SDL refuses it.
bool SwitchToMode(SDL_Window* handle, const DisplayMode& best) {
    // Format 0 lets SDL take the display's own format for that size.
    const SDL_DisplayMode mode{0, best.width, best.height, best.frequency, nullptr};
    return SDL_SetWindowDisplayMode(handle, &mode) == 0 &&
           SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN) == 0;
}

// Full screen on the desktop as it is.
bool CoverDisplay(SDL_Window* handle) {
    const int display = SDL_GetWindowDisplayIndex(handle);
    SDL_Rect bounds{0, 0, 0, 0};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 ||
        bounds.h <= 0)
        return false;
    // SDL takes the full-screen request as carried out at once, window
    // manager or not: the window is made to be where SDL then believes it,
    // shown (some X window managers forget a hidden window's frame, and
    // moving it then fails).
    SDL_ShowWindow(handle);
    SDL_SetWindowBordered(handle, SDL_FALSE);
    SDL_SetWindowPosition(handle, bounds.x, bounds.y);
    SDL_SetWindowSize(handle, bounds.w, bounds.h);
    return SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

} // namespace

void Adapter::SetFullScreen(bool on, PAL::Window* window, bool mayCoverDesktop) {
    SDL_Window* handle = window != nullptr ? window->GetHandle() : nullptr;
    if (on && !fullScreenActive) {
        if (handle == nullptr || !TestWantedMode())
            return;
        if (HasWantedSize() && SwitchToMode(handle, GetBestMode())) {
            onDesktop = false;
        } else {
            // A refused switch may have left the window half switched.
            SDL_SetWindowFullscreen(handle, 0);
            if (!mayCoverDesktop || !CoverDisplay(handle))
                return;
            onDesktop = true;
        }
        fullScreenActive = true;
    } else if (!on && fullScreenActive) {
        // A window that is gone took its full screen with it.
        if (handle != nullptr && SDL_SetWindowFullscreen(handle, 0) != 0)
            return;
        fullScreenActive = false;
        onDesktop = false;
    }
}

std::int32_t Adapter::ChoosePixelFormat(const PixelFormat&) const {
    return pixelFormats.empty() ? 0 : pixelFormats.front().index;
}

Core::Ref<Adapter> GetAdapter() {
    return Core::Ref<Adapter>(adapterInstance);
}

AdapterReference::AdapterReference() : AdapterReference(nullptr) {}

AdapterReference::AdapterReference(const FirstWindow& firstWindow)
    : AdapterReference(&firstWindow) {}

AdapterReference::AdapterReference(const FirstWindow* firstWindow) {
    adapter =
        useCount == 0 || adapterInstance == nullptr ? Adapter::Create(firstWindow) : GetAdapter();
    ++useCount;
}

AdapterReference::~AdapterReference() {
    --useCount;
    adapter.Reset();
}

std::int32_t AdapterReference::GetUseCount() {
    return useCount;
}

} // namespace Renderer
