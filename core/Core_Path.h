#pragma once

// Engine paths keep backslashes ("\Resources\Fonts\DefaultFont\DefaultFont"),
// also inside saves. ToNativePath turns one into the operating system's form
// at every boundary where a path reaches the system.

#include "core/Core_String.h"

#include <string_view>

namespace Core {

// Backslashes become slashes; nothing else changes.
String ToNativePath(std::string_view enginePath);
// Slashes become backslashes: the engine form of a native path.
String ToEnginePath(std::string_view nativePath);

} // namespace Core
