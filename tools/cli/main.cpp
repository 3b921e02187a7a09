#include "tools/cli/cli.hpp"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* kUsage = "Usage: zedovude-cli COMMAND FILE [OPTIONS]\n"
                               "\n"
                               "Commands:\n"
                               "  check FILE     check a BMP file against the logo rules\n"
                               "  convert PICTURE OUT.bmp [OPTIONS]\n"
                               "                 turn any picture into a logo file\n"
                               "  packets FILE   print the ten AT+LOGO commands the upload sends\n"
                               "  preview FILE   draw the logo as the phone will show it\n"
                               "  send FILE [--port NAME]\n"
                               "                 upload the logo to the phone (default port com1)\n"
                               "\n"
                               "'zedovude-cli COMMAND --help' tells more about a command.\n";

struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
};

// clang-format off
constexpr Command kCommands[] = {
    {"check", CheckCommand},
    {"convert", ConvertCommand},
    {"packets", PacketsCommand},
    {"preview", PreviewCommand},
    {"send", SendCommand},
};
// clang-format on

}  // namespace

void PrintError(const std::string& message) {
    std::cerr << "zedovude-cli: " << message << '\n';
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage << ExitStatusHelp();
        return kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kUsage << ExitStatusHelp();
        return kExitOk;
    }
    for (const auto& command : kCommands)
        if (command.name == name)
            return command.run(Arguments(argv + 2, argv + argc));
    PrintError("unknown command '" + std::string(name) + "'");
    std::cerr << kUsage << ExitStatusHelp();
    return kExitUsage;
}
