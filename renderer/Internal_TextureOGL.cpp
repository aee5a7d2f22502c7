#include "renderer/Internal_TextureOGL.h"

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "renderer/Renderer_TextureSize.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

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

} // namespace

namespace textureOpacity {

// Whether every pixel of surface has alpha 255.
bool OpaqueSurface(const Surface& surface) {
    const std::size_t count =
        static_cast<std::size_t>(std::max(surface.width, 0)) * std::max(surface.height, 0);
    if (count == 0 || surface.pixels.size() < count * 4)
        return false;
    const std::uint8_t* pixels = surface.GetPixels();
    for (std::size_t i = 0; i < count; ++i)
        if (pixels[4 * i + 3] != 255)
            return false;
    return true;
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

TextureOGL::TextureOGL(const Core::String& fileName, bool mipmaps) : fileName(fileName) {
    mipmapsRequested = mipmaps;
    Load(mipmaps);
}

TextureOGL::~TextureOGL() {
    // A texture that outlived its registry outlived the rendering context
    // too: there is no entry to erase and no texture name left to delete.
    if (TextureRegistry::Forget(fileName, this))
        DeleteHandle();
}

void TextureOGL::Load(bool mipmaps) {
    const std::int32_t maxSize = QueryMaxTextureSize();
    const bool npot = IsExtensionSupported(NonPowerOfTwoExtension);
    hasMipmaps = mipmaps;
    if (LoadImageLevels(fileName, mipmaps, npot, maxSize))
        return;
    // Not an image by name, or not decodable: a raw surface file, or the
    // default pattern when there is none.
    const Surface surface(fileName);
    Upload(surface, mipmaps);
}

void TextureOGL::Reload() {
    // The old texture name goes first; loading makes a fresh one.
    DeleteHandle();
    Load(mipmapsRequested);
}

void TextureOGL::Release() {
    DeleteHandle();
}

void TextureOGL::DeleteHandle() {
    opaque = false;
    levelZeroWidth = levelZeroHeight = 0;
    if (!ownsHandle)
        return;
    const GLuint name = handle;
    glDeleteTextures(1, &name);
    ownsHandle = false;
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
    Core::Vector<Core::Ref<Surface>> levels;
    if (!DecodeImageLevels(imageName, mipmaps, npot, maxSize, levels, width, height))
        return false;
    UploadLevels(levels);
    return true;
}

void TextureOGL::UploadLevels(const Core::Vector<Core::Ref<Surface>>& surfaces) {
    const UnpackAlignmentOne alignment;
    const KeepTextureBinding binding;
    GenerateAndBind();
    // Told the chain's last level before the first upload, the driver makes
    // storage for exactly these levels once, instead of guessing and making
    // it again when the texture is first used (about half the upload time
    // on llvmpipe). Sampling is the same: the texture is complete either way.
    if (surfaces.size() > 1 && IsExtensionSupported(TextureLodExtension))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                        static_cast<GLint>(surfaces.size() - 1));
    GLint level = 0;
    bool sourceOpaque = !surfaces.empty();
    for (const Core::Ref<Surface>& surface : surfaces) {
        glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA, surface->width, surface->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, surface->GetPixels());
        sourceOpaque = sourceOpaque && OpaqueSurface(*surface);
    }
    // Every level is ours: an alpha of 255 is stored as the largest alpha of
    // whatever format OpenGL chose (and a format without alpha reads 1), so
    // there is nothing to read back, as there is for GLU's chains.
    opaque = sourceOpaque;
    if (!surfaces.empty()) {
        levelZeroWidth = surfaces.front()->width;
        levelZeroHeight = surfaces.front()->height;
    }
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
