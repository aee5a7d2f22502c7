#pragma once

// The lookups the season handlers use: the first object of a name in the
// current level (layers in index order, within a layer in filing order)
// whose dynamic type is the one asked for; null when there is no game, no
// current level or no such object.

#include "core/Core_String.h"

namespace Orvane {
class GameObject;
class ParticleSystem;
class Sound;
} // namespace Orvane

class BasicSpriteClass;

namespace SeasonFindDetail {
// The first object filed under name, layer by layer, that is a T.
template <typename T>
T* FindByName(const Core::String& name);
} // namespace SeasonFindDetail

BasicSpriteClass* FindBasicSpriteByName(const Core::String& name);
Orvane::ParticleSystem* FindParticleSystemByName(const Core::String& name);
