#pragma once

// OpenGL contexts: the temporary one the display adapter asks its questions
// in, and the renderer's real one.
//
// Every context is an SDL OpenGL context. Its pixel format is the one its
// window was made with (the window sets the attributes before it exists), so
// neither context chooses one: the real context records the index the
// renderer gave its window. Creating a context and making one current are
// calls the program cannot go on without: a failure ends the process through
// the error report.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "pal/PAL_Window.h"

#include <SDL2/SDL_video.h>

namespace Renderer {

// The extension names a rendering context keeps: the OpenGL list stays
// empty (the renderer keeps its own); the window system's list (EGL's or
// GLX's) is filled whenever the context is made current.
struct OpenGLExtensions {
    Core::Vector<Core::String> gl;
    Core::Vector<Core::String> windowSystem;

    // Clears both lists and fills the window system's from the current
    // context.
    void Fill();
};

// A hidden window (100 x 100 unless told) with a context of its own,
// current from construction to destruction or hand-over. The driver's
// answers (extension strings, entry points, the pixel format it gave) can be
// read while it lives.
class DummyRenderContext {
public:
    explicit DummyRenderContext(int width = 100, int height = 100);
    // Makes no context current, deletes the context, destroys the window;
    // after a hand-over there is nothing left to release.
    ~DummyRenderContext();
    // Keeps the window and its context, no longer current, for the next
    // window made with the same size and attributes and the rendering
    // context made for it (PAL::Window::KeepForNextWindow).
    void HandOver();
    DummyRenderContext(const DummyRenderContext&) = delete;
    DummyRenderContext& operator=(const DummyRenderContext&) = delete;

    PAL::Window& GetWindow() { return window; }

private:
    PAL::Window window;
    SDL_GLContext context = nullptr;
};

// The real context of the application window, made current by the renderer.
class RenderingContext : public Core::Object {
public:
    // A context for window: the one kept with it when the window is the
    // adapter's probe window handed over, otherwise a new one. The window keeps
    // the pixel-format index the renderer chose for it; the context records
    // it. The window must outlive the context.
    explicit RenderingContext(PAL::Window* window);
    // Makes no context current when this one is, then deletes it.
    ~RenderingContext() override;

    // With a window: releases the context from the window it was current on,
    // makes it current on window (which then replaces the old one), loads the
    // extension entry points and fills the extension lists. With null: makes
    // no context current. True on success (a failure does not return: it
    // ends the process through the error report).
    bool MakeCurrent(PAL::Window* window);

    SDL_GLContext GetHandle() const { return context; }
    PAL::Window* GetWindow() const { return window; }
    int GetPixelFormat() const { return pixelFormat; }
    const OpenGLExtensions& GetExtensions() const { return extensions; }

private:
    OpenGLExtensions extensions;
    PAL::Window* window;
    SDL_GLContext context = nullptr;
    int pixelFormat = 0;
};

} // namespace Renderer
