#include "engine/Engine_ResourcePath.h"

#include "engine/Engine_RenderingApplication.h"

namespace Engine {

Core::String ResourcePath(std::string_view storedPath) {
    const RenderingApplication* application = RenderingApplication::GetInstance();
    Core::String path = application != nullptr ? application->resourceFolder : Core::String();
    path += '\\';
    path.append(storedPath.data(), storedPath.size());
    return path;
}

} // namespace Engine
