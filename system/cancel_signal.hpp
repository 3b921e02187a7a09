// CancelSignal: how running work is told to stop, from another thread or
// from a signal handler: a transfer (the port's waits and the protocol's
// pauses) or a picture's read (its decoder process is killed at once).
//
// How it works: Raise() sets a flag and makes a descriptor readable, an
// eventfd on Linux (cancel_signal_linux.cpp). Every wait that may be
// cancelled watches that descriptor beside its own, so a raise ends
// whatever wait is running at once; from then on every port call fails with
// ECANCELED without touching the line, and the transfer unwinds within
// milliseconds. A signal may be raised before the work starts: its first
// wait then ends at once. Raise() only stores and writes, so it is safe in
// a signal handler. One signal per piece of work; it is never lowered.
#pragma once

#include "system/unique_fd.hpp"

#include <atomic>
#include <chrono>

class CancelSignal {
public:
    CancelSignal();
    CancelSignal(const CancelSignal&) = delete;
    CancelSignal& operator=(const CancelSignal&) = delete;

    void Raise() noexcept;
    [[nodiscard]] bool Raised() const noexcept { return raised.load(std::memory_order_acquire); }
    // Readable once raised; for the waits that watch it.
    [[nodiscard]] int Fd() const noexcept { return fd.Get(); }
    // Sleeps for the time given unless raised meanwhile; false when raised.
    bool Sleep(std::chrono::milliseconds length) const;

private:
    UniqueFd fd;
    std::atomic<bool> raised{false};
};
