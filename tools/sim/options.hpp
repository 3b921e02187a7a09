// The command line of ulo-sim.
//
// How it works: the options are a table in the programs' shared grammar
// (args/), which takes "--name VALUE" and "--name=VALUE" alike and
// checks every number against its range; ParseCommandLine then reads the
// valid words into SimOptions and says whether to run, print the help or the
// version, or stop with a usage error. The help text is made from the same
// table.
#pragma once

#include "tools/sim/phone.hpp"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 64;

struct SimOptions {
    std::string link;  // symbolic link to the device; empty for none
    std::string save;  // BMP file for each complete logo; empty for none
    std::uint32_t speed = 19200;
    int delayMs = 0;
    int splitMs = 0;       // answers go in pieces this far apart; 0: whole
    bool garbage = false;  // noise back for bytes heard at a wrong speed
    bool preview = false;
    bool once = false;
    PhoneFaults faults;
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    SimOptions options;
    std::string error;  // for UsageError
};

// args excludes the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// "Usage: ulo-sim [OPTIONS]" alone, for a usage error, and the whole help.
std::string SimUsage();
std::string SimHelp();
