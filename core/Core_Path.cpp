/*
 * Copies the path and swaps separators in the copy, so the length stays: "\a\b" becomes "/a/b" and
 * back.
 */
#include "core/Core_Path.h"

#include <algorithm>

namespace Core {

String ToNativePath(std::string_view enginePath) {
    String path(enginePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

String ToEnginePath(std::string_view nativePath) {
    String path(nativePath);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

} // namespace Core
