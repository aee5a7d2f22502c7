#pragma once

// Engine::TileBank: one square image cut into 16 x 16 equal tiles, plus an
// optional animation for each of its 256 tiles.
//
// A tile is named by its tile byte: the high nibble is the tile's column in
// the image (from the left), the low nibble its row (from the image's
// bottom, since textures keep their rows bottom-up). An animation cycles a
// tile byte through other tiles of the bank, each shown for its duration;
// the tile maps that use the bank keep the clocks, so two maps on one bank
// animate independently (Engine::TileMap).
//
// Record in an object graph (Save and Load):
//   string   the image path: the texture's file name from "TileMaps" on
//            (after the last "\TileMaps"), or, when it holds no "\TileMaps",
//            the name without the resource folder it was loaded from (the
//            whole name when it is not under it); empty for a bank without a
//            texture
//   256 x    the animation of tile byte 0 first: u32 frame count, then per
//            frame u8 tile and float duration (5 bytes)
// Load resolves the path under the rendering application's resource folder
// ("<resourceFolder>\<path>", no mipmaps); the caller sets that folder first.
// A path that climbs out of that folder ("..") gives the default pattern.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <string_view>

namespace Engine {

// One frame of a tile animation.
struct TileBankFrame {
    std::uint8_t tile = 0; // the tile byte shown
    float duration = 0.0f; // seconds; the frame changes once its clock exceeds this
};

class TileBank : public Core::Object {
public:
    static constexpr int TileCount = 256;
    // Tiles per side of the bank image.
    static constexpr int TilesPerSide = 16;

    using Animation = Core::Vector<TileBankFrame>;

    // A bank without a texture and without animations: what the class
    // registry makes before Load.
    TileBank();
    // 256 empty animations over texture.
    explicit TileBank(const Core::Ref<Renderer::ITexture>& texture);
    ~TileBank() override;

    // Replaces the animation of a tile byte; an empty list removes it.
    void SetAnimation(std::uint8_t tile, const Animation& frames);
    // The animation of a tile byte, empty when the tile is not animated.
    const Animation& GetAnimation(std::uint8_t tile) const { return animations[tile]; }
    // Number of tile bytes that have an animation.
    int GetAnimatedTileCount() const { return animatedTileCount; }

    Core::Ref<Renderer::ITexture> GetTexture() const { return texture; }
    // The bank image's width in texels; 0 without a texture.
    std::int32_t GetTextureWidth() const;

    // The path the record stores for an image file name (see above).
    static Core::String StoredImagePath(std::string_view fileName);

    Core::File& Save(Core::File& file) override;
    // Reads the image path and the 256 animations, each appended to the
    // list the bank already holds. A count larger than the bytes left fails
    // the stream before anything is allocated for it.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

private:
    void CountAnimatedTiles();

    Animation animations[TileCount];
    Core::Ref<Renderer::ITexture> texture;
    int animatedTileCount = 0;
};

} // namespace Engine
