/*
 * Finds out which optional OpenGL functions the current context offers and keeps their addresses
 * in one shared table. Loading clears the table, reads the extension string and version, and fills
 * a group of slots only when its extension or version is present. The setters for the swap
 * function and the hidden flags just store a choice, so they must run before the load that is to
 * honour it. The window system's extension string is fetched separately, through EGL or GLX.
 */
#include "renderer/Internal_GLExtensions.h"

#include <SDL2/SDL.h>

#include <EGL/egl.h>
// Xlib's macros (None, Bool, Status, ...) stay inside this file.
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>

namespace Renderer {

namespace {

ExtensionEntryPoints entryPoints;
SwapIntervalFunction swapIntervalFunction = &SDL_GL_SetSwapInterval;
bool framebufferObjectsHidden = false;
bool shaderProgramsHidden = false;

// SDL_GL_GetProcAddress can return a non-null address for a function the driver does not support,
// notably under GLX, so the address alone proves nothing. offered carries the real check, and
// false leaves the slot null.
template <typename Function>
void Take(Function& slot, const char* name, bool offered) {
    slot = offered ? reinterpret_cast<Function>(SDL_GL_GetProcAddress(name)) : nullptr;
}

// The current context's OpenGL version is at least major.minor.
bool HasVersion(int major, int minor) {
    // Text after major.minor is ignored: "2.1 vendor text" gives 2 and 1, which passes for 1.4
    // because 2 > 1. An OpenGL ES string starts with letters, so it fails to parse and counts as
    // too old.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0;
    int haveMinor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2)
        return false;
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

} // namespace

void FillExtensionList(const char* extensions, Core::Vector<Core::String>& names) {
    names.clear();
    if (extensions == nullptr)
        return;
    // Splits at each single blank. "A B " gives A and B: after the final blank start equals the
    // size, 4, where substr still works and yields an empty piece. Two blanks in a row do put an
    // empty name in the list.
    const std::string_view text(extensions);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t blank = text.find(' ', start);
        const bool last = blank == std::string_view::npos;
        // Names are cut to MaxExtensionNameLength, so searching the list for a longer one finds
        // nothing.
        const std::string_view name = text.substr(start, (last ? text.size() : blank) - start)
                                          .substr(0, MaxExtensionNameLength);
        // The piece after the final blank is a name only when it holds one.
        if (!last || !name.empty())
            names.emplace_back(name);
        if (last)
            break;
        start = blank + 1;
    }
}

bool HasExtensionName(const Core::Vector<Core::String>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const char* GetWindowSystemExtensionString() {
    // Each library answers "none" when the context is the other one's.
    const EGLDisplay eglDisplay = eglGetCurrentDisplay();
    if (eglDisplay != EGL_NO_DISPLAY)
        return eglQueryString(eglDisplay, EGL_EXTENSIONS);
    Display* glxDisplay = glXGetCurrentDisplay();
    const GLXContext glxContext = glXGetCurrentContext();
    if (glxDisplay == nullptr || glxContext == nullptr)
        return nullptr;
    int screen = 0;
    // GLX lists extensions per screen, so the context's own screen is wanted; screen 0 stands in
    // when the query fails.
    if (glXQueryContext(glxDisplay, glxContext, GLX_SCREEN, &screen) != Success)
        screen = 0;
    return glXQueryExtensionsString(glxDisplay, screen);
}

ExtensionEntryPoints& GetExtensionEntryPoints() {
    return entryPoints;
}

void LoadExtensionEntryPoints() {
    // Addresses from an earlier context must not outlive it, so the table is reset even when no
    // context is current. In that case the function returns before swapInterval is set from the
    // stored choice.
    entryPoints = ExtensionEntryPoints();
    if (SDL_GL_GetCurrentContext() == nullptr)
        return;
    Core::Vector<Core::String> extensions;
    // A core profile context returns null here, which leaves the list empty; then only the version
    // checks can open a group.
    FillExtensionList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), extensions);
    const bool multitexture = HasExtensionName(extensions, "GL_ARB_multitexture");
    const bool version14 = HasVersion(1, 4);
    const bool secondaryColor = HasExtensionName(extensions, "GL_EXT_secondary_color");
    const bool buffers = HasExtensionName(extensions, "GL_ARB_vertex_buffer_object");

    Take(entryPoints.glActiveTextureARB, "glActiveTextureARB", multitexture);
    Take(entryPoints.glClientActiveTextureARB, "glClientActiveTextureARB", multitexture);
    Take(entryPoints.glSecondaryColorPointer, "glSecondaryColorPointer", version14);
    Take(entryPoints.glFogCoordPointer, "glFogCoordPointer", version14);
    Take(entryPoints.glSecondaryColorPointerEXT, "glSecondaryColorPointerEXT", secondaryColor);
    Take(entryPoints.glBindBufferARB, "glBindBufferARB", buffers);
    Take(entryPoints.glBufferDataARB, "glBufferDataARB", buffers);
    Take(entryPoints.glBufferSubDataARB, "glBufferSubDataARB", buffers);
    Take(entryPoints.glDeleteBuffersARB, "glDeleteBuffersARB", buffers);
    Take(entryPoints.glGenBuffersARB, "glGenBuffersARB", buffers);
    Take(entryPoints.glMapBufferARB, "glMapBufferARB", buffers);
    Take(entryPoints.glUnmapBufferARB, "glUnmapBufferARB", buffers);
    // The ARB extension uses the same unsuffixed names as OpenGL 3.0, so one set of slots serves
    // both.
    const bool framebuffers =
        !framebufferObjectsHidden &&
        (HasVersion(3, 0) || HasExtensionName(extensions, "GL_ARB_framebuffer_object"));
    Take(entryPoints.glGenFramebuffers, "glGenFramebuffers", framebuffers);
    Take(entryPoints.glDeleteFramebuffers, "glDeleteFramebuffers", framebuffers);
    Take(entryPoints.glBindFramebuffer, "glBindFramebuffer", framebuffers);
    Take(entryPoints.glCheckFramebufferStatus, "glCheckFramebufferStatus", framebuffers);
    Take(entryPoints.glFramebufferRenderbuffer, "glFramebufferRenderbuffer", framebuffers);
    Take(entryPoints.glFramebufferTexture2D, "glFramebufferTexture2D", framebuffers);
    Take(entryPoints.glGenRenderbuffers, "glGenRenderbuffers", framebuffers);
    Take(entryPoints.glDeleteRenderbuffers, "glDeleteRenderbuffers", framebuffers);
    Take(entryPoints.glBindRenderbuffer, "glBindRenderbuffer", framebuffers);
    Take(entryPoints.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisample",
         framebuffers);
    Take(entryPoints.glBlitFramebuffer, "glBlitFramebuffer", framebuffers);
    const bool programs = !shaderProgramsHidden && HasVersion(2, 0);
    Take(entryPoints.glCreateShader, "glCreateShader", programs);
    Take(entryPoints.glShaderSource, "glShaderSource", programs);
    Take(entryPoints.glCompileShader, "glCompileShader", programs);
    Take(entryPoints.glGetShaderiv, "glGetShaderiv", programs);
    Take(entryPoints.glDeleteShader, "glDeleteShader", programs);
    Take(entryPoints.glCreateProgram, "glCreateProgram", programs);
    Take(entryPoints.glAttachShader, "glAttachShader", programs);
    Take(entryPoints.glLinkProgram, "glLinkProgram", programs);
    Take(entryPoints.glGetProgramiv, "glGetProgramiv", programs);
    Take(entryPoints.glUseProgram, "glUseProgram", programs);
    Take(entryPoints.glDeleteProgram, "glDeleteProgram", programs);
    entryPoints.swapInterval = swapIntervalFunction;
}

void SetSwapIntervalFunction(SwapIntervalFunction function) {
    // Null restores SDL's own function, so the stored pointer is never null when a load copies it
    // into the table.
    swapIntervalFunction = function != nullptr ? function : &SDL_GL_SetSwapInterval;
}

void SetFramebufferObjectsHidden(bool hidden) {
    framebufferObjectsHidden = hidden;
}

void SetShaderProgramsHidden(bool hidden) {
    shaderProgramsHidden = hidden;
}

} // namespace Renderer
