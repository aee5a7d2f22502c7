#pragma once

// Input::KeyboardImp: the keyboard of Input_Keyboard.h.
//
// 256 key records filed by virtual key. Codes reach the records only through
// Input::KeyCodeTable. Key 255 is never sampled (it can only be set by records
// and change sets).

#include "input/Input_DeviceSource.h"
#include "input/Input_InputChanges.h"
#include "input/Input_Keyboard.h"

struct BindingTable;

namespace Input {

class KeyboardImp : public Keyboard {
public:
    enum Mode : int { Local = 0, Remote = 1 };

    // Updates a Clear waits at most before it samples again.
    static constexpr int MaxReleaseWait = 120;

    // A keyboard that reads source (local) or is set from outside (remote;
    // the source then only answers the lock toggles of GetKeyAsChar).
    KeyboardImp(DeviceSource& source, Mode mode);

    int PushToScript(lua_State* state) override;
    // The script table "KeyboardImp" (Input_KeyboardImpBindings.cpp).
    static const BindingTable scriptBindings;

    void Update() override;
    bool IsPressed(int code) const override;
    bool IsTriggered(int code) const override;
    bool IsDown(int code) const override;
    bool IsUp(int code) const override;
    bool AnyKey() const override;
    bool GetPressed(int& code) const override;
    bool GetTriggered(int& code) const override;
    int GetKeyAsChar(int code) const override;
    void Clear() override;
    void CancelReleaseWait() override;
    void SetKeyRecords(const void* data, std::uint32_t byteSize) override;
    void GetKeyRecords(const KeyChange*& records, std::uint32_t& byteSize) const override;
    bool GetChanges(Core::Vector<std::uint8_t>& indices,
                    Core::Vector<KeyState>& states) const override;
    void ApplyChanges(std::span<const std::uint8_t> indices,
                      std::span<const KeyState> states) override;
    void SetReplayAbortKey(int code) override { replayAbortKey = code; }
    int GetReplayAbortKey() const override { return replayAbortKey; }

    Mode GetMode() const { return mode; }
    bool IsWaitingForRelease() const { return waitForRelease; }
    // The record of a virtual key.
    const KeyState& GetKeyState(std::uint8_t virtualKey) const { return keys[virtualKey]; }
    // The change set of the last update.
    const InputChanges& GetChangeSet() const { return changes; }

private:
    // The record of a code's key; an empty record for a code out of range.
    const KeyState& StateOf(int code) const;
    void ClearStates();

    KeyState keys[VirtualKey::Count];
    Mode mode;
    InputChanges changes;
    int replayAbortKey = KeyEscape;
    int releaseWaitCount = 0;
    bool waitForRelease = true;
    DeviceSource* source;
};

} // namespace Input
