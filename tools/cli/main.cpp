#include "tools/cli/cli.hpp"
#include "zedovude_version.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* kUsage = "Usage: zedovude-cli COMMAND [FILE] [OPTIONS]\n"
                               "\n"
                               "Commands:\n"
                               "  check FILE     check a BMP file against the logo rules\n"
                               "  convert PICTURE OUT.bmp  turn any picture into a logo file\n"
                               "  packets FILE   print the ten AT+LOGO commands the upload sends\n"
                               "  ports          list the serial ports and what COM 1 .. COM 4 stand for\n"
                               "  preview FILE   draw the logo as the phone will show it\n"
                               "  send FILE [--port NAME]  upload the logo to the phone (default port com1)\n"
                               "\n"
                               "Options:\n"
                               "  --help         show this text\n"
                               "  --version      show the version\n"
                               "\n"
                               "'zedovude-cli COMMAND --help' tells more about a command.\n"
                               "\n";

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage << ExitStatusHelp();
        return kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kUsage << ExitStatusHelp();
        return Delivered(kExitOk);
    }
    if (name == "--version") {
        std::cout << "zedovude-cli " << kZedovudeVersion << '\n';
        return Delivered(kExitOk);
    }
    for (const auto& command : kCommands)
        if (command.name == name)
            return Delivered(command.run(Arguments(argv + 2, argv + argc)));
    PrintError("unknown command '" + std::string(name) + "'");
    std::cerr << kUsage << ExitStatusHelp();
    return kExitUsage;
}
