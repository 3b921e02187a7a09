// What a single send and a batch share: the stop signals, the exit status
// a transfer's failure stands for, and how its end's words are laid out.
//
// How it works: while a StopSignals lives, SIGINT and SIGTERM run a handler
// that only notes the signal and raises every CancelSignal it was given (a
// store and a write each, safe in a handler); each transfer then unwinds on
// its own thread and releases its port. The previous handlers come back when
// it goes.
#pragma once

#include "system/cancel_signal.hpp"
#include "upload/logo_transfer.hpp"
#include "upload/transfer_words.hpp"

#include <csignal>
#include <span>
#include <string>

class StopSignals {
public:
    explicit StopSignals(std::span<CancelSignal> transfers);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
};

// The exit status of a failed transfer: 3, 4 or 5, and for a cancel 130 or
// 143 after the stop signal that caused it.
int TransferExitStatus(TransferFailure failure);

// "Cause: ..." and, when there is one, "Remedy: ...", a line each; nothing
// when there is no cause.
[[nodiscard]] std::string CauseLines(const TransferEndWords& words);
// The status line and the cause and remedy on one line:
// "Connection error.  Cause: /dev/ttyUSB1: no answer to AT at any line speed",
// two spaces between the parts.
[[nodiscard]] std::string OneLine(const TransferEndWords& words);
