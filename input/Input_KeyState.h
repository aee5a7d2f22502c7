#pragma once

// Input::KeyState and Input::KeyChange: the per-key state record and the
// record that carries one key's state over the network.
//
// Both are plain bytes laid out exactly as replays and network messages hold
// them. The state bytes are 0 or 1 when the engine writes them; records that
// come from outside may carry any byte value, so they are bytes, not bools,
// and every test reads them as "non-zero".

#include <cstddef>
#include <cstdint>

namespace Input {

// Five bytes per key, in this order.
struct KeyState {
    std::uint8_t isPressed = 0;   // the key is down now
    std::uint8_t isTriggered = 0; // the key went down in this update
    std::uint8_t heldLatch = 0;   // the key was down at the previous update (internal)
    std::uint8_t isDown = 0;      // always the same value as isTriggered
    std::uint8_t isUp = 0;        // the key came up in this update

    // True when any of the five bytes is set.
    bool IsAnySet() const { return (isPressed | isTriggered | heldLatch | isDown | isUp) != 0; }

    // Advances the state by one sample of the key: held or not.
    void Sample(bool held) {
        if (held) {
            const bool wasHeld = heldLatch != 0;
            isPressed = 1;
            isTriggered = wasHeld ? 0 : 1;
            heldLatch = 1;
            isDown = isTriggered;
            isUp = 0;
        } else {
            isUp = heldLatch;
            isPressed = 0;
            isTriggered = 0;
            heldLatch = 0;
            isDown = 0;
        }
    }

    friend bool operator==(const KeyState&, const KeyState&) = default;
};

static_assert(sizeof(KeyState) == 5 && alignof(KeyState) == 1);

// The network's record of one key: the five state bytes, three zero bytes,
// then the virtual-key code as a little-endian u32 at offset 8.
struct KeyChange {
    KeyState state;
    std::uint8_t reserved[3] = {0, 0, 0};
    std::uint32_t virtualKey = 0;
};

static_assert(sizeof(KeyChange) == 12);
static_assert(offsetof(KeyChange, reserved) == 5 && offsetof(KeyChange, virtualKey) == 8);

} // namespace Input
