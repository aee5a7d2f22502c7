#pragma once

// The generated content tree for the tests that read it: written once per
// test process into a folder of its own (the tests run side by side as
// processes) and removed when the process ends.

#include "tools/Cadrith_ContentWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ContentTreeSupport {

struct TreeFolder {
    std::filesystem::path folder;
    explicit TreeFolder(const std::string& prefix)
        : folder(std::filesystem::path(testing::TempDir()) /
                 (prefix + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(CadrithContent::WriteContentTree(folder));
    }
    ~TreeFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TreeFolder(const TreeFolder&) = delete;
    TreeFolder& operator=(const TreeFolder&) = delete;
};

// The process's tree.
inline const std::filesystem::path& GeneratedTree() {
    static const TreeFolder tree("cadrith_content_tree_");
    return tree.folder;
}

} // namespace ContentTreeSupport
