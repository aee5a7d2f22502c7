#include "renderer/Renderer_TextureRegistry.h"

#include "renderer/Internal_TextureOGL.h"

namespace Renderer {

namespace {

TextureRegistry* instance = nullptr;

Core::Ref<ITexture> MakeOpenGLTexture(const Core::String& fileName, bool mipmaps) {
    return TextureOGL::Create(fileName, mipmaps);
}

} // namespace

TextureRegistry::TextureRegistry(Factory factory)
    : factory(factory ? std::move(factory) : Factory(&MakeOpenGLTexture)) {
    instance = this;
}

TextureRegistry::~TextureRegistry() {
    if (instance == this)
        instance = nullptr;
}

TextureRegistry* TextureRegistry::GetInstance() {
    return instance;
}

Core::Ref<ITexture> TextureRegistry::GetTexture(std::string_view fileName, bool mipmaps) {
    if (instance == nullptr)
        return {};
    auto found = instance->textures.find(fileName);
    if (found != instance->textures.end() && found->second != nullptr)
        return Core::Ref<ITexture>(found->second);
    const Core::String name(fileName);
    Core::Ref<ITexture> texture = instance->factory(name, mipmaps);
    if (texture)
        instance->textures[name] = texture.Get();
    return texture;
}

bool TextureRegistry::Forget(std::string_view fileName, const ITexture* texture) {
    if (instance == nullptr)
        return false;
    auto found = instance->textures.find(fileName);
    if (found == instance->textures.end() || found->second != texture)
        return false;
    instance->textures.erase(found);
    return true;
}

ITexture* TextureRegistry::Find(std::string_view fileName) const {
    auto found = textures.find(fileName);
    return found != textures.end() ? found->second : nullptr;
}

} // namespace Renderer
