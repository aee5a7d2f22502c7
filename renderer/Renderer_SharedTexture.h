#pragma once

// Renderer::SharedTexture: a texture of one file name showing the picture
// of another name's texture, for files with the same bytes.
//
// Content often holds the same picture under several names (a tile bank
// copied beside each tile map that uses it). The texture registry answers
// such a name with one of these over the texture already loaded, so the
// picture is decoded, uploaded and stored once. Size, handle and mipmaps are
// the picture's; the file name is this one's. Each name still answers for
// itself: a sharer holds the picture's texture name from its making to its
// Release (or Reload, or end), the texture it shares holds it until its own
// Release, and the texture name goes when the last holder lets go. A Reload
// loads this name's own file into a texture of its own.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Renderer {

class TextureOGL;

class SharedTexture : public ITexture {
public:
    static Core::Ref<SharedTexture> Create(const Core::String& fileName,
                                           const Core::Ref<TextureOGL>& picture);

    // Lets go of the picture and leaves the registry when one holds it.
    ~SharedTexture() override;
    SharedTexture(const SharedTexture&) = delete;
    SharedTexture& operator=(const SharedTexture&) = delete;

    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    std::int32_t GetFormat() const override;
    std::int32_t GetType() const override;
    std::uint32_t GetHandle() const override;
    // Lets go of the shared picture, then loads this name's file into a
    // texture that this name alone holds.
    void Reload() override;
    // Lets go of the picture: its texture name is deleted once no other name
    // holds it. GetHandle keeps answering it.
    void Release() override;
    bool HasMipmaps() const override;
    void FinishLoading() override;
    const ITexture* GetPixelSource() const override;
    const Core::String& GetFileName() const override { return fileName; }

private:
    friend class TextureOGL;
    SharedTexture(const Core::String& fileName, const Core::Ref<TextureOGL>& picture);
    // The texture sharing it now shows the picture (TextureOGL hands it on
    // when it loads its own file again); the hold goes with it.
    void ShowPicture(const Core::Ref<TextureOGL>& keeper);
    void LetGo();

    Core::String fileName;
    Core::Ref<TextureOGL> picture;
    // This name holds the picture's texture name (it is among its sharers).
    bool holding = false;
};

} // namespace Renderer
