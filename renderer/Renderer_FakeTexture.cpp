/*
 * Stands in for a real texture with a fixed size and a process-wide handle counter: textures get
 * 1, 2, 3 in order of construction.
 */
#include "renderer/Renderer_FakeTexture.h"

#include "renderer/Renderer_TextureRegistry.h"

namespace Renderer {

namespace {

std::uint32_t nextHandle = 1;

} // namespace

Core::Ref<FakeTexture> FakeTexture::Create(std::int32_t width, std::int32_t height,
                                           std::string_view fileName, bool mipmaps) {
    return Core::Ref<FakeTexture>(new (__FILE__, __LINE__)
                                      FakeTexture(width, height, fileName, mipmaps));
}

FakeTexture::FakeTexture(std::int32_t width, std::int32_t height, std::string_view fileName,
                         bool mipmaps)
    : width(width), height(height), hasMipmaps(mipmaps), handle(nextHandle++), fileName(fileName) {}

FakeTexture::~FakeTexture() {
    // Done in the destructor body, while fileName still exists to name the entry.
    TextureRegistry::Forget(fileName, this);
}

} // namespace Renderer
