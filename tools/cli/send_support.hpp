// What a single send, a batch and a production line share: the stop
// signals, the exit status a transfer's failure stands for, how its end's
// words are laid out, and its progress bar.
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

// The lowest status wins, but a cancel is the user's word on them all:
// the status of a run so far (0 for none yet), with one more result's.
[[nodiscard]] int CombinedExitStatus(int status, int another);

// "[########............]": twenty places, one per 5 percent.
[[nodiscard]] std::string ProgressBar(int percent);

// "Cause: ..." and, when there is one, "Remedy: ...", a line each; nothing
// when there is no cause.
[[nodiscard]] std::string CauseLines(const TransferEndWords& words);
// The status line and the cause and remedy on one line:
// "Connection error.  Cause: /dev/ttyUSB1: no answer to AT at any line speed",
// two spaces between the parts.
[[nodiscard]] std::string OneLine(const TransferEndWords& words);
