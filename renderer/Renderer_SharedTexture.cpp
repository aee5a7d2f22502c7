#include "renderer/Renderer_SharedTexture.h"

#include "renderer/Renderer_TextureRegistry.h"

namespace Renderer {

Core::Ref<SharedTexture> SharedTexture::Create(const Core::String& fileName,
                                               const Core::Ref<ITexture>& source) {
    return Core::Ref<SharedTexture>(new (__FILE__, __LINE__) SharedTexture(fileName, source));
}

SharedTexture::SharedTexture(const Core::String& fileName, const Core::Ref<ITexture>& source)
    : fileName(fileName), source(source) {}

SharedTexture::~SharedTexture() {
    TextureRegistry::Forget(fileName, this);
}

} // namespace Renderer
