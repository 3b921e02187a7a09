// CancelSignal: how a running transfer is told to stop, from another thread
// or from a signal handler.
//
// How it works: Raise() sets a flag and makes an eventfd readable. Every wait
// of the port (its ppoll) and every pause of the protocol watches that
// descriptor too, so a raise ends whatever wait is running at once; from
// then on every port call fails with ECANCELED without touching the line,
// and the transfer unwinds within milliseconds. Raise() only stores and
// writes, so it is safe in a signal handler.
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
    bool Raised() const noexcept { return raised.load(std::memory_order_acquire); }
    // Readable once raised; for the waits that watch it.
    int Fd() const { return fd.Get(); }
    // Sleeps for the time given unless raised meanwhile; false when raised.
    bool Sleep(std::chrono::milliseconds length) const;

private:
    UniqueFd fd;
    std::atomic<bool> raised{false};
};
