/*
 * Drives keyboards from a fake device source and checks the flags, characters and change lists
 * they give. A local keyboard samples the source in Update, after a wait for released keys that
 * follows its construction and each Clear; a remote one takes its state from records instead.
 * Tests therefore set the held keys first, call Update, then query. Keys are held in the source by
 * virtual key but queried by key code, and the two numberings must not be mixed up. State leaves a
 * keyboard as index and state lists for replays or as fixed-size records for a peer, and both ways
 * are played into a second keyboard.
 */
#include "support/FakeDeviceSource.h"

#include "input/Input_KeyboardImp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace Input;
using OrvaneTest::FakeDeviceSource;
using OrvaneTest::HoldScancodes;
namespace VK = Input::VirtualKey;

// The four queries for one key, taken between two updates, so that a single comparison covers them
// all. Expected values are written in this order: pressed, triggered, down, up.
struct Flags {
    bool pressed, triggered, down, up;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags FlagsOf(const Keyboard& keyboard, int code) {
    return {keyboard.IsPressed(code), keyboard.IsTriggered(code), keyboard.IsDown(code),
            keyboard.IsUp(code)};
}

// A local keyboard past its start-up wait.
class KeyboardTest : public ::testing::Test {
protected:
    // A new local keyboard waits for all keys to be up. This update finds nothing held and ends
    // the wait, so the first key a test holds is seen by its next Update.
    KeyboardTest() : keyboard(source, KeyboardImp::Local) { keyboard.Update(); }

    // Must stay declared before the keyboard, which is constructed with it: members are built in
    // order of declaration.
    FakeDeviceSource source;
    KeyboardImp keyboard;
};

// Pressed lasts as long as the key is held. Triggered and down are true for the first update only,
// and up for the single update that finds the key released.
TEST_F(KeyboardTest, KeyHeldOverThreeUpdates) {
    source.Hold(VK::LetterA);
    keyboard.Update();
    EXPECT_EQ(FlagsOf(keyboard, KeyA), (Flags{true, true, true, false}));
    keyboard.Update();
    EXPECT_EQ(FlagsOf(keyboard, KeyA), (Flags{true, false, false, false}));
    keyboard.Update();
    EXPECT_EQ(FlagsOf(keyboard, KeyA), (Flags{true, false, false, false}));
    source.Release(VK::LetterA);
    keyboard.Update();
    EXPECT_EQ(FlagsOf(keyboard, KeyA), (Flags{false, false, false, true}));
    keyboard.Update();
    EXPECT_EQ(FlagsOf(keyboard, KeyA), (Flags{false, false, false, false}));
}

// A key stays in the change set while it is held and for one update after its release, so that the
// receiver also learns that it went up. Entries are in order of virtual key, not of pressing:
// Space comes before A although A was held first.
TEST_F(KeyboardTest, ChangeSetHoldsHeldAndReleasedKeys) {
    Core::Vector<std::uint8_t> indices;
    Core::Vector<KeyState> states;
    EXPECT_FALSE(keyboard.GetChanges(indices, states));

    source.Hold(VK::LetterA);
    source.Hold(VK::Space);
    keyboard.Update();
    ASSERT_TRUE(keyboard.GetChanges(indices, states));
    EXPECT_EQ(std::vector<std::uint8_t>(indices.begin(), indices.end()),
              (std::vector<std::uint8_t>{VK::Space, VK::LetterA}));
    EXPECT_EQ(states[1], (KeyState{1, 1, 1, 1, 0}));

    source.Release(VK::Space);
    keyboard.Update();
    ASSERT_TRUE(keyboard.GetChanges(indices, states));
    ASSERT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices[0], VK::Space);
    EXPECT_EQ(states[0], (KeyState{0, 0, 0, 0, 1}));
    // In a state the first and third bytes stay set while the key is held, the second and fourth
    // are set in its first update only, and the fifth marks the release.
    EXPECT_EQ(states[1], (KeyState{1, 0, 1, 0, 0}));

    source.Release(VK::LetterA);
    keyboard.Update();
    // The first update still reports A with its release mark; it takes the second for the set to
    // become empty.
    keyboard.Update();
    EXPECT_FALSE(keyboard.GetChanges(indices, states));
    EXPECT_TRUE(indices.empty() && states.empty());
}

// A key that is never released must not block input for good, so the wait gives up after
// MaxReleaseWait updates. The next one samples, and Space counts as newly triggered because no
// earlier state was recorded for it.
TEST(KeyboardReleaseWait, StartsWaitingAndResumesAtUpdate121WithTheKeyTriggered) {
    FakeDeviceSource source;
    KeyboardImp keyboard(source, KeyboardImp::Local);
    source.Hold(VK::Space);
    for (int update = 1; update <= KeyboardImp::MaxReleaseWait; ++update) {
        keyboard.Update();
        ASSERT_FALSE(keyboard.IsPressed(KeySpace)) << "update " << update;
    }
    EXPECT_TRUE(keyboard.IsWaitingForRelease());
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsWaitingForRelease());
    EXPECT_EQ(FlagsOf(keyboard, KeySpace), (Flags{true, true, true, false}));
}

TEST_F(KeyboardTest, ClearWaitsUntilEveryKeyIsUp) {
    source.Hold(VK::Escape);
    keyboard.Update();
    keyboard.Clear();
    EXPECT_FALSE(keyboard.IsPressed(KeyEscape));
    // Ten updates are far fewer than MaxReleaseWait, so it is the release below that ends this
    // wait and not the count.
    for (int update = 0; update < 10; ++update) {
        keyboard.Update();
        EXPECT_FALSE(keyboard.IsPressed(KeyEscape));
    }
    // Released: the wait ends and this same update samples.
    source.Release(VK::Escape);
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsWaitingForRelease());
    EXPECT_FALSE(keyboard.IsUp(KeyEscape)); // its latch went with the Clear
    source.Hold(VK::Tab);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsTriggered(KeyTab));

    // The release count starts over with every Clear.
    keyboard.Clear();
    // Tab is still held, so this wait can end only by the count. The full number of updates is
    // needed again; the ones spent waiting after the first Clear are not carried over.
    for (int update = 0; update < KeyboardImp::MaxReleaseWait; ++update)
        keyboard.Update();
    EXPECT_FALSE(keyboard.IsPressed(KeyTab));
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsTriggered(KeyTab));
}

// Escape is held throughout. Clear forgot its state, so the first sample after the cancelled wait
// reports it as triggered a second time.
TEST_F(KeyboardTest, CancelReleaseWaitSamplesAtOnce) {
    source.Hold(VK::Escape);
    keyboard.Update();
    keyboard.Clear();
    keyboard.CancelReleaseWait();
    keyboard.Update();
    EXPECT_EQ(FlagsOf(keyboard, KeyEscape), (Flags{true, true, true, false}));
}

TEST_F(KeyboardTest, ClearEmptiesTheChangeSet) {
    source.Hold('W');
    keyboard.Update();
    keyboard.Clear();
    // Filled beforehand to show that GetChanges empties both lists when it answers false, rather
    // than leaving old entries for the caller to apply.
    Core::Vector<std::uint8_t> indices{1, 2};
    Core::Vector<KeyState> states(2);
    EXPECT_FALSE(keyboard.GetChanges(indices, states));
    EXPECT_TRUE(indices.empty() && states.empty());
    // Still waiting for W: the change set stays empty.
    keyboard.Update();
    EXPECT_FALSE(keyboard.GetChanges(indices, states));
}

// Virtual key 255 is left out both when sampling and when checking whether all keys are up;
// otherwise a device reporting it as held would stall each wait until the count ran out.
TEST_F(KeyboardTest, Key255IsNeverSampled) {
    source.Hold(255);
    keyboard.Update();
    EXPECT_FALSE(keyboard.GetKeyState(255).isPressed);
    EXPECT_FALSE(keyboard.AnyKey());
    EXPECT_FALSE(keyboard.IsWaitingForRelease());
    // Nor does it hold a Clear's wait.
    keyboard.Clear();
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsWaitingForRelease());
}

// GetPressed and GetTriggered give one code even when several keys qualify, the smallest. A's code
// is below that of left Shift, so A wins until the generic Shift is held as well.
TEST_F(KeyboardTest, ShiftAndAReadByTheSmallestCode) {
    // Records that carry only the side key (as a peer may send them).
    source.Hold(VK::LeftShift);
    source.Hold(VK::LetterA);
    keyboard.Update();
    int code = -1;
    ASSERT_TRUE(keyboard.GetPressed(code));
    EXPECT_EQ(code, KeyA);
    ASSERT_TRUE(keyboard.GetTriggered(code));
    EXPECT_EQ(code, KeyA);
    EXPECT_TRUE(keyboard.IsPressed(KeyLeftShift));

    // From SDL the generic Shift is held too, and its code is smaller still.
    HoldScancodes(source, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_A});
    keyboard.Update();
    ASSERT_TRUE(keyboard.GetPressed(code));
    EXPECT_EQ(code, KeyShift);
    EXPECT_EQ(keyboard.GetKeyAsChar(KeyA), 'A');
    // A and left Shift were already held in the previous update, so only the generic Shift is new
    // here.
    ASSERT_TRUE(keyboard.GetTriggered(code));
    EXPECT_EQ(code, KeyShift); // the generic key just went down

    keyboard.Update();
    code = -1;
    EXPECT_FALSE(keyboard.GetTriggered(code));
    EXPECT_EQ(code, -1); // untouched when nothing qualifies
}

// IsPressed reads mouse buttons and Cancel like other codes, but AnyKey and GetPressed pass over
// them, so a click does not count as a key press.
TEST_F(KeyboardTest, MouseButtonsAndCancelAreNotKeys) {
    source.Hold(VK::LeftButton);
    source.Hold(VK::Cancel);
    keyboard.Update();
    int code = -1;
    EXPECT_TRUE(keyboard.IsPressed(KeyLeftButton));
    EXPECT_FALSE(keyboard.AnyKey());
    EXPECT_FALSE(keyboard.GetPressed(code));
    EXPECT_EQ(code, -1);
    source.Hold(VK::Backspace);
    keyboard.Update();
    EXPECT_TRUE(keyboard.AnyKey());
    ASSERT_TRUE(keyboard.GetPressed(code));
    EXPECT_EQ(code, KeyBackspace);
}

TEST_F(KeyboardTest, CodesOutsideTheTableReadFalse) {
    // With everything held, a false answer below can come only from the range check and not from a
    // key that happens to be up.
    for (int key = 0; key < 255; ++key)
        source.Hold(static_cast<std::uint8_t>(key));
    keyboard.Update();
    for (int code : {-1, static_cast<int>(KeyCodeCount), 1000}) {
        EXPECT_EQ(FlagsOf(keyboard, code), (Flags{false, false, false, false})) << code;
        EXPECT_EQ(keyboard.GetKeyAsChar(code), 0);
    }
    EXPECT_TRUE(keyboard.IsPressed(KeyOemClear));
}

// All three names lead to the record of virtual key 21.
TEST_F(KeyboardTest, AliasCodesReadOneRecord) {
    source.Hold(21);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsPressed(KeyKana));
    EXPECT_TRUE(keyboard.IsPressed(KeyHangeul));
    EXPECT_TRUE(keyboard.IsPressed(KeyHangul));
}

// One row of the character table: a key code, the modifiers in force and the character expected,
// with 0 for none.
struct CharCase {
    int code;
    bool shift;
    bool capsLock;
    bool numLock;
    int expected;
};

// The queried key itself is never held: the character follows from the code and the modifiers
// alone. Shift and Caps Lock cancel out for letters, so both together give 'a'. Numpad digits and
// the decimal point need Num Lock, while the numpad operators do not.
TEST_F(KeyboardTest, KeyAsCharTable) {
    const CharCase cases[] = {
        {KeyTab, false, false, false, 9},         {KeyEnter, false, false, false, 10},
        {KeySpace, true, false, false, 32},       {Key0, false, false, false, '0'},
        {Key9, false, false, false, '9'},         {Key0, true, false, false, ')'},
        {Key1, true, false, false, '!'},          {Key2, true, false, false, '@'},
        {Key6, true, false, false, '^'},          {Key9, true, false, false, '('},
        {KeyA, false, false, false, 'a'},         {KeyA, true, false, false, 'A'},
        {KeyA, false, true, false, 'A'},          {KeyA, true, true, false, 'a'},
        {KeyZ, true, false, false, 'Z'},          {KeyNumpad0, false, false, true, '0'},
        {KeyNumpad7, false, false, true, '7'},    {KeyNumpad7, false, false, false, 0},
        {KeyMultiply, false, false, false, '*'},  {KeyAdd, false, false, false, '+'},
        {KeySubtract, false, false, false, '-'},  {KeyDivide, false, false, false, '/'},
        {KeyDecimal, false, false, true, '.'},    {KeyDecimal, false, false, false, 0},
        {KeySemicolon, false, false, false, ';'}, {KeySemicolon, true, false, false, ':'},
        {KeyPlus, false, false, false, '='},      {KeyPlus, true, false, false, '+'},
        {KeyGrave, true, false, false, '~'},      {KeyBackslash, false, false, false, '\\'},
        {KeyBackslash, true, false, false, '|'},  {KeyApostrophe, false, false, false, '\''},
        {KeyApostrophe, true, false, false, '"'}, {KeySeparator, false, false, true, 0},
        {KeyEscape, false, false, false, 0},      {KeyF4, true, false, false, 0},
    };
    for (const CharCase& test : cases) {
        // Drops the Shift of the previous row, which would otherwise carry over into this one.
        source.ReleaseAll();
        if (test.shift)
            source.Hold(VK::RightShift);
        source.capsLock = test.capsLock;
        source.numLock = test.numLock;
        keyboard.Update();
        EXPECT_EQ(keyboard.GetKeyAsChar(test.code), test.expected)
            << "code " << test.code << " shift " << test.shift << " caps " << test.capsLock
            << " num " << test.numLock;
    }
}

TEST_F(KeyboardTest, OnlyTheShiftSideKeysShiftCharacters) {
    source.Hold(VK::Shift); // the generic key alone does not count
    keyboard.Update();
    EXPECT_EQ(keyboard.GetKeyAsChar(KeyA), 'a');
}

TEST_F(KeyboardTest, RemoteKeyboardIgnoresTheDevice) {
    KeyboardImp remote(source, KeyboardImp::Remote);
    source.Hold(VK::Space);
    remote.Update();
    remote.Update();
    EXPECT_FALSE(remote.IsPressed(KeySpace));
    // The one read is the update in the fixture's constructor; a remote keyboard that polled the
    // device would raise the count.
    EXPECT_EQ(source.keyReads, 1); // the fixture's own keyboard only
}

// Builds one record as a peer would send it. The key is a full 32-bit number, so tests can also
// pass values outside the 0 to 255 range of virtual keys.
KeyChange Record(std::uint32_t virtualKey, KeyState state) {
    KeyChange record;
    record.state = state;
    record.virtualKey = virtualKey;
    return record;
}

// Keys 256 and 0xFFFFFFFF must be dropped, not cut to their low byte, which would turn them into
// keys 0 and 255. The loop over all keys would catch that.
TEST(KeyboardRecords, RemoteTakesWholeRecordsOfValidKeysOnly) {
    FakeDeviceSource source;
    KeyboardImp remote(source, KeyboardImp::Remote);
    const KeyChange records[] = {
        Record('D', {1, 1, 1, 1, 0}),         Record(256, {1, 1, 1, 1, 0}),
        Record(0xFFFFFFFFu, {1, 0, 1, 0, 0}), Record(VK::Space, {1, 0, 1, 0, 0}),
        Record('W', {1, 1, 1, 1, 0}),
    };
    std::uint8_t bytes[sizeof(records)];
    std::memcpy(bytes, records, sizeof(records));
    // The last record arrives cut short.
    remote.SetKeyRecords(bytes, sizeof(bytes) - 1);
    EXPECT_TRUE(remote.IsTriggered(KeyD));
    EXPECT_TRUE(remote.IsPressed(KeySpace));
    EXPECT_FALSE(remote.IsTriggered(KeySpace));
    EXPECT_FALSE(remote.IsPressed(KeyW));
    for (int key = 0; key < VK::Count; ++key) {
        if (key != 'D' && key != VK::Space) {
            EXPECT_FALSE(remote.GetKeyState(static_cast<std::uint8_t>(key)).IsAnySet()) << key;
        }
    }

    // A new message replaces the old state entirely.
    remote.SetKeyRecords(bytes + 3 * sizeof(KeyChange), sizeof(KeyChange));
    EXPECT_FALSE(remote.IsPressed(KeyD));
    EXPECT_TRUE(remote.IsPressed(KeySpace));
    // A null pointer counts as an empty message whatever size comes with it, and clears the
    // keyboard.
    remote.SetKeyRecords(nullptr, 100);
    EXPECT_FALSE(remote.AnyKey());
}

TEST(KeyboardRecords, LocalRecordsRoundTripToARemoteKeyboard) {
    FakeDeviceSource source;
    KeyboardImp local(source, KeyboardImp::Local);
    local.Update();

    // Junk in both variables shows that the call sets them to null and 0 when there is nothing to
    // send.
    const KeyChange* records = reinterpret_cast<const KeyChange*>(1);
    std::uint32_t size = 99;
    local.GetKeyRecords(records, size);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(size, 0u);

    source.Hold(VK::LeftControl);
    source.Hold('E');
    local.Update();
    // E stays held while Control goes up, so the message carries one held and one released key.
    source.Release(VK::LeftControl);
    local.Update();
    local.GetKeyRecords(records, size);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(size, 2 * sizeof(KeyChange));
    // In key order; padding zero; the released key still has its isUp byte.
    EXPECT_EQ(records[0].virtualKey, 'E');
    EXPECT_EQ(records[1].virtualKey, VK::LeftControl);
    EXPECT_EQ(records[1].state, (KeyState{0, 0, 0, 0, 1}));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(records);
    EXPECT_EQ(bytes[5] | bytes[6] | bytes[7], 0);
    // The state takes bytes 0 to 4 and padding 5 to 7, so the key number starts at byte 8, lowest
    // byte first.
    EXPECT_EQ(bytes[8], 'E');

    KeyboardImp remote(source, KeyboardImp::Remote);
    remote.SetKeyRecords(records, size);
    EXPECT_TRUE(remote.IsPressed(KeyE));
    EXPECT_TRUE(remote.IsUp(KeyLeftControl));

    // Remote keyboards give no records, and local ones refuse them.
    remote.GetKeyRecords(records, size);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(size, 0u);
    const KeyChange space = Record(VK::Space, {1, 1, 1, 1, 0});
    local.SetKeyRecords(&space, sizeof(space));
    EXPECT_FALSE(local.IsPressed(KeySpace));
}

// Entries without a partner are ignored on either side. Three indices with two states leave Escape
// unset; one index with three states sets D alone. Each call also clears the keys it does not
// name.
TEST_F(KeyboardTest, ApplyChangesWalksTheShorterList) {
    source.Hold('S');
    keyboard.Update();

    const std::uint8_t indices[] = {'D', VK::Up, VK::Escape};
    const KeyState states[] = {{1, 1, 1, 1, 0}, {1, 0, 1, 0, 0}};
    keyboard.ApplyChanges(indices, states);
    EXPECT_FALSE(keyboard.IsPressed(KeyS)); // every other key cleared
    EXPECT_TRUE(keyboard.IsTriggered(KeyD));
    EXPECT_TRUE(keyboard.IsPressed(KeyUp));
    EXPECT_FALSE(keyboard.IsPressed(KeyEscape));

    const KeyState moreStates[] = {{1, 1, 1, 1, 0}, {1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}};
    keyboard.ApplyChanges(std::span(indices, 1), moreStates);
    EXPECT_TRUE(keyboard.IsPressed(KeyD));
    EXPECT_FALSE(keyboard.IsPressed(KeyUp));
    EXPECT_FALSE(keyboard.IsPressed(KeyEscape));
}

// The second keyboard is never updated, so its state comes from the applied lists alone. The
// frames cover a press, a second key joining, one of the two released and the last one released.
// Even the final frame has a change to apply, the release of Space.
TEST_F(KeyboardTest, RecordedChangesReplayTheSameStates) {
    FakeDeviceSource replaySource;
    KeyboardImp replayed(replaySource, KeyboardImp::Local);
    const std::uint8_t frames[][3] = {
        {'D', 0, 0}, {'D', VK::Space, 0}, {VK::Space, 0, 0}, {0, 0, 0}};
    for (const auto& frame : frames) {
        source.ReleaseAll();
        // Zeros merely fill up the rows and stand for no key.
        for (std::uint8_t key : frame)
            if (key != 0)
                source.Hold(key);
        keyboard.Update();
        Core::Vector<std::uint8_t> indices;
        Core::Vector<KeyState> states;
        if (keyboard.GetChanges(indices, states))
            replayed.ApplyChanges(indices, states);
        else
            replayed.Clear();
        // Goes through all codes, not just D and Space, to catch a key set by mistake.
        for (int code = 0; code < KeyCodeCount; ++code)
            ASSERT_EQ(FlagsOf(replayed, code), FlagsOf(keyboard, code)) << "code " << code;
    }
}

TEST(KeyboardFactory, CreateKeepsTheLocalKeyboardUntilItGoes) {
    FakeDeviceSource source;
    // Create takes no source of its own, so the fake one is installed first.
    SetDeviceSource(&source);
    {
        Core::Ref<Keyboard> keyboard = Keyboard::Create();
        EXPECT_EQ(Keyboard::GetInstance(), keyboard.Get());
        // Only the Ref counts as an owner. GetInstance hands out a pointer that holds no
        // reference, which is why the keyboard goes at the end of the block and the instance
        // becomes null.
        EXPECT_EQ(keyboard->GetReferenceCount(), 1);
        EXPECT_EQ(keyboard->GetReplayAbortKey(), KeyEscape);
        // Ends the start-up wait while nothing is held; with Enter already down, the next update
        // would still be waiting.
        keyboard->Update();
        source.Hold(VK::Enter);
        keyboard->Update();
        EXPECT_TRUE(keyboard->IsTriggered(KeyEnter));

        // A remote keyboard does not take over as the instance, which stays the local one.
        Core::Ref<Keyboard> remote = Keyboard::CreateRemote();
        EXPECT_EQ(Keyboard::GetInstance(), keyboard.Get());
        remote->Update();
        EXPECT_FALSE(remote->IsPressed(KeyEnter));
    }
    EXPECT_EQ(Keyboard::GetInstance(), nullptr);
    SetDeviceSource(nullptr);
}

} // namespace
