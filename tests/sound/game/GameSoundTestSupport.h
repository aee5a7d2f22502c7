#pragma once

// Fixtures of the game-side sound tests: a running game (offscreen window,
// recording renderer, OpenAL Soft's null driver) with its sound engine, and
// tone files written by the tests, in a scratch folder or under the
// executable's "Resources" folder where saved sounds are found again.

#include "framework/GameTestSupport.h"
#include "sound/SoundTestSupport.h"

#include "core/Core_Path.h"
#include "core/Core_Time.h"
#include "pal/PAL_FileSystem.h"
#include "sound/Sound_Engine.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace GameSoundTest {

// A 16-bit mono tone of that length; 8000 frames a second keeps a ten-second
// track at 160,000 bytes (loaded whole), 22050 makes six seconds stream.
inline std::vector<std::uint8_t> ToneWave(double seconds, std::uint32_t rate = 8000) {
    SoundTest::WaveSpec spec;
    spec.sampleRate = rate;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    return SoundTest::MakeWave(spec, SoundTest::Tone(frames, 1, rate, 440.0, 0.5));
}

// Waits until condition holds (false when it did not within a long while
// of real time).
template <typename Condition>
bool WaitFor(Condition condition) {
    Core::Timer timer;
    timer.Start();
    while (!condition()) {
        if (timer.GetElapsed() > SoundTest::GiveUpMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Files under the executable's "Resources\<folder>", named per process so
// that test programs running side by side never share one; removed after.
class ResourceFiles {
public:
    explicit ResourceFiles(const std::string& subfolder)
        : engineFolder("\\Resources\\" + subfolder),
          folder(std::filesystem::path(std::string(Core::ToNativePath(
                     PAL::GetExecutableDirectory()))) /
                 "Resources" / subfolder) {
        std::filesystem::create_directories(folder);
    }
    ~ResourceFiles() {
        std::error_code ignored;
        for (const std::string& name : written)
            std::filesystem::remove(folder / name, ignored);
    }
    // Writes the file; returns its name (stem_pid.wav).
    std::string Write(const std::string& stem, const std::vector<std::uint8_t>& bytes) {
        const std::string name = stem + "_" + std::to_string(::getpid()) + ".wav";
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        written.push_back(name);
        return name;
    }
    // The engine path the game would use: its folder, then the resources.
    std::string EnginePath(const std::string& name) const {
        return std::string(PAL::GetExecutableDirectory()) + engineFolder + "\\" + name;
    }

private:
    std::string engineFolder;
    std::filesystem::path folder;
    std::vector<std::string> written;
};

class GameSoundFixture : public GameTest::GameFixture {
protected:
    void SetUp() override {
        ASSERT_NE(game->GetSoundEngine(), nullptr);
        ASSERT_TRUE(game->GetSoundEngine()->IsInitialized());
    }
    SoundEngine& Engine() { return *game->GetSoundEngine(); }
    // An engine path of a tone written to the scratch folder.
    std::string Tone(const std::string& name, double seconds, std::uint32_t rate = 8000) {
        return std::string(Core::ToEnginePath(scratch.Write(name, ToneWave(seconds, rate))));
    }

    SoundTest::ScratchFolder scratch;
};

} // namespace GameSoundTest
