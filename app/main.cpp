// The entry point: the program's start-up (app/start/program.hpp), and
// nothing besides, so that the start-up benchmark starts the same program.
#include "app/start/program.hpp"

int main(int argc, char** argv) {
    return RunProgram(argc, argv);
}
