#pragma once

// Renderer::TextureOGL: one image file in one OpenGL texture.
//
// The texture size follows the hardware: the image's own size where any size
// is allowed ("GL_ARB_texture_non_power_of_two"), otherwise the nearest power
// of two of each side, each limited to GL_MAX_TEXTURE_SIZE; with mipmaps
// every level down to 1 x 1 is made. GetWidth and GetHeight report the image
// as decoded, before that rescaling.
//
// Textures are made by the texture registry only, while the renderer's
// rendering context is current. Filtering and wrapping are not set here: the
// texture-unit state applied after binding sets them.

#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Surface.h"

#include <cstdint>
#include <string_view>

namespace Renderer {

class TextureOGL : public ITexture {
public:
    // Loads fileName into a new texture (the registry's factory).
    static Core::Ref<TextureOGL> Create(const Core::String& fileName, bool mipmaps);

    // Leaves the registry and deletes the texture name, both only while the
    // registry that made it (and so its rendering context) is still there.
    ~TextureOGL() override;

    std::int32_t GetWidth() const override { return width; }
    std::int32_t GetHeight() const override { return height; }
    std::int32_t GetFormat() const override { return format; }
    std::int32_t GetType() const override { return 1; }
    std::uint32_t GetHandle() const override { return handle; }
    // Deletes the current texture name, then loads the file again with the
    // mipmap wish it was made with.
    void Reload() override;
    // Deletes the texture name; GetHandle keeps answering it.
    void Release() override;
    bool HasMipmaps() const override { return hasMipmaps; }
    const Core::String& GetFileName() const override { return fileName; }
    // Whether every texel of every level OpenGL holds has alpha 255, as read
    // back after the upload.
    bool IsOpaque() const { return opaque; }
    // The size of level 0 as OpenGL holds it (after any rescaling for the
    // hardware); 0 x 0 when GLU built the chain or the name was deleted.
    std::int32_t GetLevelZeroWidth() const { return levelZeroWidth; }
    std::int32_t GetLevelZeroHeight() const { return levelZeroHeight; }

    // The decoder path: decodes an image file, makes its level surfaces and
    // uploads them. False when the name is no image or the file cannot be
    // decoded.
    bool LoadImageLevels(std::string_view fileName, bool mipmaps, bool npot, std::int32_t maxSize);
    // Uploads surfaces as levels 0, 1, 2, ... of a new texture name.
    void UploadLevels(const Core::Vector<Core::Ref<Surface>>& surfaces);
    // Uploads one surface into a new texture name: with mipmaps GLU builds the
    // chain; without them the surface is rescaled first where the hardware
    // needs it.
    void Upload(const Surface& surface, bool mipmaps);

private:
    TextureOGL(const Core::String& fileName, bool mipmaps);
    // Not a record reader: the file's pixels into a new texture name (the
    // object-graph Load stays the one of Core::Object).
    using ITexture::Load;
    void Load(bool mipmaps);
    void GenerateAndBind();
    void DeleteHandle();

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
};

// GL_MAX_TEXTURE_SIZE of the current context (at least 64, the smallest any
// OpenGL guarantees, also when no context answers).
std::int32_t QueryMaxTextureSize();

} // namespace Renderer
