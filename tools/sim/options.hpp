// The command line of ulo-sim.
//
// How it works: a small parser over the argument list that takes
// "--name VALUE" and "--name=VALUE" alike, checks every number against its
// range, and says whether to run, print the help or the version, or stop
// with a usage error.
#pragma once

#include "tools/sim/phone.hpp"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 64;

extern const char* const kUsage;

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
