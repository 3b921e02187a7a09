// ulo-sim: the Ulo! phone on a pseudo-terminal.
//
// How it works: openpty() makes the pair; the host (the uploader) opens the
// slave by its path and the simulator plays the phone on the master. The
// simulator keeps its own slave descriptor open all along, so reading the
// master never fails with EIO while the host has the line closed. A block of
// bytes read from the master is heard only when the host's line speed (read
// through termios2 on the master, which reports the slave's settings) equals
// the phone's; otherwise it is dropped, as garbage would be on a real line.
// An inotify watch on the device node tells when the host opens and closes
// the line: at the host's last close the exclusive-use flag is cleared, as a
// real serial port forgets it at its last close. Signals stay blocked except
// inside ppoll(), so they only ever end a wait.
#include "tools/sim/line_speed.hpp"
#include "tools/sim/options.hpp"
#include "tools/sim/phone.hpp"
#include "logo/logo_file.hpp"
#include "logo/preview.hpp"
#include "zedovude_version.hpp"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }

    int Get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }
    void Close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

// A symbolic link to the device. It goes when this object does, unless Keep()
// was called, and only while it still points at the device.
class DeviceLink {
public:
    DeviceLink() = default;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;
    ~DeviceLink() {
        if (path.empty())
            return;
        std::string current(target.size() + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), current.data(), current.size());
        if (length == static_cast<ssize_t>(target.size()) && current.compare(0, target.size(), target) == 0)
            ::unlink(path.c_str());
    }

    // Points linkPath at device, replacing an older symbolic link but never
    // any other file. Returns the reason on failure.
    std::optional<std::string> Make(const std::string& linkPath, const std::string& device) {
        struct stat existing {};
        if (::lstat(linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode))
            return linkPath + " exists and is not a symbolic link; not replaced";
        const std::string temporary = linkPath + ".ulo-sim-" + std::to_string(::getpid());
        ::unlink(temporary.c_str());
        if (::symlink(device.c_str(), temporary.c_str()) != 0)
            return SystemError(temporary);
        if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
            const std::string error = SystemError(linkPath);
            ::unlink(temporary.c_str());
            return error;
        }
        path = linkPath;
        target = device;
        return std::nullopt;
    }

    // Leaves the link in place, dangling once the device is gone.
    void Keep() { path.clear(); }

private:
    std::string path;
    std::string target;
};

enum class Ending { None, Signal, HungUp, Done, Failure };

class Simulator {
public:
    explicit Simulator(SimOptions simOptions) : options(std::move(simOptions)), phone(options.faults) {}
    int Run();

private:
    void BlockSignals();
    bool OpenLine();
    void WatchDevice();
    void Serve();
    void ReadFromHost();
    void Hear(std::string_view bytes);
    void Reply(const PhoneReply& reply);
    void Send(std::string_view bytes);
    void FinishLogo(const LogoCodes& codes);
    void EndIfUploadDone();
    void PullCable();
    void ReadHostEvents();
    void HostEvent(std::uint32_t mask);
    void WaitUntilHostHasRead();
    bool Pause(Clock::duration length);
    bool SpeedMatches(std::uint32_t& hostSpeed) const;

    SimOptions options;
    SimPhone phone;
    sigset_t waitMask{};
    Descriptor master;
    Descriptor slave;
    Descriptor watch;
    std::string devicePath;
    DeviceLink link;
    int hostOpens = 0;
    bool logoDone = false;
    bool saveFailed = false;
    Ending ending = Ending::None;
};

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
    master = Descriptor(masterFd);
    slave = Descriptor(slaveFd);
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
    watch = Descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (watch && ::inotify_add_watch(watch.Get(), devicePath.c_str(), IN_OPEN | IN_CLOSE) >= 0)
        return;
    Log(SystemError("cannot watch " + devicePath) + "; --once will not wait for the host to close the line");
    watch.Close();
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
    const auto speed = ReadLineSpeed(master.Get());
    hostSpeed = speed.value_or(options.speed);
    return hostSpeed == options.speed;
}

void Simulator::Hear(std::string_view bytes) {
    std::uint32_t hostSpeed = 0;
    if (!SpeedMatches(hostSpeed)) {
        Log("speed mismatch: dropped " + std::to_string(bytes.size()) + " bytes sent at " + std::to_string(hostSpeed) +
            " baud (phone at " + std::to_string(options.speed) + " baud)");
        return;
    }
    std::string echo;
    for (const char c : bytes) {
        PhoneStep step = phone.Hear(static_cast<std::uint8_t>(c));
        echo += step.echo;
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
        if (options.delayMs > 0 && !Pause(std::chrono::milliseconds(options.delayMs))) {
            ending = Ending::Signal;
            return;
        }
        Send(reply.bytes);
    }
    if (reply.logo)
        FinishLogo(*reply.logo);
    if (reply.hangUp)
        PullCable();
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
void Simulator::PullCable() {
    WaitUntilHostHasRead();
    master.Close();
    slave.Close();
    watch.Close();
    std::string message = "pulled the cable after packet " + std::to_string(options.faults.hangupAfter.value_or(0));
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

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
    case ParsedCommandLine::Action::Help: std::cout << kUsage; return kExitOk;
    case ParsedCommandLine::Action::Version: std::cout << "ulo-sim " << kZedovudeVersion << '\n'; return kExitOk;
    case ParsedCommandLine::Action::UsageError:
        Log(parsed.error);
        std::cerr << kUsage;
        return kExitUsage;
    case ParsedCommandLine::Action::Run: break;
    }
    return Simulator(parsed.options).Run();
}
