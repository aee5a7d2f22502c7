#include "engine/Engine_SpriteAnimation.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "engine/Engine_ResourcePath.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace Engine {

namespace {
Core::ClassRegistration spriteAnimationRegistration("Engine::SpriteAnimation",
                                                    &Core::CreateInstance<Engine::SpriteAnimation>);

// Bytes of one frame in the record: u32 column, u32 row, float delay.
constexpr std::uint32_t AnimationFrameRecordSize = 12;

const SpriteAnimationFrame noAnimationFrame;
} // namespace

SpriteAnimation::SpriteAnimation() = default;

SpriteAnimation::SpriteAnimation(const Core::Ref<Renderer::ITexture>& texture,
                                 std::uint32_t frameWidth, std::uint32_t frameHeight,
                                 const Frames& frames)
    : frames(frames), texture(texture),
      loopEndingFrame(frames.empty() ? 0 : static_cast<std::uint32_t>(frames.size()) - 1),
      frameWidth(frameWidth), frameHeight(frameHeight) {}

SpriteAnimation::~SpriteAnimation() = default;

const SpriteAnimationFrame& SpriteAnimation::GetFrame(std::uint32_t index) const {
    return index < frames.size() ? frames[index] : noAnimationFrame;
}

Core::File& SpriteAnimation::Save(Core::File& file) {
    file << static_cast<std::uint32_t>(frames.size());
    for (const SpriteAnimationFrame& frame : frames)
        file << frame.column << frame.row << frame.delay;
    file << name;
    file << (texture ? Core::GetFileName(texture->GetFileName()) : Core::String());
    file << loopStartingFrame << loopEndingFrame << frameWidth << frameHeight;
    return file;
}

Core::File& SpriteAnimation::Load(Core::File& file) {
    const std::uint32_t count = Core::ReadCount(file, AnimationFrameRecordSize);
    frames.reserve(frames.size() + count);
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        SpriteAnimationFrame frame;
        file >> frame.column >> frame.row >> frame.delay;
        // A sprite's frame clock passes the delay to turn the frame: a delay
        // that is not a number is never passed (the animation stands still
        // for good). Every delay the game gives is a finite time, not below 0.
        if (!file.Failed() && Core::RequireUsable(file, Core::IsFiniteNonNegative(frame.delay)))
            frames.push_back(frame);
    }
    file >> name;
    Core::String textureName;
    file >> textureName;
    // An animation saved without a texture comes back without one.
    if (!file.Failed() && !textureName.empty())
        texture = RecordTexture(textureName, true);
    file >> loopStartingFrame >> loopEndingFrame >> frameWidth >> frameHeight;
    // A frame lies inside its sheet, and no sheet is wider or taller than
    // MaxFrameSide (no renderer takes such a texture): the sides the game
    // gives pass, and their signed and float forms stay exact.
    Core::RequireUsable(file, frameWidth <= MaxFrameSide && frameHeight <= MaxFrameSide);
    return file;
}

const char* SpriteAnimation::GetClassName() const {
    return "Engine::SpriteAnimation";
}

std::uint32_t SpriteAnimation::GetSize() const {
    return sizeof(SpriteAnimation);
}

} // namespace Engine
