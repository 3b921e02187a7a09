// A production line: the logo to each phone as its adapter is plugged in,
// once for as long as it stays plugged, and a count of how it went.
//
// How it works: a front end watches the folder of adapters (AdapterWatch)
// and hands every change to its LineLedger, all on one thread. For a
// plugged entry the ledger looks at what it stands for (LookAtEntry) and
// answers with a phone to send to, numbered in the order they came, or with
// why the entry gets nothing: it is no serial device, it is a built-in
// port, or it leads to the device of an entry still plugged in (two links
// to one adapter are one phone). An entry pulled out and plugged in again
// is a new phone. The front end runs TransferToPluggedPhone for each phone
// on a thread of its own and hands its end back to the ledger, which counts
// the phones and those that took the logo.
#pragma once

#include "logo/packets.hpp"
#include "port/adapter_watch.hpp"
#include "upload/logo_transfer.hpp"
#include "wording/core_text.hpp"

#include <map>
#include <optional>
#include <span>
#include <string>

struct LinePhone {
    int number = 0;         // 1, 2, ... in the order the phones came
    std::string adapter{};  // the entry's name, as udev names the adapter (its serial number where it has one)
    std::string entry{};    // the link's path
    std::string device{};   // the device it leads to: "/dev/ttyUSB0"
    std::optional<SerialPortInfo> port{};
};

// What a change of the folder calls for: a phone to send to, or why a
// plugged entry gets nothing; neither for a change that calls for nothing.
struct LineArrival {
    std::optional<LinePhone> phone;
    CoreText refusal;
};

class LineLedger {
public:
    explicit LineLedger(SystemRoots roots = {}) : roots(std::move(roots)) {}

    [[nodiscard]] LineArrival Take(const AdapterChange& change);
    // The phone's upload ended: nothing when it took the logo.
    void Ended(const std::optional<TransferError>& result);

    // The phones whose upload ended, and those of them that have the logo.
    [[nodiscard]] int Phones() const { return ended; }
    [[nodiscard]] int Ready() const { return ready; }

private:
    SystemRoots roots;
    std::map<std::string, std::string> plugged;  // entry name -> device, of the entries plugged in
    int numbered = 0;
    int ended = 0;
    int ready = 0;
};

// TransferLogo to a phone just plugged in. Its adapter may refuse to be
// opened for a moment (udev still setting its group, ModemManager probing
// it, the device node not made yet): such an open is tried again every
// 100 ms for up to 3 s after the first, unseen by the observer, since
// nothing has been sent to the phone then. Everything else is TransferLogo's.
std::optional<TransferError> TransferToPluggedPhone(const std::string& device,
                                                    std::span<const std::string, kPacketCount> texts,
                                                    TransferObserver& observer, const CancelSignal* cancel);
