#include "renderer/Internal_TextureOGL.h"

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_SharedTexture.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "renderer/Renderer_TextureSize.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace Renderer {

namespace {

constexpr std::string_view NonPowerOfTwoExtension = "GL_ARB_texture_non_power_of_two";
// Level ranges of a texture (GL_TEXTURE_MAX_LEVEL), core since OpenGL 1.2.
constexpr std::string_view TextureLodExtension = "GL_SGIS_texture_lod";

// Byte-aligned rows for the duration of an upload; the previous alignment
// comes back afterwards.
class UnpackAlignmentOne {
public:
    UnpackAlignmentOne() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignmentOne() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved); }
    UnpackAlignmentOne(const UnpackAlignmentOne&) = delete;
    UnpackAlignmentOne& operator=(const UnpackAlignmentOne&) = delete;

private:
    GLint saved = 4;
};

// For its lifetime, the texture bound on the selected unit stays what it
// was outside: the renderer knows what it bound and binds nothing twice, so
// uploading a texture must not change the binding behind its back.
class KeepTextureBinding {
public:
    KeepTextureBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved); }
    ~KeepTextureBinding() {
        const auto name = static_cast<GLuint>(saved);
        // A name deleted meanwhile is unbound already; binding it again would
        // make a new, empty texture.
        glBindTexture(GL_TEXTURE_2D, name != 0 && glIsTexture(name) == GL_TRUE ? name : 0);
    }
    KeepTextureBinding(const KeepTextureBinding&) = delete;
    KeepTextureBinding& operator=(const KeepTextureBinding&) = delete;

private:
    GLint saved = 0;
};

// Level 0 alone goes up straight from the decoder's buffer. Without level
// ranges a mipmapped texture with level 0 alone would be incomplete: the
// whole chain is made at once then.
bool LevelZeroAlone(bool mipmaps) {
    return !mipmaps || IsExtensionSupported(TextureLodExtension);
}

} // namespace

namespace textureOpacity {

// Whether every pixel of surface has alpha 255.
bool OpaqueSurface(const Surface& surface) {
    const std::size_t count =
        static_cast<std::size_t>(std::max(surface.width, 0)) * std::max(surface.height, 0);
    return surface.pixels.size() >= count * 4 && OpaquePixels(surface.GetPixels(), count);
}

// Whether every level of the texture bound to GL_TEXTURE_2D has alpha 255
// everywhere, as OpenGL holds it (levels GLU made included).
bool BoundLevelsOpaque() {
    GLint savedAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Core::Vector<std::uint8_t> alpha;
    bool opaque = true;
    GLint level = 0;
    for (; opaque && level < 32; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width <= 0 || height <= 0)
            break;
        alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
        opaque = std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; });
    }
    glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
    return opaque && level > 0;
}

} // namespace textureOpacity

using textureOpacity::BoundLevelsOpaque;
using textureOpacity::OpaqueSurface;

std::int32_t QueryMaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return std::max<GLint>(size, 64);
}

Core::Ref<TextureOGL> TextureOGL::Create(const Core::String& fileName, bool mipmaps) {
    return Core::Ref<TextureOGL>(new (__FILE__, __LINE__) TextureOGL(fileName, mipmaps));
}

TextureOGL::TextureOGL(const Core::String& fileName, bool mipmaps)
    : fileName(fileName), registryGeneration(TextureRegistry::Generation()) {
    mipmapsRequested = mipmaps;
    // Put off, the texture answers its size from the header until its
    // pixels are loaded, exactly as they would be now.
    std::int32_t headerWidth = 0, headerHeight = 0;
    if (TextureRegistry::LoadsDeferred() && ReadImageSize(fileName, headerWidth, headerHeight)) {
        hasMipmaps = mipmaps;
        width = headerWidth;
        height = headerHeight;
        loadPending = true;
        preparable = LevelZeroAlone(mipmaps);
        preparedNpot = IsExtensionSupported(NonPowerOfTwoExtension);
        preparedMaxSize = QueryMaxTextureSize();
        chainAhead = mipmaps && TextureRegistry::ChainWanted(fileName);
        return;
    }
    Load(mipmaps);
}

TextureOGL::~TextureOGL() {
    // No sharer is left: each holds a counted reference.
    TextureRegistry::Forget(fileName, this);
    DeleteHandle();
}

void TextureOGL::Load(bool mipmaps) {
    const std::int32_t maxSize = QueryMaxTextureSize();
    const bool npot = IsExtensionSupported(NonPowerOfTwoExtension);
    hasMipmaps = mipmaps;
    if (!LoadImageLevels(fileName, mipmaps, npot, maxSize))
        LoadOtherThanImage(mipmaps);
}

void TextureOGL::LoadOtherThanImage(bool mipmaps) {
    // Not an image by name, or not decodable: a raw surface file, or the
    // default pattern when there is none.
    const Surface surface(fileName);
    Upload(surface, mipmaps);
}

void TextureOGL::PrepareLoading() {
    if (!preparable || prepared)
        return;
    // Without memory the load is left to FinishLoading, which loads the file
    // itself and fails on the context's thread as a load there does.
    prepared =
        PrepareLevelZeroAhead(fileName, preparedNpot, preparedMaxSize, mipmapsRequested, chainAhead);
}

std::uint64_t TextureOGL::GetPreparedBytes() const {
    if (!chainAhead)
        return ITexture::GetPreparedBytes();
    std::uint64_t bytes = 0;
    for (const TextureSize& level : TextureLevelSizes(
             TargetTextureSize(width, height, preparedNpot, preparedMaxSize), true))
        bytes += static_cast<std::uint64_t>(level.width) *
                 static_cast<std::uint64_t>(level.height) * 4;
    return bytes;
}

void TextureOGL::FinishLoading() {
    if (!loadPending)
        return;
    loadPending = false;
    const std::unique_ptr<PreparedLevelZero> levelZero = std::move(prepared);
    // Not prepared (no memory for it there): loaded here as a whole.
    if (!levelZero) {
        Load(mipmapsRequested);
        return;
    }
    hasMipmaps = mipmapsRequested;
    // Not decodable there, nor here: as a load without preparing goes on.
    if (!levelZero->IsReady()) {
        LoadOtherThanImage(mipmapsRequested);
        return;
    }
    UploadPrepared(*levelZero, mipmapsRequested);
}

void TextureOGL::UploadPrepared(PreparedLevelZero& levelZero, bool mipmaps) {
    format = 0;
    width = levelZero.decodedWidth;
    height = levelZero.decodedHeight;
    levelZero.Use([this, &levelZero, mipmaps](std::uint8_t* pixels, std::int32_t w,
                                              std::int32_t h) {
        if (mipmaps && !levelZero.below.empty()) {
            UploadChain(pixels, w, h, levelZero.below);
            // With level 0 opaque, every level is.
            opaque = levelZero.opaque;
        } else {
            UploadLevelZero(pixels, w, h, mipmaps, levelZero.opaque, std::move(levelZero.undo));
        }
    });
}

void TextureOGL::Reload() {
    // The old texture name goes first, unless names sharing the picture
    // still show it: they keep it. Loading makes a fresh one.
    if (!sharers.empty())
        HandOverToSharers();
    loadPending = false;
    prepared.reset();
    DeleteHandle();
    holdsOwnName = true;
    Load(mipmapsRequested);
}

void TextureOGL::Release() {
    holdsOwnName = false;
    DeleteHandleIfUnheld();
}

void TextureOGL::AddSharer(SharedTexture& sharer) {
    sharers.push_back(&sharer);
}

void TextureOGL::RemoveSharer(SharedTexture& sharer) {
    sharers.erase(std::remove(sharers.begin(), sharers.end(), &sharer), sharers.end());
    DeleteHandleIfUnheld();
}

void TextureOGL::DeleteHandleIfUnheld() {
    if (IsPictureHeld())
        return;
    loadPending = false;
    prepared.reset();
    DeleteHandle();
}

void TextureOGL::HandOverToSharers() {
    // The sharers' references to this texture go below; the caller's may be
    // the only one left.
    const Core::Ref<TextureOGL> self(this);
    SettleLoad();
    const Core::Ref<TextureOGL> keeper(new (__FILE__, __LINE__) TextureOGL());
    TextureOGL& k = *keeper;
    k.width = width;
    k.height = height;
    k.handle = handle;
    k.format = format;
    k.fileName = fileName;
    k.mipmapsRequested = mipmapsRequested;
    k.hasMipmaps = hasMipmaps;
    k.opaque = opaque;
    k.levelZeroWidth = levelZeroWidth;
    k.levelZeroHeight = levelZeroHeight;
    k.ownsHandle = std::exchange(ownsHandle, false);
    k.registryGeneration = registryGeneration;
    k.chainPending = std::exchange(chainPending, false);
    k.levelZeroBleed = std::move(levelZeroBleed);
    // Held by the sharers alone.
    k.holdsOwnName = false;
    k.sharers = std::move(sharers);
    sharers.clear();
    for (SharedTexture* sharer : k.sharers)
        sharer->ShowPicture(keeper);
}

void TextureOGL::DeleteHandle() {
    opaque = false;
    levelZeroWidth = levelZeroHeight = 0;
    chainPending = false;
    levelZeroBleed = BleedUndo();
    if (!ownsHandle)
        return;
    ownsHandle = false;
    // A texture that outlived its registry outlived the rendering context
    // too: there is no texture name left to delete.
    if (registryGeneration == 0 || registryGeneration != TextureRegistry::Generation())
        return;
    const GLuint name = handle;
    glDeleteTextures(1, &name);
}

void TextureOGL::GenerateAndBind() {
    GLuint name = 0;
    glGenTextures(1, &name);
    handle = name;
    ownsHandle = true;
    glBindTexture(GL_TEXTURE_2D, name);
}

bool TextureOGL::LoadImageLevels(std::string_view imageName, bool mipmaps, bool npot,
                                 std::int32_t maxSize) {
    width = 0;
    height = 0;
    format = 0;
    if (LevelZeroAlone(mipmaps)) {
        PreparedLevelZero levelZero;
        if (!levelZero.Prepare(imageName, npot, maxSize, mipmaps))
            return false;
        UploadPrepared(levelZero, mipmaps);
        return true;
    }
    Core::Vector<Core::Ref<Surface>> levels;
    if (!DecodeImageLevels(imageName, mipmaps, npot, maxSize, levels, width, height))
        return false;
    UploadLevels(levels);
    return true;
}

namespace {

// Whether the texture bound to GL_TEXTURE_2D keeps level 0's red, green,
// blue and alpha in 8 bits each, so that it reads back as uploaded.
bool BoundLevelZeroHoldsEightBits() {
    for (const GLenum channel :
         {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}) {
        GLint bits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channel, &bits);
        if (bits != 8)
            return false;
    }
    return true;
}

} // namespace

void TextureOGL::UploadLevelZero(std::uint8_t* pixels, std::int32_t levelWidth,
                                 std::int32_t levelHeight, bool mipmapped, bool levelOpaque,
                                 BleedUndo undo) {
    // A single texel is a whole chain.
    const bool chain = mipmapped && TextureLevelSizes({levelWidth, levelHeight}, true).size() > 1;
    const UnpackAlignmentOne alignment;
    const KeepTextureBinding binding;
    GenerateAndBind();
    // Complete with level 0 alone, whatever the filter; the driver makes
    // storage for that one level.
    if (chain)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, levelWidth, levelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    // Each level below averages the alphas of the one above: with level 0
    // opaque, every level is.
    opaque = levelOpaque;
    levelZeroWidth = levelWidth;
    levelZeroHeight = levelHeight;
    if (!chain)
        return;
    // Kept for as long as the chain is not made: no room to spare.
    levelZeroBleed = std::move(undo);
    levelZeroBleed.texels.shrink_to_fit();
    levelZeroBleed.colours.shrink_to_fit();
    chainPending = true;
    if (!BoundLevelZeroHoldsEightBits())
        UploadLevelsBelow(pixels);
}

void TextureOGL::MakeMipChain() const {
    if (!chainPending)
        return;
    const KeepTextureBinding binding;
    glBindTexture(GL_TEXTURE_2D, handle);
    // Written whole by the read back, so not zeroed first: for a screen-sized
    // picture the zeroing cost as much as the read.
    std::unique_ptr<std::uint8_t[]> levelZero(new std::uint8_t[
        static_cast<std::size_t>(levelZeroWidth) * static_cast<std::size_t>(levelZeroHeight) * 4]);
    GLint savedAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A read that failed left the buffer unwritten: the texture then keeps
    // level 0 alone, which is complete, rather than a chain made of
    // whatever the buffer held. Nothing else reads the error flags, so the
    // ones still raised by earlier calls are cleared first (each flag once;
    // bounded all the same).
    for (int flags = 0; flags < 8 && glGetError() != GL_NO_ERROR; ++flags) {
    }
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, levelZero.get());
    const bool read = glGetError() == GL_NO_ERROR;
    glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
    if (!read) {
        chainPending = false;
        levelZeroBleed = BleedUndo();
        return;
    }
    if (!UploadLevelsBelow(levelZero.get()))
        return;
    // Level 0 again, as read, now that the driver holds storage for the
    // whole chain: level 0 moves into it here and its old storage goes at
    // once. Left alone, the driver copies it across at the next draw, when
    // the old storage, the chain's and the read-back (freed, but still in
    // the heap) are all resident: three copies of a screen-sized picture at
    // the menu's first frame instead of two.
    const UnpackAlignmentOne alignment;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, levelZeroWidth, levelZeroHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levelZero.get());
    TextureRegistry::NoteChainWanted(fileName);
}

bool TextureOGL::UploadLevelsBelow(std::uint8_t* levelZero) const {
    const auto below = static_cast<GLint>(
        TextureLevelSizes({levelZeroWidth, levelZeroHeight}, true).size() - 1);
    const UnpackAlignmentOne alignment;
    GLint level = 0;
    // Each level goes up from the scratch buffer it was made in.
    const auto upload = [&level, below](std::uint8_t* pixels, std::int32_t width,
                                        std::int32_t height) {
        if (level++ == 0)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, below);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    };
    MakeLevelsBelow(levelZero, levelZeroWidth, levelZeroHeight, levelZeroBleed, upload);
    // Without the levels the range stays at level 0, which is complete.
    chainPending = false;
    levelZeroBleed = BleedUndo();
    return level > 0;
}

void TextureOGL::UploadLevels(const Core::Vector<Core::Ref<Surface>>& surfaces) {
    if (surfaces.empty())
        return;
    const Surface& levelZero = *surfaces.front();
    UploadChain(levelZero.GetPixels(), levelZero.width, levelZero.height,
                std::span(surfaces).subspan(1));
    // Every level is ours: an alpha of 255 is stored as the largest alpha of
    // whatever format OpenGL chose (and a format without alpha reads 1), so
    // there is nothing to read back, as there is for GLU's chains.
    opaque = std::all_of(surfaces.begin(), surfaces.end(),
                         [](const Core::Ref<Surface>& surface) { return OpaqueSurface(*surface); });
}

void TextureOGL::UploadChain(const std::uint8_t* pixels, std::int32_t levelWidth,
                             std::int32_t levelHeight, std::span<const Core::Ref<Surface>> below) {
    const UnpackAlignmentOne alignment;
    const KeepTextureBinding binding;
    GenerateAndBind();
    // Told the chain's last level before the first upload, the driver makes
    // storage for exactly these levels once, instead of guessing (or holding
    // level 0 alone) and making it again when the texture is first used, with
    // level 0 moved across (about half the upload time on llvmpipe).
    // Sampling is the same: the texture is complete either way.
    if (!below.empty() && IsExtensionSupported(TextureLodExtension))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(below.size()));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, levelWidth, levelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    GLint level = 0;
    for (const Core::Ref<Surface>& surface : below)
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA, surface->width, surface->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, surface->GetPixels());
    levelZeroWidth = levelWidth;
    levelZeroHeight = levelHeight;
}

void TextureOGL::Upload(const Surface& surface, bool mipmaps) {
    format = 0;
    width = surface.width;
    height = surface.height;
    const UnpackAlignmentOne alignment;
    const KeepTextureBinding binding;
    GenerateAndBind();

    const bool sourceOpaque = OpaqueSurface(surface);
    if (mipmaps) {
        hasMipmaps = true;
        levelZeroWidth = levelZeroHeight = 0;
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                          surface.GetPixels());
        opaque = sourceOpaque && BoundLevelsOpaque();
        return;
    }
    hasMipmaps = false;
    const std::int32_t maxSize = QueryMaxTextureSize();
    const bool npot = IsExtensionSupported(NonPowerOfTwoExtension);
    const bool tooLarge = width > maxSize || height > maxSize;
    const bool needsPowerOfTwo = !npot && (!IsPowerOfTwo(static_cast<std::uint32_t>(width)) ||
                                           !IsPowerOfTwo(static_cast<std::uint32_t>(height)));
    if (!tooLarge && !needsPowerOfTwo) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     surface.GetPixels());
        levelZeroWidth = width;
        levelZeroHeight = height;
        opaque = sourceOpaque && BoundLevelsOpaque();
        return;
    }
    // Rescaled to powers of two (whatever npot says), each side limited to
    // the hardware's largest texture.
    const TextureSize target = TargetTextureSize(width, height, false, maxSize);
    Core::Vector<std::uint8_t> scaled(static_cast<std::size_t>(target.width) * target.height * 4);
    gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, surface.GetPixels(), target.width,
                  target.height, GL_UNSIGNED_BYTE, scaled.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target.width, target.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, scaled.data());
    levelZeroWidth = target.width;
    levelZeroHeight = target.height;
    opaque = sourceOpaque && BoundLevelsOpaque();
}

} // namespace Renderer
