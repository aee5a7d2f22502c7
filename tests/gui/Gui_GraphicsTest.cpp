/*
 * Checks the drawing context that turns image and text calls into screen objects. A draw call
 * fills a quad or string owned by the caller from the context's current colour, opacity, depth,
 * flips, filter and clip rectangle; a separate submit call then queues it if it is visible and
 * complete. State therefore has to be set before drawing, and submitting comes last. The text
 * tests write a small font with known advances, spacing and offsets to a scratch folder, so glyph
 * positions can be worked out by hand. Other tests cover the display size, the resource paths and
 * saving the drawing state.
 */
#include "GuiTestSupport.h"

#include "engine/Engine_FontCache.h"
#include "gui/Gui_ResourcePaths.h"
#include "pal/PAL_FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace GuiGraphicsTest {

using Engine::StringRenderContext;
using Engine::TextRenderContext;
using GUI::NRectangle;
using GUI::TRectangle;
using GuiTest::FixtureFont;

// --- Display size and resource paths.

TEST(GuiDisplay, TheScreenSizeIsTheCurrentRenderersAndZeroWithoutOne) {
    // Has to come before the renderer is made: from its creation on, the renderer is the current
    // one.
    EXPECT_EQ(GUI::GetScreenWidth(), 0);
    EXPECT_EQ(GUI::GetScreenHeight(), 0);
    const auto renderer = Renderer::RecordingRenderer::Create(640, 480);
    EXPECT_EQ(GUI::GetScreenWidth(), 640);
    EXPECT_EQ(GUI::GetScreenHeight(), 480);
}

TEST(GuiResourcePaths, EveryGuiFolderLiesUnderResourcesAndOverlaysInsideSkins) {
    const std::string exe = PAL::GetExecutableDirectory();
    // Expected paths start from the executable's own directory, so the test does not depend on
    // where it is run. Skins and fonts repeat their name, once as the folder and once as the base
    // name of the files in it, with no extension; the other kinds name a single file.
    const struct {
        Core::String path;
        std::string expected;
    } cases[] = {
        {GUI::GetSkinsFolder(), exe + "\\Resources\\Skins"},
        {GUI::GetOverlaysFolder(), exe + "\\Resources\\Skins\\Overlays"},
        {GUI::GetFontsFolder(), exe + "\\Resources\\Fonts"},
        {GUI::GetCursorsFolder(), exe + "\\Resources\\Cursors"},
        {GUI::GetSkinPath("DefaultFormSkin"),
         exe + "\\Resources\\Skins\\DefaultFormSkin\\DefaultFormSkin"},
        {GUI::GetFontPath("DefaultFont"), exe + "\\Resources\\Fonts\\DefaultFont\\DefaultFont"},
        {GUI::GetOverlayPath("Glow.png"), exe + "\\Resources\\Skins\\Overlays\\Glow.png"},
        {GUI::GetSkinFilePath("White.png"), exe + "\\Resources\\Skins\\White.png"},
        {GUI::GetCursorPath("Arrow.png"), exe + "\\Resources\\Cursors\\Arrow.png"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(std::string(test.path), test.expected);
    EXPECT_STREQ(GUI::GetResourcesFolderName(), "Resources");
}

// --- The drawing context.

class GuiGraphics : public GuiTest::Display {
protected:
    // One quad serves several draws within a test, so a test can see what a later draw replaces
    // and what it leaves alone.
    Core::Ref<TextRenderContext> quad{new TextRenderContext()};
    Core::Ref<Renderer::ITexture> texture =
        Renderer::TextureRegistry::GetTexture("\\Resources\\image.png", false);
};

TEST_F(GuiGraphics, StartsOverTheWholeDisplayWithTheWhiteTextureAndBothImageEffects) {
    EXPECT_EQ(graphics->GetClipRectangle(), NRectangle(0, 0, 800, 600));
    EXPECT_EQ(graphics->GetColor(), Math::Color::White);
    EXPECT_EQ(graphics->GetOpacity(), 1.0f);
    EXPECT_EQ(graphics->GetLineStipplePattern(), 0xAAAA);
    ASSERT_TRUE(graphics->GetWhiteTexture());
    EXPECT_EQ(graphics->GetWhiteTexture()->GetFileName(), GUI::GetSkinFilePath("White.png"));
    EXPECT_TRUE(graphics->GetWhiteTexture()->HasMipmaps());
    // Both effects exist from the start and differ in their filter; SetLinearFiltering only
    // chooses which of them the next draw uses.
    EXPECT_EQ(graphics->GetNearestEffect()->GetTextureState()->filter, Renderer::FilterNearest);
    EXPECT_EQ(graphics->GetLinearEffect()->GetTextureState()->filter, Renderer::FilterLinear);
}

TEST_F(GuiGraphics, ResetPutsTheDrawingStateBackButKeepsTheFont) {
    // The path leads to no font. The object is never drawn with, only compared after the reset.
    const Core::Ref<Engine::BitmapFont> font(new Engine::BitmapFont("\\nowhere\\font"));
    graphics->SetFont(font);
    // Every value set here differs from its default, so a value that Reset missed would be
    // noticed.
    graphics->SetClipRectangle({1, 2, 3, 4});
    graphics->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    graphics->SetOpacity(0.25f);
    graphics->SetDepth(7);
    graphics->SetFlipHorizontal(true);
    graphics->SetFlipVertical(true);
    graphics->SetLinearFiltering(true);
    graphics->SetLineStipple(3, 0x0F0F, true);
    graphics->Reset();
    EXPECT_EQ(graphics->GetClipRectangle(), NRectangle(0, 0, 800, 600));
    EXPECT_EQ(graphics->GetColor(), Math::Color::White);
    EXPECT_EQ(graphics->GetOpacity(), 1.0f);
    EXPECT_EQ(graphics->GetDepth(), 0.0f);
    EXPECT_FALSE(graphics->GetFlipHorizontal());
    EXPECT_FALSE(graphics->GetFlipVertical());
    EXPECT_FALSE(graphics->GetLinearFiltering());
    EXPECT_EQ(graphics->GetLineStippleFactor(), 1);
    EXPECT_EQ(graphics->GetLineStipplePattern(), 0xAAAA);
    EXPECT_FALSE(graphics->GetLineStippleOn());
    EXPECT_EQ(graphics->GetFont(), font);
}

TEST_F(GuiGraphics, AnImageQuadTakesCornersColourDepthEffectAndTexture) {
    // The colour's own alpha is 0, yet the quad gets 0.5: the opacity replaces the alpha.
    // Multiplying the two would give 0.
    graphics->SetColor({0.2f, 0.4f, 0.6f, 0.0f});
    graphics->SetOpacity(0.5f);
    graphics->SetDepth(3.0f);
    graphics->DrawImage(quad, TRectangle(10, 20, 30, 40), texture);
    EXPECT_EQ(quad->GetStateFlag(), 1);
    EXPECT_EQ(quad->effect, graphics->GetNearestEffect());
    EXPECT_EQ(quad->texture, texture);
    EXPECT_EQ(quad->color, (Math::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(quad->depth, 3.0f);
    // The rectangle is given as x, y, width and height, so the right edge is 10 + 30 = 40 and the
    // top 20 + 40 = 60. The corners run lower left, lower right, upper right, upper left.
    EXPECT_EQ(quad->positions[0], (Math::Vector3D{10, 20, 0}));
    EXPECT_EQ(quad->positions[1], (Math::Vector3D{40, 20, 0}));
    EXPECT_EQ(quad->positions[2], (Math::Vector3D{40, 60, 0}));
    EXPECT_EQ(quad->positions[3], (Math::Vector3D{10, 60, 0}));

    // The filter setting is read when drawing, so the quad has to be drawn again to take the other
    // effect.
    graphics->SetLinearFiltering(true);
    graphics->DrawImage(quad, TRectangle(10, 20, 30, 40), texture);
    EXPECT_EQ(quad->effect, graphics->GetLinearEffect());
}

TEST_F(GuiGraphics, FlipsPermuteTheTextureCoordinatesOfTheCorners) {
    // Distinct coordinates per corner: corner k has (k, 10 + k).
    TRectangle source(0, 0, 8, 8);
    for (int k = 0; k < 4; ++k)
        source.SetTexCoord(k, static_cast<float>(k), 10.0f + static_cast<float>(k));
    // order[k] names the corner whose coordinates corner k receives. A horizontal flip swaps 0
    // with 1 and 2 with 3, a vertical one swaps 0 with 3 and 1 with 2, and both together exchange
    // opposite corners.
    const struct {
        bool horizontal, vertical;
        int order[4];
    } cases[] = {
        {.horizontal = false, .vertical = false, .order = {0, 1, 2, 3}},
        {.horizontal = true, .vertical = false, .order = {1, 0, 3, 2}},
        {.horizontal = false, .vertical = true, .order = {3, 2, 1, 0}},
        {.horizontal = true, .vertical = true, .order = {2, 3, 0, 1}},
    };
    for (const auto& test : cases) {
        graphics->SetFlipHorizontal(test.horizontal);
        graphics->SetFlipVertical(test.vertical);
        graphics->DrawImage(quad, source, texture);
        for (int k = 0; k < 4; ++k) {
            // Coordinates are stored in pairs, u at 2k and v at 2k + 1. Under the horizontal flip,
            // corner 2 takes those of corner 3: u is 3 and v is 13.
            EXPECT_EQ(quad->texCoords[2 * k], static_cast<float>(test.order[k]))
                << test.horizontal << test.vertical << " corner " << k;
            EXPECT_EQ(quad->texCoords[2 * k + 1], 10.0f + static_cast<float>(test.order[k]));
        }
    }
}

TEST_F(GuiGraphics, AnImageIsCutToTheClipRectangleOrMadeInvisibleWhenNothingRemains) {
    graphics->SetClipRectangle({25, 0, 800, 600});
    graphics->DrawImage(quad, TRectangle(0, 0, 100, 100), texture);
    EXPECT_EQ(quad->positions[0], (Math::Vector3D{25, 0, 0}));
    // 25 of the image's 100 pixels are cut from the left, so u starts at 25 / 100, while the right
    // edge keeps 1.
    EXPECT_FLOAT_EQ(quad->texCoords[0], 0.25f);
    EXPECT_FLOAT_EQ(quad->texCoords[2], 1.0f);

    // Only 99.5 to 100 would remain. Half a pixel is less than the one pixel needed, so the quad
    // is made invisible.
    graphics->SetClipRectangle({99.5f, 0, 800, 600});
    graphics->DrawImage(quad, TRectangle(0, 0, 100, 100), texture);
    EXPECT_EQ(quad->GetStateFlag(), 0);
    // Nothing else changed.
    EXPECT_EQ(quad->positions[0], (Math::Vector3D{25, 0, 0}));

    graphics->Submit(quad);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(GuiGraphics, SubmitQueuesOnlyVisibleObjectsThatCanBeDrawn) {
    graphics->Submit(quad); // no effect yet
    EXPECT_TRUE(Queued().empty());
    graphics->DrawImage(quad, TRectangle(0, 0, 10, 10), texture);
    graphics->Submit(quad);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0], quad);

    // A string needs a texture as well as an effect.
    const Core::Ref<StringRenderContext> text(new StringRenderContext());
    // The string gets its requirements one at a time: first an effect without a texture, then both
    // but invisible, then everything. Only the last submit raises the count.
    text->effect = graphics->GetNearestEffect();
    graphics->SubmitText(text);
    EXPECT_EQ(Queued().size(), 1u);
    text->texture = texture;
    text->visible = 0;
    graphics->SubmitText(text);
    EXPECT_EQ(Queued().size(), 1u);
    text->visible = 1;
    graphics->SubmitText(text);
    EXPECT_EQ(Queued().size(), 2u);
}

// --- Text.

class GuiText : public GuiTest::Display {
protected:
    // The font's files are written first; the font is then made from their common base name,
    // without an extension.
    GuiText() : folder("text") {
        FixtureFont::Write(folder / "Fixture", *renderer);
        font = new Engine::BitmapFont((folder / "Fixture").c_str());
    }

    // Left and bottom of glyph i.
    float Left(int i) const { return text->positions[4 * static_cast<std::size_t>(i)].x; }
    // Each glyph has four positions, beginning with the lower left corner, so glyph 1 starts at
    // index 4.
    float Bottom(int i) const { return text->positions[4 * static_cast<std::size_t>(i)].y; }
    // The second position of a glyph is its lower right corner.
    float Right(int i) const { return text->positions[4 * static_cast<std::size_t>(i) + 1].x; }
    std::size_t Glyphs() const { return text->positions.size() / 4; }

    // Declared first and therefore destroyed last, after the font that was made from its files.
    GuiTest::ScratchFolder folder;
    Core::Ref<Engine::BitmapFont> font;
    Core::Ref<StringRenderContext> text{new StringRenderContext()};
};

TEST_F(GuiText, AtXZeroTheFirstGlyphKeepsItsOffsetUnroundedAndTakesNoSpacing) {
    // Widened below zero, because the first glyph starts at -1.5 and would otherwise be cut at the
    // display's edge.
    graphics->SetClipRectangle({-100, -100, 1000, 1000});
    graphics->DrawText(text, 0, 100, "AB", font);
    ASSERT_EQ(Glyphs(), 2u);
    EXPECT_EQ(Left(0), -1.5f); // pen 0, offset 1.5 as it is
    // Pen: 0 + advance 10 - spacing 2 = 8, then + spacing 2; offset ceil 2.
    EXPECT_EQ(Left(1), 8.0f);
    EXPECT_EQ(Bottom(0), 100.0f);
    // The quad is as wide as the cell, 16, and not as the advance of 10, so neighbouring quads
    // overlap.
    EXPECT_EQ(Right(0) - Left(0), 16.0f); // one cell
}

TEST_F(GuiText, AwayFromXZeroEveryGlyphIsSpacedAndItsOffsetRoundedUp) {
    graphics->DrawText(text, 10, 100, "AB", font);
    ASSERT_EQ(Glyphs(), 2u);
    EXPECT_EQ(Left(0), 10.0f); // 10 + spacing 2 - ceil(1.5)
    // The pen moved by the advance alone, 10 + 10 = 20. Starting from x = 0, the same step also
    // takes off the spacing that the first glyph did not get.
    EXPECT_EQ(Left(1), 20.0f); // pen 20 + 2 - 2
}

TEST_F(GuiText, ATabAdvancesFourSpacesAndCarriageReturnLineFeedStartsTheNextLine) {
    graphics->DrawText(text, 10, 100, "A\tB", font);
    ASSERT_EQ(Glyphs(), 2u);
    // Without the tab, "B" would start at 20. The tab lays out no glyph of its own, so "B" is
    // still glyph 1.
    EXPECT_EQ(Left(1), 20.0f + 4 * FixtureFont::SpaceAdvance);

    // The pair counts as a single line break, and neither character lays out a glyph.
    graphics->DrawText(text, 10, 100, "A\r\nB", font);
    ASSERT_EQ(Glyphs(), 2u);
    EXPECT_EQ(Left(1), 10.0f); // back to x, as the first glyph of a line
    // With y growing upwards, the next line lies one line height lower.
    EXPECT_EQ(Bottom(1), 100.0f - FixtureFont::LineHeight);

    graphics->DrawText(text, 10, 100, "A B", font);
    // Glyph 1 is the "B": a space moves the pen but adds no quad. Had it added one, glyph 1 would
    // start at 20.
    EXPECT_EQ(Left(1), 20.0f + FixtureFont::SpaceAdvance);
}

TEST_F(GuiText, GlyphsTakeTheFontsTexCoordsEffectTextureColourAndDepth) {
    // The alpha of 0 must not reach the text; as with images, the opacity takes its place.
    graphics->SetColor({1.0f, 0.5f, 0.25f, 0.0f});
    graphics->SetOpacity(0.75f);
    graphics->SetDepth(4.5f);
    graphics->DrawText(text, 10, 100, "A", font);
    ASSERT_EQ(Glyphs(), 1u);
    float expected[8];
    font->GetGlyphTexCoords('A', expected);
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(text->texCoords[static_cast<std::size_t>(k)], expected[k]) << k;
    EXPECT_EQ(text->effect, graphics->GetNearestEffect());
    EXPECT_EQ(text->texture, font->GetTexture());
    EXPECT_EQ(text->color, (Math::Color{1.0f, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(text->depth, 4.5f);
    // Two triangles per glyph, 0-1-2 and 0-2-3, sharing the diagonal between corners 0 and 2.
    EXPECT_EQ(text->GetIndexCount(), 6);
    EXPECT_TRUE(std::equal(text->indices.begin(), text->indices.end(),
                           std::initializer_list<std::uint16_t>{0, 1, 2, 0, 2, 3}.begin()));
}

TEST_F(GuiText, BytesAbove127AreDrawnWithTheSpaceGlyph) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "A" is
    // one. Unlike a real space, the byte does lay out a quad, which makes three glyphs.
    graphics->DrawText(text, 10, 100,
                       "A\xC8"
                       "A",
                       font);
    ASSERT_EQ(Glyphs(), 3u);
    float space[8];
    font->GetGlyphTexCoords(' ', space);
    // Eight floats per glyph, so the coordinates of glyph 1 begin at index 8.
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(text->texCoords[8 + static_cast<std::size_t>(k)], space[k]) << k;
    // The space's record: advance 5, no spacing, no offset.
    EXPECT_EQ(Left(1), 20.0f);
    // The pen goes from 20 to 25 by the space's advance of 5; for "A" the spacing of 2 and the
    // rounded offset of 2 then cancel out.
    EXPECT_EQ(Left(2), 25.0f);
}

TEST_F(GuiText, TextWhollyOutsideTheClipRectangleLeavesTheStringInvisibleAndEmpty) {
    // Drawn visibly first, so the second call has earlier glyphs to remove and not just an empty
    // string to leave empty.
    graphics->DrawText(text, 10, 100, "AB", font);
    graphics->SetClipRectangle({500, 0, 100, 600});
    graphics->DrawText(text, 10, 100, "AB", font);
    EXPECT_EQ(text->GetStateFlag(), 0);
    EXPECT_EQ(text->GetIndexCount(), 0);
    EXPECT_EQ(text->GetPositions(), nullptr);
    graphics->SubmitText(text);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(GuiText, AGlyphCutToLessThanAPixelIsSkippedAndOthersAreCutInProportion) {
    // "A" covers 10 to 26, "B" 20 to 36.
    graphics->SetClipRectangle({25.5f, 0, 100, 600});
    // Of "A" only 25.5 to 26 is inside, half a pixel, so it is dropped. "B" keeps 25.5 to 36.
    graphics->DrawText(text, 10, 100, "AB", font);
    ASSERT_EQ(Glyphs(), 1u);
    EXPECT_EQ(Left(0), 25.5f);
    EXPECT_EQ(Right(0), 36.0f);
    // The glyph counter did not move for the skipped "A".
    EXPECT_EQ(text->indices[0], 0);
    float b[8];
    font->GetGlyphTexCoords('B', b);
    // The share of the 16 pixel cell cut from the left, 5.5 / 16 = 0.34375. The left texture
    // coordinate moves by that share of the glyph's width in the texture, and the right one stays.
    const float cut = (25.5f - 20.0f) / 16.0f;
    EXPECT_FLOAT_EQ(text->texCoords[0], b[0] + cut * (b[2] - b[0]));
    EXPECT_FLOAT_EQ(text->texCoords[2], b[2]);
}

TEST_F(GuiText, LayingOutAStringAgainReusesItsArrays) {
    graphics->DrawText(text, 10, 100, "Hello, world", font);
    // Room is made for four positions for each of the 12 characters, although the space lays out
    // no glyph.
    ASSERT_GE(text->positions.capacity(), 4u * 12);
    // Growing an array would move it to new memory, so unchanged addresses show that no allocation
    // took place.
    const auto* positions = text->positions.data();
    const auto* texCoords = text->texCoords.data();
    const auto* indices = text->indices.data();
    graphics->DrawText(text, 10, 100, "Hello, world", font);
    EXPECT_EQ(text->positions.data(), positions);
    EXPECT_EQ(text->texCoords.data(), texCoords);
    EXPECT_EQ(text->indices.data(), indices);
    // A shorter text must not give the memory back either.
    graphics->DrawText(text, 10, 100, "Hi", font);
    EXPECT_EQ(text->positions.data(), positions);
}

TEST_F(GuiText, NoMoreGlyphsAreLaidOutThanSixteenBitIndicesCanAddress) {
    // At an advance of 10 the glyphs run far past the display, so the clip is widened to keep them
    // from being cut away before the limit is reached.
    graphics->SetClipRectangle({0, 0, 1.0e7f, 600});
    const std::string many(StringRenderContext::MaxGlyphs + 10, 'A');
    graphics->DrawText(text, 10, 100, many, font);
    EXPECT_EQ(Glyphs(), static_cast<std::size_t>(StringRenderContext::MaxGlyphs));
    // Four corners per glyph make 65536 positions at the limit, and the last of them, 65535, is
    // the greatest value a 16-bit index can hold.
    EXPECT_EQ(*std::max_element(text->indices.begin(), text->indices.end()), 65535);
    EXPECT_EQ(text->indices.size(), 6u * StringRenderContext::MaxGlyphs);
}

TEST_F(GuiText, TheStringObjectDrawsEveryGlyphThroughTheQueue) {
    graphics->DrawText(text, 10, 100, "ABC", font);
    graphics->SubmitText(text);
    queue->RenderScreenObjects();
    ASSERT_EQ(renderer->GetDraws().size(), 1u);
    const Renderer::RecordedDraw& draw = renderer->GetDraws()[0];
    // Three glyphs of six indices each, all sent in one draw call.
    EXPECT_EQ(draw.count, 18);
    EXPECT_EQ(draw.GetTexture(), font->GetTexture());
    EXPECT_TRUE(draw.states.alphaTesting.isEnabled);
    EXPECT_FALSE(draw.states.depthBuffer.isWriteEnabled);
}

TEST_F(GuiText, ResetEmptiesTheStringAndReleasesItsEffectAndTexture) {
    graphics->SetDepth(2);
    graphics->DrawText(text, 10, 100, "AB", font);
    text->Reset();
    EXPECT_EQ(text->GetIndexCount(), 0);
    // Reset lets go of both references, so an emptied string does not keep a font's texture alive.
    EXPECT_FALSE(text->effect);
    EXPECT_FALSE(text->texture);
    EXPECT_EQ(text->depth, 0.0f);
    // A string goes back to black, whereas the drawing context resets to white.
    EXPECT_EQ(text->color, Math::Color::Black);
    EXPECT_EQ(text->GetKind(), 1);
    EXPECT_EQ(text->GetPrimitiveKind(), Renderer::PrimitiveTriangles);
}

// --- Save and Load.

TEST_F(GuiGraphics, SaveAndLoadKeepTheDrawingStateAndTheFontByName) {
    Engine::FontCache fonts;
    // Both contexts get the same cache. The file holds only the font's name, so the cache has to
    // be set before Load can turn that name back into a font.
    graphics->SetFontCache(&fonts);
    graphics->SetFont(fonts.GetFont(GUI::GetFontPath("Fixture")));
    graphics->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    graphics->SetClipRectangle({5, 6, 70, 80});
    graphics->SetDepth(9);
    graphics->SetOpacity(0.5f);
    graphics->SetLineStipple(3, 0x0F0F, true);
    graphics->SetFlipVertical(true);
    graphics->SetLinearFiltering(true);
    Core::MemoryFile file;
    graphics->Save(file);
    // 4 + 4 floats, 2 floats, int32, u16, four bytes, "Fixture" with its length.
    EXPECT_EQ(file.GetBuffer().GetSize(), 40u + 4 + 2 + 4 + 4 + 7);

    GUI::Graphics loaded;
    loaded.SetFontCache(&fonts);
    loaded.Load(file);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded.GetColor(), (Math::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(loaded.GetClipRectangle(), NRectangle(5, 6, 70, 80));
    EXPECT_EQ(loaded.GetDepth(), 9.0f);
    EXPECT_EQ(loaded.GetOpacity(), 0.5f);
    EXPECT_EQ(loaded.GetLineStippleFactor(), 3);
    EXPECT_EQ(loaded.GetLineStipplePattern(), 0x0F0F);
    EXPECT_TRUE(loaded.GetLineStippleOn());
    EXPECT_FALSE(loaded.GetFlipHorizontal());
    EXPECT_TRUE(loaded.GetFlipVertical());
    EXPECT_TRUE(loaded.GetLinearFiltering());
    // The same object, not just an equal font, because the shared cache already holds one under
    // that name.
    EXPECT_EQ(loaded.GetFont(), graphics->GetFont());

    // Cut short: nothing changes.
    Core::MemoryFile truncated(file.GetBuffer().GetData(), file.GetBuffer().GetSize() - 1);
    GUI::Graphics untouched;
    untouched.Load(truncated);
    EXPECT_TRUE(truncated.Failed());
    EXPECT_EQ(untouched.GetClipRectangle(), NRectangle(0, 0, 800, 600));
    EXPECT_FALSE(untouched.GetFont());
}

TEST_F(GuiGraphics, AContextSavedWithoutAFontLoadsWithoutOne) {
    Core::MemoryFile file;
    graphics->Save(file);
    GUI::Graphics loaded;
    // The receiving context starts out with a font, so Load has to clear it and not merely skip
    // the missing name.
    loaded.SetFont(Core::Ref<Engine::BitmapFont>(new Engine::BitmapFont("\\nowhere\\font")));
    loaded.Load(file);
    EXPECT_FALSE(file.Failed());
    EXPECT_FALSE(loaded.GetFont());
}

} // namespace GuiGraphicsTest
