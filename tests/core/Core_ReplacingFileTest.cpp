/*
 * Checks that a save written through Core::ReplacingFile takes the place of the old file only on a
 * successful Commit. Each test seeds the folder with WriteOld where an old save matters, streams
 * data into the object, then ends it by commit, destruction, failure or a killed process. Contents
 * and EntryCount then look at the folder from outside, through the standard library, so what they
 * see is what is really on disk.
 */
#include "core/Core_ReplacingFile.h"

#include "core/Core_Path.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ReplacingFileTest {

// A folder of this test's own under the system's temporary folder.
class ReplacingFileFixture : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    ReplacingFileFixture()
        : folder(std::filesystem::temp_directory_path() /
                 ("orvane_replacing_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~ReplacingFileFixture() override {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The engine form of a path inside the folder.
    std::string EnginePath(const std::string& name) const {
        return std::string(Core::ToEnginePath((folder / name).string()));
    }
    // Gives an empty string for a file that cannot be opened, so a missing file and an empty one
    // look alike here.
    std::string Contents(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteOld(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }

    std::filesystem::path folder;
};

TEST_F(ReplacingFileFixture, ACommittedFileReplacesTheOldOneAndLeavesNoTemporaryFile) {
    WriteOld("save", "old contents");
    Core::ReplacingFile file(EnginePath("save").c_str());
    ASSERT_TRUE(file.IsOpen());
    file << std::string_view("new");
    EXPECT_EQ(Contents("save"), "old contents");
    ASSERT_TRUE(file.Commit());
    // The string is stored as a four-byte length, lowest byte first, then its characters: 4 + 3 =
    // 7 bytes. The explicit 7 is needed because the literal holds zero bytes, at which a plain
    // conversion would stop.
    EXPECT_EQ(Contents("save"), std::string("\x03\0\0\0new", 7));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ReplacingFileFixture, AFileDroppedWithoutCommitKeepsTheOldOneAndRemovesItsTemporaryFile) {
    WriteOld("save", "old contents");
    {
        Core::ReplacingFile file(EnginePath("save").c_str());
        file << std::string_view("half a save");
        EXPECT_TRUE(std::filesystem::exists(std::string(file.GetTemporaryPath())));
    }
    EXPECT_EQ(Contents("save"), "old contents");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ReplacingFileFixture, AProcessThatDiesBetweenWriteAndRenameLeavesTheOldSaveIntact) {
    WriteOld("save", "old contents");
    const std::string path = EnginePath("save");
    // The child shares the folder chosen before the fork. It must leave through _exit, as a normal
    // return would run the fixture's destructor and delete the folder while the parent still
    // checks it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The crash: the bytes are written (some perhaps still buffered),
        // then the process ends at once, with no destructor and no rename.
        auto* file = new Core::ReplacingFile(path.c_str());
        *file << std::string_view("the new save that never lands");
        ::_exit(file->IsOpen() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Contents("save"), "old contents");
    // What the crash left is the hidden temporary file, beside the save.
    EXPECT_TRUE(std::filesystem::exists(std::string(Core::ReplacingFile::TemporaryPathOf(path.c_str()))));
}

TEST_F(ReplacingFileFixture, AFailedStreamIsNotCommitted) {
    WriteOld("save", "old contents");
    Core::ReplacingFile file(EnginePath("save").c_str());
    file << std::uint32_t(7);
    file.MarkFailed();
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Contents("save"), "old contents");
    // The object is still alive here, so it is the refused Commit, not the destructor, that has
    // removed the temporary file.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ReplacingFileFixture, AFileInAMissingFolderDoesNotOpenAndCommitsNothing) {
    Core::ReplacingFile file(EnginePath("missing\\save").c_str());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(ReplacingFileFixture, ReadsFail) {
    Core::ReplacingFile file(EnginePath("save").c_str());
    std::uint32_t value = 5;
    file >> value;
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(value, 5u);
    EXPECT_TRUE(file.Failed());
}

} // namespace ReplacingFileTest
