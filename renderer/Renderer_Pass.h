#pragma once

// Renderer::Pass: the render states one pass of a technique sets.
//
// A pass holds at most one state of each exact class, in the order each
// class was first added; Apply hands them to the current renderer in that
// order.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "renderer/Renderer_State.h"

#include <cstdint>
#include <typeinfo>

namespace Renderer {

class Pass : public Core::Object {
public:
    // Puts state in the place of the state of the same exact class (a base
    // or derived class does not count) and returns that index; appends it
    // when the pass holds none and returns the new index.
    std::int32_t AddState(const Core::Ref<State>& state);

    // The state at index, or an empty reference outside 0 to GetCount() - 1.
    Core::Ref<State> GetState(std::int32_t index) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(stateList.size()); }

    // The state of exactly class T, or an empty reference.
    template <typename T>
    Core::Ref<T> Find() const {
        for (const Core::Ref<State>& state : stateList) {
            const State& kept = *state;
            if (typeid(kept) == typeid(T))
                return Core::Ref<T>(static_cast<T*>(state.Get()));
        }
        return {};
    }

    // Applies every state, in order, to the current renderer; nothing happens
    // without one.
    void Apply();

    // A pass with a clone of each state, in order.
    Pass* Clone() override;

private:
    Core::Vector<Core::Ref<State>> stateList;
};

} // namespace Renderer
