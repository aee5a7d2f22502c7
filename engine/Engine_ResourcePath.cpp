/*
 * Turns the image paths stored in records into full names under the resource folder and back, and
 * fetches textures by them. RecordTexture puts a stored path through ClimbsOut before ResourcePath
 * joins it to the folder. StoredResourcePath builds the prefix it strips by calling ResourcePath
 * with an empty path, so joining and stripping stay in step.
 */
#include "engine/Engine_ResourcePath.h"

#include "engine/Engine_RenderingApplication.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace Engine {

Core::String ResourcePath(std::string_view storedPath) {
    const RenderingApplication* application = RenderingApplication::GetInstance();
    Core::String path = application != nullptr ? application->resourceFolder : Core::String();
    path += '\\';
    path.append(storedPath.data(), storedPath.size());
    return path;
}

Core::String StoredResourcePath(std::string_view fileName) {
    const Core::String prefix = ResourcePath({});
    if (fileName.starts_with(std::string_view(prefix)))
        fileName.remove_prefix(prefix.size());
    return Core::String(fileName);
}

bool ClimbsOut(std::string_view storedPath) {
    while (!storedPath.empty()) {
        const std::size_t end = storedPath.find_first_of("\\/");
        // The whole part has to equal "..": "a..b\c.png" passes, while "a\..\c.png" is caught at
        // its second part.
        if (storedPath.substr(0, end) == "..")
            return true;
        if (end == std::string_view::npos)
            break;
        storedPath.remove_prefix(end + 1);
    }
    return false;
}

Core::Ref<Renderer::ITexture> RecordTexture(std::string_view storedPath, bool mipmaps) {
    if (ClimbsOut(storedPath))
        return Renderer::TextureRegistry::GetTexture({}, mipmaps);
    return Renderer::TextureRegistry::GetTexture(ResourcePath(storedPath), mipmaps);
}

} // namespace Engine
