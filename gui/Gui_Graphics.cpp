/*
 * Turns images and strings into clipped, textured quads for the screen. A caller sets up the
 * drawing state, lets a draw call fill a render context it owns, then submits that context to the
 * render queue, which takes it only while its state flag is set. Colour, depth and the clip
 * rectangle are shared by image and text drawing, while flips and linear filtering affect images
 * alone. The state can be captured, put back, or written to a saved game together with the font's
 * file name.
 */
#include "gui/Gui_Graphics.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "engine/Engine_FontCache.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_RenderingApplication.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_ResourcePaths.h"
#include "renderer/Renderer_PresetEffects.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace GraphicsDetail {

// Which corner of the source rectangle lends its texture coordinates to each
// corner of the quad, by flip: none, horizontal, vertical, both.
constexpr int TexCoordOrder[4][4] = {
    {0, 1, 2, 3}, // as it is
    {1, 0, 3, 2}, // mirrored left to right
    {3, 2, 1, 0}, // mirrored top to bottom
    {2, 3, 0, 1}, // both
};

// Character codes that DrawText handles as layout: they produce no quad and do not count towards
// the glyph limit.
constexpr unsigned char Tab = 9;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char Space = 32;

} // namespace GraphicsDetail

// Both image effects start out alike; only the second is switched to linear filtering, and Update
// follows the change. The clip rectangle takes the screen size of this moment, so a later size
// change reaches it through Reset.
Graphics::Graphics()
    : nearestEffect(new (__FILE__, __LINE__) ImageEffect()),
      linearEffect(new (__FILE__, __LINE__) ImageEffect()),
      alphaTestedEffect(Renderer::CreateAlphaTestedTextureEffect()),
      whiteTexture(Renderer::TextureRegistry::GetTexture(GetSkinFilePath("White.png"), true)),
      clipRectangle(DisplayRectangle()) {
    linearEffect->filter = Renderer::FilterLinear;
    linearEffect->Update();
}

// Releases the references in a fixed order, textures and font before the effects, whatever order
// the members are declared in.
Graphics::~Graphics() {
    whiteTexture = nullptr;
    font = nullptr;
    alphaTestedEffect = nullptr;
    linearEffect = nullptr;
    nearestEffect = nullptr;
}

// The origin is (0, 0) and y grows upwards, so a 1280 x 720 screen gives (0, 0, 1280, 720).
NRectangle Graphics::DisplayRectangle() {
    return NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                      static_cast<float>(GetScreenHeight()));
}

// Returns every value held in State to its default and reads the screen size again. The font,
// effects and white texture are kept.
void Graphics::Reset() {
    clipRectangle = DisplayRectangle();
    flipHorizontal = 0;
    flipVertical = 0;
    depth = 0.0f;
    opacity = 1.0f;
    color = Math::Color::White;
    lineStippleFactor = 1;
    lineStipplePattern = 0xAAAA;
    lineStippleOn = 0;
    linearFiltering = 0;
}

// Only stores the values; neither image nor text drawing reads them.
void Graphics::SetLineStipple(std::int32_t factor, std::uint16_t pattern, bool on) {
    lineStippleFactor = factor;
    lineStipplePattern = pattern;
    lineStippleOn = on ? 1 : 0;
}

// Overwrites the caller's context in place, so one context can be reused every frame.
void Graphics::DrawImage(const Core::Ref<Engine::TextRenderContext>& object,
                         const TRectangle& rectangle,
                         const Core::Ref<Renderer::ITexture>& texture) {
    if (!object)
        return;
    TRectangle clipped;
    if (!TRectangle::Clip(clipped, rectangle, clipRectangle)) {
        // Clears the flag so that Submit skips the context. The old corners stay in it, unused.
        object->stateFlag = 0;
        return;
    }
    object->stateFlag = 1;
    object->effect = linearFiltering ? linearEffect : nearestEffect;
    object->texture = texture;
    object->color = DrawColor();
    const float left = clipped.GetLeft(), right = clipped.GetRight();
    const float bottom = clipped.GetBottom(), top = clipped.GetTop();
    // Corners run bottom left, bottom right, top right, top left. The texture coordinate table
    // relies on this order.
    object->positions[0] = {left, bottom, 0.0f};
    object->positions[1] = {right, bottom, 0.0f};
    object->positions[2] = {right, top, 0.0f};
    object->positions[3] = {left, top, 0.0f};
    object->depth = depth;
    // The flips form a two-bit row number: horizontal adds 1 and vertical adds 2, so both give row
    // 3.
    const int(&order)[4] =
        GraphicsDetail::TexCoordOrder[(flipHorizontal ? 1 : 0) + (flipVertical ? 2 : 0)];
    // The flip is applied after clipping, so it mirrors the part that remains. With a horizontal
    // flip the row is {1, 0, 3, 2}: the bottom left corner takes the coordinates of the bottom
    // right, and the reverse.
    for (int k = 0; k < 4; ++k) {
        const float* pair = clipped.GetTexCoord(order[k]);
        object->texCoords[2 * k] = pair[0];
        object->texCoords[2 * k + 1] = pair[1];
    }
}

void Graphics::DrawText(const Core::Ref<Engine::StringRenderContext>& object, float x, float y,
                        std::string_view text, const Core::Ref<Engine::BitmapFont>& textFont) {
    using namespace GraphicsDetail;
    if (!object)
        return;
    // Emptied before any early return, so a hidden string keeps no glyphs from its last drawing.
    object->positions.clear();
    object->texCoords.clear();
    object->indices.clear();
    if (!textFont) {
        object->visible = 0;
        return;
    }

    float width = 0.0f, height = 0.0f;
    textFont->MeasureString(text, width, height);
    // Used only to learn whether the overlap is empty; each glyph is clipped separately below.
    NRectangle visiblePart;
    if (!Intersect(visiblePart, NRectangle(x, y, width, height), clipRectangle)) {
        object->visible = 0;
        return;
    }
    object->visible = 1;

    // Room for every glyph up front, so the layout never reallocates.
    const std::size_t glyphs =
        std::min(text.size(), static_cast<std::size_t>(Engine::StringRenderContext::MaxGlyphs));
    // A glyph needs 4 corners, 8 coordinate floats and 6 indices, so ten characters reserve 40, 80
    // and 60. Spaces are counted too, making this an upper bound.
    object->positions.reserve(4 * glyphs);
    object->texCoords.reserve(8 * glyphs);
    object->indices.reserve(6 * glyphs);

    const Engine::Glyph space = textFont->GetGlyph(Space);
    const float cell = static_cast<float>(textFont->GetHeader().cellSize);
    const Math::Color drawColor = DrawColor();
    float penX = x, penY = y;
    std::int32_t glyphCount = 0;
    for (const char character : text) {
        const auto c = static_cast<unsigned char>(character);
        // A tab is a fixed step, not a jump to a column: with a space advance of 5 it moves the
        // pen by 20.
        if (c == Tab) {
            penX += 4.0f * static_cast<float>(space.advance);
            continue;
        }
        if (c == Space) {
            penX += static_cast<float>(space.advance);
            continue;
        }
        // The next line lies lower, hence the subtraction, and starts at the original x.
        if (c == LineFeed) {
            penY -= textFont->GetLineHeight();
            penX = x;
            continue;
        }
        if (c == CarriageReturn)
            continue;
        if (glyphCount >= Engine::StringRenderContext::MaxGlyphs)
            break; // the index list cannot address another glyph

        const Engine::Glyph glyph = textFont->GetGlyph(c);
        TRectangle quad;
        float corners[8];
        textFont->GetGlyphTexCoords(c, corners);
        // The spacing and the rounded offset apply to every glyph whose pen
        // is not at the absolute x = 0, so text drawn away from the left edge
        // is spaced even before its first glyph.
        float offset = glyph.cellOffsetX;
        // With the pen at 10, offset 1.2, spacing 1 and advance 8, the offset becomes 2, the glyph
        // starts at 11 and the pen ends at 11 + 8 - 1 = 18. With the pen at 0 the offset stays
        // 1.2, the start is 0 and the pen ends at 7.
        if (penX != 0.0f) {
            offset = std::ceil(offset);
            penX += static_cast<float>(glyph.spacing);
        }
        const float start = penX;
        penX += static_cast<float>(glyph.advance);
        if (penX != 0.0f)
            penX -= static_cast<float>(glyph.spacing);
        // The quad covers the font's whole square cell, not just the glyph's width; the offset
        // shifts it left of the pen.
        quad = TRectangle(start - offset, penY, cell, cell);
        for (int k = 0; k < 4; ++k)
            quad.SetTexCoord(k, corners[2 * k], corners[2 * k + 1]);

        TRectangle clipped;
        if (!TRectangle::Clip(clipped, quad, clipRectangle))
            continue; // the pen has moved; the glyph is not drawn

        // Set only when a glyph is really added. Text always uses the nearest effect, even with
        // linear filtering on.
        object->effect = nearestEffect;
        object->texture = textFont->GetTexture();
        object->color = drawColor;
        object->depth = depth;
        const float left = clipped.GetLeft(), right = clipped.GetRight();
        const float bottom = clipped.GetBottom(), top = clipped.GetTop();
        object->positions.push_back({left, bottom, 0.0f});
        object->positions.push_back({right, bottom, 0.0f});
        object->positions.push_back({right, top, 0.0f});
        object->positions.push_back({left, top, 0.0f});
        for (int k = 0; k < 4; ++k) {
            object->texCoords.push_back(clipped.texCoords[k][0]);
            object->texCoords.push_back(clipped.texCoords[k][1]);
        }
        // Two triangles share the quad's diagonal. For the third drawn glyph the base is 8, giving
        // 8, 9, 10 and 8, 10, 11.
        const auto b = static_cast<std::uint16_t>(4 * glyphCount);
        for (const int step : {0, 1, 2, 0, 2, 3})
            object->indices.push_back(static_cast<std::uint16_t>(b + step));
        // Counts added quads only; counting a clipped glyph would point later indices past the
        // stored corners.
        ++glyphCount;
    }
}

// Call it after DrawImage, which sets the flag. Without a queue the call does nothing.
void Graphics::Submit(const Core::Ref<Engine::TextRenderContext>& object) {
    Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance();
    if (object && object->GetStateFlag() && queue != nullptr)
        queue->AddScreenObject(object);
}

void Graphics::SubmitText(const Core::Ref<Engine::StringRenderContext>& object) {
    Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance();
    if (object && object->GetStateFlag() && queue != nullptr)
        queue->AddScreenObject(object);
}

// The values are matched to State's fields by position. Depth and opacity are both floats, so
// swapping them would still compile.
Graphics::State Graphics::GetState() const {
    return {color,          clipRectangle,     depth,
            opacity,        lineStippleFactor, lineStipplePattern,
            lineStippleOn,  flipHorizontal,    flipVertical,
            linearFiltering};
}

void Graphics::SetState(const State& state) {
    color = state.color;
    clipRectangle = state.clipRectangle;
    depth = state.depth;
    opacity = state.opacity;
    lineStippleFactor = state.lineStippleFactor;
    lineStipplePattern = state.lineStipplePattern;
    lineStippleOn = state.lineStippleOn;
    flipHorizontal = state.flipHorizontal;
    flipVertical = state.flipVertical;
    linearFiltering = state.linearFiltering;
}

// The order must match Load exactly. The font is stored by file name without its folder, or as an
// empty string when there is none.
void Graphics::Save(Core::File& file) const {
    const State state = GetState();
    file << state.color << state.clipRectangle << state.depth << state.opacity
         << state.lineStippleFactor << state.lineStipplePattern << state.lineStippleOn
         << state.flipHorizontal << state.flipVertical << state.linearFiltering;
    file << (font ? Core::GetFileName(font->GetFontName()) : Core::String());
}

void Graphics::Load(Core::File& file) {
    // Values are read into a copy, so a failed read or a non-finite depth or opacity leaves the
    // current state and font untouched.
    State state = GetState();
    Core::String fontName;
    file >> state.color >> state.clipRectangle >> state.depth >> state.opacity >>
        state.lineStippleFactor >> state.lineStipplePattern >> state.lineStippleOn >>
        state.flipHorizontal >> state.flipVertical >> state.linearFiltering;
    file >> fontName;
    // Every draw of the GUI takes the depth and the opacity.
    if (file.Failed() || !Core::RequireUsable(file, Core::AllFinite({state.depth, state.opacity})))
        return;
    SetState(state);
    // A context saved without a font comes back without one; the font cache
    // is not asked for the bare fonts folder.
    if (fontName.empty()) {
        font = nullptr;
        return;
    }
    // A cache set on this object takes precedence over the application's. With neither, the loaded
    // state stays applied and the previous font is kept.
    Engine::FontCache* cache =
        fontCache != nullptr ? fontCache : Engine::RenderingApplication::GetGlobalFontCache();
    if (cache != nullptr)
        font = cache->GetFont(GetFontPath(fontName));
}

} // namespace GUI
