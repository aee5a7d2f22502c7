#pragma once

// OrvaneTest's helpers for the "Saves" folder beside the test program.
//
// Every test process of one program runs from the same build folder and
// shares its "Saves" folder: SaveNames gives each test file names of its
// own (the process id and a tag) and removes them, with the replay
// suffixes, when it ends; ReplayLock serialises the tests that play a
// replay, since every replay goes through the one "gameSaved_OnReplayStart"
// of the folder.

#include "core/Core_Path.h"
#include "pal/PAL_FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace OrvaneTest {

inline std::filesystem::path SavesFolder() {
    return std::filesystem::path(std::string(Core::ToNativePath(PAL::GetExecutableDirectory()))) /
           "Saves";
}

// Names of this process and test in the shared folder; their files (with
// the replay suffixes) go when the test ends. The folder itself stays: other
// test processes may be using it.
class SaveNames {
public:
    SaveNames() { std::filesystem::create_directories(SavesFolder()); }
    ~SaveNames() {
        std::error_code ignored;
        for (const std::string& name : names)
            for (const char* suffix : {"", "_gameSaved", "_replayData"})
                std::filesystem::remove(SavesFolder() / (name + suffix), ignored);
    }
    SaveNames(const SaveNames&) = delete;
    SaveNames& operator=(const SaveNames&) = delete;

    std::string Make(const std::string& tag) {
        const std::string name = "t" + std::to_string(::getpid()) + "_" + tag;
        names.push_back(name);
        return name;
    }
    static std::string Bytes(const std::string& file) {
        std::ifstream in(SavesFolder() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(SavesFolder() / file, std::ios::binary) << bytes;
    }

private:
    std::vector<std::string> names;
};

// Held by a test throughout its replays.
class ReplayLock {
public:
    ReplayLock() {
        std::filesystem::create_directories(SavesFolder());
        // Beside the folder, not in it: the listings' tests want it clean.
        handle = ::open((SavesFolder().parent_path() / ".replay_tests.lock").c_str(),
                        O_RDWR | O_CREAT, 0644);
        if (handle >= 0)
            ::flock(handle, LOCK_EX);
    }
    // The game's own start file goes too, while the lock is still held.
    ~ReplayLock() {
        std::error_code ignored;
        std::filesystem::remove(SavesFolder() / "gameSaved_OnReplayStart", ignored);
        if (handle >= 0)
            ::close(handle);
    }
    ReplayLock(const ReplayLock&) = delete;
    ReplayLock& operator=(const ReplayLock&) = delete;

private:
    int handle = -1;
};

} // namespace OrvaneTest
