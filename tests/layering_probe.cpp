// Must not build: the core does not reach the windows. The test that builds
// this passes only when the compiler cannot find the window's header.
#include "app/QLMain.hpp"

int main() {}
