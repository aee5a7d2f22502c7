/*
 * Cuts one sprite sheet into a grid of equal cells and turns a list of delays into the frames of
 * an engine animation. The constructor does all the building, and later calls rely on the engine
 * animation it made. The name and loop setters write the value here and then to the engine
 * animation, so the two copies stay equal.
 */
#include "framework/Orvane_SpriteAnimation.h"

#include "renderer/Renderer_TextureRegistry.h"

namespace Orvane {

SpriteAnimation::SpriteAnimation(const Core::String& sheetPath, std::int32_t columns,
                                 std::int32_t rows, const Core::Vector<float>& delays) {
    // Zero (or negative) columns or rows would divide by zero.
    if (columns < 1)
        columns = 1;
    if (rows < 1)
        rows = 1;
    const Core::Ref<Renderer::ITexture> texture =
        Renderer::TextureRegistry::GetTexture(sheetPath, true);
    // Without a texture the frame size stays 0 by 0 and the file name empty, but the frames and
    // the engine animation are still built.
    if (texture) {
        frameWidth = texture->GetWidth() / columns;
        frameHeight = texture->GetHeight() / rows;
        textureFileName = texture->GetFileName();
    }
    frames.reserve(delays.size());
    // With 4 columns, frame 6 gets column 6 % 4 = 2 and row 6 / 4 = 1.
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const auto perRow = static_cast<std::uint32_t>(columns);
        frames.push_back({index % perRow, index / perRow, delays[i]});
    }
    engineAnimation = new Engine::SpriteAnimation(
        texture, static_cast<std::uint32_t>(frameWidth < 0 ? 0 : frameWidth),
        static_cast<std::uint32_t>(frameHeight < 0 ? 0 : frameHeight), frames);
}

SpriteAnimation::~SpriteAnimation() = default;

int SpriteAnimation::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "SpriteAnimation");
}

void SpriteAnimation::SetName(const Core::String& text) {
    name = text;
    engineAnimation->SetName(text);
}

void SpriteAnimation::SetLoopStartingFrame(std::int32_t frame) {
    loopStartingFrame = frame;
    engineAnimation->SetLoopStartingFrame(static_cast<std::uint32_t>(frame));
}

void SpriteAnimation::SetLoopEndingFrame(std::int32_t frame) {
    loopEndingFrame = frame;
    engineAnimation->SetLoopEndingFrame(static_cast<std::uint32_t>(frame));
}

} // namespace Orvane
