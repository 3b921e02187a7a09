// The logo upload, in one place and without Qt: open the port by name, create
// the vendor protocol on it, Connect (result ignored), IsAlive, then ten
// "AT+LOGO=" transactions, each carrying one packet text in double quotes
// (LogoCommand); the protocol is destroyed before the port, and the first
// failure ends it all. The window and the command-line tool both drive
// it and show its steps through a TransferObserver; a failure comes back as a
// TransferError that keeps its parts (the device, errno, the phone's text)
// until a front end words them.
#pragma once

#include "logo/packets.hpp"
#include "port/open_advice.hpp"
#include "protocol/at_protocol.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command that uploads one packet: AT+LOGO="<text>", without a line end.
[[nodiscard]] std::string LogoCommand(std::string_view packetText);

enum class TransferFailure { PortNotOpened, NoResponse, PacketRefused, Cancelled };

struct TransferError {
    TransferFailure failure = TransferFailure::PacketRefused;
    std::string device;   // the device path the port name stood for
    int packet = 0;       // the refused packet's sequence number (1..10), else 0
    int systemError = 0;  // errno of the port's last failure, 0 when none
    // Why the line-speed search found no phone (NoResponse), and the speed
    // that could not be set when that was why.
    ConnectFault connectFault = ConnectFault::None;
    int faultSpeed = 0;
    std::string phoneText;  // the phone's own final result, e.g. "ERROR", "+CME ERROR: 10"
    // The failed packet's copies that reached the line, how many of them the
    // phone refused, and whether it sent one back as an echo.
    int copies = 0;
    int refusals = 0;
    bool echoed = false;
    std::string detail;  // what the protocol knows besides, e.g. "Mobile phone does not answer."
};

// What is known of the cause, as sentences a front end words: for a port
// that could not be opened those of AdviseOnOpenFailure (which group to
// join, which program holds the port); else one line and no remedy that says
// what the phone did, e.g. "/dev/ttyUSB0: no answer to AT at any line speed",
// "packet 4: the phone answered \"+CME ERROR: 10\" to both copies" or
// "packet 4: the adapter or cable went away (Input/output error)".
// WordTransferEnd (transfer_words.hpp) gives them with the failure's status
// line and message. The remedy speaks of the front end's ways
// (AdviseOnOpenFailure).
OpenAdvice ExplainTransferFailure(const TransferError& error, FrontEnd frontEnd);

// Every hook runs on the caller's thread, at a fixed point of the sequence,
// and must not throw.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // The connect is about to try the phone at this line speed (19200 first,
    // then each speed of the search while the phone stays silent).
    virtual void TryingSpeed(int baud) { (void)baud; }
    // The phone answered; the packets go now.
    virtual void Saving() {}
    // The phone took packet sequence (1..10): its OK was just read.
    virtual void PacketTaken(int sequence) { (void)sequence; }
    // The first failure; the port and the protocol (where they exist) are still alive.
    virtual void Failing(const TransferError& error) { (void)error; }
    // After the failure's protocol and port objects were destroyed.
    virtual void Failed(const TransferError& error) { (void)error; }
    // All ten packets taken; protocol and port destroyed.
    virtual void Finished() {}
};

// Uploads the ten packet texts, in sequence order, over the named port
// ("com1".."com4" or a device path). Nothing when all ten were taken, else
// the failure. Raising the cancel signal (from any thread) ends the transfer
// within milliseconds wherever it waits: nothing more is sent, the port is
// released and the failure is Cancelled. A cancel raised after the phone
// confirmed the last packet comes too late to matter: the phone has the
// whole logo, and the transfer ends as a success.
std::optional<TransferError> TransferLogo(const char* portName, std::span<const std::string, kPacketCount> texts,
                                          TransferObserver& observer, const CancelSignal* cancel = nullptr);
