#pragma once

// Reports of files the program needed and could not read (a picture, a
// sound, the resource folder itself), on standard error so that a user who
// sees a grey window or hears nothing learns why. Each path is reported once
// per process however often it is asked for; the caller goes on with its
// placeholder.

#include <string_view>

namespace Core {

// Prints "<what> cannot be read: <path> (<consequence>)" the first time path
// is reported; false, and nothing printed, for a path already reported.
// Safe from any thread.
bool ReportUnreadable(std::string_view what, std::string_view path,
                      std::string_view consequence = "a placeholder stands in");

// Writes text (whole lines, each with its newline) to standard error at
// once: one call's text is never split by another thread's.
void WriteStandardError(std::string_view text);

} // namespace Core
