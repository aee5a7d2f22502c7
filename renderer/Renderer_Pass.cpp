/*
 * Holds the states of a pass unique by dynamic type, so adding a second state of a class swaps out
 * the first where it stands. The list order is also the order in which the renderer receives them.
 */
#include "renderer/Renderer_Pass.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

std::int32_t Pass::AddState(const Core::Ref<State>& state) {
    if (!state)
        return -1;
    const State& added = *state;
    // typeid has to see the object: on the handle it would name Core::Ref<State> for any class,
    // and a new state would displace an unrelated one.
    const std::type_info& type = typeid(added);
    for (std::size_t i = 0; i < stateList.size(); ++i)
        if (const State& present = *stateList[i]; typeid(present) == type) {
            stateList[i] = state;
            return static_cast<std::int32_t>(i);
        }
    stateList.push_back(state);
    return static_cast<std::int32_t>(stateList.size() - 1);
}

Core::Ref<State> Pass::GetState(std::int32_t index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return stateList[static_cast<std::size_t>(index)];
}

void Pass::Apply() {
    const Core::Ref<IRenderer> renderer = GetRenderer();
    if (!renderer)
        return;
    for (const Core::Ref<State>& state : stateList)
        state->Apply(*renderer);
}

Pass* Pass::Clone() {
    auto* copy = new (__FILE__, __LINE__) Pass();
    copy->stateList.reserve(stateList.size());
    for (const Core::Ref<State>& state : stateList)
        copy->stateList.emplace_back(state->Clone());
    return copy;
}

} // namespace Renderer
