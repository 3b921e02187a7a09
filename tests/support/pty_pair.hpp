// PtyPair: a pseudo-terminal pair that stands in for a serial cable in tests.
//
// How it works: openpty() makes a master/slave pair. The code under test opens
// the slave by its path (SlavePath(), e.g. through ZEDOVUDE_COM1 and "com1"),
// exactly as it would open a real serial device; the test plays the far end
// (the phone) on the master with Send/Receive. Both ends start in raw mode,
// so bytes pass unchanged and nothing is echoed.
//
// The pair keeps its own slave descriptor open for its whole life. That keeps
// the master usable while the code under test closes and reopens the slave,
// and lets a test read the line settings (termios, termios2) through
// SlaveFd(); it never reads data from it. CloseMaster() simulates a hang-up
// or an unplugged adapter: the slave side then sees POLLHUP / EIO.
//
// All waits use poll() against a monotonic deadline; nothing blocks longer
// than the time-out given. Not thread-safe: use one pair from one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

class PtyPair {
public:
    // Opens the pair; throws std::runtime_error when the system refuses.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Path of the slave device, e.g. "/dev/pts/7".
    const std::string& SlavePath() const { return slavePath; }
    // The master descriptor (non-blocking); -1 after CloseMaster().
    int MasterFd() const { return masterFd; }
    // The pair's own slave descriptor, for ioctls such as TCGETS2.
    int SlaveFd() const { return slaveFd; }

    // Writes all bytes to the master, i.e. towards the code under test.
    // False when they could not all go out within the time-out.
    bool Send(std::string_view bytes, std::chrono::milliseconds timeout = std::chrono::seconds(1));
    // Reads from the master until count bytes came or the time-out ran out;
    // returns what came (possibly fewer bytes, possibly none).
    std::string Receive(std::size_t count, std::chrono::milliseconds timeout);
    // Reads until the bytes read so far end with `terminator`, or the time-out
    // ran out; returns everything read. Reads byte by byte, so nothing after
    // the terminator is consumed.
    std::string ReceiveUntil(std::string_view terminator, std::chrono::milliseconds timeout);
    // Reads whatever arrives until the line has been quiet for `quiet`.
    std::string Drain(std::chrono::milliseconds quiet = std::chrono::milliseconds(50));

    // Closes the master: the slave side sees a hang-up. Idempotent.
    void CloseMaster();

private:
    // Waits for `events` on the master until the deadline; true when ready.
    bool WaitMaster(short events, std::chrono::steady_clock::time_point deadline) const;

    int masterFd = -1;
    int slaveFd = -1;
    std::string slavePath;
};
