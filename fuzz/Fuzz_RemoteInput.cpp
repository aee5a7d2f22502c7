// What peers and replays send of their keyboards and mice: the 12-byte key
// records of a remote keyboard, the 28-byte state block of a remote mouse,
// and the change sets of both (InputChanges, read from the stream and
// applied). Every reader gets the whole input; the devices are then queried.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "input/Input_InputChanges.h"
#include "input/Input_KeyState.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <cstring>
#include <span>

namespace {

void WriteSeeds(Fuzz::Seeds& seeds) {
    Input::KeyChange records[3];
    const std::uint32_t keys[3] = {0x41, 0x10, 0x25};
    for (int i = 0; i < 3; ++i) {
        records[i].state.isPressed = 1;
        records[i].state.isTriggered = i == 0;
        records[i].state.isDown = i == 0;
        records[i].virtualKey = keys[i];
    }
    seeds.Add("key-records", records, sizeof records);

    Input::MouseStateBlock block;
    block.buttons[0].isPressed = 1;
    block.x = 320;
    block.y = 200;
    block.inWindow = 1;
    block.moved = 1;
    seeds.Add("mouse-block", &block, sizeof block);

    Input::InputChanges changes;
    Input::KeyState pressed;
    pressed.isPressed = pressed.isTriggered = pressed.isDown = 1;
    changes.Append(0x41, pressed);
    changes.Append(0x20, Input::KeyState());
    Core::MemoryFile file;
    changes.Write(file);
    changes.Write(file);
    seeds.Add("change-sets", file);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

void Query(const Input::Keyboard& keyboard) {
    for (int code = -1; code <= 256; ++code) {
        (void)keyboard.IsPressed(code);
        (void)keyboard.IsTriggered(code);
        (void)keyboard.IsUp(code);
        (void)keyboard.GetKeyAsChar(code);
    }
    int code = 0;
    (void)keyboard.GetPressed(code);
    (void)keyboard.GetTriggered(code);
    Core::Vector<std::uint8_t> indices;
    Core::Vector<Input::KeyState> states;
    (void)keyboard.GetChanges(indices, states);
}

void Query(const Input::Mouse& mouse) {
    for (int button = -1; button <= 6; ++button) {
        (void)mouse.IsPressed(button);
        (void)mouse.IsTriggered(button);
    }
    (void)mouse.GetPosition();
    Input::MouseBlock block;
    Core::Vector<std::uint8_t> indices;
    Core::Vector<Input::KeyState> states;
    (void)mouse.GetChanges(block, indices, states);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const auto byteSize = static_cast<std::uint32_t>(size);
    Core::Ref<Input::Keyboard> keyboard = Input::Keyboard::CreateRemote();
    Core::Ref<Input::Mouse> mouse = Input::Mouse::CreateRemote();
    keyboard->SetKeyRecords(data, byteSize);
    Query(*keyboard);
    mouse->SetStateBlock(data, byteSize);
    if (size >= sizeof(Input::MouseStateBlock))
        mouse->SetStateBlock(data, sizeof(Input::MouseStateBlock));
    Query(*mouse);

    // Change sets one after another, as a replay stores them per frame.
    Core::MemoryFile file(data, byteSize);
    Input::InputChanges changes;
    for (int frame = 0; frame < 64 && changes.Read(file); ++frame) {
        keyboard->ApplyChanges(changes.indices, changes.states);
        Input::MouseBlock block;
        std::memcpy(&block, data, std::min(size, sizeof block));
        mouse->ApplyChanges(block, changes.indices, changes.states);
        Query(*keyboard);
        Query(*mouse);
        // What was read writes back to the same bytes.
        Core::MemoryFile again;
        changes.Write(again);
    }
    return 0;
}
