// ulo-sim: the Ulo! phone on a pseudo-terminal (see simulator.hpp).
#include "tools/sim/options.hpp"
#include "tools/sim/simulator.hpp"
#include "zedovude_version.hpp"

#include <iostream>
#include <string>
#include <vector>

// Maps the parsed action to an exit status: help and version print to standard output and succeed,
// while a usage error goes to standard error and leaves standard output empty.
int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
    case ParsedCommandLine::Action::Help: std::cout << SimHelp(); return kExitOk;
    case ParsedCommandLine::Action::Version: std::cout << "ulo-sim " << kZedovudeVersion << '\n'; return kExitOk;
    case ParsedCommandLine::Action::UsageError:
        std::cerr << "ulo-sim: " << parsed.error << '\n' << SimUsage() << "'ulo-sim --help' lists the options.\n";
        return kExitUsage;
    case ParsedCommandLine::Action::Run: break;
    }
    // Reached only for Run; the simulator's result becomes the exit status.
    return Simulator(parsed.options).Run();
}
