/*
 * Turns incoming bytes into echoes, replies and log lines, keeping the state of the dialogue
 * between calls. Hear gathers a line and at its CR gives it to RunLine, which passes logo commands
 * on to RunLogo. Answer builds the result and decides whether it is sent; Stored and Delayed then
 * work on that finished reply. Delays and hang-ups are only noted in what is returned, for the
 * caller to carry out. The records of lost, refused and noisy packets outlive a completed logo, so
 * a once-only fault does not come back with the next one.
 */
#include "tools/sim/phone.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr std::string_view kOk = "OK";
constexpr std::string_view kError = "ERROR";
constexpr std::string_view kCmeError = "+CME ERROR: 100";
constexpr std::string_view kUnsolicited = "\r\nRING\r\n\r\n+CMTI: \"SM\",3\r\n";
// The phone's own spelling of its logo command, apart from the uploader's, so
// that what the uploader sends is checked rather than shared.
constexpr std::string_view kLogoCommandPrefix = "AT+LOGO=";

// What a disturbed line adds: bytes that open no line, hold no CR LF.
constexpr char kNoiseBytes[] = "\x00\x80\xF8\xFE\xE0\x78\x80\x00";
// The length comes from sizeof because the first byte is NUL: a view made from the pointer alone
// would be empty.
constexpr std::string_view kNoise(kNoiseBytes, sizeof kNoiseBytes - 1);
// Far enough into an AT+LOGO command that its sequence number has gone by.
constexpr std::size_t kHangupAt = 100;

// Commands are case-insensitive up to the first quote; the quoted text is not.
std::string CommandCase(std::string_view line) {
    std::string upper(line);
    const std::size_t quote = upper.find('"');
    std::transform(upper.begin(),
                   quote == std::string::npos ? upper.end() : upper.begin() + static_cast<std::ptrdiff_t>(quote),
                   upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

SimPhone::SimPhone(PhoneFaults faults) : faults(std::move(faults)) {}

PhoneStep SimPhone::Hear(std::uint8_t byte) {
    PhoneStep step;
    const char c = static_cast<char>(byte);
    // Only the first LF after a CR is swallowed here; another one can be echoed but never joins
    // the line.
    if (c == kLf && afterCr) {
        afterCr = false;
        return step;
    }
    afterCr = c == kCr;
    // The limit leaves room for a full line of 1024 bytes plus its CR.
    if ((echoOn || faults.echoOnly) && !faults.silent && echo.size() <= kMaxLine)
        echo += c;
    if (c == kCr) {
        // Runs after the CR has joined the echo, so ATE0 itself is still echoed and the change
        // shows from the next line on.
        step.reply = RunLine();
        // A line that never reached the phone was not echoed either.
        if (!step.reply || !step.reply->unheard)
            step.echo = std::move(echo);
        echo.clear();
        line.clear();
        overflow = false;
    } else if (c != kLf) {
        if (line.size() < kMaxLine)
            line += c;
        else
            overflow = true;
        if (line.size() == kLogoCommandPrefix.size() && CommandCase(line) == kLogoCommandPrefix)
            ++logoCommandsStarted;
        // The prefix is tested again because the count stays at n once that command has ended, and
        // a later line of another kind could also reach 100 characters. An unset hangupDuring
        // equals no count.
        step.hangUp = faults.hangupDuring == logoCommandsStarted && line.size() == kHangupAt &&
                      CommandCase(line).starts_with(kLogoCommandPrefix);
        if (step.hangUp)
            step.echo = std::exchange(echo, {});
    }
    return step;
}

std::optional<PhoneReply> SimPhone::RunLine() {
    if (line.empty())
        return std::nullopt;
    const std::string heard = "heard " + LogText(line);
    if (overflow)
        return Answer(kError, heard, "line too long");
    const std::string command = CommandCase(line);
    if (command == "ATZ" || command == "ATE1") {
        echoOn = true;
        return Delayed(Answer(kOk, heard), command);
    }
    if (command == "ATE0") {
        echoOn = faults.echoStaysOn;
        return Delayed(Answer(kOk, heard, faults.echoStaysOn ? "echo stays on: --echo-stays-on" : ""), command);
    }
    if (command == "AT")
        return Delayed(Answer(kOk, heard), command);
    // The view into line stays valid because Hear clears it only after RunLine returns. With
    // nothing after the prefix the argument is empty and fails as Quotes.
    if (command.starts_with(kLogoCommandPrefix))
        return RunLogo(std::string_view(line).substr(kLogoCommandPrefix.size()));
    return Answer(kError, heard);
}

PhoneReply SimPhone::RunLogo(std::string_view argument) {
    const PacketCheck check = CheckLogoArgument(argument);
    std::string heard = "heard " + LogText(line);
    if (check.sequence)
        heard += " (packet " + std::to_string(*check.sequence) + ")";
    if (check.fault != PacketFault::None)
        return Answer(kError, heard, FaultText(check.fault));

    // Holds a value here: a packet without fault has passed the length check, so its first byte
    // was stored.
    const int sequence = *check.sequence;
    const std::string number = std::to_string(sequence);
    // With packet 3 listed twice, its count goes from 0 to 2: two copies vanish and the third goes
    // on to the tests below.
    if (lost[sequence] < faults.lose.count(sequence)) {
        const std::size_t copy = ++lost[sequence];
        // Lost on the way: the phone takes nothing and says nothing, not
        // even an echo. The log line does not say "heard", nor name the
        // packet as heard lines do.
        PhoneReply reply;
        reply.unheard = true;
        reply.logLine = "lost on the line: " + std::string(copy == 1 ? "the first" : "another") + " copy of packet " +
                        number + " (--lose " + number + ")";
        return reply;
    }
    if (faults.refuse.contains(sequence))
        return Stored(Answer(kError, heard, "refused: --refuse " + number), sequence);
    // The insert succeeds only the first time, so a repeat of the packet passes this test.
    if (faults.refuseOnce.contains(sequence) && refusedOnce.insert(sequence).second)
        return Stored(Answer(kError, heard, "refused once: --refuse-once " + number), sequence);
    if (faults.cmeError.contains(sequence))
        return Stored(Answer(kCmeError, heard, "--cme-error " + number), sequence);

    assembly.Take(sequence, check.piece);
    // Built before muted is set, so the packet named by muteAfter still gets its own OK.
    PhoneReply reply = Stored(Answer(kOk, heard), sequence);
    muted = muted || faults.muteAfter == sequence;
    if (assembly.Complete()) {
        reply.logo = assembly.Codes();
        assembly.Clear();
    }
    reply.hangUp = faults.hangupAfter == sequence;
    return reply;
}

PhoneReply SimPhone::Stored(PhoneReply reply, int sequence) {
    const auto own = faults.packetStoreDelayMs.find(sequence);
    // A packet's own delay replaces the general one: with 500 ms for all and 200 ms for packet 3,
    // packet 3 waits 200, not 700.
    reply.delayMs = own != faults.packetStoreDelayMs.end() ? own->second : faults.storeDelayMs;
    if (!reply.bytes.empty() && faults.unsolicitedAfter.contains(sequence) && !faults.unsolicited)
        reply.bytes += kUnsolicited;
    // The insert stands last so that an unsent reply does not use up the packet's one burst of
    // noise.
    if (!reply.bytes.empty() && faults.noiseAfter.contains(sequence) && noisy.insert(sequence).second) {
        reply.bytes += kNoise;
        reply.logLine += " and noise (--noise-after " + std::to_string(sequence) + ")";
    }
    return reply;
}

PhoneReply SimPhone::Delayed(PhoneReply reply, const std::string& command) const {
    if (const auto delay = faults.commandDelayMs.find(command); delay != faults.commandDelayMs.end())
        reply.delayMs = delay->second;
    return reply;
}

PhoneReply SimPhone::Answer(std::string_view result, const std::string& heard, std::string_view note) const {
    PhoneReply reply;
    std::string notes(note);
    // An unsent result is still logged, as in "heard AT -> OK (not sent: --silent)"; its bytes
    // stay empty, which tells Stored to append nothing.
    const char* const unsent = faults.silent     ? "not sent: --silent"
                               : faults.echoOnly ? "not sent: --echo-only"
                               : muted           ? "not sent: --mute-after"
                                                 : nullptr;
    if (unsent != nullptr) {
        notes += notes.empty() ? "" : "; ";
        notes += unsent;
    } else {
        if (faults.unsolicitedBefore)
            reply.bytes = kUnsolicited;
        reply.bytes += "\r\n" + std::string(result) + "\r\n";
        if (faults.unsolicited)
            reply.bytes += kUnsolicited;
    }
    reply.logLine = heard + " -> " + std::string(result) + (notes.empty() ? "" : " (" + notes + ")");
    return reply;
}

std::string LogText(std::string_view heard) {
    constexpr std::size_t kHead = 24;
    constexpr std::size_t kTail = 12;
    std::string text;
    const auto append = [&text](std::string_view part) {
        for (const unsigned char c : part) {
            if (c >= 0x20 && c < 0x7F) {
                text += static_cast<char>(c);
            } else {
                constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                       '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
                text += "\\x";
                text += kHex[c >> 4];
                text += kHex[c & 15];
            }
        }
    };
    // A cut hides at least five bytes: 40 are shown whole, while 41 become the first 24, the
    // ellipsis and the last 12. Cutting before escaping keeps each \xNN in one piece.
    if (heard.size() <= kHead + kTail + 4) {
        append(heard);
    } else {
        append(heard.substr(0, kHead));
        text += "\u2026";
        append(heard.substr(heard.size() - kTail));
    }
    return text;
}
