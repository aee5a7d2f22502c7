#pragma once

// PAL::ShowMessageBox: a modal message box with the engine's own button sets
// and result codes.
//
// Every box the engine shows (script errors, the fatal error report) goes
// through one replaceable hook with the signature of SDL_ShowMessageBox. The
// default shows an SDL message box and, when no display can show one, writes
// the caption and text to standard error. Tests install a recording hook, so
// no test ever waits for a click.

#include <SDL_messagebox.h>

namespace PAL {

// Result codes, as bits; a button set is the sum of its buttons' codes.
enum MessageBoxResult {
    Abort = 0,
    Cancel = 2,
    Continue = 4,
    Ignore = 8,
    No = 16,
    OK = 32,
    Retry = 64,
    TryAgain = 128,
    Yes = 256,
};

// The button sets; any other value gives OK alone.
enum MessageBoxButtons {
    ButtonsOK = OK,
    ButtonsOKCancel = OK + Cancel,                                // 34
    ButtonsRetryCancel = Retry + Cancel,                          // 66
    ButtonsAbortRetryIgnore = Abort + Retry + Ignore,             // 72
    ButtonsYesNo = Yes + No,                                      // 272
    ButtonsYesNoCancel = Yes + No + Cancel,                       // 274
    ButtonsCancelTryAgainContinue = Cancel + TryAgain + Continue, // 134
};

// Icon kinds; any other value shows no icon.
enum MessageBoxIcon {
    IconInformation = 1,
    IconWarning = 2,
    IconError = 3,
    IconQuestion = 4,
};

// Shows the box and returns the code of the pressed button. The buttons have
// the result codes as their ids; the first is the Return-key default, and
// Cancel (or OK alone) answers Escape and the window's close. A box closed
// without such a button, or a result that is not one of its buttons, gives
// OK (32).
MessageBoxResult ShowMessageBox(const char* caption, const char* text, int icon, int buttons);

// Shows data and stores the pressed button's id (-1 for none); returns 0 on
// success, negative when no box could be shown.
using MessageBoxHook = int (*)(const SDL_MessageBoxData* data, int* buttonId);

// Installs a hook (null restores the default) and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The default hook.
int ShowSystemMessageBox(const SDL_MessageBoxData* data, int* buttonId);

} // namespace PAL
