#pragma once

// The fatal error report: the engine's answer to a platform call (SDL, OpenGL
// through SDL, POSIX) that fails where the program cannot go on. The caller
// names the call first, makes it, and hands its outcome over:
//
//     PAL::SetErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
//     PAL::CheckWin32Error(SDL_GL_MakeCurrent(window, nullptr) != 0);
//
// A failure shows "The "<call>" function failed with error <number>: <text>"
// with the enclosing function, file and line, in a box captioned "Error"
// (through the message-box hook), and ends the process.

namespace PAL {

// Stores the context of the call about to be made (the line is kept as
// line + 1) and clears errno and SDL's error text, so that what the report
// shows comes from this call. Process-wide; used on the main thread.
void SetErrorContext(const char* function, const char* enclosingFunction, int line,
                     const char* file);

// Nothing when failed is false. Otherwise reports and ends the process, even
// when the call left no error number: the number is errno (0 when the call
// set none), the text SDL's error text when the call left one, else
// strerror's. The exit code is the number's low byte, or 1 when that byte is
// 0, so a failure never exits as success.
void CheckWin32Error(bool failed);

// The exit code CheckWin32Error uses for an error number.
int GetErrorExitCode(int errorNumber);

// The report's text for the stored context (at most 511 characters; longer
// text is cut).
void FormatErrorReport(int errorNumber, const char* errorText, char (&message)[512]);

} // namespace PAL
