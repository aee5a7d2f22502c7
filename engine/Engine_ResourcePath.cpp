#include "engine/Engine_ResourcePath.h"

namespace Engine {

Core::String ResourcePath(std::string_view storedPath) {
    Core::String path;
    path.reserve(storedPath.size() + 1);
    path += '\\';
    path.append(storedPath.data(), storedPath.size());
    return path;
}

} // namespace Engine
