#include "tools/sim/options.hpp"

#include <charconv>
#include <functional>
#include <optional>
#include <string_view>

const char* const kUsage = "Usage: ulo-sim [OPTIONS]\n"
                           "\n"
                           "Plays the Ulo! phone on a pseudo-terminal, so that a logo upload can be\n"
                           "tried without the phone. Prints the terminal's device path on standard\n"
                           "output, logs every command it hears on standard error, and serves until\n"
                           "SIGINT, SIGTERM or SIGHUP.\n"
                           "\n"
                           "  --link PATH          also make PATH a symbolic link to the device\n"
                           "                       (removed at exit, left dangling after --hangup-after)\n"
                           "  --speed N            the phone's line speed in baud (default 19200); bytes\n"
                           "                       the host sends at another speed are lost\n"
                           "  --save FILE          write each complete logo to FILE as a 16-colour BMP\n"
                           "  --preview            draw each complete logo on standard error\n"
                           "  --once               exit once a logo is complete and the host has closed\n"
                           "                       the line\n"
                           "  --silent             hear everything, never echo nor answer\n"
                           "  --refuse N           always answer ERROR to packet N (1-10; repeatable)\n"
                           "  --refuse-once N      answer ERROR to packet N the first time only\n"
                           "                       (repeatable)\n"
                           "  --cme-error N        answer packet N with \"+CME ERROR: 100\" (repeatable)\n"
                           "  --lose N             lose the first copy of packet N on the line: the phone\n"
                           "                       never hears it, so never answers it (repeatable)\n"
                           "  --hangup-after N     after answering packet N, pull the cable: close the\n"
                           "                       line and exit\n"
                           "  --hangup-during N    pull the cable halfway through the N-th AT+LOGO\n"
                           "                       command heard, and exit\n"
                           "  --unsolicited        send RING and +CMTI lines after every answer\n"
                           "  --unsolicited-before send RING and +CMTI lines just before every answer\n"
                           "  --delay MS           wait MS milliseconds before every answer\n"
                           "  --store-delay MS     wait MS more before every AT+LOGO answer, as a phone\n"
                           "                       that is slow to store a packet\n"
                           "  --split MS           send answers in pieces of 3 bytes, MS milliseconds\n"
                           "                       apart (1-99: below the line's 100 ms gap)\n"
                           "  --garbage            answer bytes heard at a wrong line speed with noise,\n"
                           "                       as a real line does, instead of silence\n"
                           "  --help               show this text\n"
                           "  --version            show the version\n"
                           "\n"
                           "The phone answers ATZ, ATE0, ATE1, AT and AT+LOGO=\"...\" with OK or ERROR,\n"
                           "anything else with ERROR. Exit status: 0 normally, 1 on a system error or\n"
                           "a logo that could not be saved, 64 on a usage error.\n";

namespace {

using Setter = std::function<std::optional<std::string>(std::string_view)>;

struct Option {
    std::string_view name;
    bool takesValue;
    Setter set;  // returns an error text, or nullopt
};

std::optional<long long> Number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A setter that accepts whole numbers from low to high and hands them on.
template <typename Store>
Setter Ranged(std::string_view name, long long low, long long high, Store store) {
    return [=](std::string_view text) -> std::optional<std::string> {
        const auto value = Number(text);
        if (!value || *value < low || *value > high)
            return "--" + std::string(name) + " needs a number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not '" + std::string(text) + "'";
        store(*value);
        return std::nullopt;
    };
}

Setter Flag(bool& flag) {
    return [&flag](std::string_view) -> std::optional<std::string> {
        flag = true;
        return std::nullopt;
    };
}

Setter Path(std::string_view name, std::string& path) {
    return [name, &path](std::string_view text) -> std::optional<std::string> {
        if (text.empty())
            return "--" + std::string(name) + " needs a path";
        path = text;
        return std::nullopt;
    };
}

std::vector<Option> OptionTable(SimOptions& o, bool& help, bool& version) {
    constexpr long long kMaxSpeed = 4000000;
    constexpr long long kMaxDelay = 600000;
    return {
        {"link", true, Path("link", o.link)},
        {"save", true, Path("save", o.save)},
        {"speed", true, Ranged("speed", 1, kMaxSpeed, [&o](long long v) { o.speed = static_cast<std::uint32_t>(v); })},
        {"delay", true, Ranged("delay", 0, kMaxDelay, [&o](long long v) { o.delayMs = static_cast<int>(v); })},
        {"refuse", true, Ranged("refuse", 1, 10, [&o](long long v) { o.faults.refuse.insert(static_cast<int>(v)); })},
        {"refuse-once", true,
         Ranged("refuse-once", 1, 10, [&o](long long v) { o.faults.refuseOnce.insert(static_cast<int>(v)); })},
        {"hangup-after", true,
         Ranged("hangup-after", 1, 10, [&o](long long v) { o.faults.hangupAfter = static_cast<int>(v); })},
        {"hangup-during", true,
         Ranged("hangup-during", 1, 100, [&o](long long v) { o.faults.hangupDuring = static_cast<int>(v); })},
        {"cme-error", true,
         Ranged("cme-error", 1, 10, [&o](long long v) { o.faults.cmeError.insert(static_cast<int>(v)); })},
        {"lose", true, Ranged("lose", 1, 10, [&o](long long v) { o.faults.lose.insert(static_cast<int>(v)); })},
        {"store-delay", true,
         Ranged("store-delay", 0, kMaxDelay, [&o](long long v) { o.faults.storeDelayMs = static_cast<int>(v); })},
        {"split", true, Ranged("split", 1, 99, [&o](long long v) { o.splitMs = static_cast<int>(v); })},
        {"garbage", false, Flag(o.garbage)},
        {"unsolicited-before", false, Flag(o.faults.unsolicitedBefore)},
        {"preview", false, Flag(o.preview)},
        {"once", false, Flag(o.once)},
        {"silent", false, Flag(o.faults.silent)},
        {"unsolicited", false, Flag(o.faults.unsolicited)},
        {"help", false, Flag(help)},
        {"version", false, Flag(version)},
    };
}

ParsedCommandLine UsageError(std::string error) {
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::UsageError;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    bool help = false;
    bool version = false;
    const std::vector<Option> table = OptionTable(parsed.options, help, version);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--"))
            return UsageError("unexpected argument '" + args[i] + "'");
        const std::size_t equals = arg.find('=');
        const std::string_view name =
            arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        const Option* option = nullptr;
        for (const Option& candidate : table)
            if (candidate.name == name)
                option = &candidate;
        if (!option)
            return UsageError("unknown option '" + args[i] + "'");

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue)
                return UsageError("--" + std::string(name) + " takes no value");
            value = arg.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 == args.size())
                return UsageError("--" + std::string(name) + " needs a value");
            value = args[++i];
        }
        if (const auto error = option->set(value))
            return UsageError(*error);
    }
    if (help)
        parsed.action = ParsedCommandLine::Action::Help;
    else if (version)
        parsed.action = ParsedCommandLine::Action::Version;
    return parsed;
}
