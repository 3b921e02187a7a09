// The program's start-up, from the command line to the end of the event
// loop; the entry point (app/main.cpp) is only this, so that the start-up
// benchmark (bench/) starts the very same program.
//
// How it works: the command line first (--help, --version and usage errors
// are answered at once), then one copy per user, then the translations for
// the system's language, the main window (the About box and the guidelines
// once it has drawn its first frame) and the event loop, and the file named
// on the command line opened as the Open command would (a picture that is no
// BMP goes to Import). A second copy hands its file to the running one and
// ends quietly. Qt sees only the program name.
#pragma once

// Runs the program; its exit status.
int RunProgram(int argc, char** argv);
