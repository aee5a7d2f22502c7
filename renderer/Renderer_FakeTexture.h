#pragma once

// Renderer::FakeTexture: a texture of a chosen size that needs no OpenGL.
//
// The recording renderer's texture registry makes these, and tests make them
// directly. Each has a handle of its own (unique in the process, never 0) and
// counts its Reload and Release calls.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <string_view>

namespace Renderer {

class FakeTexture : public ITexture {
public:
    static Core::Ref<FakeTexture> Create(std::int32_t width, std::int32_t height,
                                         std::string_view fileName = {}, bool mipmaps = false);

    // Leaves the registry when one holds it.
    ~FakeTexture() override;

    std::int32_t GetWidth() const override { return width; }
    std::int32_t GetHeight() const override { return height; }
    std::int32_t GetFormat() const override { return 0; }
    std::int32_t GetType() const override { return 1; }
    std::uint32_t GetHandle() const override { return handle; }
    void Reload() override { ++reloadCount; }
    void Release() override { ++releaseCount; }
    bool HasMipmaps() const override { return hasMipmaps; }
    const Core::String& GetFileName() const override { return fileName; }

    std::int32_t width;
    std::int32_t height;
    bool hasMipmaps;
    int reloadCount = 0;
    int releaseCount = 0;

private:
    FakeTexture(std::int32_t width, std::int32_t height, std::string_view fileName, bool mipmaps);

    std::uint32_t handle;
    Core::String fileName;
};

} // namespace Renderer
