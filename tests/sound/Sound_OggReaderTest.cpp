/*
 * Writes small Ogg Vorbis and WAV files into a scratch folder and checks what SoundBuffer makes of
 * them: format, channel order, sizes, and the result codes for input it refuses. Samples come from
 * two routes, ReadAll on a path, or Open followed by ReadSamples or ReadChunk, and the split route
 * lets a test note the announced size before anything is decoded. Sine supplies the signal and Rms
 * measures what came back, since lossy coding rules out comparing samples one by one. The
 * fixture's tests hold a binding of the Vorbis entry points while they run; the last two tests
 * need that binding to be gone again.
 */
#include "SoundTestSupport.h"

#include "sound/Sound_Buffer.h"
#include "sound/Sound_VorbisEntryPoints.h"
#include "support/AllocationCounter.h"
#include "support/FifoGuard.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using SoundTest::ScratchFolder;
using SoundTest::WriteOgg;

// The decoders need the entry points, which a sound engine binds while it
// lives; these tests bind them themselves.
class SoundOggReader : public testing::Test {
protected:
    SoundOggReader() { BindVorbisEntryPoints(); }
    // Each test has its own fixture object, so this gives back exactly the binding its constructor
    // took. One left over would fail the unbound tests below, which begin by asserting a null
    // table.
    ~SoundOggReader() override { UnbindVorbisEntryPoints(); }
    ScratchFolder folder;
};

float Sine(double frequency, long rate, std::uint32_t frame, double amplitude) {
    // Evaluated from left to right in double, so frame / rate is never an integer division and a
    // long recording cannot overflow the product.
    return static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * frame / rate));
}

// Root mean square of one channel of interleaved 16-bit samples, scaled so that full scale is 1. A
// sine of amplitude A measures about A / sqrt(2), so 0.5 gives 0.354. The channel index must be
// below channels; empty input gives 0 instead of dividing by zero.
double Rms(const Core::Vector<std::uint8_t>& bytes, int channels, int channel) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    // Two bytes a sample: 176400 stereo bytes are 44100 frames. A trailing partial frame is
    // dropped.
    const std::size_t frames = bytes.size() / (2 * channels);
    double sum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = samples[i * channels + channel] / 32768.0;
        sum += value * value;
    }
    return frames > 0 ? std::sqrt(sum / frames) : 0.0;
}

TEST_F(SoundOggReader, AStereoFileDecodesWhole) {
    const std::string path = folder.Path("stereo.ogg");
    ASSERT_TRUE(WriteOgg(path, 2, 44100, 44100, [](int, std::uint32_t i) { return Sine(440, 44100, i, 0.5); }));
    SoundBuffer sound;
    ASSERT_EQ(sound.ReadAll(path), SoundBuffer::Success);
    EXPECT_EQ(sound.GetFileKind(), SoundFileKind::OggVorbis);
    EXPECT_EQ(sound.GetChannels(), 2);
    EXPECT_EQ(sound.GetSampleRate(), 44100u);
    EXPECT_EQ(sound.GetBlockAlign(), 4);
    EXPECT_EQ(sound.GetFormat(), alGetEnumValue("AL_FORMAT_STEREO16"));
    // 44100 frames of 4 bytes, 176400 in total; the announced size and the samples held must agree
    // on it.
    EXPECT_EQ(sound.GetDataSize(), 44100u * 4);
    EXPECT_EQ(sound.GetSamples().size(), 44100u * 4);
    EXPECT_NEAR(sound.GetDuration(), 1.0, 1e-6);
    EXPECT_NEAR(Rms(sound.GetSamples(), 2, 0), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_FALSE(sound.IsStreamOpen());
}

TEST_F(SoundOggReader, SixChannelsArriveInOpenALsOrder) {
    // Vorbis channel c carries amplitude (c + 1) / 10, in Vorbis order: front
    // left, centre, front right, rear left, rear right, LFE.
    const std::string path = folder.Path("surround.ogg");
    // A different amplitude on each channel lets the loudness alone tell which one landed where.
    ASSERT_TRUE(WriteOgg(path, 6, 44100, 22050,
                         [](int c, std::uint32_t i) { return Sine(220, 44100, i, (c + 1) / 10.0); }));
    SoundBuffer sound;
    ASSERT_EQ(sound.ReadAll(path), SoundBuffer::Success);
    EXPECT_EQ(sound.GetFormat(), alGetEnumValue("AL_FORMAT_51CHN16"));
    // OpenAL: front left, front right, centre, LFE, rear left, rear right.
    const int vorbisChannelOf[6] = {0, 2, 1, 5, 3, 4};
    for (int channel = 0; channel < 6; ++channel) {
        SCOPED_TRACE(channel);
        // Worked through, OpenAL channel 3 (LFE) comes from Vorbis channel 5, so 0.6 / sqrt(2) =
        // 0.424. Neighbouring amplitudes lie 0.071 apart after the division, so two swapped
        // channels cannot both pass.
        const double expected = (vorbisChannelOf[channel] + 1) / 10.0 / std::sqrt(2.0);
        // Half the step between neighbours: lossy coding moves each a little.
        EXPECT_NEAR(Rms(sound.GetSamples(), 6, channel), expected, 0.035);
    }
}

TEST_F(SoundOggReader, LayoutsWithoutAnOpenALFormatAreRefused) {
    const std::string path = folder.Path("three.ogg");
    ASSERT_TRUE(WriteOgg(path, 3, 22050, 4000, [](int, std::uint32_t i) { return Sine(300, 22050, i, 0.3); }));
    SoundBuffer sound;
    // The refusal has to come from Open itself, before any samples are asked for.
    EXPECT_EQ(sound.Open(path), SoundBuffer::Unreadable);
    EXPECT_FALSE(sound.IsStreamOpen());
}

TEST_F(SoundOggReader, BrokenAndTruncatedFilesAreRefusedOrEndEarly) {
    const std::string path = folder.Path("whole.ogg");
    ASSERT_TRUE(WriteOgg(path, 1, 22050, 22050, [](int, std::uint32_t i) { return Sine(300, 22050, i, 0.3); }));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the fixed cuts of 30 and 120 bytes inside the file, and the subtraction of 7 from
    // wrapping around.
    ASSERT_GT(whole.size(), 200u);

    SoundBuffer sound;
    // One SoundBuffer serves for the whole test, so each attempt also shows that an earlier
    // refusal does not spoil the next.
    EXPECT_EQ(sound.Open(folder.Write("garbage.ogg", std::vector<std::uint8_t>(500, 0x5A))),
              SoundBuffer::Unreadable);
    EXPECT_EQ(sound.Open(folder.Write("empty.ogg", {})), SoundBuffer::Unreadable);
    // Cut through the headers or the audio: refused, or fewer samples.
    for (std::size_t length : {std::size_t{30}, std::size_t{120}, whole.size() / 2, whole.size() - 7}) {
        SCOPED_TRACE(length);
        const std::string cut =
            folder.Write("cut.ogg", std::vector<std::uint8_t>(whole.begin(), whole.begin() + length));
        const std::int32_t result = sound.ReadAll(cut);
        // A full decode is 44100 bytes, which the bound still admits; what may not happen is more
        // samples than were encoded.
        if (result == SoundBuffer::Success)
            EXPECT_LT(sound.GetSamples().size(), 22050u * 2 + 1);
        else
            EXPECT_EQ(result, SoundBuffer::Unreadable);
    }
}

TEST_F(SoundOggReader, ALyingLastPageKeepsOnlyWhatItAnnounced) {
    // Thirty seconds of audio whose last page claims a tenth of a second:
    // the whole read keeps what was announced instead of decoding it all.
    constexpr long rate = 22050;
    // 2205 frames, or 4410 bytes of mono, against the 661500 frames really encoded.
    constexpr std::uint32_t claimed = rate / 10;
    const std::string path = folder.Path("lying.ogg");
    ASSERT_TRUE(WriteOgg(path, 1, rate, 30 * rate, [](int, std::uint32_t i) { return Sine(300, rate, i, 0.3); }));
    // The granule position of the last page is where a Vorbis reader learns the total length, so
    // it must be changed before Open.
    ASSERT_TRUE(SoundTest::RewriteLastGranule(path, claimed));
    SoundBuffer sound;
    ASSERT_EQ(sound.Open(path), SoundBuffer::Success);
    const std::uint32_t announced = sound.GetDataSize();
    ASSERT_GT(announced, 0u);
    ASSERT_LE(announced, claimed * 2);
    ASSERT_EQ(sound.ReadSamples(), SoundBuffer::Success);
    EXPECT_EQ(sound.GetSamples().size(), announced);
    EXPECT_EQ(sound.GetDataSize(), announced);
    // The sine should measure about 0.21, so a buffer of the right size filled with silence would
    // fail here.
    EXPECT_GT(Rms(sound.GetSamples(), 1, 0), 0.1);
    EXPECT_FALSE(sound.IsStreamOpen());
}

TEST_F(SoundOggReader, AWholeReadTakesRoomOnceForWhatWasAnnounced) {
    // Ten seconds of stereo silence: 1.7 MB of samples, once.
    constexpr long rate = 44100;
    const std::string path = folder.Path("ten-seconds.ogg");
    ASSERT_TRUE(SoundTest::WriteLongSilence(path, 2, rate, 10 * rate));
    SoundBuffer sound;
    ASSERT_EQ(sound.Open(path), SoundBuffer::Success);
    const std::uint32_t announced = sound.GetDataSize();
    // Nine seconds' worth, 1587600 bytes, as a floor under the full 1764000.
    ASSERT_GT(announced, 9u * rate * 4);
    // Started after Open so that only the requests of ReadSamples are counted; a buffer grown step
    // by step would make more than one.
    const OrvaneTest::PoolSpan span;
    ASSERT_EQ(sound.ReadSamples(), SoundBuffer::Success);
    EXPECT_EQ(span.Requests(), 1u);
    EXPECT_EQ(sound.GetSamples().size(), announced);
    EXPECT_EQ(Rms(sound.GetSamples(), 2, 0), 0.0);
}

TEST_F(SoundOggReader, ASoundTooLongToLoadWholeIsRefusedWholeBeforeAnythingIsDecoded) {
    // Just over the bound, each: a WAV file of that much (its zeros a hole
    // in the file), and half a minute of six channels at 192 kHz in an Ogg
    // Vorbis file of a few kilobytes.
    const std::uint32_t over = SoundBuffer::MaxWholeBytes + 4096;
    SoundTest::WaveSpec spec;
    spec.overrideDataSize = true;
    spec.dataSizeClaim = over;
    const std::string wave = folder.Write("long.wav", SoundTest::MakeWave(spec, {}));
    // The header already claims this many bytes; extending the file makes the claim true, so
    // length is the only ground for refusal.
    std::filesystem::resize_file(wave, std::filesystem::file_size(wave) + over);
    const std::string ogg = folder.Path("long.ogg");
    // 5760000 frames of 12 bytes decode to 69120000 bytes.
    ASSERT_TRUE(SoundTest::WriteLongSilence(ogg, 6, 192000, 30 * 192000));
    ASSERT_LT(std::filesystem::file_size(ogg), 64u << 10);

    for (const std::string& path : {wave, ogg}) {
        SCOPED_TRACE(path);
        SoundBuffer sound;
        // The bound applies to whole reads only, so opening must still succeed.
        ASSERT_EQ(sound.Open(path), SoundBuffer::Success);
        EXPECT_GT(sound.GetDataSize(), SoundBuffer::MaxWholeBytes);
        const OrvaneTest::PoolSpan span;
        EXPECT_EQ(sound.ReadSamples(), SoundBuffer::TooLong);
        // No request at all shows that the size is judged before room is taken.
        EXPECT_EQ(span.Requests(), 0u);
        EXPECT_FALSE(sound.IsStreamOpen());
        EXPECT_EQ(sound.ReadAll(path), SoundBuffer::TooLong);
        EXPECT_TRUE(sound.GetSamples().empty());
        // It streams.
        ASSERT_EQ(sound.Open(path), SoundBuffer::Success);
        sound.SetChunkSize(65536);
        std::uint32_t bytes = 0;
        EXPECT_EQ(sound.ReadChunk(bytes), SoundBuffer::Success);
        // Chunks are cut down to whole frames: with the 12-byte frames of six channels, 65536
        // becomes 65532.
        EXPECT_EQ(bytes, 65536u - 65536u % sound.GetBlockAlign());
    }
}

TEST_F(SoundOggReader, ASoundNamedByAFifoIsRefusedWithoutWaiting) {
    for (const char* name : {"pipe.wav", "pipe.ogg"}) {
        SCOPED_TRACE(name);
        TestSupport::FifoGuard fifo(folder.Path(name));
        ASSERT_TRUE(fifo.Created());
        SoundBuffer sound;
        std::int32_t result = SoundBuffer::Success;
        // Opening a FIFO for reading normally blocks until a writer appears, so the call has to
        // return without one.
        EXPECT_TRUE(fifo.ReturnsUnaided([&] { result = sound.Open(fifo.Path()); }));
        EXPECT_EQ(result, SoundBuffer::BadName);
        EXPECT_FALSE(sound.IsStreamOpen());
    }
}

TEST(SoundOggReaderUnbound, WithoutTheEntryPointsOggFilesAreRefused) {
    // A binding left by anything earlier in the process would make the refusal below impossible to
    // observe.
    ASSERT_EQ(GetVorbisEntryPoints(), nullptr) << "a sound engine outlived its test";
    SoundBuffer sound;
    EXPECT_EQ(sound.Open("whatever.ogg"), SoundBuffer::VorbisUnbound);
}

TEST(SoundOggReaderUnbound, BindingIsCountedSoOneUnbindLeavesTheOtherBound) {
    BindVorbisEntryPoints();
    BindVorbisEntryPoints();
    UnbindVorbisEntryPoints();
    EXPECT_NE(GetVorbisEntryPoints(), nullptr);
    UnbindVorbisEntryPoints();
    EXPECT_EQ(GetVorbisEntryPoints(), nullptr);
    // One unbind too many must leave the count at zero. Were it to fall to -1, the next bind would
    // only bring it back to zero and the table would stay null.
    UnbindVorbisEntryPoints();
    BindVorbisEntryPoints();
    EXPECT_NE(GetVorbisEntryPoints(), nullptr);
    // Leaves the entry points unbound again for whichever test runs next.
    UnbindVorbisEntryPoints();
}

} // namespace
