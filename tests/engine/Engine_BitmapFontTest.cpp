/*
 * Checks how a bitmap font reads its metrics file, picks glyphs, computes texture coordinates and
 * measures text, and how the font cache files fonts by name. Most tests fill a MetricsFile in
 * memory, change glyphs through its index operator, write it to a scratch folder and then
 * construct a BitmapFont on the same base name. The order matters: the texture size is registered
 * and the metrics are on disk before the font is made. Damaged, missing and extreme metrics are
 * covered along with well-formed ones.
 */
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_FontCache.h"

#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Engine::BitmapFont;
using Engine::FontHeader;
using Engine::Glyph;

// Builds a ".zbf" metrics file field by field, little-endian.
class MetricsFile {
public:
    // The table and header are turned into bytes here, so changing the header afterwards has no
    // effect. Glyphs are kept as structures and stay editable until Write.
    MetricsFile(std::uint32_t tableLength, const FontHeader& header) {
        Put(tableLength);
        // Filler that is not zero: a reader that failed to skip the table would pick up wrong
        // header values instead of harmless zeros.
        for (std::uint32_t i = 0; i < tableLength; ++i)
            Put(static_cast<std::uint16_t>(0xBEEF));
        for (std::int32_t field :
             {header.reserved0, header.lineOffsetY, header.reserved2, header.cellSize,
              header.reserved4, header.glyphOffsetY, header.lineHeight, header.reserved8})
            Put(field);
        // Makes the 96 records for codes 32 to 127, in code order, which is what lets the index
        // operator find a record by subtraction.
        for (int i = 0; i < BitmapFont::GlyphCount; ++i) {
            Glyph glyph;
            glyph.code = static_cast<std::uint16_t>(32 + i);
            glyphs.push_back(glyph);
        }
    }

    // The character must lie in 32 to 127, as the index is not checked: 'A' is 65 and gives record
    // 33.
    Glyph& operator[](char character) { return glyphs[static_cast<unsigned char>(character) - 32]; }

    // Works on a copy of the header bytes, so writing leaves the object unchanged. It returns void
    // because a fatal gtest assertion needs that; a failure leaves this function, not the calling
    // test.
    void Write(const std::string& path) const {
        std::vector<std::uint8_t> out = bytes;
        for (const Glyph& g : glyphs) {
            // Fields are appended one by one so that no structure padding reaches the file: 2 + 5
            // * 4 + 3 * 4 = 34 bytes a record.
            Append(out, g.code);
            for (std::int32_t field : {g.width, g.advance, g.height, g.reservedA, g.reservedB})
                Append(out, field);
            Append(out, g.cellOffsetX);
            Append(out, g.spacing);
            Append(out, g.offsetY);
        }
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        ASSERT_TRUE(file.good());
    }

    // The offset of the first glyph record: 4 bytes of count, 2 for each table entry and 32 of
    // header, so 40 with a table of two.
    std::size_t GetHeaderSize() const { return bytes.size(); }

private:
    template <typename T>
    static void Append(std::vector<std::uint8_t>& out, T value) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        out.insert(out.end(), raw, raw + sizeof(T));
    }
    template <typename T>
    void Put(T value) {
        Append(bytes, value);
    }

    std::vector<std::uint8_t> bytes;
    std::vector<Glyph> glyphs;
};

// Gives each test a fresh scratch folder and a recording renderer, which stands in for a real one
// and lets FontPath state a texture's size without any image file.
class EngineBitmapFont : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes running at the same time from
    // deleting each other's files.
    EngineBitmapFont()
        : folder(std::filesystem::temp_directory_path() /
                 ("orvane_engine_" + std::to_string(::getpid()))),
          renderer(Renderer::RecordingRenderer::Create()) {
        std::filesystem::create_directories(folder);
    }
    ~EngineBitmapFont() override { std::filesystem::remove_all(folder); }

    // The engine name of a font in the scratch folder, its texture 512 wide.
    Core::String FontPath(const std::string& name) {
        const std::string path = (folder / name).string();
        // Must be the name the font asks for, which is its own name plus ".png".
        renderer->SetTextureSize(path + ".png", 512, 512);
        return Core::String(path);
    }

    // A font whose A and B are 10 wide, advance 12 with spacing 1, 14 high.
    Core::Ref<BitmapFont> LetterFont() {
        FontHeader header;
        // With the 512-wide texture a cell spans 32 / 512 = 0.0625 of it, a value floats hold
        // exactly, so coordinates can be compared with ==.
        header.cellSize = 32;
        header.lineHeight = 20;
        MetricsFile metrics(0, header);
        metrics[' '].advance = 6;
        for (char c : {'A', 'B'}) {
            metrics[c].width = 10;
            metrics[c].advance = 12;
            metrics[c].spacing = 1;
            metrics[c].height = 14;
        }
        const Core::String name = FontPath("letters");
        metrics.Write(std::string(name) + ".zbf");
        return Core::Ref<BitmapFont>(new BitmapFont(name));
    }

    static std::pair<float, float> Measure(const BitmapFont& font, std::string_view text) {
        // Starts from sizes no text can have, so an output that MeasureString left unset would
        // fail the comparison.
        float width = -1, height = -1;
        font.MeasureString(text, width, height);
        return {width, height};
    }

    std::filesystem::path folder;
    Core::Ref<Renderer::RecordingRenderer> renderer;
};

TEST_F(EngineBitmapFont, ReadsEveryFieldAndSkipsTheLeadingTable) {
    // The values differ from field to field, so two fields read in the wrong order would show.
    FontHeader header{1, 2, 3, 32, 5, 6, 7, 8};
    MetricsFile metrics(5, header);
    Glyph& a = metrics['A'];
    a = {0x41, 10, 12, 14, -1, -2, 2.5f, 1, -3};
    // Glyph 94 of 0 to 95: an error in the record size would have added up by here and moved this
    // value.
    metrics['~'].width = 99;
    const Core::String name = FontPath("fields");
    metrics.Write(std::string(name) + ".zbf");
    // 4 + 32 + 96 * 34 = 3300 bytes without the table, whose five entries add two bytes each.
    EXPECT_EQ(std::filesystem::file_size(std::string(name) + ".zbf"), 3300u + 2 * 5);

    const BitmapFont font(name);
    EXPECT_EQ(font.GetHeader().reserved0, 1);
    EXPECT_EQ(font.GetHeader().lineOffsetY, 2);
    EXPECT_EQ(font.GetHeader().cellSize, 32);
    EXPECT_EQ(font.GetHeader().glyphOffsetY, 6);
    EXPECT_EQ(font.GetHeader().reserved8, 8);
    // The seventh header field is the line height.
    EXPECT_EQ(font.GetLineHeight(), 7.0f);
    const Glyph read = font.GetGlyph('A');
    EXPECT_EQ(read.code, 0x41);
    EXPECT_EQ(read.width, 10);
    EXPECT_EQ(read.advance, 12);
    EXPECT_EQ(read.height, 14);
    EXPECT_EQ(read.reservedA, -1);
    EXPECT_EQ(read.reservedB, -2);
    EXPECT_EQ(read.cellOffsetX, 2.5f);
    EXPECT_EQ(read.spacing, 1);
    EXPECT_EQ(read.offsetY, -3);
    EXPECT_EQ(font.GetGlyph(127).width, 0);
    EXPECT_EQ(font.GetGlyph('~').width, 99);
    EXPECT_EQ(font.GetFontName(), name);
    EXPECT_EQ(font.GetTexture()->GetFileName(), name + ".png");
    EXPECT_TRUE(font.GetTexture()->HasMipmaps());
}

TEST_F(EngineBitmapFont, CharactersOutsideThePrintableRangeUseTheSpace) {
    FontHeader header;
    MetricsFile metrics(0, header);
    metrics[' '].advance = 6;
    // Differs from the space's advance, so the last check shows that the fallback does not swallow
    // the first code after the space.
    metrics['!'].advance = 9;
    const Core::String name = FontPath("range");
    metrics.Write(std::string(name) + ".zbf");
    const BitmapFont font(name);
    EXPECT_EQ(font.GetGlyph(200).advance, 6);
    EXPECT_EQ(font.GetGlyph(10).advance, 6);
    EXPECT_EQ(font.GetGlyph(static_cast<char>(0xC8)).advance, 6); // a negative char
    // The first code past the table, whose last record is 127.
    EXPECT_EQ(font.GetGlyph(128).advance, 6);
    EXPECT_EQ(font.GetGlyph('!').advance, 9);
}

TEST_F(EngineBitmapFont, GlyphTextureCoordinatesCountRowsFromTheTop) {
    const Core::Ref<BitmapFont> font = LetterFont();
    float uv[8];
    // Corners run bottom-left, bottom-right, top-right, top-left with v growing upwards, so the
    // top row spans v from 1 - 0.0625 = 0.9375 to 1.
    font->GetGlyphTexCoords(' ', uv);
    EXPECT_EQ(std::vector<float>(uv, uv + 8),
              (std::vector<float>{0, 0.9375f, 0.0625f, 0.9375f, 0.0625f, 1, 0, 1}));
    font->GetGlyphTexCoords('*', uv); // glyph 10 starts the second row
    EXPECT_EQ(std::vector<float>(uv, uv + 8),
              (std::vector<float>{0, 0.875f, 0.0625f, 0.875f, 0.0625f, 0.9375f, 0, 0.9375f}));
    // Column 3 runs from 3 * 0.0625 = 0.1875 to 0.25.
    font->GetGlyphTexCoords('#', uv); // glyph 3
    EXPECT_EQ(uv[0], 0.1875f);
    EXPECT_EQ(uv[2], 0.25f);
    float outside[8];
    font->GetGlyphTexCoords(3, outside);
    font->GetGlyphTexCoords(' ', uv);
    EXPECT_EQ(std::vector<float>(outside, outside + 8), std::vector<float>(uv, uv + 8));
}

TEST_F(EngineBitmapFont, MeasuringTwoGlyphs) {
    const Core::Ref<BitmapFont> font = LetterFont();
    // A at x 0 advancing 11, B at 12: 22 wide, 14 high.
    EXPECT_EQ(Measure(*font, "AB"), std::make_pair(22.0f, 14.0f));
    EXPECT_EQ(Measure(*font, ""), std::make_pair(0.0f, 0.0f));
    // The last glyph counts with its width of 10, not its advance of 12.
    EXPECT_EQ(Measure(*font, "A"), std::make_pair(10.0f, 14.0f));
}

// The measured size is that of the rectangle around all boxes. In the first case it runs from y 32
// to 52 + 14 = 66, hence 34.
TEST_F(EngineBitmapFont, LineFeedKeepsThePensXAndCarriageReturnResetsIt) {
    const Core::Ref<BitmapFont> font = LetterFont();
    // A: x 0 to 10 at y 32; the line feed's box (11, 32, 1, 20); B one line
    // down at 11 + 1 = 12: (12, 52, 10, 14).
    EXPECT_EQ(Measure(*font, "A\nB"), std::make_pair(22.0f, 34.0f));
    // After a carriage return B starts the line at x 0, without spacing.
    EXPECT_EQ(Measure(*font, "A\r\nB"), std::make_pair(10.0f, 34.0f));
    // A leading carriage return keeps the origin in the rectangle: A sits at
    // y 32, so the height reaches from 0 to 46.
    EXPECT_EQ(Measure(*font, "\rA"), std::make_pair(10.0f, 46.0f));
    EXPECT_EQ(Measure(*font, "\r"), std::make_pair(0.0f, 0.0f));
}

TEST_F(EngineBitmapFont, SpacesAndTabs) {
    const Core::Ref<BitmapFont> font = LetterFont();
    // A tab is four spaces of 6; the space and tab boxes are 1 high at the
    // pen's y, the letter boxes 14 high from there. After the space (11 to
    // 17) B takes its spacing and starts at 18.
    EXPECT_EQ(Measure(*font, "\t"), std::make_pair(24.0f, 1.0f));
    EXPECT_EQ(Measure(*font, "A B"), std::make_pair(28.0f, 14.0f));
    // A leaves the pen at 11, the tab moves it by 24 to 35, B starts at 36 after its spacing and
    // ends at 46.
    EXPECT_EQ(Measure(*font, "A\tB"), std::make_pair(46.0f, 14.0f));
}

TEST_F(EngineBitmapFont, AMissingMetricsFileMeasuresNothing) {
    const BitmapFont font(FontPath("absent"));
    EXPECT_EQ(Measure(font, "Hello,world"), std::make_pair(0.0f, 0.0f));
    // A space's box is one pixel high whatever the metrics.
    EXPECT_EQ(Measure(font, "Hello, world"), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(font.GetLineHeight(), 0.0f);
    float uv[8];
    font.GetGlyphTexCoords('x', uv);
    // A cell size of zero collapses the cell to the texture's top-left corner.
    EXPECT_EQ(std::vector<float>(uv, uv + 8), (std::vector<float>{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(font.GetTexture()); // the registry still gives a texture
}

TEST_F(EngineBitmapFont, AHugeTableCountIsSkippedNotAllocated) {
    FontHeader header;
    header.cellSize = 32;
    MetricsFile metrics(0, header);
    metrics['A'].width = 10;
    const Core::String name = FontPath("hostile");
    metrics.Write(std::string(name) + ".zbf");
    // The count now claims four billion entries that are not there.
    {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file. The enclosing block closes the stream, so the count is on disk before
        // the font reads it.
        std::fstream file(std::string(name) + ".zbf",
                          std::ios::in | std::ios::out | std::ios::binary);
        const std::uint8_t count[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        file.write(reinterpret_cast<const char*>(count), 4);
    }
    const BitmapFont font(name);
    // The file still holds 32 here and 10 for A's width. Zeros show that the skip ran past the end
    // and nothing was read from a wrong place.
    EXPECT_EQ(font.GetHeader().cellSize, 0);
    EXPECT_EQ(font.GetGlyph('A').width, 0);
}

TEST_F(EngineBitmapFont, AShortFileKeepsWhatItHolds) {
    FontHeader header;
    header.lineHeight = 18;
    MetricsFile metrics(2, header);
    metrics[' '].advance = 6;
    metrics['!'].advance = 7;
    const Core::String name = FontPath("short");
    const std::string path = std::string(name) + ".zbf";
    metrics.Write(path);
    // Cut in the middle of the second glyph's record.
    std::filesystem::resize_file(path, metrics.GetHeaderSize() + 34 + 10);
    // The file is now 40 + 34 + 10 = 84 bytes long. The ten bytes left of the second record are
    // its code, width and advance, so its advance survives and its height does not.
    const BitmapFont font(name);
    EXPECT_EQ(font.GetLineHeight(), 18.0f);
    EXPECT_EQ(font.GetGlyph(' ').advance, 6);
    EXPECT_EQ(font.GetGlyph('!').advance, 7);
    EXPECT_EQ(font.GetGlyph('!').height, 0);
}

TEST_F(EngineBitmapFont, MetricsAtTheEndsOfTheirRangeMeasureWithoutOverflow) {
    FontHeader header;
    header.cellSize = 32;
    MetricsFile metrics(0, header);
    metrics['A'].width = 10;
    // The pen moves by advance minus spacing, here (2^31 - 1) + 2^31, which does not fit in 32
    // signed bits.
    metrics['A'].advance = std::numeric_limits<std::int32_t>::max();
    metrics['A'].spacing = std::numeric_limits<std::int32_t>::min();
    const Core::String name = FontPath("extreme");
    metrics.Write(std::string(name) + ".zbf");
    const BitmapFont font(name);
    // The first A adds no spacing and advances by 2^32 - 1; the second
    // starts there after its own spacing, -2^31.
    const auto [width, height] = Measure(font, "AA");
    // Floats near 2^31 are too coarse to show the 10, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(width, 4294967295.0f - 2147483648.0f + 10.0f);
    EXPECT_EQ(height, 0.0f);
}

TEST_F(EngineBitmapFont, TheHugeMetricsRegressionMeasuresEveryCharacter) {
    const Core::String name = FontPath("huge");
    std::filesystem::copy_file(std::string(ORVANE_REGRESSION_DIR) + "/font-huge-metrics.zbf",
                               std::string(name) + ".zbf");
    const BitmapFont font(name);
    // Built by appending, so the zero byte at the front is part of the text and does not end it.
    std::string every;
    for (int c = 0; c < 256; ++c)
        every.push_back(static_cast<char>(c));
    const auto [width, height] = Measure(font, every);
    // No exact size is expected; a NaN would fail these comparisons as well as a negative value.
    EXPECT_GE(width, 0.0f);
    EXPECT_GE(height, 0.0f);
}

TEST_F(EngineBitmapFont, TheCacheMakesEachNameOnce) {
    Engine::FontCache cache;
    const Core::String name = FontPath("cached");
    const Core::Ref<BitmapFont> first = cache.GetFont(name);
    EXPECT_EQ(cache.GetFont(name), first);
    EXPECT_EQ(cache.GetCount(), 1u);

    // The empty name is the default font under the executable's folder,
    // filed under the empty name.
    const Core::Ref<BitmapFont> standard = cache.GetFont("");
    EXPECT_EQ(cache.GetFont(""), standard);
    const Core::String resolved = Core::String(PAL::GetExecutableDirectory()) +
                                  "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
    EXPECT_EQ(standard->GetFontName(), resolved);
    EXPECT_EQ(standard->GetTexture()->GetFileName(), resolved + ".png");
    // The cache goes by the name as given, so the resolved path makes a second font for the same
    // files. The three entries are "cached", the empty name and this path.
    EXPECT_NE(cache.GetFont(resolved), standard);
    EXPECT_EQ(cache.GetCount(), 3u);
}

} // namespace
