/*
 * Remembers which platform call is about to be made and turns its failure into a message box and
 * the end of the process. SetErrorContext has to run directly before the call, because it also
 * empties the two error sources that CheckWin32Error reads afterwards. FormatErrorReport joins
 * what was read with the remembered call.
 */
#include "pal/PAL_ErrorReport.h"

#include "pal/PAL_MessageBox.h"

#include <SDL_error.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace PAL {

namespace {

struct ErrorContext {
    const char* function = "";
    const char* enclosingFunction = "";
    const char* file = "";
    int line = 0;
};

// Holds the caller's pointers, not copies, so the strings must live until the check; no lock
// guards it.
ErrorContext context;

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

void SetErrorContext(const char* function, const char* enclosingFunction, int line,
                     const char* file) {
    context.function = OrEmpty(function);
    context.enclosingFunction = OrEmpty(enclosingFunction);
    context.file = OrEmpty(file);
    context.line = line + 1;
    errno = 0;
    SDL_ClearError();
}

// An exit status carries eight bits: 256 would arrive as 0, success, and becomes 1, while 13 stays
// 13.
int GetErrorExitCode(int errorNumber) {
    const int code = errorNumber & 0xFF;
    return code != 0 ? code : 1;
}

void FormatErrorReport(int errorNumber, const char* errorText, char (&message)[512]) {
    std::snprintf(message, sizeof(message),
                  "The \"%s\" function failed with error %d: %s\nEnclosing Function: %s\nFile: "
                  "%s\nLine: %d",
                  context.function, errorNumber, OrEmpty(errorText), context.enclosingFunction,
                  context.file, context.line);
}

void CheckWin32Error(bool failed) {
    if (!failed)
        return;
    // Read before anything else can overwrite them.
    const int errorNumber = errno;
    const char* sdlText = SDL_GetError();
    char text[256];
    if (sdlText != nullptr && sdlText[0] != '\0')
        std::snprintf(text, sizeof(text), "%s", sdlText);
    else if (errorNumber != 0)
        std::snprintf(text, sizeof(text), "%s", std::strerror(errorNumber));
    else
        std::snprintf(text, sizeof(text), "%s", "unknown error");

    char message[512];
    FormatErrorReport(errorNumber, text, message);
    ShowMessageBox("Error", message, IconError, ButtonsOK);
    // No recovery and no clean-up: the process is in a state its own
    // destructors should not run in.
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors and need not write out stdio buffers,
    // hence the fflush before it.
    std::_Exit(GetErrorExitCode(errorNumber));
}

} // namespace PAL
