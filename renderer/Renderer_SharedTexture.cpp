/*
 * Answers texture queries by forwarding them to a picture that several file names share. The
 * holding flag records whether this name is among the picture's sharers: construction and Reload
 * set it, LetGo clears it. The reference to the picture outlasts the hold, so the getters still
 * work after Release.
 */
#include "renderer/Renderer_SharedTexture.h"

#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace Renderer {

Core::Ref<SharedTexture> SharedTexture::Create(const Core::String& fileName,
                                               const Core::Ref<TextureOGL>& picture) {
    return Core::Ref<SharedTexture>(new (__FILE__, __LINE__) SharedTexture(fileName, picture));
}

SharedTexture::SharedTexture(const Core::String& fileName, const Core::Ref<TextureOGL>& picture)
    : fileName(fileName), picture(picture) {
    picture->AddSharer(*this);
    holding = true;
}

SharedTexture::~SharedTexture() {
    TextureRegistry::Forget(fileName, this);
    LetGo();
}

// The holding flag stays as it was; only the reference changes.
void SharedTexture::ShowPicture(const Core::Ref<TextureOGL>& keeper) {
    picture = keeper;
}

// The flag makes repeated calls harmless, such as Release followed by the destructor.
void SharedTexture::LetGo() {
    if (holding)
        picture->RemoveSharer(*this);
    holding = false;
}

std::int32_t SharedTexture::GetWidth() const {
    return picture->GetWidth();
}

std::int32_t SharedTexture::GetHeight() const {
    return picture->GetHeight();
}

std::int32_t SharedTexture::GetFormat() const {
    return picture->GetFormat();
}

std::int32_t SharedTexture::GetType() const {
    return picture->GetType();
}

std::uint32_t SharedTexture::GetHandle() const {
    return picture->GetHandle();
}

bool SharedTexture::HasMipmaps() const {
    return picture->HasMipmaps();
}

void SharedTexture::FinishLoading() {
    picture->FinishLoading();
}

const ITexture* SharedTexture::GetPixelSource() const {
    return picture.Get();
}

void SharedTexture::Reload() {
    // Read first, since picture is replaced below and the new texture must match the old one's
    // mipmap choice.
    const bool mipmaps = picture->HasMipmaps();
    LetGo();
    // A texture of this name's file that no registry entry names: this name
    // is its one holder, as a sharer, so that its Release works as before.
    const Core::Ref<TextureOGL> own = TextureOGL::Create(fileName, mipmaps);
    // Joins before the texture's own hold is released, so the texture name is never without a
    // holder.
    own->AddSharer(*this);
    own->Release();
    picture = own;
    holding = true;
}

void SharedTexture::Release() {
    LetGo();
}

} // namespace Renderer
