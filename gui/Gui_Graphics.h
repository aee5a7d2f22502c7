#pragma once

// GUI::Graphics: the one drawing context of the GUI.
//
// It draws nothing itself. DrawImage and DrawText fill screen objects (a
// quad, or a string of glyph quads) with corners, texture coordinates,
// colour, depth, effect and texture, cut to the clip rectangle; Submit hands
// a filled object to the render queue, which draws the frame's screen
// objects over everything else, ascending by depth.
//
// The drawing state (colour, opacity, depth, clip rectangle, flips,
// filtering) is shared by every drawer: each begins with Reset and sets what
// it needs, so nothing carries over from one drawer to the next. Coordinates
// are display pixels, origin at the bottom-left corner, y upwards.
//
// The HUD owns the one context and publishes it through GUI::GetRecord().
// Main thread only.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_StringRenderContext.h"
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_ImageEffect.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"
#include "math/Math_Color.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <string_view>

namespace Core {
class File;
}

namespace Engine {
class FontCache;
}

namespace GUI {

class Graphics {
public:
    // Clip rectangle over the whole display; the two image effects (nearest
    // and linear); the renderer's alpha-tested preset; "White.png" of the
    // skins folder, with mipmaps.
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Clip rectangle back over the whole display, flips off, depth 0, opacity
    // 1, colour white, line stipple 1 / 0xAAAA / off, nearest filtering. The
    // font stays.
    void Reset();

    // Plain stores.
    void SetColor(const Math::Color& value) { color = value; }
    void SetOpacity(float value) { opacity = value; }
    void SetDepth(float value) { depth = value; }
    void SetLinearFiltering(bool on) { linearFiltering = on ? 1 : 0; }
    void SetClipRectangle(const NRectangle& rectangle) { clipRectangle = rectangle; }
    void SetFont(const Core::Ref<Engine::BitmapFont>& value) { font = value; }
    void SetFlipHorizontal(bool on) { flipHorizontal = on ? 1 : 0; }
    void SetFlipVertical(bool on) { flipVertical = on ? 1 : 0; }
    // Kept for line drawing and saved; no image or text reads them.
    void SetLineStipple(std::int32_t factor, std::uint16_t pattern, bool on);

    // Fills object with rectangle (its texture coordinates included) cut to
    // the clip rectangle: corners (left, bottom), (right, bottom), (right,
    // top), (left, top) at z 0, texture coordinates permuted by the flips,
    // colour (r, g, b of the colour, opacity), the context's depth, the
    // linear or nearest effect, and texture. When less than 1 x 1 pixel
    // remains, the object is only made invisible.
    void DrawImage(const Core::Ref<Engine::TextRenderContext>& object, const TRectangle& rectangle,
                   const Core::Ref<Renderer::ITexture>& texture);
    // Lays text out into object, one quad a visible glyph, with the pen
    // starting at (x, y), the left and bottom of the first line. A tab moves
    // the pen four spaces, a line feed one line down and back to x, a
    // carriage return does nothing. Glyphs cut to less than one pixel are
    // skipped; a text with nothing inside the clip rectangle leaves the object
    // invisible. At most StringRenderContext::MaxGlyphs glyphs are laid out
    // (the most a 16-bit index list can address); the rest is dropped.
    void DrawText(const Core::Ref<Engine::StringRenderContext>& object, float x, float y,
                  std::string_view text, const Core::Ref<Engine::BitmapFont>& textFont);

    // Queue a visible object on the render queue (which keeps only drawable
    // ones); an invisible one, or no queue, queues nothing.
    void Submit(const Core::Ref<Engine::TextRenderContext>& object);
    void SubmitText(const Core::Ref<Engine::StringRenderContext>& object);

    // Record inside the HUD's data: colour (4 floats), clip rectangle (4
    // floats), depth, opacity (floats), stipple factor (int32), stipple
    // pattern (u16), stipple on, flip horizontal, flip vertical, linear
    // filtering (a byte each), then the font's file name without folders
    // (string, empty without a font). Load takes the font of that name from
    // the fonts folder through the font cache; a stream that fails on the way
    // changes nothing.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    // The cache Load takes fonts from: the rendering application's unless one
    // is set here (tests, tools). Not owned.
    void SetFontCache(Engine::FontCache* cache) { fontCache = cache; }

    // --- Inspection.
    const Math::Color& GetColor() const { return color; }
    float GetOpacity() const { return opacity; }
    float GetDepth() const { return depth; }
    const NRectangle& GetClipRectangle() const { return clipRectangle; }
    const Core::Ref<Engine::BitmapFont>& GetFont() const { return font; }
    bool GetLinearFiltering() const { return linearFiltering != 0; }
    bool GetFlipHorizontal() const { return flipHorizontal != 0; }
    bool GetFlipVertical() const { return flipVertical != 0; }
    std::int32_t GetLineStippleFactor() const { return lineStippleFactor; }
    std::uint16_t GetLineStipplePattern() const { return lineStipplePattern; }
    bool GetLineStippleOn() const { return lineStippleOn != 0; }
    const Core::Ref<ImageEffect>& GetNearestEffect() const { return nearestEffect; }
    const Core::Ref<ImageEffect>& GetLinearEffect() const { return linearEffect; }
    const Core::Ref<Renderer::ITexture>& GetWhiteTexture() const { return whiteTexture; }

private:
    // The saved fields, in record order (Save and Load share them).
    struct State {
        Math::Color color;
        NRectangle clipRectangle;
        float depth;
        float opacity;
        std::int32_t lineStippleFactor;
        std::uint16_t lineStipplePattern;
        std::uint8_t lineStippleOn;
        std::uint8_t flipHorizontal;
        std::uint8_t flipVertical;
        std::uint8_t linearFiltering;
    };
    State GetState() const;
    void SetState(const State& state);
    // The clip rectangle over the whole display.
    static NRectangle DisplayRectangle();
    // Colour as drawn: r, g, b of the colour, the opacity as alpha.
    Math::Color DrawColor() const { return {color.r, color.g, color.b, opacity}; }

    Math::Color color = Math::Color::White;
    Core::Ref<ImageEffect> nearestEffect;
    Core::Ref<ImageEffect> linearEffect;
    // Kept with the context; nothing here draws with it.
    Core::Ref<Renderer::Effect> alphaTestedEffect;
    Core::Ref<Engine::BitmapFont> font;
    // Kept loaded with the context; nothing here draws with it.
    Core::Ref<Renderer::ITexture> whiteTexture;
    NRectangle clipRectangle;
    float depth = 0.0f;
    float opacity = 1.0f;
    std::int32_t lineStippleFactor = 1;
    std::uint16_t lineStipplePattern = 0xAAAA;
    std::uint8_t lineStippleOn = 0;
    std::uint8_t flipHorizontal = 0;
    std::uint8_t flipVertical = 0;
    std::uint8_t linearFiltering = 0;
    Engine::FontCache* fontCache = nullptr;
};

} // namespace GUI
