#pragma once

// Orvane::TileBank: the game's handle on a tile bank, one image of 16 x 16
// equal tiles with an optional animation per tile. It wraps the
// Engine::TileBank the tile-map drawables draw from; two maps made over one
// bank share its animations (each map keeps its own clocks).
//
// The bank is not saved by itself and not registered: a tile map saves the
// engine bank it draws from. Scripts see it as "TileBank".
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "engine/Engine_TileBank.h"
#include "framework/Orvane_TileBankEntry.h"

namespace Orvane {

class TileBank : public Core::Object {
public:
    // The bank over the image at imagePath (an engine path), shared through
    // the texture registry with every other user of that name, no mipmaps.
    explicit TileBank(const Core::String& imagePath);
    // Wraps an engine bank made elsewhere (a loaded tile map's).
    explicit TileBank(const Core::Ref<Engine::TileBank>& bank);
    ~TileBank() override;

    // A userdata with the metatable "TileBank".
    int PushToScript(lua_State* state) override;

    // tile cycles through frames[i], each shown durations[i] seconds, in
    // list order; replaces the tile's animation. Lists of unequal length
    // are cut to the shorter; an empty list removes the animation.
    void SetAnimation(const TileBankEntry& tile, const Core::Vector<TileBankEntry>& frames,
                      const Core::Vector<float>& durations);

    const Core::Ref<Engine::TileBank>& GetEngineBank() const { return engineBank; }

    static const BindingTable scriptBindings;

private:
    Core::Ref<Engine::TileBank> engineBank;
};

} // namespace Orvane
