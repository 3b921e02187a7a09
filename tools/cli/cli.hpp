// zedovude-cli: the logo pipeline from a terminal.
//
// How it works: main() picks the command, parses the remaining words with the
// command's grammar (cli_grammar.hpp) and hands it only valid arguments; each
// command loads the file with the same reader and rule as the window and
// reports through its exit status (exit_status.hpp).
#pragma once

#include "logo/logo_image.hpp"
#include "logo/packets.hpp"
#include "args/arguments.hpp"
#include "tools/cli/exit_status.hpp"

#include <optional>
#include <string>

// The arguments after the command name, checked against its grammar.
using Arguments = ParsedArguments;

int CheckCommand(const Arguments& args);
int ConvertCommand(const Arguments& args);
int PacketsCommand(const Arguments& args);
int PortsCommand(const Arguments& args);
int PreviewCommand(const Arguments& args);
int SendCommand(const Arguments& args);

// An accepted logo: the picture with foreign colours turned white, and the
// ten packet texts made from it.
struct AcceptedLogo {
    LogoImage image;
    LogoPacketTexts texts;
};

// Loads FILE and applies the logo rule; on failure reports why and sets
// status (kExitUnreadable or kExitInvalidLogo).
std::optional<AcceptedLogo> LoadAcceptedLogo(const std::string& path, int& status);

// Prints "zedovude-cli: " and the message on stderr.
void PrintError(const std::string& message);
