// Simulator: ulo-sim's serve loop, the thin I/O shell around SimPhone.
//
// How it works: openpty() makes the pair; the host (the uploader) opens the
// slave by its path and the simulator plays the phone on the master. The
// simulator keeps its own slave descriptor open all along, so reading the
// master never fails with EIO while the host has the line closed. A block of
// bytes read from the master is heard only when the host's line speed (read
// through termios2 on the master, which reports the slave's settings) equals
// the phone's; otherwise it is dropped (or, with --garbage, answered with
// noise), as on a real line. An inotify watch on the device node tells when
// the host opens and closes the line: at the host's last close the
// exclusive-use flag is cleared and unread bytes dropped, as a real serial
// port does at its last close. Signals stay blocked except inside ppoll(),
// so they only ever end a wait.
#pragma once

#include "system/unique_fd.hpp"
#include "tools/sim/device_link.hpp"
#include "tools/sim/options.hpp"
#include "tools/sim/phone.hpp"

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>

class Simulator {
public:
    explicit Simulator(SimOptions simOptions);
    // Serves until a signal, a hang-up or (--once) a finished upload; the exit status.
    int Run();

private:
    using Clock = std::chrono::steady_clock;
    enum class Ending { None, Signal, HungUp, Done, Failure };

    void BlockSignals();
    bool OpenLine();
    void WatchDevice();
    void Serve();
    void ReadFromHost();
    void Hear(std::string_view bytes);
    void Reply(const PhoneReply& reply);
    void Send(std::string_view bytes);
    void SendInPieces(std::string_view bytes);
    void WriteLine(std::string_view bytes);
    void FinishLogo(const LogoCodes& codes);
    void EndIfUploadDone();
    void PullCable(const std::string& when);
    void ReadHostEvents();
    void HostEvent(std::uint32_t mask);
    void WaitUntilHostHasRead();
    bool Pause(Clock::duration length);
    bool SpeedMatches(std::uint32_t& hostSpeed) const;

    SimOptions options;
    SimPhone phone;
    sigset_t waitMask{};
    UniqueFd master;
    UniqueFd slave;
    UniqueFd watch;
    std::string devicePath;
    DeviceLink link;
    int hostOpens = 0;
    bool logoDone = false;
    bool saveFailed = false;
    Ending ending = Ending::None;
};
