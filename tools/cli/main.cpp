#include "tools/cli/cli.hpp"
#include "tools/cli/cli_grammar.hpp"
#include "zedovude_version.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
};

// clang-format off
constexpr Command kCommands[] = {
    {"check", CheckCommand},
    {"convert", ConvertCommand},
    {"packets", PacketsCommand},
    {"ports", PortsCommand},
    {"preview", PreviewCommand},
    {"send", SendCommand},
};
// clang-format on

}  // namespace

void PrintError(const std::string& message) {
    std::cerr << "zedovude-cli: " << message << '\n';
}

namespace {

// A command's results are only delivered once they are on their way: a full
// disk or a closed pipe must not pass for success.
int Delivered(int status) {
    std::cout.flush();
    if (std::cout.good())
        return status;
    // The stream keeps no errno; a second flush of what is left says why.
    errno = 0;
    std::fflush(stdout);
    const int error = errno;
    PrintError(std::string("cannot write the output: ") + (error != 0 ? std::strerror(error) : "write error"));
    return status != kExitOk ? status : kExitNotWritten;
}

int UsageError(const std::string& message, const std::string& usage) {
    PrintError(message);
    std::cerr << usage;
    return kExitUsage;
}

// One line, not the whole help: the nearest command when the word looks like
// a slip, and where the list of commands is.
int UnknownCommand(const std::string& word) {
    std::vector<std::string> names{"help"};
    for (const CliCommand& command : CliCommands())
        names.push_back(command.name);
    std::string message = "unknown command '" + word + "'; ";
    if (const auto nearest = NearestWord(word, names); nearest && *nearest != word)
        message += "did you mean '" + *nearest + "'? See";
    else
        message += "see";
    PrintError(message + " 'zedovude-cli --help'.");
    return kExitUsage;
}

int RunCommand(const CliCommand& command, const std::vector<std::string>& words) {
    const ParsedArguments args = ParseArguments(command.grammar, words);
    if (!args.Ok())
        return UsageError(args.error, UsageText(command.grammar));
    if (args.Has("help")) {
        std::cout << CommandHelp(command);
        return Delivered(kExitOk);
    }
    for (const Command& runner : kCommands)
        if (runner.name == command.name)
            return Delivered(runner.run(args));
    return UsageError("command '" + command.name + "' is not built in", CliHelp());
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedArguments args = ParseArguments(CliProgramGrammar(), std::vector<std::string>(argv + 1, argv + argc));
    if (!args.Ok())
        return UsageError(args.error, CliHelp());
    if (args.Has("help")) {
        std::cout << CliHelp();
        return Delivered(kExitOk);
    }
    if (args.Has("version")) {
        std::cout << "zedovude-cli " << kZedovudeVersion << '\n';
        return Delivered(kExitOk);
    }
    const std::string& name = args.operands.front();
    const std::vector<std::string> words(args.operands.begin() + 1, args.operands.end());
    // "zedovude-cli help [COMMAND]" as "--help".
    if (name == "help") {
        if (words.size() > 1)
            return UsageError("unexpected argument '" + words[1] + "'", CliHelp());
        const CliCommand* command = words.empty() ? nullptr : FindCliCommand(words.front());
        if (!words.empty() && command == nullptr)
            return UnknownCommand(words.front());
        std::cout << (command != nullptr ? CommandHelp(*command) : CliHelp());
        return Delivered(kExitOk);
    }
    if (const CliCommand* command = FindCliCommand(name))
        return RunCommand(*command, words);
    return UnknownCommand(name);
}
