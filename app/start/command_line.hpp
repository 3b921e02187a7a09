// The program's command line: [--] [FILE], --help and --version.
//
// How it works: the words are parsed with the programs' shared grammar
// (args/) before the single-instance guard and before Qt is started, so
// the help, the version and a usage error are answered on a terminal with no
// display and while another copy runs. Qt sees none of the words. No Qt here.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProgramCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string file;   // to open at start; empty for none
    std::string error;  // for UsageError
};

// args excludes the program name.
ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args);

std::string ProgramHelp();

// For the help, the version or a usage error, prints the answer (on standard
// output, or standard error for an error) and returns the exit status;
// nullopt when the program is to start.
std::optional<int> AnswerWithoutWindow(const ProgramCommandLine& line);
