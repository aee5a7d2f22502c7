/*
 * Connects a game object to the engine drawable that shows its particles. AttachDrawable puts the
 * drawable under the object's node and fetches the pointer to its record array, which derived
 * classes fill and Save and Load go through. The construction, copy and load paths use it, so
 * drawable and records change together. Most settings live in the drawable and are passed on to
 * it, while maxParticles, the bounding size and the local-coordinates flag are also kept here.
 * Save and Load must handle the fields in the same order.
 */
#include "framework/Orvane_ParticleSystemBase.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_Camera.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Viewport.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Frustum.h"
#include "pal/PAL_FileSystem.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace Orvane::ParticleSystemBaseDetail {

Core::ClassRegistration registration("Orvane::ParticleSystemBase",
                                     &Core::CreateInstance<Orvane::ParticleSystemBase>);

// A drawing record on file: ten 4-byte floats.
constexpr std::uint32_t RecordBytes = 40;

// Uses the executable's directory when there is no Game instance.
Core::String ResourceFolder() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetDirectory() : Core::String(PAL::GetExecutableDirectory());
}

// The last part of a saved name, after any backslash or slash: a name read
// from a file cannot reach outside the folder it is put in.
std::string_view PlainFileName(std::string_view name) {
    // Either separator counts, so "a\b/fire.png" gives "fire.png", and a name that ends in a
    // separator gives an empty one. The result is a view into the caller's text and must not
    // outlive it.
    const std::size_t separator = name.find_last_of("\\/");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

// Three position values, two scales, the rotation and four colour values make the ten floats of
// RecordBytes. A change here must be matched in that constant and in ReadRecord.
void WriteRecord(Core::File& file, const Engine::Particle& record) {
    file << record.position.x << record.position.y << record.position.z;
    file << record.scaleX << record.scaleY << record.rotation;
    file << record.color.r << record.color.g << record.color.b << record.color.a;
}

void ReadRecord(Core::File& file, Engine::Particle& record) {
    file >> record.position.x >> record.position.y >> record.position.z;
    file >> record.scaleX >> record.scaleY >> record.rotation;
    file >> record.color.r >> record.color.g >> record.color.b >> record.color.a;
}

} // namespace Orvane::ParticleSystemBaseDetail

namespace Orvane {

ParticleSystemBase::ParticleSystemBase(std::string_view texturePath, std::uint32_t maxParticles,
                                       float boundingSize)
    : maxParticles(maxParticles), boundingSize(boundingSize) {
    const Core::Ref<Renderer::ITexture> texture =
        Renderer::TextureRegistry::GetTexture(texturePath, true);
    AttachDrawable(new (__FILE__, __LINE__) Engine::ParticleSystem(texture, maxParticles));
    drawable->SetBoundingSize(boundingSize);
    // The flag is held both here and in the drawable, and the two must agree: the derived
    // simulation reads this one to choose the coordinates it emits in.
    useLocalCoordinates = 1;
    drawable->SetUseLocalCoordinates(true);
}

// The record pointer is not taken from the source. AttachDrawable sets it to the clone's own
// array; otherwise both objects would write into the same records.
ParticleSystemBase::ParticleSystemBase(const ParticleSystemBase& source)
    : GameObject(source), maxParticles(source.maxParticles),
      useLocalCoordinates(source.useLocalCoordinates), boundingSize(source.boundingSize) {
    if (source.drawable)
        AttachDrawable(source.drawable->Clone());
}

ParticleSystemBase::~ParticleSystemBase() = default;

ParticleSystemBase* ParticleSystemBase::Clone() {
    return new (__FILE__, __LINE__) ParticleSystemBase(*this);
}

const char* ParticleSystemBase::GetClassName() const {
    return "Orvane::ParticleSystemBase";
}

std::uint32_t ParticleSystemBase::GetSize() const {
    return sizeof(ParticleSystemBase);
}

// Null detaches the current drawable and leaves the object without records. Any pointer taken from
// the old record array must be dropped after this call.
void ParticleSystemBase::AttachDrawable(const Core::Ref<Engine::ParticleSystem>& newDrawable) {
    if (drawable)
        GetNode()->RemoveChild(drawable);
    drawable = newDrawable;
    // Cleared before the new drawable is looked at, so it cannot go on pointing into the old one's
    // array.
    records = nullptr;
    if (!drawable)
        return;
    GetNode()->AddChild(drawable);
    records = drawable->GetParticles();
}

// --- Drawable settings

void ParticleSystemBase::SetSrcBlendFactor(std::int32_t factor) {
    // The factor is stored in the drawable alone, so without one the value is dropped.
    if (drawable)
        drawable->srcBlendFactor = factor;
}

std::int32_t ParticleSystemBase::GetSrcBlendFactor() const {
    return drawable ? drawable->srcBlendFactor : 0;
}

void ParticleSystemBase::SetDstBlendFactor(std::int32_t factor) {
    if (drawable)
        drawable->dstBlendFactor = factor;
}

std::int32_t ParticleSystemBase::GetDstBlendFactor() const {
    return drawable ? drawable->dstBlendFactor : 0;
}

void ParticleSystemBase::SetUseLocalCoordinates(bool local) {
    // Kept even without a drawable, unlike the blend factors and the HUD flag.
    useLocalCoordinates = local ? 1 : 0;
    if (drawable)
        drawable->SetUseLocalCoordinates(local);
}

void ParticleSystemBase::SetHUDObject(bool hud) {
    if (drawable)
        drawable->SetHUDObject(hud);
}

bool ParticleSystemBase::IsHUDObject() const {
    return drawable && drawable->IsHUDObject();
}

bool ParticleSystemBase::IsInView(const Engine::Camera* camera, int width, int height) const {
    if (camera == nullptr || !drawable)
        return false;
    Math::BoundingBox box;
    drawable->GetWorldBoundingBox(box);
    Math::Frustum frustum;
    camera->GetFrustum(frustum, width, height);
    // Anything but fully outside counts as in view, so a box that is partly visible passes.
    return frustum.ClassifyBox(box) != Math::Classification::Outside;
}

bool ParticleSystemBase::IsInViewport(Viewport* viewport) const {
    if (viewport == nullptr || viewport->GetCamera() == nullptr || !drawable)
        return false;
    Math::BoundingBox box;
    drawable->GetWorldBoundingBox(box);
    Math::Frustum frustum;
    // The same test as IsInView, with the camera and the size taken from the viewport.
    viewport->GetCamera()->GetFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    return frustum.ClassifyBox(box) != Math::Classification::Outside;
}

// --- Saving and loading

Core::File& ParticleSystemBase::Save(Core::File& file) {
    GameObject::Save(file);
    const Core::Ref<Renderer::ITexture> texture = drawable ? drawable->GetTexture() : nullptr;
    // Only the file name is stored, empty without a texture; Load puts the folder in front again.
    file << (texture ? Core::GetFileName(texture->GetFileName()) : Core::String());
    // The records the drawable really has: a system saved without one
    // writes none, so the count always matches what follows.
    const std::uint32_t count = drawable ? drawable->GetMaxParticles() : 0;
    file << count;
    for (std::uint32_t i = 0; i < count; ++i)
        ParticleSystemBaseDetail::WriteRecord(file, records[i]);
    file << boundingSize;
    // Going through the getters lets a system without a drawable save 0 for both factors and for
    // the HUD flag.
    file << GetSrcBlendFactor() << GetDstBlendFactor();
    file << static_cast<std::uint8_t>(IsHUDObject() ? 1 : 0) << useLocalCoordinates;
    return file;
}

Core::File& ParticleSystemBase::Load(Core::File& file) {
    GameObject::Load(file);
    Core::String fileName;
    file >> fileName;
    const std::uint32_t count = Core::ReadCount(file, ParticleSystemBaseDetail::RecordBytes);
    // A failure up to here returns before the drawable is replaced, so the old one and its records
    // stay in place.
    if (file.Failed())
        return file;

    // Only the file name counts: folders in it are dropped, so a saved name
    // cannot reach outside the particle textures' folder.
    const Core::String path = ParticleSystemBaseDetail::ResourceFolder() +
                              "\\Resources\\ParticleSystems\\" +
                              Core::String(ParticleSystemBaseDetail::PlainFileName(fileName));
    const Core::Ref<Renderer::ITexture> texture = Renderer::TextureRegistry::GetTexture(path, true);
    // Must equal the new drawable's record count: the derived Load compares its slot count with
    // it, and the derived WriteRecord uses it as its index limit.
    maxParticles = count;
    AttachDrawable(new (__FILE__, __LINE__) Engine::ParticleSystem(texture, count));
    // The visibility was loaded before this drawable existed, so it is set again now that the
    // drawable is attached.
    SetVisible(GetVisible());
    for (std::uint32_t i = 0; i < count; ++i)
        ParticleSystemBaseDetail::ReadRecord(file, records[i]);

    // The settings are read into locals and applied only when all of them arrived. If the file
    // ends early, the new drawable keeps the settings it was created with.
    float size = boundingSize;
    std::int32_t source = drawable->srcBlendFactor;
    std::int32_t destination = drawable->dstBlendFactor;
    std::uint8_t hud = 0, local = 1;
    file >> size >> source >> destination >> hud >> local;
    if (file.Failed())
        return file;
    boundingSize = size;
    drawable->SetBoundingSize(size);
    drawable->srcBlendFactor = source;
    drawable->dstBlendFactor = destination;
    drawable->SetHUDObject(hud != 0);
    // Goes through the setter so that the member and the drawable get the same value.
    SetUseLocalCoordinates(local != 0);
    return file;
}

} // namespace Orvane
