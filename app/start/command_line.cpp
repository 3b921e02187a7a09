/*
 * Turns the argument words into one action with its file or error text, then answers each action
 * but Run on the terminal. A single grammar object feeds the parser, the usage line and the option
 * list, so what is accepted and what is printed stay in step.
 */
#include "app/start/command_line.hpp"

#include "args/arguments.hpp"
#include "zedovude_version.hpp"

#include <cstdio>

namespace {

constexpr int kExitUsage = 64;

const CommandGrammar& ProgramGrammar() {
    static const CommandGrammar grammar{
        .program = "zedovude", .operands = {{"FILE", false}}, .options = {HelpOption(), VersionOption()}};
    return grammar;
}

}  // namespace

ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args) {
    const ParsedArguments parsed = ParseArguments(ProgramGrammar(), args);
    ProgramCommandLine line;
    // The order of the tests sets the precedence: an error beats both options, and help beats
    // version, so "--version --help" gives the help. The file is stored only when none of these
    // applies; the action then keeps its default, Run, with or without a file.
    if (!parsed.Ok()) {
        line.action = ProgramCommandLine::Action::UsageError;
        line.error = parsed.error;
    } else if (parsed.Has("help")) {
        line.action = ProgramCommandLine::Action::Help;
    } else if (parsed.Has("version")) {
        line.action = ProgramCommandLine::Action::Version;
    } else if (!parsed.operands.empty()) {
        line.file = parsed.operands.front();
    }
    return line;
}

std::string ProgramHelp() {
    return UsageText(ProgramGrammar()) +
           "\n"
           "Replaces the start-up logo of the Ulo! phone. Opens FILE when one is given: a\n"
           "100 x 58 BMP picture in black, dark grey, light grey and white, or any other\n"
           "picture, which opens in the Import window. The window shows the logo as the\n"
           "phone will and uploads it over a serial line.\n"
           "\n"
           "Options:\n" +
           OptionsText(ProgramGrammar()) +
           "\n"
           "The ports COM 1 to COM 4 stand for the device in $ZEDOVUDE_COM1 to\n"
           "$ZEDOVUDE_COM4 when it is set, else for the built-in serial ports and the\n"
           "USB serial adapters this machine has; 'zedovude-cli ports' lists them.\n"
           "\n"
           "zedovude-cli does the same from a terminal.\n";
}

std::optional<int> AnswerWithoutWindow(const ProgramCommandLine& line) {
    switch (line.action) {
    case ProgramCommandLine::Action::Help: std::fputs(ProgramHelp().c_str(), stdout); return 0;
    case ProgramCommandLine::Action::Version: std::printf("zedovude %s\n", kZedovudeVersion); return 0;
    case ProgramCommandLine::Action::UsageError:
        std::fprintf(stderr, "zedovude: %s\n%s'zedovude --help' tells more.\n", line.error.c_str(),
                     UsageText(ProgramGrammar()).c_str());
        return kExitUsage;
    case ProgramCommandLine::Action::Run: break;
    }
    // Only Run gets here. An empty result differs from status 0, which help and version return:
    // the caller ends on any status, even 0, and starts the window only without one.
    return std::nullopt;
}
