#pragma once

// Fixtures of the sound tests: a WAV writer, an Ogg Vorbis encoder, a reader
// for what OpenAL Soft's wave-file backend recorded, a scratch folder, and
// scenarios run in a child process whose OpenAL Soft reads a configuration
// of the test's own (OpenAL Soft reads its configuration once per process).

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace SoundTest {

// Waits in real time while OpenAL Soft's mixer runs.
inline void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// How long the tests' waits give a condition before they fail: far beyond
// what any takes, even under a sanitizer on a busy machine. A wait ends as
// soon as its condition holds, so this costs nothing then.
constexpr int GiveUpMs = 60000;

// A device's clock: nanoseconds of sound its mixer has rendered. The null
// and wave-file drivers render by the wall clock, but on a busy machine
// their thread falls behind and then catches up in a burst, so a sound can
// play out in much less real time than its length; what was played is told
// by this clock.
class DeviceClock {
public:
    explicit DeviceClock(ALCdevice* device) : device(device) {
        if (device != nullptr && alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
            get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    }
    bool Works() const { return get != nullptr; }
    std::int64_t Nanoseconds() const {
        ALCint64SOFT now = 0;
        if (get != nullptr)
            get(device, ALC_DEVICE_CLOCK_SOFT, 1, &now);
        return now;
    }
    double Milliseconds() const { return static_cast<double>(Nanoseconds()) / 1e6; }
    // Waits until the device has rendered ms more; false when it has not
    // within GiveUpMs of real time.
    bool WaitRendered(int ms) const {
        const std::int64_t until = Nanoseconds() + std::int64_t{ms} * 1000000;
        for (int waited = 0; waited < GiveUpMs && Nanoseconds() < until; waited += 2)
            SleepMs(2);
        return Nanoseconds() >= until;
    }

private:
    ALCdevice* device;
    LPALCGETINTEGER64VSOFT get = nullptr;
};

// A RIFF WAVE file, laid out field by field so that tests can break any of
// them. The defaults describe 16-bit mono PCM at 22050 Hz.
struct WaveSpec {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16;
    // 0: computed from channels and bits.
    std::uint16_t blockAlign = 0;
    // 0: computed; use zeroAverage to write a real 0.
    std::uint32_t averageBytesPerSecond = 0;
    bool zeroBlockAlign = false;
    bool zeroAverage = false;
    std::uint32_t channelMask = 0;
    // Size of the "fmt " chunk body: 16 plain, 40 extensible by default.
    std::uint32_t formatSize = 0;
    bool dataFirst = false;
    // An odd-sized chunk before the data, followed by its pad byte.
    bool oddChunk = false;
    // When set, the "data" chunk claims this size instead of the real one.
    bool overrideDataSize = false;
    std::uint32_t dataSizeClaim = 0;
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    const char* formatId = "fmt ";
    const char* dataId = "data";
    bool writeFormat = true;
    bool writeData = true;
};

std::vector<std::uint8_t> MakeWave(const WaveSpec& spec, const std::vector<std::uint8_t>& samples);

// 16-bit little-endian frames of a sine (same in every channel).
std::vector<std::uint8_t> Tone(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                               double frequency, double amplitude);

// A fresh folder under the system's temporary folder, removed with its files.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string folder;
};

// Encodes frames of signal(channel, frame) in -1..1 to an Ogg Vorbis file.
bool WriteOgg(const std::string& path, int channels, long rate, std::uint32_t frames,
              const std::function<float(int channel, std::uint32_t frame)>& signal);

// An Ogg Vorbis file of about `frames` frames of silence, small however
// long: the encoder's steady packet of silence repeated, each page's granule
// position true to what it decodes to (half a minute of six channels at
// 192 kHz, 69 MB of samples, takes a few kilobytes).
bool WriteLongSilence(const std::string& path, int channels, long rate, std::uint64_t frames);

// Rewrites the granule position of the file's last page (its claimed length
// in frames) and that page's checksum, so the file lies about its length.
bool RewriteLastGranule(const std::string& path, std::int64_t granule);

// What the wave-file backend wrote: 16-bit frames, interleaved.
struct Recording {
    int channels = 0;
    std::uint32_t sampleRate = 0;
    std::vector<std::int16_t> samples;
    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // Largest absolute sample of a frame over its channels.
    int Peak(std::size_t frame) const;
};
bool ReadRecording(const std::string& path, Recording& recording);

// Scenarios run in a child process (this test program started again). The
// child's exit code is the scenario's result; what it prints on standard
// error comes back in `output`.
using Scenario = int (*)(const char* argument);
struct ScenarioEntry {
    const char* name;
    Scenario run;
};
// Registers at start-up; the program's main runs a registered scenario when
// ORVANE_SOUND_SCENARIO names one.
struct ScenarioRegistration {
    ScenarioRegistration(const char* name, Scenario run);
};
int RunRegisteredScenario(const char* name, const char* argument);

struct ChildResult {
    int exitCode = -1;
    std::string output;
};
// environment: extra NAME=VALUE entries (they replace inherited ones).
ChildResult RunScenario(const std::string& name, const std::string& argument,
                        const std::vector<std::string>& environment);
// The same with another copy of this program (a test binary copied to
// another folder, whose executable folder is then that one).
ChildResult RunScenario(const std::string& program, const std::string& name,
                        const std::string& argument, const std::vector<std::string>& environment);

// Writes an OpenAL Soft configuration that records to wavePath: 16-bit
// stereo at 44100 Hz, no dithering and no limiter, so silence stays 0.
std::string WriteWaveConfig(const ScratchFolder& folder, const std::string& wavePath);

} // namespace SoundTest
