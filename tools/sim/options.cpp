/*
 * Turns the simulator's command-line words into settings for the phone it plays, and produces the
 * usage and help texts. One grammar table drives the parsing and both texts, so an option added
 * there still needs a line in OptionsOf to take effect. Values the table can check with a plain
 * range arrive here already checked; the two compound ones, --store-delay and --command-delay, are
 * taken apart and checked by hand. ParseCommandLine runs these steps in order and reports a
 * mistake in its result.
 */
#include "tools/sim/options.hpp"

#include "args/arguments.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>

namespace {

// The grammar checks packet numbers against this range and TakeStoreDelay checks the N of MS:N
// against it. The help and the error messages spell the bounds out as text, so a change here has
// to be made there too.
constexpr IntegerRange kPacket{1, 10};
// Ten minutes at most. The grammar applies it to --delay, the two hand-written parsers to the MS
// part of their values.
constexpr IntegerRange kMilliseconds{0, 600000};

// clang-format off
const CommandGrammar& SimGrammar() {
    // Built on the first call and kept for the rest of the run, so parsing, usage and help share
    // one table. An entry without a valueName is a plain switch, read with Has(). The entries for
    // store-delay and command-delay carry no range because their values are not plain numbers.
    static const CommandGrammar grammar{
        .program = "ulo-sim",
        .options = {
            {.name = "link", .valueName = "PATH", .help = "also make PATH a symbolic link to the device\n"
                                                          "(removed at exit, left dangling after --hangup-after)"},
            {.name = "speed", .valueName = "N", .help = "the phone's line speed in baud (default 19200); bytes\n"
                                                        "the host sends at another speed are lost",
             .range = IntegerRange{1, 4000000}},
            {.name = "save", .valueName = "FILE", .help = "write each complete logo to FILE as a 16-colour BMP"},
            {.name = "preview", .help = "draw each complete logo on standard error"},
            {.name = "once", .help = "exit once a logo is complete and the host has closed\nthe line"},
            {.name = "silent", .help = "hear everything, never echo nor answer"},
            {.name = "echo-only", .help = "send every line back and answer nothing, as a cable\n"
                                          "looped back on itself"},
            {.name = "mute-after", .valueName = "N", .help = "once packet N is stored, answer nothing more (the\n"
                                                             "echo, while on, still comes)",
             .range = kPacket},
            {.name = "refuse", .valueName = "N", .help = "always answer ERROR to packet N (1-10; repeatable)",
             .range = kPacket},
            {.name = "refuse-once", .valueName = "N", .help = "answer ERROR to packet N the first time only\n"
                                                              "(repeatable)",
             .range = kPacket},
            {.name = "cme-error", .valueName = "N", .help = "answer packet N with \"+CME ERROR: 100\" (repeatable)",
             .range = kPacket},
            {.name = "lose", .valueName = "N", .help = "lose the first copy of packet N on the line: the phone\n"
                                                       "never hears it, so neither echoes nor answers it\n"
                                                       "(repeatable: --lose 7 --lose 8 loses a copy of each,\n"
                                                       "--lose 4 --lose 4 the first two copies of packet 4)",
             .range = kPacket},
            {.name = "hangup-after", .valueName = "N", .help = "after answering packet N, pull the cable: close the\n"
                                                               "line and exit",
             .range = kPacket},
            {.name = "hangup-during", .valueName = "N", .help = "pull the cable halfway through the N-th AT+LOGO\n"
                                                                "command heard, and exit",
             .range = IntegerRange{1, 100}},
            {.name = "unsolicited", .help = "send RING and +CMTI lines after every answer"},
            {.name = "unsolicited-before", .help = "send RING and +CMTI lines just before every answer"},
            {.name = "unsolicited-after", .valueName = "N", .help = "send RING and +CMTI lines right after every answer\n"
                                                                    "to packet N (repeatable)",
             .range = kPacket},
            {.name = "delay", .valueName = "MS", .help = "wait MS milliseconds before every answer",
             .range = kMilliseconds},
            {.name = "store-delay", .valueName = "MS[:N]", .help = "wait MS more before every AT+LOGO answer (with :N, only\n"
                                                                  "before packet N's; repeatable), as a phone that is slow\n"
                                                                  "to store a packet; it still answers in order"},
            {.name = "command-delay", .valueName = "MS:CMD", .help = "wait MS more before answering CMD (ATZ, ATE0, ATE1 or\n"
                                                                    "AT; repeatable), as a phone slow to reset or to\n"
                                                                    "answer"},
            {.name = "echo-stays-on", .help = "answer ATE0 with OK but go on echoing every command,\n"
                                              "as some modems do"},
            {.name = "noise-after", .valueName = "N", .help = "add line noise right after the first answer to packet N\n"
                                                              "(repeatable)",
             .range = kPacket},
            {.name = "split", .valueName = "MS", .help = "send answers in pieces of 3 bytes, MS milliseconds\n"
                                                         "apart (1-99: below the line's 100 ms gap)",
             .range = IntegerRange{1, 99}},
            {.name = "garbage", .help = "answer bytes heard at a wrong line speed with noise,\n"
                                        "as a real line does, instead of silence"},
            HelpOption(),
            VersionOption(),
        },
        .optionsInOneWord = true,
    };
    return grammar;
}
// clang-format on

// "MS" or "MS:N" for --store-delay; the error when it is neither.
std::optional<std::string> TakeStoreDelay(const std::string& text, PhoneFaults& faults) {
    // Reads an unsigned decimal number within low and high, or gives nullopt. Signs, spaces and an
    // empty text are refused, while leading zeros pass, so "007" is 7.
    const auto number = [](std::string_view digits, long long low, long long high) -> std::optional<int> {
        long long value = 0;
        // Nine digits make at most 999999999, so neither the sum below nor the cast to int can
        // overflow.
        if (digits.empty() || digits.size() > 9)
            return std::nullopt;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < low || value > high)
            return std::nullopt;
        return static_cast<int>(value);
    };
    const std::string_view value(text);
    const auto colon = value.find(':');
    // Without a colon, find gives npos and substr(0, npos) is the whole text, so "250" and "250:3"
    // both yield 250 here.
    const auto ms = number(value.substr(0, colon), kMilliseconds.low, kMilliseconds.high);
    // Packet 0 stands for "no packet named". It cannot come from the user, since the range starts
    // at 1: "250:0" is refused, as are "250:" with its empty number and "250:3:4", whose rest
    // "3:4" is not all digits.
    const auto packet = colon == std::string_view::npos ? std::optional<int>(0)
                                                        : number(value.substr(colon + 1), kPacket.low, kPacket.high);
    if (!ms || !packet)
        return "--store-delay needs MS (0 to 600000) or MS:N (N from 1 to 10), not '" + text + "'";
    // The general delay and those of single packets are kept apart, so "200" and "900:3" can be
    // given together: storeDelayMs becomes 200 and the entry for packet 3 becomes 900. A repeat
    // for the same target replaces the earlier value.
    if (*packet == 0)
        faults.storeDelayMs = *ms;
    else
        faults.packetStoreDelayMs[*packet] = *ms;
    return std::nullopt;
}

// "MS:CMD" for --command-delay; the error when it is not.
std::optional<std::string> TakeCommandDelay(const std::string& text, PhoneFaults& faults) {
    const auto colon = text.find(':');
    // With no colon the command stays empty, matches none of the known ones and ends in the error
    // below.
    std::string command = colon == std::string::npos ? "" : text.substr(colon + 1);
    // The command may be typed in either case: "500:ate0" is stored as 500 under "ATE0". The
    // lambda takes unsigned char because toupper is undefined for negative values other than EOF.
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string ms = text.substr(0, colon);
    const bool digits =
        !ms.empty() && ms.size() <= 9 && std::all_of(ms.begin(), ms.end(), [](char c) { return c >= '0' && c <= '9'; });
    // stoll throws on text that is no number and would accept a sign or leading spaces, so it runs
    // only after the digit check. Otherwise -1 stands in, which lies below the lowest delay and so
    // fails the range test.
    const long long value = digits ? std::stoll(ms) : -1;
    const bool known = command == "ATZ" || command == "ATE0" || command == "ATE1" || command == "AT";
    if (!known || value < kMilliseconds.low || value > kMilliseconds.high)
        return "--command-delay needs MS:CMD (MS from 0 to 600000, CMD one of ATZ, ATE0, ATE1, AT), not '" + text + "'";
    faults.commandDelayMs[command] = static_cast<int>(value);
    return std::nullopt;
}

// Every caller passes values of options limited to kPacket, 1 to 10, so the narrowing to int loses
// nothing. Text that is not a number would make stoll throw.
int IntegerOf(const std::string& text) {
    return static_cast<int>(std::stoll(text));  // the grammar has checked it
}

// Collects the values of a repeatable option; giving the same packet twice counts once, and an
// option not given yields an empty set.
std::set<int> Packets(const ParsedArguments& args, std::string_view name) {
    std::set<int> packets;
    for (const std::string& value : args.Values(name))
        packets.insert(IntegerOf(value));
    return packets;
}

// Expects arguments that parsed without error. The store and command delays are not read here,
// because they can still fail and this function has no way to report that.
SimOptions OptionsOf(const ParsedArguments& args) {
    SimOptions o;
    o.link = args.Value("link").value_or("");
    o.save = args.Value("save").value_or("");
    // Without --speed the default already in SimOptions is kept, so 19200 is written in one place
    // only. The grammar's limit of 4000000 fits the unsigned 32-bit field.
    o.speed = static_cast<std::uint32_t>(args.Integer("speed").value_or(o.speed));
    o.delayMs = static_cast<int>(args.Integer("delay").value_or(0));
    // 0 can only mean that --split was not given, as its range starts at 1.
    o.splitMs = static_cast<int>(args.Integer("split").value_or(0));
    o.garbage = args.Has("garbage");
    o.preview = args.Has("preview");
    o.once = args.Has("once");
    PhoneFaults& f = o.faults;
    f.silent = args.Has("silent");
    f.unsolicited = args.Has("unsolicited");
    f.unsolicitedBefore = args.Has("unsolicited-before");
    f.refuse = Packets(args, "refuse");
    f.refuseOnce = Packets(args, "refuse-once");
    f.cmeError = Packets(args, "cme-error");
    // The values go in one at a time instead of through Packets, whose set would fold "--lose 4
    // --lose 4" into a single 4, while the help promises that two copies are lost.
    for (const std::string& value : args.Values("lose"))
        f.lose.insert(IntegerOf(value));
    // Assigned only when the option is present; otherwise the field keeps the initial value
    // PhoneFaults gives it. The same holds for hangupDuring and muteAfter.
    if (const auto packet = args.Integer("hangup-after"))
        f.hangupAfter = static_cast<int>(*packet);
    if (const auto command = args.Integer("hangup-during"))
        f.hangupDuring = static_cast<int>(*command);
    f.unsolicitedAfter = Packets(args, "unsolicited-after");
    f.echoStaysOn = args.Has("echo-stays-on");
    f.echoOnly = args.Has("echo-only");
    if (const auto packet = args.Integer("mute-after"))
        f.muteAfter = static_cast<int>(*packet);
    f.noiseAfter = Packets(args, "noise-after");
    return o;
}

}  // namespace

// A grammar error comes before everything else, then help, then version, so --help together with
// --version prints the help. The compound delays are read only when the program is to run, so a
// malformed --store-delay beside --help goes unreported.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    const ParsedArguments parsed = ParseArguments(SimGrammar(), args);
    ParsedCommandLine line;
    if (!parsed.Ok()) {
        line.action = ParsedCommandLine::Action::UsageError;
        line.error = parsed.error;
    } else if (parsed.Has("help")) {
        line.action = ParsedCommandLine::Action::Help;
    } else if (parsed.Has("version")) {
        line.action = ParsedCommandLine::Action::Version;
    } else {
        line.options = OptionsOf(parsed);
        std::optional<std::string> error;
        // The first mistake is kept and the values after it are skipped. Store delays are read
        // before command delays wherever they stood on the command line, so with one mistake in
        // each the store delay's is told.
        for (const std::string& value : parsed.Values("store-delay"))
            if (!error)
                error = TakeStoreDelay(value, line.options.faults);
        for (const std::string& value : parsed.Values("command-delay"))
            if (!error)
                error = TakeCommandDelay(value, line.options.faults);
        // The options may be partly filled in by now, so a caller has to go by action before using
        // them.
        if (error) {
            line.action = ParsedCommandLine::Action::UsageError;
            line.error = std::move(*error);
        }
    }
    return line;
}

std::string SimUsage() {
    return UsageText(SimGrammar());
}

// The usage line comes first, then what the program does, the option list from the grammar, and
// last the phone's answers and the exit statuses. The prose parts are written by hand and have to
// follow changes in behaviour themselves.
std::string SimHelp() {
    return SimUsage() +
           "\n"
           "Plays the Ulo! phone on a pseudo-terminal, so that a logo upload can be\n"
           "tried without the phone. Prints the terminal's device path on standard\n"
           "output, logs every command it hears on standard error, and serves until\n"
           "SIGINT, SIGTERM or SIGHUP.\n"
           "\n" +
           OptionsText(SimGrammar()) +
           "\n"
           "The phone answers ATZ, ATE0, ATE1, AT and AT+LOGO=\"...\" with OK or ERROR,\n"
           "anything else with ERROR, one command at a time in the order heard; while\n"
           "its echo is on (from the start, ATZ and ATE1 until ATE0) it sends each\n"
           "command line back before its answer. Exit status: 0 normally, 1 on a\n"
           "system error or a logo that could not be saved, 64 on a usage error.\n";
}
