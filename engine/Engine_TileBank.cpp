#include "engine/Engine_TileBank.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "engine/Engine_ResourcePath.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace Engine {

namespace {
Core::ClassRegistration tileBankRegistration("Engine::TileBank",
                                             &Core::CreateInstance<Engine::TileBank>);

// Bytes of one frame in the record: u8 tile and float duration.
constexpr std::uint32_t FrameRecordSize = 5;
} // namespace

TileBank::TileBank() = default;

TileBank::TileBank(const Core::Ref<Renderer::ITexture>& texture) : texture(texture) {}

TileBank::~TileBank() = default;

void TileBank::SetAnimation(std::uint8_t tile, const Animation& frames) {
    animations[tile] = frames;
    CountAnimatedTiles();
}

std::int32_t TileBank::GetTextureWidth() const {
    return texture ? texture->GetWidth() : 0;
}

Core::String TileBank::StoredImagePath(std::string_view fileName) {
    constexpr std::string_view marker = "\\TileMaps";
    const std::size_t found = fileName.rfind(marker);
    if (found == std::string_view::npos)
        return StoredResourcePath(fileName);
    // From "TileMaps" on, without the backslash before it.
    return Core::String(fileName.substr(found + 1));
}

Core::File& TileBank::Save(Core::File& file) {
    file << (texture ? StoredImagePath(texture->GetFileName()) : Core::String());
    for (const Animation& animation : animations) {
        file << static_cast<std::uint32_t>(animation.size());
        for (const TileBankFrame& frame : animation)
            file << frame.tile << frame.duration;
    }
    return file;
}

Core::File& TileBank::Load(Core::File& file) {
    Core::String path;
    file >> path;
    // A bank saved without an image comes back without one.
    if (!file.Failed() && !path.empty())
        texture = RecordTexture(path, false);
    for (Animation& animation : animations) {
        const std::uint32_t count = Core::ReadCount(file, FrameRecordSize);
        animation.reserve(animation.size() + count);
        for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
            TileBankFrame frame;
            file >> frame.tile >> frame.duration;
            // A frame's clock must pass its duration to turn it: a duration
            // that is not a number never is, and the bank's are times.
            if (!file.Failed() &&
                Core::RequireUsable(file, Core::IsFiniteNonNegative(frame.duration)))
                animation.push_back(frame);
        }
    }
    CountAnimatedTiles();
    return file;
}

const char* TileBank::GetClassName() const {
    return "Engine::TileBank";
}

std::uint32_t TileBank::GetSize() const {
    return sizeof(TileBank);
}

void TileBank::CountAnimatedTiles() {
    animatedTileCount = 0;
    for (const Animation& animation : animations)
        if (!animation.empty())
            ++animatedTileCount;
}

} // namespace Engine
