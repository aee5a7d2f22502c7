/*
 * Searches the running level for an object by name and type. Both public lookups go through one
 * template, which walks the layers in index order and returns at the first object whose cast
 * succeeds, so a namesake of another type is passed over.
 */
#include "game/Cadrith_SeasonFind.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "sound/Orvane_Sound.h"

namespace SeasonFindDetail {
template <typename T>
T* FindByName(const Core::String& name) {
    const Orvane::Game* game = Orvane::Game::GetInstance();
    const Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr)
        return nullptr;
    Core::Vector<Orvane::GameObject*> objects;
    for (std::uint32_t index = 0; index < level->GetLayersCount(); ++index) {
        const Orvane::Layer* layer = level->GetLayer(index);
        if (layer == nullptr)
            continue;
        layer->GetGameObjects(name, objects);
        for (Orvane::GameObject* object : objects)
            if (auto* found = dynamic_cast<T*>(object))
                return found;
    }
    return nullptr;
}
// The template's body is visible in this source alone, so the Sound version is instantiated here
// for other sources to link against.
template Orvane::Sound* FindByName<Orvane::Sound>(const Core::String& name);
} // namespace SeasonFindDetail

BasicSpriteClass* FindBasicSpriteByName(const Core::String& name) {
    return SeasonFindDetail::FindByName<BasicSpriteClass>(name);
}

Orvane::ParticleSystem* FindParticleSystemByName(const Core::String& name) {
    return SeasonFindDetail::FindByName<Orvane::ParticleSystem>(name);
}
