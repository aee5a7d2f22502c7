#pragma once

// Renderer::Technique: the passes of one way of drawing an effect, and the
// restore copies that undo them.
//
// CollectDefaultStates makes one restore copy per state class used by any
// pass. Begin fetches the renderer's current values into those copies, the
// caller applies a pass and draws, and End applies the copies again: drawing
// one item leaves the renderer's states as it found them.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class Technique : public Core::Object {
public:
    void AddPass(const Core::Ref<Pass>& pass);
    // The pass at index, or an empty reference outside 0 to GetCount() - 1.
    Core::Ref<Pass> GetPass(std::int32_t index) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(passes.size()); }

    // Adds a restore copy, at its class's reset values, of each state class
    // the passes use and the list lacks; the copy comes from the earliest pass
    // holding the class (fields Reset leaves alone keep that state's values).
    // Copies stand in the order their classes first appear in the passes.
    // Calling it again adds only classes of passes added since.
    void CollectDefaultStates();
    const Core::Vector<Core::Ref<State>>& GetRestoreStates() const { return restoreStates; }

    // Fetches the current renderer's values into every restore copy, in
    // order; nothing happens without a renderer.
    void Begin();
    // Applies every restore copy to the current renderer, in order; nothing
    // happens without a renderer. Without a Begin before it, it applies what
    // the copies hold: reset values, or the values of the last Begin.
    void End();

    // A technique with a clone of each pass and of each restore copy.
    Technique* Clone() override;

private:
    Core::Vector<Core::Ref<Pass>> passes;
    Core::Vector<Core::Ref<State>> restoreStates;
};

} // namespace Renderer
