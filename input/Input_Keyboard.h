#pragma once

// Input::Keyboard: the engine's keyboard.
//
// Once per update the local keyboard samples every key and keeps, for each,
// whether it is held, went down or came up in this update. Game code asks by
// engine key code (Input_KeyCode.h); the states are filed by virtual key. The
// same interface serves a remote player's keyboard, whose states come from
// records received over the network, and it reports and applies the
// per-update change sets that replays record and play back.
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "input/Input_KeyCode.h"
#include "input/Input_KeyState.h"

#include <cstdint>
#include <span>

namespace Input {

class Keyboard : public Core::Object {
public:
    // A keyboard kept as the process-wide one stops being it.
    ~Keyboard() override;

    // Samples the keyboard (local keyboards; a remote one does nothing).
    virtual void Update() = 0;

    // The state of the key that an engine code names; false for codes
    // outside 0 to 195.
    virtual bool IsPressed(int code) const = 0;
    virtual bool IsTriggered(int code) const = 0;
    virtual bool IsDown(int code) const = 0;
    virtual bool IsUp(int code) const = 0;

    // True when any key record of virtual keys 6 to 255 is held (the mouse
    // buttons and Cancel do not count).
    virtual bool AnyKey() const = 0;
    // The smallest engine code from 6 to 195 whose key is held (or went
    // down in this update): true and the code, or false with code untouched.
    virtual bool GetPressed(int& code) const = 0;
    virtual bool GetTriggered(int& code) const = 0;

    // The character the key of a code types, or 0: letters follow Shift and
    // Caps Lock, digits and punctuation follow Shift, the keypad digits and
    // decimal point type only with Num Lock on, Enter gives 10.
    virtual int GetKeyAsChar(int code) const = 0;

    // Every key state to zero, the change set emptied, and a wait for
    // release: until every key is up, or for at most 120 updates, Update
    // leaves the states alone. A key held across a level switch is so not
    // seen as pressed in the new level.
    virtual void Clear() = 0;
    virtual void CancelReleaseWait() = 0;

    // Remote keyboards: Clear, then each whole 12-byte record of data sets
    // its key's five state bytes. Records naming a virtual key of 256 or more
    // and a trailing partial record are skipped.
    virtual void SetKeyRecords(const void* data, std::uint32_t byteSize) = 0;
    // Local keyboards: one record for every key with any state byte set, in
    // key order, in the process-wide record buffer (overwritten by the next
    // call of any keyboard); records and byteSize (12 per record). Null and
    // 0 when no key qualifies or the keyboard is remote.
    virtual void GetKeyRecords(const KeyChange*& records, std::uint32_t& byteSize) const = 0;

    // When the last update recorded changes: copies the change set (virtual
    // keys and their new states) and returns true; otherwise false and
    // both lists empty.
    virtual bool GetChanges(Core::Vector<std::uint8_t>& indices,
                            Core::Vector<KeyState>& states) const = 0;
    // Every key state to zero, then each listed virtual key takes its listed
    // state. Lists of different lengths are walked to the shorter length.
    virtual void ApplyChanges(std::span<const std::uint8_t> indices,
                              std::span<const KeyState> states) = 0;

    // The engine code whose trigger aborts a replay (default KeyEscape).
    virtual void SetReplayAbortKey(int code) = 0;
    virtual int GetReplayAbortKey() const = 0;

    // Makes the local keyboard on the process-wide device source and keeps
    // it as the process-wide keyboard, until it is destroyed.
    static Core::Ref<Keyboard> Create();
    // The process-wide keyboard, or null.
    static Keyboard* GetInstance();
    // A keyboard fed from the network; not kept.
    static Core::Ref<Keyboard> CreateRemote();
};

} // namespace Input
