// Runs a program to its end, as a test plays a user at a terminal.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int exitStatus = -1;  // the exit code, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs argv[0] (a path) with argv, no shell, stdin from /dev/null, and
// captures both output streams. extraEnv entries ("NAME=value") are added to
// the environment, each in place of an inherited one of its name. It runs in workingDirectory when one is given.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                         const std::string& workingDirectory = {});
