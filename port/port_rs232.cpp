#include "port/port_rs232.hpp"

#include "port/com_ports.hpp"
#include "port/line_speed.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReadIntervalMs = 100;
constexpr int kMsPerByte = 5;
// The kernel lets a poll time-out run late by 0.1 % of its length (5 ms on a
// 5 s wait); waiting in slices of at most this keeps the overrun tiny.
constexpr int kPollSliceMs = 50;

// Modem lines a flow setup wants raised or lowered (TIOCM_DTR, TIOCM_RTS).
struct ModemLines {
    int raise = 0;
    int lower = 0;
};

// Writes a flow setup into the line settings and says which modem lines it
// holds. Linux has no counterpart for several of the setups' parts: output
// gated by DSR (FlowDtrDsr), abort-on-error (FlowNone; a line error never
// latches here, so there is nothing to clear either), an RTS handshake apart
// from CTS gating (CRTSCTS does both), the binary flag and NUL stripping
// (raw mode passes every byte). Those parts are left out. CRTSCTS has no
// effect on a pseudo-terminal.
ModemLines ApplyFlowMode(std::uint8_t mode, termios& settings) {
    constexpr cc_t kXon = 0x17;
    constexpr cc_t kXoff = 0x19;
    const auto softwareFlow = [&](bool on) {
        settings.c_iflag &= ~(IXON | IXOFF | IXANY);
        if (on)
            settings.c_iflag |= IXON | IXOFF;
    };
    const auto ctsFlow = [&](bool on) {
        settings.c_cflag &= ~CRTSCTS;
        if (on)
            settings.c_cflag |= CRTSCTS;
    };
    switch (mode) {
    case FlowNone:
        ctsFlow(false);
        softwareFlow(false);
        settings.c_iflag &= ~(INPCK | PARMRK);
        return {0, TIOCM_DTR | TIOCM_RTS};
    case FlowRtsCts:
        ctsFlow(true);
        softwareFlow(false);
        return {TIOCM_DTR, 0};
    case FlowDtrDsr:
        ctsFlow(false);
        softwareFlow(false);
        return {TIOCM_DTR | TIOCM_RTS, 0};
    case FlowXonXoff:
        ctsFlow(false);
        softwareFlow(true);
        settings.c_cc[VSTART] = kXon;
        settings.c_cc[VSTOP] = kXoff;
        return {TIOCM_DTR, TIOCM_RTS};
    case FlowCtsGate:
        ctsFlow(true);
        softwareFlow(false);
        settings.c_cc[VSTART] = kXon;
        settings.c_cc[VSTOP] = kXoff;
        return {TIOCM_DTR | TIOCM_RTS, 0};
    default: return {};
    }
}

// Devices without modem lines (a pseudo-terminal) refuse these; a flow
// setup still counts as applied.
void SetModemLines(int fd, const ModemLines& lines) {
    if (lines.raise != 0)
        ioctl(fd, TIOCMBIS, &lines.raise);
    if (lines.lower != 0)
        ioctl(fd, TIOCMBIC, &lines.lower);
}

// Data bits, parity and stop bits from the line-settings codes: parity
// 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits 0 one, 1 one and a half
// (two here), 2 two.
void ApplyFrame(termios& settings, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits) {
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    switch (byteSize) {
    case 5: settings.c_cflag |= CS5; break;
    case 6: settings.c_cflag |= CS6; break;
    case 7: settings.c_cflag |= CS7; break;
    default: settings.c_cflag |= CS8; break;
    }
    if (parity != 0)
        settings.c_cflag |= PARENB;
    if (parity == 1 || parity == 3)
        settings.c_cflag |= PARODD;
    if (parity >= 3)
        settings.c_cflag |= CMSPAR;
    if (stopBits != 0)
        settings.c_cflag |= CSTOPB;
}

// Whether some holder has set the tty's exclusive flag.
bool HeldExclusively(int fd) {
    int exclusive = 0;
    return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// Bytes written but still in the driver's output queue.
int QueuedOutput(int fd) {
    int queued = 0;
    return ::ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : 0;
}

// Drops output the driver still holds. Only when it holds some: on a
// pseudo-terminal (which never reports a queue) the flush would also drop
// bytes already delivered to the far end.
void DropQueuedOutput(int fd) {
    if (QueuedOutput(fd) > 0)
        ::tcflush(fd, TCOFLUSH);
}

// Time left until the deadline as a ppoll() time-out, at most one slice.
// ppoll takes nanoseconds, so the wait does not round up to whole
// milliseconds; the kernel never ends it early.
timespec WaitSlice(Clock::time_point deadline) {
    const auto left = std::clamp<Clock::duration>(deadline - Clock::now(), Clock::duration::zero(),
                                                  std::chrono::milliseconds(kPollSliceMs));
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// End of a call that may take perByteMs per byte plus constantMs in all.
Clock::time_point CallDeadline(Clock::time_point start, int perByteMs, int length, int constantMs) {
    const auto total = std::int64_t{perByteMs} * length + std::max(constantMs, 0);
    return start + std::chrono::milliseconds(total);
}

}  // namespace

cPortRS232::cPortRS232() = default;

cPortRS232::~cPortRS232() {
    if (IsOpen())
        Release();
}

std::string cPortRS232::DevicePath(const char* deviceName) {
    if (deviceName == nullptr)
        return {};
    std::string path = ResolvePortName(deviceName);
    // A bare name ("ttyUSB0", as 'zedovude-cli ports' shows the devices) is a
    // device in /dev, never a file in the current folder.
    if (!path.empty() && path != "." && path != ".." && path.find('/') == std::string::npos)
        path.insert(0, "/dev/");
    return path;
}

bool cPortRS232::Open(const char* deviceName) {
    ClearLastError();
    if (IsOpen())
        Close();
    ClearLastError();  // whatever that close reported does not matter here

    // O_NONBLOCK keeps the open itself from waiting for carrier; reads and
    // writes wait with poll() and their own deadlines anyway.
    const std::string path = DevicePath(deviceName);
    handle = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        RecordError(errno);
        return false;
    }
    // flock keeps out other programs and other ports that lock; TIOCEXCL
    // keeps out programs that do not lock, but root passes it, so a flag
    // that another holder already set is honoured here by hand.
    int cause = 0;
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0)
        cause = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (HeldExclusively(handle))
        cause = EBUSY;
    else if (::ioctl(handle, TIOCEXCL) != 0)
        cause = errno;
    else if (setExclusive = true; !Configure())
        cause = errno;
    if (cause != 0) {
        Release();
        RecordError(cause);
        return false;
    }

    const std::size_t size = std::strlen(deviceName) + 1;
    name = std::make_unique<char[]>(size);
    std::memcpy(name.get(), deviceName, size);
    return true;
}

bool cPortRS232::Configure() {
    termios settings{};
    if (::tcgetattr(handle, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    settings.c_cflag |= CREAD | CLOCAL;
    const ModemLines lines = ApplyFlowMode(flowMode, settings);
    ApplyFrame(settings, byteSize, parity, stopBits);
    if (::tcsetattr(handle, TCSANOW, &settings) != 0 || !SetLineSpeed(handle, baudRate))
        return false;
    SetModemLines(handle, lines);
    return true;
}

bool cPortRS232::Close() {
    ClearLastError();
    return Release();
}

bool cPortRS232::Release() {
    if (!IsOpen())
        return true;
    // The exclusive flag belongs to the tty, not to this descriptor: drop it
    // (only when this port set it) so that the device can be opened again
    // while others keep it open. Output still queued is dropped first: the
    // driver would otherwise hold the close until it drained, up to its
    // closing delay of 30 s on a line whose flow control holds it back.
    DropQueuedOutput(handle);
    if (setExclusive)
        ::ioctl(handle, TIOCNXCL);
    setExclusive = false;
    const int closed = ::close(handle);
    handle = -1;
    if (closed != 0) {
        RecordError(errno);
        return false;
    }
    name.reset();
    return true;
}

bool cPortRS232::SetProfile(std::uint8_t profile) {
    ClearLastError();
    if (!IsOpen())
        return true;
    termios settings{};
    if (::tcgetattr(handle, &settings) != 0) {
        RecordError(errno);
        return false;
    }
    std::uint32_t speed = 0;
    ModemLines lines;
    switch (profile) {
    case Plain9600:
        speed = 9600;
        lines = ApplyFlowMode(FlowNone, settings);
        break;
    case Phone19200:
        speed = 19200;
        ApplyFrame(settings, 8, 0, 0);
        lines = ApplyFlowMode(FlowCtsGate, settings);
        break;
    case Plain14400:
        speed = 14400;
        lines = ApplyFlowMode(FlowNone, settings);
        break;
    case RtsCts9600:
        speed = 9600;
        lines = ApplyFlowMode(FlowRtsCts, settings);
        break;
    default: break;
    }
    if (::tcsetattr(handle, TCSANOW, &settings) != 0 || (speed != 0 && !SetLineSpeed(handle, speed))) {
        RecordError(errno);
        return false;
    }
    SetModemLines(handle, lines);
    return true;
}

bool cPortRS232::SetBaudRate(int baud) {
    ClearLastError();
    if (baud < 1) {
        RecordError(EINVAL);
        return false;
    }
    baudRate = static_cast<std::uint32_t>(baud);
    if (!IsOpen())
        return true;
    if (!SetLineSpeed(handle, baudRate)) {
        RecordError(errno);
        return false;
    }
    // Some drivers take a speed they cannot make and keep their old one.
    if (LineSpeed() != baud) {
        RecordError(EINVAL);
        return false;
    }
    return true;
}

int cPortRS232::Wait(short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entries[2] = {{handle, events, 0}, {cancel != nullptr ? cancel->Fd() : -1, POLLIN, 0}};
        pollfd& entry = entries[0];
        const timespec slice = WaitSlice(deadline);
        const int ready = ::ppoll(entries, cancel != nullptr ? 2 : 1, &slice, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            RecordError(errno);
            return -1;
        }
        if (Cancelled())
            return -1;
        if (ready == 0) {
            if (Clock::now() < deadline)
                continue;
            return 0;
        }
        // Data still waiting is taken first; the hang-up shows on the next
        // read, which then returns 0.
        if ((entry.revents & events) != 0 && (events & POLLIN) != 0)
            return 1;
        if ((entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            RecordError(EIO);
            return -1;
        }
        return 1;
    }
}

bool cPortRS232::Cancelled() {
    if (cancel == nullptr || !cancel->Raised())
        return false;
    RecordError(ECANCELED);
    return true;
}

bool cPortRS232::CanTransfer(const void* bytes, int length) {
    if (Cancelled())
        return false;
    if (!IsOpen()) {
        RecordError(EBADF);
        return false;
    }
    if (length < 0 || (length > 0 && bytes == nullptr)) {
        RecordError(EINVAL);
        return false;
    }
    return true;
}

bool cPortRS232::Write(const void* data, int length, std::uint32_t& written, int timeoutMs) {
    ClearLastError();
    written = 0;
    timeouts.writeTotalMultiplierMs = kMsPerByte;
    timeouts.writeTotalConstantMs = timeoutMs;
    if (!CanTransfer(data, length))
        return false;
    const auto deadline =
        CallDeadline(Clock::now(), timeouts.writeTotalMultiplierMs, length, timeouts.writeTotalConstantMs);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t taken = 0;  // bytes the driver has accepted
    while (taken < static_cast<std::uint32_t>(length)) {
        const int ready = Wait(POLLOUT, deadline);
        if (ready < 0)
            return false;
        if (ready == 0)
            return GiveUpWriting(taken, written);
        const ssize_t n = ::write(handle, bytes + taken, static_cast<std::size_t>(length) - taken);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            RecordError(errno);
            return false;
        }
        taken += static_cast<std::uint32_t>(n);
    }
    // Taken by the driver is not yet on the line: a UART whose flow control
    // holds it back keeps the bytes queued, and the call waits for them to go.
    while (QueuedOutput(handle) > 0) {
        if (Clock::now() >= deadline || Cancelled())
            return GiveUpWriting(taken, written);
        const timespec slice{0, 1'000'000};  // the queue has no event to wait for
        ::nanosleep(&slice, nullptr);
    }
    written = taken;
    return true;
}

bool cPortRS232::GiveUpWriting(std::uint32_t taken, std::uint32_t& written) {
    // What never left is dropped, so the phone never gets a stale command
    // later and a close does not wait for it.
    const auto queued = static_cast<std::uint32_t>(QueuedOutput(handle));
    DropQueuedOutput(handle);
    written = taken - std::min(queued, taken);
    RecordError(cancel != nullptr && cancel->Raised() ? ECANCELED : ETIMEDOUT);
    return false;
}

bool cPortRS232::Read(void* buffer, int length, std::uint32_t& got, int timeoutMs) {
    ClearLastError();
    got = 0;
    timeouts.readIntervalMs = kReadIntervalMs;
    timeouts.readTotalMultiplierMs = kMsPerByte;
    timeouts.readTotalConstantMs = timeoutMs;
    if (!CanTransfer(buffer, length))
        return false;
    const auto deadline =
        CallDeadline(Clock::now(), timeouts.readTotalMultiplierMs, length, timeouts.readTotalConstantMs);
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (got < static_cast<std::uint32_t>(length)) {
        const auto gapEnd = Clock::now() + std::chrono::milliseconds(timeouts.readIntervalMs);
        const int ready = Wait(POLLIN, got == 0 ? deadline : std::min(deadline, gapEnd));
        if (ready < 0)
            return false;
        if (ready == 0)
            return false;  // out of time: a short read, not an error
        const ssize_t n = ::read(handle, bytes + got, static_cast<std::size_t>(length) - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            RecordError(errno);
            return false;
        }
        if (n == 0) {
            // Raw mode keeps VMIN at 1, so a non-blocking read without data
            // fails with EAGAIN; 0 means the line was hung up.
            RecordError(EIO);
            return false;
        }
        got += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool cPortRS232::Purge() {
    ClearLastError();
    if (!IsOpen())
        return true;
    if (::tcflush(handle, TCIOFLUSH) != 0) {
        RecordError(errno);
        return false;
    }
    return true;
}

bool cPortRS232::SetBreak(bool on) {
    ClearLastError();
    if (!IsOpen())
        return false;
    return ::ioctl(handle, on ? TIOCSBRK : TIOCCBRK) == 0;
}

int cPortRS232::LineSpeed() const {
    std::uint32_t output = 0;
    std::uint32_t input = 0;
    if (!IsOpen() || !GetLineSpeed(handle, output, input))
        return 0;
    return static_cast<int>(output);
}

int cPortRS232::InQueueCount() {
    if (!IsOpen())
        return 0;
    int count = 0;
    if (::ioctl(handle, FIONREAD, &count) != 0)
        return 0;
    return count;
}

void cPortRS232::LastError(int& code, std::string& text) const {
    code = lastErrorCode;
    text = lastErrorText;
}

void cPortRS232::ClearLastError() {
    lastErrorCode = 0;
    lastErrorText.clear();
}

void cPortRS232::RecordError(int code) {
    lastErrorCode = code;
    lastErrorText = std::strerror(code);
}
