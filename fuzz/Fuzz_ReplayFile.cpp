// Replay files on any bytes: read, and when read, played into a remote
// keyboard and mouse frame by frame, written again and read back to the
// same frames.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_ReplayFrame.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <cstdlib>

namespace {

Orvane::ReplayFrames MakeRecording() {
    Orvane::ReplayFrames frames;
    Input::KeyState pressed;
    pressed.isPressed = pressed.isTriggered = pressed.isDown = 1;
    Input::KeyState released;
    released.isUp = 1;
    for (int i = 0; i < 6; ++i) {
        Orvane::ReplayFrame frame;
        frame.dt = 0.016f + 0.001f * static_cast<float>(i);
        frame.mouse.cursorX = 100 + i;
        frame.mouse.cursorY = -3 * i;
        if (i % 2 == 0) {
            frame.keyboardChanged = 1;
            frame.keyboardChanges.Append(0x27, i == 0 ? pressed : released);
            frame.keyboardChanges.Append(0x10, pressed);
        }
        if (i % 3 == 0) {
            frame.mouseChanged = 1;
            frame.mouseChanges.Append(0, pressed);
        }
        frames.push_back(frame);
    }
    return frames;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    const Orvane::ReplayFrames frames = MakeRecording();
    Core::MemoryFile file;
    Orvane::WriteReplayFile(file, frames);
    seeds.Add("recording", file);
    Core::MemoryFile empty;
    Orvane::WriteReplayFile(empty, Orvane::ReplayFrames());
    seeds.Add("empty", empty);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    Orvane::ReplayFrames frames;
    if (!Orvane::ReadReplayFile(file, frames)) {
        if (!frames.empty() || !file.Failed())
            std::abort(); // a refused file adds nothing and says so
        return 0;
    }
    const Core::Ref<Input::Keyboard> keyboard = Input::Keyboard::CreateRemote();
    const Core::Ref<Input::Mouse> mouse = Input::Mouse::CreateRemote();
    for (const Orvane::ReplayFrame& frame : frames) {
        if (frame.keyboardChanged != 0)
            keyboard->ApplyChanges(frame.keyboardChanges.indices, frame.keyboardChanges.states);
        if (frame.mouseChanged != 0)
            mouse->ApplyChanges(frame.mouse, frame.mouseChanges.indices, frame.mouseChanges.states);
        (void)keyboard->IsPressed(0x27);
        (void)mouse->IsPressed(0);
    }
    // A frame holds a time the update clock gives, and takes no more
    // memory than its bytes in the file.
    if (frames.GetByteCount() > size)
        std::abort();
    // Written again (with one more frame, the one a recording leaves out),
    // the file reads back to the same frames.
    frames.push_back(Orvane::ReplayFrame());
    Core::MemoryFile again;
    Orvane::WriteReplayFile(again, frames);
    Core::MemoryFile back(again.GetBuffer().GetData(), again.GetBuffer().GetSize());
    Orvane::ReplayFrames reread;
    if (!Orvane::ReadReplayFile(back, reread) || reread.size() + 1 != frames.size())
        std::abort();
    auto written = frames.begin();
    for (const Orvane::ReplayFrame& frame : reread) {
        if (!(frame.dt >= 0.0f && frame.dt <= Orvane::MaxReplayFrameSeconds) ||
            frame.dt != written->dt || frame.mouse.cursorX != written->mouse.cursorX ||
            frame.keyboardChanges.indices != written->keyboardChanges.indices)
            std::abort();
        ++written;
    }
    return 0;
}
