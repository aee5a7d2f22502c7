#pragma once

// Orvane::SpriteAnimation: one sprite sheet cut into an animation. The
// sheet is cut into columns x rows equal cells (frame size = sheet size /
// count, remainders dropped); frame i shows cell (i mod columns,
// i div columns) for delays[i] seconds, so the frames run left to right,
// then on to the next row. There are as many frames as delays, fewer or
// more than the cells.
//
// It builds and owns the Engine::SpriteAnimation that sprites play
// (Orvane::Sprite takes a list of these). Not saved by itself and not
// registered: a sprite saves the engine animations. Scripts see it as
// "SpriteAnimation". Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "engine/Engine_SpriteAnimation.h"

#include <cstdint>

namespace Orvane {

class SpriteAnimation : public Core::Object {
public:
    // The sheet at sheetPath (an engine path, shared through the texture
    // registry, with mipmaps). A column or row count below 1 counts as 1.
    SpriteAnimation(const Core::String& sheetPath, std::int32_t columns, std::int32_t rows,
                    const Core::Vector<float>& delays);
    ~SpriteAnimation() override;

    // A userdata with the metatable "SpriteAnimation".
    int PushToScript(lua_State* state) override;

    void SetName(const Core::String& text);
    const Core::String& GetName() const { return name; }
    // The loop range of the engine animation (kept here too).
    void SetLoopStartingFrame(std::int32_t frame);
    void SetLoopEndingFrame(std::int32_t frame);
    std::int32_t GetFrameWidth() const { return frameWidth; }
    std::int32_t GetFrameHeight() const { return frameHeight; }
    const Core::String& GetTextureFileName() const { return textureFileName; }
    const Engine::SpriteAnimation::Frames& GetFrames() const { return frames; }
    const Core::Ref<Engine::SpriteAnimation>& GetEngineAnimation() const { return engineAnimation; }

    static const BindingTable scriptBindings;

private:
    Core::Ref<Engine::SpriteAnimation> engineAnimation;
    Engine::SpriteAnimation::Frames frames;
    Core::String textureFileName;
    Core::String name;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t loopStartingFrame = 0;
    std::int32_t loopEndingFrame = 0;
};

} // namespace Orvane
