#include "tools/sim/simulator.hpp"

#include "logo/logo_file.hpp"
#include "logo/preview.hpp"
#include "port/line_speed.hpp"
#include "system/replace_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace std::chrono_literals;

volatile std::sig_atomic_t stopSignal = 0;

void OnSignal(int signal) {
    stopSignal = signal;
}

void Log(const std::string& text) {
    std::cerr << "ulo-sim: " << text << '\n' << std::flush;
}

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// What a host hears when its speed does not match the phone's: bytes that
// framing errors make of the phone's answer, never a clean CR LF.
std::string Noise(std::size_t length) {
    constexpr char kNoise[] = {'\x00', '\x80', '\xF8', '\xFE', '\xE0', '\x78'};
    std::string noise;
    for (std::size_t i = 0; i < length; ++i)
        noise += kNoise[i % sizeof kNoise];
    return noise;
}

}  // namespace

Simulator::Simulator(SimOptions simOptions) : options(std::move(simOptions)), phone(options.faults) {}

int Simulator::Run() {
    BlockSignals();
    if (!OpenLine())
        return kExitFailure;
    if (!options.link.empty()) {
        if (const auto error = link.Make(options.link, devicePath)) {
            Log(*error);
            return kExitFailure;
        }
    }
    WatchDevice();
    std::cout << devicePath << std::endl;
    Log("phone on " + devicePath + (options.link.empty() ? "" : " (link " + options.link + ")") + " at " +
        std::to_string(options.speed) + " baud, echo on");
    Serve();
    if (ending == Ending::Signal)
        Log(std::string("stopped: ") + ::strsignal(stopSignal));
    if (ending == Ending::Done)
        Log("upload complete and line closed by the host; exiting (--once)");
    return ending == Ending::Failure || saveFailed ? kExitFailure : kExitOk;
}

void Simulator::BlockSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    ::sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigdelset(&waitMask, signal);
}

bool Simulator::OpenLine() {
    int masterFd = -1;
    int slaveFd = -1;
    if (::openpty(&masterFd, &slaveFd, nullptr, nullptr, nullptr) != 0) {
        Log(SystemError("cannot make a pseudo-terminal"));
        return false;
    }
    master = UniqueFd(masterFd);
    slave = UniqueFd(slaveFd);
    std::string name(256, '\0');
    if (::ptsname_r(master.Get(), name.data(), name.size()) != 0) {
        Log(SystemError("cannot name the pseudo-terminal"));
        return false;
    }
    devicePath = name.c_str();
    ::fcntl(master.Get(), F_SETFD, FD_CLOEXEC);
    ::fcntl(slave.Get(), F_SETFD, FD_CLOEXEC);
    ::fcntl(master.Get(), F_SETFL, ::fcntl(master.Get(), F_GETFL) | O_NONBLOCK);
    if (!SetRawLine(slave.Get(), options.speed)) {
        Log(SystemError("cannot set up " + devicePath));
        return false;
    }
    return true;
}

// Made after the simulator's own open of the slave, so every open and close
// seen here is the host's.
void Simulator::WatchDevice() {
    watch = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (watch && ::inotify_add_watch(watch.Get(), devicePath.c_str(), IN_OPEN | IN_CLOSE) >= 0)
        return;
    Log(SystemError("cannot watch " + devicePath) + "; --once will not wait for the host to close the line");
    watch.Reset();
}

void Simulator::Serve() {
    while (ending == Ending::None) {
        if (stopSignal != 0) {
            ending = Ending::Signal;
            break;
        }
        pollfd fds[2] = {{master.Get(), POLLIN, 0}, {watch.Get(), POLLIN, 0}};
        if (::ppoll(fds, watch ? 2 : 1, nullptr, &waitMask) < 0) {
            if (errno == EINTR)
                continue;
            Log(SystemError("poll"));
            ending = Ending::Failure;
            break;
        }
        if (watch && (fds[1].revents & POLLIN))
            ReadHostEvents();
        if (ending != Ending::None)
            break;
        if (fds[0].revents & POLLIN) {
            ReadFromHost();
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            Log("the line failed");
            ending = Ending::Failure;
        }
    }
}

void Simulator::ReadFromHost() {
    char buffer[4096];
    while (ending == Ending::None) {
        const ssize_t got = ::read(master.Get(), buffer, sizeof buffer);
        if (got > 0) {
            Hear(std::string_view(buffer, static_cast<std::size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        Log(got == 0 ? std::string("the line closed") : SystemError("reading the line"));
        ending = Ending::Failure;
    }
}

bool Simulator::SpeedMatches(std::uint32_t& hostSpeed) const {
    std::uint32_t input = 0;
    if (!GetLineSpeed(master.Get(), hostSpeed, input))
        hostSpeed = options.speed;
    return hostSpeed == options.speed;
}

void Simulator::Hear(std::string_view bytes) {
    std::uint32_t hostSpeed = 0;
    if (!SpeedMatches(hostSpeed)) {
        Log("speed mismatch: dropped " + std::to_string(bytes.size()) + " bytes sent at " + std::to_string(hostSpeed) +
            " baud (phone at " + std::to_string(options.speed) + " baud)" + (options.garbage ? ", noise back" : ""));
        if (options.garbage)
            WriteLine(Noise(bytes.size()));
        return;
    }
    std::string echo;
    for (const char c : bytes) {
        PhoneStep step = phone.Hear(static_cast<std::uint8_t>(c));
        echo += step.echo;
        if (step.hangUp) {
            Send(echo);
            PullCable("in the middle of AT+LOGO command " + std::to_string(options.faults.hangupDuring.value_or(0)));
            return;
        }
        if (!step.reply)
            continue;
        Send(echo);
        echo.clear();
        Reply(*step.reply);
        if (ending != Ending::None)
            return;
    }
    Send(echo);
}

void Simulator::Reply(const PhoneReply& reply) {
    Log(reply.logLine);
    if (!reply.bytes.empty()) {
        const int delayMs = options.delayMs + reply.delayMs;
        if (delayMs > 0 && !Pause(std::chrono::milliseconds(delayMs))) {
            ending = Ending::Signal;
            return;
        }
        SendInPieces(reply.bytes);
    }
    if (reply.logo)
        FinishLogo(*reply.logo);
    if (reply.hangUp)
        PullCable("after packet " + std::to_string(options.faults.hangupAfter.value_or(0)));
    else
        EndIfUploadDone();
}

// Bytes for a host that has closed the line, or that has meanwhile moved to
// another speed, are lost, as they would be on a real line.
void Simulator::Send(std::string_view bytes) {
    if (bytes.empty() || ending != Ending::None)
        return;
    if (watch && hostOpens == 0) {
        Log("the host has closed the line: " + std::to_string(bytes.size()) + " bytes lost");
        return;
    }
    std::uint32_t hostSpeed = 0;
    if (!SpeedMatches(hostSpeed)) {
        Log("speed mismatch: " + std::to_string(bytes.size()) + " bytes lost, host now at " +
            std::to_string(hostSpeed) + " baud");
        return;
    }
    WriteLine(bytes);
}

// With --split, an answer goes in small pieces with pauses shorter than the
// gap that ends a read on the host, as a slow or busy phone sends it.
void Simulator::SendInPieces(std::string_view bytes) {
    constexpr std::size_t kPiece = 3;
    if (options.splitMs == 0) {
        Send(bytes);
        return;
    }
    while (!bytes.empty() && ending == Ending::None) {
        Send(bytes.substr(0, kPiece));
        bytes.remove_prefix(std::min(kPiece, bytes.size()));
        if (!bytes.empty() && !Pause(std::chrono::milliseconds(options.splitMs)))
            ending = Ending::Signal;
    }
}

void Simulator::WriteLine(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(master.Get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            pollfd writable = {master.Get(), POLLOUT, 0};
            const timespec second = {1, 0};
            if (::ppoll(&writable, 1, &second, &waitMask) > 0)
                continue;
            if (stopSignal == 0)
                Log("the host reads nothing: " + std::to_string(bytes.size()) + " bytes dropped");
            return;
        }
        Log(SystemError("writing the line"));
        ending = Ending::Failure;
        return;
    }
}

void Simulator::FinishLogo(const LogoCodes& codes) {
    logoDone = true;
    std::string message = "logo complete";
    if (!options.save.empty()) {
        if (const auto error = WriteFileReplacing(options.save, EncodeLogoBmp(codes))) {
            message += ", cannot save it: " + *error;
            saveFailed = true;
        } else {
            message += ", saved to " + options.save;
        }
    }
    Log(message);
    if (options.preview)
        std::cerr << PreviewText(codes, ::isatty(STDERR_FILENO) == 1) << std::flush;
}

// With --once the simulator leaves when a logo is in and the host has let go
// of the line (after its closing ATZ). Without a watch on the device it can
// only wait until the host has read the last answer.
void Simulator::EndIfUploadDone() {
    if (!options.once || !logoDone || ending != Ending::None)
        return;
    if (!watch) {
        WaitUntilHostHasRead();
        ending = Ending::Done;
    } else if (hostOpens == 0) {
        ending = Ending::Done;
    }
}

// Closing the master hangs up the slave: the host's reads end and its writes
// fail, as with a pulled cable. The host gets the last answer first.
void Simulator::PullCable(const std::string& when) {
    WaitUntilHostHasRead();
    master.Reset();
    slave.Reset();
    watch.Reset();
    std::string message = "pulled the cable " + when;
    if (!options.link.empty()) {
        link.Keep();
        message += "; " + options.link + " left dangling";
    }
    Log(message);
    ending = Ending::HungUp;
}

void Simulator::ReadHostEvents() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(watch.Get(), buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            HostEvent(event->mask);
            at += sizeof(inotify_event) + event->len;
        }
    }
}

void Simulator::HostEvent(std::uint32_t mask) {
    if (mask & IN_OPEN) {
        if (hostOpens++ == 0)
            Log("the host opened the line");
    }
    if ((mask & IN_CLOSE) && hostOpens > 0 && --hostOpens == 0) {
        // As a real port at its last close: exclusive use ends, and whatever
        // the host left unread is lost rather than waiting for the next open.
        ::ioctl(slave.Get(), TIOCNXCL);
        ::tcflush(slave.Get(), TCIFLUSH);
        // What the host wrote before it closed is heard first.
        ReadFromHost();
        Log("the host closed the line");
        EndIfUploadDone();
    }
}

// Waits until the bytes sent have left the slave's input queue, or 2 s.
void Simulator::WaitUntilHostHasRead() {
    const auto deadline = Clock::now() + 2s;
    if (!Pause(50ms))
        return;
    while (Clock::now() < deadline) {
        int waiting = 0;
        if (::ioctl(slave.Get(), FIONREAD, &waiting) != 0 || waiting == 0)
            return;
        if (!Pause(20ms))
            return;
    }
}

// Sleeps, but a stop signal ends the sleep at once; false in that case.
bool Simulator::Pause(Clock::duration length) {
    const auto deadline = Clock::now() + length;
    while (stopSignal == 0) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec wait = {
            static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        ::ppoll(nullptr, 0, &wait, &waitMask);
    }
    return false;
}
