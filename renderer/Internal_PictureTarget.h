#pragma once

// Renderer::PictureTarget: the picture drawn off the window, for a window
// that shows it at another size.
//
// The renderer draws a picture of its settings' size. While the window's
// drawable has that size it draws straight into the window, as always.
// While it has not (full screen on a display without a mode of the
// picture's size, or a window manager that sized the window itself), it
// draws into this target: a framebuffer object of the picture's size with
// the window's colour, depth, stencil and sample format. Present then shows
// the target scaled to fit the drawable (Math_Letterbox.h), with black
// bars. Viewports, scissors, read-back and the raster pass keep the
// picture's own pixels: nothing above the renderer knows the difference.
//
// The picture is copied into the window (glBlitFramebuffer), which touches
// no render state but the scissor test. A multisampled window takes no
// copies: its target is resolved into a texture first, which is drawn into
// the window as one square with every render state put aside and restored
// (the attribute stacks).
//
// Needs framebuffer objects (OpenGL 3.0 or "GL_ARB_framebuffer_object");
// without them Make fails and the renderer keeps drawing into the window.
// Every call needs the renderer's context current; Release before the
// context goes.

#include "math/Math_Letterbox.h"

#include <cstdint>

namespace Renderer {

class PictureTarget {
public:
    PictureTarget() = default;
    PictureTarget(const PictureTarget&) = delete;
    PictureTarget& operator=(const PictureTarget&) = delete;

    // Makes the target for a width x height picture, in the format of the
    // window's framebuffer, which must be bound; nothing happens when one of
    // that size exists. False, with nothing kept, when the driver cannot.
    bool Make(std::int32_t width, std::int32_t height);
    // Deletes the target, if there is one, and binds the window's
    // framebuffer.
    void Release();
    bool Exists() const { return target != 0; }

    // Draws and reads the target from now on.
    void Bind() const;
    // Takes the picture from the bottom-left width x height of the window's
    // back buffer (a frame that was drawn there while the window still had
    // the picture's size), for the Show that follows.
    void CopyFromWindow() const;
    // Binds the picture, single-sampled, for reading (glReadPixels); Bind
    // goes back to drawing.
    void BindForReading() const;
    // Clears the window's back buffer to black and puts the picture into
    // placement (a fit of this picture into the window's drawable), scaled
    // with linear filtering unless it keeps its size. The window's
    // framebuffer stays bound. The scissor test and the colour mask apply
    // to the clear and the copy: the caller switches them off around it.
    // textureUnits is the context's count of texture units (a multisampled
    // picture is drawn as a texture, with the others switched off).
    void Show(const Math::Letterbox& placement, std::int32_t textureUnits) const;

private:
    // The single-sampled picture: the target itself, or its resolved copy.
    unsigned int Resolve() const;
    // The resolved texture drawn into placement of the window.
    void DrawResolved(const Math::Letterbox& placement, std::int32_t textureUnits) const;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t samples = 0;
    unsigned int target = 0; // framebuffer drawn into
    unsigned int color = 0;  // its renderbuffers
    unsigned int depthStencil = 0;
    unsigned int resolved = 0;        // multisampled only: framebuffer
    unsigned int resolvedTexture = 0; // and texture of the resolved picture
    // The resolved picture came from the window and is newer than the
    // target's.
    mutable bool copiedFromWindow = false;
};

} // namespace Renderer
