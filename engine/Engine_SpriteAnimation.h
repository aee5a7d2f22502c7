#pragma once

// Engine::SpriteAnimation: a flip-book over one sprite-sheet texture.
//
// A list of frames, each naming a cell of the sheet (column from the left,
// row from the sheet's bottom: frame (0, 0) is the bottom-left cell, since
// textures keep their rows bottom-up) and how long it stays, with a loop
// range that a looping sprite cycles through. Sprites (Engine::Sprite) share
// their animations; the game's sprite-animation objects build them.
//
// Record in an object graph (Save and Load):
//   u32      frame count N
//   N x      u32 column, u32 row, float delay
//   string   name
//   string   the texture's file name without its folders (empty without a
//            texture)
//   u32      loop starting frame, u32 loop ending frame
//   u32      frame width, u32 frame height
// Load appends the frames to those the animation holds and takes the texture
// from the registry as "<resourceFolder>\<file name>", with mipmaps; the
// caller sets the rendering application's resource folder first. A name that
// climbs out of that folder ("..") gives the default pattern.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

// One frame of a sprite animation.
struct SpriteAnimationFrame {
    std::uint32_t column = 0; // of the cell in the sheet, from the left
    std::uint32_t row = 0;    // of the cell in the sheet, from the bottom
    float delay = 0.0f;       // seconds shown (in units of the update's dt)
    constexpr bool operator==(const SpriteAnimationFrame&) const = default;
};

class SpriteAnimation : public Core::Object {
public:
    using Frames = Core::Vector<SpriteAnimationFrame>;

    // No texture, no frames, every number 0: what the class registry makes
    // before Load.
    SpriteAnimation();
    // frameWidth x frameHeight texels per cell; the loop range covers every
    // frame (0 to frame count - 1, or 0 to 0 without frames).
    SpriteAnimation(const Core::Ref<Renderer::ITexture>& texture, std::uint32_t frameWidth,
                    std::uint32_t frameHeight, const Frames& frames);
    ~SpriteAnimation() override;

    std::uint32_t GetFramesCount() const { return static_cast<std::uint32_t>(frames.size()); }
    // The frame at index; an index outside the list gives a frame of cell
    // (0, 0) and delay 0.
    const SpriteAnimationFrame& GetFrame(std::uint32_t index) const;
    const Frames& GetFrames() const { return frames; }
    Core::Ref<Renderer::ITexture> GetTexture() const { return texture; }
    std::uint32_t GetFrameWidth() const { return frameWidth; }
    std::uint32_t GetFrameHeight() const { return frameHeight; }

    void SetName(const Core::String& newName) { name = newName; }
    const Core::String& GetName() const { return name; }

    // Plain stores, not checked against the frame count: a sprite keeps its
    // current frame within the list whatever the range says.
    void SetLoopStartingFrame(std::uint32_t frame) { loopStartingFrame = frame; }
    std::uint32_t GetLoopStartingFrame() const { return loopStartingFrame; }
    void SetLoopEndingFrame(std::uint32_t frame) { loopEndingFrame = frame; }
    std::uint32_t GetLoopEndingFrame() const { return loopEndingFrame; }

    Core::File& Save(Core::File& file) override;
    // A frame count larger than the bytes left fails the stream before
    // anything is allocated for it; so does a delay that is negative or not
    // finite and a frame side above MaxFrameSide.
    Core::File& Load(Core::File& file) override;
    static constexpr std::uint32_t MaxFrameSide = 1u << 16;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

private:
    Frames frames;
    Core::String name;
    Core::Ref<Renderer::ITexture> texture;
    std::uint32_t loopStartingFrame = 0;
    std::uint32_t loopEndingFrame = 0;
    std::uint32_t frameWidth = 0;
    std::uint32_t frameHeight = 0;
};

} // namespace Engine
