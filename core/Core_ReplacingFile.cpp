/*
 * Collects writes in a temporary file beside the target and swaps it in on Commit. The stream
 * pointer carries the state: while it is non-null a temporary file is open and still has to be
 * closed and either renamed or removed. A failure marked by the constructor, Write or Read is
 * remembered, and Commit then discards the temporary file.
 */
#include "core/Core_ReplacingFile.h"

#include "core/Core_Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Core {

String ReplacingFile::TemporaryPathOf(const char* path) {
    const String native = ToNativePath(path != nullptr ? path : "");
    // "saves/a.sav" gives "saves/.a.sav.partial", and a bare "a.sav" gives ".a.sav.partial".
    // Staying in one folder normally keeps both names on one file system, which rename needs.
    const std::size_t slash = native.rfind('/');
    const std::size_t nameStart = slash == String::npos ? 0 : slash + 1;
    return native.substr(0, nameStart) + "." + native.substr(nameStart) + ".partial";
}

ReplacingFile::ReplacingFile(const char* path) {
    if (path == nullptr || *path == '\0') {
        MarkFailed();
        return;
    }
    targetPath = ToNativePath(path);
    temporaryPath = TemporaryPathOf(path);
    stream = std::fopen(temporaryPath.c_str(), "wb");
    if (stream == nullptr)
        MarkFailed();
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::Discard() {
    if (stream == nullptr)
        return;
    std::fclose(stream);
    stream = nullptr;
    std::remove(temporaryPath.c_str());
}

void ReplacingFile::Write(const void* bytes, std::uint32_t count) {
    if (stream == nullptr || Failed() || count == 0)
        return;
    // With items of one byte, fwrite returns the bytes taken, so a partial write shows as a
    // smaller count.
    if (std::fwrite(bytes, 1, count, stream) != count)
        MarkFailed();
}

void ReplacingFile::Read(void*, std::uint32_t) {
    MarkFailed();
}

bool ReplacingFile::Commit() {
    if (stream == nullptr || Failed()) {
        Discard();
        return false;
    }
    // The data must be on the disk before the rename makes it the save:
    // otherwise a crash right after the rename could leave an empty file.
    const bool written = std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
    if (!written) {
        Discard();
        return false;
    }
    if (std::fclose(stream) != 0) {
        // fclose gives up the stream even when it fails, so the pointer is cleared here; going
        // through Discard would close it twice.
        stream = nullptr;
        std::remove(temporaryPath.c_str());
        return false;
    }
    stream = nullptr;
    if (std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        std::remove(temporaryPath.c_str());
        MarkFailed();
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const std::size_t slash = targetPath.rfind('/');
    const String folder = slash == String::npos ? String(".") : targetPath.substr(0, slash + 1);
    const int folderHandle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The target is already replaced, so a folder that cannot be opened does not turn the result
    // into false.
    if (folderHandle >= 0) {
        ::fsync(folderHandle);
        ::close(folderHandle);
    }
    return true;
}

} // namespace Core
