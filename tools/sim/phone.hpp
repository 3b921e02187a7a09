// The phone's side of the AT dialogue, without any I/O.
//
// How it works: Hear() takes the bytes of the line one at a time. While echo
// is on, each byte goes back, except the LF that follows a CR: a command ends
// at CR and that LF is dropped unheard. A line's echo goes out at its CR, once
// it is known that the line reached the phone: a copy lost on the line is
// neither echoed nor answered. At the CR the command line runs: "ATZ" (echo
// back on), "ATE0", "ATE1", "AT" and AT+LOGO="..." are answered "\r\nOK\r\n"
// or "\r\nERROR\r\n", anything else "\r\nERROR\r\n"; the letters outside the
// quotes may be in any case; an empty line is ignored.
// Good logo packets are collected until all ten are in. The fault switches
// (silence, refusals, extended errors, a slow packet store, slow answers to
// the other commands, an echo that ATE0 leaves on, a phone that stops
// answering, a looped-back line, hang-ups, unsolicited lines, noise, lost
// commands) are applied here too, so the caller only moves bytes, waits and
// writes files.
#pragma once

#include "tools/sim/logo_assembly.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct PhoneFaults {
    bool silent = false;                        // never echoes nor answers
    std::set<int> refuse;                       // packets always answered ERROR
    std::set<int> refuseOnce;                   // packets answered ERROR the first time
    std::set<int> cmeError;                     // packets answered "+CME ERROR: 100"
    std::multiset<int> lose;                    // packets whose first copy (as many copies as listed) the line loses
    int storeDelayMs = 0;                       // extra time before every AT+LOGO answer
    std::map<int, int> packetStoreDelayMs;      // ... before the answers to one packet, in its place
    std::optional<int> hangupAfter;             // pull the cable after taking this packet
    std::optional<int> hangupDuring;            // pull the cable halfway through the n-th AT+LOGO command
    bool unsolicited = false;                   // RING and +CMTI lines after each answer
    bool unsolicitedBefore = false;             // RING and +CMTI lines just before each answer
    std::set<int> unsolicitedAfter;             // RING and +CMTI lines right after the answers to these packets
    bool echoStaysOn = false;                   // ATE0 is answered OK, but the echo stays on
    std::map<std::string, int> commandDelayMs;  // extra time before the answer to "ATZ", "ATE0", "ATE1" or "AT"
    std::set<int> noiseAfter;                   // line noise right after the first answer to these packets
    bool echoOnly = false;                      // every line comes back, nothing is answered: a looped-back cable
    std::optional<int> muteAfter;               // answers nothing more once it has stored this packet
};

struct PhoneReply {
    std::string bytes;              // what goes on the line; empty when silent
    std::string logLine;            // "heard AT -> OK"
    int delayMs = 0;                // to wait before the bytes, on top of any general delay
    std::optional<LogoCodes> logo;  // set when this command completed a logo
    bool hangUp = false;            // the cable is to be pulled after the reply
    bool unheard = false;           // the line never reached the phone: no echo, no answer
};

struct PhoneStep {
    std::string echo;                 // the echo of the line the byte ended (or of a cut one), or nothing
    std::optional<PhoneReply> reply;  // set when the byte ended a command
    bool hangUp = false;              // pull the cable now, in the middle of a command
};

class SimPhone {
public:
    // Longest command line kept; a longer one is answered ERROR.
    static constexpr std::size_t kMaxLine = 1024;

    explicit SimPhone(PhoneFaults faults);

    PhoneStep Hear(std::uint8_t byte);
    bool EchoOn() const { return echoOn; }

private:
    std::optional<PhoneReply> RunLine();
    PhoneReply RunLogo(std::string_view argument);
    // The final result line ("OK", "ERROR", ...) in its CR LF frame.
    PhoneReply Answer(std::string_view result, const std::string& heard, std::string_view note = {}) const;
    // A reply to packet sequence's AT+LOGO command: it waits for the packet
    // store, and may be followed by unsolicited lines or noise.
    PhoneReply Stored(PhoneReply reply, int sequence);
    // A reply to one of the other commands, after its --command-delay.
    PhoneReply Delayed(PhoneReply reply, const std::string& command) const;

    PhoneFaults faults;
    int logoCommandsStarted = 0;  // for hangupDuring
    bool echoOn = true;
    bool afterCr = false;
    bool overflow = false;
    std::string line;
    std::string echo;  // the echo of the line being heard, sent at its CR
    std::set<int> refusedOnce;
    std::map<int, std::size_t> lost;  // copies lost so far, by packet
    std::set<int> noisy;              // packets whose answer has been followed by noise
    bool muted = false;               // --mute-after has come into force
    LogoAssembly assembly;
};

// The heard text made safe and short for the log: control and non-ASCII
// bytes as \xNN, long texts cut in the middle with an ellipsis.
std::string LogText(std::string_view heard);
