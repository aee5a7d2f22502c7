#pragma once

// CadrithLevel::ObjectsOf: the objects of one type in the running level, for
// the programs that look into a game they drive (the playthrough and the
// screenshot checks).

#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"

#include <vector>

namespace CadrithLevel {

// The objects of type T in the current level (under name when given),
// layers in index order; none without a game or a level.
template <typename T>
std::vector<T*> ObjectsOf(const char* name = nullptr) {
    std::vector<T*> out;
    Orvane::Game* game = Orvane::Game::GetInstance();
    Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    for (std::uint32_t i = 0; level != nullptr && i < level->GetLayersCount(); ++i) {
        Orvane::Layer* layer = level->GetLayer(i);
        if (layer == nullptr)
            continue;
        Core::Vector<Orvane::GameObject*> objects;
        layer->GetGameObjects(objects);
        for (Orvane::GameObject* object : objects)
            if (auto* typed = dynamic_cast<T*>(object))
                if (!typed->IsDestroyed() && (name == nullptr || typed->GetName() == name))
                    out.push_back(typed);
    }
    return out;
}

} // namespace CadrithLevel
