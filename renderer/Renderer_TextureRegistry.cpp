#include "renderer/Renderer_TextureRegistry.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_SharedTexture.h"

#include "pal/PAL_ImageDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace Renderer {

namespace {

TextureRegistry* registryInstance = nullptr;
// The generation of the last registry made.
std::uint64_t lastGeneration = 0;

constexpr std::string_view NonPowerOfTwoExtension = "GL_ARB_texture_non_power_of_two";

// Files larger than this are not compared: pictures are far smaller, and a
// huge file is read once by its own load anyway.
constexpr std::uint64_t LargestComparedFile = 64ull * 1024 * 1024;

bool ReadWholeFile(std::string_view fileName, std::string& bytes) {
    const Core::String native = Core::ToNativePath(fileName);
    return Core::ReadRegularFile(native.c_str(), LargestComparedFile, bytes) && !bytes.empty();
}

// The size of a regular file, or 0 when there is none (or it is too large
// to be compared).
std::uint64_t FileSize(std::string_view fileName) {
    std::error_code error;
    const std::filesystem::path path(Core::ToNativePath(fileName).c_str());
    if (!std::filesystem::is_regular_file(path, error))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error || size > LargestComparedFile ? 0 : static_cast<std::uint64_t>(size);
}

// Whether two names end in the same extension, letter case aside: a
// texture loads a file by what its name says it is (an image, or a raw
// surface), so equal bytes under another kind of name are another picture.
bool SameExtension(std::string_view a, std::string_view b) {
    const auto extension = [](std::string_view name) {
        const std::size_t dot = name.find_last_of('.');
        const std::size_t separator = name.find_last_of("/\\");
        if (dot == std::string_view::npos ||
            (separator != std::string_view::npos && separator > dot))
            return std::string_view();
        return name.substr(dot);
    };
    const std::string_view x = extension(a), y = extension(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        return std::tolower(static_cast<unsigned char>(c)) ==
               std::tolower(static_cast<unsigned char>(d));
    });
}

// Pictures decoded ahead of the upload, beyond the one going up and the
// largest (which starts first). A screen-sized background takes one thread
// longer to decode than the rest of a level's sheets take the others, so the
// budget holds those sheets (the menu's come to about 9 MB): with less, the
// workers sit idle beside it and the sheets decode one by one as they go up.
// Every picture decoded ahead is one the level holds once it is up, and its
// decoded copy goes as it goes up, so the budget costs little room (about
// 1 MB more at the peak of a run through the ten levels, from where the heap
// puts things); it keeps a level of many large pictures from holding most of
// them decoded at once besides.
constexpr std::uint64_t AheadBytes = 12ull * 1024 * 1024;

// Finishes the put-off loads of textures on this thread, in their order but
// for the largest picture's. The part of each that needs no rendering
// context (reading, decoding, converting) runs ahead on a few workers, so a
// level's pictures decode side by side while this thread uploads them one
// by one. The largest (a screen-sized background, say) takes one worker
// longest: it starts first and goes up last, so that the others decode and
// go up beside it rather than after it.
void FinishLoadsInOrder(const Core::Vector<Core::Ref<ITexture>>& textures) {
    // The textures whose loads can be prepared, in the order their pixels
    // are first needed: a shared texture's load is its source's.
    Core::Map<const ITexture*, std::size_t> position;
    for (std::size_t i = 0; i < textures.size(); ++i)
        position.emplace(textures[i].Get(), i);
    // A load to prepare ahead, with the bytes it holds until it goes up.
    struct Work {
        ITexture* texture;
        std::uint64_t bytes;
    };
    Core::Vector<Work> ahead;
    Core::Vector<std::size_t> turn(textures.size(), SIZE_MAX);
    Core::Vector<std::size_t> turnOfSource(textures.size(), SIZE_MAX);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const auto source = position.find(textures[i]->GetPixelSource());
        if (source == position.end())
            continue;
        ITexture* loaded = textures[source->second].Get();
        std::size_t& sourceTurn = turnOfSource[source->second];
        if (sourceTurn == SIZE_MAX && loaded->CanPrepareLoading()) {
            sourceTurn = ahead.size();
            ahead.push_back({loaded, loaded->GetPreparedBytes()});
        }
        turn[i] = sourceTurn;
    }
    // The largest to the front of the work, the first of equals.
    const auto largest = static_cast<std::size_t>(
        std::max_element(ahead.begin(), ahead.end(),
                         [](const Work& a, const Work& b) { return a.bytes < b.bytes; }) -
        ahead.begin());
    if (largest != 0 && largest < ahead.size()) {
        const auto at = ahead.begin() + static_cast<std::ptrdiff_t>(largest);
        std::rotate(ahead.begin(), at, at + 1);
        for (std::size_t& t : turn)
            if (t != SIZE_MAX)
                t = t == largest ? 0 : t < largest ? t + 1 : t;
    }
    // One picture has nothing to go beside.
    const std::size_t threads = ahead.size() < 2 ? 0 : PAL::ImageWorkAhead::DefaultThreadCount();
    PAL::ImageWorkAhead work(
        ahead.size(), [&ahead](std::size_t item) { return ahead[item].bytes; },
        [&ahead](std::size_t item) { ahead[item].texture->PrepareLoading(); }, AheadBytes, threads);
    const auto finish = [&](std::size_t i) {
        if (turn[i] != SIZE_MAX)
            work.WaitFor(turn[i]);
        textures[i]->FinishLoading();
    };
    // Work item 0 (with the names sharing its picture) goes up last.
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (turn[i] != 0)
            finish(i);
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (turn[i] == 0)
            finish(i);
}

} // namespace

TextureRegistry::TextureRegistry(Factory factory, bool shareEqualFiles)
    : shareEqualFiles(shareEqualFiles && factory), factory(std::move(factory)),
      generation(++lastGeneration) {
    registryInstance = this;
}

TextureRegistry::~TextureRegistry() {
    if (registryInstance == this)
        registryInstance = nullptr;
}

TextureRegistry::DeferredLoads::DeferredLoads(std::int64_t place) {
    if (registryInstance == nullptr || registryInstance->deferring)
        return;
    registryInstance->deferring = true;
    registryInstance->loadedPlace = place;
    opened = true;
}

TextureRegistry::DeferredLoads::~DeferredLoads() {
    if (!opened || registryInstance == nullptr)
        return;
    registryInstance->deferring = false;
    // Held while they load: a load cannot drop a texture from the registry
    // under the walk.
    FinishLoadsInOrder(HoldLivingTextures());
}

bool TextureRegistry::LoadsDeferred() {
    return registryInstance != nullptr && registryInstance->deferring;
}

void TextureRegistry::NoteChainWanted(std::string_view fileName) {
    if (registryInstance == nullptr || registryInstance->loadedPlace == NoPlace)
        return;
    // A hint: without memory for it the next load makes the chain at its
    // draw again, as this one did.
    try {
        registryInstance->chainsWanted.emplace(registryInstance->loadedPlace,
                                               Core::String(fileName));
    } catch (const std::bad_alloc&) {
    }
}

bool TextureRegistry::ChainWanted(std::string_view fileName) {
    if (registryInstance == nullptr || registryInstance->loadedPlace == NoPlace)
        return false;
    // Without memory for the question, the chain waits for a draw.
    try {
        return registryInstance->chainsWanted.contains(
            {registryInstance->loadedPlace, Core::String(fileName)});
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TextureRegistry::SetLoadedPlace(std::int64_t place) {
    if (registryInstance != nullptr)
        registryInstance->loadedPlace = place;
}

TextureRegistry* TextureRegistry::GetInstance() {
    return registryInstance;
}

std::uint64_t TextureRegistry::Generation() {
    return registryInstance != nullptr ? registryInstance->generation : 0;
}

Core::Ref<ITexture> TextureRegistry::GetTexture(std::string_view fileName, bool mipmaps) {
    if (registryInstance == nullptr || !registryInstance->factory)
        return {};
    auto found = registryInstance->textures.find(fileName);
    if (found != registryInstance->textures.end() && found->second != nullptr)
        return Core::Ref<ITexture>(found->second);
    TextureRegistry& registry = *registryInstance;
    const Core::String name(fileName);
    FileContent content;
    if (TextureOGL* equal = registry.FindEqualFile(fileName, mipmaps, content)) {
        Core::Ref<ITexture> shared(SharedTexture::Create(name, Core::Ref<TextureOGL>(equal)));
        registry.textures[name] = shared.Get();
        return shared;
    }
    Core::Ref<ITexture> texture = registry.factory(name, mipmaps);
    if (!texture)
        return texture;
    registry.textures[name] = texture.Get();
    // Sizes are taken only where equal files are shared, and only OpenGL
    // textures share their pictures.
    content.texture = content.size != 0 ? dynamic_cast<TextureOGL*>(texture.Get()) : nullptr;
    if (content.texture != nullptr)
        registry.contents.push_back(content);
    return texture;
}

TextureOGL* TextureRegistry::FindEqualFile(std::string_view fileName, bool mipmaps,
                                           FileContent& content) const {
    if (!shareEqualFiles)
        return nullptr;
    // Only a file of a living texture's file's size can be equal: most names
    // are settled by their size alone, without reading a byte.
    content.size = FileSize(fileName);
    if (content.size == 0)
        return nullptr;
    content.uploadSettings = static_cast<std::int64_t>(QueryMaxTextureSize()) * 2 +
                             (IsExtensionSupported(NonPowerOfTwoExtension) ? 1 : 0);
    std::string bytes;
    for (const FileContent& known : contents) {
        // A picture every name has let go of has no texture name to share.
        if (known.size != content.size || known.uploadSettings != content.uploadSettings ||
            known.texture->HasMipmaps() != mipmaps || !known.texture->IsPictureHeld() ||
            !SameExtension(fileName, known.texture->GetFileName().c_str()))
            continue;
        // Both files as they are now, byte for byte.
        if (bytes.empty() && !ReadWholeFile(fileName, bytes))
            return nullptr;
        std::string other;
        if (ReadWholeFile(known.texture->GetFileName(), other) && other == bytes)
            return known.texture;
    }
    return nullptr;
}

bool TextureRegistry::Forget(std::string_view fileName, const ITexture* texture) {
    if (registryInstance == nullptr)
        return false;
    auto found = registryInstance->textures.find(fileName);
    if (found == registryInstance->textures.end() || found->second != texture)
        return false;
    registryInstance->textures.erase(found);
    Core::Vector<FileContent>& contents = registryInstance->contents;
    contents.erase(std::remove_if(contents.begin(), contents.end(),
                                  [texture](const FileContent& known) {
                                      return known.texture == texture;
                                  }),
                   contents.end());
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
