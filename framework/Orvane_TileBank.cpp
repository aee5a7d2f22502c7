/*
 * Turns tile entries into the engine bank's tile bytes and hands it whole animation lists; the
 * wrapper itself holds only the reference to that bank.
 */
#include "framework/Orvane_TileBank.h"

#include "renderer/Renderer_TextureRegistry.h"

#include <algorithm>

namespace Orvane {

TileBank::TileBank(const Core::String& imagePath)
    : engineBank(new Engine::TileBank(Renderer::TextureRegistry::GetTexture(imagePath, false))) {}

TileBank::TileBank(const Core::Ref<Engine::TileBank>& bank) : engineBank(bank) {}

TileBank::~TileBank() = default;

int TileBank::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "TileBank");
}

void TileBank::SetAnimation(const TileBankEntry& tile, const Core::Vector<TileBankEntry>& frames,
                            const Core::Vector<float>& durations) {
    if (!engineBank)
        return;
    // Three frames with two durations give a count of 2, so the third frame is dropped.
    const std::size_t count = std::min(frames.size(), durations.size());
    Engine::TileBank::Animation animation;
    animation.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        animation.push_back({frames[i].TileByte(), durations[i]});
    engineBank->SetAnimation(tile.TileByte(), animation);
}

} // namespace Orvane
