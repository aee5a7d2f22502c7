#pragma once

// FindInLevel<T>: the first object named name in the running game's current
// level whose dynamic type is T (or derived): layers in index order, within
// a layer the objects filed under the name in filing order. Null without a
// game, a level or such an object. No reference is added.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"

#include <cstdint>

namespace CadrithFind {

template <typename T>
T* FindInLevel(const Core::String& name) {
    Orvane::Game* game = Orvane::Game::GetInstance();
    Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr)
        return nullptr;
    Core::Vector<Orvane::GameObject*> objects;
    for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i) {
        Orvane::Layer* layer = level->GetLayer(i);
        if (layer == nullptr)
            continue;
        layer->GetGameObjects(name, objects);
        for (Orvane::GameObject* object : objects)
            if (auto* typed = dynamic_cast<T*>(object))
                return typed;
    }
    return nullptr;
}

} // namespace CadrithFind
