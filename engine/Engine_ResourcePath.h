#pragma once

// Where the loaders of tile banks and sprite animations find the images
// their records name: under the rendering application's resource folder,
// which the framework sets before it loads tile maps and sprites.

#include "core/Core_String.h"

#include <string_view>

namespace Engine {

// The rendering application's resource folder + "\" + storedPath (an engine
// path with backslashes). Without a rendering application the folder is
// empty, so the path starts with the backslash.
Core::String ResourcePath(std::string_view storedPath);

} // namespace Engine
