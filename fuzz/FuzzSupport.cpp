/*
 * Prepares a libFuzzer program before its first input and supplies file and record helpers to its
 * target. Static registration objects leave a seed writer, a start-up function and a flag string
 * in three pointers, which LLVMFuzzerInitialize reads once main is running. It replaces the
 * message box first, then extends the arguments, then either writes seeds and exits or runs the
 * start-up function.
 */
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "pal/PAL_MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace Fuzz {

namespace {

// Constant-initialized, so these are null before any registration's constructor runs in another
// source file, whatever the order of static initialization. A second registration of the same kind
// replaces the first.
SeedWriter registeredWriter = nullptr;
StartUp registeredStartUp = nullptr;
const char* registeredOption = nullptr;

// Nothing a reader reports may wait for a click while fuzzing.
int AnswerWithoutShowing(const SDL_MessageBoxData*, int* buttonId) {
    *buttonId = -1;
    return 0;
}

// Removal goes through an error_code because an exception leaving a destructor would end the
// program. An abort skips this destructor, so the folder then stays behind.
struct Scratch {
    std::filesystem::path folder;
    ~Scratch() {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
};

Scratch& GetScratch() {
    static Scratch scratch;
    if (scratch.folder.empty()) {
        // The process id keeps parallel fuzzing jobs from overwriting each other's files.
        scratch.folder =
            std::filesystem::temp_directory_path() / ("orvane_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch.folder);
    }
    return scratch;
}

} // namespace

void Seeds::Add(std::string_view name, const void* bytes, std::size_t count) {
    WriteFile(folder + "/" + std::string(name), bytes, count);
}

void Seeds::Add(std::string_view name, const Core::MemoryFile& file) {
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    Add(name, buffer.GetData(), buffer.GetSize());
}

SeedRegistration::SeedRegistration(SeedWriter writer) {
    registeredWriter = writer;
}

StartUpRegistration::StartUpRegistration(StartUp startUp) {
    registeredStartUp = startUp;
}

OptionRegistration::OptionRegistration(const char* flag) {
    registeredOption = flag;
}

std::string ScratchPath(std::string_view name) {
    return (GetScratch().folder / std::string(name)).string();
}

std::string FileNameOf(std::string_view className) {
    std::string name(className);
    for (char& c : name)
        if (c == ':' || c == '/' || c == '\\')
            c = '-';
    return name.empty() ? std::string("unnamed") : name;
}

void WriteFile(const std::string& path, const void* bytes, std::size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    // An empty input may come with a null pointer, so fwrite is skipped; fopen has already
    // truncated the file to nothing.
    if (count > 0 && std::fwrite(bytes, 1, count, file) != count)
        std::abort();
    std::fclose(file);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReferenceHead(const char* className) {
    const Core::Ref<Core::Object> object(Core::CreateObject(className));
    Core::MemoryFile whole;
    whole.WriteObject(object.Get());
    Core::MemoryFile record;
    object->Save(record);
    const auto* bytes = reinterpret_cast<const char*>(whole.GetBuffer().GetData());
    // The head is what remains in front once the object's own record is taken off: 40 bytes whole
    // and 25 of record would leave the first 15. This needs Save to write the same number of bytes
    // both times.
    return std::string(bytes, whole.GetBuffer().GetSize() - record.GetBuffer().GetSize());
}

std::string RecordStream(const std::string& head, const std::uint8_t* data, std::size_t size) {
    std::string bytes = head;
    bytes.append(reinterpret_cast<const char*>(data), size);
    return bytes;
}

void AddRecord(Seeds& seeds, std::string_view name, std::uint8_t kind, Core::Object& object) {
    Core::MemoryFile record;
    record << kind;
    object.Save(record);
    seeds.Add(name, record);
}

void SaveAgain(Core::Object& object) {
    Core::MemoryFile again;
    again.WriteObject(&object);
}

} // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    PAL::SetMessageBoxHook(&Fuzz::AnswerWithoutShowing);
    // libFuzzer reads its flags after this returns.
    if (Fuzz::registeredOption != nullptr) {
        // Static because libFuzzer goes on using these pointers after this function returns.
        static std::vector<char*> arguments;
        arguments.assign(*argv, *argv + *argc);
        // Flags apart by spaces, each an argument of its own.
        static std::vector<std::string> flags;
        std::string_view rest = Fuzz::registeredOption;
        while (!rest.empty()) {
            // For "-detect_leaks=0 -entropic=0", end is 15, then 11 where no space is left; a
            // doubled space gives 0 and adds no flag.
            const std::size_t end = std::min(rest.find(' '), rest.size());
            if (end > 0)
                flags.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        // Pointers are taken only after every flag is stored, since a growing vector moves its
        // strings.
        for (std::string& flag : flags)
            arguments.push_back(flag.data());
        arguments.push_back(nullptr);
        *argc = static_cast<int>(arguments.size() - 1);
        *argv = arguments.data();
    }
    if (const char* folder = std::getenv("ORVANE_FUZZ_WRITE_SEEDS")) {
        if (Fuzz::registeredWriter == nullptr) {
            std::fprintf(stderr, "this fuzz target registers no seed writer\n");
            std::exit(1);
        }
        Fuzz::Seeds seeds(folder);
        Fuzz::registeredWriter(seeds);
        std::exit(0);
    }
    if (Fuzz::registeredStartUp != nullptr)
        Fuzz::registeredStartUp();
    return 0;
}
