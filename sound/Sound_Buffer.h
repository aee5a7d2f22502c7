#pragma once

// SoundBuffer: one loaded sound, its file's reader state, its sample format
// and the OpenAL buffers that hold its samples.
//
// Only the SoundEngine makes sounds, whole (every sample decoded at once into
// one OpenAL buffer, or two for an intro followed by a loop) or streamed (the
// file stays open and a ring of buffers is refilled by the engine's update
// thread from pcmData, the chunk buffer). The engine owns every SoundBuffer
// until its next ReleaseAll.
//
// Files are outside input. The readers check every size against the bytes
// the file really holds and refuse with a negative code (never a crash or an
// allocation beyond what the file can deliver):
//    0 success
//   -1 name shorter than three characters, or the file cannot be opened
//   -2 not a readable sound (kind, header, chunk, layout, decoder)
//   -3 too long to load whole (more than MaxWholeBytes of samples): stream it
//  -13 no file or decoder is open
//  -16 Ogg Vorbis entry points not bound
//
// Threads: a sound is made on the main thread; a streamed one is then read
// only by whoever holds the engine's mutex.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

// From the last three characters of the file name, in any case.
enum class SoundFileKind : std::int32_t { Wave = 0, OggVorbis = 1 };

class SoundBuffer : public Core::Base {
public:
    static constexpr std::int32_t Success = 0;
    static constexpr std::int32_t BadName = -1;
    static constexpr std::int32_t Unreadable = -2;
    static constexpr std::int32_t TooLong = -3;
    static constexpr std::int32_t NothingOpen = -13;
    static constexpr std::int32_t VorbisUnbound = -16;

    // Highest sample rate accepted, in frames per second. It bounds the one-
    // second blocks and half-second chunks that a header's rate sizes; every
    // real sound file lies far below it.
    static constexpr std::uint32_t MaxSampleRate = 384000;

    // Most bytes of samples a whole read decodes (ReadAll, ReadSamples):
    // 64 MiB, six minutes of 16-bit stereo at 44.1 kHz, 256 times the
    // engine's streaming threshold. A longer sound is refused whole and
    // streams, in chunks of its own size; without the bound an Ogg Vorbis
    // file of half a megabyte could honestly hold gigabytes of silence.
    static constexpr std::uint32_t MaxWholeBytes = 64u << 20;

    SoundBuffer();
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Reads the header of a file (engine path, backslashes allowed) and
    // leaves it positioned at the first sample. A file that cannot be read
    // is reported on standard error (once per name).
    std::int32_t Open(std::string_view name);
    // The same over a stream the caller opened (read from its current
    // position); the buffer owns the stream from then on, and closes it on
    // failure too. name is only recorded.
    std::int32_t OpenStream(std::FILE* stream, SoundFileKind kind, std::string_view name);
    // Open, then every sample into pcmData, and the file closed.
    std::int32_t ReadAll(std::string_view name);
    // Every sample of the open file into pcmData, then the file closed;
    // TooLong, with everything closed and nothing decoded, when the file
    // holds or announces more than MaxWholeBytes.
    std::int32_t ReadSamples();
    // Bytes per ReadChunk, rounded down to whole frames (at least one).
    void SetChunkSize(std::uint32_t bytes);
    // Up to chunkSize bytes of samples into pcmData; bytes = what came (0 at
    // the end). Deliveries are whole frames.
    std::int32_t ReadChunk(std::uint32_t& bytes);
    // Back to the first sample.
    std::int32_t RewindData();
    // Picks alFormat from the file kind, header, channels and bits.
    std::int32_t ChooseFormat();
    // Closes the file or the decoder, whichever is open.
    void CloseFile();
    // Deletes the OpenAL buffers, closes everything, forgets the format.
    void Release();

    double GetDuration() const { return duration; }
    const Core::String& GetFileName() const { return fileName; }

    SoundFileKind GetFileKind() const { return fileKind; }
    std::int32_t GetHeaderKind() const { return headerKind; }
    std::uint16_t GetFormatTag() const { return formatTag; }
    std::uint16_t GetChannels() const { return channels; }
    std::uint32_t GetSampleRate() const { return sampleRate; }
    std::uint32_t GetAverageBytesPerSecond() const { return averageBytesPerSecond; }
    std::uint16_t GetBlockAlign() const { return blockAlign; }
    std::uint16_t GetBitsPerSample() const { return bitsPerSample; }
    std::uint32_t GetChannelMask() const { return channelMask; }
    std::uint32_t GetDataSize() const { return dataSize; }
    std::int32_t GetFormat() const { return alFormat; }
    std::uint32_t GetBufferCount() const { return bufferCount; }
    const std::uint32_t* GetBufferIds() const { return bufferIds.data(); }
    std::uint32_t GetChunkSize() const { return chunkSize; }
    float GetSplitFraction() const { return splitFraction; }
    bool IsStreamOpen() const { return file != nullptr || vorbis != nullptr; }
    // The decoded samples of a whole read, or the chunk buffer of a stream.
    const Core::Vector<std::uint8_t>& GetSamples() const { return pcmData; }

private:
    friend class SoundEngine;
    friend class SoundSource;
    struct VorbisStream;

    std::int32_t OpenNamed(std::string_view name);
    std::int32_t OpenWave();
    std::int32_t OpenVorbis();
    std::int32_t ReadAllVorbis();
    // Decodes up to length bytes (whole frames) into buffer; the bytes that came.
    std::uint32_t DecodeVorbis(std::uint8_t* buffer, std::uint32_t length);
    void ClearVorbis();
    // Frees pcmData, closes the file, zeroes the format, headerKind 1.
    void ResetFormat();
    // Bytes of one frame: channels x bytes per sample.
    std::uint32_t FrameBytes() const { return blockAlign; }

    SoundFileKind fileKind = SoundFileKind::Wave;
    std::int32_t headerKind = 1;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    std::uint8_t subFormat[16] = {};
    Core::Vector<std::uint8_t> pcmData;
    std::uint32_t dataSize = 0;
    double duration = 0.0;
    std::FILE* file = nullptr;
    std::uint64_t dataOffset = 0;
    // The open decoder; null when none.
    VorbisStream* vorbis = nullptr;
    Core::String fileName;
    std::int32_t alFormat = 0;
    Core::Vector<std::uint32_t> bufferIds;
    std::uint32_t bufferCount = 0;
    std::uint32_t chunkSize = 0;
    float splitFraction = 0.0f;
};
