#include "renderer/Renderer_Diagnostics.h"

#include "core/Core_Path.h"
#include "core/Core_String.h"
#include "pal/PAL_FileSystem.h"

namespace Renderer {

bool diagnosticsEnabled = false;

// An unknown executable folder gives null just as a failed open does, so callers need only one
// check before they write.
std::FILE* OpenDiagnosticsFile(const char* name) {
    Core::String path = PAL::GetExecutableDirectory();
    if (path.empty())
        return nullptr;
    path += '\\';
    path += name;
    return std::fopen(Core::ToNativePath(path).c_str(), "w");
}

} // namespace Renderer
