#pragma once

// File-system queries of the platform layer. Paths are engine paths (with
// backslashes); they become native paths only here, at the system boundary.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"

namespace PAL {

// The running executable's file name ("cadrith"), read from /proc/self/exe.
// Empty when the path cannot be read.
const char* GetExecutableName();
// The executable's folder in the engine's form: backslashes, no trailing
// backslash ("\home\player\cadrith"). Every resource, save and replay path is
// this folder followed by a path that begins with a backslash. Empty when the
// path cannot be read.
//
// Both strings are read once and live as long as the process, so callers may
// keep the pointers and call from any thread.
const char* GetExecutableDirectory();

// Whether path names a folder. A path that does not exist reports true here
// and for IsSystemFile alike.
bool IsDirectory(const char* path);
// Linux has no system-file attribute: false for every existing path.
bool IsSystemFile(const char* path);

// Appends the name of every entry of folder ("." and ".." included) in the
// order the system returns them; nothing when the folder cannot be opened.
void ListDirectory(const char* folder, Core::Vector<Core::String>& names);

} // namespace PAL
