/*
 * Creates, binds and deletes OpenGL contexts, both for a short-lived probe window and for the
 * renderer. Creation and binding go through two helpers that note the calling function and line
 * first, then check the result. HandOver stores the probe's context with its window, and the
 * RenderingContext constructor takes a kept context before it considers making a new one. That
 * constructor loads no entry points and fills no extension list; MakeCurrent does both.
 */
#include "renderer/Renderer_RenderingContext.h"

#include "pal/PAL_CpuSetScope.h"
#include "pal/PAL_ErrorReport.h"
#include "pal/PAL_Platform.h"
#include "renderer/Internal_GLExtensions.h"

#include <SDL2/SDL.h>

namespace Renderer {

namespace {

constexpr const char* FileName = "Renderer_RenderingContext";

SDL_Window* HandleOf(PAL::Window* window) {
    return window != nullptr ? window->GetHandle() : nullptr;
}

// Making a context loads the driver's per-context state, which the driver
// keeps past the leak checker's look (see DriverAllocationScope), and may
// start the driver's threads and move them off the player's CPU set (see
// CpuSetScope).
SDL_GLContext CreateContext(SDL_Window* window, const char* enclosingFunction, int line) {
    PAL::SetErrorContext("SDL_GL_CreateContext", enclosingFunction, line, FileName);
    SDL_GLContext context = nullptr;
    {
        PAL::Platform::DriverAllocationScope driver;
        PAL::CpuSetScope cpuSet;
        context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    }
    // No SDL call ran in this case, so the error text is set here; otherwise it would be empty or
    // left from an earlier failure.
    if (window == nullptr)
        SDL_SetError("there is no window to draw in (it could not be created)");
    PAL::CheckWin32Error(context == nullptr);
    return context;
}

void MakeCurrentOrReport(SDL_Window* window, SDL_GLContext context, const char* enclosingFunction,
                         int line) {
    PAL::SetErrorContext("SDL_GL_MakeCurrent", enclosingFunction, line, FileName);
    PAL::CheckWin32Error(SDL_GL_MakeCurrent(window, context) != 0);
}

} // namespace

void OpenGLExtensions::Fill() {
    gl.clear();
    FillExtensionList(GetWindowSystemExtensionString(), windowSystem);
}

// --- DummyRenderContext

DummyRenderContext::DummyRenderContext(int width, int height) : window(width, height) {
    constexpr const char* enclosing = "Renderer::DummyRenderContext::DummyRenderContext";
    context = CreateContext(window.GetHandle(), enclosing, __LINE__);
    MakeCurrentOrReport(window.GetHandle(), context, enclosing, __LINE__);
    LoadExtensionEntryPoints();
}

DummyRenderContext::~DummyRenderContext() {
    if (context == nullptr)
        return;
    // Unbound before it is deleted; the window member still exists here, as members are destroyed
    // after this body.
    MakeCurrentOrReport(window.GetHandle(), nullptr,
                        "Renderer::DummyRenderContext::~DummyRenderContext", __LINE__);
    SDL_GL_DeleteContext(context);
}

void DummyRenderContext::HandOver() {
    PAL::Window::KeepForNextWindow(window, context);
    // The null makes the destructor return early, so the context handed over is not deleted.
    context = nullptr;
}

// --- RenderingContext

RenderingContext::RenderingContext(PAL::Window* window)
    : window(window), pixelFormat(window != nullptr ? window->GetPixelFormat() : 0) {
    context = PAL::Window::TakeKeptContext(HandleOf(window));
    if (context == nullptr)
        context = CreateContext(HandleOf(window), "Renderer::RenderingContext::RenderingContext",
                                __LINE__);
}

RenderingContext::~RenderingContext() {
    // Another context may be current by now, and that one must stay bound.
    if (SDL_GL_GetCurrentContext() == context)
        MakeCurrentOrReport(SDL_GL_GetCurrentWindow(), nullptr,
                            "Renderer::RenderingContext::~RenderingContext", __LINE__);
    SDL_GL_DeleteContext(context);
}

bool RenderingContext::MakeCurrent(PAL::Window* newWindow) {
    constexpr const char* enclosing = "Renderer::RenderingContext::MakeCurrent";
    // The window member and the extension lists keep their values here, so GetWindow still answers
    // the last window.
    if (newWindow == nullptr) {
        MakeCurrentOrReport(HandleOf(window), nullptr, enclosing, __LINE__);
        return true;
    }
    if (SDL_GL_GetCurrentContext() == context)
        MakeCurrentOrReport(SDL_GL_GetCurrentWindow(), nullptr, enclosing, __LINE__);
    window = newWindow;
    MakeCurrentOrReport(HandleOf(window), context, enclosing, __LINE__);
    // Both calls come after the bind, because they query the context that is current.
    LoadExtensionEntryPoints();
    extensions.Fill();
    return true;
}

} // namespace Renderer
