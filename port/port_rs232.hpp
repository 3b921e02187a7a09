// cPortRS232: cPort on a POSIX serial device (termios).
//
// How it works: Open maps "com1".."com4" to a device path (ZEDOVUDE_COMn or
// /dev/ttyS0..3; a name starting with "/" is taken as a path), opens it
// exclusively (flock + TIOCEXCL), and puts it in raw mode at the remembered
// speed, 8N1, with the flow setup of FlowNone. Reads and writes wait with
// poll() on a monotonic clock: the whole call ends after 5 ms per byte plus
// the caller's constant, and a read also ends when more than 100 ms pass
// between bytes after the first. A hang-up ends a call at once. The last
// failure is kept as errno and strerror text.
#pragma once

#include "port.hpp"

#include <cstdint>
#include <string>

enum FlowMode : std::uint8_t { FlowNone = 0, FlowRtsCts = 1, FlowDtrDsr = 2, FlowXonXoff = 3, FlowCtsGate = 4 };

enum LineProfile : std::uint8_t { Plain9600 = 0, Phone19200 = 1, Plain14400 = 2, RtsCts9600 = 3 };

class cPortRS232 : public cPort {
public:
    cPortRS232();
    ~cPortRS232() override;

    bool Open(const char* deviceName) override;
    bool Close() override;
    bool SetProfile(std::uint8_t profile) override;
    bool Write(const void* data, int length, std::uint32_t& written, int timeoutMs) override;
    bool Read(void* buffer, int length, std::uint32_t& got, int timeoutMs) override;
    bool Purge() override;
    bool SetBreak(bool on) override;

    // Stores the speed; applies it at once when the port is open.
    bool SetBaudRate(int baud);
    // Received bytes waiting in the input queue; 0 when closed.
    int InQueueCount();
    void LastError(int& code, std::string& text) const;
    void ClearLastError();

    // The device path a port name stands for ("com2" -> $ZEDOVUDE_COM2 or /dev/ttyS1).
    static std::string DevicePath(const char* deviceName);

    // Remaining members are owned by the port implementation.
};
