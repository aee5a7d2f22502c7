// libFuzzer target of the Ogg Vorbis reader: a file from memory through the
// decoder's opening, the chunked decoding, the rewind and the whole read.
// Whatever the bytes, the reader must refuse or decode without overrun, hang
// or an allocation sized by a header.
//
// Seeds come from the tests' own Ogg Vorbis encoder, written at build time (see
// fuzz/FuzzSupport.h). The target links tests/sound/SoundTestSupport.cpp,
// orvane_sound and vorbisenc.

#include "FuzzSupport.h"

#include "sound/Sound_Buffer.h"
#include "sound/Sound_VorbisEntryPoints.h"

#include "sound/SoundTestSupport.h" // tests/sound

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzOggReader {

void WriteSeeds(const std::string& folder) {
    const auto sine = [](int channel, std::uint32_t frame) {
        return static_cast<float>(0.3 * std::sin(0.05 * (channel + 1) * frame));
    };
    SoundTest::WriteOgg(folder + "/mono.ogg", 1, 22050, 2000, sine);
    SoundTest::WriteOgg(folder + "/stereo.ogg", 2, 44100, 3000, sine);
    SoundTest::WriteOgg(folder + "/surround.ogg", 6, 44100, 1500, sine);
}

} // namespace FuzzOggReader

namespace {
void WriteSeedFiles(Fuzz::Seeds& seeds) {
    FuzzOggReader::WriteSeeds(seeds.GetFolder());
}
ORVANE_FUZZ_SEEDS(WriteSeedFiles);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A sound engine binds the decoder's entry points while it lives.
    static const bool bound = (BindVorbisEntryPoints(), true);
    (void)bound;
    if (size == 0)
        return 0;
    std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (stream == nullptr)
        return 0;
    SoundBuffer sound;
    if (sound.OpenStream(stream, SoundFileKind::OggVorbis, "fuzz.ogg") != SoundBuffer::Success)
        return 0;
    sound.SetChunkSize(4096);
    std::uint32_t bytes = 0;
    // Decoding ends with the input; the bound only keeps a fault from
    // hanging the run.
    for (int reads = 0; reads < 1 << 16; ++reads) {
        if (sound.ReadChunk(bytes) != SoundBuffer::Success || bytes == 0)
            break;
    }
    sound.RewindData();
    sound.ReadSamples();
    return 0;
}
