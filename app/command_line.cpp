/*
 * Looks through the arguments from left to right and lets the first information option decide: its
 * text goes to standard output and the exit status comes back.
 */
#include "app/command_line.hpp"

#include "zedovude_version.hpp"

#include <iostream>
#include <string_view>

namespace {

constexpr const char* kHelp = "Usage: zedovude [FILE]\n"
                              "\n"
                              "Replaces the start-up logo of the Ulo! phone. Opens FILE when one is given: a\n"
                              "100 x 58 BMP picture in black, dark grey, light grey and white. The window\n"
                              "shows the logo as the phone will and uploads it over a serial line.\n"
                              "\n"
                              "Options:\n"
                              "  --help       show this text\n"
                              "  --version    show the version\n"
                              "\n"
                              "The ports COM 1 to COM 4 stand for the device in $ZEDOVUDE_COM1 to\n"
                              "$ZEDOVUDE_COM4 when it is set, else for the built-in serial ports and the\n"
                              "USB serial adapters this machine has; 'zedovude-cli ports' lists them.\n"
                              "\n"
                              "zedovude-cli does the same from a terminal.\n";

}  // namespace

// The status 0 comes back inside the optional, so a caller must test whether there is a value, not
// whether the value is zero.
std::optional<int> AnswerInformationOptions(int argc, const char* const* argv) {
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A bare "--" ends the options: "zedovude -- --help" prints nothing and returns nullopt,
        // which leaves "--help" to be taken as a file name.
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "zedovude " << kZedovudeVersion << '\n';
            return 0;
        }
    }
    return std::nullopt;
}
