#pragma once

// Renderer::OGLRenderer: the renderer interface over OpenGL's fixed-function
// pipeline, in an SDL window.
//
// Made once by the rendering application for its window (Create), current
// from then on. Construction chooses the window's pixel format through the
// display adapter, makes the rendering context, reads the extension lists,
// applies vertical sync, sets the fixed OpenGL state and the matrices, and
// makes the texture registry.
//
// The kept state lives in RendererBase; this class only turns its changes
// into OpenGL calls. Construction sends the whole kept state once, so
// OpenGL holds what the getters answer from the start, and a value equal to
// the kept one is never sent again. A draw may leave the depth test, the
// alpha test or blending off where they provably change none of its pixels
// (renderer/Internal_FragmentWork.h); OpenGL holds the kept switches again
// at the next change of their state, at any other drawing and at Present,
// and the getters never see the difference. Texture units
// are switched only with "GL_ARB_multitexture"; without it every unit's
// state and texture land on unit 0. Surface copies (DrawSurface) queue until
// Present, which draws them over a pixel projection and then swaps.
//
// The picture has the settings' width and height, whatever the window's
// size: a window that shows it at another size (full screen on a display
// without that mode) gets it scaled to fit, with black bars
// (Internal_PictureTarget.h); viewports, scissors and read-back keep the
// picture's pixels. A driver without framebuffer objects cannot scale it:
// there full screen is had only at the picture's own size, and a window a
// window manager made larger shows the picture in its bottom-left corner.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "math/Math_Letterbox.h"
#include "renderer/Internal_FragmentWork.h"
#include "renderer/Internal_PictureTarget.h"
#include "renderer/Internal_RasterCommand.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_RenderStates.h"
#include "renderer/Renderer_RendererBase.h"
#include "renderer/Renderer_RenderingContext.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "renderer/Renderer_WindowPlacement.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

namespace Renderer {

class TextureOGL;

// GLenum, without OpenGL's header here.
using GLenumValue = unsigned int;

// The renderer's working record of one light.
struct LightParameters {
    enum Kind : std::int32_t { Point = 0, Spot = 1, Directional = 2 };

    std::int32_t kind = Directional;
    Math::Color ambient = Math::Color::Black;
    Math::Color diffuse = Math::Color::White;
    Math::Color specular = Math::Color::White;
    Math::Vector3D position{0.0f, 0.0f, 0.0f};
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    float cutoff = 180.0f; // degrees; 180 spreads in all directions
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;

    // What an empty light slot applies: a disabled directional light.
    static const LightParameters& Default();
};

// The OpenGL error log: "OpenGLErrors.txt", opened (empty) when
// diagnosticsEnabled; OpenGL errors are not queried, so nothing is written.
class OpenGLErrorLog {
public:
    void Open();
    void Close();
    ~OpenGLErrorLog() { Close(); }

private:
    std::FILE* file = nullptr;
    Core::Map<Core::String, std::int32_t> errors;
};

class OGLRenderer : public RendererBase, public ExtensionList {
public:
    // Makes the renderer for settings.window (which must live longer) and
    // makes it the current renderer. A context that cannot be made ends the
    // process through the error report.
    static Core::Ref<OGLRenderer> Create(const RendererSettings& settings);

    // Stops being current; destroys the texture registry, then the context;
    // leaves full screen.
    ~OGLRenderer() override;

    // --- Beyond the interface

    bool HasGLExtension(std::string_view name) const override;
    const Core::Vector<Core::String>& GetGLExtensions() const { return glExtensions; }
    const Core::Vector<Core::String>& GetGLUExtensions() const { return gluExtensions; }
    // EGL's or GLX's extension names.
    const Core::Vector<Core::String>& GetWindowSystemExtensions() const {
        return windowSystemExtensions;
    }
    // Takes a name out of the OpenGL extension list, as a driver without it
    // would report; textures made afterwards follow (to check the fallback
    // of "GL_ARB_texture_non_power_of_two", or to avoid a faulty extension).
    void DisableGLExtension(std::string_view name);

    bool IsMultitextureSupported() const { return multitextureSupported; }
    bool IsSwapControlSupported() const { return swapControlSupported; }
    RenderingContext* GetRenderingContext() const { return context.Get(); }
    // Where the picture shows in the window's drawable now, in drawable
    // pixels (y down): the whole drawable while it has the picture's size;
    // otherwise scaled to fit, or at its own size in the bottom-left corner
    // where the picture cannot be scaled.
    Math::Letterbox PlacePicture() const;
    // Whether the driver can show the picture scaled (it has framebuffer
    // objects). Without, the picture shows at its own size, with black
    // beside it, and full screen is had only where the display can take
    // the picture's own size (otherwise the window stays as it is).
    bool CanScalePicture() const { return pictureScalable; }
    // How the full-screen switches run their two steps, for whoever keeps
    // something of the desktop through them (Renderer_WindowPlacement.h).
    void SetSwitchStepRunner(WindowPlacement::StepRunner runner) {
        placement.SetStepRunner(std::move(runner));
    }
    // Whether this frame is drawn off the window, to be shown scaled.
    bool IsDrawingOffWindow() const { return drawingOffWindow; }
    // Whether the picture drawn off the window is shown through its shader
    // program rather than the fixed-function pipeline (Internal_PictureTarget.h).
    bool ShowsPictureThroughProgram() const { return pictureTarget.ShowsThroughProgram(); }
    std::size_t GetQueuedRasterCommandCount() const { return rasterCommands.size(); }

    // Whether a draw may switch off the depth test, the alpha test or
    // blending where they provably change none of its pixels, and whether a
    // mipmapped texture drawn at about its texel size is sampled from
    // level 0 alone where the mipmapped filter would give the same colours,
    // whether a linear draw with every pixel centre on a texel centre uses
    // the nearest filter, and whether a draw that cannot change a pixel is
    // left out
    // (on by default; see renderer/Internal_FragmentWork.h). Off, every draw
    // runs what the kept state asks for, as a reference.
    void SetFragmentShortcuts(bool on);
    bool GetFragmentShortcuts() const { return fragmentShortcuts; }
    // Draws made, and how many of them left each switch off, since the
    // renderer was made.
    struct ShortcutCounts {
        std::uint64_t draws = 0;
        std::uint64_t depthTestsLeftOff = 0;
        std::uint64_t alphaTestsLeftOff = 0;
        std::uint64_t blendsLeftOff = 0;
        std::uint64_t levelZeroSamples = 0;
        // Linear draws sampled with the nearest filter: every pixel centre
        // fell on a texel centre.
        std::uint64_t texelCentreSamples = 0;
        // Draws not sent at all: they could not change a pixel.
        std::uint64_t drawsLeftOut = 0;
        // Mipmapped textures whose levels below level 0 a draw made.
        std::uint64_t mipChainsMade = 0;
        // Opaque first draws of a frame (a background, say) held back until
        // the draws that overwrite whatever is under them had drawn, then
        // drawn only on the pixels those left: the covered ones are not
        // shaded twice.
        std::uint64_t coveredDrawsHeld = 0;
    };
    const ShortcutCounts& GetShortcutCounts() const { return shortcutCounts; }

    // The first step of Present: runs the queued raster commands over a
    // projection of the viewport's pixels with the depth test off, then
    // empties the queue. A viewport without area shows nothing: its commands
    // are dropped.
    void RunRasterPass();

protected:
    // --- What reaches OpenGL: only changes, through the kept state's hooks.

    void SendState(StateKind kind) override;
    void SendTextureUnit() override;
    void SendTexture(const ITexture* texture) override;
    void SendLight(std::int32_t index) override;
    void SendCurrentColor() override;
    void SendClientArray(ClientArray array, std::int32_t unit) override;
    void SendDraw(Operation operation, PrimitiveKind kind, std::int32_t first, std::int32_t count,
                  const void* indices, bool indices16) override;
    void SendRectangle(float x1, float y1, float x2, float y2) override;
    void QueueSurface(const DrawSurfaceParameters& parameters) override;
    void SendLineStipple() override;
    // The raster pass, then the swap.
    void SendPresent() override;
    void SendViewport() override;
    // What OpenGL kept (GL_VIEWPORT and GL_DEPTH_RANGE), not the kept values.
    ViewportRect QueryViewport() const override;
    void SendModelview() override;
    void SendProjection() override;
    // Leaves the matrix mode at GL_TEXTURE.
    void SendTextureMatrix(std::int32_t unit) override;
    // Through GLU; false (out untouched) for a singular transform or a
    // viewport without area.
    bool TransformPoint(bool inverse, Math::Vector3D& out, const Math::Vector3D& in) const override;
    void SendClear(bool color, bool depth, bool stencil, const Math::Color& colorValue,
                   float depthValue, std::int32_t stencilValue) override;
    void ReadBackPixels(std::uint8_t* out) const override;
    // The display switch (Renderer_WindowPlacement.h); then the kept state
    // is sent again, in case the switch cost the context any of it.
    void SwitchFullScreen() override;
    void SendVSync() override;

    // For a renderer built on this one (one that reads a frame back before
    // the swap, say), whose own maker makes it current as Create does.
    explicit OGLRenderer(const RendererSettings& settings);

private:
    PAL::Window* GetWindow() const;
    // Where the next frame is drawn: into the window while it has the
    // picture's size, otherwise into the picture target.
    void ChooseFrameTarget(const Math::Letterbox& placement);
    // Before the swap: a picture drawn off the window, or one drawn into a
    // window that changed its size since, is shown scaled to fit.
    void ShowPicture(const Math::Letterbox& placement);
    // Without a picture target: the window's pixels beside the picture
    // (drawn at its own size in the bottom-left corner) to black.
    void ClearBesidePicture(const Math::Letterbox& placement);
    void FillExtensionLists();
    void WriteInformationFile() const;
    void ApplyVSync();
    void ApplyTextureUnit(const TexturingState& state);
    void ApplyLight(std::int32_t index, const LightParameters& parameters);
    void SelectMatrixMode(GLenumValue mode);

    // Which of the depth test, the alpha test and blending OpenGL has on.
    struct FragmentSwitches {
        bool depthTest = false;
        bool alphaTest = false;
        bool blending = false;
    };
    // What the kept state asks for.
    FragmentSwitches KeptSwitches() const;
    // What a draw needs of it: a switch the kept state has on stays off when
    // it cannot change a pixel of that draw.
    FragmentSwitches SwitchesForDraw(PrimitiveKind kind, const DrawnVertices& vertices) const;
    // Whether texture units 1 and up are off and unit 0 is as kept, on the
    // device.
    bool OnlyUnitZeroMayBeOn() const;
    // Whether the draw can change no pixel, depth or stencil value: it need
    // not be sent.
    bool DrawChangesNothing(PrimitiveKind kind, const DrawnVertices& vertices) const;
    // Whether every fragment of the draw comes out with alpha 1.
    bool EveryFragmentOpaque(PrimitiveKind kind, const DrawnVertices& vertices) const;
    // Unit 0's texture when the draw samples it alone in a way its vertices
    // tell (see the definition), or null.
    const TextureOGL* PlainlySampledTexture(PrimitiveKind kind,
                                            const DrawnVertices& vertices) const;
    // How the draw's pixels map onto the level 0 of unit 0's texture;
    // false when the vertices cannot tell or its size is not known.
    bool MapTexels(const TextureOGL& texture, const DrawnVertices& vertices,
                   TexelMapping& mapping) const;
    // Whether the draw samples unit 0's mipmapped texture as level 0 alone
    // would: its scale factor is close enough to 1 or below it.
    bool SamplesLikeLevelZero(const TextureOGL& texture, const TexelMapping& mapping) const;
    // Whether the draw filters unit 0's texture linearly with every pixel
    // centre on a texel centre, where the nearest filter gives the same.
    bool SamplesTexelCentres(const TexelMapping& mapping) const;
    // Makes the mip chain of every texture bound on a unit whose chain is
    // not made yet, unit 0's only when the draw does not sample it as
    // level 0 alone.
    void MakeSampledMipChains(bool unitZeroAtLevelZero);
    // The OpenGL filters a texture-unit state sets on a texture.
    struct UnitFilters {
        std::int32_t minification = 0;
        std::int32_t magnification = 0;
    };
    static UnitFilters KeptUnitFilters(const TexturingState& state, bool mipmapped);
    // Runs work with texture unit 0 selected, then selects again the unit
    // that was.
    template <typename Work> void OnUnitZero(Work work) const;
    // Sets the minification filter, and the magnification filter unless it
    // is 0, of the texture bound on unit 0.
    void SetUnitZeroFilters(std::int32_t minification, std::int32_t magnification);
    void ApplySwitches(const FragmentSwitches& wanted);
    // After anything drawn with the kept switches: depth written or not.
    void NoteDrawn();
    // Whether the draw, with these switches, may wait for the draws that
    // follow it (see SendDraw), and if so takes what it needs to be drawn
    // later.
    bool HoldDraw(PrimitiveKind kind, const DrawnVertices& vertices, const TextureOGL* sampled,
                  const FragmentSwitches& wanted, std::int32_t minification);
    // Whether every fragment of a draw with these switches that is written
    // at all (the alpha test may drop some) replaces its pixel's colour
    // whatever the pixel held.
    bool OverwritesItsPixels(const FragmentSwitches& wanted) const;
    // Draws the held draw, if any, on the pixels no covering draw marked
    // since, and clears the marks.
    void DrawHeld();
    // A clear of the depth buffer to depthValue (under the kept mask and
    // scissor).
    void NoteDepthClear(float depthValue);

    // Held first, released last: the adapter outlives everything below.
    AdapterReference adapter;
    bool multitextureSupported = false;
    bool swapControlSupported = false;
    // OpenGL's matrix mode and client texture unit, so that neither is
    // selected again when it already is.
    GLenumValue matrixMode = 0;
    std::int32_t clientTextureUnit = -1;
    Core::Vector<Core::Ref<RasterCommand>> rasterCommands;
    bool fragmentShortcuts = true;
    ShortcutCounts shortcutCounts;
    // What OpenGL has on now: the kept switches, except right after a draw
    // that left some off.
    FragmentSwitches glSwitches;
    // The whole depth buffer holds pristineDepth: it was cleared whole and
    // nothing wrote depth since.
    bool depthPristine = false;
    float pristineDepth = 1.0f;
    // The depth buffer's bits as OpenGL reports them.
    std::int32_t depthBits = 0;
    // The window's place on the desktop and its full-screen switch.
    WindowPlacement placement;
    Core::Vector<Core::String> glExtensions;
    Core::Vector<Core::String> gluExtensions;
    Core::Vector<Core::String> windowSystemExtensions;
    Core::Ref<RenderingContext> context;
    OpenGLErrorLog errorLog;
    std::unique_ptr<TextureRegistry> textureRegistry;
    PictureTarget pictureTarget;
    bool pictureScalable = false;
    bool drawingOffWindow = false;

    // An opaque first draw held back (see SendDraw): its own copy of the
    // vertices and of the state it was drawn with that later draws may
    // change.
    struct HeldDraw {
        bool held = false;
        // A covering draw marked its pixels in the depth buffer since.
        bool covered = false;
        Core::Ref<ITexture> texture;
        std::int32_t minification = 0;
        std::int32_t magnification = 0;
        std::int32_t wrapS = 0;
        std::int32_t wrapT = 0;
        std::int32_t environment = 0;
        Math::Matrix4 modelview;
        bool culling = false;
        std::int32_t cullFace = 0;
        float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        bool colorArray = false;
        std::int32_t count = 0;
        Core::Vector<float> positions;
        Core::Vector<float> colors;
        Core::Vector<float> texCoords;
    };
    HeldDraw heldDraw;
    // Nothing was drawn since the whole depth buffer was last cleared.
    bool nothingDrawnSinceDepthClear = false;
};

} // namespace Renderer
