#pragma once

// Reports of files the program needed and could not read (a picture, a
// sound, the resource folder itself), on standard error so that a user who
// sees a grey window or hears nothing learns why. Each path is reported once
// per process however often it is asked for; the caller goes on with its
// placeholder.

#include <mutex>
#include <string_view>

namespace Core {

// Prints "<what> cannot be read: <path> (<consequence>)" the first time path
// is reported; false, and nothing printed, for a path already reported.
// Safe from any thread.
bool ReportUnreadable(std::string_view what, std::string_view path,
                      std::string_view consequence = "a placeholder stands in");

// Our lines on standard error are written holding this turn. Code that
// points standard error elsewhere for a while (the sound engine, while
// OpenAL Soft lists and opens devices, possibly on a thread of its own)
// holds it for that while, so that no line of ours goes there with the
// drivers' chatter: the line waits instead.
std::mutex& StandardErrorTurn();

} // namespace Core
