/*
 * Makes the inputs of the sound tests, runs scenarios in child processes and reads back what was
 * recorded. Wave and Ogg Vorbis files are built in code, including deliberately odd or damaged
 * ones, and written to a scratch folder that goes away with its object. A scenario is registered
 * by name; RunScenario starts a program with that name in its environment, and the child's main
 * looks it up through RunRegisteredScenario. The child's exit code and error output come back as
 * the result. A child told to use the wave driver leaves a file that ReadRecording turns into
 * samples.
 */
#include "SoundTestSupport.h"

#include <vorbis/vorbisenc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature and GCC defines __SANITIZE_ADDRESS__. Should both hold, the
// two definitions are identical, which the preprocessor accepts.
#define ORVANE_SOUND_TEST_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_SOUND_TEST_LSAN 1
#endif
#if defined(ORVANE_SOUND_TEST_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace SoundTest {

namespace {

// Low byte first, as RIFF wants it; bits above the sixteenth are dropped. 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Copies exactly four characters without a terminator, so the id must have at least four readable
// bytes.
void PutId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

// libvorbisenc 1.3.7 loses one block of its setup for more than two
// channels; the leak checker is told to look away while the encoder runs.
struct EncoderLeakScope {
#if defined(ORVANE_SOUND_TEST_LSAN)
    // Leaks of blocks allocated by this thread between the two calls are not reported; the
    // destructor ends that on early returns too.
    EncoderLeakScope() { __lsan_disable(); }
    ~EncoderLeakScope() { __lsan_enable(); }
#endif
};

// A static inside the function is built on first use, so a registration that runs during static
// initialisation finds the map ready, whatever the order of the source files.
std::map<std::string, Scenario>& Scenarios() {
    static std::map<std::string, Scenario> scenarios;
    return scenarios;
}

} // namespace

// Builds the format bytes, then the chunks, then the RIFF header, whose size depends on the
// chunks. Zero in a numeric field such as blockAlign means "work it out"; a real zero is asked for
// with its own flag.
std::vector<std::uint8_t> MakeWave(const WaveSpec& spec, const std::vector<std::uint8_t>& samples) {
    // Bits are rounded up to whole bytes: 2 channels of 16 bits give 4, and 12-bit samples take 2
    // bytes per channel as well.
    const std::uint16_t blockAlign =
        spec.zeroBlockAlign ? 0
        : spec.blockAlign != 0 ? spec.blockAlign
                               : static_cast<std::uint16_t>(spec.channels * ((spec.bitsPerSample + 7) / 8));
    // For 44100 Hz and a block of 4 this is 176400. A zero block counts as 1 here, so the average
    // does not become zero with it.
    const std::uint32_t average = spec.zeroAverage ? 0
                                  : spec.averageBytesPerSecond != 0
                                      ? spec.averageBytesPerSecond
                                      : spec.sampleRate * (blockAlign != 0 ? blockAlign : 1);
    // The extensible tag 0xFFFE needs the 40-byte form; other tags get the plain 16 bytes unless
    // the spec sets a size.
    std::uint32_t formatSize = spec.formatSize;
    if (formatSize == 0)
        formatSize = spec.formatTag == 0xFFFE ? 40 : 16;

    std::vector<std::uint8_t> format;
    Put16(format, spec.formatTag);
    Put16(format, spec.channels);
    Put32(format, spec.sampleRate);
    Put32(format, average);
    Put16(format, blockAlign);
    Put16(format, spec.bitsPerSample);
    Put16(format, 22);                 // extension size
    Put16(format, spec.bitsPerSample); // valid bits
    Put32(format, spec.channelMask);
    static const std::uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    format.insert(format.end(), pcmGuid, pcmGuid + 16);
    // The full 40-byte layout is written above and cut to the wanted size here: 16 leaves just the
    // plain fields, and more than 40 is filled with zeros.
    format.resize(formatSize, 0);

    std::vector<std::uint8_t> body;
    auto writeFormat = [&] {
        if (!spec.writeFormat)
            return;
        PutId(body, spec.formatId);
        Put32(body, formatSize);
        body.insert(body.end(), format.begin(), format.end());
        // Chunks start on even offsets; the pad byte is not counted in the chunk's size.
        if (formatSize % 2 != 0)
            body.push_back(0);
    };
    auto writeData = [&] {
        if (!spec.writeData)
            return;
        PutId(body, spec.dataId);
        // The claimed size may disagree with the samples that follow, which are written in full
        // either way.
        Put32(body, spec.overrideDataSize ? spec.dataSizeClaim : static_cast<std::uint32_t>(samples.size()));
        body.insert(body.end(), samples.begin(), samples.end());
        if (samples.size() % 2 != 0)
            body.push_back(0);
    };
    if (spec.dataFirst) {
        writeData();
        writeFormat();
    } else {
        writeFormat();
        if (spec.oddChunk) {
            PutId(body, "LIST");
            Put32(body, 3);
            // The loop also visits the literal's terminator, so four bytes are written for a size
            // of 3, and the last one serves as the pad byte.
            for (char byte : "abc")
                body.push_back(byte);
        }
        writeData();
    }

    std::vector<std::uint8_t> file;
    PutId(file, spec.riff);
    // The size leaves out the id and itself but counts the four bytes of the wave id. A 16-byte
    // format and 4 bytes of samples make a body of 36, so 40 is written in a file of 48.
    Put32(file, static_cast<std::uint32_t>(body.size() + 4));
    PutId(file, spec.wave);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Gives interleaved 16-bit samples with the same value in each channel. The amplitude must stay
// within -1 to 1 to fit the sample type.
std::vector<std::uint8_t> Tone(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                               double frequency, double amplitude) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(frames) * channels * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The phase is computed from the frame number, so no error builds up over a long tone. At
        // 44100 Hz a 441 Hz tone peaks at frame 25; amplitude 0.5 gives about 16384 there.
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
        for (std::uint16_t c = 0; c < channels; ++c)
            Put16(bytes, static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-sound-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr)
        folder = buffer.data();
}

// An empty name means the folder was never made and nothing is removed. The error code keeps
// remove_all from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

// The stream is closed by the time the caller has the path, so the file can be opened at once.
std::string ScratchFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Encodes the signal and returns false if the file cannot be opened or closed or the encoder
// refuses the format. The signal is asked for by channel and by frame counted from the start, one
// channel at a time within a step, so it should not depend on call order.
bool WriteOgg(const std::string& path, int channels, long rate, std::uint32_t frames,
              const std::function<float(int, std::uint32_t)>& signal) {
    [[maybe_unused]] const EncoderLeakScope leakScope{};
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        std::fclose(out);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // A flush writes pages that are not yet full, so the three headers end their page and audio
    // begins on a new one, as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }

    // Takes the encoder as far as its input allows: each finished block is analysed, passed
    // through the bitrate stage, and its packets become pages once a page is full. It has to run
    // after each write, or blocks pile up in the encoder.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    std::fwrite(page.header, 1, page.header_len, out);
                    std::fwrite(page.body, 1, page.body_len, out);
                }
            }
        }
    };
    constexpr std::uint32_t step = 1024;
    for (std::uint32_t done = 0; done < frames; done += step) {
        // The last step takes what is left: 2500 frames go in as 1024, 1024 and 452.
        const std::uint32_t count = std::min(step, frames - done);
        // The buffer is asked for anew in each step, as it belongs to the encoder and may move.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (int c = 0; c < channels; ++c) {
            for (std::uint32_t i = 0; i < count; ++i)
                buffer[c][i] = signal(c, done + i);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Writing zero frames marks the end of the signal; the drain that follows gets the remaining
    // blocks and the closing packet.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }

    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(out) == 0;
}

// Makes a long file without encoding it all: one packet of silence is taken from a short encoding
// and repeated with rising positions. The length is rounded down to a whole number of half blocks.
bool WriteLongSilence(const std::string& path, int channels, long rate, std::uint64_t frames) {
    // A second of silence from the encoder gives the headers and the packet.
    const std::string second = path + ".second";
    const bool encoded = WriteOgg(second, channels, rate, static_cast<std::uint32_t>(rate),
                                  [](int, std::uint32_t) { return 0.0f; });
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(second, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Removed before the result is looked at, so a failed encoding leaves no helper file either.
    std::remove(second.c_str());
    if (!encoded || bytes.empty())
        return false;

    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes in at once, so the page loop below runs until the pages are used up and
    // needs no refill.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state in{};
    bool started = false;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    std::vector<std::vector<unsigned char>> headers;
    std::vector<unsigned char> steady;
    long steadyBlock = 0;
    int audioPackets = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The reading stream must carry the file's serial number, which is known only from the
        // first page.
        if (!started)
            ogg_stream_init(&in, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&in, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) == 1) {
            // Copied because the packet's memory belongs to the stream and is reused.
            const std::vector<unsigned char> body(packet.packet, packet.packet + packet.bytes);
            if (headers.size() < 3) {
                // The headers fill the info, which is what lets the block size of a later audio
                // packet be worked out.
                vorbis_synthesis_headerin(&info, &comment, &packet);
                headers.push_back(body);
            } else if (++audioPackets == 3) {
                // Past the start: a long block among long blocks.
                steady = body;
                steadyBlock = vorbis_packet_blocksize(&info, &packet);
            }
        }
    }
    // Index 1 asks for the long block size. This must be read before the info is cleared below.
    const bool steadyIsLong = steadyBlock > 0 && steadyBlock == vorbis_info_blocksize(&info, 1);
    if (started)
        ogg_stream_clear(&in);
    ogg_sync_clear(&sync);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (headers.size() != 3 || !steadyIsLong)
        return false;

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    // With flush, partly filled pages are written as well; without it, only full ones, which keeps
    // a long file compact.
    auto write = [&](bool flush) {
        auto next = [&] {
            return flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page);
        };
        while (next() != 0) {
            std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
            std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
        }
    };
    ogg_int64_t number = 0;
    for (std::vector<unsigned char>& header : headers) {
        ogg_packet packet{};
        packet.packet = header.data();
        packet.bytes = static_cast<long>(header.size());
        packet.b_o_s = number == 0;
        packet.packetno = number++;
        ogg_stream_packetin(&stream, &packet);
    }
    write(true);
    // The first packet decodes to nothing, each later one to half a block.
    const std::uint64_t half = static_cast<std::uint64_t>(steadyBlock) / 2;
    // With a block of 2048 and 44100 frames, half is 1024 and count is 44. The last packet then
    // ends at 43 * 1024 = 44032 frames.
    const std::uint64_t count = frames / half + 1;
    for (std::uint64_t i = 0; i < count; ++i) {
        ogg_packet packet{};
        packet.packet = steady.data();
        packet.bytes = static_cast<long>(steady.size());
        packet.e_o_s = i + 1 == count;
        // The position is the number of frames decoded once this packet is done: 0 for the first,
        // then half a block more each time.
        packet.granulepos = static_cast<ogg_int64_t>(i * half);
        packet.packetno = number++;
        // The stream copies the packet's bytes, so the same steady buffer serves for each round.
        ogg_stream_packetin(&stream, &packet);
        write(false);
    }
    write(true);
    ogg_stream_clear(&stream);
    return std::fclose(out) == 0;
}

// The loudest channel of one frame. Widening to int first lets -32768 become 32768. The frame must
// lie within the recording, as the index is not checked.
int Recording::Peak(std::size_t frame) const {
    int peak = 0;
    for (int c = 0; c < channels; ++c)
        peak = std::max(peak, std::abs(static_cast<int>(samples[frame * channels + c])));
    return peak;
}

// Changes the end position the file claims while leaving its audio alone. Returns false if no
// complete page header is found.
bool RewriteLastGranule(const std::string& path, std::int64_t granule) {
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    constexpr std::size_t headerBytes = 27;
    // The file's size stands for "no page found", since a match always lies before it.
    std::size_t last = bytes.size();
    for (std::size_t at = 0; at + headerBytes <= bytes.size(); ++at) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0)
            last = at;
    }
    if (last == bytes.size())
        return false;
    // The last fixed header byte counts the segments, and the table after it has one byte for
    // each, so the header's length varies.
    const std::size_t segments = bytes[last + 26];
    const std::size_t headerLength = headerBytes + segments;
    if (last + headerLength > bytes.size())
        return false;
    // The position is eight bytes, low byte first, at offset 6. The unsigned cast makes negative
    // values plain bit patterns: -1 writes eight bytes of 0xFF.
    for (int i = 0; i < 8; ++i)
        bytes[last + 6 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(granule) >> (8 * i));
    ogg_page page{};
    page.header = bytes.data() + last;
    page.header_len = static_cast<long>(headerLength);
    page.body = bytes.data() + last + headerLength;
    page.body_len = static_cast<long>(bytes.size() - last - headerLength);
    // The checksum covers header and body, so it is set after the position has changed; otherwise
    // a reader would drop the page.
    ogg_page_checksum_set(&page);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Walks the chunks up to the samples and returns true only for 16-bit data with its format in
// front.
bool ReadRecording(const std::string& path, Recording& recording) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return false;
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::size_t at = 12;
    int bits = 0;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            // Offsets count from the chunk's start, so the 8 bytes of id and size come first: the
            // channels sit at 8 + 2, the rate at 8 + 4, the bits at 8 + 14.
            recording.channels = static_cast<int>(u16(at + 10));
            recording.sampleRate = u32(at + 12);
            bits = static_cast<int>(u16(at + 22));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The bits are still 0 if no format chunk came first, so that order is refused too.
            if (bits != 16)
                return false;
            // A size that claims more than the file holds is cut to what is there.
            const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
            recording.samples.resize(available / 2);
            std::memcpy(recording.samples.data(), &bytes[at + 8], recording.samples.size() * 2);
            return true;
        }
        // Steps over the pad byte of odd chunks: a size of 3 moves on by 12.
        at += 8 + size + (size & 1);
    }
    return false;
}

ScenarioRegistration::ScenarioRegistration(const char* name, Scenario run) {
    // A second registration under the same name replaces the first.
    Scenarios()[name] = run;
}

int RunRegisteredScenario(const char* name, const char* argument) {
    auto found = Scenarios().find(name);
    if (found == Scenarios().end()) {
        std::fprintf(stderr, "no scenario named %s\n", name);
        // Returned for an unknown name; otherwise the scenario's own return value is passed on.
        return 2;
    }
    return found->second(argument != nullptr ? argument : "");
}

ChildResult RunScenario(const std::string& name, const std::string& argument,
                        const std::vector<std::string>& environment) {
    // In the child this link still leads to the running test program, so the scenario runs from
    // the same binary.
    return RunScenario("/proc/self/exe", name, argument, environment);
}

// Starts the program, waits for it to end and collects its exit code and error output. The
// environment is layered: the parent's variables, then the scenario's name and argument, then the
// caller's entries, with later ones winning.
ChildResult RunScenario(const std::string& programPath, const std::string& name,
                        const std::string& argument, const std::vector<std::string>& environment) {
    ChildResult result;
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    variables["ORVANE_SOUND_SCENARIO"] = name;
    variables["ORVANE_SOUND_ARGUMENT"] = argument;
    // Each entry must have the form NAME=value, as the position of the equals sign is used
    // unchecked.
    for (const std::string& text : environment) {
        const std::size_t equals = text.find('=');
        variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    std::vector<std::string> lines;
    for (const auto& [key, value] : variables)
        lines.push_back(key + "=" + value);
    // The pointers are taken only once all lines are in place, because a growing vector would move
    // the strings they point into.
    std::vector<char*> envp;
    for (std::string& line : lines)
        envp.push_back(line.data());
    envp.push_back(nullptr);

    // The process id keeps test programs running side by side apart; within one thread, runs
    // follow each other because each waits for its child.
    const std::string errorPath =
        (std::filesystem::temp_directory_path() / ("orvane-sound-child-" + std::to_string(getpid()))).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 2 goes to the file; standard output stays shared with the parent.
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = programPath;
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        int status = 0;
        // A child ended by a signal is reported as a shell does it: signal 11 gives 139. If the
        // spawn fails, the exit code keeps its initial value.
        if (waitpid(child, &status, 0) == child)
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read after the wait, when the child has written all it will.
    std::ifstream in(errorPath);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errorPath.c_str());
    return result;
}

// Writes an OpenAL Soft configuration that mixes into a wave file instead of a device. The int16
// format is the one ReadRecording accepts, and dither, limiter and HRTF are off because each would
// alter the samples a test compares.
std::string WriteWaveConfig(const ScratchFolder& folder, const std::string& wavePath) {
    const std::string path = folder.Path("alsoft.conf");
    std::ofstream out(path);
    out << "[general]\n"
           "drivers=wave\n"
           "channels=stereo\n"
           "sample-type=int16\n"
           "frequency=44100\n"
           "dither=false\n"
           "output-limiter=false\n"
           "hrtf=false\n"
           "[wave]\n"
           "file="
        << wavePath << "\n";
    return path;
}

} // namespace SoundTest
