// The ".zbf" font metrics reader, by file name as the font cache calls it,
// then MeasureString over every byte value and over the input itself.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "engine/Engine_BitmapFont.h"

#include <string>

namespace {

// A metrics file written field by field: the leading table, the header and
// the 96 glyph records.
void WriteMetrics(Core::File& file, std::uint32_t tableLength) {
    file << tableLength;
    for (std::uint32_t i = 0; i < tableLength; ++i)
        file << std::uint16_t(0xBEEF);
    const std::int32_t header[8] = {0, 2, 0, 32, 0, 3, 20, 0};
    for (std::int32_t field : header)
        file << field;
    for (int i = 0; i < Engine::BitmapFont::GlyphCount; ++i) {
        file << std::uint16_t(32 + i);
        file << std::int32_t(8 + i % 7) << std::int32_t(10 + i % 5) << std::int32_t(14)
             << std::int32_t(0) << std::int32_t(0);
        file << float(i % 10) * 32.0f << std::int32_t(i % 3) << std::int32_t(i % 4);
    }
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Core::MemoryFile plain;
    WriteMetrics(plain, 0);
    seeds.Add("font", plain);
    Core::MemoryFile withTable;
    WriteMetrics(withTable, 3);
    seeds.Add("font-with-table", withTable);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    static const std::string path = Fuzz::ScratchPath("font");
    Fuzz::WriteFile(path + ".zbf", data, size);
    const Core::Ref<Engine::BitmapFont> font(new Engine::BitmapFont(Core::ToEnginePath(path)));
    std::string every;
    for (int c = 0; c < 256; ++c)
        every.push_back(static_cast<char>(c));
    float width = 0.0f, height = 0.0f;
    font->MeasureString(every, width, height);
    font->MeasureString("Cadrith\r\n\tlevel 1", width, height);
    font->MeasureString(std::string_view(reinterpret_cast<const char*>(data), size), width, height);
    float coordinates[8];
    for (int c = 0; c < 256; ++c)
        font->GetGlyphTexCoords(c, coordinates);
    return 0;
}
