#pragma once

// OpenGL extension names and entry points.
//
// Extension strings (the driver's "GL_ARB_multitexture GL_EXT_... " lists)
// are cut into names at every blank. An entry point is only taken when the
// current context's extension string (or version) promises it: GLX hands out
// a non-null stub for any name at all, so a pointer alone proves nothing.
// The table belongs to the context made current last; every successful
// make-current of a dummy or real context loads it again.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>

namespace Renderer {

// A name never holds more than this many characters; longer ones are cut.
inline constexpr std::size_t MaxExtensionNameLength = 255;

// Replaces names with the names of an extension string, cut at every blank.
// An empty piece between two blanks is kept as an empty name; the blank that
// ends the string (Mesa ends its lists with one) starts no further name. A
// null string leaves names empty.
void FillExtensionList(const char* extensions, Core::Vector<Core::String>& names);

// True when names holds name exactly.
bool HasExtensionName(const Core::Vector<Core::String>& names, std::string_view name);

// The window system's own extension string for the current context (EGL's
// or GLX's), or null when neither has a current context.
const char* GetWindowSystemExtensionString();

// The extension entry points of the current context; null where the context
// does not offer the function.
struct ExtensionEntryPoints {
    // GL_ARB_multitexture
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    // OpenGL 1.4
    PFNGLSECONDARYCOLORPOINTERPROC glSecondaryColorPointer = nullptr;
    PFNGLFOGCOORDPOINTERPROC glFogCoordPointer = nullptr;
    // GL_EXT_secondary_color
    PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;
    // GL_ARB_vertex_buffer_object
    PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
    PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
    PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
    PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
    PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
    // GL_ARB_framebuffer_object (OpenGL 3.0): the picture drawn off the
    // window when the window shows it at another size.
    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample = nullptr;
    PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
    // OpenGL 2.0 shader programs: the one program that shows the picture
    // drawn off the window (the engine itself draws with the fixed-function
    // pipeline).
    PFNGLCREATESHADERPROC glCreateShader = nullptr;
    PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
    PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
    PFNGLDELETESHADERPROC glDeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
    PFNGLATTACHSHADERPROC glAttachShader = nullptr;
    PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
    PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
    PFNGLDELETEPROGRAMPROC glDeleteProgram = nullptr;
    // The window system's swap interval: 0 on success, negative when the
    // driver refuses (SDL_GL_SetSwapInterval). Tests may put their own here.
    int (*swapInterval)(int interval) = nullptr;
};

// The process-wide table.
ExtensionEntryPoints& GetExtensionEntryPoints();

// Fills the table from the current context (clears it without one).
void LoadExtensionEntryPoints();

// The swap-interval function the table takes when it is loaded:
// SDL_GL_SetSwapInterval, or a stand-in (a test's driver that refuses every
// interval); null puts SDL's back.
using SwapIntervalFunction = int (*)(int interval);
void SetSwapIntervalFunction(SwapIntervalFunction function);

// Whether loading leaves out the framebuffer-object calls, as a driver
// below OpenGL 3.0 without "GL_ARB_framebuffer_object" offers none (a test's
// driver; the engine's baseline is OpenGL 1.x). Read at every load.
void SetFramebufferObjectsHidden(bool hidden);

// Whether loading leaves out the shader-program calls, as a driver below
// OpenGL 2.0 offers none (a test's driver). Read at every load.
void SetShaderProgramsHidden(bool hidden);

} // namespace Renderer
