#pragma once

// Renderer::PictureTarget: the picture drawn off the window, for a window
// that shows it at another size.
//
// The renderer draws a picture of its settings' size. While the window's
// drawable has that size it draws straight into the window, as always.
// While it has not (full screen on a display without a mode of the
// picture's size, or a window manager that sized the window itself), it
// draws into this target: a framebuffer object of the picture's size with
// the window's colour, depth, stencil and sample format, whose colour is a
// texture. Present then shows the target scaled to fit the drawable
// (Math_Letterbox.h), with black bars. Viewports, scissors, read-back and
// the raster pass keep the picture's own pixels: nothing above the renderer
// knows the difference.
//
// The picture reaches the window as one textured square over its placement,
// filtered linearly (nearest where it keeps its size), over the window
// cleared whole where the placement leaves bars. On a software rasteriser
// every shaded window pixel costs. Mesa's llvmpipe fills a whole clear tile
// by tile for about the memory it writes, but draws scissored clears (the
// bars alone) as squares shaded pixel by pixel. It shades the square in
// about a sixth fewer instructions through a small program that returns the
// picture's texel (the same bytes as the fixed-function GL_REPLACE) than
// through the fixed-function pipeline, which a driver without programs
// gets. Measured on the real game beside SDL2's renderer with
// game_frame_probe and scaled_picture_anchor (README, Performance);
// bench_renderer's ScaledPresent measures the bare present. The square is
// drawn with every render state put aside and restored (the attribute
// stacks; no program stays bound, as the renderer draws with none). A
// multisampled target is resolved into a texture first, which is drawn the
// same way.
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

    // Whether the current context offers what a target needs (framebuffer
    // objects): without it no picture is ever shown scaled.
    static bool IsSupported();

    // Makes the target for a width x height picture, in the format of the
    // window's framebuffer, which must be bound; nothing happens when one of
    // that size exists. False, with nothing kept, when the driver cannot.
    bool Make(std::int32_t width, std::int32_t height);
    // Deletes the target, if there is one, and binds the window's
    // framebuffer.
    void Release();
    bool Exists() const { return target != 0; }
    // Whether Show draws the picture through its program (a driver with
    // OpenGL 2.0 that compiled it) rather than the fixed-function pipeline.
    bool ShowsThroughProgram() const { return pictureProgram != 0; }

    // Draws and reads the target from now on.
    void Bind() const;
    // Takes the picture from the bottom-left width x height of the window's
    // back buffer (a frame that was drawn there while the window still had
    // the picture's size), for the Show that follows: the whole of it,
    // whatever scissor the frame left on.
    void CopyFromWindow() const;
    // Binds the picture, single-sampled, for reading (glReadPixels); Bind
    // goes back to drawing.
    void BindForReading() const;
    // Clears the window's back buffer beside placement (a fit of this
    // picture into the window's drawable) to black and draws the picture
    // into placement, scaled with linear filtering unless it keeps its size
    // (a placement that leaves bars clears the whole back buffer first).
    // The window's framebuffer stays bound; every other OpenGL state is as
    // it was (scissor and colour mask included: they do not apply).
    // textureUnits is the context's count of texture units (the picture is
    // drawn on unit 0 with the others switched off).
    void Show(const Math::Letterbox& placement, std::int32_t textureUnits) const;

private:
    // Brings the single-sampled picture up to date (a multisampled target
    // is resolved into its texture).
    void Resolve() const;
    // The bars cleared and the picture's texture drawn into placement.
    void DrawPicture(const Math::Letterbox& placement, std::int32_t textureUnits) const;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t samples = 0;
    unsigned int target = 0;      // framebuffer drawn into
    unsigned int colorBuffer = 0; // multisampled only: its colour renderbuffer
    unsigned int depthStencil = 0;
    unsigned int resolved = 0; // multisampled only: framebuffer of the resolved picture
    // The single-sampled picture: the target's colour, or the resolved copy
    // of a multisampled one.
    unsigned int pictureTexture = 0;
    // The program that shows the picture, or 0 (fixed function).
    unsigned int pictureProgram = 0;
    // The texture's filter as last set (GL_LINEAR or GL_NEAREST).
    mutable int pictureFilter = 0;
    // The resolved picture came from the window and is newer than the
    // target's.
    mutable bool copiedFromWindow = false;
};

} // namespace Renderer
