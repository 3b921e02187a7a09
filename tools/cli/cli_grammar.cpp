/*
 * Builds the table of commands that the command line accepts, and the help texts drawn from it.
 * Each row is made once by a helper here or by ConvertCommandRow(), gathered by MakeCommands() and
 * kept for the rest of the run in a static vector. FindCliCommand() looks a row up by name, while
 * CliHelp() and CommandHelp() format the same rows, so the grammar a command is given and the help
 * shown for it come from one place. The rows are handed out as const references and pointers into
 * that vector, so callers share them rather than own them.
 */
#include "tools/cli/cli_grammar.hpp"

#include "tools/cli/convert_options.hpp"
#include "tools/cli/exit_status.hpp"

#include <algorithm>

namespace {

// check, packets and preview: one BMP file and nothing else.
CliCommand FileCommand(std::string name, std::string summary, std::string about) {
    // The usage name is put together before the return below moves name away; built after that
    // move, it could no longer count on the command's name being there.
    CommandGrammar grammar{"zedovude-cli " + name, {{"FILE"}}, {HelpOption()}};
    // The values go by position in CliCommand's field order. The empty braces are the epilogue,
    // which CommandHelp() then leaves out.
    return {std::move(name),
            std::move(summary),
            std::move(grammar),
            std::move(about),
            {},
            {kExitOk, kExitInvalidLogo, kExitUnreadable, kExitNotWritten, kExitUsage}};
}

// The row for send, the only one here with an epilogue. The options are assigned as a whole list,
// so --help is there only because HelpOption() is in that list. Designated initialisers let a
// plain switch such as --all leave out valueName, and optionalValue lets --watch stand without a
// DIR.
CliCommand SendRow() {
    CommandGrammar grammar{"zedovude-cli send", {{"FILE"}}, {}};
    grammar.options = {
        {.name = "port",
         .valueName = "NAME",
         .help = "com1 .. com4 (see 'zedovude-cli ports' for the devices they\n"
                 "stand for), a device path, a device name in /dev (ttyUSB0)\n"
                 "or a name in /dev/serial/by-id; default com1. Given more\n"
                 "than once, the logo goes to every port at the same time"},
        {.name = "all",
         .help = "send to every serial port 'zedovude-cli ports' lists that\n"
                 "you may open, all at the same time"},
        {.name = "watch",
         .valueName = "DIR",
         .help = "wait for phones and send to each as its adapter is plugged\n"
                 "in: DIR is a folder of links to serial devices, by default\n"
                 "/dev/serial/by-id (USB adapters only, never a built-in port)",
         .optionalValue = true},
        {.name = "new-only", .help = "with --watch: not to the adapters plugged in at the start"},
        {.name = "log",
         .valueName = "FILE",
         .help = "with --watch: add a line per phone to FILE (CSV), on the\n"
                 "disk as each phone ends"},
        HelpOption(),
    };
    // Adjacent string literals join into one, so the comma after "6 when the log failed." is what
    // ends the text shown before the options and starts the epilogue shown after them. The exit
    // statuses in the prose are plain digits: changing a constant or the list at the end of the
    // row does not change them, so keep them in step by hand.
    CliCommand row{"send",
                   "upload the logo to the phone, or to several at once",
                   std::move(grammar),
                   "Checks FILE like 'packets', then uploads it to the phone: reset, echo off,\n"
                   "liveness check, line-speed search, and the ten AT+LOGO commands.\n"
                   "\n"
                   "With several ports (--port more than once, or --all) every phone gets the\n"
                   "logo at the same time, each on its own line as if it were alone. Standard\n"
                   "error shows a row per port (redrawn in place on a terminal, else a line per\n"
                   "step: 'PORT: text'); at the end standard output has a line per port: its\n"
                   "name, its device, and 'Ready.' or what went wrong. The exit status is 0\n"
                   "when every phone took the logo, else the lowest status of the failed ports\n"
                   "(130 or 143 when cancelled); Ctrl+C stops all and releases every port.\n"
                   "\n"
                   "With --watch, send waits for phones instead, as a production line: each\n"
                   "phone gets the logo as soon as its serial adapter is plugged in (within\n"
                   "half a second), the uploads run side by side, and an adapter that stays\n"
                   "plugged in gets it once; pulled out and plugged in again, it is the next\n"
                   "phone. The adapters there at the start get it too, unless --new-only. A\n"
                   "built-in serial port (ttyS*) gets nothing in any folder, and an entry\n"
                   "that is no serial device is told and left alone. Standard error has a row\n"
                   "per upload under way; standard output a line per phone as it ends: the\n"
                   "time, the adapter, its device, and 'Ready.' or what went wrong. Ctrl+C or\n"
                   "SIGTERM stops the waiting, cancels the uploads under way (releasing their\n"
                   "ports) and says how many phones have the logo. The exit status is 0 when\n"
                   "every phone took it, else the lowest status of those that did not; 130 or\n"
                   "143 only when an upload was cut short, 6 when the log failed.\n",
                   "The log (--log) is CSV (RFC 4180) with a header, appended to run after run:\n"
                   "  time            when the phone's upload ended, ISO 8601 with its offset\n"
                   "  adapter         its name in the folder (the serial number where it has one)\n"
                   "  device          the device it led to\n"
                   "  logo            the logo file\n"
                   "  packets_sha256  SHA-256 of 'zedovude-cli packets FILE', the logo sent\n"
                   "  result          'Ready.' or the status line of the failure\n"
                   "  cause           why it failed\n"
                   "A log that cannot be written stops the line before any phone is sent; a\n"
                   "file that is no such log is refused and left as it is.\n",
                   {kExitOk, kExitInvalidLogo, kExitUnreadable, kExitPortNotOpened, kExitNoResponse, kExitPacketRefused,
                    kExitNotWritten, kExitUsage, kExitInterrupted, kExitTerminated}};
    return row;
}

CliCommand PortsRow() {
    // ports takes no operands, hence the empty operand list, and it reads no logo file, so the
    // statuses for an unreadable or invalid one are not listed.
    CliCommand row{"ports",
                   "list the serial ports and what COM 1 .. 4 stand for",
                   CommandGrammar{"zedovude-cli ports", {}, {HelpOption()}},
                   "Lists the devices COM 1 .. COM 4 stand for, and where each came from:\n"
                   "  environment    $ZEDOVUDE_COM1 .. $ZEDOVUDE_COM4\n"
                   "  built-in UART  /dev/ttyS0 .. /dev/ttyS3, where the serial port exists\n"
                   "  USB adapter    USB serial adapters fill the numbers still free, by name\n"
                   "  fallback       /dev/ttyS0 .. /dev/ttyS3 when nothing else is there\n"
                   "Then the other serial ports found. A port you may not open is marked, with\n"
                   "the reason and what to do. 'send --port' takes com1 .. com4, a device path,\n"
                   "a device name in /dev as listed here, or a name in /dev/serial/by-id.\n",
                   {},
                   {kExitOk, kExitNotWritten, kExitUsage}};
    return row;
}

std::vector<CliCommand> MakeCommands() {
    // The order here is the order of the lines in the overall help. ConvertCommand() prints its
    // usage errors from ConvertCommandRow() too, so a change to that row shows in both places.
    return {
        FileCommand("check", "check a BMP file against the logo rules",
                    "Reads FILE and tells whether the phone can take it as a logo: 100 x 58\n"
                    "pixels from a 16-colour (4 bits per pixel) BMP file, drawn in black,\n"
                    "dark grey, light grey and white. Other colours are allowed but turn white.\n"),
        ConvertCommandRow(),
        FileCommand("packets", "print the ten AT+LOGO commands the upload sends",
                    "Prints the ten commands the upload sends for FILE, one a line, without\n"
                    "the line end.\n"),
        PortsRow(),
        FileCommand("preview", "draw the logo as the phone will show it",
                    "Draws the logo as the phone will show it, other colours already white:\n"
                    "in the four greys on a terminal, as plain characters otherwise.\n"),
        SendRow(),
    };
}

}  // namespace

const std::vector<CliCommand>& CliCommands() {
    // Built on the first call and never changed afterwards. FindCliCommand() and CliHelp() rely on
    // this, as both keep pointers into the rows, which a growing or rebuilt vector would leave
    // dangling.
    static const std::vector<CliCommand> commands = MakeCommands();
    return commands;
}

// Matches the whole name, case included: neither "Send" nor "sen" finds send. An unknown or empty
// name gives nullptr, so check the result before using it.
const CliCommand* FindCliCommand(std::string_view name) {
    const auto& commands = CliCommands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

const CommandGrammar& CliProgramGrammar() {
    // The false marks ARGUMENTS as an operand that may be left out, unlike COMMAND.
    static const CommandGrammar grammar{
        "zedovude-cli", {{"COMMAND"}, {"ARGUMENTS", false}}, {HelpOption(), VersionOption()}, true};
    return grammar;
}

std::string CliHelp() {
    // Every summary starts in one column, two spaces after the widest
    // command line.
    std::vector<std::pair<std::string, const std::string*>> lines;
    // Holds the widest left part plus two. If "  preview FILE", 14 characters, were the widest,
    // column would be 16 and "  ports", 7 characters, would get 9 spaces.
    std::size_t column = 0;
    for (const CliCommand& command : CliCommands()) {
        std::string left = "  " + command.name;
        for (const OperandRule& operand : command.grammar.operands)
            left += " " + operand.name;
        column = std::max(column, left.size() + 2);
        // The summary is kept as a pointer into the static table. That holds because command is a
        // reference; looping by value would leave it pointing at a destroyed copy.
        lines.emplace_back(std::move(left), &command.summary);
    }
    // The padding needs a second pass, since column is final only once every row has been
    // measured. By then it exceeds each left part by at least two, so the unsigned subtraction
    // cannot wrap.
    for (auto& [left, summary] : lines)
        left += std::string(column - left.size(), ' ');
    std::string text = UsageText(CliProgramGrammar()) + "\nCommands:\n";
    for (const auto& [left, summary] : lines)
        text += left + *summary + "\n";
    // Called without a list here, whereas CommandHelp() passes the statuses of its one command.
    return text + "\nOptions:\n" + OptionsText(CliProgramGrammar()) +
           "\n'zedovude-cli COMMAND --help' tells more about a command.\n\n" + ExitStatusHelp();
}

std::string CommandHelp(const CliCommand& command) {
    std::string text =
        UsageText(command.grammar) + "\n" + command.about + "\nOptions:\n" + OptionsText(command.grammar);
    // Without this test, a command with no epilogue would get an extra blank line before the exit
    // statuses.
    if (!command.epilogue.empty())
        text += "\n" + command.epilogue;
    text += "\n" + ExitStatusHelp(command.exitStatuses);
    return text;
}
