/*
 * Answers questions about the running executable and about files and folders by asking Linux
 * directly. The executable's path is read once from a link, split into folder and name and kept;
 * the other queries turn an engine path into a native one before calling stat or opendir.
 */
#include "pal/PAL_FileSystem.h"

#include "core/Core_Path.h"

#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PAL {

namespace {

struct ExecutablePath {
    char name[PATH_MAX] = {};
    char directory[PATH_MAX] = {};
};

ExecutablePath ReadExecutablePath() {
    ExecutablePath path;
    char full[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", full, sizeof(full));
    // A path that fills the buffer may have been cut: keep nothing.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(full))
        return path;
    // readlink writes no terminator; the length check above leaves room for this one.
    full[length] = '\0';
    for (char* c = full; *c != '\0'; ++c) {
        if (*c == '/')
            *c = '\\';
    }
    // The last separator splits the path: "\opt\game\run" gives the name "run" and the directory
    // "\opt\game".
    char* separator = std::strrchr(full, '\\');
    if (separator == nullptr) {
        std::memcpy(path.name, full, static_cast<std::size_t>(length) + 1);
        return path;
    }
    std::strcpy(path.name, separator + 1);
    *separator = '\0';
    std::strcpy(path.directory, full);
    return path;
}

const ExecutablePath& GetExecutablePath() {
    // The language runs this initialiser once, even when several threads arrive together.
    static const ExecutablePath path = ReadExecutablePath();
    return path;
}

// stat of an engine path; false when there is nothing to stat.
bool Stat(const char* path, struct stat& status) {
    if (path == nullptr)
        return false;
    const Core::String native = Core::ToNativePath(path);
    return stat(native.c_str(), &status) == 0;
}

} // namespace

const char* GetExecutableName() {
    return GetExecutablePath().name;
}

const char* GetExecutableDirectory() {
    return GetExecutablePath().directory;
}

bool IsDirectory(const char* path) {
    struct stat status;
    // Any failed stat, a null path included, gives true, so true alone does not prove that a
    // folder exists.
    return !Stat(path, status) || S_ISDIR(status.st_mode);
}

bool IsSystemFile(const char* path) {
    struct stat status;
    return !Stat(path, status);
}

void ListDirectory(const char* folder, Core::Vector<Core::String>& names) {
    if (folder == nullptr)
        return;
    const Core::String native = Core::ToNativePath(folder);
    DIR* directory = opendir(native.c_str());
    if (directory == nullptr)
        return;
    while (const dirent* entry = readdir(directory))
        names.emplace_back(entry->d_name);
    closedir(directory);
}

} // namespace PAL
