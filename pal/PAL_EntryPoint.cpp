// The program's entry point: the arguments go to the main routine, which
// leaves them unread.

#include "pal/PAL_Main.h"

int main(int argc, char** argv) {
    return ApplicationMain(argc, argv);
}
