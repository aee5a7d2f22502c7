/*
 * Restore copies are matched by the dynamic class of a state, so a class set by several passes is
 * fetched and applied through one copy. Begin and End walk only these copies and never the passes,
 * so passes are added and CollectDefaultStates is run before the first Begin.
 */
#include "renderer/Renderer_Technique.h"

#include "renderer/Renderer_IRenderer.h"

#include <algorithm>
#include <typeinfo>

namespace Renderer {

void Technique::AddPass(const Core::Ref<Pass>& pass) {
    // Empty references are dropped here, so the loops below call through each pass unchecked.
    if (pass)
        passes.push_back(pass);
}

Core::Ref<Pass> Technique::GetPass(std::int32_t index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return passes[static_cast<std::size_t>(index)];
}

void Technique::CollectDefaultStates() {
    for (const Core::Ref<Pass>& pass : passes)
        for (std::int32_t i = 0; i < pass->GetCount(); ++i) {
            const Core::Ref<State> state = pass->GetState(i);
            const State& used = *state;
            const std::type_info& type = typeid(used);
            // Passes holding classes A, B and then B, C leave three copies: A, B, C.
            const bool known = std::any_of(restoreStates.begin(), restoreStates.end(),
                                           [&](const Core::Ref<State>& copy) {
                                               const State& kept = *copy;
                                               return typeid(kept) == type;
                                           });
            if (known)
                continue;
            // Reset acts on a clone, so the pass keeps the values it draws with.
            Core::Ref<State> copy(state->Clone());
            copy->Reset();
            restoreStates.push_back(copy);
        }
}

void Technique::Begin() {
    const Core::Ref<IRenderer> renderer = GetRenderer();
    if (!renderer)
        return;
    for (const Core::Ref<State>& copy : restoreStates)
        copy->Fetch(*renderer);
}

void Technique::End() {
    const Core::Ref<IRenderer> renderer = GetRenderer();
    if (!renderer)
        return;
    for (const Core::Ref<State>& copy : restoreStates)
        copy->Apply(*renderer);
}

Technique* Technique::Clone() {
    auto* copy = new (__FILE__, __LINE__) Technique();
    copy->passes.reserve(passes.size());
    for (const Core::Ref<Pass>& pass : passes)
        copy->passes.emplace_back(pass->Clone());
    copy->restoreStates.reserve(restoreStates.size());
    // With the copies cloned too, the new technique needs no collecting of its own before Begin.
    for (const Core::Ref<State>& state : restoreStates)
        copy->restoreStates.emplace_back(state->Clone());
    return copy;
}

} // namespace Renderer
