#pragma once

// Renderer::TextureOGL: one image file in one OpenGL texture.
//
// The texture size follows the hardware: the image's own size where any size
// is allowed ("GL_ARB_texture_non_power_of_two"), otherwise the nearest power
// of two of each side, each limited to GL_MAX_TEXTURE_SIZE; with mipmaps
// every level down to 1 x 1 is made. GetWidth and GetHeight report the image
// as decoded, before that rescaling.
//
// A mipmapped picture is uploaded as level 0 alone, its level range ending
// there (so the texture is complete, and samples as level 0 alone under any
// filter), while the driver keeps its texels at 8 bits a channel and level
// ranges are supported. Most draws of a 2D game never sample below level 0;
// the first that may calls MakeMipChain, which makes the levels below from
// level 0 as OpenGL holds it, with the same bytes a chain made at load has.
// A put-off load of a picture whose chain a draw needed at the same place
// before (TextureRegistry::ChainWanted) makes those levels ahead instead,
// beside level 0, and uploads them with it.
//
// Textures are made by the texture registry only, while the renderer's
// rendering context is current. While the registry puts loads off
// (TextureRegistry::DeferredLoads), an image whose header reads is loaded
// later: at once it knows its size from the header; its pixels follow on the
// first question for its handle or opacity, or at the stretch's end.
// Filtering and wrapping are not set here: the
// texture-unit state applied after binding sets them.
//
// Names of other files with the same bytes show this texture's picture
// (SharedTexture, the registry's sharers). The texture name lives while a
// name showing it holds it: this texture until its Release or Reload, each
// sharer until its own. So a Release or Reload through one name never takes
// the picture from the others: a Reload with sharers hands the picture on to
// a texture of their own (no registry name) and loads the file afresh here.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Surface.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Renderer {

class SharedTexture;

class TextureOGL : public ITexture {
public:
    // Loads fileName into a new texture: the texture factory the OpenGL
    // renderer hands its registry.
    static Core::Ref<TextureOGL> Create(const Core::String& fileName, bool mipmaps);

    // Leaves the registry and deletes the texture name, both only while the
    // registry that made it (and so its rendering context) is still there.
    ~TextureOGL() override;

    std::int32_t GetWidth() const override { return width; }
    std::int32_t GetHeight() const override { return height; }
    std::int32_t GetFormat() const override { return format; }
    std::int32_t GetType() const override { return 1; }
    std::uint32_t GetHandle() const override {
        SettleLoad();
        return handle;
    }
    // Lets go of the current texture name (deleted unless sharers hold
    // it; they keep it), then loads the file again with the mipmap wish it
    // was made with.
    void Reload() override;
    // Lets go of the texture name, deleted once no sharer holds it either;
    // GetHandle keeps answering it.
    void Release() override;
    bool HasMipmaps() const override { return hasMipmaps; }
    const Core::String& GetFileName() const override { return fileName; }
    // Whether every texel of every level OpenGL holds has alpha 255.
    bool IsOpaque() const {
        SettleLoad();
        return opaque;
    }
    // The size of level 0 as OpenGL holds it (after any rescaling for the
    // hardware); 0 x 0 when GLU built the chain, the name was deleted or
    // the load is put off still.
    std::int32_t GetLevelZeroWidth() const { return levelZeroWidth; }
    std::int32_t GetLevelZeroHeight() const { return levelZeroHeight; }
    // Whether a mipmapped texture holds its levels below level 0 (always
    // for a texture without mipmaps, which needs none).
    bool HasMipChain() const { return !chainPending; }
    // Makes and uploads the levels below level 0 of a texture that has none
    // yet, and extends its level range to them; nothing otherwise. Const:
    // the chain follows from level 0, as a cache does, and a draw asks for
    // it through the texture it has bound. Needs the texture's rendering
    // context current; the binding of the selected unit stays as it was.
    void MakeMipChain() const;

    // Loads the pixels now if their load was put off, from what
    // PrepareLoading made where it did.
    void FinishLoading() override;
    // An image put off whose file is read into level 0 alone (see
    // LoadImageLevels): its decoding and conversion need no context.
    bool CanPrepareLoading() const override { return loadPending && preparable && !prepared; }
    void PrepareLoading() override;
    // With the levels below made ahead, every level's bytes.
    std::uint64_t GetPreparedBytes() const override;
    // Whether the load of the pixels is put off still.
    bool IsLoadPending() const { return loadPending; }

    // A name showing this texture's picture starts or stops holding its
    // texture name (SharedTexture does both). When the last holder lets go,
    // the texture name is deleted.
    void AddSharer(SharedTexture& sharer);
    void RemoveSharer(SharedTexture& sharer);
    // Whether a name still holds the picture: its texture name is alive (or
    // its load put off), so that another name may share it.
    bool IsPictureHeld() const { return holdsOwnName || !sharers.empty(); }

    // The decoder path: decodes an image file and uploads level 0 from the
    // decoder's buffer (with mipmaps and no level ranges, every level made
    // at once). False when the name is no image or the file cannot be
    // decoded.
    bool LoadImageLevels(std::string_view fileName, bool mipmaps, bool npot, std::int32_t maxSize);
    // Uploads surfaces as levels 0, 1, 2, ... of a new texture name; none
    // leaves the texture as it was.
    void UploadLevels(const Core::Vector<Core::Ref<Surface>>& surfaces);
    // Uploads level 0 (bled, bottom row first) into a new texture name;
    // levelOpaque tells whether all its alphas are 255. For a mipmapped
    // picture its level range ends there and undo is its bleed's record:
    // its levels below follow on MakeMipChain, or at once where the driver
    // stores the texels in fewer bits than given (level 0 could not be read
    // back as it was).
    void UploadLevelZero(std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                         bool mipmapped, bool levelOpaque, BleedUndo undo);
    // Uploads one surface into a new texture name: with mipmaps GLU builds the
    // chain; without them the surface is rescaled first where the hardware
    // needs it.
    void Upload(const Surface& surface, bool mipmaps);

private:
    TextureOGL(const Core::String& fileName, bool mipmaps);
    // A texture of no registry name, to be given a picture (HandOverToSharers).
    TextureOGL() = default;
    // Not a record reader: the file's pixels into a new texture name (the
    // object-graph Load stays the one of Core::Object).
    using ITexture::Load;
    void Load(bool mipmaps);
    // The file as a raw surface, or the default pattern.
    void LoadOtherThanImage(bool mipmaps);
    // Uploads level 0 as prepared (decoded, converted), with the levels
    // below it where they were prepared too, and takes its size.
    void UploadPrepared(PreparedLevelZero& levelZero, bool mipmaps);
    // Uploads level 0 (width x height at pixels) and the levels below it
    // into a new texture name, the range told first where level ranges
    // exist, and takes level 0's size.
    void UploadChain(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                     std::span<const Core::Ref<Surface>> below);
    // The accessors are const to their callers; loading the pixels they
    // need is not a change those callers can tell.
    void SettleLoad() const {
        if (loadPending)
            const_cast<TextureOGL*>(this)->FinishLoading();
    }
    void GenerateAndBind();
    // Deletes the texture name this object made, while its rendering
    // context is there (the registry that made the texture still is).
    void DeleteHandle();
    // Deletes the texture name (and drops a load put off) once no name
    // holds the picture.
    void DeleteHandleIfUnheld();
    // Moves the picture (its texture name and what is known of it, loaded
    // first if put off) into a new texture that the sharers show and hold
    // from now on; this texture is left without a picture.
    void HandOverToSharers();
    // Makes the levels below level 0 from its pixels as uploaded (bled,
    // bottom-up; changed meanwhile, given back as they were) and uploads
    // them into the bound texture. True when they went up.
    bool UploadLevelsBelow(std::uint8_t* levelZero) const;

    std::int32_t width = 0;  // as decoded, before rescaling
    std::int32_t height = 0; // as decoded, before rescaling
    std::uint32_t handle = 0;
    std::int32_t format = 0;
    Core::String fileName;
    bool mipmapsRequested = false;
    bool hasMipmaps = false;
    bool opaque = false;
    std::int32_t levelZeroWidth = 0;
    std::int32_t levelZeroHeight = 0;
    // The handle names a texture this object still has to delete.
    bool ownsHandle = false;
    // The registry that made the texture (TextureRegistry::Generation):
    // while it is the process's, so is the rendering context of the handle.
    std::uint64_t registryGeneration = 0;
    // This texture's own name holds the picture: from a load to a Release.
    bool holdsOwnName = true;
    // The names of other files that show and hold the picture.
    Core::Vector<SharedTexture*> sharers;
    // Made while the registry puts loads off: the size is the header's and
    // the pixels are not loaded yet.
    bool loadPending = false;
    // For a load put off and prepared elsewhere, what the context answered
    // when the texture was made: whether the file goes up as level 0 alone,
    // any-size support and the largest texture.
    bool preparable = false;
    bool preparedNpot = false;
    std::int32_t preparedMaxSize = 0;
    // A put-off mipmapped load whose levels below level 0 a draw needed
    // before: PrepareLoading makes them with level 0.
    bool chainAhead = false;
    // Level 0 decoded and converted by PrepareLoading, not yet uploaded.
    std::unique_ptr<PreparedLevelZero> prepared;
    // A mipmapped texture with level 0 alone uploaded so far, and what level
    // 0's bleed changed, for making the levels below from it.
    mutable bool chainPending = false;
    mutable BleedUndo levelZeroBleed;
};

// GL_MAX_TEXTURE_SIZE of the current context (at least 64, the smallest any
// OpenGL guarantees, also when no context answers).
std::int32_t QueryMaxTextureSize();

} // namespace Renderer
