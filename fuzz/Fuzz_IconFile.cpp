// The ".ico" reader: the image nearest to each of a few sizes, from an icon
// file of bitmap and PNG entries.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "pal/PAL_IconFile.h"

#include <SDL_image.h>

#include <string>

namespace {

// A 32-bit bitmap entry: the info header (height doubled for the mask), the
// colour rows bottom-up in B, G, R, A, then the 1-bit mask rows.
std::string BitmapEntry(int side) {
    Core::MemoryFile entry;
    entry << std::uint32_t(40) << std::int32_t(side) << std::int32_t(side * 2) << std::uint16_t(1)
          << std::uint16_t(32) << std::uint32_t(0) << std::uint32_t(0) << std::int32_t(0)
          << std::int32_t(0) << std::uint32_t(0) << std::uint32_t(0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            entry << std::uint8_t(x * 8) << std::uint8_t(y * 8) << std::uint8_t(200)
                  << std::uint8_t(x == y ? 0 : 255);
    const int maskRow = ((side + 31) / 32) * 4;
    for (int y = 0; y < side; ++y)
        for (int i = 0; i < maskRow; ++i)
            entry << std::uint8_t(i == 0 ? 0x80 : 0);
    const auto& buffer = entry.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

std::string PngEntry(int side) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 10, 200, 30, 255));
    const std::string path = Fuzz::ScratchPath("entry.png");
    IMG_SavePNG(image, path.c_str());
    SDL_FreeSurface(image);
    return Fuzz::ReadFile(path);
}

// The directory and its entries, then the images.
std::string IconFile(const std::vector<std::pair<int, std::string>>& images) {
    Core::MemoryFile file;
    file << std::uint16_t(0) << std::uint16_t(1) << std::uint16_t(images.size());
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const auto& [side, bytes] : images) {
        file << std::uint8_t(side) << std::uint8_t(side) << std::uint8_t(0) << std::uint8_t(0)
             << std::uint16_t(1) << std::uint16_t(32) << std::uint32_t(bytes.size()) << offset;
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    for (const auto& image : images)
        file.Write(image.second.data(), static_cast<std::uint32_t>(image.second.size()));
    const auto& buffer = file.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    seeds.Add("bitmap-and-png.ico", IconFile({{16, BitmapEntry(16)}, {32, PngEntry(32)}}));
    seeds.Add("bitmap.ico", IconFile({{32, BitmapEntry(32)}}));
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int preferred : {16, 32, 48}) {
        SDL_Surface* icon = PAL::DecodeIcon(data, size, preferred);
        if (icon != nullptr)
            SDL_FreeSurface(icon);
    }
    return 0;
}
