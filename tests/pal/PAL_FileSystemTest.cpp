/*
 * Checks the file system calls against real folders on disk. The tests make files with the
 * standard library under a temporary folder, turn the path into the engine's backslash form with
 * Core::ToEnginePath, and compare what PAL reports. Expected executable paths come from the
 * system's own /proc/self/exe link.
 */
#include "pal/PAL_FileSystem.h"

#include "core/Core_Path.h"

#include "PAL_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A folder's entries come in no fixed order, so lists are compared sorted. The order is by byte
// value, which puts \"Replays\" before \"kept\".
std::vector<std::string> Sorted(const Core::Vector<Core::String>& names) {
    std::vector<std::string> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(PalFileSystem, TheExecutableNameAndFolderComeInTheEngineForm) {
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_STREQ(PAL::GetExecutableName(), "test_pal");
    EXPECT_EQ(std::string(PAL::GetExecutableDirectory()),
              std::string(Core::ToEnginePath(executable.parent_path().string())));

    // Callers join folder and name with a backslash of their own, so the folder must start with
    // one, must not end with one, and must hold no forward slash.
    const std::string folder = PAL::GetExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '\\');
    EXPECT_NE(folder.back(), '\\');
    EXPECT_EQ(folder.find('/'), std::string::npos);
    // The folder plus the name is the whole path again.
    EXPECT_EQ(folder + "\\" + PAL::GetExecutableName(),
              std::string(Core::ToEnginePath(executable.string())));
}

TEST(PalFileSystem, ListingAnEmptyFolderGivesTheTwoDotEntries) {
    PalTest::TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    Core::Vector<Core::String> names;
    PAL::ListDirectory(Core::ToEnginePath(folder.Path()).c_str(), names);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{".", ".."}));
}

TEST(PalFileSystem, ListingAppendsEveryEntry) {
    PalTest::TemporaryFolder folder;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the folder is listed.
    std::ofstream(folder.Path() + "/save1.sav") << "x";
    std::filesystem::create_directory(folder.Path() + "/Replays");
    // The list starts with an entry of its own, which must survive: ListDirectory adds to the
    // vector and does not clear it.
    Core::Vector<Core::String> names{Core::String("kept")};
    // A trailing backslash names the same folder.
    PAL::ListDirectory((Core::ToEnginePath(folder.Path()) + "\\").c_str(), names);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{".", "..", "Replays", "kept", "save1.sav"}));
}

// Four failing inputs share one list: a missing folder, a plain file, an empty path and a null
// path. The single check at the end holds only if none of them added even the dot entries.
TEST(PalFileSystem, AFolderThatCannotBeOpenedAddsNothing) {
    PalTest::TemporaryFolder folder;
    Core::Vector<Core::String> names;
    PAL::ListDirectory(Core::ToEnginePath(folder.Path() + "/missing").c_str(), names);
    std::ofstream(folder.Path() + "/file") << "x";
    PAL::ListDirectory(Core::ToEnginePath(folder.Path() + "/file").c_str(), names);
    PAL::ListDirectory("", names);
    PAL::ListDirectory(nullptr, names);
    EXPECT_TRUE(names.empty());
}

TEST(PalFileSystem, AttributesOfFoldersFilesAndMissingPaths) {
    PalTest::TemporaryFolder folder;
    std::ofstream(folder.Path() + "/file.txt") << "x";
    const Core::String base = Core::ToEnginePath(folder.Path());
    // The missing path answers true to both questions, so a true from IsDirectory does not by
    // itself prove that a folder exists.
    const struct {
        Core::String path;
        bool directory;
        bool system;
    } cases[] = {
        {base, true, false},
        {base + "\\file.txt", false, false},
        // Nothing there: every attribute bit reads as set.
        {base + "\\missing", true, true},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PAL::IsDirectory(entry.path.c_str()), entry.directory) << entry.path;
        EXPECT_EQ(PAL::IsSystemFile(entry.path.c_str()), entry.system) << entry.path;
    }
}

} // namespace
