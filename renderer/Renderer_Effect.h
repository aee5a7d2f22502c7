#pragma once

// Renderer::Effect: how a drawable is drawn.
//
// An effect holds techniques (each holding passes of render states) and 32
// object entries that travel with it; the engine keeps the texture an item
// is drawn with in entry 1, which the render queue binds to texture unit 0.
// Items are drawn with the first pass of the first technique. Blended effects
// put their items into the render queue's depth-sorted list.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "renderer/Renderer_Technique.h"

#include <cstdint>

namespace Renderer {

class Effect : public Core::Object {
public:
    static constexpr std::int32_t ObjectCount = 32;
    // The entry the engine keeps an item's texture in.
    static constexpr std::int32_t TextureObject = 1;

    // The per-item hook the render queue runs before drawing with the effect;
    // the base does nothing.
    virtual void Update();

    // A new effect with clones of the techniques, the same objects (one more
    // count each) and the same blended flag.
    Effect* Clone() override;

    void AddTechnique(const Core::Ref<Technique>& technique);
    // The technique at index, or an empty reference outside 0 to
    // GetCount() - 1.
    Core::Ref<Technique> GetTechnique(std::int32_t index) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(techniques.size()); }

    // Object entries 0 to 31; other indices are ignored (Set) or give an
    // empty reference (Get).
    void SetObject(std::int32_t index, const Core::Ref<Core::Object>& object);
    Core::Ref<Core::Object> GetObject(std::int32_t index) const;

    bool isBlended = false;

protected:
    // Copies the objects, the flag and clones of the techniques into copy.
    void CopyInto(Effect& copy) const;

private:
    Core::Vector<Core::Ref<Technique>> techniques;
    Core::Ref<Core::Object> objects[ObjectCount];
};

} // namespace Renderer
