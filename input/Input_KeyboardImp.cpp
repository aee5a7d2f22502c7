/*
 * Keeps one state record per virtual key and answers questions by engine code from those records.
 * A local keyboard fills them in Update, which reads the device source, advances each record by
 * one sample and notes the active keys in the change set. A remote one is filled by SetKeyRecords,
 * and ApplyChanges overwrites the records of either kind from a replay. Clear zeroes everything
 * and starts a wait that holds back sampling in later updates.
 */
#include "input/Input_KeyboardImp.h"

#include <algorithm>
#include <cstring>

namespace Input {

namespace {

// The records GetKeyRecords hands out, shared by every keyboard. Zero at
// start-up.
KeyChange keyRecordBuffer[VirtualKey::Count];

// A constant with static lifetime, so StateOf can return a reference to it; its zero bytes make
// each state query answer false.
constexpr KeyState noKey{};

// The characters of the digit row with Shift, for 0 to 9.
constexpr char shiftedDigits[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};
// The punctuation keys from KeySemicolon to KeyApostrophe, without and with Shift.
constexpr char punctuation[11] = {';', '=', ',', '-', '.', '/', '`', '[', '\\', ']', '\''};
// Both arrays are indexed by code - KeySemicolon: KeyMinus is 158 - 155 = 3, which gives '-' or
// '_'.
constexpr char shiftedPunctuation[11] = {':', '+', '<', '_', '>', '?', '~', '{', '|', '}', '"'};

// The lowest key code from KeyBackspace on that passes test, into code.
template <typename Test>
bool FindFirstKey(Test test, int& code) {
    // Starting at 6 leaves out the mouse buttons and Cancel, codes 0 to 5.
    for (int candidate = KeyBackspace; candidate < KeyCodeCount; ++candidate) {
        if (test(candidate)) {
            code = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

KeyboardImp::KeyboardImp(DeviceSource& source, Mode mode) : mode(mode), source(&source) {
    // A remote keyboard keeps the source without connecting to it, because GetKeyAsChar still asks
    // it for the lock toggles.
    if (mode == Local)
        source.Connect();
}

int KeyboardImp::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "KeyboardImp");
}

const KeyState& KeyboardImp::StateOf(int code) const {
    return IsValidKeyCode(code) ? keys[KeyCodeTable[code]] : noKey;
}

void KeyboardImp::Update() {
    if (mode != Local)
        return;
    std::uint8_t held[VirtualKey::Count];
    source->ReadKeys(held);

    // Key 255 is not a key; it is never sampled.
    constexpr int sampledKeys = VirtualKey::Count - 1;
    if (waitForRelease) {
        ++releaseWaitCount;
        // The count is raised first, so updates 1 to 120 can return here and the 121st samples
        // whatever is held. A key still down then counts as newly triggered, since Clear zeroed
        // its latch. Once all keys are up, sampling resumes in this same update.
        if (releaseWaitCount <= MaxReleaseWait &&
            std::any_of(held, held + sampledKeys, [](std::uint8_t key) { return key != 0; }))
            return;
        waitForRelease = false;
        releaseWaitCount = 0;
    }

    changes.Clear();
    for (int key = 0; key < sampledKeys; ++key) {
        KeyState& state = keys[key];
        const bool down = held[key] != 0;
        state.Sample(down);
        // A held key is listed in every update, not just when it changes, and a released key once
        // more with isUp set. ApplyChanges depends on this: it zeroes all records first, so a held
        // key left out would read as released.
        if (down || state.isUp != 0)
            changes.Append(static_cast<std::uint8_t>(key), state);
    }
}

bool KeyboardImp::IsPressed(int code) const {
    return StateOf(code).isPressed != 0;
}

bool KeyboardImp::IsTriggered(int code) const {
    return StateOf(code).isTriggered != 0;
}

bool KeyboardImp::IsDown(int code) const {
    return StateOf(code).isDown != 0;
}

bool KeyboardImp::IsUp(int code) const {
    return StateOf(code).isUp != 0;
}

bool KeyboardImp::AnyKey() const {
    // This walks virtual keys, not codes, so a key without an engine code, such as 7, counts here
    // although GetPressed cannot report it.
    return std::any_of(keys + VirtualKey::ExtraButton2, keys + VirtualKey::Count,
                       [](const KeyState& state) { return state.isPressed != 0; });
}

bool KeyboardImp::GetPressed(int& code) const {
    return FindFirstKey([this](int candidate) { return IsPressed(candidate); }, code);
}

bool KeyboardImp::GetTriggered(int& code) const {
    return FindFirstKey([this](int candidate) { return IsTriggered(candidate); }, code);
}

int KeyboardImp::GetKeyAsChar(int code) const {
    const bool shift = IsPressed(KeyLeftShift) || IsPressed(KeyRightShift);
    if (code >= Key0 && code <= Key9)
        return shift ? shiftedDigits[code - Key0] : '0' + (code - Key0);
    if (code >= KeyA && code <= KeyZ) {
        // Shift and Caps Lock cancel each other: with both on, KeyC gives 'c'.
        const bool capitals = shift != source->IsCapsLockOn();
        return (capitals ? 'A' : 'a') + (code - KeyA);
    }
    if (code >= KeyNumpad0 && code <= KeyNumpad9)
        return source->IsNumLockOn() ? '0' + (code - KeyNumpad0) : 0;
    if (code >= KeySemicolon && code <= KeyApostrophe)
        return shift ? shiftedPunctuation[code - KeySemicolon] : punctuation[code - KeySemicolon];
    switch (code) {
    case KeyTab:
        return '\t';
    case KeyEnter:
        return '\n';
    case KeySpace:
        return ' ';
    case KeyMultiply:
        return '*';
    case KeyAdd:
        return '+';
    case KeySubtract:
        return '-';
    case KeyDivide:
        return '/';
    case KeyDecimal:
        return source->IsNumLockOn() ? '.' : 0;
    default:
        return 0;
    }
}

void KeyboardImp::ClearStates() {
    // Leaves the change set and the release wait alone, which ApplyChanges relies on; Clear resets
    // those itself.
    std::fill(std::begin(keys), std::end(keys), KeyState{});
}

void KeyboardImp::Clear() {
    ClearStates();
    // A change set left from before would be recorded as this update's.
    changes.Clear();
    waitForRelease = true;
    releaseWaitCount = 0;
}

void KeyboardImp::CancelReleaseWait() {
    waitForRelease = false;
    releaseWaitCount = 0;
}

void KeyboardImp::SetKeyRecords(const void* data, std::uint32_t byteSize) {
    if (mode != Remote)
        return;
    // Clearing comes before the null test, so null data releases every key, as does a key's
    // absence from the records.
    Clear();
    if (data == nullptr)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The subtraction cannot wrap, because offset grows by 12 only when at least 12 bytes remain.
    // With 30 bytes, records at 0 and 12 are read and the last 6 are left.
    for (std::uint32_t offset = 0; byteSize - offset >= sizeof(KeyChange);
         offset += sizeof(KeyChange)) {
        KeyChange record;
        // Copied out because data need not be aligned for the 32-bit field.
        std::memcpy(&record, bytes + offset, sizeof(record));
        if (record.virtualKey < VirtualKey::Count)
            keys[record.virtualKey] = record.state;
    }
}

void KeyboardImp::GetKeyRecords(const KeyChange*& records, std::uint32_t& byteSize) const {
    records = nullptr;
    byteSize = 0;
    if (mode != Local)
        return;
    std::uint32_t count = 0;
    for (int key = 0; key < VirtualKey::Count; ++key) {
        if (!keys[key].IsAnySet())
            continue;
        KeyChange& record = keyRecordBuffer[count++];
        // The shared buffer still holds an earlier call's records; the reset also zeroes the
        // reserved bytes.
        record = KeyChange{};
        record.state = keys[key];
        record.virtualKey = static_cast<std::uint32_t>(key);
    }
    if (count == 0)
        return;
    records = keyRecordBuffer;
    byteSize = count * static_cast<std::uint32_t>(sizeof(KeyChange));
}

bool KeyboardImp::GetChanges(Core::Vector<std::uint8_t>& indices,
                             Core::Vector<KeyState>& states) const {
    return changes.CopyTo(indices, states);
}

void KeyboardImp::ApplyChanges(std::span<const std::uint8_t> indices,
                               std::span<const KeyState> states) {
    ClearStates();
    const std::size_t pairs = std::min(indices.size(), states.size());
    // A byte index cannot exceed 255, so it stays within the 256 records. If a key is listed
    // twice, the later state wins.
    for (std::size_t entry = 0; entry < pairs; ++entry)
        keys[indices[entry]] = states[entry];
}

} // namespace Input
