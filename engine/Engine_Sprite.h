#pragma once

// Engine::Sprite: the scene-graph leaf that plays a list of sprite
// animations.
//
// Every update advances the current frame by dt x the animation speed; each
// view it submits one textured quad (the render queue's unit quad) scaled to
// the frame size, flipped as asked, tinted, and showing the current cell of
// the sheet through its texture matrix. It draws from its parent's world
// matrix: it has no transform of its own, and its own world matrix, box and
// controllers are not updated.
//
// Frames: a frame changes when its clock strictly exceeds its delay; the
// excess is dropped, so an update passes at most one frame. A looping sprite
// wraps from the loop's end back to its start and marks that update as the
// end of the animation; a sprite that does not loop stops on the last frame
// with the end marked. A loop range reaching beyond the frames is taken as
// ending at the last frame, and a current frame outside the frames (after a
// load, or after switching to a shorter animation) as the last one. A sprite
// without an animation, or whose animation has no frames, neither advances
// nor draws.
//
// Drawing: the quad's colour is the modulation colour's red, green and blue
// with the opacity as alpha (the modulation colour's alpha is not used).
// Sprites that are not HUD objects are culled against the view frustum.
//
// Record in an object graph (Save and Load), after the node's:
//   u32 animation count, each animation as an object reference;
//   modulation colour (4 floats); opacity, frame clock, animation speed
//   (floats); current frame, current animation (u32); end of animation,
//   loop, playing, paused, horizontal flip, vertical flip (1 byte each).

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_Drawable.h"
#include "engine/Engine_SpriteAnimation.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"

#include <cstdint>

namespace Engine {

class Sprite : public Drawable {
public:
    using Animations = Core::Vector<Core::Ref<SpriteAnimation>>;

    // No animations, a black modulation colour (0, 0, 0, 1) and the default
    // bounding box: what the class registry makes before Load.
    Sprite();
    // Plays animations (shared, not copied): see SetAnimations.
    explicit Sprite(const Animations& animations);
    ~Sprite() override;

    // The node's copy; the same animations (shared); the current animation
    // and frame, the play state, clock, speed, flips, opacity and colour.
    Sprite* Clone() override;
    Core::File& Save(Core::File& file) override;
    // Appends the animations read to those the sprite holds (references to
    // objects of other classes are left out), then reads the state.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // The update callback, then AdvanceFrame(dt).
    void Update(float dt) override;
    // Submits the quad unless hidden or culled.
    void Render() override;

    // Takes the list over and resets the sprite: white, opacity 1, clock 0,
    // speed 1, frame 0 of animation 0, looping, stopped, unflipped, and the
    // unit box (-0.5 to 0.5 in x and y, -1 to 0 in z) as bounding box.
    void SetAnimations(const Animations& animations);

    // --- Animations.
    std::uint32_t GetAnimationsCount() const {
        return static_cast<std::uint32_t>(animations.size());
    }
    // Null outside the list.
    Core::Ref<SpriteAnimation> GetAnimation(std::uint32_t index) const;
    // Null when the sprite has no animation at the current index.
    Core::Ref<SpriteAnimation> GetCurrentAnimation() const {
        return GetAnimation(currentAnimation);
    }
    std::uint32_t GetCurrentAnimationIndex() const { return currentAnimation; }
    // Empty without a current animation.
    Core::String GetCurrentAnimationName() const;
    // Nothing for an index outside the list, or for the current index
    // without force. Otherwise the index becomes current and, when that
    // animation has frames, the sprite goes to its first frame with its
    // clock at 0 and the end mark cleared.
    void SetCurrentAnimationIndex(std::uint32_t index, bool force);
    // SetCurrentAnimationIndex(FindAnimation(name), force).
    void SetCurrentAnimationName(const Core::String& name, bool force);
    // The first animation named name byte for byte; 0 when none is.
    std::uint32_t FindAnimation(const Core::String& name) const;

    // --- Frames.
    // Nothing for an index outside the current animation. Otherwise, with
    // force or another index, that frame with its clock at 0; in both cases
    // the end mark is cleared.
    void SetCurrentFrameIndex(std::uint32_t index, bool force);
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);
    std::uint32_t GetCurrentFrameIndex() const { return currentFrame; }
    // The current frame record (the last one for an index past the end);
    // cell (0, 0) and delay 0 without frames.
    const SpriteAnimationFrame& GetCurrentFrame() const;
    bool IsEndOfAnimation() const { return endOfAnimation; }
    float GetFrameClock() const { return frameClock; }
    // The time in the current frame and the end mark as a saved sprite had
    // them (its owner's load sets the frame first, which starts both over).
    void RestoreFrameClock(float seconds, bool endReached) {
        frameClock = seconds;
        endOfAnimation = endReached;
    }

    // --- Playing.
    // true: plays (from frame 0 when a stopped sprite had reached the end);
    // false: stops and rewinds to frame 0, keeping the frame clock.
    void Play(bool play);
    void Pause();
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    void SetLoop(bool value) { loop = value; }
    bool GetLoop() const { return loop; }
    // A factor on dt; 0 freezes the frame without stopping the sprite.
    void SetAnimationSpeed(float speed) { animationSpeed = speed; }
    float GetAnimationSpeed() const { return animationSpeed; }
    // Advances the current frame by animationSpeed x dt (see above).
    void AdvanceFrame(float dt);

    // --- Appearance.
    void SetFlipHorizontal(bool flip) { flipHorizontal = flip; }
    bool GetFlipHorizontal() const { return flipHorizontal; }
    void SetFlipVertical(bool flip) { flipVertical = flip; }
    bool GetFlipVertical() const { return flipVertical; }
    void SetOpacity(float value) { opacity = value; }
    float GetOpacity() const { return opacity; }
    void SetModulationColor(const Math::Color& color) { modulationColor = color; }
    const Math::Color& GetModulationColor() const { return modulationColor; }

    // The texture matrix that maps the unit quad's texture coordinates onto
    // the current frame's cell; the identity without a current frame.
    Math::Matrix4 GetFrameTextureMatrix() const;
    // Scale(frame width, frame height, 1), each negated when flipped.
    Math::Matrix4 GetFrameScale() const;
    // The box the sprite covers in world space now, from its parent's
    // GetWorldMatrix (computed afresh) and the frame scale.
    Math::BoundingBox GetWorldBoundingBox();

private:
    Sprite(const Sprite& other);

    // The current animation when it has frames, else null.
    const SpriteAnimation* PlayableAnimation() const;
    void ResetState();

    Animations animations;
    Math::Color modulationColor{0.0f, 0.0f, 0.0f, 1.0f};
    float opacity = 1.0f;
    float frameClock = 0.0f;
    float animationSpeed = 1.0f;
    std::uint32_t currentFrame = 0;
    std::uint32_t currentAnimation = 0;
    bool endOfAnimation = false;
    bool loop = true;
    bool playing = false;
    bool paused = false;
    bool flipHorizontal = false;
    bool flipVertical = false;
};

} // namespace Engine
