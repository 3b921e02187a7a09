// The program's information options: --help and --version.
//
// How it works: main() asks first thing, before the single-instance guard and
// before Qt is started, so both answer on a terminal with no display and
// while another copy runs. Every other argument is left to the program.
#pragma once

#include <optional>

// When the arguments ask for the help or the version, prints it on standard
// output and returns the exit status; otherwise nullopt, and the program
// starts.
std::optional<int> AnswerInformationOptions(int argc, const char* const* argv);
