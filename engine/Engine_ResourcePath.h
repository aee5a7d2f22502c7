#pragma once

// Where the loaders of tile banks and sprite animations find the images
// their records name: under the rendering application's resource folder,
// which the framework sets before it loads tile maps and sprites.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <string_view>

namespace Engine {

// The rendering application's resource folder + "\" + storedPath (an engine
// path with backslashes). Without a rendering application the folder is
// empty, so the path starts with the backslash.
Core::String ResourcePath(std::string_view storedPath);

// The inverse of ResourcePath: fileName without the leading resource folder
// and its backslash, or the whole name when it does not start with them. So
// a stored path read and saved again comes back byte for byte.
Core::String StoredResourcePath(std::string_view fileName);

// True when a stored path climbs out of the folder it is resolved under: a
// ".." among its parts (split at "\" and "/").
bool ClimbsOut(std::string_view storedPath);

// The texture a record names by its stored path, from the texture registry.
// Records arrive in saved games: a path that climbs out of the resource
// folder is refused and gives the texture of the empty name, the default
// pattern, without opening anything.
Core::Ref<Renderer::ITexture> RecordTexture(std::string_view storedPath, bool mipmaps);

} // namespace Engine
