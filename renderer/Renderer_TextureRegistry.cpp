#include "renderer/Renderer_TextureRegistry.h"

#include "renderer/Internal_TextureOGL.h"

namespace Renderer {

namespace {

TextureRegistry* registryInstance = nullptr;

Core::Ref<ITexture> MakeOpenGLTexture(const Core::String& fileName, bool mipmaps) {
    return TextureOGL::Create(fileName, mipmaps);
}

} // namespace

TextureRegistry::TextureRegistry(Factory factory)
    : factory(factory ? std::move(factory) : Factory(&MakeOpenGLTexture)) {
    registryInstance = this;
}

TextureRegistry::~TextureRegistry() {
    if (registryInstance == this)
        registryInstance = nullptr;
}

TextureRegistry::DeferredLoads::DeferredLoads() {
    if (registryInstance == nullptr || registryInstance->deferring)
        return;
    registryInstance->deferring = true;
    opened = true;
}

TextureRegistry::DeferredLoads::~DeferredLoads() {
    if (!opened || registryInstance == nullptr)
        return;
    registryInstance->deferring = false;
    // Held while they load: a load cannot drop a texture from the registry
    // under the walk.
    for (const Core::Ref<ITexture>& texture : HoldLivingTextures())
        texture->FinishLoading();
}

bool TextureRegistry::LoadsDeferred() {
    return registryInstance != nullptr && registryInstance->deferring;
}

TextureRegistry* TextureRegistry::GetInstance() {
    return registryInstance;
}

Core::Ref<ITexture> TextureRegistry::GetTexture(std::string_view fileName, bool mipmaps) {
    if (registryInstance == nullptr)
        return {};
    auto found = registryInstance->textures.find(fileName);
    if (found != registryInstance->textures.end() && found->second != nullptr)
        return Core::Ref<ITexture>(found->second);
    const Core::String name(fileName);
    Core::Ref<ITexture> texture = registryInstance->factory(name, mipmaps);
    if (texture)
        registryInstance->textures[name] = texture.Get();
    return texture;
}

bool TextureRegistry::Forget(std::string_view fileName, const ITexture* texture) {
    if (registryInstance == nullptr)
        return false;
    auto found = registryInstance->textures.find(fileName);
    if (found == registryInstance->textures.end() || found->second != texture)
        return false;
    registryInstance->textures.erase(found);
    return true;
}

Core::Vector<Core::Ref<ITexture>> TextureRegistry::HoldLivingTextures() {
    Core::Vector<Core::Ref<ITexture>> held;
    if (registryInstance == nullptr)
        return held;
    held.reserve(registryInstance->textures.size());
    for (const auto& entry : registryInstance->textures)
        if (entry.second != nullptr)
            held.push_back(Core::Ref<ITexture>(entry.second));
    return held;
}

ITexture* TextureRegistry::Find(std::string_view fileName) const {
    auto found = textures.find(fileName);
    return found != textures.end() ? found->second : nullptr;
}

} // namespace Renderer
