/*
 * Turns a WAV or Ogg Vorbis file into PCM samples that OpenAL can play. Opening parses the header
 * into the format fields and picks the OpenAL format from a table; after that the samples come
 * either whole, through ReadSamples, or piece by piece, through SetChunkSize, ReadChunk and
 * RewindData. Both ways deliver into pcmData. The open stdio stream has one owner at a time: the
 * file member, or the Vorbis decoder once it has accepted the stream. Opening again drops the
 * earlier file and format first.
 */
#include "sound/Sound_Buffer.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_Report.h"
#include "sound/Sound_VorbisEntryPoints.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/types.h>

struct SoundBuffer::VorbisStream : Core::Base {
    OggVorbis_File file{};
    // The logical stream the format was taken from; decoding stops where a
    // chained file switches to a link of another layout.
    int link = 0;
};

namespace SoundBufferDetail {

constexpr std::uint16_t PcmTag = 1;
constexpr std::uint16_t ExtensibleTag = 0xFFFE;
// Longest "fmt " chunk read; a longer one is skipped and not counted.
constexpr std::uint32_t MaxFormatChunk = 44;

// WAV numbers are little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100. Assembling them
// by hand works on any host byte order and alignment.
std::uint16_t ReadU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t ReadU32(const std::uint8_t* bytes) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Plain ASCII, independent of the C locale.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Four-byte chunk ids and three-letter extensions compare in any case.
bool SameText(const char* text, const char* upperCase, std::size_t length) {
    // Compares exactly length bytes and needs no terminator, since chunk ids have none. upperCase
    // must already be in capitals; only text is converted.
    for (std::size_t i = 0; i < length; ++i) {
        if (Upper(text[i]) != upperCase[i])
            return false;
    }
    return true;
}

// Seeking past the end of a file succeeds, so an oversized chunk shows up only when the next read
// comes back short.
bool Skip(std::FILE* file, std::uint64_t bytes) {
    return fseeko(file, static_cast<off_t>(bytes), SEEK_CUR) == 0;
}

// What a table row asks of the bits per sample. NotEight lets odd depths through here; the block
// align check in ChooseFormat then sorts out those that do not take two bytes.
enum class Bits { Any, Eight, NotEight, Sixteen };

// One accepted layout. header is SoundBuffer's headerKind (1 plain PCM, 2 extensible), and mask is
// compared with the channel mask, which only an extensible header fills.
struct FormatRow {
    SoundFileKind file;
    std::int32_t header; // 0: any
    std::uint16_t channels;
    std::int64_t mask;   // -1: any
    Bits bits;
    const char* name;
};

// Which OpenAL format plays which file layout; every other layout is refused.
// 8-bit sound plays only as mono or stereo.
constexpr FormatRow formats[] = {
    {.file = SoundFileKind::OggVorbis, .header = 0, .channels = 1, .mask = -1, .bits = Bits::Any, .name = "AL_FORMAT_MONO16"},
    {.file = SoundFileKind::OggVorbis, .header = 0, .channels = 2, .mask = -1, .bits = Bits::Any, .name = "AL_FORMAT_STEREO16"},
    {.file = SoundFileKind::OggVorbis, .header = 0, .channels = 4, .mask = -1, .bits = Bits::Any, .name = "AL_FORMAT_QUAD16"},
    {.file = SoundFileKind::OggVorbis, .header = 0, .channels = 6, .mask = -1, .bits = Bits::Any, .name = "AL_FORMAT_51CHN16"},
    {.file = SoundFileKind::Wave, .header = 1, .channels = 1, .mask = -1, .bits = Bits::Eight, .name = "AL_FORMAT_MONO8"},
    {.file = SoundFileKind::Wave, .header = 1, .channels = 1, .mask = -1, .bits = Bits::NotEight, .name = "AL_FORMAT_MONO16"},
    {.file = SoundFileKind::Wave, .header = 1, .channels = 2, .mask = -1, .bits = Bits::Eight, .name = "AL_FORMAT_STEREO8"},
    {.file = SoundFileKind::Wave, .header = 1, .channels = 2, .mask = -1, .bits = Bits::NotEight, .name = "AL_FORMAT_STEREO16"},
    {.file = SoundFileKind::Wave, .header = 1, .channels = 4, .mask = -1, .bits = Bits::Sixteen, .name = "AL_FORMAT_QUAD16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 1, .mask = 0x4, .bits = Bits::Eight, .name = "AL_FORMAT_MONO8"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 1, .mask = 0x4, .bits = Bits::NotEight, .name = "AL_FORMAT_MONO16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 2, .mask = 0x3, .bits = Bits::Eight, .name = "AL_FORMAT_STEREO8"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 2, .mask = 0x3, .bits = Bits::NotEight, .name = "AL_FORMAT_STEREO16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 2, .mask = 0x30, .bits = Bits::Sixteen, .name = "AL_FORMAT_REAR16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 4, .mask = 0x33, .bits = Bits::Sixteen, .name = "AL_FORMAT_QUAD16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 6, .mask = 0x3F, .bits = Bits::Sixteen, .name = "AL_FORMAT_51CHN16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 7, .mask = 0x13F, .bits = Bits::Sixteen, .name = "AL_FORMAT_61CHN16"},
    {.file = SoundFileKind::Wave, .header = 2, .channels = 8, .mask = 0x63F, .bits = Bits::Sixteen, .name = "AL_FORMAT_71CHN16"},
};

bool BitsMatch(Bits bits, std::uint16_t value) {
    switch (bits) {
    case Bits::Any: return true;
    case Bits::Eight: return value == 8;
    case Bits::NotEight: return value != 8;
    case Bits::Sixteen: return value == 16;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

// Vorbis decodes 5.1 as front left, centre, front right, rear left, rear
// right, LFE; OpenAL wants front left, front right, centre, LFE, rear left,
// rear right.
void ReorderSixChannels(std::uint8_t* bytes, std::uint32_t length) {
    constexpr std::uint32_t frame = 6 * sizeof(std::int16_t);
    // Whole 12-byte frames only: a length of 30 reorders two frames and leaves the last 6 bytes as
    // they are.
    for (std::uint32_t offset = 0; offset + frame <= length; offset += frame) {
        std::int16_t s[6];
        // Copied out and back, because the byte buffer need not be aligned for 16-bit access and
        // the reordering overwrites its own source.
        std::memcpy(s, bytes + offset, frame);
        const std::int16_t reordered[6] = {s[0], s[2], s[1], s[5], s[3], s[4]};
        std::memcpy(bytes + offset, reordered, frame);
    }
}

} // namespace SoundBufferDetail

SoundBuffer::SoundBuffer() = default;

SoundBuffer::~SoundBuffer() {
    // The engine releases the OpenAL buffers (under its lock) before it
    // deletes a sound; here only the file and the decoder remain.
    CloseFile();
}

std::int32_t SoundBuffer::Open(std::string_view name) {
    // Told once per name: the game goes on without the sound.
    const std::int32_t result = OpenNamed(name);
    // Other failures, such as VorbisUnbound, go back to the caller without a report.
    if (result == BadName || result == Unreadable)
        Core::ReportUnreadable("sound", name, "it stays silent");
    return result;
}

std::int32_t SoundBuffer::OpenNamed(std::string_view name) {
    ClearVorbis();
    ResetFormat();
    fileName.clear();
    alFormat = 0;

    // The extension is taken as the last three characters, so a shorter name would put the pointer
    // before its start.
    if (name.size() < 3)
        return BadName;
    const char* extension = name.data() + name.size() - 3;
    SoundFileKind kind;
    if (SoundBufferDetail::SameText(extension, "WAV", 3))
        kind = SoundFileKind::Wave;
    else if (SoundBufferDetail::SameText(extension, "OGG", 3))
        kind = SoundFileKind::OggVorbis;
    else
        return Unreadable;
    // Tested before the file is opened, so a missing decoder is told apart from a missing file.
    if (kind == SoundFileKind::OggVorbis && GetVorbisEntryPoints() == nullptr)
        return VorbisUnbound;

    std::FILE* stream = Core::OpenRegularFile(Core::ToNativePath(name).c_str());
    if (stream == nullptr)
        return BadName;
    return OpenStream(stream, kind, name);
}

// Takes over a non-null stream whatever the outcome: on failure it is closed here, so the caller
// must not close it again.
std::int32_t SoundBuffer::OpenStream(std::FILE* stream, SoundFileKind kind, std::string_view name) {
    ClearVorbis();
    ResetFormat();
    fileName.clear();
    alFormat = 0;
    if (stream == nullptr)
        return BadName;
    // Set only after ResetFormat, which puts fileKind back to Wave and closes whatever file points
    // to.
    fileKind = kind;
    file = stream;
    std::int32_t result = kind == SoundFileKind::Wave ? OpenWave() : OpenVorbis();
    if (result == Success)
        result = ChooseFormat();
    if (result != Success) {
        // Both calls are needed, since a failure may leave the stream with the decoder or still in
        // file, depending on how far opening got.
        ClearVorbis();
        ResetFormat();
        return result;
    }
    fileName = Core::String(name);
    return Success;
}

// Walks the chunks from the stream's current position to the end of the file, noting the format
// and where the samples lie without reading them, then leaves the stream on the first sample.
std::int32_t SoundBuffer::OpenWave() {
    const off_t start = ftello(file);
    if (start < 0 || fseeko(file, 0, SEEK_END) != 0)
        return Unreadable;
    const off_t end = ftello(file);
    if (end < start || fseeko(file, start, SEEK_SET) != 0)
        return Unreadable;

    // "RIFF", a four-byte size and "WAVE". The size is not consulted; the measured end of the file
    // bounds the data instead.
    std::uint8_t header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return Unreadable;
    if (!SoundBufferDetail::SameText(reinterpret_cast<const char*>(header), "RIFF", 4) ||
        !SoundBufferDetail::SameText(reinterpret_cast<const char*>(header + 8), "WAVE", 4))
        return Unreadable;

    bool formatFound = false;
    bool dataFound = false;
    // Runs until no full chunk header is left, so chunks may come in any order, and a later "data"
    // chunk replaces an earlier one.
    for (;;) {
        std::uint8_t chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
            break;
        const char* id = reinterpret_cast<const char*>(chunk);
        const std::uint32_t size = SoundBufferDetail::ReadU32(chunk + 4);
        const off_t position = ftello(file);
        if (position < 0)
            return Unreadable;
        const std::uint64_t left = static_cast<std::uint64_t>(end - position);

        if (SoundBufferDetail::SameText(id, "FMT ", 4)) {
            if (size > SoundBufferDetail::MaxFormatChunk) {
                if (!SoundBufferDetail::Skip(file, size))
                    return Unreadable;
            } else {
                std::uint8_t body[SoundBufferDetail::MaxFormatChunk] = {};
                // At least the two-byte tag must be there; an empty chunk reads its 0 bytes
                // successfully and is refused by the size test.
                if (std::fread(body, 1, size, file) != size || size < 2)
                    return Unreadable;
                const std::uint16_t tag = SoundBufferDetail::ReadU16(body);
                // A header too short for its own fields is refused rather
                // than read half-filled.
                if ((tag == SoundBufferDetail::PcmTag && size < 16) || (tag == SoundBufferDetail::ExtensibleTag && size < 40))
                    return Unreadable;
                if (tag == SoundBufferDetail::PcmTag || tag == SoundBufferDetail::ExtensibleTag) {
                    headerKind = tag == SoundBufferDetail::PcmTag ? 1 : 2;
                    formatTag = tag;
                    channels = SoundBufferDetail::ReadU16(body + 2);
                    sampleRate = SoundBufferDetail::ReadU32(body + 4);
                    averageBytesPerSecond = SoundBufferDetail::ReadU32(body + 8);
                    blockAlign = SoundBufferDetail::ReadU16(body + 12);
                    bitsPerSample = SoundBufferDetail::ReadU16(body + 14);
                }
                // The extensible fields follow the 16 common bytes. The channel mask is what lets
                // ChooseFormat tell front stereo (0x3) from rear stereo (0x30).
                if (tag == SoundBufferDetail::ExtensibleTag) {
                    extraSize = SoundBufferDetail::ReadU16(body + 16);
                    validBitsPerSample = SoundBufferDetail::ReadU16(body + 18);
                    channelMask = SoundBufferDetail::ReadU32(body + 20);
                    std::memcpy(subFormat, body + 24, sizeof subFormat);
                }
                // Also set for a tag that is neither of the two. Unless an earlier chunk filled
                // them, the fields are then still 0 and the block align test below refuses the
                // file.
                formatFound = true;
            }
        } else if (SoundBufferDetail::SameText(id, "DATA", 4)) {
            // A claim beyond the end of the file is refused before anything
            // is sized by it.
            if (size > left)
                return Unreadable;
            dataSize = size;
            // An absolute file position, from which RewindData restarts and ReadChunk measures its
            // progress.
            dataOffset = static_cast<std::uint64_t>(position);
            if (!SoundBufferDetail::Skip(file, size))
                return Unreadable;
            dataFound = true;
        } else if (!SoundBufferDetail::Skip(file, size)) {
            return Unreadable;
        }
        // RIFF pads chunks to an even length: a size of 5 takes up 6 bytes. Without this step the
        // next chunk header would be read one byte early.
        if ((size & 1) != 0 && !SoundBufferDetail::Skip(file, 1))
            return Unreadable;
    }

    if (!formatFound || !dataFound)
        return Unreadable;
    // Both divide sizes and times; a header with either at 0 is broken.
    if (blockAlign == 0 || averageBytesPerSecond == 0 || sampleRate == 0 ||
        sampleRate > MaxSampleRate)
        return Unreadable;
    // Known only now: "data" may come before "fmt ".
    duration = static_cast<double>(dataSize) / averageBytesPerSecond;
    // The loop ended by running into the end of the file, so the stream's flags are cleared before
    // it goes back to the samples.
    clearerr(file);
    if (fseeko(file, static_cast<off_t>(dataOffset), SEEK_SET) != 0)
        return Unreadable;
    return Success;
}

std::int32_t SoundBuffer::OpenVorbis() {
    const VorbisEntryPoints* vorbisCalls = GetVorbisEntryPoints();
    if (vorbisCalls == nullptr)
        return VorbisUnbound;
    auto* stream = new ("Sound_Buffer", __LINE__) VorbisStream();
    // On refusal file still holds the stream, and OpenStream closes it through ResetFormat.
    if (vorbisCalls->open(file, &stream->file, nullptr, 0, vorbisCalls->stdioCallbacks) != 0) {
        // A refused stream stays ours to close.
        delete stream;
        return Unreadable;
    }
    // The decoder closes the stdio stream from now on.
    file = nullptr;
    // Stored before the checks that follow, so that a failure there lets OpenStream release the
    // decoder through ClearVorbis.
    vorbis = stream;
    const vorbis_info* info = vorbisCalls->info(&stream->file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 255 || info->rate < 1 ||
        static_cast<unsigned long>(info->rate) > MaxSampleRate)
        return Unreadable;
    stream->link = 0;
    headerKind = 1;
    channels = static_cast<std::uint16_t>(info->channels);
    sampleRate = static_cast<std::uint32_t>(info->rate);
    // Describes the decoded output, not the file: DecodeVorbis asks for 16-bit samples. Stereo at
    // 44100 Hz thus has a block align of 4 and 176400 bytes per second.
    bitsPerSample = 16;
    blockAlign = static_cast<std::uint16_t>(2 * channels);
    averageBytesPerSecond = blockAlign * sampleRate;
    duration = vorbisCalls->timeTotal(&stream->file, -1);
    const ogg_int64_t frames = vorbisCalls->pcmTotal(&stream->file, -1);
    // A negative total is an error code from the decoder and counts as length 0.
    const std::uint64_t bytes = frames > 0 ? static_cast<std::uint64_t>(frames) * blockAlign : 0;
    // Held at the 32-bit maximum; a plain cast would wrap, and a very long file could then look
    // short enough to ReadSamples.
    dataSize = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
    dataOffset = 0;
    vorbisCalls->pcmSeek(&stream->file, 0);
    return Success;
}

std::int32_t SoundBuffer::ChooseFormat() {
    if (!IsStreamOpen())
        return NothingOpen;
    if (headerKind != 1 && headerKind != 2)
        return Unreadable;
    // The first row that fits decides. An extensible 16-bit WAV with two channels and mask 0x30
    // passes over the 0x3 rows and takes AL_FORMAT_REAR16.
    for (const SoundBufferDetail::FormatRow& row : SoundBufferDetail::formats) {
        if (row.file != fileKind || (row.header != 0 && row.header != headerKind) ||
            row.channels != channels || (row.mask >= 0 && row.mask != channelMask) ||
            !SoundBufferDetail::BitsMatch(row.bits, bitsPerSample))
            continue;
        // OpenAL reads frames of channels x 1 or 2 bytes; a header whose
        // block align says otherwise would play misaligned.
        const std::uint32_t frame = channels * (bitsPerSample == 8 ? 1u : 2u);
        // A 24-bit mono file matches a NotEight row, but its block align of 3 is not the frame of
        // 2, so it is refused. Vorbis needs no test, its block align being computed in OpenVorbis.
        if (fileKind == SoundFileKind::Wave && blockAlign != frame)
            return Unreadable;
        alFormat = alGetEnumValue(row.name);
        return Success;
    }
    return Unreadable;
}

std::int32_t SoundBuffer::ReadAll(std::string_view name) {
    const std::int32_t result = Open(name);
    if (result != Success)
        return result;
    return ReadSamples();
}

// Call after opening: the rounding uses the file's block align, and opening sets chunkSize back to
// 0. With a block align of 4, 1002 becomes 1000, and 3 becomes 4, because a chunk holds at least
// one frame.
void SoundBuffer::SetChunkSize(std::uint32_t bytes) {
    // At least 1, so that the remainder below does not divide by zero while no format is known.
    const std::uint32_t frame = std::max<std::uint32_t>(blockAlign, 1);
    bytes -= bytes % frame;
    chunkSize = std::max(bytes, frame);
}

// Reads from where the stream stands, which after opening is the first sample; once ReadChunk has
// advanced it, RewindData has to come first. On success the file is closed, while the format and
// samples stay.
std::int32_t SoundBuffer::ReadSamples() {
    if (!IsStreamOpen())
        return NothingOpen;
    // Tested before pcmData is sized. The file and its format are dropped, so the sound must be
    // opened again for any further use.
    if (dataSize > MaxWholeBytes) {
        ClearVorbis();
        ResetFormat();
        return TooLong;
    }
    if (fileKind == SoundFileKind::OggVorbis)
        return ReadAllVorbis();

    pcmData.resize(dataSize);
    if (std::fread(pcmData.data(), 1, dataSize, file) != dataSize) {
        ResetFormat();
        return Unreadable;
    }
    // OpenAL takes whole frames only; a ragged tail is dropped.
    dataSize -= dataSize % blockAlign;
    pcmData.resize(dataSize);
    CloseFile();
    return Success;
}

std::int32_t SoundBuffer::ReadAllVorbis() {
    // Up to the length the header announced (its last page), which
    // ReadSamples held to MaxWholeBytes: a file that holds more is a lying
    // one, and only what was announced is kept. Its room is taken once, up
    // front; it is filled chunk by chunk, so that memory in use follows what
    // the file really decodes to.
    const std::uint32_t frame = std::max<std::uint32_t>(blockAlign, 1);
    const std::uint32_t announced = dataSize - dataSize % frame;
    // The largest whole number of frames within 65536 bytes: 65532 for the 12-byte frames of six
    // channels.
    const std::uint32_t chunk = 65536 - 65536 % frame;
    pcmData.clear();
    pcmData.reserve(announced);
    while (pcmData.size() < announced) {
        const std::size_t filled = pcmData.size();
        const auto wanted =
            static_cast<std::uint32_t>(std::min<std::size_t>(chunk, announced - filled));
        // Grown for the decoder to write into, then cut to what it delivered. The room reserved
        // above keeps these resizes from moving the samples.
        pcmData.resize(filled + wanted);
        const std::uint32_t got = DecodeVorbis(pcmData.data() + filled, wanted);
        pcmData.resize(filled + got);
        // A short delivery means the end, a decoding error or a link of another layout; what came
        // before is kept and still counts as success.
        if (got < wanted)
            break;
    }
    dataSize = static_cast<std::uint32_t>(pcmData.size());
    ClearVorbis();
    return Success;
}

// Fills buffer with up to length bytes and returns how many are valid, in whole frames. 0 means
// that nothing more can be decoded.
std::uint32_t SoundBuffer::DecodeVorbis(std::uint8_t* buffer, std::uint32_t length) {
    const VorbisEntryPoints* vorbisCalls = GetVorbisEntryPoints();
    if (vorbisCalls == nullptr || vorbis == nullptr)
        return 0;
    std::uint32_t done = 0;
    while (done < length) {
        int link = vorbis->link;
        // One call may deliver far less than was asked for, hence the loop. The constants ask for
        // little-endian, two-byte, signed samples.
        const long got = vorbisCalls->read(&vorbis->file, reinterpret_cast<char*>(buffer + done),
                                           static_cast<int>(length - done), 0, 2, 1, &link);
        if (got <= 0)
            break;
        if (link != vorbis->link) {
            // A chained file may change its layout between links: what
            // follows is taken as the end unless it matches.
            const vorbis_info* info = vorbisCalls->info(&vorbis->file, link);
            if (info == nullptr || info->channels != channels ||
                info->rate != static_cast<long>(sampleRate))
                break;
            // Moved on only for a matching link. On a mismatch the bytes just decoded are not
            // added to done, so the caller does not see them.
            vorbis->link = link;
        }
        done += static_cast<std::uint32_t>(got);
    }
    done -= done % blockAlign;
    // Done once, after the loop, when the frames from all reads are complete; a second pass over
    // the same samples would mix up the channels.
    if (channels == 6 && length >= 2)
        SoundBufferDetail::ReorderSixChannels(buffer, done);
    return done;
}

// Leaves the next piece at the start of pcmData and its length in bytes. Success with bytes at 0
// marks the end of the data, and also results when SetChunkSize was not called after opening.
std::int32_t SoundBuffer::ReadChunk(std::uint32_t& bytes) {
    bytes = 0;
    if (!IsStreamOpen())
        return NothingOpen;
    // Grown only, so the buffer is reused from chunk to chunk; bytes, not its size, tells how much
    // of it is valid.
    if (pcmData.size() < chunkSize)
        pcmData.resize(chunkSize);
    if (fileKind == SoundFileKind::OggVorbis) {
        bytes = DecodeVorbis(pcmData.data(), chunkSize);
        return Success;
    }
    if (fileKind != SoundFileKind::Wave)
        return Unreadable;
    const off_t position = ftello(file);
    std::uint64_t consumed = position < 0 ? dataSize : static_cast<std::uint64_t>(position);
    consumed = consumed < dataOffset ? 0 : consumed - dataOffset;
    // Bounded by the data chunk, so that chunks stored after it are not played as sound. With data
    // at 44, 10000 bytes long, and the stream at 8236, 8192 are consumed and 1808 left.
    const std::uint64_t left = consumed >= dataSize ? 0 : dataSize - consumed;
    std::uint32_t wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize, left));
    wanted -= wanted % blockAlign;
    const std::size_t got = wanted == 0 ? 0 : std::fread(pcmData.data(), 1, wanted, file);
    // A file cut short may end inside a frame; the partial frame is not reported.
    bytes = static_cast<std::uint32_t>(got - got % blockAlign);
    return Success;
}

std::int32_t SoundBuffer::RewindData() {
    if (!IsStreamOpen())
        return NothingOpen;
    if (fileKind == SoundFileKind::Wave && file != nullptr) {
        // Reading to the end may have set the stream's flags; they are cleared before it starts
        // over.
        clearerr(file);
        return fseeko(file, static_cast<off_t>(dataOffset), SEEK_SET) == 0 ? Success : Unreadable;
    }
    const VorbisEntryPoints* vorbisCalls = GetVorbisEntryPoints();
    if (fileKind == SoundFileKind::OggVorbis && vorbisCalls != nullptr && vorbis != nullptr) {
        vorbisCalls->pcmSeek(&vorbis->file, 0);
        // Decoding is back in the first link, so the layout comparison in DecodeVorbis must start
        // from there too.
        vorbis->link = 0;
        return Success;
    }
    return VorbisUnbound;
}

// Closes the stream whichever owner holds it. The format fields and pcmData stay, which is why
// ReadSamples can call it and keep its result.
void SoundBuffer::CloseFile() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    ClearVorbis();
}

void SoundBuffer::ClearVorbis() {
    if (vorbis == nullptr)
        return;
    // Always released, bound or not: the decoder owns the stdio stream.
    ov_clear(&vorbis->file);
    delete vorbis;
    // Nulled so that a repeated call returns at once; several paths clear the decoder more than
    // once.
    vorbis = nullptr;
}

void SoundBuffer::ResetFormat() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    Core::Vector<std::uint8_t>().swap(pcmData);
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    // The values of a sound with nothing open. The decoder, fileName and alFormat are not touched
    // here; callers clear those themselves where needed.
    fileKind = SoundFileKind::Wave;
    headerKind = 1;
    formatTag = 0;
    channels = 0;
    sampleRate = 0;
    averageBytesPerSecond = 0;
    blockAlign = 0;
    bitsPerSample = 0;
    extraSize = 0;
    validBitsPerSample = 0;
    channelMask = 0;
    std::memset(subFormat, 0, sizeof subFormat);
    dataSize = 0;
    duration = 0.0;
    dataOffset = 0;
    chunkSize = 0;
}

// Needs the OpenAL context and has to come before destruction, since the destructor leaves the
// buffers alone. OpenAL refuses to delete a buffer still attached to a source, so sources must let
// go first.
void SoundBuffer::Release() {
    if (!bufferIds.empty())
        alDeleteBuffers(static_cast<ALsizei>(bufferIds.size()), bufferIds.data());
    // The ids are forgotten once deleted, so a second Release does not pass them to OpenAL again.
    Core::Vector<std::uint32_t>().swap(bufferIds);
    bufferCount = 0;
    fileName.clear();
    ClearVorbis();
    ResetFormat();
}
