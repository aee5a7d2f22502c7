/*
 * Plays frame animations and turns the current frame into one textured quad. Update moves
 * currentFrame on through AdvanceFrame; Render combines the frame size, as a scale on the parent's
 * matrix, with the cell of the sheet, as a texture matrix, and submits the result.
 * currentAnimation and currentFrame are plain indices that a load or a change of animation can
 * leave out of range, so advancing and drawing check the first and clamp the second before using
 * them.
 */
#include "engine/Engine_Sprite.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Core::ClassRegistration spriteRegistration("Engine::Sprite", &Core::CreateInstance<Engine::Sprite>);

// Gives GetCurrentFrame something that outlives the call to refer to when there is no frame.
const SpriteAnimationFrame noFrame;

// Texels of a sheet per cell, as a texture-coordinate step: computed in
// double, kept as float; 0 for a sheet without texels.
float CellStep(std::uint32_t cellSize, std::int32_t textureSize) {
    if (textureSize <= 0)
        return 0.0f;
    // A 32-texel cell on a 256-texel sheet gives 0.125, so eight steps cross the sheet.
    return static_cast<float>(static_cast<double>(cellSize) / static_cast<double>(textureSize));
}
} // namespace

Sprite::Sprite() = default;

Sprite::Sprite(const Animations& list) {
    SetAnimations(list);
}

Sprite::Sprite(const Sprite& other)
    : Drawable(other), animations(other.animations), modulationColor(other.modulationColor),
      opacity(other.opacity), frameClock(other.frameClock), animationSpeed(other.animationSpeed),
      currentFrame(other.currentFrame), currentAnimation(other.currentAnimation),
      endOfAnimation(other.endOfAnimation), loop(other.loop), playing(other.playing),
      paused(other.paused), flipHorizontal(other.flipHorizontal), flipVertical(other.flipVertical) {
}

Sprite::~Sprite() = default;

Sprite* Sprite::Clone() {
    return new (__FILE__, __LINE__) Sprite(*this);
}

void Sprite::SetAnimations(const Animations& list) {
    animations = list;
    // The indices and play state belonged to the old list, so they are reset together with it.
    ResetState();
}

void Sprite::ResetState() {
    modulationColor = Math::Color::White;
    opacity = 1.0f;
    frameClock = 0.0f;
    animationSpeed = 1.0f;
    currentFrame = 0;
    currentAnimation = 0;
    endOfAnimation = false;
    loop = true;
    playing = false;
    paused = false;
    flipHorizontal = false;
    flipVertical = false;
    // The unit quad before the frame scale.
    boundingVolume.SetBox(BoundingVolume::MakeBox({-0.5f, -0.5f, -1.0f}, {0.5f, 0.5f, 0.0f}));
}

Core::File& Sprite::Save(Core::File& file) {
    Node::Save(file);
    file << static_cast<std::uint32_t>(animations.size());
    for (const Core::Ref<SpriteAnimation>& animation : animations)
        file.WriteObject(animation.Get());
    // Load reads these fields back in exactly this order with nothing between them to tell them
    // apart, so a change here needs the same change there.
    file << modulationColor << opacity << frameClock << animationSpeed;
    file << currentFrame << currentAnimation;
    file << endOfAnimation << loop << playing << paused << flipHorizontal << flipVertical;
    return file;
}

Core::File& Sprite::Load(Core::File& file) {
    Node::Load(file);
    // Each reference takes at least its present byte.
    const std::uint32_t count = Core::ReadCount(file, 1);
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        Core::Ref<SpriteAnimation> animation(file.ReadObjectAs<SpriteAnimation>());
        // Keeps null references out of the list, because the other methods dereference its
        // elements without a test.
        if (animation)
            animations.push_back(animation);
    }
    file >> modulationColor >> opacity >> frameClock >> animationSpeed;
    file >> currentFrame >> currentAnimation;
    file >> endOfAnimation >> loop >> playing >> paused >> flipHorizontal >> flipVertical;
    return file;
}

const char* Sprite::GetClassName() const {
    return "Engine::Sprite";
}

std::uint32_t Sprite::GetSize() const {
    return sizeof(Sprite);
}

Core::Ref<SpriteAnimation> Sprite::GetAnimation(std::uint32_t index) const {
    return index < animations.size() ? animations[index] : Core::Ref<SpriteAnimation>();
}

Core::String Sprite::GetCurrentAnimationName() const {
    return currentAnimation < animations.size() ? animations[currentAnimation]->GetName()
                                                : Core::String();
}

// A result other than null promises at least one frame, which lets callers compute the count minus
// 1 without unsigned wrap-around. The pointer is borrowed from the list and does not keep the
// animation alive.
const SpriteAnimation* Sprite::PlayableAnimation() const {
    if (currentAnimation >= animations.size())
        return nullptr;
    const SpriteAnimation* animation = animations[currentAnimation].Get();
    return animation->GetFramesCount() > 0 ? animation : nullptr;
}

void Sprite::SetCurrentAnimationIndex(std::uint32_t index, bool force) {
    if (index >= animations.size() || (index == currentAnimation && !force))
        return;
    currentAnimation = index;
    // An animation without frames still becomes current, but the frame, clock and end mark keep
    // their old values. The play state is untouched either way, so a playing sprite goes straight
    // on with the new animation.
    if (animations[index]->GetFramesCount() > 0) {
        currentFrame = 0;
        frameClock = 0.0f;
        endOfAnimation = false;
    }
}

// FindAnimation answers 0 for an unknown name, so such a name selects the first animation.
void Sprite::SetCurrentAnimationName(const Core::String& name, bool force) {
    SetCurrentAnimationIndex(FindAnimation(name), force);
}

std::uint32_t Sprite::FindAnimation(const Core::String& name) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i]->GetName() == name)
            return static_cast<std::uint32_t>(i);
    return 0;
}

void Sprite::SetCurrentFrameIndex(std::uint32_t index, bool force) {
    const SpriteAnimation* animation = PlayableAnimation();
    if (animation == nullptr || index >= animation->GetFramesCount())
        return;
    // Asking again for the frame already shown leaves its clock running, so a caller may repeat
    // the request every update without holding the animation back.
    if (force || index != currentFrame) {
        currentFrame = index;
        frameClock = 0.0f;
    }
    endOfAnimation = false;
}

void Sprite::GoToFirstFrame(bool force) {
    SetCurrentFrameIndex(0, force);
}

void Sprite::GoToLastFrame(bool force) {
    if (const SpriteAnimation* animation = PlayableAnimation())
        SetCurrentFrameIndex(animation->GetFramesCount() - 1, force);
}

const SpriteAnimationFrame& Sprite::GetCurrentFrame() const {
    const SpriteAnimation* animation = PlayableAnimation();
    if (animation == nullptr)
        return noFrame;
    // Clamps only what is read and leaves currentFrame alone: index 7 in a five-frame animation
    // yields frame 4.
    return animation->GetFrame(std::min(currentFrame, animation->GetFramesCount() - 1));
}

void Sprite::Play(bool play) {
    if (play) {
        // A sprite that ran out without looping is neither playing nor paused and has the end
        // marked, so it starts over. One paused with the end marked resumes where it stood.
        if (!playing && !paused && endOfAnimation)
            currentFrame = 0;
        playing = true;
        paused = false;
    } else {
        // The frame clock stays as it was.
        playing = false;
        paused = false;
        currentFrame = 0;
    }
}

// AdvanceFrame looks only at playing; paused tells Play to resume without a rewind.
void Sprite::Pause() {
    playing = false;
    paused = true;
}

void Sprite::Update(float dt) {
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    AdvanceFrame(dt);
}

void Sprite::AdvanceFrame(float dt) {
    const SpriteAnimation* animation = PlayableAnimation();
    if (animation == nullptr)
        return;
    const float step = animationSpeed * dt;
    if (!playing)
        return;

    const std::uint32_t count = animation->GetFramesCount();
    // A frame left past the end (a load, a shorter animation) is the last.
    currentFrame = std::min(currentFrame, count - 1);
    // For a looping sprite the mark therefore lasts one advancing update: it is cleared here and
    // set again only when the frame wraps.
    endOfAnimation = false;
    frameClock += step;
    // Written as a negated "greater than" so that a clock or delay that is not a number also holds
    // the frame; "less or equal" would let it move on.
    if (!(frameClock > animation->GetFrame(currentFrame).delay))
        return;

    // The time beyond the delay is dropped: at most one frame per update.
    frameClock = 0.0f;
    ++currentFrame;
    if (loop) {
        // A loop range beyond the frames ends at the last frame.
        const std::uint32_t last = std::min(animation->GetLoopEndingFrame(), count - 1);
        // With ten frames and a loop from 2 to 5, frame 5 steps to 6 and wraps to 2. A frame
        // beyond the range, such as 8, also jumps to 2 on its next step.
        if (currentFrame > last) {
            currentFrame = std::min(animation->GetLoopStartingFrame(), count - 1);
            endOfAnimation = true;
        }
    } else if (currentFrame >= count) {
        currentFrame = count - 1;
        endOfAnimation = true;
        // Later updates now return before the line that clears the end mark, so the mark stays
        // set.
        playing = false;
    }
}

Math::Matrix4 Sprite::GetFrameScale() const {
    const SpriteAnimation* animation =
        currentAnimation < animations.size() ? animations[currentAnimation].Get() : nullptr;
    // Without an animation the scale flattens the box to no width and no height. An animation that
    // has a size but no frames still gets its full scale here, unlike in PlayableAnimation.
    if (animation == nullptr)
        return Math::Matrix4::Scale(0.0f, 0.0f, 1.0f);
    const auto width = static_cast<float>(animation->GetFrameWidth());
    const auto height = static_cast<float>(animation->GetFrameHeight());
    // The unit box is centred in x and y, so a negative factor mirrors in place: a flipped width
    // of 32 runs from 16 to -16.
    return Math::Matrix4::Scale(flipHorizontal ? -width : width, flipVertical ? -height : height,
                                1.0f);
}

Math::Matrix4 Sprite::GetFrameTextureMatrix() const {
    const SpriteAnimation* animation = PlayableAnimation();
    if (animation == nullptr)
        return Math::Matrix4();
    const Core::Ref<Renderer::ITexture> texture = animation->GetTexture();
    const float su = CellStep(animation->GetFrameWidth(), texture ? texture->GetWidth() : 0);
    const float sv = CellStep(animation->GetFrameHeight(), texture ? texture->GetHeight() : 0);
    const SpriteAnimationFrame& frame = GetCurrentFrame();
    // Only the low 8 bits of a cell's column and row count.
    const auto column = static_cast<float>(frame.column & 0xFFu);
    const auto row = static_cast<float>(frame.row & 0xFFu);
    // The shortcut below matches the full product only for finite steps, since zero times infinity
    // is not a number.
    if (!std::isfinite(su) || !std::isfinite(sv))
        return Math::Matrix4::Translation(column * su, row * sv, 0.0f) *
               Math::Matrix4::Scale(su, sv, 1.0f);
    // Translation x Scale, written out: the same values, without the
    // sixty-four products.
    Math::Matrix4 matrix = Math::Matrix4::Scale(su, sv, 1.0f);
    // Elements 12 and 13 hold the translation. For column 3 and a step of 0.125 the offset is
    // 0.375, so u from 0 to 1 maps to 0.375 to 0.5.
    matrix.m[12] = column * su;
    matrix.m[13] = row * sv;
    return matrix;
}

Math::BoundingBox Sprite::GetWorldBoundingBox() {
    // The result is also left in boundingVolume, so the call changes the sprite's stored world
    // box.
    boundingVolume.TransformCorners(ComputeParentWorldMatrix() * GetFrameScale());
    return boundingVolume.GetWorldBox();
}

void Sprite::Render() {
    const SpriteAnimation* animation = PlayableAnimation();
    if (!visible || animation == nullptr || RenderQueue::GetInstance() == nullptr)
        return;
    const Math::Matrix4 world = GetParentWorldMatrix() * GetFrameScale();
    // The test takes the matrix with the frame scale in it, because the parent's matrix alone says
    // nothing about the size of the quad.
    if (IsCulledAt(world))
        return;
    // The alpha is the opacity; the modulation colour's own alpha is unused.
    RenderItem item =
        MakeQuadItem(animation->GetTexture(), world, GetFrameTextureMatrix(),
                     {modulationColor.r, modulationColor.g, modulationColor.b, opacity});
    Submit(item);
}

} // namespace Engine
