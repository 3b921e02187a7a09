// send to several phones at once: the same logo to every port given.
//
// How it works: one thread per port, each running TransferLogo exactly as a
// single send does, with a CancelSignal of its own (the stop signals raise
// them all). Each thread's observer reports to one board that keeps a row
// per port; on a terminal the board redraws all rows in place (the cursor
// goes back up over them, each row cut to the terminal's width so none
// wraps) as long as they fit on the screen, otherwise every change is a
// line of its own, "PORT: text". When every thread has ended, a line per
// port on standard output says how it went, in the single send's words, and
// the status is the lowest exit status among the failed ports (a stop
// signal's when cancelled).
#pragma once

#include "logo/packets.hpp"

#include <span>
#include <string>
#include <vector>

struct BatchPort {
    std::string name;    // as given: "com1", "/dev/ttyUSB3", a by-id name
    std::string device;  // the device it stands for
};

// Uploads the texts to every port in parallel; the exit status.
int SendBatch(const std::vector<BatchPort>& ports, std::span<const std::string, kPacketCount> texts);
