/*
 * Turns a caption, text and button-set number into an SDL message box description, passes it to
 * the installed hook and maps the answer back to a result code. The hook sits in one atomic
 * pointer, so it can be swapped from another thread while a box is being prepared. A hook that
 * fails or reports no button ends in the set's escape result, or in OK when the set has none.
 */
#include "pal/PAL_MessageBox.h"

#include "core/Core_Report.h"
#include "pal/PAL_Platform.h"

#include <atomic>
#include <string>

namespace PAL {

namespace {

constinit std::atomic<MessageBoxHook> installedHook{&ShowSystemMessageBox};

// Entries of results past count are zero, which is also the code of Abort, so loops must stop at
// count. OK alone is stored as {32, 0, 0}.
struct ButtonSet {
    int count;
    int results[3];
};

// In the order the buttons stand in the box.
ButtonSet GetButtonSet(int buttons) {
    switch (buttons) {
    case ButtonsOKCancel:
        return {2, {OK, Cancel}};
    case ButtonsRetryCancel:
        return {2, {Retry, Cancel}};
    case ButtonsAbortRetryIgnore:
        return {3, {Abort, Retry, Ignore}};
    case ButtonsYesNo:
        return {2, {Yes, No}};
    case ButtonsYesNoCancel:
        return {3, {Yes, No, Cancel}};
    case ButtonsCancelTryAgainContinue:
        return {3, {Cancel, TryAgain, Continue}};
    default:
        return {1, {OK}};
    }
}

const char* GetLabel(int result) {
    switch (result) {
    case Abort:
        return "Abort";
    case Cancel:
        return "Cancel";
    case Continue:
        return "Continue";
    case Ignore:
        return "Ignore";
    case No:
        return "No";
    case Retry:
        return "Retry";
    case TryAgain:
        return "Try Again";
    case Yes:
        return "Yes";
    default:
        return "OK";
    }
}

Uint32 GetIconFlags(int icon) {
    switch (icon) {
    case IconInformation:
        return SDL_MESSAGEBOX_INFORMATION;
    case IconWarning:
        return SDL_MESSAGEBOX_WARNING;
    case IconError:
        return SDL_MESSAGEBOX_ERROR;
    case IconQuestion:
        // SDL has no question icon; information is the nearest.
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

} // namespace

MessageBoxResult ShowMessageBox(const char* caption, const char* text, int icon, int buttons) {
    const ButtonSet set = GetButtonSet(buttons);
    SDL_MessageBoxButtonData data[3] = {};
    int escapeResult = -1;
    for (int i = 0; i < set.count; ++i) {
        const int result = set.results[i];
        data[i].buttonid = result;
        data[i].text = GetLabel(result);
        if (i == 0)
            data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Yes/No and Abort/Retry/Ignore have no such button, so for them escapeResult stays -1.
        if (result == Cancel || set.count == 1) {
            data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            escapeResult = result;
        }
    }

    SDL_MessageBoxData box{};
    box.flags = GetIconFlags(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption != nullptr ? caption : "";
    box.message = text != nullptr ? text : "";
    box.numbuttons = set.count;
    box.buttons = data;

    MessageBoxHook hook = installedHook.load();
    int pressed = -1;
    // A failing hook may have written to pressed before it gave up, so its value is dropped.
    if (hook(&box, &pressed) < 0)
        pressed = -1;
    if (pressed == -1)
        pressed = escapeResult;
    // The hook's answer counts only if it is in the set. A closed Yes/No box arrives here as -1,
    // matches neither 256 nor 16, and gives OK.
    for (int i = 0; i < set.count; ++i) {
        if (set.results[i] == pressed)
            return static_cast<MessageBoxResult>(pressed);
    }
    return OK;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return installedHook.exchange(hook != nullptr ? hook : &ShowSystemMessageBox);
}

int ShowSystemMessageBox(const SDL_MessageBoxData* data, int* buttonId) {
    if (Platform::HasDisplay(Platform::Shown::MessageBoxes) &&
        SDL_ShowMessageBox(data, buttonId) == 0)
        return 0;
    // No display can show the box: the text must still reach someone.
    const char* title = data->title != nullptr ? data->title : "";
    const char* message = data->message != nullptr ? data->message : "";
    // Returning 0 with id -1 reports success without a button, so ShowMessageBox picks the escape
    // result: Cancel for OK/Cancel.
    Core::WriteStandardError(std::string(title) + ": " + message + "\n");
    *buttonId = -1;
    return 0;
}

} // namespace PAL
