#pragma once

// Renderer::ITexture: an image the renderer can bind to a texture unit.
//
// Textures are shared by file name through the texture registry
// ("renderer/Renderer_TextureRegistry.h") and live as long as counted
// references to them exist.

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>

namespace Renderer {

class ITexture : public Core::Object {
public:
    // Size of the image as decoded, before any rescaling for the hardware.
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
    // Format code; 0 (RGBA bytes) for every texture the engine makes.
    virtual std::int32_t GetFormat() const = 0;
    // 1 for a two-dimensional texture, anything else one-dimensional.
    virtual std::int32_t GetType() const = 0;
    // The OpenGL texture name.
    virtual std::uint32_t GetHandle() const = 0;
    // Loads the file again into a fresh texture name.
    virtual void Reload() = 0;
    // Gives the texture name back to OpenGL; the handle keeps its value.
    virtual void Release() = 0;
    virtual bool HasMipmaps() const = 0;
    // Loads the pixels of a texture whose load was put off (see the texture
    // registry's DeferredLoads); nothing for a texture that has them.
    virtual void FinishLoading() {}
    // Whether part of a put-off load needs no rendering context (reading,
    // decoding and converting the file), so that PrepareLoading may do it
    // first on another thread, FinishLoading then uploading what it made.
    virtual bool CanPrepareLoading() const { return false; }
    // That part, on any thread, while nothing else touches the texture;
    // never throws (what it could not do, FinishLoading does).
    virtual void PrepareLoading() {}
    // About the bytes PrepareLoading holds until FinishLoading takes them.
    virtual std::uint64_t GetPreparedBytes() const {
        return static_cast<std::uint64_t>(GetWidth() > 0 ? GetWidth() : 0) *
               static_cast<std::uint64_t>(GetHeight() > 0 ? GetHeight() : 0) * 4;
    }
    // The texture whose pixels this one shows: itself, or, for a name whose
    // file has the same bytes as a loaded one's (see SharedTexture), that
    // one. What a renderer binds.
    virtual const ITexture* GetPixelSource() const { return this; }
    // The file name the texture was made from: its registry key.
    virtual const Core::String& GetFileName() const = 0;
};

} // namespace Renderer
