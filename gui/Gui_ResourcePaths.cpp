/*
 * Builds the paths of GUI files by joining strings, starting from the executable's directory and
 * not the working directory. The folder functions supply the base and the path functions append a
 * name, used exactly as given. Nothing here checks that a file exists.
 */
#include "gui/Gui_ResourcePaths.h"

#include "pal/PAL_FileSystem.h"

namespace GUI {

namespace ResourcePathsDetail {

Core::String InResources(std::string_view folder) {
    return Core::String(PAL::GetExecutableDirectory()) + "\\" + GetResourcesFolderName() + "\\" +
           Core::String(folder);
}

// Adds the separator itself, so folder must come without a trailing backslash.
Core::String Join(const Core::String& folder, std::string_view name) {
    return folder + "\\" + Core::String(name);
}

} // namespace ResourcePathsDetail

namespace ResourcePaths = ResourcePathsDetail;

const char* GetResourcesFolderName() {
    return "Resources";
}

Core::String GetSkinsFolder() {
    return ResourcePaths::InResources("Skins");
}

Core::String GetOverlaysFolder() {
    return GetSkinsFolder() + "\\Overlays";
}

Core::String GetFontsFolder() {
    return ResourcePaths::InResources("Fonts");
}

Core::String GetCursorsFolder() {
    return ResourcePaths::InResources("Cursors");
}

Core::String GetSkinPath(std::string_view name) {
    // The name is joined twice: "Blue" gives Skins\Blue\Blue, to which the extension is still to
    // be added.
    return ResourcePaths::Join(ResourcePaths::Join(GetSkinsFolder(), name), name);
}

Core::String GetFontPath(std::string_view name) {
    return ResourcePaths::Join(ResourcePaths::Join(GetFontsFolder(), name), name);
}

Core::String GetOverlayPath(std::string_view name) {
    return ResourcePaths::Join(GetOverlaysFolder(), name);
}

Core::String GetSkinFilePath(std::string_view name) {
    return ResourcePaths::Join(GetSkinsFolder(), name);
}

Core::String GetCursorPath(std::string_view name) {
    return ResourcePaths::Join(GetCursorsFolder(), name);
}

} // namespace GUI
