// cadrith_content <folder>: writes the game's stand-in resource tree
// (<folder>/Resources and an empty <folder>/Saves). The build runs it into
// the executables' folder; run by hand it writes a tree anywhere.

#include "tools/Cadrith_ContentWriter.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cadrith_content <folder>\n");
        return 2;
    }
    return CadrithContent::WriteContentTree(argv[1]) ? 0 : 1;
}
