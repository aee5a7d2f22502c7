#pragma once

// Where the GUI finds its files. Every GUI folder lies under "Resources" in
// the executable's folder (engine paths, backslashes, no trailing one):
//
//   <exe>\Resources\Skins\<skin>\<skin>.gui and .png, and White.png
//   <exe>\Resources\Skins\Overlays\<name>
//   <exe>\Resources\Fonts\<font>\<font> (.png and .zbf added by the font)
//   <exe>\Resources\Cursors\<name>      ("Arrow.png")

#include "core/Core_String.h"

#include <string_view>

namespace GUI {

// "Resources".
const char* GetResourcesFolderName();
Core::String GetSkinsFolder();
// Inside the skins folder.
Core::String GetOverlaysFolder();
Core::String GetFontsFolder();
Core::String GetCursorsFolder();
// A skin lives in a folder of its own name: skins folder\name\name, without
// extension.
Core::String GetSkinPath(std::string_view name);
// fonts folder\name\name, without extension.
Core::String GetFontPath(std::string_view name);
Core::String GetOverlayPath(std::string_view name);
// A file directly in the skins folder ("White.png").
Core::String GetSkinFilePath(std::string_view name);
Core::String GetCursorPath(std::string_view name);

} // namespace GUI
