#pragma once

// The renderer's diagnostics files: "OpenGL Information.txt",
// "OpenGLErrors.txt" and "DisplayModes.txt", written next to the executable
// only while diagnosticsEnabled is set. Nothing in the program sets it; a
// developer does, before the renderer is made, to see what the driver offers.

#include <cstdio>

namespace Renderer {

// Process-wide, false at start. Read when the adapter and the renderer are
// made.
extern bool diagnosticsEnabled;

// Opens the file name (a plain file name, no folder) in the executable's
// folder for writing, replacing what it held; null when it cannot be opened.
std::FILE* OpenDiagnosticsFile(const char* name);

} // namespace Renderer
