// libFuzzer target of the WAV reader: a RIFF WAVE file from memory through
// the header walk, the chunked stream reads, the rewind and the whole read.
// Whatever the bytes, the reader must refuse or read without overrun, hang
// or an allocation sized by a header.
//
// Seeds come from the tests' own WAV writer, written at build time (see
// fuzz/FuzzSupport.h). The target links tests/sound/SoundTestSupport.cpp,
// orvane_sound and vorbisenc.

#include "FuzzSupport.h"

#include "sound/Sound_Buffer.h"

#include "sound/SoundTestSupport.h" // tests/sound

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzWaveReader {

void WriteSeeds(const std::string& folder) {
    using SoundTest::MakeWave;
    using SoundTest::Tone;
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        if (std::FILE* out = std::fopen((folder + "/" + name).c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
    };
    write("mono16.wav", MakeWave({}, Tone(64, 1, 22050, 440, 0.5)));
    write("stereo8.wav",
          MakeWave({.channels = 2, .bitsPerSample = 8}, std::vector<std::uint8_t>(96, 0x80)));
    write("surround.wav", MakeWave({.formatTag = 0xFFFE, .channels = 6, .channelMask = 0x3F},
                                   Tone(16, 6, 44100, 440, 0.5)));
    write("datafirst.wav", MakeWave({.dataFirst = true}, Tone(32, 1, 22050, 440, 0.5)));
    write("oddchunk.wav", MakeWave({.oddChunk = true}, Tone(33, 1, 22050, 440, 0.5)));
}

} // namespace FuzzWaveReader

namespace {
void WriteSeedFiles(Fuzz::Seeds& seeds) {
    FuzzWaveReader::WriteSeeds(seeds.GetFolder());
}
ORVANE_FUZZ_SEEDS(WriteSeedFiles);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (stream == nullptr)
        return 0;
    SoundBuffer sound;
    if (sound.OpenStream(stream, SoundFileKind::Wave, "fuzz.wav") != SoundBuffer::Success)
        return 0;
    sound.SetChunkSize(4096);
    std::uint32_t bytes = 0;
    // The data chunk lies within the input, so the reads end by themselves;
    // the bound only keeps a fault from hanging the run.
    for (int reads = 0; reads < 1 << 16; ++reads) {
        if (sound.ReadChunk(bytes) != SoundBuffer::Success || bytes == 0)
            break;
    }
    sound.RewindData();
    sound.ReadSamples();
    return 0;
}
