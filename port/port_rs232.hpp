// cPortRS232: cPort on a POSIX serial device (termios).
//
// How it works: Open maps the name to a device path (ResolvePortName in
// com_ports.hpp: "com1".."com4", a by-id name or a path), opens it
// exclusively (flock + TIOCEXCL), and puts it in raw mode at the remembered
// speed, 8N1, with the flow setup of FlowNone. Speeds go through termios2, so
// speeds without a Bxxx constant (14400, 56000) work too. Reads and writes
// wait with poll() on a monotonic clock: the whole call ends after 5 ms per
// byte plus the caller's constant, and a read also ends when more than 100 ms
// pass between bytes after the first. A hang-up ends a call at once. The last
// failure is kept as errno and its strerror text.
#pragma once

#include "system/cancel_signal.hpp"
#include "port/port.hpp"

#include <chrono>
#include <cstdint>
#include <string>

enum FlowMode : std::uint8_t { FlowNone = 0, FlowRtsCts = 1, FlowDtrDsr = 2, FlowXonXoff = 3, FlowCtsGate = 4 };

enum LineProfile : std::uint8_t { Plain9600 = 0, Phone19200 = 1, Plain14400 = 2, RtsCts9600 = 3 };

class cPortRS232 : public cPort {
public:
    cPortRS232();
    // Closes the port if it is open, which also releases its lock.
    ~cPortRS232() override;

    // Opens the device that DevicePath() gives for the name, exclusively, and
    // sets raw mode, the remembered speed, 8 data bits, no parity, one stop
    // bit and FlowNone. An open port is closed first. On failure the port is
    // closed and the record holds the reason (EBUSY when another program or
    // port holds the device, ENOENT when there is none).
    bool Open(const char* deviceName) override;
    // Releases the device and its lock and forgets the name. True on a port
    // that is already closed.
    bool Close() override;
    // Switches the open line to a LineProfile, starting from the device's
    // current settings; any other number writes the settings back unchanged.
    // The remembered speed is not changed, so a reopen goes back to it. True
    // without effect on a closed port.
    bool SetProfile(std::uint8_t profile) override;
    // Writes length bytes within 5 ms per byte plus timeoutMs, and waits
    // until they have left the driver's output queue for the line. True only
    // when all went out; written tells how many did. When time runs out, what
    // is still queued is dropped and ETIMEDOUT recorded; EIO on a hang-up,
    // EBADF on a closed port.
    bool Write(const void* data, int length, std::uint32_t& written, int timeoutMs) override;
    // Reads length bytes within 5 ms per byte plus timeoutMs; after the first
    // byte, a gap of more than 100 ms also ends it. True only when all came;
    // got tells how many came and they are in the buffer. Running out of time
    // records nothing; a hang-up records EIO, a closed port EBADF.
    bool Read(void* buffer, int length, std::uint32_t& got, int timeoutMs) override;
    // Drops what waits in both directions. True on a closed port.
    bool Purge() override;
    // Starts or ends a break on the line. False on a closed port; a failure
    // is not recorded.
    bool SetBreak(bool on) override;

    // Stores the speed for every later Open and applies it at once when the
    // port is open. A speed the device refuses or does not keep (read back),
    // or one below 1, fails.
    bool SetBaudRate(int baud);
    // The speed the open line runs at now (a profile may have changed it
    // without changing the remembered one); 0 when closed or unknown.
    int LineSpeed() const;
    // Received bytes waiting in the input queue; 0 when closed or unknown.
    // Leaves the error record alone.
    int InQueueCount();
    // Once the signal is raised, every wait ends at once and every read and
    // write fails with ECANCELED. Null (the default) for none; the signal
    // must outlive the port's use of it.
    void SetCancelSignal(const CancelSignal* signal) { cancel = signal; }
    // The last recorded error: errno value and its text; 0 and "" when none.
    void LastError(int& code, std::string& text) const;
    // Empties the error record.
    void ClearLastError();

    // The device path a port name stands for: "com1".."com4" (any case) as
    // CurrentComPorts assigns them, a bare name of a /dev/serial/by-id link
    // that link's path, any other bare name (no slash) the device of that name
    // in /dev; paths are used as given.
    static std::string DevicePath(const char* deviceName);

private:
    // Time-out rules of the calls in progress, in milliseconds. Read fills
    // the read half, Write the write half.
    struct Timeouts {
        int readIntervalMs = 0;
        int readTotalMultiplierMs = 0;
        int readTotalConstantMs = 0;
        int writeTotalMultiplierMs = 0;
        int writeTotalConstantMs = 0;
    };

    bool IsOpen() const { return handle >= 0; }
    // True (and ECANCELED recorded) once the cancel signal was raised.
    bool Cancelled();
    // Whether a Read or Write of length bytes may start; records why not.
    bool CanTransfer(const void* bytes, int length);
    // Applies the remembered line settings to the freshly opened device.
    bool Configure();
    // Closes the device without touching the error record unless it fails.
    bool Release();
    // A write that ran out of time: drops what is still queued, counts what
    // left, records ETIMEDOUT; always false.
    bool GiveUpWriting(std::uint32_t taken, std::uint32_t& written);
    void RecordError(int code);
    // Waits until fd is ready for `events` or the deadline passes; 1 ready,
    // 0 deadline, -1 hang-up or failure (already recorded).
    int Wait(short events, std::chrono::steady_clock::time_point deadline);

    int handle = -1;
    bool setExclusive = false;  // this port set the tty's exclusive flag
    const CancelSignal* cancel = nullptr;
    Timeouts timeouts;
    std::uint32_t baudRate = 9600;
    std::uint8_t byteSize = 8;
    std::uint8_t stopBits = 0;
    std::uint8_t parity = 0;
    std::uint8_t flowMode = FlowNone;
    int lastErrorCode = 0;
    std::string lastErrorText;
};
