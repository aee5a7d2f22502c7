// cadrith_content <folder>: writes the game's stand-in resource tree
// (<folder>/Resources and an empty <folder>/Saves). The build runs it into
// the executables' folder; run by hand it writes a tree anywhere.
//
// cadrith_content --census <folder>: writes the census of every level into
// <folder>, one "<index>-<level name>.census" each (tools/Cadrith_Census.h). The
// game reads its resources beside the running program, so the tree is
// written beside this program first: the census is of the tree the rows
// make, whatever fixtures a test left there.

#include "tools/Cadrith_Census.h"
#include "tools/Cadrith_ContentWriter.h"

#include "core/Core_Path.h"
#include "pal/PAL_FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    using namespace std::string_view_literals;
    const bool census = argc == 3 && argv[1] == "--census"sv;
    if (argc != 2 && !census) {
        std::fprintf(stderr, "usage: cadrith_content <folder>\n"
                             "       cadrith_content --census <folder>\n");
        return 2;
    }
    if (!census)
        return CadrithContent::WriteContentTree(argv[1]) ? 0 : 1;

    const std::filesystem::path beside =
        std::string(Core::ToNativePath(PAL::GetExecutableDirectory()).c_str());
    if (beside.empty() || !CadrithContent::WriteContentTree(beside))
        return 1;
    // Headless and silent: the game opens its window and sound device as
    // it starts, which a desktop should not see or hear.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    return CadrithContent::WriteCensusFiles(argv[2]) ? 0 : 1;
}
