// A long replay read at the start of its playback: 1,000,000 recorded frames
// (four and a half hours at 60 updates a second), most of them with no key
// or button changed and one in thirty with a key pressed or released, read
// from memory and from a file on disk. The file's frames are read in one
// piece and checked where they lie; the counters give the file's and the
// memory's bytes per frame (the frames are kept as the file holds them).

#include "core/Core_File.h"
#include "framework/Orvane_ReplayFrame.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

Core::Vector<std::uint8_t> RecordingFile(std::int64_t frameCount) {
    Orvane::ReplayFrames frames;
    Input::KeyState pressed;
    pressed.isPressed = pressed.isTriggered = pressed.isDown = 1;
    Orvane::ReplayFrame frame;
    for (std::int64_t i = 0; i < frameCount; ++i) {
        frame.keyboardChanged = i % 30 == 0 ? 1 : 0;
        frame.keyboardChanges.Clear();
        if (frame.keyboardChanged != 0)
            frame.keyboardChanges.Append(0x44, pressed);
        frame.mouse.cursorX = static_cast<std::int32_t>(i % 800);
        frame.mouse.cursorY = 300;
        frame.dt = 1.0f / 60.0f;
        frames.push_back(frame);
    }
    Core::MemoryFile file;
    Orvane::WriteReplayFile(file, frames);
    return file.GetBuffer().bytes;
}

void Report(benchmark::State& state, const Core::Vector<std::uint8_t>& bytes,
            const Orvane::ReplayFrames& frames) {
    const auto count = static_cast<double>(frames.size());
    state.counters["frames"] = count;
    state.counters["file bytes/frame"] = static_cast<double>(bytes.size()) / count;
    state.counters["memory bytes/frame"] = static_cast<double>(frames.GetByteCount()) / count;
}

void ReadReplayFromMemory(benchmark::State& state) {
    const Core::Vector<std::uint8_t> bytes = RecordingFile(state.range(0));
    Orvane::ReplayFrames frames;
    for (auto _ : state) {
        frames.clear();
        frames.shrink_to_fit();
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        if (!Orvane::ReadReplayFile(file, frames))
            state.SkipWithError("the recording did not read");
        benchmark::DoNotOptimize(frames.size());
    }
    Report(state, bytes, frames);
}
BENCHMARK(ReadReplayFromMemory)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void ReadReplayFromDisk(benchmark::State& state) {
    const Core::Vector<std::uint8_t> bytes = RecordingFile(state.range(0));
    const std::string path = "/tmp/orvane-replay-bench-" + std::to_string(::getpid());
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    Orvane::ReplayFrames frames;
    for (auto _ : state) {
        frames.clear();
        frames.shrink_to_fit();
        Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
        if (!file.IsOpen() || !Orvane::ReadReplayFile(file, frames))
            state.SkipWithError("the recording did not read");
        benchmark::DoNotOptimize(frames.size());
    }
    std::remove(path.c_str());
    Report(state, bytes, frames);
}
BENCHMARK(ReadReplayFromDisk)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Playback's share: every frame handed out in turn, as each update takes one.
void PlayReplayFrames(benchmark::State& state) {
    const Core::Vector<std::uint8_t> bytes = RecordingFile(state.range(0));
    Orvane::ReplayFrames frames;
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Orvane::ReadReplayFile(file, frames);
    Orvane::ReplayFrame frame;
    for (auto _ : state) {
        std::size_t offset = 0;
        float time = 0.0f;
        while (frames.Next(offset, frame))
            time += frame.dt;
        benchmark::DoNotOptimize(time);
    }
    Report(state, bytes, frames);
}
BENCHMARK(PlayReplayFrames)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
