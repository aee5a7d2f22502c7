/*
 * Writes small WAVE files into a scratch folder and checks what SoundBuffer makes of them: the
 * OpenAL format, the duration and the samples, or a refusal code. MakeWave turns a WaveSpec into
 * file bytes, so a case names just the header fields it changes, and Bytes supplies the sample
 * data. Open leaves a stream open on success, while ReadAll loads the samples and closes the file.
 * The table-driven tests build a fresh SoundBuffer for each row, so no row depends on what an
 * earlier one left behind.
 */
#include "SoundTestSupport.h"

#include "sound/Sound_Buffer.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using SoundTest::ScratchFolder;

// Two passes with a new SoundBuffer each must still give one line per path, so the memory of what
// was reported has to outlive a single buffer. The absent path comes first in the text because it
// is opened first.
TEST(SoundWaveReaderReport, ASoundThatCannotBeReadIsToldOnceWithItsPath) {
    ScratchFolder folder;
    // The file exists but does not start with a RIFF header, which gives Unreadable; a path with
    // no file behind it gives BadName.
    const std::string broken = folder.Write("broken.wav", std::vector<std::uint8_t>(64, 0x21));
    const std::string absent = folder.Path("absent.wav");
    testing::internal::CaptureStderr();
    for (int time = 0; time < 2; ++time) {
        SoundBuffer sound;
        EXPECT_EQ(sound.Open(absent), SoundBuffer::BadName);
        EXPECT_EQ(sound.ReadAll(broken), SoundBuffer::Unreadable);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sound cannot be read: " + absent + " (it stays silent)\n"
              "sound cannot be read: " + broken + " (it stays silent)\n");
}

using SoundTest::MakeWave;
using SoundTest::ScratchFolder;
using SoundTest::WaveSpec;

// A repeating pattern for sample data. As 7 is odd, the values run through all 256 bytes before
// they repeat (index 37 gives 259, stored as 3), so a shifted or lost byte shows up when samples
// are compared.
std::vector<std::uint8_t> Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

// One row of the format table. The format is kept as a name and looked up with alGetEnumValue
// while the test runs.
struct FormatCase {
    const char* label;
    std::uint16_t tag;
    std::uint16_t channels;
    std::uint16_t bits;
    // Speaker bits of an extensible header, 0 for the other tags. In the rows that play, the
    // number of set bits equals the channel count: 0x13F has seven bits for seven channels. The
    // row with one channel and mask 0x3 has two bits and is refused.
    std::uint32_t mask;
    // The OpenAL format name, or null when the layout is refused.
    const char* format;
};

// Every layout that plays, and neighbours that do not.
const FormatCase formatCases[] = {
    {.label = "plain mono 8", .tag = 1, .channels = 1, .bits = 8, .mask = 0, .format = "AL_FORMAT_MONO8"},
    {.label = "plain mono 16", .tag = 1, .channels = 1, .bits = 16, .mask = 0, .format = "AL_FORMAT_MONO16"},
    {.label = "plain stereo 8", .tag = 1, .channels = 2, .bits = 8, .mask = 0, .format = "AL_FORMAT_STEREO8"},
    {.label = "plain stereo 16", .tag = 1, .channels = 2, .bits = 16, .mask = 0, .format = "AL_FORMAT_STEREO16"},
    {.label = "plain quad 16", .tag = 1, .channels = 4, .bits = 16, .mask = 0, .format = "AL_FORMAT_QUAD16"},
    {.label = "plain quad 8", .tag = 1, .channels = 4, .bits = 8, .mask = 0, .format = nullptr},
    {.label = "plain three channels", .tag = 1, .channels = 3, .bits = 16, .mask = 0, .format = nullptr},
    {.label = "plain stereo 24", .tag = 1, .channels = 2, .bits = 24, .mask = 0, .format = nullptr},
    {.label = "extensible mono 8", .tag = 0xFFFE, .channels = 1, .bits = 8, .mask = 0x4, .format = "AL_FORMAT_MONO8"},
    {.label = "extensible mono 16", .tag = 0xFFFE, .channels = 1, .bits = 16, .mask = 0x4, .format = "AL_FORMAT_MONO16"},
    {.label = "extensible stereo 8", .tag = 0xFFFE, .channels = 2, .bits = 8, .mask = 0x3, .format = "AL_FORMAT_STEREO8"},
    {.label = "extensible stereo 16", .tag = 0xFFFE, .channels = 2, .bits = 16, .mask = 0x3, .format = "AL_FORMAT_STEREO16"},
    {.label = "extensible rear", .tag = 0xFFFE, .channels = 2, .bits = 16, .mask = 0x30, .format = "AL_FORMAT_REAR16"},
    {.label = "extensible quad", .tag = 0xFFFE, .channels = 4, .bits = 16, .mask = 0x33, .format = "AL_FORMAT_QUAD16"},
    {.label = "extensible 5.1", .tag = 0xFFFE, .channels = 6, .bits = 16, .mask = 0x3F, .format = "AL_FORMAT_51CHN16"},
    {.label = "extensible 6.1", .tag = 0xFFFE, .channels = 7, .bits = 16, .mask = 0x13F, .format = "AL_FORMAT_61CHN16"},
    {.label = "extensible 7.1", .tag = 0xFFFE, .channels = 8, .bits = 16, .mask = 0x63F, .format = "AL_FORMAT_71CHN16"},
    {.label = "extensible 5.1 as 8 bit", .tag = 0xFFFE, .channels = 6, .bits = 8, .mask = 0x3F, .format = nullptr},
    {.label = "extensible mono, stereo mask", .tag = 0xFFFE, .channels = 1, .bits = 16, .mask = 0x3, .format = nullptr},
    {.label = "float tag", .tag = 3, .channels = 1, .bits = 32, .mask = 0, .format = nullptr},
};

TEST(SoundWaveReader, EveryFormatRowPlaysAsItsOpenALFormatOrIsRefused) {
    ScratchFolder folder;
    for (const FormatCase& row : formatCases) {
        SCOPED_TRACE(row.label);
        WaveSpec spec{.formatTag = row.tag, .channels = row.channels, .bitsPerSample = row.bits,
                      .channelMask = row.mask};
        // Bits are rounded up to whole bytes before multiplying: 24-bit stereo gives 2 * 3 = 6
        // bytes a frame.
        const std::uint32_t frame = row.channels * ((row.bits + 7) / 8);
        const std::string path = folder.Write("format.wav", MakeWave(spec, Bytes(frame * 100)));
        SoundBuffer sound;
        const std::int32_t result = sound.Open(path);
        if (row.format == nullptr) {
            EXPECT_EQ(result, SoundBuffer::Unreadable);
            EXPECT_FALSE(sound.IsStreamOpen());
            // A refused file has no format, channels or duration to compare.
            continue;
        }
        ASSERT_EQ(result, SoundBuffer::Success);
        EXPECT_EQ(sound.GetFormat(), alGetEnumValue(row.format));
        // Without this, a lookup that gave 0 on both sides would pass the comparison above.
        EXPECT_NE(sound.GetFormat(), 0);
        EXPECT_EQ(sound.GetHeaderKind(), row.tag == 1 ? 1 : 2);
        EXPECT_EQ(sound.GetChannels(), row.channels);
        EXPECT_EQ(sound.GetDataSize(), frame * 100);
        // The file holds 100 frames whatever the layout, so the duration depends on the spec's
        // default rate of 22050 alone and not on the frame size.
        EXPECT_DOUBLE_EQ(sound.GetDuration(), 100.0 / 22050.0);
    }
}

// A row states the header fields that differ from a good file. With the default 200 sample bytes,
// a claimed data size of 201 is exactly one byte too many.
struct RefusalCase {
    const char* label;
    WaveSpec spec;
    std::size_t sampleBytes = 200;
};

// Headers the reader must refuse with -2, never reading past them.
const RefusalCase refusals[] = {
    {.label = "not RIFF", .spec = {.riff = "RIFX"}},
    {.label = "not WAVE", .spec = {.wave = "AVI "}},
    {.label = "no fmt chunk", .spec = {.writeFormat = false}},
    {.label = "no data chunk", .spec = {.writeData = false}},
    {.label = "fmt chunk of 48 bytes is skipped", .spec = {.formatSize = 48}},
    {.label = "plain fmt chunk of 14 bytes", .spec = {.formatSize = 14}},
    {.label = "extensible fmt chunk of 18 bytes", .spec = {.formatTag = 0xFFFE, .channelMask = 0x4, .formatSize = 18}},
    {.label = "block align 0", .spec = {.zeroBlockAlign = true}},
    {.label = "average bytes per second 0", .spec = {.zeroAverage = true}},
    {.label = "block align not a frame", .spec = {.blockAlign = 3}},
    {.label = "sample rate 0", .spec = {.sampleRate = 0, .averageBytesPerSecond = 44100}},
    {.label = "data chunk past the end of the file", .spec = {.overrideDataSize = true, .dataSizeClaim = 201}},
    {.label = "data chunk claiming 4 GiB", .spec = {.overrideDataSize = true, .dataSizeClaim = 0xFFFFFFFF}},
};

// Open and ReadAll run on the same buffer, so a refusal by the first must leave the buffer fit for
// another try and must not leave samples behind.
TEST(SoundWaveReader, BrokenHeadersAreRefusedWithTheReadersFailureCode) {
    ScratchFolder folder;
    for (const RefusalCase& row : refusals) {
        SCOPED_TRACE(row.label);
        const std::string path = folder.Write("broken.wav", MakeWave(row.spec, Bytes(row.sampleBytes)));
        SoundBuffer sound;
        EXPECT_EQ(sound.Open(path), SoundBuffer::Unreadable);
        EXPECT_FALSE(sound.IsStreamOpen());
        EXPECT_EQ(sound.ReadAll(path), SoundBuffer::Unreadable);
        EXPECT_TRUE(sound.GetSamples().empty());
    }
}

// Cuts run from an empty file to one that lacks just its last sample byte. In that last case the
// headers are whole, but the data chunk claims 64 bytes and 63 are there.
TEST(SoundWaveReader, TruncatedFilesAreRefusedAtEveryLength) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> whole = MakeWave({}, Bytes(64));
    // Every cut before the last sample byte loses a header or the data.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string path =
            folder.Write("cut.wav", std::vector<std::uint8_t>(whole.begin(), whole.begin() + length));
        SoundBuffer sound;
        EXPECT_EQ(sound.ReadAll(path), SoundBuffer::Unreadable);
    }
}

TEST(SoundWaveReader, NamesChooseTheReaderByTheirLastThreeCharacters) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> wave = MakeWave({}, Bytes(40));
    // One buffer takes all five opens, so a new Open must cope with the stream left by the one
    // before.
    SoundBuffer sound;
    EXPECT_EQ(sound.Open(folder.Write("lower.wav", wave)), SoundBuffer::Success);
    EXPECT_EQ(sound.Open(folder.Write("UPPER.WAV", wave)), SoundBuffer::Success);
    // The bytes are the same good wave as above, so only the name can cause this refusal.
    EXPECT_EQ(sound.Open(folder.Write("other.mp3", wave)), SoundBuffer::Unreadable);
    // Too short to have three last characters, so the name itself is at fault.
    EXPECT_EQ(sound.Open("ab"), SoundBuffer::BadName);
    EXPECT_EQ(sound.Open(folder.Path("missing.wav")), SoundBuffer::BadName);
}

TEST(SoundWaveReader, EnginePathsWithBackslashesReachTheFile) {
    ScratchFolder folder;
    std::string path = folder.Write("slashes.wav", MakeWave({}, Bytes(40)));
    // The folder separators change too, so the whole path has to be converted before the file can
    // be found. GetFileName still returns the path as it was given.
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    SoundBuffer sound;
    EXPECT_EQ(sound.Open(path), SoundBuffer::Success);
    EXPECT_EQ(std::string(sound.GetFileName()), path);
}

// The data chunk arrives before the rate and frame size are known, so the duration can be worked
// out only once both chunks are read. 4410 bytes of 16-bit mono are 2205 frames, and 2205 / 22050
// is 0.1 s.
TEST(SoundWaveReader, DataBeforeFmtLoadsWithItsTrueDuration) {
    ScratchFolder folder;
    const std::string path = folder.Write("datafirst.wav", MakeWave({.dataFirst = true}, Bytes(4410)));
    SoundBuffer sound;
    ASSERT_EQ(sound.ReadAll(path), SoundBuffer::Success);
    EXPECT_EQ(sound.GetDataSize(), 4410u);
    EXPECT_DOUBLE_EQ(sound.GetDuration(), 0.1);
}

// RIFF chunks start at even offsets. A reader that skipped only the odd chunk's stated size would
// land on the pad byte and read the next chunk id one byte early.
TEST(SoundWaveReader, AnOddChunkIsFollowedByItsPadByte) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> samples = Bytes(100);
    const std::string path = folder.Write("odd.wav", MakeWave({.oddChunk = true}, samples));
    SoundBuffer sound;
    ASSERT_EQ(sound.ReadAll(path), SoundBuffer::Success);
    EXPECT_EQ(std::vector<std::uint8_t>(sound.GetSamples().begin(), sound.GetSamples().end()), samples);
}

TEST(SoundWaveReader, ChunkIdsCompareInAnyCase) {
    ScratchFolder folder;
    const std::string path = folder.Write(
        "case.wav", MakeWave({.riff = "riff", .wave = "wave", .formatId = "FMT ", .dataId = "DATA"}, Bytes(40)));
    SoundBuffer sound;
    EXPECT_EQ(sound.Open(path), SoundBuffer::Success);
}

TEST(SoundWaveReader, ReadAllKeepsWholeFramesOnly) {
    ScratchFolder folder;
    // 16-bit stereo: 4-byte frames; a data chunk of 1003 bytes has a ragged tail.
    const std::vector<std::uint8_t> samples = Bytes(1003);
    const std::string path = folder.Write("ragged.wav", MakeWave({.channels = 2}, samples));
    SoundBuffer sound;
    ASSERT_EQ(sound.ReadAll(path), SoundBuffer::Success);
    // 1003 / 4 gives 250 whole frames, so 1000 bytes stay and the last 3 are dropped.
    EXPECT_EQ(sound.GetDataSize(), 1000u);
    EXPECT_EQ(std::vector<std::uint8_t>(sound.GetSamples().begin(), sound.GetSamples().end()),
              std::vector<std::uint8_t>(samples.begin(), samples.begin() + 1000));
    EXPECT_FALSE(sound.IsStreamOpen());
}

TEST(SoundWaveReader, NothingOpenGivesItsOwnCode) {
    SoundBuffer sound;
    // A value that is not 0, so the check below proves that ReadChunk writes the count even when
    // it fails.
    std::uint32_t bytes = 99;
    EXPECT_EQ(sound.ReadChunk(bytes), SoundBuffer::NothingOpen);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(sound.RewindData(), SoundBuffer::NothingOpen);
    EXPECT_EQ(sound.ChooseFormat(), SoundBuffer::NothingOpen);
}

} // namespace
