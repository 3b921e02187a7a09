// The command line of zedovude-cli: its commands, their options and operands,
// and the help texts made from them.
//
// How it works: each command is a row with its grammar (a CommandGrammar) and
// the prose of its help; main() parses the words after the command name with
// that grammar, answers --help and usage errors itself, and hands the command
// only valid arguments. The tables hold no Qt, so the tests and the check of
// the bash completion read the very same rows.
#pragma once

#include "args/arguments.hpp"
#include "tools/cli/exit_status.hpp"

#include <string>
#include <string_view>
#include <vector>

struct CliCommand {
    std::string name;
    std::string summary;  // its line in the overall help
    CommandGrammar grammar;
    std::string about;                       // the help between the usage line and the options
    std::string epilogue;                    // the help after the options; may be empty
    std::vector<ExitStatus> exitStatuses{};  // those the command can end with
};

const std::vector<CliCommand>& CliCommands();
const CliCommand* FindCliCommand(std::string_view name);

// zedovude-cli [--help] [--version] COMMAND [ARGUMENTS]
const CommandGrammar& CliProgramGrammar();

// The overall help, also shown on a usage error before any command.
std::string CliHelp();
std::string CommandHelp(const CliCommand& command);
