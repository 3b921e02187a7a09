// zedovude-cli: the logo pipeline from a terminal.
//
// How it works: main() picks the command and hands it the remaining
// arguments; each command loads the file with the same reader and rule as
// the window and reports through its exit status.
#pragma once

#include "logo/logo_image.hpp"

#include <optional>
#include <string>
#include <vector>

enum ExitStatus : int {
    kExitOk = 0,
    kExitInvalidLogo = 1,
    kExitUnreadable = 2,
    kExitUsage = 64,
};

// Arguments after the command name.
using Arguments = std::vector<std::string>;

int CheckCommand(const Arguments& args);
int PacketsCommand(const Arguments& args);
int PreviewCommand(const Arguments& args);
int SendCommand(const Arguments& args);

// Loads FILE, applies the logo rule, packs it and builds the packets; on
// failure reports why and sets status (kExitUnreadable or kExitInvalidLogo).
std::optional<LogoImage> LoadAcceptedLogo(const std::string& path, int& status);

// Prints "zedovude-cli: " and the message on stderr.
void PrintError(const std::string& message);
