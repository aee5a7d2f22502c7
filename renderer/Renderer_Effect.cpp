/*
 * Keeps an effect's techniques and object entries and copies them: a copy gets its own techniques
 * but shares the objects.
 */
#include "renderer/Renderer_Effect.h"

namespace Renderer {

void Effect::Update() {}

// This builds a plain Effect, so a subclass that wants its own type copied overrides Clone and can
// use CopyInto for the base part.
Effect* Effect::Clone() {
    auto* copy = new (__FILE__, __LINE__) Effect();
    CopyInto(*copy);
    return copy;
}

void Effect::CopyInto(Effect& copy) const {
    for (std::int32_t i = 0; i < ObjectCount; ++i)
        copy.objects[i] = objects[i];
    copy.isBlended = isBlended;
    copy.techniques.clear();
    copy.techniques.reserve(techniques.size());
    for (const Core::Ref<Technique>& technique : techniques)
        copy.techniques.emplace_back(technique->Clone());
}

// Empty references are dropped, which lets CopyInto call Clone on each technique without a check.
void Effect::AddTechnique(const Core::Ref<Technique>& technique) {
    if (technique)
        techniques.push_back(technique);
}

Core::Ref<Technique> Effect::GetTechnique(std::int32_t index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return techniques[static_cast<std::size_t>(index)];
}

void Effect::SetObject(std::int32_t index, const Core::Ref<Core::Object>& object) {
    if (index >= 0 && index < ObjectCount)
        objects[index] = object;
}

Core::Ref<Core::Object> Effect::GetObject(std::int32_t index) const {
    if (index < 0 || index >= ObjectCount)
        return {};
    return objects[index];
}

} // namespace Renderer
