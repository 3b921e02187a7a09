/*
 * Opens a pseudo-terminal pair and moves bytes through its master side under time limits. Send,
 * Receive and ReceiveUntil each fix one deadline at the start and share it across all their waits,
 * so partial transfers and retries do not extend the time-out. WaitMaster does the waiting for
 * them, and the non-blocking master makes a read or write return even if readiness has passed.
 * Drain is built on repeated Receive calls.
 */
#include "tests/support/pty_pair.hpp"

#include "tests/support/deadline.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it must be called before anything else can overwrite the failing call's value.
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("PtyPair: ") + what + ": " + std::strerror(errno));
}

}  // namespace

PtyPair::PtyPair() {
    char path[128] = {};
    if (openpty(&masterFd, &slaveFd, path, nullptr, nullptr) != 0)
        Fail("openpty");
    slavePath = path;

    // Raw on the slave's line discipline: no echo, no CR/LF translation.
    termios settings{};
    if (tcgetattr(slaveFd, &settings) != 0)
        Fail("tcgetattr");
    cfmakeraw(&settings);
    if (tcsetattr(slaveFd, TCSANOW, &settings) != 0)
        Fail("tcsetattr");

    const int flags = fcntl(masterFd, F_GETFL);
    if (flags < 0 || fcntl(masterFd, F_SETFL, flags | O_NONBLOCK) != 0)
        Fail("fcntl");
    // Keeps spawned programs from inheriting the pair. A child holding a copy of the master would
    // delay the hang-up that CloseMaster() is meant to cause.
    if (fcntl(masterFd, F_SETFD, FD_CLOEXEC) != 0 || fcntl(slaveFd, F_SETFD, FD_CLOEXEC) != 0)
        Fail("fcntl");
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (slaveFd >= 0)
        close(slaveFd);
}

void PtyPair::CloseMaster() {
    if (masterFd >= 0) {
        close(masterFd);
        // The -1 makes a second close harmless and makes WaitMaster report false at once, which
        // ends later sends and receives.
        masterFd = -1;
    }
}

bool PtyPair::WaitMaster(short events, Clock::time_point deadline) const {
    if (masterFd < 0)
        return false;
    for (;;) {
        pollfd entry{masterFd, events, 0};
        const int ready = poll(&entry, 1, MsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // poll() can also return for a hang-up or an error alone; that counts as not ready.
        return (entry.revents & events) != 0;
    }
}

bool PtyPair::Send(std::string_view bytes, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!bytes.empty()) {
        if (!WaitMaster(POLLOUT, deadline))
            return false;
        const ssize_t n = write(masterFd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        // A write may take only part of the bytes; the rest goes out in the next round, under the
        // same deadline.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string PtyPair::Receive(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string got;
    while (got.size() < count && WaitMaster(POLLIN, deadline)) {
        char chunk[4096];
        const std::size_t want = std::min(sizeof chunk, count - got.size());
        const ssize_t n = read(masterFd, chunk, want);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

std::string PtyPair::ReceiveUntil(std::string_view terminator, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string got;
    // The test comes before the wait, so an empty terminator returns at once without reading.
    while (!std::string_view(got).ends_with(terminator) && WaitMaster(POLLIN, deadline)) {
        char byte = 0;
        const ssize_t n = read(masterFd, &byte, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        got.push_back(byte);
    }
    return got;
}

std::string PtyPair::Drain(std::chrono::milliseconds quiet) {
    std::string got;
    for (;;) {
        // Each round gathers for one quiet period or until 4096 bytes came, and the first empty
        // round ends the loop. With 50 ms and a single burst at 10 ms, the first round returns it
        // at 50 ms and the second ends at 100 ms.
        const std::string more = Receive(4096, quiet);
        if (more.empty())
            return got;
        got += more;
    }
}
