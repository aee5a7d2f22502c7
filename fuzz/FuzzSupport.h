#pragma once

// What every fuzz target shares: its seed writer and a quiet engine.
//
// A target's seeds are valid inputs made by the project's own writers, so
// the fuzzer starts from the shapes the readers expect. The build runs each
// target once with ORVANE_FUZZ_WRITE_SEEDS set to a folder: the registered
// seed writer fills it and the program ends before fuzzing starts.
//
//     void WriteSeeds(Fuzz::Seeds& seeds) {
//         Core::MemoryFile file;
//         ...save something...
//         seeds.Add("one-node", file);
//     }
//     ORVANE_FUZZ_SEEDS(WriteSeeds)

#include "core/Core_File.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Fuzz {

class Seeds {
public:
    explicit Seeds(std::string folder) : folder(std::move(folder)) {}
    void Add(std::string_view name, const void* bytes, std::size_t count);
    void Add(std::string_view name, const Core::MemoryFile& file);
    void Add(std::string_view name, std::string_view bytes) {
        Add(name, bytes.data(), bytes.size());
    }
    // For writers that make their files themselves.
    const std::string& GetFolder() const { return folder; }

private:
    std::string folder;
};

using SeedWriter = void (*)(Seeds& seeds);

struct SeedRegistration {
    explicit SeedRegistration(SeedWriter writer);
};

#define ORVANE_FUZZ_SEEDS(writer) static const ::Fuzz::SeedRegistration orvaneFuzzSeeds(writer)

// What a target builds once before its first input (a whole game, which
// takes far longer than an input's work): run at start-up, outside every
// input's time-out, so a forked job's first input is timed like the rest.
// Not run when the program only writes its seeds.
//
//     void BuildGame() { (void)TheGame(); }
//     ORVANE_FUZZ_STARTUP(BuildGame);
using StartUp = void (*)();

struct StartUpRegistration {
    explicit StartUpRegistration(StartUp startUp);
};

#define ORVANE_FUZZ_STARTUP(startUp) \
    static const ::Fuzz::StartUpRegistration orvaneFuzzStartUp(startUp)

// A libFuzzer flag a target needs whatever the run gives ("-detect_leaks=0"
// for a target whose inputs keep what they allocate on purpose): added after
// the flags of the command line, so it wins over them. One per target;
// several flags go apart by spaces ("-detect_leaks=0 -entropic=0").
struct OptionRegistration {
    explicit OptionRegistration(const char* flag);
};

#define ORVANE_FUZZ_OPTIONS(flag) \
    static const ::Fuzz::OptionRegistration orvaneFuzzOption(flag)

// The head of an object reference to className (present byte, class name,
// id), so that a record is read through the stream as a level's load reads
// it: nested, with every object it names owned by the stream until it
// closes. Worked out as what the stream writes before a fresh object's own
// record.
std::string ReferenceHead(const char* className);

// The stream of one input: head (a ReferenceHead), then the record's bytes.
std::string RecordStream(const std::string& head, const std::uint8_t* data, std::size_t size);

// A seed of a target that reads records of several kinds: the kind's byte,
// then object's own record.
void AddRecord(Seeds& seeds, std::string_view name, std::uint8_t kind, Core::Object& object);

// A loaded object's record written again, to a stream of its own: what a
// saved game does with whatever the last load left in the world.
void SaveAgain(Core::Object& object);

// A folder of this process's own for readers that take file names; made on
// first use, removed at exit. Returns the native path of name inside it.
std::string ScratchPath(std::string_view name);

// A class name as a file name: "Engine::Sprite" gives "Engine--Sprite".
std::string FileNameOf(std::string_view className);

// Writes bytes to a native path, replacing the file.
void WriteFile(const std::string& path, const void* bytes, std::size_t count);

// The bytes of a file, empty when it cannot be read.
std::string ReadFile(const std::string& path);

} // namespace Fuzz
