#pragma once

// Renderer::SharedTexture: a texture of one file name showing the pixels of
// another name's texture, for files with the same bytes.
//
// Content often holds the same picture under several names (a tile bank
// copied beside each tile map that uses it). The texture registry answers
// such a name with one of these over the texture already loaded, so the
// picture is decoded, uploaded and stored once. Everything but the file
// name is the source's: size, handle, mipmaps; a reload or release acts on
// the source, and with it on every name that shares it. The source lives as
// long as a texture sharing it does.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Renderer {

class SharedTexture : public ITexture {
public:
    static Core::Ref<SharedTexture> Create(const Core::String& fileName,
                                           const Core::Ref<ITexture>& source);

    // Leaves the registry when one holds it.
    ~SharedTexture() override;
    SharedTexture(const SharedTexture&) = delete;
    SharedTexture& operator=(const SharedTexture&) = delete;

    std::int32_t GetWidth() const override { return source->GetWidth(); }
    std::int32_t GetHeight() const override { return source->GetHeight(); }
    std::int32_t GetFormat() const override { return source->GetFormat(); }
    std::int32_t GetType() const override { return source->GetType(); }
    std::uint32_t GetHandle() const override { return source->GetHandle(); }
    void Reload() override { source->Reload(); }
    void Release() override { source->Release(); }
    bool HasMipmaps() const override { return source->HasMipmaps(); }
    void FinishLoading() override { source->FinishLoading(); }
    const ITexture* GetPixelSource() const override { return source->GetPixelSource(); }
    const Core::String& GetFileName() const override { return fileName; }

private:
    SharedTexture(const Core::String& fileName, const Core::Ref<ITexture>& source);

    Core::String fileName;
    Core::Ref<ITexture> source;
};

} // namespace Renderer
