#pragma once

// Core::ReplacingFile: a write-only disk file that replaces its target in
// one step. The bytes go to a temporary file in the target's folder (named
// "." + the target's name + ".partial", so folder listings that skip hidden
// names never show it); Commit flushes it to the disk and renames it over
// the target. Until Commit succeeds the target keeps its old contents, so a
// crash or a failed write in the middle of a save never loses the previous
// save. A file destroyed without Commit removes its temporary file.
//
// Paths are engine paths (backslashes); they become native only here.

#include "core/Core_File.h"
#include "core/Core_String.h"

#include <cstdint>
#include <cstdio>

namespace Core {

class ReplacingFile : public File {
public:
    explicit ReplacingFile(const char* path);
    ~ReplacingFile() override;

    // Whether the temporary file opened.
    bool IsOpen() const { return stream != nullptr; }

    // Writes go to the temporary file; a short write marks the stream failed.
    void Write(const void* bytes, std::uint32_t count) override;
    // Write-only: every read fails.
    void Read(void* bytes, std::uint32_t count) override;
    std::uint64_t GetRemaining() const override { return 0; }

    // Flushes and syncs the temporary file, closes it and renames it over the
    // target. False (the target untouched, the temporary file removed) when
    // the stream failed or any of these steps fails. Once only.
    bool Commit();

    // The native path of the temporary file (tests look for leftovers).
    const String& GetTemporaryPath() const { return temporaryPath; }
    static String TemporaryPathOf(const char* path);

private:
    void Discard();

    std::FILE* stream = nullptr;
    String targetPath;
    String temporaryPath;
};

} // namespace Core
